// The years of a schedule as a table, in the overview (the first property) and in
// the portfolio (every property and in total): their figures against the months
// of the schedule, Copy Years and the exports of the years.

#include "common/cellvalue.h"
#include "common/gridlayout.h"
#include "document/document.h"
#include "grid/grid.h"
#include "loan/loancommands.h"
#include "loan/loanmath.h"
#include "loan/yeartable.h"
#include "mainwindow/form1.h"
#include "mainwindow/windowundo.h"
#include "report/overviewwindow.h"
#include "report/portfoliomodel.h"
#include "report/portfoliowindow.h"
#include "report/yearstatement.h"
#include "reportfixture.h"
#include "support/testsupport.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>

#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>

#include <sys/stat.h>

namespace quillmere::test {
namespace {

// The texts of a model's rows, and its header.
QList<QStringList> modelRows(const QAbstractItemModel& model)
{
    QList<QStringList> rows;
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < model.columnCount(); ++c)
            row.append(model.data(model.index(r, c)).toString());
        rows.append(row);
    }
    return rows;
}

// The column titles, each on one line (long ones stand on two on screen).
QStringList header(const QAbstractItemModel& model)
{
    QStringList texts;
    for (int c = 0; c < model.columnCount(); ++c)
        texts.append(model.headerData(c, Qt::Horizontal).toString().replace(u'\n', u' '));
    return texts;
}

const QStringList kColumns{
    "Year", "Months", "Interest", "Capital without extras", "Extras", "Payments", "Owed at the year's end"};

// 3,000.00 at 12 % (1 % a month), Years 1, payment 1,000.00, an extra of 500.00
// in month 2, the plan starting in November 2026:
//   month 1, Nov 2026: interest 3,000.00 × 1 % = 30.00, capital 970.00, owed 2,030.00
//   month 2, Dec 2026: interest 20.30, capital 979.70 and the extra 500.00, owed 550.30
//   month 3, Jan 2027: interest 5.503 (5.50), the payment clears the loan:
//            550.30 + 5.503 = 555.803 (555.80), owed 0.00
// 2026: interest 30.00 + 20.30 = 50.30, capital 970.00 + 979.70 = 1,949.70,
//       paid 2 × 1,000.00 + 500.00 = 2,500.00, owed 550.30
// 2027: interest 5.50, capital 550.30, paid 555.80, owed 0.00
// All years: interest 55.80, capital 2,500.00, extras 500.00, paid 3,055.80.
const QByteArray kSmallLoan = "Harbour View Flat\t3000\t12\t1\t1000\r\n";

struct OverviewYears {
    explicit OverviewYears(const QByteArray& list, const QDate& start = {}) : window(list)
    {
        window.window->setExportDialogs(dialogs);
        if (start.isValid())
            window.window->setPlanChoices(loan::AfterExtra::ShorterTerm, start, {});
        window.click("cmdExpand");
        type(window.results(), 2, ResultsCol::Extra, QStringLiteral("500"));
        window.click("cmdExpand");
        window.window->showOverview();
        showWindow(overview());
    }
    OverviewWindow& overview() const { return *window.window->overviewWindow(); }
    YearStatementView& years() const { return *overview().yearStatement(); }
    QList<QStringList> rows() const { return modelRows(*years().model()); }

    FakeExportDialogs dialogs;
    WindowFixture window;
};

TEST(YearStatement, TheOverviewListsEachCalendarYearAsWorkedByHand)
{
    OverviewYears f(kSmallLoan, QDate(2026, 11, 1));
    YearStatementView& years = f.years();
    ASSERT_TRUE(years.isVisible());
    EXPECT_EQ(header(*years.model()), kColumns);
    EXPECT_EQ(f.rows(), (QList<QStringList>{
                            {"2026", "Nov \u2013 Dec", "50.30", "1,949.70", "500.00", "2,500.00", "550.30"},
                            {"2027", "Jan", "5.50", "550.30", "0.00", "555.80", "0.00"},
                            {"All years", "", "55.80", "2,500.00", "500.00", "3,055.80", "0.00"},
                        }));
    // The years added up are the schedule's totals, and each year its months.
    const Grid& totals = f.window.totals();
    EXPECT_EQ(f.rows()[2][2], totals.textMatrix(0, ResultsCol::Interest));
    EXPECT_EQ(f.rows()[2][4], totals.textMatrix(0, ResultsCol::Extra));
    EXPECT_EQ(f.rows()[2][5], totals.textMatrix(0, ResultsCol::Payment));
    EXPECT_EQ(years.title()->text(),
              QStringLiteral("Harbour View Flat: interest and repayment by calendar year"));
    const QString notes = years.notes()->text();
    EXPECT_TRUE(notes.contains(QStringLiteral("Calendar years, from the plan's start month (Nov 2026)")))
        << notes.toStdString();
    // Interest carried unrounded: two years, each rounded once, may be a cent off.
    EXPECT_TRUE(notes.contains(loan::yearRoundingNote(2))) << notes.toStdString();
    EXPECT_TRUE(notes.contains(QStringLiteral("up to a cent"))) << notes.toStdString();

    // The heading follows the year the cursor is on, as the keys move it.
    years.table()->setFocus();
    QTest::keyClick(years.table(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(years.heading()->text(), QStringLiteral("Interest in 2026: 50.30"));
    QTest::keyClick(years.table(), Qt::Key_Down);
    EXPECT_EQ(years.heading()->text(), QStringLiteral("Interest in 2027: 5.50"));
    QTest::keyClick(years.table(), Qt::Key_Down);
    EXPECT_EQ(years.heading()->text(), QStringLiteral("Interest in all years: 55.80"));
}

TEST(YearStatement, WithoutAStartMonthTheYearsAreContractYears)
{
    // The same loan: its three months are all in year 1.
    OverviewYears f(kSmallLoan);
    YearStatementView& years = f.years();
    EXPECT_EQ(f.rows(), (QList<QStringList>{
                            {"1", "1 \u2013 3", "55.80", "2,500.00", "500.00", "3,055.80", "0.00"},
                            {"All years", "", "55.80", "2,500.00", "500.00", "3,055.80", "0.00"},
                        }));
    EXPECT_EQ(years.title()->text(),
              QStringLiteral("Harbour View Flat: interest and repayment by contract year"));
    EXPECT_TRUE(
        years.notes()->text().startsWith(QStringLiteral("Contract years: the plan has no start month")));
    EXPECT_EQ(years.heading()->text(), QStringLiteral("Interest in year 1 of the loan: 55.80"));

    // A start month given in the plan turns them into calendar years at the next Expand.
    f.window.window->setPlanChoices(loan::AfterExtra::ShorterTerm, QDate(2026, 11, 1), {});
    f.window.click("cmdExpand");
    EXPECT_EQ(f.rows().value(0).value(0), QStringLiteral("2026"));
    EXPECT_EQ(f.rows().size(), 3);
}

// Every year against the months the schedule shows: a long loan with extras,
// interest carried unrounded. Each month's figure is shown rounded, each year's
// is its months' figures added up and rounded once: a year is within half a cent
// a month of its months as shown, what is owed at its end is the Balance its
// next month starts with, and the years add up to the totals within the note's cents.
TEST(YearStatement, EveryYearIsItsMonthsOfTheSchedule)
{
    WindowFixture window("Harbour View Flat\t185000\t4.2\t25\t997.04\r\n");
    FakeExportDialogs dialogs;
    window.window->setExportDialogs(dialogs);
    window.window->setPlanChoices(loan::AfterExtra::ShorterTerm, QDate(2025, 3, 1), {});
    window.click("cmdExpand");
    type(window.results(), 12, ResultsCol::Extra, QStringLiteral("5000"));
    type(window.results(), 30, ResultsCol::Extra, QStringLiteral("2000.55"));
    type(window.results(), 31, ResultsCol::Extra, QStringLiteral("1234.56"));
    window.click("cmdExpand");
    window.window->showOverview();
    const QList<QStringList> rows = modelRows(*window.window->overviewWindow()->yearStatement()->model());
    const Grid& results = window.results();
    // An empty cell (an Extra cell without an extra, the row under the last month) holds 0.
    const auto cents = [](const QString& text) {
        return text.isEmpty() ? 0 : std::llround(CellValue(text) * 100.0);
    };

    struct Sums {
        std::int64_t interest = 0, capital = 0, extras = 0, payments = 0;
        int months = 0;
        int next = 0; // the first month of the year after
    };
    std::map<int, Sums> byYear;
    int lastOwing = 0;
    for (int month = 1; month < results.rows(); ++month) {
        if (cents(results.textMatrix(month, ResultsCol::Balance)) > 0)
            lastOwing = month;
    }
    ASSERT_GT(lastOwing, 100);
    for (int month = 1; month <= lastOwing; ++month) {
        // Month 1 is March 2025: month m is in 2025 + (m + 1) / 12.
        Sums& s = byYear[2025 + (month + 1) / 12];
        const std::int64_t extra = cents(results.textMatrix(month, ResultsCol::Extra));
        s.interest += cents(results.textMatrix(month, ResultsCol::Interest));
        s.capital += cents(results.textMatrix(month, ResultsCol::Capital)) - extra;
        s.extras += extra;
        s.payments += cents(results.textMatrix(month, ResultsCol::Payment)) + extra;
        ++s.months;
        s.next = month + 1;
    }
    ASSERT_EQ(rows.size(), static_cast<qsizetype>(byYear.size()) + 1);
    int r = 0;
    for (const auto& [year, s] : byYear) {
        SCOPED_TRACE(year);
        const QStringList& row = rows[r++];
        EXPECT_EQ(row[0], QString::number(year));
        const std::int64_t slack = (s.months + 1) / 2;
        EXPECT_LE(std::abs(cents(row[2]) - s.interest), slack);
        EXPECT_LE(std::abs(cents(row[3]) - s.capital), slack);
        // Extras are typed to the cent: they add up exactly, and so do the payments, which are shown as made.
        EXPECT_EQ(cents(row[4]), s.extras);
        EXPECT_LE(std::abs(cents(row[5]) - s.payments), slack);
        const QString owed = s.next <= lastOwing ? results.textMatrix(s.next, ResultsCol::Balance) : "0.00";
        EXPECT_EQ(row[6], owed);
    }
    EXPECT_EQ(rows[0][1], QStringLiteral("Mar \u2013 Dec"));
    EXPECT_EQ(rows[0][4], QStringLiteral("0.00"));
    EXPECT_EQ(rows[1][4], QStringLiteral("5,000.00")); // month 12 is February 2026
    EXPECT_EQ(rows[2][4], QStringLiteral("3,235.11")); // months 30 and 31: 2,000.55 + 1,234.56
    const Grid& totals = window.totals();
    const int allowed = loan::yearsMayDifferByCents(static_cast<int>(byYear.size()));
    const QStringList& all = rows.back();
    EXPECT_LE(std::abs(cents(all[2]) - cents(totals.textMatrix(0, ResultsCol::Interest))), allowed);
    EXPECT_LE(std::abs(cents(all[5]) - cents(totals.textMatrix(0, ResultsCol::Payment))), allowed);
    EXPECT_EQ(all[4], totals.textMatrix(0, ResultsCol::Extra));
    // The capital without extras repays the loan: 185,000.00 less the extras, to within the cents of
    // rounding.
    EXPECT_LE(std::abs(cents(all[3]) + cents(all[4]) - 18500000), allowed);
}

// A schedule as a plan run with the bank's terms gives it: ScheduleRun over the
// term, every month kept.
std::shared_ptr<const loan::Schedule> runSchedule(double amount, double rate, double payment, int term,
                                                  const loan::RunTerms& terms, const QDate& start)
{
    auto schedule = std::make_shared<loan::Schedule>();
    schedule->loanAmount = amount;
    schedule->ratePercent = rate;
    schedule->monthlyRate = loan::scheduleMonthlyRate(rate);
    schedule->payment = payment;
    schedule->termMonths = term;
    schedule->terms = terms;
    schedule->start = start;
    loan::ScheduleRun run(amount, schedule->monthlyRate, payment, term, false, {}, terms);
    for (int month = 1; month <= term; ++month)
        schedule->months.push_back(run.step());
    schedule->totals = run.totals();
    schedule->balanceAfter = run.balance();
    return schedule;
}

// A payment holiday in month 2, interest rounded to the cent each month:
// 3,000.00 at 12 %, payment 1,000.00, from November 2026:
//   Nov 2026: interest 30.00, capital 970.00, owed 2,030.00
//   Dec 2026, the holiday: interest 20.30 added, pays 0.00, capital −20.30, owed 2,050.30
//   Jan 2027: interest 20.503 (20.50), capital 979.50, owed 1,070.80
//   Feb 2027: interest 10.708 (10.71), capital 989.29, owed 81.51
//   Mar 2027: interest 0.8151 (0.82), pays 81.51 + 0.82 = 82.33, owed 0.00
// 2026: interest 50.30, of it not paid 20.30, capital 970.00 − 20.30 = 949.70,
//       paid 1,000.00, owed 2,050.30
// 2027: interest 20.50 + 10.71 + 0.82 = 32.03, capital 979.50 + 989.29 + 81.51 = 2,050.30,
//       paid 2,082.33
// All years: interest 82.33, paid 3,082.33 = the loan and its interest.
TEST(YearStatement, HolidayInterestIsMarkedNotPaidAndCentsAddUpExactly)
{
    FakeExportDialogs dialogs;
    OverviewWindow overview(dialogs);
    loan::RunTerms terms;
    terms.cents = true;
    terms.holidays = {loan::MonthRange{2, 2}};
    const auto schedule = runSchedule(3000.0, 12.0, 1000.0, 12, terms, QDate(2026, 11, 1));
    overview.setPropertyName(QStringLiteral("Mill Lane Cottage"));
    overview.setSchedule(schedule);
    overview.showOverview();
    showWindow(overview);
    YearStatementView& years = *overview.yearStatement();
    EXPECT_EQ(header(*years.model()),
              (QStringList{"Year", "Months", "Interest", "Of it not paid", "Capital without extras", "Extras",
                           "Payments", "Owed at the year's end"}));
    EXPECT_EQ(modelRows(*years.model()),
              (QList<QStringList>{
                  {"2026", "Nov \u2013 Dec", "50.30", "20.30", "949.70", "0.00", "1,000.00", "2,050.30"},
                  {"2027", "Jan \u2013 Mar", "32.03", "0.00", "2,050.30", "0.00", "2,082.33", "0.00"},
                  {"All years", "", "82.33", "20.30", "3,000.00", "0.00", "3,082.33", "0.00"},
              }));
    // The year whose interest was not all paid is marked, the other not.
    const QAbstractItemModel& model = *years.model();
    EXPECT_EQ(model.data(model.index(0, 2), Qt::ToolTipRole).toString(),
              QStringLiteral("Interest in 2026: 50.30, of it 20.30 not paid but added to what is owed"));
    EXPECT_TRUE(model.data(model.index(1, 2), Qt::ToolTipRole).toString().isEmpty());
    // To the cent each month: the years are the schedule's totals exactly.
    EXPECT_EQ(FormatAmount(schedule->totals.interest), QStringLiteral("82.33"));
    EXPECT_EQ(FormatAmount(schedule->totals.payments), QStringLiteral("3,082.33"));
    const QString notes = years.notes()->text();
    EXPECT_FALSE(notes.contains(QStringLiteral("may differ"))) << notes.toStdString();
    EXPECT_TRUE(notes.contains(QStringLiteral("Of it not paid: the part of the year's interest that was not "
                                              "paid but added to what is owed")))
        << notes.toStdString();
    years.table()->setFocus();
    QTest::keyClick(years.table(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(years.heading()->text(),
              QStringLiteral("Interest in 2026: 50.30, of it 20.30 not paid but added to what is owed"));

    // The PDF: each year under its heading, to hand to a tax adviser.
    ProgramDir out;
    dialogs.answer = out.filePath(QStringLiteral("years.pdf"));
    QTest::keyClick(years.table(), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(dialogs.suggestions.value(0), QStringLiteral("Mill Lane Cottage years.pdf"));
    // The words as they stand, however the page breaks its lines.
    const QString text = pdfPages(dialogs.answer).join(u'\n').simplified();
    for (const char* line :
         {"Mill Lane Cottage: interest and repayment by calendar year",
          "Interest in 2026: 50.30, of it 20.30 not paid but added to what is owed",
          "Interest in 2027: 32.03", "Interest in all years: 82.33", "2,050.30", "3,082.33"})
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line << "\n" << text.toStdString();
}

TEST(YearStatement, CopyAndTheExportsWriteTheYearsByTheirKeys)
{
    OverviewYears f("=Harbour, \"View\"\t3000\t12\t1\t1000\r\n", QDate(2026, 11, 1));
    YearStatementView& years = f.years();
    ASSERT_EQ(
        ::chmod(QFile::encodeName(f.window.dir.filePath(QStringLiteral("properties.txt"))).constData(), 0600),
        0);
    years.table()->setFocus();
    QApplication::clipboard()->clear();
    QTest::keyClick(years.table(), Qt::Key_C, Qt::ControlModifier);
    const QStringList lines = QApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 6);
    // A rectangle of cells: the title in the first, the rest of its row empty.
    EXPECT_EQ(lines[0],
              QStringLiteral("=Harbour, \"View\": interest and repayment by calendar year\t\t\t\t\t\t"));
    EXPECT_EQ(lines[1], kColumns.join(u'\t'));
    EXPECT_EQ(lines[2], QStringLiteral("2026\tNov \u2013 Dec\t50.30\t1,949.70\t500.00\t2,500.00\t550.30"));
    EXPECT_EQ(lines[4], QStringLiteral("All years\t\t55.80\t2,500.00\t500.00\t3,055.80\t0.00"));
    EXPECT_TRUE(lines[5].startsWith(QStringLiteral("Calendar years, from the plan's start month (Nov 2026)")))
        << lines[5].toStdString();

    // CSV: amounts plain, a name that a spreadsheet would run kept as text, the
    // list's mode for a new file.
    ProgramDir out;
    f.dialogs.answer = out.filePath(QStringLiteral("years.csv"));
    const mode_t mask = ::umask(022);
    QTest::keyClick(years.table(), Qt::Key_E, Qt::ControlModifier);
    ::umask(mask);
    EXPECT_EQ(f.dialogs.suggestions.value(0), QStringLiteral("=Harbour, \"View\" years.csv"));
    const QList<QStringList> records = readCsv(out.read(QStringLiteral("years.csv")));
    ASSERT_GE(records.size(), 5);
    EXPECT_EQ(records[0], QStringList{"'=Harbour, \"View\": interest and repayment by calendar year"});
    EXPECT_EQ(records[1], kColumns);
    EXPECT_EQ(records[2],
              (QStringList{"2026", "Nov \u2013 Dec", "50.30", "1949.70", "500.00", "2500.00", "550.30"}));
    EXPECT_EQ(records[3], (QStringList{"2027", "Jan", "5.50", "550.30", "0.00", "555.80", "0.00"}));
    EXPECT_EQ(records[4], (QStringList{"All years", "", "55.80", "2500.00", "500.00", "3055.80", "0.00"}));
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(f.dialogs.answer).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    // The commands are the window's, in the table's context menu too.
    for (QAction* action : {years.copyAction(), years.exportCsvAction(), years.exportPdfAction()}) {
        EXPECT_TRUE(f.overview().actions().contains(action)) << action->text().toStdString();
        EXPECT_TRUE(years.table()->actions().contains(action)) << action->text().toStdString();
    }
    // A cancelled file dialog writes nothing; a folder that is not there is told.
    f.dialogs.answer.clear();
    years.exportPdfAction()->trigger();
    f.dialogs.answer = out.filePath(QStringLiteral("missing/years.csv"));
    years.exportCsvAction()->trigger();
    ASSERT_EQ(f.window.feedback.messages.size(), 1);
    EXPECT_TRUE(f.window.feedback.messages[0].contains(QStringLiteral("could not be written")));
}

TEST(YearStatement, NoScheduleShowsNoYears)
{
    WindowFixture window(kSmallLoan);
    window.window->showOverview();
    YearStatementView& years = *window.window->overviewWindow()->yearStatement();
    EXPECT_FALSE(years.isVisible());
    EXPECT_EQ(years.model()->rowCount(), 0);
}

// Two properties from their plans: the first the small loan above; the second
// 1,000.00 at 12 % with a payment of 1,010.00 from January 2027, which its first
// month clears: interest 10.00, capital 1,000.00, paid 1,010.00.
// In total: 2026 the first's alone (50.30, 1,949.70, 500.00, 2,500.00, owed 550.30);
// 2027: interest 5.50 + 10.00 = 15.50, capital 550.30 + 1,000.00 = 1,550.30,
// paid 555.80 + 1,010.00 = 1,565.80, owed 0.00; all years: interest 65.80,
// capital 3,500.00, extras 500.00, paid 4,065.80.
struct PortfolioYears {
    explicit PortfolioYears(const QDate& secondStart = QDate(2027, 1, 1))
        : window("Harbour View Flat\t3000\t12\t1\t1000\r\n"
                 "Mill Lane Cottage\t1000\t12\t1\t1010\r\n")
    {
        window.window->setExportDialogs(dialogs);
        loan::Plan first;
        first.start = QDate(2026, 11, 1);
        first.extras[2] = loan::Extra::of(500.0);
        loan::Plan second;
        second.start = secondStart;
        Document& document = window.window->document();
        window.window->undoHistory().run(QStringLiteral("Plans"), [&] {
            document.setPlan(document.idOf(0), first);
            document.setPlan(document.idOf(1), second);
        });
        showWindow(*window.window);
        window.info().setFocus();
        QTest::keyClick(&window.info(), Qt::Key_F9, Qt::ControlModifier);
        portfolio = window.window->portfolioWindow();
    }
    YearStatementView& years() const { return *portfolio->yearStatement(); }
    QList<QStringList> rows() const { return modelRows(*years().model()); }

    FakeExportDialogs dialogs;
    WindowFixture window;
    PortfolioWindow* portfolio = nullptr;
};

TEST(YearStatement, ThePortfolioAddsUpEveryPropertysYears)
{
    PortfolioYears f;
    YearStatementView& years = f.years();
    ASSERT_TRUE(years.isVisible());
    QComboBox& chooser = *years.chooser();
    ASSERT_TRUE(chooser.isVisible());
    EXPECT_EQ(chooser.count(), 3);
    EXPECT_EQ(chooser.itemText(0), QStringLiteral("All properties"));
    EXPECT_EQ(years.title()->text(),
              QStringLiteral("All properties: interest and repayment by calendar year"));
    // Each property's years may be a cent off its own totals (two years, then one
    // year: a cent each), so the total's years up to 2 cents off theirs added up.
    EXPECT_TRUE(years.notes()->text().contains(
        QStringLiteral("the years may differ from the properties' totals added up by up to 2 cents.")))
        << years.notes()->text().toStdString();
    EXPECT_EQ(f.rows(), (QList<QStringList>{
                            {"2026", "50.30", "1,949.70", "500.00", "2,500.00", "550.30"},
                            {"2027", "15.50", "1,550.30", "0.00", "1,565.80", "0.00"},
                            {"All years", "65.80", "3,500.00", "500.00", "4,065.80", "0.00"},
                        }));

    // Each property chosen from the keyboard.
    chooser.setFocus();
    QTest::keyClick(&chooser, Qt::Key_Down);
    EXPECT_EQ(years.title()->text(),
              QStringLiteral("Harbour View Flat: interest and repayment by calendar year"));
    const QList<QStringList> first = f.rows();
    EXPECT_EQ(first.value(0),
              (QStringList{"2026", "Nov \u2013 Dec", "50.30", "1,949.70", "500.00", "2,500.00", "550.30"}));
    QTest::keyClick(&chooser, Qt::Key_Down);
    EXPECT_EQ(f.rows(), (QList<QStringList>{
                            {"2027", "Jan", "10.00", "1,000.00", "0.00", "1,010.00", "0.00"},
                            {"All years", "", "10.00", "1,000.00", "0.00", "1,010.00", "0.00"},
                        }));

    // The first property's years are the overview's of its schedule.
    f.window.click("cmdExpand");
    f.window.window->showOverview();
    EXPECT_EQ(modelRows(*f.window.window->overviewWindow()->yearStatement()->model()), first);

    // Copy Years copies what is shown; with All properties the exports write every statement.
    f.portfolio->activateWindow();
    years.copyAction()->trigger();
    const QString copied = QApplication::clipboard()->text();
    EXPECT_TRUE(copied.startsWith(QStringLiteral("Mill Lane Cottage: interest"))) << copied.toStdString();
    EXPECT_FALSE(copied.contains(QStringLiteral("Harbour"))) << copied.toStdString();
    ProgramDir out;
    f.dialogs.answer = out.filePath(QStringLiteral("mill.csv"));
    years.exportCsvAction()->trigger();
    EXPECT_EQ(f.dialogs.suggestions.value(0), QStringLiteral("Mill Lane Cottage years.csv"));
    EXPECT_EQ(readCsv(out.read(QStringLiteral("mill.csv"))).value(0),
              QStringList{"Mill Lane Cottage: interest and repayment by calendar year"});
    chooser.setCurrentIndex(0);
    years.copyAction()->trigger();
    const QString all = QApplication::clipboard()->text();
    for (const char* title :
         {"All properties: interest", "Harbour View Flat: interest", "Mill Lane Cottage: interest"})
        EXPECT_TRUE(all.contains(QLatin1String(title))) << title;
    f.dialogs.answer = out.filePath(QStringLiteral("all.csv"));
    years.exportCsvAction()->trigger();
    EXPECT_EQ(f.dialogs.suggestions.value(1), QStringLiteral("Portfolio years.csv"));
    QStringList titles;
    for (const QStringList& record : readCsv(out.read(QStringLiteral("all.csv")))) {
        if (record.size() == 1 && record[0].contains(QStringLiteral(": interest and repayment")))
            titles.append(record[0].section(u':', 0, 0));
    }
    EXPECT_EQ(titles, (QStringList{"All properties", "Harbour View Flat", "Mill Lane Cottage"}));
    f.dialogs.answer = out.filePath(QStringLiteral("all.pdf"));
    years.exportPdfAction()->trigger();
    const QString text = pdfPages(f.dialogs.answer).join(u'\n').simplified();
    for (const char* line :
         {"Interest in 2027: 15.50", "Interest in all years: 65.80", "Interest in 2027: 10.00"})
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line << "\n" << text.toStdString();
}

// The year a tax return asks for first: the last calendar year that has ended,
// or, before any has, the first year.
TEST(YearStatement, TheHeadingStartsOnTheLastYearThatHasEnded)
{
    PortfolioYears f;
    YearStatementView& years = f.years();
    const struct {
        QDate today;
        const char* heading;
    } cases[] = {
        {QDate(2026, 12, 19), "Interest in 2026: 50.30"}, // 2026 has not ended: the first year
        {QDate(2027, 6, 1), "Interest in 2026: 50.30"},
        {QDate(2028, 1, 2), "Interest in 2027: 15.50"},
        {QDate(2040, 1, 1), "Interest in 2027: 15.50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        f.portfolio->setClock([today = c.today] { return today; });
        f.portfolio->recompute();
        EXPECT_EQ(years.heading()->text(), QLatin1String(c.heading));
    }
    // The year the cursor is moved to stays while the figures are computed again.
    years.table()->setFocus();
    QTest::keyClick(years.table(), Qt::Key_Up);
    EXPECT_EQ(years.heading()->text(), QStringLiteral("Interest in 2026: 50.30"));
    const int computed = f.portfolio->recomputeCount();
    f.portfolio->budgetAmount()->setFocus();
    QTest::keyClick(f.portfolio->budgetAmount(), Qt::Key_A, Qt::ControlModifier);
    typeKeys(f.portfolio->budgetAmount(), QStringLiteral("100"));
    ASSERT_EQ(f.portfolio->budgetAmount()->value(), 100.0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.portfolio->recomputeCount() > computed; }));
    EXPECT_EQ(years.heading()->text(), QStringLiteral("Interest in 2026: 50.30"));
    EXPECT_EQ(years.table()->currentIndex().row(), 0);
}

TEST(YearStatement, WithoutAStartForEveryPlanTheTotalAddsUpEachLoansOwnYears)
{
    // The second plan without a start: each loan's year 1 together, the first's
    // three months (55.80) and the second's one (10.00): 65.80.
    PortfolioYears f(QDate{});
    YearStatementView& years = f.years();
    EXPECT_EQ(years.title()->text(),
              QStringLiteral("All properties: interest and repayment by year of each loan"));
    EXPECT_EQ(f.rows(), (QList<QStringList>{
                            {"1", "65.80", "3,500.00", "500.00", "4,065.80", "0.00"},
                            {"All years", "65.80", "3,500.00", "500.00", "4,065.80", "0.00"},
                        }));
    EXPECT_TRUE(years.notes()->text().startsWith(QStringLiteral("Not every plan has a start month")));
    EXPECT_EQ(years.heading()->text(), QStringLiteral("Interest in year 1 of each loan: 65.80"));
    // Each property keeps its own kind of years.
    years.chooser()->setCurrentIndex(1);
    EXPECT_EQ(f.rows().value(0).value(0), QStringLiteral("2026"));
    years.chooser()->setCurrentIndex(2);
    EXPECT_EQ(f.rows().value(0).value(0), QStringLiteral("1"));
}

// A property whose schedule could not be computed: its statement says why and
// shows no year, and the total counts it in no year and names it.
TEST(YearStatement, APropertyWithoutAScheduleIsNamedAndCountsInNoYear)
{
    loan::RunTerms terms;
    terms.cents = true;
    terms.holidays = {loan::MonthRange{2, 2}};
    // The holiday loan worked out above: 2026 interest 50.30, 2027 32.03.
    const auto holiday = runSchedule(3000.0, 12.0, 1000.0, 12, terms, QDate(2026, 11, 1));
    std::vector<YearStatement> properties{yearStatement(QStringLiteral("Mill Lane Cottage"), *holiday),
                                          YearStatement{}};
    properties[1].name = QStringLiteral("Station Road Shop");
    properties[1].failure = QStringLiteral("Month 1 pays no more than its interest.");
    std::vector<YearStatement> statements{yearStatementTotal(properties, {*holiday, loan::Schedule{}})};
    statements.insert(statements.end(), properties.begin(), properties.end());

    QWidget window;
    FakeExportDialogs dialogs;
    auto* years = new YearStatementView(window, dialogs);
    years->setStatements(statements, true);
    EXPECT_EQ(modelRows(*years->model()),
              (QList<QStringList>{
                  {"2026", "50.30", "20.30", "949.70", "0.00", "1,000.00", "2,050.30"},
                  {"2027", "32.03", "0.00", "2,050.30", "0.00", "2,082.33", "0.00"},
                  {"All years", "82.33", "20.30", "3,000.00", "0.00", "3,082.33", "0.00"},
              }));
    const QString notes = years->notes()->text();
    EXPECT_TRUE(
        notes.contains(QStringLiteral("Not counted, their schedules could not be computed: Station Road "
                                      "Shop.")))
        << notes.toStdString();
    // To the cent each month: no cents of rounding to tell of.
    EXPECT_FALSE(notes.contains(QStringLiteral("may differ"))) << notes.toStdString();

    years->chooser()->setCurrentIndex(2);
    EXPECT_EQ(years->model()->rowCount(), 0);
    EXPECT_EQ(years->notes()->text(), QStringLiteral("Month 1 pays no more than its interest."));
    EXPECT_TRUE(years->heading()->text().isEmpty());
    const QList<QStringList> records = readCsv(yearStatementsCsv(years->chosen()));
    EXPECT_EQ(records.value(0), QStringList{"Station Road Shop: interest and repayment by contract year"});
    EXPECT_EQ(records.value(2), QStringList{"Month 1 pays no more than its interest."});
}

// Every property of the list, one of them without a payment (the portfolio takes
// the one Calculate Payment would write), no plan: each property's years add up
// to the interest the portfolio's table shows for it, within the cents of
// rounding its note gives, and the years of all of them to the table's total.
TEST(YearStatement, EachPropertysYearsAddUpToThePortfoliosInterest)
{
    WindowFixture window("Harbour View Flat\t185000\t4.2\t25\t997.04\r\n"
                         "Mill Lane Cottage\t240000\t3.85\t20\t1435.45\r\n"
                         "Station Road Shop\t320000\t5.1\t15\t\r\n");
    FakeExportDialogs dialogs;
    window.window->setExportDialogs(dialogs);
    showWindow(*window.window);
    window.info().setFocus();
    QTest::keyClick(&window.info(), Qt::Key_F9, Qt::ControlModifier);
    PortfolioWindow& portfolio = *window.window->portfolioWindow();
    YearStatementView& years = *portfolio.yearStatement();
    const QAbstractItemModel& table = *portfolio.model();
    ASSERT_EQ(table.rowCount(), 4);
    ASSERT_EQ(years.chooser()->count(), 4);
    const auto cents = [](const QString& text) {
        return std::llround(CellValue(text) * 100.0);
    };
    std::int64_t centsAllowed = 0;
    for (int i = 0; i <= 3; ++i) {
        years.chooser()->setCurrentIndex(i == 3 ? 0 : i + 1);
        const QList<QStringList> rows = modelRows(*years.model());
        ASSERT_GE(rows.size(), 2);
        SCOPED_TRACE(table.data(table.index(i, PortfolioModel::Property)).toString().toStdString());
        // Each property: contract years (no plan has a start), as many as its loan runs.
        const std::int64_t allowed =
            i == 3 ? centsAllowed : loan::yearsMayDifferByCents(static_cast<int>(rows.size()) - 1);
        centsAllowed += allowed;
        const QString interest = table.data(table.index(i, PortfolioModel::Interest)).toString();
        // The all-years row's interest: the second column of a total, the third of a property.
        const QString sum = rows.back()[i == 3 ? 1 : 2];
        EXPECT_LE(std::abs(cents(sum) - cents(interest)), allowed)
            << sum.toStdString() << " against " << interest.toStdString();
    }
    // The shop's loan runs its 15 years: 180 months, 15 contract years.
    years.chooser()->setCurrentIndex(3);
    EXPECT_EQ(years.model()->rowCount(), 16);
    EXPECT_EQ(modelRows(*years.model()).value(14).value(1), QStringLiteral("169 \u2013 180"));
}

// A row whose loan does not read is in the portfolio with its message: among the
// years too, with the same message, named in the total and counted in no year.
TEST(YearStatement, ARowThatDoesNotReadIsNamedWithItsMessage)
{
    WindowFixture window("Harbour View Flat\t3000\t12\t1\t1000\r\n"
                         "Broken Row\t1000\tabc\t1\t10\r\n");
    FakeExportDialogs dialogs;
    window.window->setExportDialogs(dialogs);
    showWindow(*window.window);
    window.info().setFocus();
    QTest::keyClick(&window.info(), Qt::Key_F9, Qt::ControlModifier);
    PortfolioWindow& portfolio = *window.window->portfolioWindow();
    YearStatementView& years = *portfolio.yearStatement();
    ASSERT_EQ(years.chooser()->count(), 3);
    EXPECT_EQ(years.chooser()->itemText(2), QStringLiteral("Broken Row"));
    // The first loan alone, in contract years: 3,000.00 at 12 %, payment 1,000.00, no extra:
    //   month 1: interest 30.00, capital 970.00, owed 2,030.00
    //   month 2: interest 20.30, capital 979.70, owed 1,050.30
    //   month 3: interest 10.503, capital 989.497, owed 60.803
    //   month 4: interest 0.60803, pays 60.803 + 0.60803 = 61.41103, owed 0.00
    // year 1: interest 61.41103 (61.41), capital 3,000.00, paid 3,061.41103 (3,061.41).
    EXPECT_EQ(modelRows(*years.model()).value(0),
              (QStringList{"1", "61.41", "3,000.00", "0.00", "3,061.41", "0.00"}));
    EXPECT_TRUE(years.notes()->text().contains(
        QStringLiteral("Not counted, their schedules could not be computed: Broken Row.")))
        << years.notes()->text().toStdString();
    years.chooser()->setCurrentIndex(2);
    EXPECT_EQ(years.model()->rowCount(), 0);
    const QAbstractItemModel& table = *portfolio.model();
    EXPECT_EQ(years.notes()->text(), table.data(table.index(1, PortfolioModel::LoanAmount)).toString());
    EXPECT_TRUE(years.notes()->text().contains(QStringLiteral("abc"))) << years.notes()->text().toStdString();
}

// The same holiday as a plan states it, through Expand and the overview, and in
// the portfolio: the figures worked out above for the holiday in month 2.
TEST(YearStatement, APlansHolidayAndCentsComeThroughExpandAndThePortfolio)
{
    WindowFixture window("Mill Lane Cottage\t3000\t12\t1\t1000\r\n");
    FakeExportDialogs dialogs;
    window.window->setExportDialogs(dialogs);
    loan::Plan plan;
    plan.start = QDate(2026, 11, 1);
    plan.rounding = loan::Rounding::Cent;
    plan.holidays = {loan::PlanRange{2, 2}};
    Document& document = window.window->document();
    window.window->undoHistory().run(QStringLiteral("Plan"),
                                     [&] { document.setPlan(document.idOf(0), plan); });
    window.click("cmdExpand");
    window.window->showOverview();
    const QList<QStringList> expected{
        {"2026", "Nov \u2013 Dec", "50.30", "20.30", "949.70", "0.00", "1,000.00", "2,050.30"},
        {"2027", "Jan \u2013 Mar", "32.03", "0.00", "2,050.30", "0.00", "2,082.33", "0.00"},
        {"All years", "", "82.33", "20.30", "3,000.00", "0.00", "3,082.33", "0.00"},
    };
    YearStatementView& overview = *window.window->overviewWindow()->yearStatement();
    EXPECT_EQ(modelRows(*overview.model()), expected);
    // Interest to the cent each month: the years are the totals row exactly.
    EXPECT_EQ(window.totals().textMatrix(0, ResultsCol::Interest), QStringLiteral("82.33"));
    EXPECT_EQ(window.totals().textMatrix(0, ResultsCol::Payment), QStringLiteral("3,082.33"));
    EXPECT_FALSE(overview.notes()->text().contains(QStringLiteral("may differ")));

    showWindow(*window.window);
    window.info().setFocus();
    QTest::keyClick(&window.info(), Qt::Key_F9, Qt::ControlModifier);
    YearStatementView& portfolio = *window.window->portfolioWindow()->yearStatement();
    portfolio.chooser()->setCurrentIndex(1);
    EXPECT_EQ(modelRows(*portfolio.model()), expected);
}

} // namespace
} // namespace quillmere::test
