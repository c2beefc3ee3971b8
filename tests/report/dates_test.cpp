// The calendar months of a plan with a start month: the Date column of every
// export and the tooltips of the schedule's Month cells.

#include "common/cellvalue.h"
#include "common/gridlayout.h"
#include "grid/grid.h"
#include "loan/plan.h"
#include "mainwindow/form1.h"
#include "report/exportdialogs.h"
#include "reportfixture.h"
#include "storage/sheetformats.h"
#include "support/testsupport.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QToolTip>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <vector>

namespace quillmere::test {
namespace {

// One month of the schedule as the exports date it.
struct DatedMonth {
    int month;
    const char* plain; // in CSV
    const char* shown; // on the clipboard and on paper, in the locale's short form
    const char* tip;   // the Month cell's tooltip, in the locale's words
};

// One parameter of the suite. The case's months are a sample, so a test checks these rows closely
// and the rest only through the row counts.
struct DateCase {
    const char* name;
    const char* locale;
    QDate start; // none: no Date column
    std::vector<DatedMonth> months;
};

// googletest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const DateCase& c, std::ostream* os)
{
    *os << c.name;
}

// Two years of 100,000 at 6 %: 24 months.
const QByteArray kTwoYears = "Harbour View\t100000\t6\t2\t\r\n";

// Runs the same commands on a two-year schedule with and without a start month. Each test triggers
// an action through run() and compares the result with the case's texts and with the amounts the
// grid shows, so no balance is written out here.
class DateColumnTest : public ::testing::TestWithParam<DateCase> {
protected:
    void SetUp() override
    {
        // The dialogs must be in place before an action is triggered, because run() steers the
        // commands through them.
        window.window->setExportDialogs(dialogs);
        window.click("cmdCalcPay");
        window.click("cmdExpand");
        // The start is set after Expand and nothing is expanded again, so the tests also show that
        // a start month chosen for a finished schedule reaches the exports and tooltips.
        if (GetParam().start.isValid())
            window.window->setPlanChoices(loan::AfterExtra::ShorterTerm, GetParam().start, {});
        // One header row and 24 months. The tests index rows by month, so a shorter grid must stop
        // them here.
        ASSERT_EQ(window.results().rows(), 25);
    }
    // Triggers the named action with the dialogs' answer prepared; an empty file name leaves the
    // answer null, for commands that ask for no file. An ASSERT that fails in here ends only
    // run(), and the calling test goes on to its own checks.
    void run(const char* name, const QString& file)
    {
        dialogs.answer = file.isEmpty() ? QString() : out.filePath(file);
        auto* action = window.window->findChild<QAction*>(QLatin1String(name));
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
        ASSERT_TRUE(window.feedback.messages.isEmpty()) << window.feedback.messages.join('\n').toStdString();
    }
    bool dated() const { return GetParam().start.isValid(); }
    // The texts of a month's row from Balance on, as the grid shows them.
    QStringList amounts(int month) const
    {
        // Gives Balance, Interest, Capital, Payment and Extra in that order, so amounts(m)[0] is
        // the month's balance in the locale's format.
        return rowTexts(window.results(), month, ResultsCol::Balance, ResultsCol::Extra);
    }
    // What the pages of a printed or exported schedule say of each month.
    void expectPages(const QString& pdf) const
    {
        // The pages are searched as one text, so a month is found whichever page it falls on.
        const QString text = pdfPages(pdf).join(QString());
        const QString header =
            dated() ? QStringLiteral("Month +Date +Balance") : QStringLiteral("Month +Balance");
        EXPECT_TRUE(text.contains(QRegularExpression(header))) << text.toStdString();
        for (const DatedMonth& m : GetParam().months) {
            // Escaped because a short form such as "Feb. 2024" holds a dot, which would match any
            // character. Without a start the part is empty and the balance must follow the month
            // number directly.
            const QString date =
                dated() ? QRegularExpression::escape(QString::fromUtf8(m.shown)) + " +" : QString();
            // The word boundary keeps month 4 from matching the end of 14. The first arg() fills
            // %1; the second fills %2 and %3 in one pass.
            EXPECT_TRUE(text.contains(
                QRegularExpression(QStringLiteral("\\b%1 +%2%3")
                                       .arg(m.month)
                                       .arg(date, QRegularExpression::escape(amounts(m.month)[0])))))
                << "month " << m.month;
        }
    }

    // Members are built in this order and destroyed in reverse. The locale is set up before the
    // window is built, and the dialogs outlive the window, which still uses them when run()
    // changes their answer.
    ScopedLocale locale{GetParam().locale};
    FakeExportDialogs dialogs;
    WindowFixture window{kTwoYears};
    ProgramDir out;
};

// Reads the file back and checks that the Date column is inserted between Month and Balance, and
// that the other columns only move along by one.
TEST_P(DateColumnTest, CsvWritesEachMonthsCalendarMonthAfterItsNumber)
{
    run("actionExportCsv", QStringLiteral("schedule.csv"));
    const QList<QStringList> records = readCsv(out.read(QStringLiteral("schedule.csv")));
    // The header, 24 months and the total row.
    ASSERT_EQ(records.size(), 26);
    const int width = dated() ? 8 : 7; // with "Extra applied"
    for (const QStringList& record : records)
        ASSERT_EQ(record.size(), width);
    EXPECT_EQ(records[0][1], dated() ? QStringLiteral("Date") : QStringLiteral("Balance"));
    EXPECT_EQ(records.last()[0], QStringLiteral("Total"));
    // Holds without a start month too: column 1 is then Balance, which has no total either.
    EXPECT_EQ(records.last()[1], QString()) << "the totals have no date";
    for (const DatedMonth& m : GetParam().months) {
        EXPECT_EQ(records[m.month][0], QString::number(m.month));
        // Without a start, column 1 holds the balance and the case's date texts are empty, so
        // there is nothing to compare.
        if (dated()) {
            EXPECT_EQ(records[m.month][1], QString::fromUtf8(m.plain)) << "month " << m.month;
        }
        // The amounts stand where they stood, plain.
        EXPECT_EQ(records[m.month][width - 6], QString::number(CellValue(amounts(m.month)[0]), 'f', 2));
    }
}

// The copied text keeps the grid's own formatting, so whole lines can be compared with amounts().
// It ends at Extra and has no "Extra applied" column, unlike the CSV.
TEST_P(DateColumnTest, CopyScheduleGivesTheDatesInTheLocalesShortForm)
{
    run("actionCopySchedule", QString());
    QStringList lines = QGuiApplication::clipboard()->mimeData()->text().split(QStringLiteral("\r\n"));
    // The text ends with a line break, so the split leaves one empty piece at the end, taken off
    // before counting.
    ASSERT_EQ(lines.takeLast(), QString());
    ASSERT_EQ(lines.size(), 26);
    EXPECT_TRUE(lines[0].startsWith(dated() ? QStringLiteral("Month\tDate\tBalance\t")
                                            : QStringLiteral("Month\tBalance\t")));
    // Balance is empty in the total row; a Date column adds a second empty field and so a third
    // tab.
    EXPECT_TRUE(
        lines.last().startsWith(dated() ? QStringLiteral("Total\t\t\t") : QStringLiteral("Total\t\t")));
    for (const DatedMonth& m : GetParam().months) {
        QStringList expected{QString::number(m.month)};
        if (dated())
            expected.append(QString::fromUtf8(m.shown));
        expected.append(amounts(m.month));
        EXPECT_EQ(lines[m.month], expected.join(u'\t'));
    }
    const QString html = QGuiApplication::clipboard()->mimeData()->html();
    // The clipboard holds the table as HTML as well, and its header must gain and lose the Date
    // column together with the plain text.
    EXPECT_EQ(html.contains(QStringLiteral("<th>Month</th><th>Date</th>")), dated());
}

TEST_P(DateColumnTest, PrintAndExportPdfShowTheDatesInTheTable)
{
    // A print takes its target from printedPdf, not from the answer that run() sets.
    dialogs.printedPdf = out.filePath(QStringLiteral("printed.pdf"));
    run("actionPrint", QString());
    expectPages(dialogs.printedPdf);
    run("actionExportPdf", QStringLiteral("exported.pdf"));
    expectPages(out.filePath(QStringLiteral("exported.pdf")));
}

// The tooltip a hovered cell of the shown schedule gives; empty when none shows.
QString tipOver(Grid& grid, int row, int col)
{
    // Qt may hide a tooltip with a delay. Without the wait, the tip of the cell asked before could
    // be taken for this one's.
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000))
        ADD_FAILURE() << "an old tooltip stays";
    // The model does not count the fixed rows and columns: with one header row, grid row 14 is
    // model row 13.
    const QModelIndex index = grid.model()->index(row - grid.fixedRows(), col - grid.fixedCols());
    // A late month may lie below the visible part, and its rectangle would then fall outside the
    // viewport.
    grid.scrollTo(index);
    const QPoint at = grid.visualRect(index).center();
    // Sending the event directly needs no mouse movement and no hover delay.
    QHelpEvent help(QEvent::ToolTip, at, grid.viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(grid.viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// The date appears only in the tooltip, so the cell's text must stay the bare month number that
// the other checks rely on.
TEST_P(DateColumnTest, AMonthCellsTooltipIsItsCalendarMonthAndItsTextStaysTheNumber)
{
    // The cells need a laid-out, visible window for their rectangles and tooltips.
    showWindow(*window.window);
    Grid& results = window.results();
    for (const DatedMonth& m : GetParam().months) {
        EXPECT_EQ(results.textMatrix(m.month, ResultsCol::Month), QString::number(m.month));
        EXPECT_EQ(tipOver(results, m.month, ResultsCol::Month),
                  dated() ? QString::fromUtf8(m.tip) : QString())
            << "month " << m.month;
        EXPECT_EQ(tipOver(results, m.month, ResultsCol::Balance), QString())
            << "an amount that fits has none";
    }
}

INSTANTIATE_TEST_SUITE_P(Dates, DateColumnTest,
                         ::testing::Values(DateCase{"a start in November crosses the year end",
                                                    "en_US",
                                                    QDate(2024, 11, 1),
                                                    {{1, "2024-11", "Nov 2024", "November 2024"},
                                                     {2, "2024-12", "Dec 2024", "December 2024"},
                                                     {3, "2025-01", "Jan 2025", "January 2025"},
                                                     {14, "2025-12", "Dec 2025", "December 2025"},
                                                     {15, "2026-01", "Jan 2026", "January 2026"},
                                                     {24, "2026-10", "Oct 2026", "October 2026"}}},
                                           DateCase{"a start in December reaches the leap day's February",
                                                    "en_US",
                                                    QDate(2023, 12, 1),
                                                    {{1, "2023-12", "Dec 2023", "December 2023"},
                                                     {3, "2024-02", "Feb 2024", "February 2024"},
                                                     {4, "2024-03", "Mar 2024", "March 2024"},
                                                     {15, "2025-02", "Feb 2025", "February 2025"}}},
                                           DateCase{"German month names from a leap February",
                                                    "de_DE",
                                                    QDate(2024, 2, 1),
                                                    {{1, "2024-02", "Feb. 2024", "Februar 2024"},
                                                     {2, "2024-03", "M\u00e4rz 2024", "M\u00e4rz 2024"},
                                                     {11, "2024-12", "Dez. 2024", "Dezember 2024"},
                                                     {12, "2025-01", "Jan. 2025", "Januar 2025"},
                                                     {13, "2025-02", "Feb. 2025", "Februar 2025"}}},
                                           DateCase{"no start month: no Date column and no tooltip",
                                                    "en_US",
                                                    QDate(),
                                                    {{1, "", "", ""}, {13, "", "", ""}}}),
                         [](const ::testing::TestParamInfo<DateCase>& info) {
                             QString name = QString::fromUtf8(info.param.name);
                             // googletest accepts only letters, digits and underscores in a test
                             // name, so spaces and punctuation go. The case names must still
                             // differ from each other afterwards.
                             name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QString());
                             return name.toStdString();
                         });

} // namespace
} // namespace quillmere::test
