/*
 * Drives the main window's grids with synthetic mouse clicks, key presses and menu actions, and
 * checks what reaches the system clipboard and what a paste does to the cells. A shared fixture
 * first brings a small property list to an expanded schedule. From there the copy tests read the
 * clipboard back as plain text and HTML. The paste tests put text on the clipboard, paste it at a
 * clicked cell, and compare cells, messages and undo steps with values taken beforehand. A refused
 * paste must leave cells and undo history as they were, and an accepted one must be a single undo
 * step.
 */
#include "common/gridlayout.h"
#include "grid/grid.h"
#include "mainwindow/form1.h"
#include "mainwindow/windowundo.h"
#include "reportfixture.h"
#include "support/testsupport.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QMimeData>
#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace quillmere::test {
namespace {

// A shown window with the one-year loan of 100,000 at 6 % expanded: twelve months.
struct ClipboardFixture {
    // The first property is loaded without a payment, so the payment has to be calculated before
    // the schedule is expanded; the tests rely on the 8,606.64 this gives. The second property
    // brings its own payment, 1435.45, and serves as the row that pastes overwrite.
    ClipboardFixture() : window("Harbour View\t100000\t6\t1\t\r\nMill Lane\t240000\t3.85\t20\t1435.45\r\n")
    {
        window.click("cmdCalcPay");
        window.click("cmdExpand");
        window.window->show();
        window.window->activateWindow();
        // Key events and shortcuts depend on the window being active, so the tests wait for it
        // here. The clipboard belongs to the whole application, so it is cleared to keep an
        // earlier test's text from satisfying a check.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.window.get()));
        QGuiApplication::clipboard()->clear();
    }
    // Clicks a data cell with the mouse, as a user picks it.
    static void clickCell(Grid& grid, int row, int col, Qt::KeyboardModifiers modifiers = {})
    {
        grid.setFocus();
        // Grid rows and columns count the fixed header cells but the model's do not: with one
        // fixed row, grid row 2 is model row 1.
        const QModelIndex index = grid.model()->index(row - grid.fixedRows(), col - grid.fixedCols());
        // Scrolling comes before visualRect() is read, because that rectangle is in viewport
        // coordinates and a row out of view would put the click outside the viewport.
        grid.scrollTo(index);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, modifiers, grid.visualRect(index).center());
    }
    static void setClipboard(const QString& text) { QGuiApplication::clipboard()->setText(text); }
    static QString clipboardText() { return QGuiApplication::clipboard()->mimeData()->text(); }
    static QString clipboardHtml() { return QGuiApplication::clipboard()->mimeData()->html(); }
    // Counts the commands on the stack, including undone ones, so it is only compared before and
    // after an action and not used to see whether an undo happened.
    int undoSteps() const { return window.window->undoHistory().stack().count(); }
    QStringList extras() const { return column(window.results(), ResultsCol::Extra); }
    static QStringList column(const Grid& grid, int col)
    {
        QStringList texts;
        // Header rows are skipped, so entry i belongs to grid row i + fixedRows(); in the schedule
        // entry 0 is month 1.
        for (int r = grid.fixedRows(); r < grid.rows(); ++r)
            texts.append(grid.textMatrix(r, col));
        return texts;
    }

    WindowFixture window;
};

// The keyboard path: Shift with an arrow extends the selection from the clicked cell, here to
// months 2 and 3 by Balance and Interest.
TEST(ClipboardTest, CopiesASelectionMadeWithTheMouseAndShiftArrows)
{
    ClipboardFixture fixture;
    Grid& results = fixture.window.results();
    ClipboardFixture::clickCell(results, 2, ResultsCol::Balance);
    QTest::keyClick(&results, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&results, Qt::Key_Right, Qt::ShiftModifier);
    // Selections are given as a QRect of left column, top row, width and height, so the column
    // comes first, unlike in textMatrix().
    EXPECT_EQ(results.selectedCells(), QRect(ResultsCol::Balance, 2, 2, 2));
    QTest::keySequence(&results, QKeySequence::Copy);
    // Month 1 repays 8,106.64 of the 100,000, leaving 91,893.36, and half a percent of that is
    // 459.47. Cells are copied as displayed, with grouping, and the last line ends with a line
    // break too.
    EXPECT_EQ(ClipboardFixture::clipboardText(),
              QStringLiteral("91,893.36\t459.47\r\n83,746.19\t418.73\r\n"));
    const QString html = ClipboardFixture::clipboardHtml();
    EXPECT_TRUE(html.contains(QStringLiteral("<tr><td>91,893.36</td><td>459.47</td></tr>")))
        << html.toStdString();
    // A copied selection carries no heading cells; those belong to the copy of the whole schedule.
    EXPECT_FALSE(html.contains(QStringLiteral("<th>")));

    // A click with Shift spans a rectangle from the current cell.
    ClipboardFixture::clickCell(results, 4, ResultsCol::Month);
    ClipboardFixture::clickCell(results, 6, ResultsCol::Interest, Qt::ShiftModifier);
    EXPECT_EQ(results.selectedCells(), QRect(ResultsCol::Month, 4, 3, 3));
    EXPECT_TRUE(fixture.window.feedback.messages.isEmpty())
        << fixture.window.feedback.messages.join('\n').toStdString();
}

TEST(ClipboardTest, HeaderCellsAreNeverSelectedAndNothingSelectedCopiesTheCurrentCell)
{
    ClipboardFixture fixture;
    Grid& results = fixture.window.results();
    ClipboardFixture::clickCell(results, 1, ResultsCol::Month);
    // Two attempts to pull the header into the selection: extending upwards from the first month,
    // and clicking a column heading. The selection's top must stay at row 1 after both.
    QTest::keyClick(&results, Qt::Key_Up, Qt::ShiftModifier);
    QTest::mouseClick(results.horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(results.horizontalHeader()->sectionPosition(1) + 5, 5));
    EXPECT_EQ(results.selectedCells().top(), 1);
    ClipboardFixture::clickCell(results, 1, ResultsCol::Month);
    ClipboardFixture::clickCell(results, results.rows() - 1, ResultsCol::Extra, Qt::ShiftModifier);
    // Month is column 1, so the index of Extra is also the width of the selection, and rows() - 1
    // leaves out the header row.
    EXPECT_EQ(results.selectedCells(), QRect(1, 1, ResultsCol::Extra, results.rows() - 1));
    QTest::keySequence(&results, QKeySequence::Copy);
    EXPECT_EQ(ClipboardFixture::clipboardText().count(QStringLiteral("\r\n")), results.rows() - 1);
    EXPECT_FALSE(ClipboardFixture::clipboardText().contains(QStringLiteral("Balance")));

    // With the selection cleared, only the current cell is left to say what to copy.
    results.selectionModel()->clearSelection();
    results.setRow(5);
    results.setCol(ResultsCol::Payment);
    QTest::keySequence(&results, QKeySequence::Copy);
    EXPECT_EQ(ClipboardFixture::clipboardText(), QStringLiteral("8,606.64\r\n"));

    Grid& totals = fixture.window.totals();
    // Row 0 is a data cell in the totals grid, which has no header row above it as the schedule
    // does.
    ClipboardFixture::clickCell(totals, 0, ResultsCol::Interest);
    QTest::keySequence(&totals, QKeySequence::Copy);
    EXPECT_EQ(ClipboardFixture::clipboardText(),
              totals.textMatrix(0, ResultsCol::Interest) + QStringLiteral("\r\n"));
    EXPECT_TRUE(fixture.window.feedback.messages.isEmpty())
        << fixture.window.feedback.messages.join('\n').toStdString();
}

// The whole schedule is copied through its menu action, whatever is selected, and unlike a
// selection it includes headings and totals.
TEST(ClipboardTest, CopyScheduleHasTheHeaderRowEveryMonthAndATotalRow)
{
    ClipboardFixture fixture;
    const Grid& results = fixture.window.results();
    const Grid& totals = fixture.window.totals();
    fixture.window.window->findChild<QAction*>(QStringLiteral("actionCopySchedule"))->trigger();
    QStringList lines = ClipboardFixture::clipboardText().split(QStringLiteral("\r\n"));
    // The text ends with a line break, so splitting leaves an empty last entry, which must go
    // before the lines are counted.
    ASSERT_EQ(lines.takeLast(), QString());
    // rows() already counts the header with the twelve months, 13 in all; the total row makes 14
    // lines.
    ASSERT_EQ(lines.size(), results.rows() + 1);
    EXPECT_EQ(lines.first(), QStringLiteral("Month\tBalance\tInterest\tCapital\tPayment\tExtra"));
    EXPECT_EQ(lines[1], QStringLiteral("1\t100,000.00\t500.00\t8,106.64\t8,606.64\t"));
    // Balance has no total, and its blank field keeps the sums under their own columns.
    QStringList total{QStringLiteral("Total"), QString()};
    for (int c = ResultsCol::Interest; c <= ResultsCol::Extra; ++c)
        total.append(totals.textMatrix(0, c));
    EXPECT_EQ(lines.last(), total.join(u'\t'));
    const QString html = ClipboardFixture::clipboardHtml();
    EXPECT_TRUE(html.contains(QStringLiteral("<tr><th>Month</th><th>Balance</th>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<tr><td>Total</td><td></td>")));
}

TEST(ClipboardTest, PasteFillsExtraCellsDownwardsAsOneUndoStep)
{
    ClipboardFixture fixture;
    Grid& results = fixture.window.results();
    const QStringList before = fixture.extras();
    const int steps = fixture.undoSteps();
    ClipboardFixture::clickCell(results, 2, ResultsCol::Extra);
    // Three lines starting at month 2 reach months 2, 3 and 4. The empty middle line counts as a
    // line, so the second amount lands in month 4 and month 3 stays as it was.
    ClipboardFixture::setClipboard(QStringLiteral("1000\r\n\r\n2,000.50\r\n"));
    QTest::keySequence(&results, QKeySequence::Paste);
    ASSERT_TRUE(fixture.window.feedback.messages.isEmpty())
        << fixture.window.feedback.messages.join('\n').toStdString();
    QStringList expected = before;
    // Index 1 is month 2. The text is kept as it was pasted, without being reformatted.
    expected[1] = QStringLiteral("1000");
    expected[3] = QStringLiteral("2,000.50");
    EXPECT_EQ(fixture.extras(), expected);
    EXPECT_EQ(fixture.undoSteps(), steps + 1);
    EXPECT_EQ(std::make_pair(results.row(), results.col()), std::make_pair(2, int(ResultsCol::Extra)));

    fixture.window.click("cmdExpand");
    EXPECT_EQ(fixture.window.totals().textMatrix(0, ResultsCol::Extra), QStringLiteral("3,000.50"));
    // Expanding is an undo step of its own, so the first undo takes that back and the second the
    // paste.
    fixture.window.window->findChild<QAction*>(QStringLiteral("actionUndo"))->trigger();
    fixture.window.window->findChild<QAction*>(QStringLiteral("actionUndo"))->trigger();
    EXPECT_EQ(fixture.extras(), before);
}

// A paste that must be refused: the schedule cell it starts from, the clipboard text, and the
// complete message expected. The month doubles as the grid row, since row 1 is month 1.
struct BadPaste {
    const char* name;
    int month;
    int col;
    QString clipboard;
    QString message;
};

void PrintTo(const BadPaste& c, std::ostream* os)
{
    *os << c.name;
}

class BadPasteTest : public ::testing::TestWithParam<BadPaste> {};

// The message list is compared whole, so a second message fails the test as well. Extras and undo
// count must both be unchanged, which also rules out writing the good lines that come before a bad
// one.
TEST_P(BadPasteTest, PastesNothingAndSaysWhy)
{
    const BadPaste& c = GetParam();
    ClipboardFixture fixture;
    Grid& results = fixture.window.results();
    const QStringList before = fixture.extras();
    const int steps = fixture.undoSteps();
    ClipboardFixture::clickCell(results, c.month, c.col);
    ClipboardFixture::setClipboard(c.clipboard);
    QTest::keySequence(&results, QKeySequence::Paste);
    EXPECT_EQ(fixture.window.feedback.messages, QStringList{c.message});
    EXPECT_EQ(fixture.extras(), before);
    EXPECT_EQ(fixture.undoSteps(), steps);
}

// Lines are counted from 1 in the messages. A line of only spaces is refused although an empty one
// is accepted, and three lines from month 11 do not fit because only months 11 and 12 remain. The
// names become test names directly, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Lines, BadPasteTest,
    ::testing::Values(
        BadPaste{"not_a_number", 2, ResultsCol::Extra, "100\nabc\n300",
                 "Nothing was pasted: line 2 (“abc”) is not a number."},
        BadPaste{"blanks_only", 2, ResultsCol::Extra, "100\r\n  \r\n",
                 "Nothing was pasted: line 2 (“  ”) is not a number."},
        BadPaste{
            "two_cells_in_a_line", 2, ResultsCol::Extra, "100\t200\n",
            "Nothing was pasted: line 1 (“100 200”) holds more than one cell; the Extra column takes one "
            "number to a line."},
        BadPaste{"control_character", 2, ResultsCol::Extra, QStringLiteral("100\n1\u00070\n"),
                 "Nothing was pasted: line 2 holds the control character U+0007, which no cell takes."},
        // A negative extra would borrow more: -50000 gave 150,000.00 of capital on a 100,000 loan.
        BadPaste{
            "negative", 2, ResultsCol::Extra, "100\n-50000\n",
            "Nothing was pasted: line 2 (\u201c-50000\u201d) is below 0, and an extra repayment cannot be "
            "negative."},
        BadPaste{"past_the_last_row", 11, ResultsCol::Extra, "1\n2\n3\n",
                 "Nothing was pasted: the clipboard holds 3 lines, and the schedule has 2 months from month "
                 "11 on."},
        BadPaste{
            "not_the_extra_column", 2, ResultsCol::Balance, "1\n",
            "Paste into the schedule goes into its Extra column: select the Extra cell of the first month to "
            "paste into."}),
    [](const ::testing::TestParamInfo<BadPaste>& info) { return std::string(info.param.name); });

TEST(ClipboardTest, PasteIntoThePropertyListAddsRowsBelowTheLast)
{
    ClipboardFixture fixture;
    Grid& info = fixture.window.info();
    ASSERT_EQ(info.rows(), 3);
    const QList<quint64> ids{info.rowId(0), info.rowId(1), info.rowId(2)};
    // Starting on the last property, the first pasted line replaces Mill Lane and the other two
    // need new rows: 3 rows become 5.
    ClipboardFixture::clickCell(info, 2, InfoCol::Name);
    ClipboardFixture::setClipboard(QStringLiteral("Quay Side\t90000\t5\t15\t\r\n"
                                                  "Old Mill\t120000\t4.5\t20\t759.18\r\n"
                                                  "Rose Court\t60000\r\n"));
    QTest::keySequence(&info, QKeySequence::Paste);
    ASSERT_TRUE(fixture.window.feedback.messages.isEmpty())
        << fixture.window.feedback.messages.join('\n').toStdString();
    ASSERT_EQ(info.rows(), 5);
    EXPECT_EQ(rowTexts(info, 1, 1, 5), (QStringList{"Harbour View", "100000", "6", "1", "8,606.64"}));
    EXPECT_EQ(rowTexts(info, 2, 1, 5), (QStringList{"Quay Side", "90000", "5", "15", ""}));
    EXPECT_EQ(rowTexts(info, 3, 1, 5), (QStringList{"Old Mill", "120000", "4.5", "20", "759.18"}));
    // A line with fewer fields than columns is accepted, and the cells it does not reach stay
    // blank in an added row.
    EXPECT_EQ(rowTexts(info, 4, 0, 5), (QStringList{"", "Rose Court", "60000", "", "", ""}));
    // The rows pasted over keep their ids; the rows added get new ones.
    EXPECT_EQ((QList<quint64>{info.rowId(0), info.rowId(1), info.rowId(2)}), ids);
    EXPECT_NE(info.rowId(3), info.rowId(4));
    for (const int added : {3, 4})
        EXPECT_FALSE(ids.contains(info.rowId(added))) << "row " << added;

    // One step: undo takes the added rows away again.
    fixture.window.window->findChild<QAction*>(QStringLiteral("actionUndo"))->trigger();
    EXPECT_EQ(info.rows(), 3);
    EXPECT_EQ(rowTexts(info, 2, 1, 5), (QStringList{"Mill Lane", "240000", "3.85", "20", "1435.45"}));

    // From the rate column on, three fields fit.
    ClipboardFixture::clickCell(info, 1, InfoCol::Rate);
    ClipboardFixture::setClipboard(QStringLiteral("5\t10\t1,000.00\n"));
    QTest::keySequence(&info, QKeySequence::Paste);
    EXPECT_EQ(rowTexts(info, 1, 3, 5), (QStringList{"5", "10", "1,000.00"}));
}

// Guards the cost of a large paste mainly by counting signals, which does not depend on the speed
// of the machine.
TEST(ClipboardTest, PasteOfManyLinesAddsTheirRowsInOneStepAndKeepsTheCurrentCell)
{
    // Rows added one at a time cost the view more the longer the list is, so such a
    // paste took time in the square of its lines.
    ClipboardFixture fixture;
    Grid& info = fixture.window.info();
    ClipboardFixture::clickCell(info, 2, InfoCol::Rate);
    constexpr int kLines = 20000;
    QString lines;
    for (int i = 1; i <= kLines; ++i)
        lines += QStringLiteral("%1\t%2\t\r\n").arg(i % 10).arg(i);
    ClipboardFixture::setClipboard(lines);
    // The spies are attached after the click, so they count only what the paste emits.
    QSignalSpy inserted(info.model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy moved(&info, &Grid::currentCellChanged);
    QElapsedTimer timer;
    timer.start();
    QTest::keySequence(&info, QKeySequence::Paste);
    const qint64 ms = timer.elapsed();
    ASSERT_TRUE(fixture.window.feedback.messages.isEmpty())
        << fixture.window.feedback.messages.join('\n').toStdString();
    // The first line lands on existing row 2 and the other 19,999 are added to the 3 rows: 20,002,
    // or kLines + 2.
    ASSERT_EQ(info.rows(), kLines + 2);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_LE(moved.count(), 2) << "the current cell moved row by row";
    EXPECT_EQ(info.row(), 2);
    EXPECT_EQ(info.col(), InfoCol::Rate);
    EXPECT_EQ(rowTexts(info, 2, 1, 5), (QStringList{"Mill Lane", "240000", "1", "1", ""}));
    EXPECT_EQ(rowTexts(info, kLines + 1, 1, 5), (QStringList{"", "", "0", "20000", ""}));
    EXPECT_LT(ms, 10000) << "a paste of " << kLines << " lines took " << ms << " ms";

    fixture.window.window->findChild<QAction*>(QStringLiteral("actionUndo"))->trigger();
    EXPECT_EQ(info.rows(), 3);
    EXPECT_EQ(rowTexts(info, 2, 1, 5), (QStringList{"Mill Lane", "240000", "3.85", "20", "1435.45"}));
}

TEST(ClipboardTest, PasteIntoThePropertyListRefusesWhatNoCellTakes)
{
    ClipboardFixture fixture;
    Grid& info = fixture.window.info();
    const QStringList before = rowTexts(info, 1, 1, 5);
    // From Years on, only Years and Payment are left, so three fields are one too many.
    ClipboardFixture::clickCell(info, 1, InfoCol::Years);
    ClipboardFixture::setClipboard(QStringLiteral("1\t2\t3\n"));
    QTest::keySequence(&info, QKeySequence::Paste);
    ClipboardFixture::clickCell(info, 1, InfoCol::Name);
    ClipboardFixture::setClipboard(QStringLiteral("Fine\t1\nBad\u001bName\t2\n"));
    QTest::keySequence(&info, QKeySequence::Paste);
    // Messages accumulate over both pastes, so they are checked together and in order.
    EXPECT_EQ(
        fixture.window.feedback.messages,
        (QStringList{"Nothing was pasted: line 1 has 3 fields, and the property list has 2 columns from the "
                     "current one on.",
                     "Nothing was pasted: line 2 holds the control character U+001B, which no cell takes."}));
    EXPECT_EQ(rowTexts(info, 1, 1, 5), before);
    EXPECT_EQ(info.rows(), 3);
}

} // namespace
} // namespace quillmere::test
