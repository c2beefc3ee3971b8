// The portfolio window (Ctrl+F9) over the main window's property list.

#include "common/cellvalue.h"
#include "common/gridlayout.h"
#include "document/document.h"
#include "grid/grid.h"
#include "loan/loancommands.h"
#include "loan/loanmath.h"
#include "mainwindow/form1.h"
#include "mainwindow/windowcommands.h"
#include "mainwindow/windowundo.h"
#include "report/overviewwindow.h"
#include "report/portfoliomodel.h"
#include "report/portfoliowindow.h"
#include "reportfixture.h"
#include "support/testsupport.h"

#include <QAbstractItemModelTester>
#include <QAbstractSeries>
#include <QAction>
#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QProcess>
#include <QTableView>
#include <QUndoStack>

#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>

#include <sys/stat.h>

namespace quillmere::test {
namespace {

const QByteArray kSampleList = "Harbour View Flat\t185000\t4.2\t25\t997.04\r\n"
                               "Mill Lane Cottage\t240000\t3.85\t20\t1435.45\r\n"
                               "Station Road Shop\t320000\t5.1\t15\t2547.24\r\n";

QStringList column(const QAbstractItemModel& model, int col)
{
    QStringList texts;
    for (int r = 0; r < model.rowCount(); ++r)
        texts.append(model.data(model.index(r, col)).toString());
    return texts;
}

// The amounts of a column above its last row, added up to the cent as shown, and
// the last row's amount: a total equals its column's figures added up.
std::pair<std::int64_t, std::int64_t> columnSum(const QAbstractItemModel& model, int col)
{
    std::int64_t sum = 0;
    const int last = model.rowCount() - 1;
    for (int r = 0; r < last; ++r)
        sum += std::llround(CellValue(model.data(model.index(r, col)).toString()) * 100.0);
    return {sum, std::llround(CellValue(model.data(model.index(last, col)).toString()) * 100.0)};
}

struct PortfolioFixture {
    explicit PortfolioFixture(const QByteArray& list = kSampleList) : fixture(list)
    {
        fixture.window->setExportDialogs(dialogs);
        showWindow(*fixture.window);
        fixture.info().setFocus();
        QTest::keyClick(&fixture.info(), Qt::Key_F9, Qt::ControlModifier);
        window = fixture.window->portfolioWindow();
    }

    WindowFixture fixture;
    FakeExportDialogs dialogs;
    PortfolioWindow* window = nullptr;
};

// Gives the plans to the list's properties in list order, as one step of the
// main window's history.
void setPlans(WindowFixture& fixture, const std::vector<loan::Plan>& plans)
{
    Document& document = fixture.window->document();
    fixture.window->undoHistory().run(QStringLiteral("Plans"), [&] {
        for (int i = 0; i < document.propertyCount(); ++i) {
            const auto index = static_cast<std::size_t>(i);
            document.setPlan(document.idOf(i), index < plans.size() ? plans[index] : loan::Plan{});
        }
    });
}

// The month Expand's schedule repays the loan in: the last with something owed at its start.
int expandedPaidOffMonth(const WindowFixture& fixture)
{
    const Grid& results = fixture.results();
    int month = 0;
    for (int row = 1; row < results.rows(); ++row) {
        if (CellValue(results.textMatrix(row, ResultsCol::Balance)) > 0.0)
            month = row;
    }
    return month;
}

TEST(PortfolioWindow, CtrlF9ShowsEveryPropertyAndTheTotals)
{
    PortfolioFixture f;
    ASSERT_NE(f.window, nullptr);
    EXPECT_TRUE(f.window->isVisible());
    EXPECT_EQ(f.window->windowTitle(), QStringLiteral("Portfolio"));
    const PortfolioModel& model = *f.window->model();
    EXPECT_EQ(column(model, PortfolioModel::Property),
              (QStringList{"Harbour View Flat", "Mill Lane Cottage", "Station Road Shop", "Total"}));
    EXPECT_EQ(column(model, PortfolioModel::PaidOff),
              (QStringList{"month 300 of 300", "month 240 of 240", "month 180 of 180", "all by month 300"}));
    // 114,113.74 + 104,509.22 + 138,503.30: the column as shown, added up.
    EXPECT_EQ(column(model, PortfolioModel::Interest),
              (QStringList{"114,113.74", "104,509.22", "138,503.30", "357,126.26"}));
    EXPECT_EQ(model.data(model.index(3, PortfolioModel::Payment)).toString(), QStringLiteral("4,979.73"));
    EXPECT_EQ(model.data(model.index(1, PortfolioModel::Rate)).toString(), QStringLiteral("3.85"));
    EXPECT_TRUE(f.fixture.feedback.events.isEmpty());
}

TEST(PortfolioWindow, TheBudgetShowsEachStrategyAndRanksThem)
{
    PortfolioFixture f;
    f.window->budgetAmount()->setValue(500.0);
    QTest::qWait(0);
    const QAbstractItemModel& budget = *f.window->budgetTable()->model();
    EXPECT_EQ(column(budget, 1), (QStringList{"300", "240", "180", "300"}));
    EXPECT_EQ(column(budget, 2), (QStringList{"172", "189", "140", "189"}));
    EXPECT_EQ(budget.data(budget.index(3, 4)).toString(), QStringLiteral("285,318.68"));
    // "All loans" is its column added up, and the saving the difference of its two
    // totals: 357,126.26 - 285,318.68.
    for (const int col : {3, 4}) {
        const auto [sum, total] = columnSum(budget, col);
        EXPECT_EQ(sum, total) << col;
    }
    const QLabel* summary = f.window->findChild<QLabel*>(QStringLiteral("budgetSummary"));
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(summary->text().contains(QStringLiteral("interest 285,318.68 instead of 357,126.26, saving "
                                                        "71,807.58.")))
        << summary->text().toStdString();
    // The ranking comes once the rest is shown; until then it says so and shows no figure.
    f.window->recompute();
    const QAbstractItemModel& ranking = *f.window->rankingTable()->model();
    EXPECT_FALSE(f.window->rankingReady());
    EXPECT_EQ(column(ranking, 0), QStringList{"Working\u2026"});
    EXPECT_EQ(column(ranking, 3), QStringList{""});
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.window->rankingReady(); }));
    EXPECT_EQ(column(ranking, 0),
              (QStringList{"Highest rate first", "In proportion to the balances", "Smallest balance first"}));
    // 357,126.26 less 285,318.68, 290,641.50 and 292,943.36.
    EXPECT_EQ(column(ranking, 3), (QStringList{"71,807.58", "66,484.76", "64,182.90"}));

    f.window->strategyBox()->setCurrentIndex(1);
    QTest::qWait(0);
    EXPECT_EQ(column(budget, 2), (QStringList{"163", "190", "174", "190"}));
    f.window->strategyBox()->setCurrentIndex(0);
    f.window->addRepaidBox()->setChecked(false);
    QTest::qWait(0);
    EXPECT_EQ(column(budget, 2), (QStringList{"236", "239", "140", "239"}));
    EXPECT_EQ(FormatAmount(f.window->comparison().interestSaved()), QStringLiteral("49,630.02"));

    // The charts: a stacked area for each property, the total paid as one step line.
    const QList<QAbstractSeries*> areas = f.window->balanceChart()->chart()->series();
    ASSERT_EQ(areas.size(), 3);
    EXPECT_EQ(areas[0]->name(), QStringLiteral("Harbour View Flat"));
    auto* top = qobject_cast<QAreaSeries*>(areas[2]);
    ASSERT_NE(top, nullptr);
    EXPECT_DOUBLE_EQ(top->upperSeries()->at(0).y(), 185000.0 + 240000.0 + 320000.0);
    auto* paid = qobject_cast<QLineSeries*>(f.window->paidChart()->chart()->series().value(0));
    ASSERT_NE(paid, nullptr);
    EXPECT_DOUBLE_EQ(paid->at(0).y(), 997.04 + 1435.45 + 2547.24 + 500.0);
}

TEST(PortfolioWindow, TheModelSortsWithTheTotalsLastAndPassesTheTester)
{
    PortfolioFixture f;
    PortfolioModel& model = *f.window->model();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    f.window->table()->sortByColumn(PortfolioModel::Interest, Qt::DescendingOrder);
    EXPECT_EQ(column(model, PortfolioModel::Property),
              (QStringList{"Station Road Shop", "Harbour View Flat", "Mill Lane Cottage", "Total"}));
    f.window->table()->sortByColumn(PortfolioModel::Rate, Qt::AscendingOrder);
    EXPECT_EQ(column(model, PortfolioModel::Property),
              (QStringList{"Mill Lane Cottage", "Harbour View Flat", "Station Road Shop", "Total"}));
    f.window->table()->sortByColumn(PortfolioModel::Property, Qt::DescendingOrder);
    EXPECT_EQ(column(model, PortfolioModel::Property).last(), QStringLiteral("Total"));
    // The sort stays as the list changes.
    f.window->recompute();
    EXPECT_EQ(column(model, PortfolioModel::Property),
              (QStringList{"Station Road Shop", "Mill Lane Cottage", "Harbour View Flat", "Total"}));
}

// A row's Rate tells the contract as the overview's Contract block does: 200,000
// at 2 % paying 833.33, interest to the cent, the rate fixed up to month 120
// (March 2035, month 1 being April 2025): the bank's 133,640.67 owed then.
TEST(PortfolioWindow, ARowsRateTellsTheFixedRatesEnd)
{
    PortfolioFixture f("Bank\t200000\t2\t30\t833.33\r\nPlain\t100000\t3\t10\t965.61\r\n");
    std::vector<loan::Plan> plans(2);
    plans[0].rounding = loan::Rounding::Cent;
    plans[0].fixedUntil = 120;
    plans[0].start = QDate(2025, 4, 1);
    setPlans(f.fixture, plans);
    QTest::qWait(0);
    const PortfolioModel& model = *f.window->model();
    const QString tip = model.data(model.index(0, PortfolioModel::Rate), Qt::ToolTipRole).toString();
    EXPECT_TRUE(
        tip.startsWith(QStringLiteral("Fixed rate until: Mar 2035: then 133,640.67 owed\nEffective rate: ")))
        << tip.toStdString();
    EXPECT_TRUE(model.data(model.index(1, PortfolioModel::Rate), Qt::ToolTipRole).toString().isEmpty());
}

// The three properties worked by hand in the loan layer's tests (Alpha's rate
// change, Gamma's extra lowering its payment, Beta with no plan), the clock at
// 15 March 2027: the rate now, the months paid off with their calendar months
// across the year end, and what is owed at the start of March.
TEST(PortfolioWindow, ShowsTheRateNowTheCalendarMonthsAndWhatIsOwedNow)
{
    PortfolioFixture f("Alpha\t1200\t0\t1\t100\r\nBeta\t600\t0\t0.5\t100\r\nGamma\t2400\t0\t2\t100\r\n");
    std::vector<loan::Plan> plans(3);
    plans[0].start = QDate(2026, 11, 1);
    plans[0].rates = {{4, 12.0, 300.0}};
    plans[2].start = QDate(2026, 12, 1);
    plans[2].extras = {{2, loan::Extra::typed(QStringLiteral("500"))}};
    plans[2].afterExtra = loan::AfterExtra::LowerPayment;
    f.window->setClock([] { return QDate(2027, 3, 15); });
    setPlans(f.fixture, plans);
    QTest::qWait(0);
    const PortfolioModel& model = *f.window->model();
    QAbstractItemModelTester tester(f.window->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(column(model, PortfolioModel::Rate), (QStringList{"12", "0", "0", ""}));
    // In the change's own month, February 2027 (Alpha's month 4), its rate is the new one.
    f.window->setClock([] { return QDate(2027, 2, 1); });
    setPlans(f.fixture, plans);
    QTest::qWait(0);
    EXPECT_EQ(model.data(model.index(0, PortfolioModel::Rate)).toString(), QStringLiteral("12"));
    f.window->setClock([] { return QDate(2027, 3, 15); });
    setPlans(f.fixture, plans);
    QTest::qWait(0);
    EXPECT_EQ(column(model, PortfolioModel::PaidOff),
              (QStringList{"month 7 of 12, May 2027", "month 6 of 6", "month 24 of 24, Nov 2028",
                           "all by month 24"}));
    EXPECT_EQ(column(model, PortfolioModel::OwedNow), (QStringList{"609.00", "", "1,622.73", "2,231.73"}));
    // Owed at the start of the clock's month.
    EXPECT_EQ(model.headerData(PortfolioModel::OwedNow, Qt::Horizontal).toString(),
              QStringLiteral("Owed now (Mar 2027)"));
    // Gamma lowers its payment after an extra: what that frees joins the budget, and the window says so.
    const QLabel* summary = f.window->findChild<QLabel*>(QStringLiteral("budgetSummary"));
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(
        summary->text().startsWith(QStringLiteral("With 0.00 more each month, the payments of repaid loans "
                                                  "and what lower payments free, highest rate first:")))
        << summary->text().toStdString();
    EXPECT_TRUE(f.window->addRepaidBox()->toolTip().contains(QStringLiteral("stays the same")));
    // Month 1 aligned while Beta has no start.
    EXPECT_EQ(f.window->balanceChart()->chart()->axes(Qt::Horizontal).value(0)->titleText(),
              QStringLiteral("Month of each loan"));

    // With every plan started, the months are calendar months: the budget's table
    // and the charts run from November 2026.
    plans[1].start = QDate(2027, 2, 1);
    setPlans(f.fixture, plans);
    QTest::qWait(0);
    EXPECT_EQ(model.data(model.index(3, PortfolioModel::PaidOff)).toString(),
              QStringLiteral("all by Nov 2028"));
    EXPECT_EQ(model.data(model.index(1, PortfolioModel::OwedNow)).toString(), QStringLiteral("500.00"));
    EXPECT_EQ(f.window->comparison().withoutBudget.firstMonth, QDate(2026, 11, 1));
    const QAbstractItemModel& budget = *f.window->budgetTable()->model();
    EXPECT_EQ(column(budget, 1), (QStringList{"7, May 2027", "6, Jul 2027", "24, Nov 2028", "Nov 2028"}));
    // Exported, those months are calendar months as spreadsheets sort them.
    ProgramDir out;
    f.dialogs.answer = out.filePath(QStringLiteral("p.csv"));
    f.window->exportCsvAction()->trigger();
    const QList<QStringList> records = readCsv(out.read(QStringLiteral("p.csv")));
    ASSERT_GE(records.size(), 13);
    // (The repaid loans' payments go to the others: with them Alpha is repaid in
    // April 2027, the last loan in August 2027.)
    EXPECT_EQ(budget.data(budget.index(0, 2)).toString(), QStringLiteral("6, Apr 2027"));
    EXPECT_EQ(budget.data(budget.index(3, 2)).toString(), QStringLiteral("Aug 2027"));
    EXPECT_EQ(records[9].mid(0, 3), (QStringList{"Alpha", "2027-05", "2027-04"}));
    EXPECT_EQ(records[12].mid(0, 3), (QStringList{"All loans", "2028-11", "2027-08"}));
    EXPECT_EQ(f.window->balanceChart()->chart()->axes(Qt::Horizontal).value(0)->titleText(),
              QStringLiteral("Year"));
    auto* paid = qobject_cast<QLineSeries*>(f.window->paidChart()->chart()->series().value(0));
    ASSERT_NE(paid, nullptr);
    // November 2026: Alpha's 100.00 alone, from the first of November to the first of December.
    EXPECT_EQ(paid->at(0).x(), static_cast<double>(QDate(2026, 11, 1).startOfDay().toMSecsSinceEpoch()));
    EXPECT_EQ(paid->at(1).x(), static_cast<double>(QDate(2026, 12, 1).startOfDay().toMSecsSinceEpoch()));
    EXPECT_DOUBLE_EQ(paid->at(0).y(), 100.0);
}

// One loan's figures are the same in every window: the portfolio's row shows the
// interest of the totals row under the schedule, and the overview's interest and
// saving; its Total row is the rows as shown, added up.
TEST(PortfolioWindow, ARowShowsTheFiguresOfTheScheduleAndTheOverview)
{
    PortfolioFixture f;
    std::vector<loan::Plan> plans(3);
    plans[0].start = QDate(2025, 3, 1);
    plans[0].rates = {{121, 5.5, std::nullopt}};
    for (int month = 12; month <= 300; month += 12)
        plans[0].extras[month] = loan::Extra::of(2500.0);
    plans[1].extras = {{6, loan::Extra::of(10000.0)}};
    plans[1].afterExtra = loan::AfterExtra::LowerPayment;
    setPlans(f.fixture, plans);
    f.fixture.click("cmdExpand");
    f.fixture.window->showOverview();
    QStringList overview;
    for (int i = 0;; ++i) {
        auto* label =
            f.fixture.window->overviewWindow()->findChild<QLabel*>(QStringLiteral("figure%1").arg(i));
        if (!label)
            break;
        overview.append(label->text());
    }
    ASSERT_GE(overview.size(), 4);
    QTest::qWait(0);
    const PortfolioModel& model = *f.window->model();
    const QString interest = f.fixture.totals().textMatrix(0, ResultsCol::Interest);
    EXPECT_EQ(model.data(model.index(0, PortfolioModel::Interest)).toString(), interest);
    EXPECT_EQ(overview[2], interest);
    EXPECT_EQ(model.data(model.index(0, PortfolioModel::InterestSaved)).toString(), overview[3]);
    for (const int col :
         {int(PortfolioModel::Payment), int(PortfolioModel::Interest), int(PortfolioModel::InterestSaved)}) {
        const auto [sum, total] = columnSum(model, col);
        EXPECT_EQ(sum, total) << col;
    }
}

// Random portfolios with random plans: Apply to Plans is one step of the main
// window's history that undo takes back whole; afterwards the plans alone repay
// each loan in the month the budget did, and each property's Expand (moved to
// the top) shows that month.
TEST(PortfolioWindow, ApplyToPlansIsOneUndoStepAndEachExpandRepaysAsTheWindowShowed)
{
    std::mt19937 random(20261219);
    const auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int trial = 0; trial < 4; ++trial) {
        const int count = pick(2, 4);
        QByteArray list;
        std::vector<loan::Plan> plans(static_cast<std::size_t>(count));
        const bool calendar = pick(0, 1) == 1;
        for (int i = 0; i < count; ++i) {
            const double amount = pick(20, 300) * 1000.0;
            const double rate = pick(10, 90) / 10.0;
            const int years = pick(5, 30);
            const double payment = loan::roundToCents(loan::annuityPayment(amount, rate, years).payment);
            list += QStringLiteral("P%1\t%2\t%3\t%4\t%5\r\n")
                        .arg(i + 1)
                        .arg(amount, 0, 'f', 0)
                        .arg(rate)
                        .arg(years)
                        .arg(payment, 0, 'f', 2)
                        .toUtf8();
            loan::Plan& plan = plans[static_cast<std::size_t>(i)];
            if (calendar)
                plan.start = QDate(pick(2024, 2027), pick(1, 12), 1);
            if (pick(0, 1) == 1)
                plan.rates = {{pick(13, 60), pick(10, 90) / 10.0, std::nullopt}};
            if (pick(0, 1) == 1)
                plan.afterExtra = loan::AfterExtra::LowerPayment;
            if (pick(0, 1) == 1)
                plan.extras = {
                    {pick(1, 24), loan::Extra::typed(QStringLiteral("%1").arg(pick(1, 50) * 100))}};
        }
        SCOPED_TRACE(list.toStdString());
        PortfolioFixture f(list);
        setPlans(f.fixture, plans);
        f.window->budgetAmount()->setValue(pick(100, 2000));
        f.window->strategyBox()->setCurrentIndex(pick(0, 2));
        f.window->addRepaidBox()->setChecked(pick(0, 1) == 1);
        f.window->recompute();
        const loan::Portfolio& portfolio = f.window->model()->portfolio();
        ASSERT_EQ(portfolio.loans.size(), static_cast<std::size_t>(count));
        std::map<QString, int> months;
        for (std::size_t i = 0; i < portfolio.loans.size(); ++i)
            months[portfolio.loans[i].name] = f.window->comparison().withBudget.loans[i].paidOffMonth;

        // The first property's schedule on screen: its plan changes, so it goes
        // back to its start, and undo brings it back.
        f.fixture.click("cmdExpand");
        const int scheduleRows = f.fixture.results().rows();
        const std::vector<loan::PlanAddition> additions = f.window->budgetAdditions();
        const bool firstChanges =
            !additions.empty() && additions.front().id == f.fixture.window->document().firstId();

        QUndoStack& stack = f.fixture.window->undoHistory().stack();
        const Document& document = f.fixture.window->document();
        const std::map<quint64, loan::Plan> before = document.plans();
        const int steps = stack.count();
        ASSERT_TRUE(f.window->applyToPlansAction()->isEnabled());
        if (trial == 0) {
            // The keyboard path: Ctrl+Shift+P in the window.
            f.window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(f.window));
            QTest::keyClick(f.window->table(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
        } else {
            f.window->applyToPlansAction()->trigger();
        }
        EXPECT_EQ(stack.count(), steps + 1);
        EXPECT_EQ(f.fixture.results().rows(), firstChanges ? 1 : scheduleRows);
        const std::map<quint64, loan::Plan> applied = document.plans();
        EXPECT_NE(applied, before);
        stack.undo();
        EXPECT_EQ(document.plans(), before);
        EXPECT_EQ(f.fixture.results().rows(), scheduleRows);
        stack.redo();
        EXPECT_EQ(document.plans(), applied);

        // The plans alone now repay as the budget did.
        f.window->recompute();
        for (std::size_t i = 0; i < portfolio.loans.size(); ++i) {
            EXPECT_EQ(f.window->comparison().withoutBudget.loans[i].paidOffMonth,
                      months[portfolio.loans[i].name])
                << portfolio.loans[i].name.toStdString();
        }
        for (const auto& [name, month] : months) {
            Grid& info = f.fixture.info();
            for (int row = kFirstPropertyRow; row < info.rows(); ++row) {
                if (info.textMatrix(row, InfoCol::Name) == name)
                    info.setRow(row);
            }
            f.fixture.window->commands().updateListCommands();
            f.fixture.window->commands().moveToTop()->trigger();
            ASSERT_EQ(info.textMatrix(kFirstPropertyRow, InfoCol::Name), name);
            f.fixture.click("cmdExpand");
            EXPECT_EQ(expandedPaidOffMonth(f.fixture), month) << name.toStdString();
        }
        EXPECT_TRUE(f.fixture.feedback.messages.isEmpty())
            << f.fixture.feedback.messages.value(0).toStdString();
    }
}

// Apply to Plans makes the budget's extras the plans' own: the budget goes back to
// 0.00 without the repaid loans' payments, so the window adds nothing on top of
// them, and says what was applied. Undo in the main window takes the extras out
// and brings the budget back; redo applies them again.
TEST(PortfolioWindow, ApplyToPlansSetsTheBudgetBackToNothingAndUndoBringsItBack)
{
    PortfolioFixture f;
    QDoubleSpinBox* amount = f.window->budgetAmount();
    amount->setFocus();
    amount->selectAll();
    QTest::keyClicks(amount, QStringLiteral("500"));
    QTest::qWait(0);
    ASSERT_EQ(amount->value(), 500.0);
    const QAbstractItemModel& budget = *f.window->budgetTable()->model();
    EXPECT_EQ(budget.data(budget.index(3, 4)).toString(), QStringLiteral("285,318.68"));
    EXPECT_TRUE(f.window->appliedNote()->isHidden());

    const Document& document = f.fixture.window->document();
    const std::map<quint64, loan::Plan> before = document.plans();
    f.window->applyToPlansAction()->trigger();
    QTest::qWait(0);
    const std::map<quint64, loan::Plan> applied = document.plans();
    EXPECT_NE(applied, before);
    EXPECT_EQ(amount->value(), 0.0);
    EXPECT_FALSE(f.window->addRepaidBox()->isChecked());
    EXPECT_FALSE(f.window->applyToPlansAction()->isEnabled());
    EXPECT_TRUE(f.window->appliedNote()->isVisible());
    EXPECT_EQ(
        f.window->appliedNote()->text(),
        QStringLiteral("Applied to the plans of Harbour View Flat, Mill Lane Cottage, and Station Road Shop. "
                       "With 500.00 more each month and the payments of repaid loans, highest rate first: "
                       "these extras are now the plans' own, so the budget is back at 0.00 without the "
                       "payments of repaid loans; Undo in the main window takes them out and brings the "
                       "budget back."));
    // The plans alone now repay as the budget did, and nothing comes on top.
    EXPECT_EQ(column(budget, 1), (QStringList{"172", "189", "140", "189"}));
    EXPECT_EQ(column(budget, 2), column(budget, 1));
    EXPECT_EQ(budget.data(budget.index(3, 3)).toString(), QStringLiteral("285,318.68"));
    EXPECT_EQ(budget.data(budget.index(3, 4)).toString(), QStringLiteral("285,318.68"));
    EXPECT_EQ(FormatAmount(f.window->comparison().interestSaved()), QStringLiteral("0.00"));
    EXPECT_EQ(f.window->findChild<QLabel*>(QStringLiteral("budgetSummary"))->text(),
              QStringLiteral("No budget on top of the plans: the last loan is repaid in month 189, interest "
                             "285,318.68. Give an amount to see what it would save."));

    QAction* undo = f.fixture.window->findChild<QAction*>(QStringLiteral("actionUndo"));
    QAction* redo = f.fixture.window->findChild<QAction*>(QStringLiteral("actionRedo"));
    ASSERT_TRUE(undo && redo);
    undo->trigger();
    QTest::qWait(0);
    EXPECT_EQ(document.plans(), before);
    EXPECT_EQ(amount->value(), 500.0);
    EXPECT_TRUE(f.window->addRepaidBox()->isChecked());
    EXPECT_TRUE(f.window->appliedNote()->isHidden());
    EXPECT_EQ(budget.data(budget.index(3, 4)).toString(), QStringLiteral("285,318.68"));
    EXPECT_EQ(budget.data(budget.index(3, 3)).toString(), QStringLiteral("357,126.26"));

    redo->trigger();
    QTest::qWait(0);
    EXPECT_EQ(document.plans(), applied);
    EXPECT_EQ(amount->value(), 0.0);
    EXPECT_FALSE(f.window->addRepaidBox()->isChecked());
    EXPECT_TRUE(f.window->appliedNote()->isVisible());

    // Undone while the window is closed, the budget is back when it opens again.
    f.window->close();
    undo->trigger();
    QTest::qWait(0);
    f.fixture.window->showPortfolio();
    QTest::qWait(0);
    EXPECT_EQ(amount->value(), 500.0);
    EXPECT_TRUE(f.window->appliedNote()->isHidden());
    EXPECT_TRUE(f.fixture.feedback.messages.isEmpty());
}

TEST(PortfolioWindow, FollowsEditsOfTheListOnceForEachRunOfChanges)
{
    PortfolioFixture f;
    Grid& info = f.fixture.info();
    const int before = f.window->recomputeCount();
    // Typed into the rate of the second property: "3.85" becomes "3.851".
    info.setFocus();
    info.setCurrentCell(2, InfoCol::Rate);
    QTest::keyClicks(&info, QStringLiteral("1"));
    QTest::keyClick(&info, Qt::Key_Backspace);
    QTest::keyClicks(&info, QStringLiteral("1"));
    EXPECT_EQ(f.window->recomputeCount(), before);
    QTest::qWait(0);
    EXPECT_EQ(f.window->recomputeCount(), before + 1);
    const PortfolioModel& model = *f.window->model();
    EXPECT_EQ(model.data(model.index(1, PortfolioModel::Rate)).toString(), QStringLiteral("3.851"));

    // A row that does not read says why and counts in no total.
    info.setCurrentCell(3, InfoCol::LoanAmount);
    QTest::keyClicks(&info, QStringLiteral("x"));
    QTest::qWait(0);
    EXPECT_EQ(model.data(model.index(2, PortfolioModel::LoanAmount)).toString(),
              QStringLiteral("The \u201cLoan amount\u201d of \u201cStation Road Shop\u201d holds "
                             "\u201c320000x\u201d, which is not a number."));
    EXPECT_EQ(model.data(model.index(3, PortfolioModel::Payment)).toString(), QStringLiteral("2,432.49"));

    // Undo is an edit of the list as well.
    f.fixture.window->commands().undo()->trigger();
    QTest::qWait(0);
    EXPECT_EQ(model.data(model.index(3, PortfolioModel::Payment)).toString(), QStringLiteral("4,979.73"));
}

TEST(PortfolioWindow, EscapeCtrlWAndTheMainWindowCloseIt)
{
    PortfolioFixture f;
    const auto activate = [&] {
        f.fixture.window->showPortfolio();
        f.window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.window));
    };
    activate();
    QTest::keyClick(f.window, Qt::Key_Escape);
    EXPECT_FALSE(f.window->isVisible());
    activate();
    QTest::keyClick(f.window, Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(f.window->isVisible());
    f.fixture.window->showPortfolio();
    f.fixture.window->close();
    EXPECT_FALSE(f.window->isVisible());
}

// The pages of a PDF file that hold each picture, in order, by pdfimages.
QList<int> imagePages(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << "pdfimages failed on " << path.toStdString();
        return {};
    }
    // Two header lines, then "page num type width height …" for each picture.
    QList<int> pages;
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n');
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split(u' ', Qt::SkipEmptyParts);
        if (fields.size() > 2 && fields[2] == QLatin1String("image"))
            pages.append(fields[0].toInt());
    }
    return pages;
}

// Where a text ends in the first line of a page laid out as text that holds both.
qsizetype endIn(const QString& page, const QString& line, const QString& text)
{
    for (const QString& l : page.split(u'\n')) {
        if (l.contains(line) && l.contains(text))
            return l.indexOf(text) + text.size();
    }
    return -1;
}

TEST(PortfolioWindow, ExportsEveryTableAsCsvOfPlainNumbersAndTheWindowAsPdf)
{
    PortfolioFixture f;
    f.window->setClock([] { return QDate(2026, 12, 3); });
    f.window->budgetAmount()->setValue(500.0);
    ProgramDir out;
    f.dialogs.answer = out.filePath(QStringLiteral("p.csv"));
    f.window->exportCsvAction()->trigger();
    EXPECT_EQ(f.dialogs.suggestions.value(0), QStringLiteral("Portfolio.csv"));
    const QList<QStringList> records = readCsv(out.read(QStringLiteral("p.csv")));
    ASSERT_EQ(records.size(), 18);
    // The portfolio: "now" is the clock's month.
    EXPECT_EQ(records[0],
              (QStringList{"Property", "Loan amount", "Rate (%)", "Payment", "Paid off", "Interest",
                           "Interest saved by the extras", "Owed now (Dec 2026)", "Message"}));
    EXPECT_EQ(records[1].mid(0, 5), (QStringList{"Harbour View Flat", "185000.00", "4.2", "997.04", "300"}));
    EXPECT_EQ(records[4].mid(0, 6), (QStringList{"Total", "", "", "4979.73", "300", "357126.26"}));
    // The budget: its summary, each loan with and without it, the totals as shown added up.
    EXPECT_EQ(records[5], QStringList{""});
    EXPECT_EQ(records[6], QStringList{"Extra budget"});
    ASSERT_EQ(records[7].size(), 1);
    EXPECT_TRUE(records[7][0].endsWith(QStringLiteral("saving 71,807.58."))) << records[7][0].toStdString();
    EXPECT_EQ(records[8], (QStringList{"Property", "Repaid, no budget", "Repaid, with the budget",
                                       "Interest, no budget", "Interest, with the budget"}));
    EXPECT_EQ(records[9], (QStringList{"Harbour View Flat", "300", "172", "114113.74", "83675.19"}));
    EXPECT_EQ(records[12], (QStringList{"All loans", "300", "189", "357126.26", "285318.68"}));
    // The strategies ranked, computed for the file if the window has not shown them yet.
    EXPECT_EQ(records[13], QStringList{""});
    EXPECT_EQ(records[14], (QStringList{"Strategy", "Last loan repaid", "Total interest", "Interest saved"}));
    EXPECT_EQ(records[15], (QStringList{"Highest rate first", "189", "285318.68", "71807.58"}));
    EXPECT_EQ(records[17].value(0), QStringLiteral("Smallest balance first"));

    // Exported before the ranking has come, the page still holds it.
    f.dialogs.answer = out.filePath(QStringLiteral("p.pdf"));
    f.window->recompute();
    f.window->exportPdfAction()->trigger();
    EXPECT_EQ(f.dialogs.suggestions.value(1), QStringLiteral("Portfolio.pdf"));
    const QStringList pages = pdfPages(f.dialogs.answer);
    const QString text = pages.join(u'\n');
    EXPECT_TRUE(text.contains(QStringLiteral("Mill Lane Cottage"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("In proportion to the balances"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Working"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("357,126.26"))) << text.toStdString();
    // The amounts stand at the right of their cells: 997.04 ends where 1,435.45 does.
    ASSERT_FALSE(pages.isEmpty());
    const qsizetype shortEnd = endIn(pages[0], QStringLiteral("Harbour View Flat"), QStringLiteral("997.04"));
    const qsizetype longEnd =
        endIn(pages[0], QStringLiteral("Mill Lane Cottage"), QStringLiteral("1,435.45"));
    ASSERT_GT(shortEnd, 0);
    EXPECT_LE(std::abs(shortEnd - longEnd), 1) << pages[0].toStdString();
    // The two charts on one page, after the tables.
    EXPECT_EQ(imagePages(f.dialogs.answer), (QList<int>{2, 2}));
    EXPECT_EQ(pages.size(), 2);

    // A folder that cannot be written: the user is told.
    f.dialogs.answer = out.filePath(QStringLiteral("missing/p.csv"));
    f.window->exportCsvAction()->trigger();
    ASSERT_EQ(f.fixture.feedback.messages.size(), 1);
    EXPECT_TRUE(f.fixture.feedback.messages[0].contains(QStringLiteral("could not be written")));
}

// A property named with 20,000 letters: the window opens and draws at once, and
// the name is shown with its first 200 characters in the tables and the chart's
// legend (laying out a 100 KB name in the legend took 5.8 GB); the CSV file keeps
// the whole name.
TEST(PortfolioWindow, AVeryLongNameIsShortenedInTheTablesAndTheLegend)
{
    const QString longName(20000, u'N');
    QElapsedTimer timer;
    timer.start();
    PortfolioFixture f(longName.toUtf8() + "\t185000\t4.2\t25\t997.04\r\n" + kSampleList);
    f.window->recompute();
    f.window->finishRanking();
    f.window->grab();
    EXPECT_LT(timer.elapsed(), 10000);

    const QString shown = QString(199, u'N') + QChar(0x2026);
    EXPECT_EQ(f.window->model()->data(f.window->model()->index(0, PortfolioModel::Property)).toString(),
              shown);
    const QAbstractItemModel& budget = *f.window->budgetTable()->model();
    EXPECT_EQ(budget.data(budget.index(0, 0)).toString(), shown);
    QStringList legend;
    for (QAbstractSeries* series : f.window->balanceChart()->chart()->series())
        legend.append(series->name());
    EXPECT_EQ(legend.value(0), shown);
    for (const QString& name : legend)
        EXPECT_LE(name.size(), 200);

    ProgramDir out;
    f.dialogs.answer = out.filePath(QStringLiteral("p.csv"));
    f.window->exportCsvAction()->trigger();
    EXPECT_EQ(readCsv(out.read(QStringLiteral("p.csv"))).value(1).value(0), longName);
}

// Names a spreadsheet would run as formulas are exported as text behind an
// apostrophe, control characters are left out, and the exported file, new, takes
// the list's mode: a 0600 list gives a 0600 CSV under umask 022.
TEST(PortfolioWindow, TheCsvFileRunsNoNameAndTakesTheListsMode)
{
    PortfolioFixture f("=HYPERLINK(\"http://x\",\"y\")\t185000\t4.2\t25\t997.04\r\n"
                       "@SUM(A1)\x1B[31m\t240000\t3.85\t20\t1435.45\r\n"
                       "-2+3\t320000\t5.1\t15\t2547.24\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(f.fixture.dir.filePath(QStringLiteral("properties.txt"))).constData(),
                      0600),
              0);
    ProgramDir out;
    f.dialogs.answer = out.filePath(QStringLiteral("p.csv"));
    const mode_t mask = ::umask(022);
    f.window->exportCsvAction()->trigger();
    ::umask(mask);
    const QByteArray csv = out.read(QStringLiteral("p.csv"));
    const QList<QStringList> records = readCsv(csv);
    // The portfolio's table first; the budget's tables after it name the loans again.
    ASSERT_GE(records.size(), 5);
    EXPECT_EQ(records[1].value(0), QStringLiteral("'=HYPERLINK(\"http://x\",\"y\")"));
    EXPECT_EQ(records[2].value(0), QStringLiteral("'@SUM(A1)[31m"));
    EXPECT_EQ(records[3].value(0), QStringLiteral("'-2+3"));
    EXPECT_FALSE(csv.contains('\x1B'));
    for (const QStringList& record : records) {
        for (const QString& cell : record) {
            if (cell.contains(QStringLiteral("HYPERLINK")) || cell.contains(QStringLiteral("SUM(")) ||
                cell.contains(QStringLiteral("2+3"))) {
                EXPECT_TRUE(cell.startsWith(u'\'')) << qPrintable(cell);
            }
        }
    }
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(f.dialogs.answer).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

} // namespace
} // namespace quillmere::test
