/*
 * Drives the grid widget both through its own calls and through simulated keys, mouse and tooltip
 * events, and checks the texts, the current cell and what the view is told. Rows and columns of
 * the grid count the header row and header column, while indexes of its model start after them, so
 * with the default headers cell (3, 2) is item (2, 1). Most fixtures write a text by making a cell
 * current with setRow and setCol and then calling setText, in that order. In several tests a model
 * tester in Fatal mode watches the model throughout, so every edit there also checks the signals.
 * The random edits run against a plain table kept beside the grid, and the last test does bulk
 * work on 32,767 rows.
 */
#include "common/celltable.h"
#include "common/error.h"
#include "grid/grid.h"
#include "support/printers.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QRandomGenerator>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace quillmere;

namespace {

// Every text of the grid, row by row.
QStringList allTexts(const Grid& grid)
{
    // Row by row, so the text of cell (r, c) is at r * cols() + c. The range tests compare two of
    // these lists to show that nothing was written.
    QStringList texts;
    for (int r = 0; r < grid.rows(); ++r) {
        for (int c = 0; c < grid.cols(); ++c)
            texts << grid.textMatrix(r, c);
    }
    return texts;
}

// A grid as the schedule is laid out: seven columns, a header row, and a few rows.
class GridTest : public ::testing::Test {
protected:
    // setText writes to the current cell, so row 0 is made current first and each column in turn.
    // This leaves (0, 6) current and the title of column 0 empty.
    void SetUp() override
    {
        grid.setObjectName(QStringLiteral("testGrid"));
        grid.resize(500, 300);
        grid.setCols(7);
        grid.setRows(1);
        grid.setRow(0);
        for (int c = 1; c < 7; ++c) {
            grid.setCol(c);
            grid.setText(QStringLiteral("H%1").arg(c));
        }
    }

    // The text starts with a tab, so column 0 stays empty. rows() is read before the row is added
    // and so is the new row's own number: row 2 holds "", "2", "a2", "b2" and then empty cells.
    void addRows(int count)
    {
        for (int i = 0; i < count; ++i)
            grid.addItem(QStringLiteral("\t%1\ta%1\tb%1").arg(grid.rows()));
    }

    Grid grid;
    // Declared after grid, so it is built on a living model and goes before it. It watches every
    // test of this fixture, the set-up included.
    QAbstractItemModelTester tester{grid.model(), QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(GridTest, AddItemCutsAtTabsFromColumnZero)
{
    grid.addItem(QStringLiteral("\tone\ttwo"));
    // Six tabs lead from column 0 to column 6, the last one, so "seven" and "eight" have no cell
    // left.
    grid.addItem(QStringLiteral("zero\t\t\t\t\t\tsix\tseven\teight"));
    // An empty text still adds a row, with every cell empty.
    grid.addItem(QString());
    ASSERT_EQ(grid.rows(), 4);
    EXPECT_EQ(grid.textMatrix(1, 0), QString());
    EXPECT_EQ(grid.textMatrix(1, 1), QStringLiteral("one"));
    EXPECT_EQ(grid.textMatrix(1, 2), QStringLiteral("two"));
    EXPECT_EQ(grid.textMatrix(1, 3), QString());
    EXPECT_EQ(grid.textMatrix(2, 0), QStringLiteral("zero"));
    EXPECT_EQ(grid.textMatrix(2, 6), QStringLiteral("six")); // pieces past the last column are dropped
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(grid.textMatrix(3, c), QString());
}

TEST_F(GridTest, SetRowsToOneLeavesOnlyTheHeaderRow)
{
    // The rows are cut from the bottom, so the header row stays and the view is left with no
    // items.
    addRows(5);
    grid.setRows(1);
    EXPECT_EQ(grid.rows(), 1);
    EXPECT_EQ(grid.textMatrix(0, 6), QStringLiteral("H6"));
    EXPECT_EQ(grid.model()->rowCount(), 0);
}

TEST_F(GridTest, RemovingRowsMovesTheRowsUnderThemUp)
{
    addRows(5); // rows 1..5 hold a1..a5 in column 2
    grid.removeItem(1);
    ASSERT_EQ(grid.rows(), 5);
    EXPECT_EQ(grid.textMatrix(1, 2), QStringLiteral("a2"));
    // After the first removal rows 1 to 4 hold a2 to a5, so taking three from row 1 leaves only a5
    // under the header row.
    grid.removeItems(1, 3);
    ASSERT_EQ(grid.rows(), 2);
    EXPECT_EQ(grid.textMatrix(1, 2), QStringLiteral("a5"));
    EXPECT_EQ(grid.textMatrix(0, 2), QStringLiteral("H2"));
}

TEST_F(GridTest, RemovingTheCurrentRowLeavesTheCurrentCellOnTheRowThatTakesItsPlace)
{
    addRows(5);
    grid.show();
    grid.setCurrentCell(3, 2);
    grid.removeItem(3);
    // The row number stays 3 while the row under it changes: a4 has moved up into the place of a3.
    EXPECT_EQ(grid.row(), 3);
    EXPECT_EQ(grid.col(), 2);
    EXPECT_EQ(grid.text(), QStringLiteral("a4"));
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(2, 1));
    // The last row: the current cell goes up to the row that is now last.
    grid.setRow(4);
    // The rows are now the header, a1, a2, a4 and a5, with a5 current. Taking rows 3 and 4 leaves
    // 2 as the last row, so the current row falls from 4 to 2.
    grid.removeItems(3, 2);
    EXPECT_EQ(grid.row(), 2);
    EXPECT_EQ(grid.text(), QStringLiteral("a2"));
}

// Rows taken from among the header rows: the row below becomes the header row,
// and the view is told of every item row that went.
TEST_F(GridTest, RemovingHeaderRowsKeepsTheModelConsistent)
{
    addRows(5); // the fixture's model tester checks every change
    // Takes the header row and the row of a1. The row of a2 becomes the header row without being
    // removed, so of the five items the view had, three remain.
    grid.removeItems(0, 2);
    ASSERT_EQ(grid.rows(), 4);
    EXPECT_EQ(grid.model()->rowCount(), 3);
    // Section 1 is column 2, as column 0 is the header column.
    EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("a2"));
    EXPECT_EQ(grid.textMatrix(1, 2), QStringLiteral("a3"));
}

TEST_F(GridTest, CurrentCellReadsAndWritesOneCell)
{
    addRows(3);
    grid.setRow(2);
    grid.setCol(3);
    EXPECT_EQ(grid.text(), QStringLiteral("b2"));
    grid.setText(QStringLiteral("new"));
    EXPECT_EQ(grid.textMatrix(2, 3), QStringLiteral("new"));
    // The cell above the one written still has its own text: only the current cell is changed.
    EXPECT_EQ(grid.textMatrix(1, 3), QStringLiteral("b1"));
    EXPECT_EQ(grid.row(), 2);
    EXPECT_EQ(grid.col(), 3);
}

struct RangeCase {
    const char* name;
    // One call with an argument just outside the grid of three rows and seven columns that the
    // test sets up.
    std::function<void(Grid&)> call;
};

void PrintTo(const RangeCase& c, std::ostream* os)
{
    *os << c.name;
}

class GridRangeTest : public GridTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(GridRangeTest, OutsideTheGridIsAnErrorNamingTheGrid)
{
    addRows(2); // rows 0..2, columns 0..6
    // A known current cell, so that a setter which stored its argument before checking it would
    // show up below.
    grid.setRow(1);
    grid.setCol(2);
    const QStringList before = allTexts(grid);
    // Written as try and catch, not EXPECT_THROW, because the message is checked as well: it must
    // contain the grid's object name.
    try {
        GetParam().call(grid);
        FAIL() << "no error";
    } catch (const GridRangeError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("testGrid"))) << e.what();
    }
    // A block that fits only in part must be refused before its first cell is written. In
    // "setCells past the last row" the x would fit in row 2 and only the y would not.
    EXPECT_EQ(allTexts(grid), before) << "nothing is written";
    EXPECT_EQ(grid.rows(), 3);
    EXPECT_EQ(grid.row(), 1);
    EXPECT_EQ(grid.col(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, GridRangeTest,
    ::testing::Values(RangeCase{"setRow at rows()",
                                [](Grid& g) {
                                    g.setRow(3);
                                }},
                      RangeCase{"setRow below 0",
                                [](Grid& g) {
                                    g.setRow(-1);
                                }},
                      RangeCase{"setCol at cols()",
                                [](Grid& g) {
                                    g.setCol(7);
                                }},
                      RangeCase{"textMatrix row",
                                [](Grid& g) {
                                    (void)g.textMatrix(3, 0);
                                }},
                      RangeCase{"textMatrix column",
                                [](Grid& g) {
                                    (void)g.textMatrix(0, 7);
                                }},
                      RangeCase{"setCurrentCell column",
                                [](Grid& g) {
                                    g.setCurrentCell(2, 7);
                                }},
                      RangeCase{"setCells past the last row",
                                [](Grid& g) {
                                    const QString block[] = {QStringLiteral("x"), QStringLiteral("y")};
                                    // One column wide, so the second text would need row 3, and
                                    // the last row is 2.
                                    g.setCells(2, 1, 1, block);
                                }},
                      RangeCase{"setCells past the last column",
                                [](Grid& g) {
                                    const QString block[] = {QStringLiteral("x"), QStringLiteral("y")};
                                    // Two columns wide from column 6, so the second text would
                                    // need column 7.
                                    g.setCells(1, 6, 2, block);
                                }},
                      RangeCase{"setCells below row 0",
                                [](Grid& g) {
                                    const QString block[] = {QStringLiteral("x")};
                                    g.setCells(-1, 1, 1, block);
                                }},
                      RangeCase{"rowId at rows()",
                                [](Grid& g) {
                                    (void)g.rowId(3);
                                }},
                      RangeCase{"rowId below 0",
                                [](Grid& g) {
                                    (void)g.rowId(-1);
                                }},
                      RangeCase{"removeItem at rows()",
                                [](Grid& g) {
                                    g.removeItem(3);
                                }},
                      RangeCase{"removeItems past the end",
                                [](Grid& g) {
                                    // Row 2 exists but row 3 does not. The whole call is refused,
                                    // and row 2 stays.
                                    g.removeItems(2, 2);
                                }},
                      RangeCase{"moveItem to rows()",
                                [](Grid& g) {
                                    // The target is the row's final place, so rows() is already
                                    // outside, even though it would do as a place to insert at.
                                    g.moveItem(1, 3);
                                }},
                      RangeCase{"moveItem from below 0",
                                [](Grid& g) {
                                    g.moveItem(-1, 1);
                                }},
                      RangeCase{"setColWidth at cols()",
                                [](Grid& g) {
                                    g.setColWidth(7, 900);
                                }}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in these names, so "setRow at
        // rows()" becomes "setRow_at_rows__". Names must still differ after the replacement. The
        // cast is needed because isalnum is undefined for a negative char.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// The ids of the rows, top to bottom.
QList<quint64> idsOf(const Grid& grid)
{
    QList<quint64> ids;
    for (int r = 0; r < grid.rows(); ++r)
        ids.append(grid.rowId(r));
    return ids;
}

TEST_F(GridTest, EveryNewRowGetsAnIdNoRowOfTheGridHadBefore)
{
    // Ids stay in here after their rows are removed, so giving one out a second time is caught
    // too.
    QSet<quint64> seen;
    // Checks the rows from up to but not including to: the id isn't 0, hasn't been seen before,
    // and leads back to the same row.
    const auto expectFresh = [&](const char* how, int from, int to) {
        for (int r = from; r < to; ++r) {
            const quint64 id = grid.rowId(r);
            EXPECT_NE(id, 0u) << how;
            EXPECT_FALSE(seen.contains(id)) << how << ", row " << r;
            seen.insert(id);
            EXPECT_EQ(grid.rowOfId(id), r) << how;
        }
    };
    expectFresh("the header row", 0, 1);
    grid.addItem(QStringLiteral("\tone"));
    expectFresh("addItem", 1, 2);
    grid.addRows({{QString(), QStringLiteral("two")}});
    expectFresh("addRows of one", 2, 3);
    grid.addRows({{QString(), QStringLiteral("three")}, {QString(), QStringLiteral("four")}});
    expectFresh("addRows", 3, 5);
    // Goes in among the rows, so the new id is at row 2 while the rows from 2 on move down with
    // the ids they had.
    grid.table().insertTextRows(2, {{QString(), QStringLiteral("inserted")}}); // as the document does
    expectFresh("a row the table puts in", 2, 3);
    grid.setRows(8);
    // The insertion made six rows, so growing to eight adds rows 6 and 7.
    expectFresh("setRows growing", 6, 8);
    // Rows removed for good leave their ids unused: new rows get others.
    const quint64 removed = grid.rowId(3);
    grid.removeItem(3);
    EXPECT_EQ(grid.rowOfId(removed), -1);
    // Cuts down to rows 0 and 1, so that growing to five makes rows 2 to 4 anew. They must not
    // take up the ids of the rows just cut.
    grid.setRows(2);
    grid.setRows(5);
    expectFresh("setRows growing after rows went", 2, 5);
    grid.addItem(QString());
    expectFresh("addItem after rows went", 5, 6);
    // Asked again after new rows have come: the removed id must not have been passed on to one of
    // them.
    EXPECT_EQ(grid.rowOfId(removed), -1);
    EXPECT_EQ(grid.rowOfId(0), -1);
}

// More rows than the grid holds, as a long list read at start-up brings, come
// after the grid's own rows, which keep their texts and ids; the view hears of them once.
TEST_F(GridTest, AddRowsOfMoreRowsThanTheGridHoldsComeAfterItsOwn)
{
    addRows(2);
    const QList<quint64> before = idsOf(grid);
    QList<QStringList> rows;
    for (int i = 0; i < 10; ++i)
        rows.append({QString(), QString::number(100 + i)});
    // Created after the fixture's own rows were added, so it counts only the bulk call.
    QSignalSpy inserted(grid.model(), &QAbstractItemModel::rowsInserted);
    grid.addRows(std::move(rows));
    ASSERT_EQ(grid.rows(), 13);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(idsOf(grid).mid(0, 3), before);
    EXPECT_EQ(grid.textMatrix(0, 6), QStringLiteral("H6"));
    EXPECT_EQ(grid.textMatrix(2, 2), QStringLiteral("a2"));
    for (int r = 3; r < 13; ++r) {
        // The first added row is row 3 and holds "100", hence 97 + r.
        EXPECT_EQ(grid.textMatrix(r, 1), QString::number(97 + r)) << r;
        EXPECT_EQ(grid.rowOfId(grid.rowId(r)), r);
        EXPECT_FALSE(before.contains(grid.rowId(r)));
    }
}

TEST_F(GridTest, AnIdStaysWithItsRowWhileItMovesAndItsCellsAreWritten)
{
    addRows(5);
    const QList<quint64> before = idsOf(grid);
    // The target is the place the row has afterwards: row 1 ends at 4, and the rows that were 2 to
    // 4 each move up one.
    grid.moveItem(1, 4);
    EXPECT_EQ(idsOf(grid),
              (QList<quint64>{before[0], before[2], before[3], before[4], before[1], before[5]}));
    EXPECT_EQ(grid.rowOfId(before[1]), 4);
    // Moving up instead: the last row goes to place 1 and takes its text "5" along with its id.
    grid.moveItem(5, 1);
    EXPECT_EQ(grid.rowOfId(before[5]), 1);
    EXPECT_EQ(grid.textMatrix(1, 1), QStringLiteral("5"));
    const QList<quint64> moved = idsOf(grid);
    grid.setRow(2);
    grid.setCol(3);
    grid.setText(QStringLiteral("written"));
    const QString block[] = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                             QStringLiteral("d")};
    // Two columns wide, so the four texts fill columns 1 and 2 of rows 3 and 4. Writing cells must
    // not give the rows new ids.
    grid.setCells(3, 1, 2, block);
    grid.setRows(1);
    EXPECT_EQ(idsOf(grid), moved.first(1));
}

TEST(GridEmptyTest, CurrentCellOfAnEmptyGridIsAnError)
{
    // A grid nobody has sized has no cell to be current, so reading and writing both throw instead
    // of returning an empty text or doing nothing.
    Grid grid;
    EXPECT_THROW((void)grid.text(), GridRangeError);
    EXPECT_THROW(grid.setText(QStringLiteral("x")), GridRangeError);
}

TEST_F(GridTest, BulkWritesReachTheViewAsOneChangeAndLeaveTheCurrentCell)
{
    addRows(100);
    grid.setRow(3);
    grid.setCol(2);
    // The spies come after the hundred rows were added one at a time, so they count only the bulk
    // calls.
    QSignalSpy changed(grid.model(), &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(grid.model(), &QAbstractItemModel::rowsInserted);
    std::vector<QString> block;
    for (int r = 1; r <= 100; ++r) {
        for (int c = 1; c <= 5; ++c)
            block.push_back(QStringLiteral("%1/%2").arg(r).arg(c));
    }
    // 500 texts, five to a row, which the view must hear of as a single dataChanged.
    grid.setCells(1, 1, 5, block);
    grid.addRows(
        QList<QStringList>(50, {QStringLiteral("new"), QStringLiteral("new"), QStringLiteral("new")}));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(grid.model()->rowCount(), 150);
    // Item (99, 4) is cell (100, 5), the last cell of the block.
    EXPECT_EQ(grid.model()->data(grid.model()->index(99, 4)).toString(), QStringLiteral("100/5"));
    EXPECT_EQ(grid.textMatrix(150, 0), QStringLiteral("new"));
    // The added rows bring three texts each, so their cells from column 3 on are empty.
    EXPECT_EQ(grid.textMatrix(150, 3), QString());
    EXPECT_EQ(grid.row(), 3);
    EXPECT_EQ(grid.col(), 2);

    // A block that does not fit writes nothing.
    EXPECT_THROW(grid.setCells(149, 1, 5, block), GridRangeError);
    // Row 149 is among the added rows and would have taken the first texts of the block. It still
    // holds "new", so the size was checked before anything was written.
    EXPECT_EQ(grid.textMatrix(149, 1), QStringLiteral("new"));
    // One typed cell is one change, there and then.
    grid.setText(QStringLiteral("typed"));
    EXPECT_EQ(changed.count(), 2);
    // Writing the texts the cells already hold is no change at all.
    grid.setText(QStringLiteral("typed"));
    // The first five texts of the block are what row 1 already holds, so the change count must
    // stay at 2.
    grid.setCells(1, 1, 5, std::span(block).first(5));
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(GridTest, ACellOfMillionsOfCharactersDrawsItsBeginningAndKeepsItsText)
{
    // Laying out the whole of such a text held the window for tens of seconds.
    addRows(3);
    const QString huge = QStringLiteral("Flat 1, ") + QString(10'000'000, u'w');
    // A character of two UTF-16 units across the cut is not split.
    const QString pair =
        QString(CellTable::kLongestDrawnText - 1, u'a') + QStringLiteral("\U0001F3E0 and on");
    // setCurrentCell does the work of setRow and setCol in one call; setText then writes to that
    // cell.
    grid.setCurrentCell(1, 2);
    grid.setText(huge);
    grid.setCurrentCell(2, 2);
    grid.setText(pair);
    // Shown before the timer starts, so only the drawing that grab() does at once is measured.
    grid.show();
    QElapsedTimer timer;
    timer.start();
    (void)grid.grab();
    const qint64 ms = timer.elapsed();
    // A wide bound, meant to tell a cut text from one laid out whole and not to measure speed.
    EXPECT_LT(ms, 5000) << "drawing took " << ms << " ms";

    // What the view draws for column 2 of a grid row: item column 1, and one row less for the
    // header row.
    const auto drawn = [&](int row) {
        return grid.model()->index(row - 1, 1).data().toString();
    };
    EXPECT_EQ(drawn(1).size(), CellTable::kLongestDrawnText + 1);
    EXPECT_EQ(drawn(1), huge.first(CellTable::kLongestDrawnText) + QChar(0x2026));
    // The last character takes the units at kLongestDrawnText - 1 and kLongestDrawnText, so a cut
    // at the limit would keep half of it. The cut moves back one unit, and the drawn text is one
    // shorter than in row 1.
    EXPECT_EQ(drawn(2), pair.first(CellTable::kLongestDrawnText - 1) + QChar(0x2026));
    EXPECT_EQ(grid.textMatrix(1, 2), huge);
    EXPECT_EQ(grid.textMatrix(2, 2), pair);
    EXPECT_EQ(drawn(3), QStringLiteral("a3")); // a short text is drawn whole
}

TEST_F(GridTest, HeaderCellsAreTheViewsHeaders)
{
    addRows(2);
    // Cell (2, 0) is the header of item row 1, and cell (0, 4) the title of item column 3. Both
    // are read back from the model below with these numbers.
    grid.setRow(2);
    grid.setCol(0);
    grid.setText(QStringLiteral("side"));
    grid.setRow(0);
    grid.setCol(4);
    grid.setText(QStringLiteral("Renamed"));
    QAbstractItemModel* model = grid.model();
    EXPECT_EQ(model->columnCount(), 6);
    EXPECT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Renamed"));
    EXPECT_EQ(model->headerData(1, Qt::Vertical).toString(), QStringLiteral("side"));
    // Writing headers leaves the items alone: item (0, 0) is cell (1, 1), which still holds the
    // row number.
    EXPECT_EQ(model->data(model->index(0, 0)).toString(), QStringLiteral("1"));
}

TEST_F(GridTest, TheViewFollowsTheCurrentCell)
{
    // Far more rows than 300 pixels can show, so the view has to scroll to bring row 350 into
    // sight.
    addRows(400);
    grid.show();
    grid.setRow(350);
    grid.setCol(2);
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(349, 1));
    // It's enough that some part of the cell is visible; it need not be wholly in view.
    EXPECT_TRUE(grid.viewport()->rect().intersects(grid.visualRect(grid.currentIndex())));
    grid.setCurrentCell(20, 3);
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(19, 2));

    grid.setRow(0); // a header cell: the view shows no current item
    EXPECT_FALSE(grid.selectionModel()->hasSelection());
    EXPECT_EQ(grid.row(), 0);
    EXPECT_EQ(grid.col(), 3);
    // Nor does the focus move it there.
    grid.setFocus();
    // Lets the focus event arrive. A Qt item view without a current index may choose one for
    // itself on getting the focus, which here would move the current cell off the header.
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.row(), 0);
    EXPECT_FALSE(grid.selectionModel()->hasSelection());
}

TEST_F(GridTest, TheUserPicksTheCurrentCellWithTheMouseButNotAHeader)
{
    addRows(5);
    grid.show();
    // Lets the shown window be laid out, so that visualRect below gives the cell's real place.
    QCoreApplication::processEvents();
    const QRect cell = grid.visualRect(grid.model()->index(2, 3));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(grid.row(), 3);
    EXPECT_EQ(grid.col(), 4);

    // Clicks inside the title of column 2, then inside the header of row 1. In a plain table view
    // these would select a column and a row; here the current cell and the single selected item
    // must stay as they were.
    QTest::mouseClick(grid.horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(grid.horizontalHeader()->sectionViewportPosition(1) + 5, 5));
    QTest::mouseClick(grid.verticalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(2, grid.verticalHeader()->sectionViewportPosition(0) + 5));
    EXPECT_EQ(grid.row(), 3);
    EXPECT_EQ(grid.col(), 4);
    EXPECT_EQ(grid.selectionModel()->selectedIndexes().size(), 1);
}

TEST_F(GridTest, ArrowKeysMoveTheCurrentCell)
{
    addRows(5);
    grid.show();
    grid.setRow(2);
    grid.setCol(2);
    QCoreApplication::processEvents();
    std::vector<qint16> keys;
    // The handler records what it is given, so that the check after the arrow keys can show none
    // of them was passed on as typing.
    grid.setKeyPressHandler([&keys](qint16& key) { keys.push_back(key); });
    QTest::keyClick(&grid, Qt::Key_Down);
    QTest::keyClick(&grid, Qt::Key_Right);
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(grid.row(), 3);
    EXPECT_EQ(grid.col(), 3);
    EXPECT_EQ(grid.textMatrix(3, 3), QStringLiteral("b3"));
}

TEST_F(GridTest, ColumnWidthsAreTwipsAtFifteenToAPixel)
{
    grid.setColWidth(0, 200);
    grid.setColWidth(1, 1250);
    grid.setColWidth(2, 800);
    // Fifteen twips to a pixel, to the nearest pixel: 200 / 15 = 13.3 gives 13, 1250 / 15 = 83.3
    // gives 83 and 800 / 15 = 53.3 gives 53. Column 0 is the vertical header, so column 1 is
    // section 0.
    EXPECT_EQ(grid.verticalHeader()->width(), 13);
    EXPECT_EQ(grid.horizontalHeader()->sectionSize(0), 83);
    EXPECT_EQ(grid.horizontalHeader()->sectionSize(1), 53);
    EXPECT_EQ(grid.colWidth(1), 1250); // read back in twips as set, not from the rounded pixels
    // A column never sized reads back the width it is shown at.
    ASSERT_GT(grid.horizontalHeader()->sectionSize(2), 0);
    // The width comes from whole pixels here, so it is a multiple of 15 give or take rounding. 7
    // twips is just under half a pixel.
    EXPECT_NEAR(grid.colWidth(3), grid.horizontalHeader()->sectionSize(2) * 15, 7);
    grid.setCols(8); // widths survive a change of the column count
    EXPECT_EQ(grid.horizontalHeader()->sectionSize(0), 83);

    // The user cannot drag a column's edge in the header to change its width, nor
    // double-click it to fit the contents.
    grid.show();
    QHeaderView* header = grid.horizontalHeader();
    // One pixel left of where section 1 begins, which is where a header with resizable sections
    // would let the user take hold of the edge.
    const QPoint edge(header->sectionViewportPosition(1) - 1, header->height() / 2);
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, edge);
    // The pointer moves in small steps, as it would under a hand, so the header sees a real drag
    // and not one jump.
    for (int dx = 5; dx <= 60; dx += 5)
        QTest::mouseMove(header->viewport(), edge + QPoint(dx, 0));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, edge + QPoint(60, 0));
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, edge);
    EXPECT_EQ(header->sectionSize(0), 83);
    EXPECT_EQ(grid.colWidth(1), 1250);
}

TEST_F(GridTest, TypingGoesToTheHandlerOneCharacterAtATime)
{
    addRows(1);
    std::vector<qint16> keys;
    grid.setKeyPressHandler([&keys](qint16& key) { keys.push_back(key); });
    grid.setRow(1);
    grid.setCol(1);
    QTest::keyClicks(&grid, QStringLiteral("a1"));
    // An input method may commit several characters in one event. The handler must still be called
    // once for each, in order.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("xy"));
    QCoreApplication::sendEvent(&grid, &commit);
    EXPECT_EQ(keys, (std::vector<qint16>{'a', '1', 'x', 'y'}));
    EXPECT_EQ(grid.row(), 1); // no type-ahead search moved the current cell
    EXPECT_EQ(grid.col(), 1);
    // The handler only records, so the cell keeps its text: typing changes a cell only through
    // what the handler does.
    EXPECT_EQ(grid.textMatrix(1, 1), QStringLiteral("1"));
}

// A grid in a shown window beside a line edit, with a handler that records every
// character it is given.
class GridKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        // No delete is needed: the layout belongs to window, and adding the grid and the line edit
        // to it makes them children of window, which deletes them.
        grid = new Grid;
        grid->setCols(4);
        grid->setRows(1);
        for (int r = 1; r <= 5; ++r)
            grid->addItem(QStringLiteral("\t%1\ta%1\tb%1").arg(r));
        layout->addWidget(grid);
        next = new QLineEdit;
        layout->addWidget(next);
        grid->setKeyPressHandler([this](qint16& key) { keys.push_back(key); });
        window.resize(500, 400);
        window.show();
        window.activateWindow();
        // A widget gets keyboard focus only in the active window, so the wait must come before
        // setFocus. A failed ASSERT in SetUp skips the test body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        grid->setFocus();
        // Cell (2, 2) has neighbours on every side, so the arrow keys of the tests have somewhere
        // to go.
        grid->setCurrentCell(2, 2);
    }

    // Opens the context menu with the gesture and gives the texts it lists
    // ("[text]" for a disabled command), choosing the one named pick if any.
    QStringList contextMenu(const std::function<void()>& gesture, const QString& pick = {})
    {
        QStringList listed;
        bool shown = false;
        // Queued before the gesture, because a menu may run its own event loop and keep the
        // gesture from returning until it is closed. The timer then fires inside that loop. It
        // captures locals by reference, so it must have fired before this method returns.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            shown = true;
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                listed << (action->isEnabled() ? action->text() : u'[' + action->text() + u']');
                if (action->text() == pick)
                    chosen = action;
            }
            // The menu has to go either way: one running its own loop would never give control
            // back to the gesture.
            if (chosen)
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
            else
                menu->close();
        });
        gesture();
        // If the gesture returned without running a loop, the timer is still waiting and fires
        // here.
        QApplication::processEvents();
        EXPECT_TRUE(shown) << "no menu opened";
        return listed;
    }

    QWidget window;
    Grid* grid = nullptr;
    QLineEdit* next = nullptr;
    std::vector<qint16> keys;
};

TEST_F(GridKeysTest, KeysWithACharacterReachTheHandlerAndTheOthersMoveOrLeave)
{
    QTest::keyClick(grid, Qt::Key_Backspace);
    QTest::keyClick(grid, Qt::Key_Return);
    // Ctrl with a letter types its control code; Ctrl with Alt (AltGr) the character shown.
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    // Sent with its text given, as AltGr and Q yield "@" only on some keyboard layouts.
    QTest::sendKeyEvent(QTest::Click, grid, Qt::Key_Q, QStringLiteral("@"),
                        Qt::ControlModifier | Qt::AltModifier);
    // Backspace is 8, Return 13 and Ctrl+V 22, V being the 22nd letter.
    EXPECT_EQ(keys, (std::vector<qint16>{8, 13, 22, '@'}));
    keys.clear();

    // Delete carries the DEL character on X11, yet it is a key that edits nothing.
    QTest::sendKeyEvent(QTest::Click, grid, Qt::Key_Delete, QString(QChar(0x7f)), Qt::NoModifier);
    QTest::keyClick(grid, Qt::Key_Up);
    QTest::keyClick(grid, Qt::Key_Left);
    QTest::keyClick(grid, Qt::Key_F2);
    EXPECT_TRUE(keys.empty()) << keys.size() << " keys reached the handler";
    // Up and Left did move the current cell, from (2, 2) to (1, 1). They were handled by the view,
    // not lost.
    EXPECT_EQ(grid->row(), 1);
    EXPECT_EQ(grid->col(), 1);
    // With four columns, index cols() + 1 is cell (1, 1), the one now current.
    EXPECT_EQ(allTexts(*grid)[grid->cols() + 1], QStringLiteral("1")) << "no key wrote a cell";

    QTest::keyClick(grid, Qt::Key_Tab); // to the next control
    EXPECT_TRUE(next->hasFocus());
    EXPECT_TRUE(keys.empty());
    // Tab moves the focus without leaving a character in the control that gets it.
    EXPECT_EQ(next->text(), QString());
}

TEST_F(GridKeysTest, ACommandsShortcutIsItsAloneEvenWhileItIsDisabled)
{
    // The window's command, the grid's own, and one of another control that has
    // the focus elsewhere only.
    QAction save(QStringLiteral("Save"));
    save.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // The shortcut keeps Qt's default context, the whole window, so it applies while the grid has
    // the focus.
    window.addAction(&save);
    QAction fill(QStringLiteral("Fill"));
    fill.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    // Works only while the widget holding the action has the focus, which here is the grid.
    fill.setShortcutContext(Qt::WidgetShortcut);
    grid->addAction(&fill);
    QAction elsewhere(QStringLiteral("Elsewhere"));
    elsewhere.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    elsewhere.setShortcutContext(Qt::WidgetShortcut);
    // Added to the window, which doesn't have the focus itself, so this shortcut isn't active
    // while the user types in the grid.
    window.addAction(&elsewhere);
    QSignalSpy saved(&save, &QAction::triggered);
    QSignalSpy filled(&fill, &QAction::triggered);

    for (const bool enabled : {true, false}) {
        save.setEnabled(enabled);
        fill.setEnabled(enabled);
        keys.clear();
        QTest::keyClick(grid, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(grid, Qt::Key_D, Qt::ControlModifier);
        QTest::keyClick(grid, Qt::Key_E, Qt::ControlModifier);
        // Only Ctrl+E gets through, as its control code 5. Ctrl+S and Ctrl+D must not arrive as 19
        // and 4 in the disabled pass either, where Qt triggers no action for them.
        EXPECT_EQ(keys, std::vector<qint16>{5}) << (enabled ? "enabled" : "disabled");
    }
    // One trigger each, from the pass in which the actions were enabled.
    EXPECT_EQ(saved.count(), 1);
    EXPECT_EQ(filled.count(), 1);
}

TEST_F(GridKeysTest, TheMenuKeyAndShiftF10OpenTheContextMenuOfTheGridsCommands)
{
    QAction copy(QStringLiteral("Copy"));
    QAction paste(QStringLiteral("Paste"));
    paste.setEnabled(false);
    grid->addAction(&copy);
    grid->addAction(&paste);
    QSignalSpy copied(&copy, &QAction::triggered);

    // The brackets are put there by contextMenu for a disabled action: it must be listed, not left
    // out.
    const QStringList commands{QStringLiteral("Copy"), QStringLiteral("[Paste]")};
    EXPECT_EQ(contextMenu([&] { QTest::keyClick(grid, Qt::Key_Menu); }), commands);
    EXPECT_EQ(
        contextMenu([&] { QTest::keyClick(grid, Qt::Key_F10, Qt::ShiftModifier); }, QStringLiteral("Copy")),
        commands);
    // The first menu was closed without a choice and the second had Copy clicked, so there is
    // exactly one trigger.
    EXPECT_EQ(copied.count(), 1);
    // A header cell current: the menu still opens.
    grid->setCurrentCell(0, 2);
    // A header cell has no item in the view, so the menu can't depend on there being a current
    // index.
    EXPECT_EQ(contextMenu([&] { QTest::keyClick(grid, Qt::Key_Menu); }), commands);
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(grid->row(), 0);
    EXPECT_EQ(grid->col(), 2);
}

TEST_F(GridKeysTest, TheSelectionIsARectangleOfDataCells)
{
    // Nothing selected: the current cell alone, or nothing for a header cell.
    EXPECT_EQ(grid->selectedCells(), QRect(2, 2, 1, 1));
    // The rectangles here are in grid cells: the column first, then the row, the number of columns
    // and the number of rows. A header cell gives an empty one.
    grid->setCurrentCell(0, 2);
    EXPECT_TRUE(grid->selectedCells().isEmpty());
    grid->setCurrentCell(3, 0);
    EXPECT_TRUE(grid->selectedCells().isEmpty());

    // Shift with the arrow keys, from the current cell.
    grid->setCurrentCell(2, 1);
    QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(grid, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(grid->selectedCells(), QRect(1, 2, 2, 3)); // columns 1-2, rows 2-4
    // The current cell is the end that moved: from (2, 1), two steps down and one right lead to
    // (4, 2).
    EXPECT_EQ(grid->row(), 4);
    EXPECT_EQ(grid->col(), 2);

    // A drag with the mouse, from the lower right to the upper left.
    const auto centre = [&](int row, int col) {
        return grid->visualRect(grid->model()->index(row - grid->fixedRows(), col - grid->fixedCols()))
            .center();
    };
    // Starts at the corner the rectangle ends in, so the result must be put in order: from (5, 3)
    // to (3, 2) is columns 2-3 and rows 3-5, with the size still positive.
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, centre(5, 3));
    QTest::mouseMove(grid->viewport(), centre(4, 2));
    QTest::mouseMove(grid->viewport(), centre(3, 2));
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, centre(3, 2));
    EXPECT_EQ(grid->selectedCells(), QRect(2, 3, 2, 3)); // columns 2-3, rows 3-5
    EXPECT_TRUE(keys.empty());

    // Everything selected is every data cell, never a header cell.
    grid->selectAll();
    // Columns 1 to 3 and rows 1 to 5: four columns and six rows less one header of each.
    EXPECT_EQ(grid->selectedCells(), QRect(1, 1, 3, 5));
    // Column 1 becomes a header column, so it must drop out of a selection of everything.
    grid->setFixedCols(2);
    grid->selectAll();
    EXPECT_EQ(grid->selectedCells(), QRect(2, 1, 2, 5));
}

// The grids cut a text that does not fit its cell with "...": such a cell shows its
// whole text as its tooltip, and a cell whose text fits shows none.
struct TipCase {
    const char* name;
    QString text;
    // At fifteen twips to a pixel, 600 gives a column of 40 pixels and 6000 one of 400.
    int columnTwips;
    QString tip; // empty: no tooltip
};

class GridTooltipTest : public ::testing::TestWithParam<TipCase> {
protected:
    // One header row and one data row, so the same cases can be run on a header cell and on a data
    // cell of column 1. The grid must be shown for its cells to have places to hover over.
    GridTooltipTest()
    {
        grid.setCols(3);
        grid.setRows(1);
        grid.addItem(QStringLiteral("\tplaceholder\tshort"));
        grid.resize(400, 200);
        grid.show();
    }

    // Hovers the cell as the user would and returns the tooltip's text as plain text,
    // or nothing when no tooltip shows. Row 0 is the header row.
    QString tipOver(int row, int col)
    {
        // A tooltip left from an earlier call would be taken for this one's. Qt hides tooltips
        // after a short delay, hence the wait for it to be gone.
        QToolTip::hideText();
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
        QWidget* area = grid.viewport();
        QPoint at;
        // The header is a widget of its own with its own viewport, so the event has to go there.
        // The section is the column less the header columns, which means col must be at least
        // fixedCols().
        if (row == 0) {
            area = grid.horizontalHeader()->viewport();
            const int section = col - grid.fixedCols();
            at = QPoint(grid.horizontalHeader()->sectionViewportPosition(section) +
                            grid.horizontalHeader()->sectionSize(section) / 2,
                        grid.horizontalHeader()->height() / 2);
        } else {
            at =
                grid.visualRect(grid.model()->index(row - grid.fixedRows(), col - grid.fixedCols())).center();
        }
        // The event is sent straight to the widget, so there is no waiting for Qt's hover delay.
        QHelpEvent help(QEvent::ToolTip, at, area->mapToGlobal(at));
        QCoreApplication::sendEvent(area, &help);
        if (!QToolTip::isVisible())
            return {};
        // One line, however long the text.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // QTipLabel is the class Qt itself shows tooltips with. It isn't public, so it can
            // only be found by name among the top-level windows.
            if (widget->inherits("QTipLabel") && widget->isVisible()) {
                // Two lines of text would need at least twice the font's height, so anything below
                // that is a single line.
                EXPECT_LT(widget->height(), 2 * widget->fontMetrics().height())
                    << "the tooltip wraps: " << QToolTip::text().toStdString();
            }
        }
        // Read as rich text, the way a tooltip may be, so markup that was escaped comes back as
        // typed, while unescaped tags would vanish and fail the comparison.
        QTextDocument shown;
        shown.setHtml(QToolTip::text());
        return shown.toPlainText();
    }

    Grid grid;
};

TEST_P(GridTooltipTest, ShowsTheWholeTextOnlyWhenItIsCut)
{
    const TipCase& tipCase = GetParam();
    grid.setColWidth(1, tipCase.columnTwips);
    grid.setRow(1);
    grid.setCol(1);
    grid.setText(tipCase.text);

    EXPECT_EQ(tipOver(1, 1), tipCase.tip);
    // The text beside it is "short" and its column keeps the width it had, so the tooltip depends
    // on the cell and not on the row.
    EXPECT_EQ(tipOver(1, 2), QString()); // its neighbour fits
}

TEST_P(GridTooltipTest, ShowsTheWholeHeaderTextOnlyWhenItIsCut)
{
    const TipCase& tipCase = GetParam();
    grid.setColWidth(1, tipCase.columnTwips);
    grid.setRow(0);
    grid.setCol(1);
    grid.setText(tipCase.text);
    // The neighbouring title is given a short text of its own, so the second check is on a header
    // that holds something and still fits.
    grid.setCol(2);
    grid.setText(QStringLiteral("Years"));

    EXPECT_EQ(tipOver(0, 1), tipCase.tip);
    EXPECT_EQ(tipOver(0, 2), QString());
}

// Defined above the instantiation that copies it: objects in one file are initialised in the order
// they are written.
const QString kLongName = QStringLiteral("Harbour View Apartments, Block C, Flat 12");
const QString kThousandsOfDigits = QString(5000, QLatin1Char('9'));

// The same name appears at 1150 twips, where it is cut, and at 6000, where it fits. Of the 5000
// digits the tooltip shows the first 1000 and an ellipsis. Each case runs once on a data cell and
// once on a header cell.
INSTANTIATE_TEST_SUITE_P(
    Cells, GridTooltipTest,
    ::testing::Values(TipCase{"LongNameInANarrowColumn", kLongName, 1150, kLongName},
                      TipCase{"LargeAmountInANarrowColumn", QStringLiteral("123,456,789,012.34"), 600,
                              QStringLiteral("123,456,789,012.34")},
                      TipCase{"MarkupShownAsTyped", QStringLiteral("<b>Bold</b> & Co. Estates Limited"), 600,
                              QStringLiteral("<b>Bold</b> & Co. Estates Limited")},
                      TipCase{"AVeryLongTextByItsBeginning", kThousandsOfDigits, 1150,
                              kThousandsOfDigits.first(1000) + QChar(0x2026)},
                      TipCase{"AShortTextThatFits", QStringLiteral("7200"), 1150, QString()},
                      TipCase{"TheSameNameInAWideColumn", kLongName, 6000, QString()},
                      TipCase{"AnEmptyCell", QString(), 300, QString()}),
    [](const ::testing::TestParamInfo<TipCase>& info) { return std::string(info.param.name); });

TEST_F(GridTooltipTest, FollowsTheTextAsItChanges)
{
    grid.setColWidth(1, 900);
    grid.setRow(1);
    grid.setCol(1);
    grid.setText(kLongName);
    ASSERT_EQ(tipOver(1, 1), kLongName);

    // A short text in the same column: the tooltip of the long name must not stay behind.
    grid.setText(QStringLiteral("Flat 12"));
    EXPECT_EQ(tipOver(1, 1), QString());

    // Now only the width changes, to 10 pixels. The text that just fitted is cut, so the decision
    // must be made at the time of hovering.
    grid.setColWidth(1, 150);
    EXPECT_EQ(tipOver(1, 1), QStringLiteral("Flat 12"));
}

// Every text of the grid, one list a row.
std::vector<QStringList> tableOf(const Grid& grid)
{
    // Kept row by row, so that it compares directly with the plain table of the random edits.
    std::vector<QStringList> table;
    for (int r = 0; r < grid.rows(); ++r) {
        QStringList& texts = table.emplace_back();
        for (int c = 0; c < grid.cols(); ++c)
            texts.append(grid.textMatrix(r, c));
    }
    return table;
}

TEST(GridEditsTest, RandomEditsHoldWhatAPlainTableHolds)
{
    // Every edit, of short texts, long ones (past 65,535 characters) and empty
    // ones, anywhere among the rows (the header row too), must give each cell its
    // own text back, and tell the view of it as the model tester checks.
    Grid grid;
    grid.setCols(5);
    grid.setRows(1);
    QAbstractItemModelTester tester(grid.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The plain table starts with one row of five empty texts, like the grid's header row.
    std::vector<QStringList> table(1, QStringList(5));
    // Adds one row to both sides. The grid must be changed first only in the sense that at is
    // compared with its row count before the new row is in; at the end and in the middle the row
    // takes different ways in.
    const auto addRow = [&](int at, const QString& tabbed) {
        // Rows come at the end through the grid, elsewhere as the document puts them in.
        if (at == grid.rows())
            grid.addItem(tabbed);
        else
            grid.table().insertTextRows(at, {tabbed.split(u'\t')});
        QStringList texts = tabbed.split(u'\t');
        // A text with too few tabs is filled up with empty cells to five, as the grid does for its
        // own row.
        texts.resize(5);
        table.insert(table.begin() + at, texts);
    };
    for (int i = 0; i < 300; ++i)
        addRow(grid.rows(), QStringLiteral("\tRow %1\t%2\t4.5\t").arg(i).arg(i * 7));
    const QString texts[] = {QString(), QStringLiteral("7"), QStringLiteral("Mill Lane"),
                             QStringLiteral("\u00e9\u00e8 \U0001F3E0"), QString(70000, u'z')};
    // The same seed each time, so the step named in a failure can be reached again.
    QRandomGenerator random(20261218);
    for (int step = 0; step < 2000; ++step) {
        const int rows = grid.rows();
        // With one row or none only an insertion is drawn. Above that the values 4 and 5 both go
        // to default, so single cells are written twice as often as each other edit happens.
        switch (random.bounded(rows > 1 ? 6 : 1)) {
        case 0:
            addRow(random.bounded(rows + 1), QStringLiteral("%1\t\tnew").arg(step));
            break;
        case 1: {
            const int row = random.bounded(rows);
            // At most five rows and never past the end. The draw may take the header row, or every
            // row, in which case the next step puts a new row into an empty grid.
            const int count = 1 + random.bounded(std::min(rows - row, 5));
            grid.removeItems(row, count);
            table.erase(table.begin() + row, table.begin() + row + count);
            break;
        }
        case 2: {
            const int from = random.bounded(rows), to = random.bounded(rows);
            grid.moveItem(from, to);
            // Copied before the erase, which would destroy it. Putting it in at to after the erase
            // matches moveItem, whose target is the final place.
            QStringList moved = table[static_cast<std::size_t>(from)];
            table.erase(table.begin() + from);
            table.insert(table.begin() + to, moved);
            break;
        }
        case 3: {
            // The block is two columns wide, so it starts at column 3 at the latest.
            const int row = random.bounded(rows), col = random.bounded(4);
            const QString block[] = {texts[random.bounded(5)], texts[random.bounded(5)]};
            grid.setCells(row, col, 2, block);
            table[static_cast<std::size_t>(row)][col] = block[0];
            table[static_cast<std::size_t>(row)][col + 1] = block[1];
            break;
        }
        default: {
            const int row = random.bounded(rows), col = random.bounded(5);
            const QString& text = texts[random.bounded(5)];
            // The cell may lie in the header row or the header column, which takes the write
            // through the header signals and not the item ones.
            grid.setCurrentCell(row, col);
            grid.setText(text);
            table[static_cast<std::size_t>(row)][col] = text;
            break;
        }
        }
        if (step % 400 == 0) {
            // The full comparison runs only now and then, as it reads every text of the grid. A
            // failure narrows the wrong edit down to the last 400 steps.
            ASSERT_EQ(tableOf(grid), table) << "step " << step;
        }
    }
    EXPECT_EQ(tableOf(grid), table);
}

TEST(GridScaleTest, ThirtyTwoThousandRowsAppendRewriteAndRemoveInBulk)
{
    Grid grid;
    grid.setCols(7);
    grid.setRows(1);
    QAbstractItemModelTester tester(grid.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QList<QStringList> appended;
    // Column 1 holds the row's own number, which later tells which row was left over.
    for (int r = 1; r <= 32767; ++r)
        appended.append({QString(), QString::number(r), QStringLiteral("x")});
    grid.addRows(std::move(appended));
    const std::vector<QString> rewritten(32767, QStringLiteral("y"));
    // One column wide, so the texts run down column 5 from row 1 to row 32767, the last one.
    grid.setCells(1, 5, 1, rewritten);
    EXPECT_EQ(grid.textMatrix(32767, 5), QStringLiteral("y"));
    EXPECT_EQ(grid.model()->rowCount(), 32767);
    // The grid has 32,768 rows with the header, so this takes 32,766 from row 1 on and leaves the
    // header row and the last row.
    grid.removeItems(1, grid.rows() - 2);
    EXPECT_EQ(grid.rows(), 2);
    // The row that was last has moved up to row 1 with its own number, so the removal took the
    // rows before it and not one too many.
    EXPECT_EQ(grid.textMatrix(1, 1), QStringLiteral("32767"));
}

} // namespace
