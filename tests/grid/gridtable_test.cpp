// A grid showing a table it was given: the table's texts and header cells, the
// writes the table refuses, and the current cell while the table changes its rows
// on its own (the document changing under the grid, by undo or another window).

#include "common/celltable.h"
#include "common/error.h"
#include "grid/grid.h"
#include "grid/plaintable.h"
#include "support/printers.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

using namespace quillmere;

namespace {

// Goes through the grid row by row, header cells included, into one flat list: the fixture's 5 by
// 7 grid gives 35 texts. The list does not hold the shape, so a test that cares about it has to
// check the rows and columns as well.
QStringList allTexts(const Grid& grid)
{
    QStringList texts;
    for (int r = 0; r < grid.rows(); ++r) {
        for (int c = 0; c < grid.cols(); ++c)
            texts << grid.textMatrix(r, c);
    }
    return texts;
}

// Rows of texts "<tag><row>.<col>" for the columns 0 to cols - 1.
QList<QStringList> taggedRows(const QString& tag, int from, int count, int cols)
{
    // The number in a text starts at from, so rows put in at their own place carry the row they
    // land in: tag "other", from 3, count 4 and cols 4 give "other3.0" up to "other6.3".
    QList<QStringList> rows;
    for (int r = from; r < from + count; ++r) {
        QStringList& texts = rows.emplace_back();
        for (int c = 0; c < cols; ++c)
            texts << QStringLiteral("%1%2.%3").arg(tag).arg(r).arg(c);
    }
    return rows;
}

// A table as the document's are: column 0 takes no text, its columns are fixed,
// no row moves, and rows come and go only while it takes them.
class StrictTable final : public CellTable {
public:
    explicit StrictTable(int cols) : m_cols(cols) {}

    int rows() const override { return static_cast<int>(m_rows.size()); }
    int cols() const override { return m_cols; }
    // A row can hold fewer texts than the table has columns; value() gives an empty string past
    // its end.
    QString text(int row, int col) const override { return m_rows[row].value(col); }
    // Refuses a block that starts in column 0 as a whole, before anything is written, so its texts
    // for the columns further right are dropped too. Otherwise the texts fill the block row by
    // row, width of them to a row, and the block is announced once, after its last cell is
    // written.
    bool setTexts(int row, int col, int width, std::span<const QString> texts) override
    {
        if (col == 0)
            return false;
        const int count = static_cast<int>(texts.size()) / width;
        for (int r = 0; r < count; ++r) {
            QStringList& cells = m_rows[row + r];
            // A row put in with fewer texts than m_cols is filled up first, so that every cell of
            // the block exists to be assigned.
            cells.resize(m_cols);
            for (int c = 0; c < width; ++c)
                cells[col + c] = texts[static_cast<std::size_t>(r * width + c)];
        }
        cellsChanged(row, col, row + count - 1, col + width - 1);
        return true;
    }
    // The refusal comes before beginPutRows, so a refused call neither changes the rows nor
    // announces a change. The begin and end calls have to enclose the whole insertion, as a Qt
    // model must announce its rows before and after they change.
    bool insertTextRows(int row, const QList<QStringList>& rows) override
    {
        if (!takesRows)
            return false;
        beginPutRows(row, static_cast<int>(rows.size()));
        // Texts past the last column are cut off; a shorter row is stored as it is.
        for (int i = 0; i < rows.size(); ++i)
            m_rows.insert(row + i, rows[i].mid(0, m_cols));
        endPutRows();
        return true;
    }
    bool removeTextRows(int row, int count) override
    {
        if (!takesRows)
            return false;
        beginTakeRows(row, count);
        m_rows.remove(row, count);
        endTakeRows();
        return true;
    }

    // True at first so that the fixture can fill the table; the refusal tests turn it off
    // afterwards.
    bool takesRows = true;

private:
    QList<QStringList> m_rows;
    int m_cols;
};

// A grid of its own texts, and a second table with texts of other shape.
class GridTableTest : public ::testing::Test {
protected:
    // Leaves the grid on its own 5 by 7 table, with the 3 by 4 one filled but not yet shown. Both
    // have one header row and one header column, which the tests take off to get from a cell to
    // its model index.
    void SetUp() override
    {
        grid.setObjectName(QStringLiteral("testGrid"));
        grid.resize(500, 300);
        grid.setCols(7);
        grid.addRows(taggedRows(QStringLiteral("own"), 0, 5, 7));
        other.setColumnCount(4);
        other.insertTextRows(0, taggedRows(QStringLiteral("other"), 0, 3, 4));
    }

    PlainTable other; // outlives the grid that shows it
    Grid grid;
    // Each tester stays with the model it was built on, whichever table the grid shows, and ends
    // the run when that model breaks the rules for Qt models. Both are built before SetUp() runs,
    // so they watch the tables being filled too.
    QAbstractItemModelTester ownTester{grid.model(), QAbstractItemModelTester::FailureReportingMode::Fatal};
    QAbstractItemModelTester otherTester{&other, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(GridTableTest, AGridShowsTheTableItIsGivenAndItsOwnWhenGivenItBack)
{
    const QStringList own = allTexts(grid);
    // The last cell of the 5 by 7 table lies outside the 3 by 4 one, so showing the other table
    // has to pull in both numbers: row 4 to 2 and column 6 to 3.
    grid.setCurrentCell(4, 6);
    QSignalSpy moved(&grid, &Grid::currentCellChanged);
    grid.setTable(&other);
    EXPECT_EQ(&grid.table(), &other);
    EXPECT_EQ(grid.model(), &other);
    ASSERT_EQ(grid.rows(), 3);
    ASSERT_EQ(grid.cols(), 4);
    EXPECT_EQ(grid.textMatrix(2, 3), QStringLiteral("other2.3"));
    EXPECT_EQ(grid.horizontalHeader()->count(), 3);
    // The current cell stays as far as the table allows: its last cell.
    EXPECT_EQ(grid.row(), 2);
    EXPECT_EQ(grid.col(), 3);
    // Model indexes leave out the header cells: with one header row and one header column, cell
    // (2, 3) is index (1, 2).
    EXPECT_EQ(grid.currentIndex(), other.index(1, 2));
    EXPECT_GE(moved.count(), 1);
    EXPECT_EQ(grid.rowOfId(other.rowId(1)), 1);

    // The grid's calls go to the table shown.
    grid.setText(QStringLiteral("typed"));
    grid.addItem(QStringLiteral("a\tb"));
    EXPECT_EQ(other.text(2, 3), QStringLiteral("typed"));
    EXPECT_EQ(other.rows(), 4);
    EXPECT_EQ(other.text(3, 1), QStringLiteral("b"));
    // Its header cells are the table's: none at the side of this one.
    grid.setFixedCols(0);
    EXPECT_EQ(other.fixedCols(), 0);
    EXPECT_TRUE(grid.verticalHeader()->isHidden());
    EXPECT_EQ(grid.horizontalHeader()->count(), 4);

    // A null table brings back the grid's own, header column included, since setFixedCols(0)
    // reached the other table alone. The current cell does not return to (4, 6): it stays at (2,
    // 3), which the grid's own table has as well.
    grid.setTable(nullptr);
    EXPECT_EQ(grid.model(), &grid.table());
    EXPECT_EQ(allTexts(grid), own);
    EXPECT_EQ(grid.fixedCols(), 1);
    EXPECT_FALSE(grid.verticalHeader()->isHidden());
    EXPECT_EQ(grid.horizontalHeader()->count(), 6);
    EXPECT_EQ(grid.row(), 2);
    EXPECT_EQ(grid.col(), 3);
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(1, 2));

    // The table given back changes without the grid hearing of it.
    moved.clear();
    // This leaves the other table with its header row alone, so a grid still following it would
    // fall to row 0 here.
    other.removeTextRows(1, 3);
    other.insertTextRows(1, taggedRows(QStringLiteral("later"), 1, 9, 4));
    EXPECT_EQ(moved.count(), 0);
    EXPECT_EQ(grid.rows(), 5);
    EXPECT_EQ(grid.row(), 2);
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(1, 2));
}

TEST_F(GridTableTest, ColumnWidthsReachEveryColumnOfATableGiven)
{
    Grid fresh; // never given a column count of its own
    fresh.setTable(&other);
    EXPECT_EQ(fresh.colWidth(3), Grid::kDefaultColWidthTwips);
    // Column 0 is the header column, so its width is that of the vertical header, and column 3 is
    // section 2 of the horizontal one. The pixels expected are the twips divided by 15 without the
    // fraction: 200 gives 13, 1250 gives 83 and 800 gives 53.
    fresh.setColWidth(0, 200);
    fresh.setColWidth(3, 1250);
    EXPECT_EQ(fresh.colWidth(3), 1250);
    EXPECT_EQ(fresh.verticalHeader()->width(), 13);
    EXPECT_EQ(fresh.horizontalHeader()->sectionSize(2), 83);
    // Columns the table takes on later, on its own.
    other.setColumnCount(6);
    EXPECT_EQ(fresh.colWidth(5), Grid::kDefaultColWidthTwips);
    fresh.setColWidth(5, 800);
    EXPECT_EQ(fresh.horizontalHeader()->sectionSize(4), 53);
    EXPECT_EQ(fresh.horizontalHeader()->sectionSize(2), 83);
    fresh.setTable(nullptr);
}

TEST_F(GridTableTest, ATableOutlivesTheGridThatShowedIt)
{
    {
        // This grid dies while it still shows the table, with no setTable(nullptr) first. The
        // changes after the block would reach the dead grid if the table still had a connection to
        // it.
        Grid shortLived;
        shortLived.setTable(&other);
        shortLived.setCurrentCell(2, 1);
    }
    other.insertTextRows(0, taggedRows(QStringLiteral("new"), 0, 2, 4));
    other.removeTextRows(1, 3);
    other.moveTextRow(1, 0);
    other.setColumnCount(2);
    EXPECT_EQ(other.rows(), 2);
}

// The table changes its rows on its own: the current cell keeps its row and column
// as far as the rows allow, and the view's own moves of its current item while the
// rows change are not taken for the user's.
struct TableChange {
    const char* name;
    // Works on the table itself, not through the grid, which has to learn of the change from the
    // table's signals.
    std::function<void(PlainTable&)> change;
    int row, col; // the current cell afterwards
};

// GoogleTest finds this by the argument's type and prints the name for a failed case; without it
// the report would show the raw bytes of the object.
void PrintTo(const TableChange& c, std::ostream* os)
{
    *os << c.name;
}

class GridUnderTableChangeTest : public GridTableTest, public ::testing::WithParamInterface<TableChange> {
protected:
    // The base's SetUp() has to run first: it fills rows 0 to 2, and the four more go in at row 3.
    // The current cell (4, 2) has rows above and below it and a column to its right, so that
    // changes can strike on each side.
    void SetUp() override
    {
        GridTableTest::SetUp();
        other.insertTextRows(3, taggedRows(QStringLiteral("other"), 3, 4, 4)); // rows 0..6
        grid.setTable(&other);
        grid.show();
        grid.setCurrentCell(4, 2);
    }
};

TEST_P(GridUnderTableChangeTest, TheCurrentCellStaysWhereItWasAsFarAsTheRowsAllow)
{
    const TableChange& c = GetParam();
    QSignalSpy moved(&grid, &Grid::currentCellChanged);
    c.change(other);
    EXPECT_EQ(grid.row(), c.row);
    EXPECT_EQ(grid.col(), c.col);
    // The signal is due even where row and column come out the same, as with rows put in above:
    // the cell at (4, 2) then holds another text.
    EXPECT_GE(moved.count(), 1) << "the window is told";
    // Read after the change, which may itself move the border: with five header rows, row 4 is a
    // header row. A header cell has no model index, so there is nothing to select.
    const bool header = c.row < other.fixedRows() || c.col < other.fixedCols();
    if (header) {
        EXPECT_FALSE(grid.selectionModel()->hasSelection());
        EXPECT_TRUE(grid.selectedCells().isEmpty());
    } else {
        EXPECT_EQ(grid.currentIndex(), other.index(c.row - other.fixedRows(), c.col - other.fixedCols()));
        EXPECT_EQ(grid.selectedCells(), QRect(c.col, c.row, 1, 1));
    }
    EXPECT_EQ(grid.text(), other.text(c.row, c.col));

    // The user's moves are the user's again.
    const int top = other.fixedRows();
    const int left = other.fixedCols();
    // The moves below need two rows under the header. When every data row was taken, one row is
    // left, and 1 < 1 + 2 has two more put in.
    if (grid.rows() < top + 2)
        other.insertTextRows(grid.rows(), taggedRows(QStringLiteral("more"), grid.rows(), 2, 4));
    QCoreApplication::processEvents();
    grid.setCurrentCell(top, left);
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.row(), top + 1);
    EXPECT_EQ(grid.col(), left);
    // Index (0, 0) is the first cell past the headers, which the grid counts as (top, left). The
    // key has just moved the current cell a row down, so the click has to bring it back.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(other.index(0, 0)).center());
    EXPECT_EQ(grid.row(), top);
    EXPECT_EQ(grid.col(), left);
}

// The cell expected goes by number, not by text. Two rows put in at 1 push "other4.2" on to row 6,
// while the current cell stays in row 4, which then shows "other2.2". Where its row is gone, the
// last one left is taken: removing rows 3 to 6 leaves row 2. Columns do the same: with two of
// them, column 2 becomes 1.
INSTANTIATE_TEST_SUITE_P(
    Changes, GridUnderTableChangeTest,
    ::testing::Values(
        TableChange{"RowsPutInAbove",
                    [](PlainTable& t) { t.insertTextRows(1, taggedRows(QStringLiteral("new"), 1, 2, 4)); }, 4,
                    2},
        TableChange{"RowsPutInBelow",
                    [](PlainTable& t) { t.insertTextRows(7, taggedRows(QStringLiteral("new"), 7, 2, 4)); }, 4,
                    2},
        TableChange{"RowsTakenAbove", [](PlainTable& t) { t.removeTextRows(1, 2); }, 4, 2},
        TableChange{"TheCurrentRowTaken", [](PlainTable& t) { t.removeTextRows(4, 1); }, 4, 2},
        TableChange{"TheCurrentRowAndThoseBelowTaken", [](PlainTable& t) { t.removeTextRows(3, 4); }, 2, 2},
        TableChange{"EveryDataRowTaken", [](PlainTable& t) { t.removeTextRows(1, 6); }, 0, 2},
        TableChange{"EveryDataRowTakenAndOthersPutIn",
                    [](PlainTable& t) {
                        // The current cell falls to header row 0 as soon as the rows go; the rows
                        // put in afterwards do not pull it back.
                        t.removeTextRows(1, 6);
                        t.insertTextRows(1, taggedRows(QStringLiteral("new"), 1, 2, 4));
                    },
                    0, 2},
        TableChange{"AHeaderRowPutIn",
                    [](PlainTable& t) { t.insertTextRows(0, taggedRows(QStringLiteral("new"), 0, 1, 4)); }, 4,
                    2},
        TableChange{"TheHeaderRowTaken", [](PlainTable& t) { t.removeTextRows(0, 1); }, 4, 2},
        TableChange{"TheCurrentRowMovedUp", [](PlainTable& t) { t.moveTextRow(4, 1); }, 4, 2},
        TableChange{"ARowMovedFromAboveToBelow", [](PlainTable& t) { t.moveTextRow(2, 6); }, 4, 2},
        TableChange{"ARowMovedIntoTheHeader", [](PlainTable& t) { t.moveTextRow(5, 0); }, 4, 2},
        TableChange{"FewerColumns", [](PlainTable& t) { t.setColumnCount(2); }, 4, 1},
        TableChange{"MoreHeaderRows", [](PlainTable& t) { t.setFixedRows(5); }, 4, 2}),
    [](const ::testing::TestParamInfo<TableChange>& info) { return std::string(info.param.name); });

// A write the table refuses: a cell that takes no text keeps its text, and a change
// of rows or columns it does not take is an error naming the grid, with nothing changed.
class GridStrictTableTest : public ::testing::Test {
protected:
    // The current cell is put in column 0, the one that takes no text, so that a plain setText()
    // meets the refusal.
    void SetUp() override
    {
        strict.insertTextRows(0, taggedRows(QStringLiteral("s"), 0, 4, 5));
        grid.setObjectName(QStringLiteral("strictGrid"));
        grid.setTable(&strict);
        grid.setCurrentCell(2, 0);
    }
    void TearDown() override { grid.setTable(nullptr); }

    StrictTable strict{5};
    QAbstractItemModelTester tester{&strict, QAbstractItemModelTester::FailureReportingMode::Fatal};
    Grid grid;
};

TEST_F(GridStrictTableTest, ACellThatTakesNoTextKeepsItsText)
{
    QSignalSpy changed(&strict, &QAbstractItemModel::dataChanged);
    QSignalSpy headers(&strict, &QAbstractItemModel::headerDataChanged);
    grid.setText(QStringLiteral("typed"));
    EXPECT_EQ(grid.text(), QStringLiteral("s2.0"));
    const QString block[] = {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"),
                             QStringLiteral("w")};
    // The block covers rows 1 and 2 of columns 0 and 1. Column 1 would take its texts, but the
    // write is refused as a whole, so "s2.1" stays.
    grid.setCells(1, 0, 2, block);
    EXPECT_EQ(grid.textMatrix(1, 0), QStringLiteral("s1.0"));
    EXPECT_EQ(grid.textMatrix(2, 1), QStringLiteral("s2.1"));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(headers.count(), 0);
    EXPECT_EQ(grid.row(), 2);
    EXPECT_EQ(grid.col(), 0);

    // The cells beside it take theirs.
    grid.setCol(1);
    grid.setText(QStringLiteral("typed"));
    // The same four texts at columns 3 and 4: "x" and "y" in row 1, "z" and "w" in row 2. With the
    // setText() before it this makes two signals, one for a write and not one for a cell.
    grid.setCells(1, 3, 2, block);
    EXPECT_EQ(grid.text(), QStringLiteral("typed"));
    EXPECT_EQ(grid.textMatrix(2, 4), QStringLiteral("w"));
    EXPECT_EQ(changed.count(), 2);
}

struct RefusedCase {
    const char* name;
    std::function<void(Grid&)> call;
    const char* message;
};

void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.name;
}

class GridRefusedChangeTest : public GridStrictTableTest,
                              public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(GridRefusedChangeTest, IsAnErrorNamingTheGridThatChangesNothing)
{
    // Turned off here and not in the fixture, whose SetUp() needs the table to take its rows.
    // Moves and other column counts are refused either way.
    strict.takesRows = false;
    const QStringList before = allTexts(grid);
    try {
        GetParam().call(grid);
        // FAIL() leaves the test, so the checks after the catch run only once a GridRangeError was
        // caught.
        FAIL() << "no error";
    } catch (const GridRangeError& e) {
        EXPECT_EQ(e.message(), QString::fromUtf8(GetParam().message));
    }
    EXPECT_EQ(grid.rows(), 4);
    EXPECT_EQ(grid.cols(), 5);
    EXPECT_EQ(allTexts(grid), before);
    EXPECT_EQ(grid.row(), 2);
    EXPECT_EQ(grid.col(), 0);
}

// The table has 4 rows and 5 columns, so setRows(6) has to add rows, setRows(1) has to remove
// some, and setCols(6) asks for a count the table cannot have.
INSTANTIATE_TEST_SUITE_P(
    Calls, GridRefusedChangeTest,
    ::testing::Values(RefusedCase{"AddItem", [](Grid& g) { g.addItem(QStringLiteral("a\tb")); },
                                  "Cannot add a row to the strictGrid grid: it does not take that change."},
                      RefusedCase{"AddRows",
                                  [](Grid& g) {
                                      g.addRows({{QStringLiteral("a")}, {QStringLiteral("b")}});
                                  },
                                  "Cannot add rows to the strictGrid grid: it does not take that change."},
                      RefusedCase{"SetRowsGrowing", [](Grid& g) { g.setRows(6); },
                                  "Cannot add rows to the strictGrid grid: it does not take that change."},
                      RefusedCase{"SetRowsShrinking", [](Grid& g) { g.setRows(1); },
                                  "Cannot remove rows of the strictGrid grid: it does not take that change."},
                      RefusedCase{"RemoveItem", [](Grid& g) { g.removeItem(3); },
                                  "Cannot remove rows of the strictGrid grid: it does not take that change."},
                      RefusedCase{"RemoveItems", [](Grid& g) { g.removeItems(1, 2); },
                                  "Cannot remove rows of the strictGrid grid: it does not take that change."},
                      RefusedCase{"MoveItem", [](Grid& g) { g.moveItem(1, 3); },
                                  "Cannot move rows of the strictGrid grid: it does not take that change."},
                      RefusedCase{"SetColsToAnotherCount", [](Grid& g) { g.setCols(6); },
                                  "The strictGrid grid cannot have 6 columns."}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST_F(GridStrictTableTest, WhatTheTableTakesStillWorks)
{
    grid.setCols(5); // the count it has
    grid.addItem(QStringLiteral("a\tb"));
    // Of rows s0 to s3 and the new one, s0, s3 and the new one are left. The current row 2 still
    // exists and now holds the new texts.
    grid.removeItems(1, 2);
    EXPECT_EQ(grid.rows(), 3);
    EXPECT_EQ(grid.textMatrix(2, 1), QStringLiteral("b"));
    EXPECT_EQ(grid.textMatrix(1, 4), QStringLiteral("s3.4"));
    EXPECT_EQ(grid.row(), 2);
    EXPECT_EQ(grid.col(), 0);
    grid.moveItem(1, 1); // to its own place: nothing to refuse
    EXPECT_EQ(grid.textMatrix(1, 4), QStringLiteral("s3.4"));
}

} // namespace
