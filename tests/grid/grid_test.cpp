#include "common/error.h"
#include "grid/grid.h"
#include "grid/gridchangelog.h"
#include "grid/gridmodel.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QRandomGenerator>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>

#include <gtest/gtest.h>

using namespace quillmere;

namespace {

// A grid as the schedule is laid out: seven columns, a header row, and a few rows.
class GridTest : public ::testing::Test {
protected:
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

    void addRows(int count)
    {
        for (int i = 0; i < count; ++i)
            grid.addItem(QStringLiteral("\t%1\ta%1\tb%1").arg(grid.rows()));
    }

    Grid grid;
    QAbstractItemModelTester tester{grid.model(), QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(GridTest, AddItemCutsAtTabsFromColumnZero)
{
    grid.addItem(QStringLiteral("\tone\ttwo"));
    grid.addItem(QStringLiteral("zero\t\t\t\t\t\tsix\tseven\teight"));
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
    addRows(5);
    grid.setRows(1);
    EXPECT_EQ(grid.rows(), 1);
    EXPECT_EQ(grid.textMatrix(0, 6), QStringLiteral("H6"));
    grid.flush();
    EXPECT_EQ(grid.model()->rowCount(), 0);
}

TEST_F(GridTest, RemovingRowsMovesTheRowsUnderThemUp)
{
    addRows(5); // rows 1..5 hold a1..a5 in column 2
    grid.removeItem(1);
    ASSERT_EQ(grid.rows(), 5);
    EXPECT_EQ(grid.textMatrix(1, 2), QStringLiteral("a2"));
    grid.removeItems(1, 3);
    ASSERT_EQ(grid.rows(), 2);
    EXPECT_EQ(grid.textMatrix(1, 2), QStringLiteral("a5"));
    EXPECT_EQ(grid.textMatrix(0, 2), QStringLiteral("H2"));
}

// Rows taken from among the header rows: the row below becomes the header row,
// and the view is told of every item row that went.
TEST_F(GridTest, RemovingHeaderRowsKeepsTheModelConsistent)
{
    addRows(5); // the fixture's model tester checks every change
    grid.removeItems(0, 2);
    ASSERT_EQ(grid.rows(), 4);
    EXPECT_EQ(grid.model()->rowCount(), 3);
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
    EXPECT_EQ(grid.textMatrix(1, 3), QStringLiteral("b1"));
    EXPECT_EQ(grid.row(), 2);
    EXPECT_EQ(grid.col(), 3);
}

TEST_F(GridTest, ReadRowGivesTheTextsOfTheCells)
{
    addRows(2);
    QStringView texts[3];
    grid.readRow(2, 1, 3, texts);
    EXPECT_EQ(texts[0], QStringLiteral("2"));
    EXPECT_EQ(texts[1], QStringLiteral("a2"));
    EXPECT_EQ(texts[2], QStringLiteral("b2"));
}

struct RangeCase {
    const char* name;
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
    grid.setRow(1);
    grid.setCol(2);
    try {
        GetParam().call(grid);
        FAIL() << "no error";
    } catch (const GridRangeError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("testGrid"))) << e.what();
    }
    EXPECT_EQ(grid.rows(), 3);
    EXPECT_EQ(grid.row(), 1);
    EXPECT_EQ(grid.col(), 2);
}

INSTANTIATE_TEST_SUITE_P(Calls, GridRangeTest,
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
                                           RangeCase{"readRow row",
                                                     [](Grid& g) {
                                                         QStringView texts[2];
                                                         g.readRow(3, 0, 2, texts);
                                                     }},
                                           RangeCase{"readRow past the last column",
                                                     [](Grid& g) {
                                                         QStringView texts[2];
                                                         g.readRow(1, 6, 2, texts);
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
                                                         g.removeItems(2, 2);
                                                     }}),
                         [](const auto& info) {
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
    QSet<quint64> seen;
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
    grid.addRows({GridRow{u"", u"two"}});
    expectFresh("addRows of one", 2, 3);
    grid.addRows({GridRow{u"", u"three"}, GridRow{u"", u"four"}});
    expectFresh("addRows", 3, 5);
    grid.insertItem(2, QStringLiteral("\tinserted"));
    expectFresh("insertItem", 2, 3);
    grid.setRows(8);
    expectFresh("setRows growing", 6, 8);
    // Rows removed for good leave their ids unused: new rows get others.
    const quint64 removed = grid.rowId(3);
    grid.removeItem(3);
    EXPECT_EQ(grid.rowOfId(removed), -1);
    grid.setRows(2);
    grid.setRows(5);
    expectFresh("setRows growing after rows went", 2, 5);
    grid.addItem(QString());
    expectFresh("addItem after rows went", 5, 6);
    EXPECT_EQ(grid.rowOfId(removed), -1);
    EXPECT_EQ(grid.rowOfId(0), -1);
}

// More rows than the grid holds, as a long list read at start-up brings, come
// after the grid's own rows, which keep their texts and ids; the view hears of them once.
TEST_F(GridTest, AddRowsOfMoreRowsThanTheGridHoldsComeAfterItsOwn)
{
    addRows(2);
    const QList<quint64> before = idsOf(grid);
    QList<GridRow> rows;
    for (int i = 0; i < 10; ++i)
        rows.append(GridRow{u"", QString::number(100 + i)});
    QSignalSpy inserted(grid.model(), &QAbstractItemModel::rowsInserted);
    grid.addRows(std::move(rows));
    ASSERT_EQ(grid.rows(), 13);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(idsOf(grid).mid(0, 3), before);
    EXPECT_EQ(grid.textMatrix(0, 6), QStringLiteral("H6"));
    EXPECT_EQ(grid.textMatrix(2, 2), QStringLiteral("a2"));
    for (int r = 3; r < 13; ++r) {
        EXPECT_EQ(grid.textMatrix(r, 1), QString::number(97 + r)) << r;
        EXPECT_EQ(grid.rowOfId(grid.rowId(r)), r);
        EXPECT_FALSE(before.contains(grid.rowId(r)));
    }
}

TEST_F(GridTest, AnIdStaysWithItsRowWhileItMovesAndItsCellsAreWritten)
{
    addRows(5);
    const QList<quint64> before = idsOf(grid);
    grid.moveItem(1, 4);
    EXPECT_EQ(idsOf(grid),
              (QList<quint64>{before[0], before[2], before[3], before[4], before[1], before[5]}));
    EXPECT_EQ(grid.rowOfId(before[1]), 4);
    grid.moveItem(5, 1);
    EXPECT_EQ(grid.rowOfId(before[5]), 1);
    EXPECT_EQ(grid.textMatrix(1, 1), QStringLiteral("5"));
    const QList<quint64> moved = idsOf(grid);
    grid.setRow(2);
    grid.setCol(3);
    grid.setText(QStringLiteral("written"));
    const QString block[] = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                             QStringLiteral("d")};
    grid.setCells(3, 1, 2, block);
    grid.setRows(1);
    EXPECT_EQ(idsOf(grid), moved.first(1));
}

TEST_F(GridTest, UndoGivesARemovedRowItsIdBackAndRedoAnInsertedRowTheIdItHad)
{
    addRows(4);
    const QList<quint64> before = idsOf(grid);
    GridChangeLog removal;
    grid.setChangeLog(&removal);
    grid.removeItems(2, 2);
    grid.setChangeLog(nullptr);
    grid.undoChange(removal);
    EXPECT_EQ(idsOf(grid), before);

    GridChangeLog insertion;
    grid.setChangeLog(&insertion);
    grid.insertItem(1, QStringLiteral("\tnew"));
    grid.addItem(QStringLiteral("\tlast"));
    grid.setChangeLog(nullptr);
    const QList<quint64> inserted = idsOf(grid);
    grid.undoChange(insertion);
    EXPECT_EQ(idsOf(grid), before);
    grid.redoChange(insertion);
    EXPECT_EQ(idsOf(grid), inserted);
    // Ids replayed are not given again.
    grid.addItem(QString());
    EXPECT_FALSE(inserted.contains(grid.rowId(grid.rows() - 1)));
}

// Rows of a record whose texts are made when read, counting how many were made.
class CountingRows final : public SharedRows {
public:
    explicit CountingRows(QString tag) : m_tag(std::move(tag)) {}
    QString text(int index, int col) const override
    {
        ++made;
        return QStringLiteral("%1%2.%3").arg(m_tag).arg(index).arg(col);
    }
    bool sameRow(int index, const SharedRows& other, int otherIndex) const override
    {
        const auto* rows = dynamic_cast<const CountingRows*>(&other);
        return rows && rows->m_tag == m_tag && index == otherIndex;
    }
    mutable int made = 0;

private:
    QString m_tag;
};

TEST_F(GridTest, SharedRowsMakeTheirTextsWhenReadAndAWrittenCellKeepsItsOwn)
{
    const auto record = std::make_shared<CountingRows>(QStringLiteral("r"));
    QList<GridRow> rows;
    for (int i = 0; i < 1000; ++i) {
        GridRow row{u"", u"", u"", u"", u"", u"", u"own"};
        row.share(record, i, 1, 5);
        rows.append(row);
    }
    grid.addRows(std::move(rows));
    EXPECT_LT(record->made, 200) << "only the rows in view are drawn";
    EXPECT_EQ(grid.textMatrix(1000, 5), QStringLiteral("r999.5"));
    EXPECT_EQ(grid.textMatrix(1000, 6), QStringLiteral("own"));
    EXPECT_EQ(grid.cellText(1000, 5), QStringView()) << "a shared cell has no text of its own";
    int index = -1;
    EXPECT_EQ(grid.sharedRow(1000, 5, &index), record.get());
    EXPECT_EQ(index, 999);
    EXPECT_EQ(grid.sharedRow(1000, 6, &index), nullptr);
    EXPECT_EQ(grid.model()->data(grid.model()->index(0, 0)).toString(), QStringLiteral("r0.1"));

    // Typing into a shared cell makes the text its own; undo brings the shared row back.
    GridChangeLog typing, more;
    grid.setCurrentCell(2, 3);
    grid.setChangeLog(&typing);
    grid.setText(grid.text() + QStringLiteral("7"));
    grid.setChangeLog(&more);
    grid.setText(grid.text() + QStringLiteral("8"));
    grid.setChangeLog(nullptr);
    typing.append(std::move(more));
    int row = 0, col = 0;
    EXPECT_TRUE(typing.singleCell(row, col)) << "typing into one cell stays one cell's change";
    EXPECT_EQ(grid.textMatrix(2, 3), QStringLiteral("r1.378"));
    EXPECT_EQ(grid.cellText(2, 3), QStringLiteral("r1.378"));
    EXPECT_EQ(grid.sharedRow(2, 3, &index), nullptr);
    EXPECT_EQ(grid.textMatrix(2, 4), QStringLiteral("r1.4")) << "the other cells still show the record";
    grid.undoChange(typing);
    EXPECT_EQ(grid.textMatrix(2, 3), QStringLiteral("r1.3"));
    EXPECT_EQ(grid.sharedRow(2, 3, &index), record.get());
    grid.redoChange(typing);
    EXPECT_EQ(grid.textMatrix(2, 3), QStringLiteral("r1.378"));

    // Writing the text a shared cell shows changes nothing.
    GridChangeLog same;
    grid.setChangeLog(&same);
    grid.setCurrentCell(3, 2);
    grid.setText(QStringLiteral("r2.2"));
    grid.setChangeLog(nullptr);
    EXPECT_TRUE(same.isEmpty());
}

TEST_F(GridTest, SharingCellsWritesOnlyTheRowsThatShowOtherTexts)
{
    addRows(4);
    const auto first = std::make_shared<CountingRows>(QStringLiteral("a"));
    grid.shareCells(1, 4, 1, 2, first, 0);
    EXPECT_EQ(grid.textMatrix(4, 2), QStringLiteral("a3.2"));
    EXPECT_EQ(grid.textMatrix(4, 3), QStringLiteral("b4")) << "the cells outside keep their texts";
    grid.setCurrentCell(2, 1);
    grid.setText(QStringLiteral("typed"));

    // The same texts again: only the row whose cell was typed into is written.
    GridChangeLog again;
    grid.setChangeLog(&again);
    grid.shareCells(1, 4, 1, 2, std::make_shared<CountingRows>(QStringLiteral("a")), 0);
    grid.setChangeLog(nullptr);
    ASSERT_EQ(again.notes().size(), 1U);
    EXPECT_EQ(again.notes().front().row, 2);
    EXPECT_EQ(again.notes().front().rows.size(), 1);
    EXPECT_EQ(grid.textMatrix(2, 1), QStringLiteral("a1.1"));

    GridChangeLog other;
    grid.setChangeLog(&other);
    grid.shareCells(1, 4, 1, 2, std::make_shared<CountingRows>(QStringLiteral("c")), 0);
    grid.setChangeLog(nullptr);
    EXPECT_EQ(grid.textMatrix(3, 1), QStringLiteral("c2.1"));
    grid.undoChange(other);
    EXPECT_EQ(grid.textMatrix(3, 1), QStringLiteral("a2.1"));
    EXPECT_EQ(grid.textMatrix(3, 3), QStringLiteral("b3"));
    EXPECT_THROW(grid.shareCells(4, 2, 1, 2, first, 0), GridRangeError);
}

TEST(GridEmptyTest, CurrentCellOfAnEmptyGridIsAnError)
{
    Grid grid;
    EXPECT_THROW((void)grid.text(), GridRangeError);
    EXPECT_THROW(grid.setText(QStringLiteral("x")), GridRangeError);
}

TEST_F(GridTest, BulkWritesReachTheViewAsOneChangeAndLeaveTheCurrentCell)
{
    addRows(100);
    grid.setRow(3);
    grid.setCol(2);
    QSignalSpy changed(grid.model(), &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(grid.model(), &QAbstractItemModel::rowsInserted);
    std::vector<QString> block;
    for (int r = 1; r <= 100; ++r) {
        for (int c = 1; c <= 5; ++c)
            block.push_back(QStringLiteral("%1/%2").arg(r).arg(c));
    }
    grid.setCells(1, 1, 5, block);
    grid.addRows(QList<GridRow>(50, GridRow{u"new", u"new", u"new"}));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(grid.model()->rowCount(), 150);
    EXPECT_EQ(grid.model()->data(grid.model()->index(99, 4)).toString(), QStringLiteral("100/5"));
    EXPECT_EQ(grid.textMatrix(150, 0), QStringLiteral("new"));
    EXPECT_EQ(grid.textMatrix(150, 3), QString());
    EXPECT_EQ(grid.row(), 3);
    EXPECT_EQ(grid.col(), 2);

    // A block that does not fit writes nothing.
    EXPECT_THROW(grid.setCells(149, 1, 5, block), GridRangeError);
    EXPECT_EQ(grid.textMatrix(149, 1), QStringLiteral("new"));
    // One typed cell is one change, there and then.
    grid.setText(QStringLiteral("typed"));
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(GridTest, ACellOfMillionsOfCharactersDrawsItsBeginningAndKeepsItsText)
{
    // Laying out the whole of such a text held the window for tens of seconds.
    addRows(3);
    const QString huge = QStringLiteral("Flat 1, ") + QString(10'000'000, u'w');
    // A character of two UTF-16 units across the cut is not split.
    const QString pair =
        QString(GridModel::kLongestDrawnText - 1, u'a') + QStringLiteral("\U0001F3E0 and on");
    grid.setCurrentCell(1, 2);
    grid.setText(huge);
    grid.setCurrentCell(2, 2);
    grid.setText(pair);
    grid.show();
    QElapsedTimer timer;
    timer.start();
    (void)grid.grab();
    const qint64 ms = timer.elapsed();
    EXPECT_LT(ms, 5000) << "drawing took " << ms << " ms";

    const auto drawn = [&](int row) {
        return grid.model()->index(row - 1, 1).data().toString();
    };
    EXPECT_EQ(drawn(1).size(), GridModel::kLongestDrawnText + 1);
    EXPECT_EQ(drawn(1), huge.first(GridModel::kLongestDrawnText) + QChar(0x2026));
    EXPECT_EQ(drawn(2), pair.first(GridModel::kLongestDrawnText - 1) + QChar(0x2026));
    EXPECT_EQ(grid.textMatrix(1, 2), huge);
    EXPECT_EQ(grid.textMatrix(2, 2), pair);
    EXPECT_EQ(drawn(3), QStringLiteral("a3")); // a short text is drawn whole
}

TEST_F(GridTest, HeaderCellsAreTheViewsHeaders)
{
    addRows(2);
    grid.setRow(2);
    grid.setCol(0);
    grid.setText(QStringLiteral("side"));
    grid.setRow(0);
    grid.setCol(4);
    grid.setText(QStringLiteral("Renamed"));
    grid.flush();
    QAbstractItemModel* model = grid.model();
    EXPECT_EQ(model->columnCount(), 6);
    EXPECT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Renamed"));
    EXPECT_EQ(model->headerData(1, Qt::Vertical).toString(), QStringLiteral("side"));
    EXPECT_EQ(model->data(model->index(0, 0)).toString(), QStringLiteral("1"));
}

TEST_F(GridTest, TheViewFollowsTheCurrentCell)
{
    addRows(400);
    grid.show();
    grid.setRow(350);
    grid.setCol(2);
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(349, 1));
    EXPECT_TRUE(grid.viewport()->rect().intersects(grid.visualRect(grid.currentIndex())));
    grid.setCurrentCell(20, 3);
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(19, 2));

    grid.setRow(0); // a header cell: the view shows no current item
    EXPECT_FALSE(grid.selectionModel()->hasSelection());
    EXPECT_EQ(grid.row(), 0);
    EXPECT_EQ(grid.col(), 3);
    // Nor does the focus move it there.
    grid.setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.row(), 0);
    EXPECT_FALSE(grid.selectionModel()->hasSelection());
}

TEST_F(GridTest, TheUserPicksTheCurrentCellWithTheMouseButNotAHeader)
{
    addRows(5);
    grid.show();
    grid.flush();
    QCoreApplication::processEvents();
    const QRect cell = grid.visualRect(grid.model()->index(2, 3));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(grid.row(), 3);
    EXPECT_EQ(grid.col(), 4);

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
    QTest::keyClick(&grid, Qt::Key_Down);
    QTest::keyClick(&grid, Qt::Key_Right);
    EXPECT_EQ(grid.row(), 3);
    EXPECT_EQ(grid.col(), 3);
    EXPECT_EQ(grid.textMatrix(3, 3), QStringLiteral("b3"));
}

TEST_F(GridTest, ColumnWidthsAreTwipsAtFifteenToAPixel)
{
    grid.setColWidth(0, 200);
    grid.setColWidth(1, 1250);
    grid.setColWidth(2, 800);
    EXPECT_EQ(grid.verticalHeader()->width(), 13);
    EXPECT_EQ(grid.horizontalHeader()->sectionSize(0), 83);
    EXPECT_EQ(grid.horizontalHeader()->sectionSize(1), 53);
    EXPECT_EQ(grid.colWidth(1), 1250); // read back in twips as set, not from the rounded pixels
    // A column never sized reads back the width it is shown at.
    ASSERT_GT(grid.horizontalHeader()->sectionSize(2), 0);
    EXPECT_NEAR(grid.colWidth(3), grid.horizontalHeader()->sectionSize(2) * 15, 7);
    grid.setCols(8); // widths survive a change of the column count
    EXPECT_EQ(grid.horizontalHeader()->sectionSize(0), 83);

    // The user cannot drag a column's edge in the header to change its width, nor
    // double-click it to fit the contents.
    grid.show();
    QHeaderView* header = grid.horizontalHeader();
    const QPoint edge(header->sectionViewportPosition(1) - 1, header->height() / 2);
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, edge);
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
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("xy"));
    QCoreApplication::sendEvent(&grid, &commit);
    EXPECT_EQ(keys, (std::vector<qint16>{'a', '1', 'x', 'y'}));
    EXPECT_EQ(grid.row(), 1); // no type-ahead search moved the current cell
    EXPECT_EQ(grid.col(), 1);
    EXPECT_EQ(grid.textMatrix(1, 1), QStringLiteral("1"));
}

// The grids cut a text that does not fit its cell with "...": such a cell shows its
// whole text as its tooltip, and a cell whose text fits shows none.
struct TipCase {
    const char* name;
    QString text;
    int columnTwips;
    QString tip; // empty: no tooltip
};

class GridTooltipTest : public ::testing::TestWithParam<TipCase> {
protected:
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
        grid.flush();
        QToolTip::hideText();
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
        QWidget* area = grid.viewport();
        QPoint at;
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
        QHelpEvent help(QEvent::ToolTip, at, area->mapToGlobal(at));
        QCoreApplication::sendEvent(area, &help);
        if (!QToolTip::isVisible())
            return {};
        // One line, however long the text.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->inherits("QTipLabel") && widget->isVisible()) {
                EXPECT_LT(widget->height(), 2 * widget->fontMetrics().height())
                    << "the tooltip wraps: " << QToolTip::text().toStdString();
            }
        }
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
    EXPECT_EQ(tipOver(1, 2), QString()); // its neighbour fits
}

TEST_P(GridTooltipTest, ShowsTheWholeHeaderTextOnlyWhenItIsCut)
{
    const TipCase& tipCase = GetParam();
    grid.setColWidth(1, tipCase.columnTwips);
    grid.setRow(0);
    grid.setCol(1);
    grid.setText(tipCase.text);
    grid.setCol(2);
    grid.setText(QStringLiteral("Years"));

    EXPECT_EQ(tipOver(0, 1), tipCase.tip);
    EXPECT_EQ(tipOver(0, 2), QString());
}

const QString kLongName = QStringLiteral("Harbour View Apartments, Block C, Flat 12");
const QString kThousandsOfDigits = QString(5000, QLatin1Char('9'));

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

    grid.setText(QStringLiteral("Flat 12"));
    EXPECT_EQ(tipOver(1, 1), QString());

    grid.setColWidth(1, 150);
    EXPECT_EQ(tipOver(1, 1), QStringLiteral("Flat 12"));
}

// Every text of the grid, row by row.
std::vector<QStringList> tableOf(const QList<GridRow>& rows)
{
    std::vector<QStringList> table;
    for (const GridRow& row : rows) {
        QStringList& texts = table.emplace_back();
        for (int c = 0; c < row.cols(); ++c)
            texts.append(row.cell(c).toString());
    }
    return table;
}

TEST(GridEditsTest, RandomEditsHoldWhatAPlainTableHoldsAndACopyKeepsItsTexts)
{
    // The texts of a row lie side by side in one string: every edit, of short
    // texts, long ones (past 65,535 characters) and empty ones, must give each
    // cell its own text back; a copy of the rows (the list as saved) keeps the
    // texts it had.
    Grid grid;
    grid.setCols(5);
    grid.setRows(1);
    std::vector<QStringList> table(1, QStringList(5));
    const auto addRow = [&](int at, const QString& tabbed) {
        grid.insertItem(at, tabbed);
        QStringList texts = tabbed.split(u'\t');
        texts.resize(5);
        table.insert(table.begin() + at, texts);
    };
    for (int i = 0; i < 300; ++i)
        addRow(grid.rows(), QStringLiteral("\tRow %1\t%2\t4.5\t").arg(i).arg(i * 7));
    QList<GridRow> saved = grid.allRows();
    EXPECT_TRUE(saved.isSharedWith(grid.allRows())) << "a copy shares the rows";
    std::vector<QStringList> savedTable = table;
    const QString texts[] = {QString(), QStringLiteral("7"), QStringLiteral("Mill Lane"),
                             QStringLiteral("\u00e9\u00e8 \U0001F3E0"), QString(70000, u'z')};
    QRandomGenerator random(20261218);
    for (int step = 0; step < 2000; ++step) {
        const int rows = grid.rows();
        switch (random.bounded(rows > 1 ? 6 : 1)) {
        case 0:
            addRow(random.bounded(rows + 1), QStringLiteral("%1\t\tnew").arg(step));
            break;
        case 1: {
            const int row = random.bounded(rows);
            const int count = 1 + random.bounded(std::min(rows - row, 5));
            grid.removeItems(row, count);
            table.erase(table.begin() + row, table.begin() + row + count);
            break;
        }
        case 2: {
            const int from = random.bounded(rows), to = random.bounded(rows);
            grid.moveItem(from, to);
            QStringList moved = table[static_cast<std::size_t>(from)];
            table.erase(table.begin() + from);
            table.insert(table.begin() + to, moved);
            break;
        }
        case 3: {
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
            grid.setCurrentCell(row, col);
            grid.setText(text);
            table[static_cast<std::size_t>(row)][col] = text;
            break;
        }
        }
        if (step % 400 == 0) { // the list saved now and then
            ASSERT_EQ(tableOf(grid.allRows()), table) << "step " << step;
            ASSERT_EQ(tableOf(saved), savedTable) << "step " << step;
            saved = grid.allRows();
            savedTable = table;
        }
    }
    EXPECT_EQ(tableOf(grid.allRows()), table);
    EXPECT_EQ(tableOf(saved), savedTable);
}

TEST(GridScaleTest, ThirtyTwoThousandRowsAppendRewriteAndRemoveInBulk)
{
    Grid grid;
    grid.setCols(7);
    grid.setRows(1);
    QAbstractItemModelTester tester(grid.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QList<GridRow> appended;
    for (int r = 1; r <= 32767; ++r)
        appended.append(GridRow{u"", QString::number(r), u"x"});
    grid.addRows(std::move(appended));
    const std::vector<QString> rewritten(32767, QStringLiteral("y"));
    grid.setCells(1, 5, 1, rewritten);
    EXPECT_EQ(grid.textMatrix(32767, 5), QStringLiteral("y"));
    EXPECT_EQ(grid.model()->rowCount(), 32767);
    grid.removeItems(1, grid.rows() - 2);
    EXPECT_EQ(grid.rows(), 2);
    EXPECT_EQ(grid.textMatrix(1, 1), QStringLiteral("32767"));
}

} // namespace
