// Undoing and redoing what a change did to a grid: every text, the number of rows
// and the view's model come back exactly, whatever the change did.

#include "grid/grid.h"
#include "grid/gridchangelog.h"

#include <QAbstractItemModelTester>
#include <QApplication>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using namespace quillmere;

namespace {

// Every text of the grid and every row's id.
QStringList allTexts(const Grid& grid)
{
    QStringList texts;
    // The row count goes first, so a lost or extra row shows even where the texts around it look
    // alike.
    texts << QString::number(grid.rows());
    for (int r = 0; r < grid.rows(); ++r) {
        // Ids are compared as well as texts, so a row rebuilt with the right texts but under
        // another id still fails.
        texts << QStringLiteral("id %1").arg(grid.rowId(r));
        for (int c = 0; c < grid.cols(); ++c)
            texts << grid.textMatrix(r, c);
    }
    return texts;
}

struct ChangeCase {
    // Also becomes the end of the test's name, so it has to be unique and made of letters and
    // digits.
    const char* name;
    std::function<void(Grid&)> change;
};

// googletest finds this by argument lookup and prints the name in its messages instead of the raw
// bytes of the struct.
void PrintTo(const ChangeCase& c, std::ostream* os)
{
    *os << c.name;
}

// setText works on the current cell, so the cell is chosen first; it stays current afterwards,
// which lets a test go on typing with setText alone.
void write(Grid& grid, int row, int col, const QString& text)
{
    grid.setRow(row);
    grid.setCol(col);
    grid.setText(text);
}

const ChangeCase kChanges[] = {
    {"OneCellWritten",
     [](Grid& g) {
         write(g, 2, 3, QStringLiteral("new"));
     }},
    {"OneCellWrittenTwice",
     [](Grid& g) {
         write(g, 2, 3, QStringLiteral("first"));
         write(g, 2, 3, QStringLiteral("second"));
     }},
    {"HeaderCellWritten",
     [](Grid& g) {
         // Row 0 is the header, which the model does not count among its rows.
         write(g, 0, 2, QStringLiteral("Title"));
     }},
    {"RowsAppendedThenWritten",
     [](Grid& g) {
         for (int i = 0; i < 20; ++i)
             g.addItem(QStringLiteral("\tm%1\tb%1").arg(i));
         write(g, 6, 1, QStringLiteral("over"));
         write(g, 2, 4, QStringLiteral("old row"));
     }},
    {"RowsRemovedFromTheMiddleThenBlanked",
     [](Grid& g) {
         g.removeItems(1, 3);
         // Row 1 is now the row that began as row 4, so undo has to restore "r4" before it puts
         // the three removed rows back above it.
         write(g, 1, 1, QString());
     }},
    {"ClearLikeRun",
     [](Grid& g) {
         // Of 7 rows, 5 go: the header and the former row 6 stay, and the latter is then blanked
         // cell by cell.
         g.removeItems(1, g.rows() - 2);
         for (int c = 1; c < g.cols(); ++c)
             write(g, 1, c, QString());
     }},
    {"RowInsertedAndMoved",
     [](Grid& g) {
         g.insertItem(2, QStringLiteral("\tinserted\tx"));
         // The row moved up to 1 is the one the next call moves down to 5, so the steps can only
         // be undone last to first.
         g.moveItem(4, 1);
         g.moveItem(1, 5);
     }},
    {"RowsGrownThenShrunk",
     [](Grid& g) {
         g.setRows(9);
         write(g, 8, 2, QStringLiteral("last"));
         // Drops the row just written together with four of the original ones, rows 3 to 6.
         g.setRows(3);
     }},
    {"CellRewrittenLongerAndShorterThenItsRowRemoved",
     [](Grid& g) {
         write(g, 3, 2, QStringLiteral("a text much longer than the one it replaces"));
         write(g, 3, 4, QString());
         write(g, 3, 2, QStringLiteral("9"));
         // Undo has to bring the row back holding "9" before it can step back through the long
         // text to "3.00".
         g.removeItem(3);
     }},
    {"TextsBeyondAsciiAndOneLongerThanALengthUnit",
     [](Grid& g) {
         // The last character lies beyond U+FFFF and takes two UTF-16 units in a QString.
         write(g, 2, 1, QStringLiteral("Caf\u00e9 \u2013 \u6771\u4eac \U0001F3E0"));
         // 70000 characters are more than a 16-bit length can hold, which ends at 65535.
         write(g, 4, 3, QString(70000, u'w'));
         g.moveItem(4, 1);
         // A no-break space counts as white space but is not an empty text, and must not come back
         // as one.
         write(g, 1, 5, QStringLiteral("\u00a0"));
     }},
    {"HundredsOfRowsAddedMovedAndTakenOut",
     [](Grid& g) {
         for (int i = 0; i < 1500; ++i)
             g.addItem(QStringLiteral("\tn%1\t%1.50").arg(i));
         // With 1507 rows, the sources run from 1 to 1171 and the targets from 1506 down to 1467,
         // so every move is in range and goes downwards.
         for (int i = 0; i < 40; ++i)
             g.moveItem(1 + i * 30, g.rows() - 1 - i);
         write(g, 700, 2, QStringLiteral("written"));
         // Takes out rows 300 to 1199, among them row 700 with its new text, and leaves 607 rows.
         g.removeItems(300, 900);
         g.insertItem(5, QStringLiteral("\tback"));
     }},
    {"BlocksWrittenSomeCellsUnchangedThenRowsMovedAndRemoved",
     [](Grid& g) {
         // Rows 2 and 3, columns 1 to 3: "r2" and "" stay as they are.
         const QString block[] = {QStringLiteral("r2"),    QStringLiteral("two"),  QString(),
                                  QStringLiteral("three"), QStringLiteral("3.50"), QStringLiteral("\u00e9")};
         // Six values at three columns a row fill two rows.
         g.setCells(2, 1, 3, block);
         const QString one[] = {QStringLiteral("only one")};
         g.setCells(5, 4, 1, one);
         g.moveItem(3, 1);
         g.removeItems(2, 2);
         // After the move and the removal the same block lands on other rows, and this time all
         // six cells change.
         g.setCells(1, 1, 3, block);
     }},
    {"EverythingRemovedAndRebuilt",
     [](Grid& g) {
         // Leaves the header alone, so the model passes through having no rows at all.
         g.setRows(1);
         g.addItem(QStringLiteral("\tonly"));
     }},
};

class GridChangeLogTest : public ::testing::TestWithParam<ChangeCase> {
protected:
    void SetUp() override
    {
        grid.resize(400, 300);
        grid.setCols(6);
        grid.setRows(1);
        grid.setRow(0);
        for (int c = 1; c < 6; ++c) {
            grid.setCol(c);
            grid.setText(QStringLiteral("H%1").arg(c));
        }
        // The leading tab leaves column 0 empty; row 2 reads "", "r2", "2.00", "", "x2", "y".
        for (int r = 1; r <= 6; ++r)
            grid.addItem(QStringLiteral("\tr%1\t%1.00\t\tx%1\ty").arg(r));
        grid.show();
        grid.flush();
    }

    Grid grid;
    // Declared after the grid because it needs the grid's model, and so destroyed before it. It
    // checks the model whenever it signals a change, undo and redo included, and a broken rule
    // ends the run.
    QAbstractItemModelTester tester{grid.model(), QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_P(GridChangeLogTest, UndoGivesBackTheGridAndRedoTheChange)
{
    const QStringList before = allTexts(grid);
    GridChangeLog log;
    grid.setChangeLog(&log);
    GetParam().change(grid);
    // Detached before the undoing starts, so the log holds the change and nothing that follows it.
    grid.setChangeLog(nullptr);
    grid.flush();
    const QStringList after = allTexts(grid);
    // A change that altered nothing would let every comparison below pass without testing
    // anything.
    ASSERT_NE(after, before);
    ASSERT_FALSE(log.isEmpty());

    // The second round starts from what redo left behind, so it fails if the log can be played
    // only once.
    for (int round = 0; round < 2; ++round) {
        grid.undoChange(log);
        // Lets events that are still queued reach the view before the grid and its model are
        // compared.
        QApplication::processEvents();
        EXPECT_EQ(allTexts(grid), before) << "undo, round " << round;
        EXPECT_EQ(grid.model()->rowCount(), grid.rows() - 1);
        grid.redoChange(log);
        QApplication::processEvents();
        EXPECT_EQ(allTexts(grid), after) << "redo, round " << round;
        EXPECT_EQ(grid.model()->rowCount(), grid.rows() - 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, GridChangeLogTest, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GridChangeLogNotes, WritingTheTextACellHoldsNotesNothing)
{
    Grid grid;
    grid.setCols(3);
    grid.setRows(2);
    // Written before the log is attached, so only the second, identical write could leave a note.
    write(grid, 1, 1, QStringLiteral("same"));
    GridChangeLog log;
    grid.setChangeLog(&log);
    write(grid, 1, 1, QStringLiteral("same"));
    grid.setChangeLog(nullptr);
    EXPECT_TRUE(log.isEmpty());
}

TEST(GridChangeLogNotes, AChangeKeepsWhatItChangedAndNoMore)
{
    // Undo costs in proportion to the change, however long the list: a change
    // keeps the other text of the cells it wrote and the rows it wrote, took out or
    // put in, never a copy of the grid.
    Grid grid;
    grid.setCols(6);
    grid.setRows(1);
    QList<GridRow> rows;
    for (int r = 1; r <= 20000; ++r)
        rows.append(GridRow{u"", QString::number(r), u"x"});
    // Filled without a log, so the 20000 rows leave no notes; row r holds the number r in column 1
    // and "x" in column 2.
    grid.addRows(std::move(rows));
    GridChangeLog log;
    grid.setChangeLog(&log);
    write(grid, 7, 2, QStringLiteral("typed"));
    const QString block[] = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    // Three values at one column a row go to rows 10, 11 and 12, and are expected as one note of
    // three rows rather than three notes of a cell.
    grid.setCells(10, 1, 1, block);
    grid.removeItems(100, 4);
    grid.addItem(QStringLiteral("\tnew"));
    grid.moveItem(5, 9);
    grid.setChangeLog(nullptr);

    using Kind = GridChangeLog::Note::Kind;
    const std::vector<GridChangeLog::Note>& notes = log.notes();
    // Stops the test here on a wrong count, since the lines below index the notes in the order of
    // the calls.
    ASSERT_EQ(notes.size(), 5u);
    EXPECT_EQ(notes[0].kind, Kind::Cell);
    EXPECT_EQ(notes[0].text, QStringLiteral("x"));
    EXPECT_EQ(notes[1].kind, Kind::Rows);
    EXPECT_EQ(notes[1].rows.size(), 3);
    EXPECT_EQ(notes[2].kind, Kind::Removed);
    EXPECT_EQ(notes[2].rows.size(), 4);
    EXPECT_EQ(notes[3].kind, Kind::Inserted);
    EXPECT_TRUE(notes[3].rows.isEmpty()) << "a row in the grid is not kept twice";
    EXPECT_EQ(notes[4].kind, Kind::Moved);
}

TEST(GridChangeLogNotes, TypingIntoOneCellJoinsIntoItsFirstText)
{
    Grid grid;
    grid.setCols(3);
    grid.setRows(2);
    write(grid, 1, 2, QStringLiteral("7"));
    GridChangeLog first;
    GridChangeLog second;
    grid.setChangeLog(&first);
    grid.setText(QStringLiteral("72"));
    // Changing logs between two keystrokes splits the typing: the first log covers "7" to "72",
    // the second "72" to "720".
    grid.setChangeLog(&second);
    grid.setText(QStringLiteral("720"));
    grid.setChangeLog(nullptr);
    first.append(std::move(second));
    // Zeros differ from the expected row 1 and column 2, so values left unset would be noticed.
    int row = 0, col = 0;
    ASSERT_TRUE(first.singleCell(row, col));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(col, 2);
    // One undo goes straight to "7", without stopping at "72" where the logs were joined.
    grid.undoChange(first);
    EXPECT_EQ(grid.textMatrix(1, 2), QStringLiteral("7"));
    grid.redoChange(first);
    EXPECT_EQ(grid.textMatrix(1, 2), QStringLiteral("720"));
}

} // namespace
