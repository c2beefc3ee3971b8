#include "common/cellvalue.h"
#include "common/gridlayout.h"
#include "document/document.h"
#include "grid/grid.h"
#include "loan/overview.h"
#include "mainwindow/form1.h"
#include "mainwindow/windowundo.h"
#include "report/overviewwindow.h"
#include "reportfixture.h"
#include "support/testsupport.h"

#include <QAbstractSeries>
#include <QAction>
#include <QApplication>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QContextMenuEvent>
#include <QDateTimeAxis>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QRegularExpression>
#include <QScatterSeries>
#include <QStackedBarSeries>

#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include <sys/stat.h>

namespace quillmere::test {
namespace {

QByteArray propertyLine(const QString& amount, const QString& rate, const QString& years,
                        const QString& payment = QString())
{
    return QStringLiteral("Test Property\t%1\t%2\t%3\t%4\r\n").arg(amount, rate, years, payment).toUtf8();
}

// A window with one loan, its payment calculated (unless typed) and expanded with
// the extras given, its overview open.
struct OverviewFixture {
    OverviewFixture(const QByteArray& property, const std::vector<std::pair<int, QString>>& extras = {},
                    bool calculate = true, int expands = 1)
        : window(property)
    {
        window.window->setExportDialogs(dialogs);
        if (calculate)
            window.click("cmdCalcPay");
        window.click("cmdExpand");
        for (const auto& [month, text] : extras)
            type(window.results(), month, ResultsCol::Extra, text);
        for (int i = extras.empty() ? 1 : 0; i < expands; ++i)
            window.click("cmdExpand");
        window.window->showOverview();
    }
    OverviewWindow& overview() const { return *window.window->overviewWindow(); }
    const loan::OverviewFigures& figures() const { return overview().figures(); }
    // The value texts of the overview, in order.
    QStringList shownValues() const
    {
        QStringList values;
        for (int i = 0;; ++i) {
            auto* label = overview().findChild<QLabel*>(QStringLiteral("figure%1").arg(i));
            if (!label)
                return values;
            values.append(label->text());
        }
    }

    FakeExportDialogs dialogs;
    WindowFixture window;
};

// The month whose row shows the loan cleared: its capital is its whole balance.
int shownPaidOffMonth(const Grid& results)
{
    for (int r = 1; r < results.rows(); ++r) {
        const QString balance = results.textMatrix(r, ResultsCol::Balance);
        if (balance != QLatin1String("0") && balance == results.textMatrix(r, ResultsCol::Capital))
            return r;
    }
    return 0;
}

// Every figure of the overview against what the schedule on screen shows, and the
// savings against the same loan expanded without extras in a window of its own.
void expectOverviewAgreesWithSchedule(const OverviewFixture& withExtras, const QByteArray& property,
                                      bool calculate, int expands)
{
    SCOPED_TRACE(property.toStdString());
    OverviewFixture without(property, {}, calculate, expands);
    const Grid& totals = withExtras.window.totals();
    const Grid& results = withExtras.window.results();
    const loan::OverviewFigures& f = withExtras.figures();

    EXPECT_EQ(FormatAmount(f.totalInterest), totals.textMatrix(0, ResultsCol::Interest));
    EXPECT_EQ(FormatAmount(f.totalPaid), totals.textMatrix(0, ResultsCol::Payment));
    EXPECT_EQ(FormatAmount(f.extrasTotal), totals.textMatrix(0, ResultsCol::Extra));
    EXPECT_EQ(f.monthsRun, results.rows() - 1);
    EXPECT_EQ(f.paidOffMonth, shownPaidOffMonth(results));

    ASSERT_TRUE(f.baseline.has_value());
    const QString baselineInterest = without.window.totals().textMatrix(0, ResultsCol::Interest);
    EXPECT_EQ(FormatAmount(f.baseline->totalInterest), baselineInterest);
    EXPECT_EQ(f.baseline->paidOffMonth, shownPaidOffMonth(without.window.results()));
    ASSERT_TRUE(f.interestSaved().has_value());
    // The saving is the difference of the two schedules' totals as they show them.
    EXPECT_EQ(
        FormatAmount(*f.interestSaved()),
        FormatAmount(CellValue(baselineInterest) - CellValue(totals.textMatrix(0, ResultsCol::Interest))));
    if (f.paidOff() && f.baseline->paidOffMonth > 0) {
        EXPECT_EQ(f.monthsSaved(), f.baseline->paidOffMonth - f.paidOffMonth);
    }

    const QStringList values = withExtras.shownValues();
    // A payment too low to repay the loan: its last month is called out.
    ASSERT_EQ(values.size(), f.finalMonth > 0 ? 7 : 6);
    if (f.finalMonth > 0) {
        EXPECT_EQ(f.finalMonth, f.monthsRun);
        EXPECT_EQ(values[6],
                  QStringLiteral("Month %1 pays %2: the payment no longer repays the loan within its term")
                      .arg(f.finalMonth)
                      .arg(results.textMatrix(f.finalMonth, ResultsCol::Payment)));
    }
    if (f.paidOff()) {
        EXPECT_EQ(values[0], QStringLiteral("in month %1 of %2").arg(f.paidOffMonth).arg(f.termMonths));
    } else {
        EXPECT_EQ(values[0],
                  QStringLiteral("%1 after month %2").arg(FormatAmount(f.stillOwed)).arg(f.monthsRun));
    }
    EXPECT_EQ(values[2], totals.textMatrix(0, ResultsCol::Interest));
    EXPECT_EQ(values[3], FormatAmount(*f.interestSaved()));
    EXPECT_EQ(values[4], totals.textMatrix(0, ResultsCol::Extra));
    EXPECT_EQ(values[5], totals.textMatrix(0, ResultsCol::Payment));
}

struct LoanCase {
    const char* name;
    QByteArray property;
    std::vector<std::pair<int, QString>> extras;
    bool calculate = true;
};

void PrintTo(const LoanCase& c, std::ostream* os)
{
    *os << c.name;
}

class OverviewFiguresTest : public ::testing::TestWithParam<LoanCase> {};

TEST_P(OverviewFiguresTest, EveryFigureIsWhatTheScheduleShows)
{
    const LoanCase& c = GetParam();
    const int expands = c.extras.empty() ? 1 : 2;
    OverviewFixture fixture(c.property, c.extras, c.calculate, expands);
    expectOverviewAgreesWithSchedule(fixture, c.property, c.calculate, expands);
}

INSTANTIATE_TEST_SUITE_P(
    Loans, OverviewFiguresTest,
    ::testing::Values(LoanCase{"one_year", propertyLine("100000", "6", "1"), {}},
                      LoanCase{"one_year_extra", propertyLine("100000", "6", "1"), {{3, "10000"}}},
                      LoanCase{"twenty_five_years", propertyLine("200000", "4.2", "25"), {}},
                      LoanCase{
                          "twenty_five_years_extra", propertyLine("200000", "4.2", "25"), {{12, "5000"}}},
                      LoanCase{"extra_clears_the_loan", propertyLine("100000", "6", "1"), {{2, "500000"}}},
                      LoanCase{"no_interest", propertyLine("12000", "0", "1"), {{6, "1000"}, {7, "1000"}}}),
    [](const ::testing::TestParamInfo<LoanCase>& info) { return std::string(info.param.name); });

TEST(OverviewTest, RandomLoansAgreeWithTheirSchedules)
{
    std::mt19937 random(20261218);
    std::uniform_int_distribution<int> amount(1, 900), years(1, 30), extraCount(0, 4);
    std::uniform_real_distribution<double> rate(0.0, 12.0);
    for (int i = 0; i < 12; ++i) {
        const QByteArray property =
            propertyLine(QString::number(amount(random) * 1000), QString::number(rate(random), 'f', 3),
                         QString::number(years(random)));
        OverviewFixture fixture(property);
        const int months = fixture.window.results().rows() - 1;
        std::uniform_int_distribution<int> month(1, months);
        std::uniform_int_distribution<int> extra(1, 50000);
        const int extras = extraCount(random);
        for (int e = 0; e < extras; ++e)
            type(fixture.window.results(), month(random), ResultsCol::Extra, QString::number(extra(random)));
        fixture.window.click("cmdExpand");
        expectOverviewAgreesWithSchedule(fixture, property, true, 2);
        if (extras == 0) {
            EXPECT_EQ(fixture.figures().interestSaved(), 0.0);
        }
    }
}

TEST(OverviewTest, FollowsTheScheduleAfterEveryExpandAndClear)
{
    OverviewFixture fixture(propertyLine("100000", "6", "1"));
    OverviewWindow& overview = fixture.overview();
    EXPECT_TRUE(overview.isVisible());
    EXPECT_FALSE(overview.isModal());
    EXPECT_EQ(overview.parentWidget(), nullptr);
    const int months = fixture.figures().monthsRun;
    ASSERT_GT(months, 0);

    fixture.window.click("cmdClear");
    EXPECT_EQ(fixture.figures().monthsRun, 0);
    // Without a schedule it shows only how to get one: no figures, no empty axes.
    EXPECT_TRUE(fixture.shownValues().isEmpty());
    EXPECT_EQ(overview.notice()->text(),
              QStringLiteral("There is no schedule yet. Press Expand in the main window to list the first "
                             "property's months; this window then shows when its loan is paid off, what the "
                             "extras save, and its charts."));
    EXPECT_FALSE(overview.balanceChart()->isVisible());
    EXPECT_FALSE(overview.yearChart()->isVisible());
    // A small window around those words, not a large empty one.
    EXPECT_EQ(overview.width(), OverviewWindow::kCompactWidth);
    EXPECT_LT(overview.height(), 150);

    // A closed window keeps following, and draws when shown again.
    fixture.window.click("cmdExpand");
    EXPECT_TRUE(overview.notice()->isHidden());
    // With a schedule again, room for it.
    EXPECT_GE(overview.height(), OverviewWindow::kBalanceChartHeight + OverviewWindow::kYearChartHeight);
    overview.close();
    Grid& results = fixture.window.results();
    results.setRow(1);
    results.setCol(ResultsCol::Extra);
    results.setFocus();
    QTest::keyClicks(&results, QStringLiteral("20000"));
    // An extra typed makes the schedule out of date until the next Expand: the
    // totals are drawn greyed with a tooltip, their texts unchanged, and the
    // overview says so at its top.
    Grid& totals = fixture.window.totals();
    const QString interestShown = totals.textMatrix(0, ResultsCol::Interest);
    EXPECT_EQ(totals.toolTip(), QStringLiteral("Press Expand to bring the schedule up to date"));
    EXPECT_EQ(totals.palette().color(QPalette::Active, QPalette::Text),
              totals.palette().color(QPalette::Disabled, QPalette::Text));
    EXPECT_EQ(totals.textMatrix(0, ResultsCol::Interest), interestShown);
    EXPECT_EQ(overview.notice()->text(), QStringLiteral("Press Expand to bring the schedule up to date"));
    fixture.window.click("cmdExpand");
    EXPECT_TRUE(totals.toolTip().isEmpty());
    EXPECT_TRUE(overview.notice()->isHidden());
    EXPECT_EQ(fixture.figures().extrasTotal, 20000.0);
    fixture.window.window->showOverview();
    EXPECT_EQ(fixture.window.window->overviewWindow(), &overview);
    const QList<QAbstractSeries*> series = overview.balanceChart()->chart()->series();
    ASSERT_EQ(series.size(), 3);
    EXPECT_EQ(qobject_cast<QLineSeries*>(series[0])->count(), fixture.figures().monthsRun);
    EXPECT_EQ(qobject_cast<QLineSeries*>(series[1])->count(), fixture.figures().monthsRun);
    auto* marks = qobject_cast<QScatterSeries*>(series[2]);
    ASSERT_NE(marks, nullptr);
    ASSERT_EQ(marks->count(), 1);
    EXPECT_EQ(marks->at(0), QPointF(1, 100000.0));

    auto* bars = qobject_cast<QStackedBarSeries*>(overview.yearChart()->chart()->series().value(0));
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->barSets().size(), 2);
    // A year's bar is the sum of its months' interest as the schedule shows it.
    ASSERT_EQ(bars->barSets()[0]->count(), 1);
    std::int64_t shown = 0;
    for (int m = 1; m <= fixture.figures().monthsRun; ++m)
        shown += std::llround(CellValue(fixture.window.results().textMatrix(m, ResultsCol::Interest)) * 100);
    EXPECT_EQ(std::llround(bars->barSets()[0]->at(0) * 100), shown);
    EXPECT_TRUE(fixture.window.feedback.messages.isEmpty());
}

TEST(OverviewTest, FollowsUndoAndRedoOfExpandAndClear)
{
    OverviewFixture fixture(propertyLine("100000", "6", "1"));
    QAction* undo = fixture.window.window->findChild<QAction*>(QStringLiteral("actionUndo"));
    QAction* redo = fixture.window.window->findChild<QAction*>(QStringLiteral("actionRedo"));
    ASSERT_TRUE(undo && redo);
    const double interest = fixture.figures().totalInterest;
    Grid& results = fixture.window.results();
    results.setRow(3);
    results.setCol(ResultsCol::Extra);
    QTest::keyClicks(&results, QStringLiteral("10000"));
    ASSERT_EQ(results.textMatrix(3, ResultsCol::Extra), QStringLiteral("10000"));
    fixture.window.click("cmdExpand");
    EXPECT_EQ(fixture.figures().extrasTotal, 10000.0);

    undo->trigger(); // the second Expand: the first one's schedule is on screen again
    EXPECT_EQ(fixture.figures().extrasTotal, 0.0);
    EXPECT_EQ(fixture.figures().totalInterest, interest);
    redo->trigger();
    EXPECT_EQ(fixture.figures().extrasTotal, 10000.0);
    EXPECT_EQ(fixture.shownValues()[4], fixture.window.totals().textMatrix(0, ResultsCol::Extra));

    fixture.window.click("cmdClear");
    EXPECT_EQ(fixture.figures().monthsRun, 0);
    undo->trigger();
    EXPECT_EQ(fixture.figures().extrasTotal, 10000.0);
    undo->trigger(); // the second Expand
    undo->trigger(); // the typed extra: the figures stay those of the first Expand
    EXPECT_EQ(fixture.figures().totalInterest, interest);
    EXPECT_EQ(fixture.figures().extrasTotal, 0.0);
    undo->trigger(); // the first Expand: no schedule
    EXPECT_EQ(fixture.figures().monthsRun, 0);
    EXPECT_EQ(fixture.window.results().rows(), 1);
}

TEST(OverviewTest, LongestScheduleIsThinnedForTheScreenOnly)
{
    OverviewFixture fixture(propertyLine("100000", "1", "2730.5833"));
    const loan::OverviewFigures& f = fixture.figures();
    EXPECT_EQ(f.monthsRun, fixture.window.results().rows() - 1);
    ASSERT_GE(f.monthsRun, 32767);
    auto* line = qobject_cast<QLineSeries*>(fixture.overview().balanceChart()->chart()->series().value(0));
    ASSERT_NE(line, nullptr);
    EXPECT_LE(line->count(), 4 * OverviewWindow::kLineBuckets);
    EXPECT_GT(line->count(), OverviewWindow::kLineBuckets);
    EXPECT_EQ(line->at(0), QPointF(1, 100000.0));
    auto* bars = qobject_cast<QStackedBarSeries*>(fixture.overview().yearChart()->chart()->series().value(0));
    ASSERT_NE(bars, nullptr);
    EXPECT_LE(bars->barSets()[0]->count(), OverviewWindow::kMaxBars);
}

TEST(OverviewTest, ANegativeLoanHasNothingToRepay)
{
    OverviewFixture fixture(propertyLine("1000", "6", "1"));
    type(fixture.window.info(), 1, InfoCol::LoanAmount, QStringLiteral("-1000"));
    fixture.window.click("cmdExpand"); // the months on screen are rewritten with zeros
    ASSERT_EQ(fixture.window.results().textMatrix(1, ResultsCol::Balance), QStringLiteral("0"));
    EXPECT_FALSE(fixture.figures().paidOff());
    EXPECT_EQ(fixture.shownValues().value(0), QStringLiteral("nothing to repay"));
}

// Harbour View Flat as the sample list holds it, its plan starting in March 2025,
// with the rate from month 121 on: the overview's charts.
TEST(OverviewTest, ChartsShowCalendarYearsAndMarkEachRateChange)
{
    OverviewFixture fixture("Harbour View Flat\t185000\t4.2\t25\t997.04\r\n", {}, false);
    fixture.window.window->setPlanChoices(loan::AfterExtra::ShorterTerm, QDate(2025, 3, 1),
                                          {{121, 5.5, std::nullopt}, {241, 6.0, std::nullopt}});
    fixture.window.click("cmdExpand");
    ASSERT_EQ(fixture.window.results().textMatrix(121, ResultsCol::Balance), QStringLiteral("132,983.86"));
    const QString balance241 = fixture.window.results().textMatrix(241, ResultsCol::Balance);

    // A bar for each year from March 2025 to February 2050, the years written level
    // under every other bar (26 would crowd), on even years.
    QChart* yearly = fixture.overview().yearChart()->chart();
    auto* yearAxis = qobject_cast<QCategoryAxis*>(yearly->axes(Qt::Horizontal).value(0));
    ASSERT_NE(yearAxis, nullptr);
    EXPECT_EQ(yearAxis->categoriesLabels(),
              (QStringList{"2026", "2028", "2030", "2032", "2034", "2036", "2038", "2040", "2042", "2044",
                           "2046", "2048", "2050"}));
    EXPECT_EQ(yearAxis->endValue(QStringLiteral("2026")), 1.0) << "the second bar";
    EXPECT_EQ(yearAxis->labelsAngle(), 0);
    EXPECT_EQ(yearAxis->titleText(), QStringLiteral("Year"));
    auto* bars = qobject_cast<QStackedBarSeries*>(yearly->series().value(0));
    ASSERT_NE(bars, nullptr);
    const QBarSet* interest = bars->barSets().value(0);
    ASSERT_EQ(interest->count(), 26);
    // The first bar holds ten months, the last two: each the sum of its months'
    // interest as the schedule shows it, to the cent.
    const auto shownCents = [&](int from, int to) {
        std::int64_t cents = 0;
        for (int m = from; m <= to; ++m)
            cents +=
                std::llround(CellValue(fixture.window.results().textMatrix(m, ResultsCol::Interest)) * 100);
        return cents;
    };
    EXPECT_EQ(std::llround(interest->at(0) * 100), shownCents(1, 10));
    EXPECT_EQ(std::llround(interest->at(interest->count() - 1) * 100), shownCents(299, 300));

    // A mark for each change, at its month and the balance it starts from, labelled with the new rate.
    QList<std::pair<QPointF, QString>> marks;
    int lines = 0;
    for (QAbstractSeries* series : fixture.overview().balanceChart()->chart()->series()) {
        if (auto* scatter = qobject_cast<QScatterSeries*>(series);
            scatter && scatter->name() == "Rate changes") {
            ASSERT_EQ(scatter->count(), 1);
            EXPECT_TRUE(scatter->pointLabelsVisible());
            marks.append({scatter->at(0), scatter->pointLabelsFormat()});
        } else if (auto* line = qobject_cast<QLineSeries*>(series);
                   line && line->count() == 2 && line->at(0).x() == line->at(1).x()) {
            ++lines;
        }
    }
    ASSERT_EQ(marks.size(), 2);
    // The balance over calendar months, as the bars: month 121 is March 2035.
    auto* months = qobject_cast<QDateTimeAxis*>(
        fixture.overview().balanceChart()->chart()->axes(Qt::Horizontal).value(0));
    ASSERT_NE(months, nullptr);
    EXPECT_EQ(months->titleText(), QStringLiteral("Year"));
    EXPECT_EQ(months->min().date(), QDate(2025, 1, 1));
    EXPECT_EQ(marks[0].first.x(), static_cast<double>(QDate(2035, 3, 1).startOfDay().toMSecsSinceEpoch()));
    EXPECT_EQ(FormatAmount(marks[0].first.y()), QStringLiteral("132,983.86"));
    EXPECT_EQ(marks[0].second, QStringLiteral("5.5 %"));
    EXPECT_EQ(marks[1].first.x(), static_cast<double>(QDate(2045, 3, 1).startOfDay().toMSecsSinceEpoch()));
    EXPECT_EQ(FormatAmount(marks[1].first.y()), balance241);
    EXPECT_EQ(marks[1].second, QStringLiteral("6 %"));
    EXPECT_EQ(lines, 2) << "a line at each change's month";
}

// A lower payment after each extra: the overview gives the range of payments
// made, never one that is not paid. 12,000.00 at 0 % over a year paying 1,000.00,
// 1,100.00 extra in months 3 and 6: after month 3, 12,000 - 3 × 1,000 - 1,100 =
// 7,900.00 over 9 months is 877.78; after month 6, 7,900.00 - 3 × 877.78
// - 1,100 = 4,166.66 over 6 months is 694.44, paid in months 7 to 11; month 12
// pays what is left. With 6 % from month 7, the payment from there is 4,166.66 ×
// (0.005 / (1.005^6 - 1) + 0.005) = 4,166.66 × 0.169595 = 706.65.
TEST(OverviewTest, ALowerPaymentGivesTheRangeOfPaymentsMade)
{
    OverviewFixture fixture(propertyLine("12000", "0", "1", "1000"), {}, false);
    fixture.window.window->setPlanChoices(loan::AfterExtra::LowerPayment, {}, {});
    type(fixture.window.results(), 3, ResultsCol::Extra, QStringLiteral("1100"));
    type(fixture.window.results(), 6, ResultsCol::Extra, QStringLiteral("1100"));
    fixture.window.click("cmdExpand");
    const Grid& results = fixture.window.results();
    ASSERT_EQ(results.textMatrix(4, ResultsCol::Payment), QStringLiteral("877.78"));
    ASSERT_EQ(results.textMatrix(7, ResultsCol::Payment), QStringLiteral("694.44"));
    QStringList values = fixture.shownValues();
    EXPECT_EQ(values.value(6), QStringLiteral("from 1,000.00 down to 694.44"))
        << values.join(" | ").toStdString();

    fixture.window.window->setPlanChoices(loan::AfterExtra::LowerPayment, {}, {{7, 6.0, std::nullopt}});
    fixture.window.click("cmdExpand");
    ASSERT_EQ(results.textMatrix(7, ResultsCol::Payment), QStringLiteral("706.65"));
    values = fixture.shownValues();
    EXPECT_TRUE(values.contains(QStringLiteral("months 1 to 6, paying from 1,000.00 down to 877.78")))
        << values.join(" | ").toStdString();
    EXPECT_TRUE(values.contains(QStringLiteral("months 7 to 12, paying 706.65")))
        << values.join(" | ").toStdString();
    EXPECT_FALSE(values.contains(QStringLiteral("from 1,000.00 down to 694.44")));
}

// An extra in every month: the marks are small open rings, no more than the line
// can show apart, so that the line "with the extras" stays in sight through them.
TEST(OverviewTest, AnExtraEveryMonthLeavesTheLineInSight)
{
    OverviewFixture fixture(propertyLine("100000", "4", "10"));
    Document& document = fixture.window.window->document();
    loan::Plan plan = document.planOf(document.firstId());
    for (int month = 1; month <= 120; ++month)
        plan.extras[month] = loan::Extra::of(200.0);
    fixture.window.window->undoHistory().run(QStringLiteral("Extras"),
                                             [&] { document.setPlan(document.firstId(), plan); });
    fixture.window.click("cmdExpand");
    fixture.window.window->showOverview();
    const QList<QAbstractSeries*> series = fixture.overview().balanceChart()->chart()->series();
    auto* line = qobject_cast<QLineSeries*>(series.value(0));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->name(), QStringLiteral("With the extras"));
    EXPECT_GE(line->pen().widthF(), 2.0);
    QScatterSeries* marks = nullptr;
    for (QAbstractSeries* s : series) {
        if (s->name() == QLatin1String("Extra repayments"))
            marks = qobject_cast<QScatterSeries*>(s);
    }
    ASSERT_NE(marks, nullptr);
    EXPECT_LE(marks->count(), OverviewWindow::kMaxExtraMarks);
    EXPECT_GE(marks->count(), OverviewWindow::kMaxExtraMarks / 2);
    EXPECT_EQ(marks->brush().style(), Qt::NoBrush);
    EXPECT_LE(marks->markerSize(), 8.0);
}

TEST(OverviewTest, SavesAChartAsPng)
{
    OverviewFixture fixture(propertyLine("100000", "6", "1"));
    ProgramDir out;
    fixture.dialogs.answer = out.filePath(QStringLiteral("balance.png"));
    QChartView* view = fixture.overview().balanceChart();
    // A right click on the chart opens its menu, which holds the one command.
    const auto saveFromTheMenu = [view] {
        const QPoint at = view->viewport()->rect().center();
        return openContextMenu(
            [&] {
                QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
                QApplication::sendEvent(view->viewport(), &event);
            },
            QStringLiteral("Save Chart as PNG\u2026"));
    };
    EXPECT_EQ(saveFromTheMenu(), QStringList{"Save Chart as PNG\u2026"});
    const QImage image(fixture.dialogs.answer);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), view->grab().size());

    // A folder that cannot be written: the user is told, nothing is left.
    fixture.dialogs.answer = out.filePath(QStringLiteral("missing/balance.png"));
    saveFromTheMenu();
    ASSERT_EQ(fixture.window.feedback.messages.size(), 1);
    EXPECT_TRUE(fixture.window.feedback.messages[0].startsWith("The chart could not be saved as"));
}

// A property's name of any length and with any characters: the caption shows its
// first 200 characters, the file name offered for a chart holds no control or
// direction character and no slash, and a chart saved as a new file takes the
// list's mode (a 0600 list, a 0600 picture, whatever the umask).
TEST(OverviewTest, ALongOrOddNameIsShortenedInTheCaptionAndMadeSafeInTheFileName)
{
    FakeExportDialogs dialogs;
    OverviewWindow overview(dialogs);
    const QString ellipsis(QChar(0x2026));
    overview.setPropertyName(QString(30000, u'N'));
    EXPECT_EQ(overview.windowTitle(),
              QStringLiteral("Loan Overview \u2014 ") + QString(199, u'N') + ellipsis);

    ProgramDir dir;
    dir.writeProperties(kOldList);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.filePath(QStringLiteral("properties.txt"))).constData(), 0600),
              0);
    overview.setListFile(dir.filePath(QStringLiteral("properties.txt")));
    overview.setPropertyName(QStringLiteral("\x1B[31m=Invoice\u202Efdp.exe/2\t"));
    dialogs.answer = dir.filePath(QStringLiteral("chart.png"));
    const mode_t mask = ::umask(022);
    overview.saveChartAsPng(overview.balanceChart());
    ::umask(mask);
    EXPECT_EQ(dialogs.suggestions.value(0), QStringLiteral("[31m=Invoicefdp.exe-2 balance.png"));
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(dialogs.answer).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

} // namespace
} // namespace quillmere::test
