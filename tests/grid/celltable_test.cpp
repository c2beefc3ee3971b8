// A table of cells as a view sees it, on the grid's plain table: which cells are
// items and which are headers, what each role gives, and what every change tells
// the view, header rows put in, taken or moved included.

#include "common/celltable.h"
#include "grid/plaintable.h"
#include "support/printers.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QSize>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using namespace quillmere;

namespace {

// Every announcement of a model, in the order made.
class Announcements {
public:
    // Each connection has m_context as its receiver, so all of them end when this object goes and
    // no lambda is called with a dangling this.
    explicit Announcements(const QAbstractItemModel& model)
    {
        QObject::connect(&model, &QAbstractItemModel::modelReset, &m_context, [this] { m_said << "reset"; });
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &m_context,
                         [this](const QModelIndex&, int first, int last) {
                             // The numbers are the model's item rows, which start after the header
                             // rows, not the rows of the table.
                             m_said << QStringLiteral("inserted %1-%2").arg(first).arg(last);
                         });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &m_context,
                         [this](const QModelIndex&, int first, int last) {
                             m_said << QStringLiteral("removed %1-%2").arg(first).arg(last);
                         });
        QObject::connect(&model, &QAbstractItemModel::rowsMoved, &m_context,
                         [this](const QModelIndex&, int first, int last, const QModelIndex&, int to) {
                             // Here to is the place as Qt counts it, before the row leaves, so a
                             // move down gives one more than the row's final place.
                             m_said << QStringLiteral("moved %1-%2 to %3").arg(first).arg(last).arg(to);
                         });
        QObject::connect(&model, &QAbstractItemModel::layoutChanged, &m_context,
                         [this] { m_said << "layout"; });
        QObject::connect(&model, &QAbstractItemModel::dataChanged, &m_context,
                         [this](const QModelIndex& from, const QModelIndex& to) {
                             m_said << QStringLiteral("data %1,%2-%3,%4")
                                           .arg(from.row())
                                           .arg(from.column())
                                           .arg(to.row())
                                           .arg(to.column());
                         });
        QObject::connect(&model, &QAbstractItemModel::headerDataChanged, &m_context,
                         [this](Qt::Orientation orientation, int first, int last) {
                             m_said << QStringLiteral("header %1 %2-%3")
                                           .arg(orientation == Qt::Horizontal ? QStringLiteral("H")
                                                                              : QStringLiteral("V"))
                                           .arg(first)
                                           .arg(last);
                         });
    }
    // Empties the list as it returns it, so each call gives just what was announced since the one
    // before.
    QStringList take() { return std::exchange(m_said, {}); }

private:
    QObject m_context;
    QStringList m_said;
};

// A header row "", H1, H2, H3 over rows S<r>, a<r>, b<r>, c<r> for r = 1..4.
void fill(PlainTable& table)
{
    // The width is set before the rows go in. The table ends with five rows, 0 to 4, of which row
    // 0 holds the column titles.
    table.setColumnCount(4);
    QList<QStringList> rows{{QString(), QStringLiteral("H1"), QStringLiteral("H2"), QStringLiteral("H3")}};
    for (int r = 1; r <= 4; ++r) {
        rows.append({QStringLiteral("S%1").arg(r), QStringLiteral("a%1").arg(r), QStringLiteral("b%1").arg(r),
                     QStringLiteral("c%1").arg(r)});
    }
    table.insertTextRows(0, rows);
}

// Goes by rows() and not rowCount(), so the header rows' texts are in the result too.
QStringList column(const CellTable& table, int col)
{
    QStringList texts;
    for (int r = 0; r < table.rows(); ++r)
        texts << table.text(r, col);
    return texts;
}

// For the tag "n" and a count of 2 this gives {"Sn1", "n1"} and {"Sn2", "n2"}. The rows are
// narrower than the four-column table; the change cases look only at column 1.
QList<QStringList> rowsOf(const QString& tag, int count)
{
    QList<QStringList> rows;
    for (int i = 1; i <= count; ++i)
        rows.append({QStringLiteral("S%1%2").arg(tag).arg(i), QStringLiteral("%1%2").arg(tag).arg(i)});
    return rows;
}

// One change and all it may announce. The change speaks in table rows and columns, headers
// included, while said holds the numbers the view hears, which count items only.
struct ChangeCase {
    const char* name;
    int fixedRows;
    std::function<void(PlainTable&)> change;
    QStringList said;
    QStringList column1; // the texts of column 1 afterwards
};

void PrintTo(const ChangeCase& c, std::ostream* os)
{
    *os << c.name;
}

class CellTableChangeTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(CellTableChangeTest, TellsTheViewWhatChangedOnce)
{
    const ChangeCase& c = GetParam();
    PlainTable table;
    fill(table);
    // Done before the announcements are recorded, so neither the filling nor a reset from this
    // call gets into the list compared below.
    table.setFixedRows(c.fixedRows);
    // In Fatal mode the tester stops the run as soon as a signal and the model's contents
    // disagree, for instance on a row count that doesn't match an announced insertion.
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::Fatal);
    Announcements announcements(table);
    c.change(table);
    // The whole list is compared, so an announcement too many, a missing one or a different order
    // all fail.
    EXPECT_EQ(announcements.take(), c.said);
    EXPECT_EQ(column(table, 1), c.column1);
    // The difference is negative when fewer rows are left than there are header rows: with every
    // row taken it is 0 - 1, and the view must see 0 rows.
    EXPECT_EQ(table.rowCount(), std::max(table.rows() - table.fixedRows(), 0));
}

// Gives a change that writes texts row by row, width to a row: write(2, 1, 2, {x, y, z, w}) puts x
// and y in row 2 and z and w in row 3, from column 1 on. Everything is captured by value because
// the change runs long after write has returned.
const auto write = [](int row, int col, int width, QStringList texts) {
    return [=](PlainTable& table) {
        const std::vector<QString> cells(texts.begin(), texts.end());
        table.setTexts(row, col, width, cells);
    };
};

QStringList list(std::initializer_list<const char*> texts)
{
    QStringList out;
    for (const char* text : texts)
        out << QString::fromUtf8(text);
    return out;
}

// With one header row and one header column, table cell (2, 1) is item (1, 0), so a block over
// rows 2-3 and columns 1-2 is announced as "data 1,0-2,1". A block touching several areas is
// announced once for each: first the column headers, then the row headers, then the items. The
// corner cell belongs to none of them, so writing it alone announces nothing. Anything that
// changes which rows or columns are headers is a reset, unless no items are left or there were
// none before.
INSTANTIATE_TEST_SUITE_P(
    Changes, CellTableChangeTest,
    ::testing::Values(
        ChangeCase{"ABlockOfDataCells", 1, write(2, 1, 2, list({"x", "y", "z", "w"})), list({"data 1,0-2,1"}),
                   list({"H1", "a1", "x", "z", "a4"})},
        ChangeCase{"HeaderRowCells", 1, write(0, 2, 2, list({"x", "y"})), list({"header H 1-2"}),
                   list({"H1", "a1", "a2", "a3", "a4"})},
        ChangeCase{"SideColumnCells", 1, write(3, 0, 1, list({"x"})), list({"header V 2-2"}),
                   list({"H1", "a1", "a2", "a3", "a4"})},
        ChangeCase{"ABlockOverTheCornerHeadersAndData", 1, write(0, 0, 2, list({"x", "y", "z", "w"})),
                   list({"header H 0-0", "header V 0-0", "data 0,0-0,0"}), list({"y", "w", "a2", "a3", "a4"})},
        ChangeCase{"TheCornerAlone", 1, write(0, 0, 1, list({"x"})), {}, list({"H1", "a1", "a2", "a3", "a4"})},
        ChangeCase{"TheTextsTheCellsHold", 1, write(1, 1, 2, list({"a1", "b1"})), {},
                   list({"H1", "a1", "a2", "a3", "a4"})},
        ChangeCase{"RowsAppended", 1, [](PlainTable& t) { t.insertTextRows(5, rowsOf(QStringLiteral("n"), 2)); },
                   list({"inserted 4-5"}), list({"H1", "a1", "a2", "a3", "a4", "n1", "n2"})},
        ChangeCase{"RowsPutInAmongTheData", 1,
                   [](PlainTable& t) { t.insertTextRows(2, rowsOf(QStringLiteral("n"), 1)); },
                   list({"inserted 1-1"}), list({"H1", "a1", "n1", "a2", "a3", "a4"})},
        ChangeCase{"ARowPutInAboveTheHeaderRow", 1,
                   [](PlainTable& t) { t.insertTextRows(0, rowsOf(QStringLiteral("n"), 1)); }, list({"reset"}),
                   list({"n1", "H1", "a1", "a2", "a3", "a4"})},
        ChangeCase{"RowsIntoAnEmptyTable", 1,
                   [](PlainTable& t) {
                       // Four of the five rows are items, hence "removed 0-3". The header row goes
                       // as well, which the view hears as a change of all three column titles.
                       t.removeTextRows(0, 5);
                       // The first of the three new rows becomes the header row, so only two are
                       // announced as items, followed by the new column titles.
                       t.insertTextRows(0, rowsOf(QStringLiteral("n"), 3));
                   },
                   list({"removed 0-3", "header H 0-2", "inserted 0-1", "header H 0-2"}),
                   list({"n1", "n2", "n3"})},
        ChangeCase{"RowsTakenFromTheData", 1, [](PlainTable& t) { t.removeTextRows(2, 2); },
                   list({"removed 1-2"}), list({"H1", "a1", "a4"})},
        ChangeCase{"TheHeaderRowTaken", 1, [](PlainTable& t) { t.removeTextRows(0, 1); }, list({"reset"}),
                   list({"a1", "a2", "a3", "a4"})},
        ChangeCase{"TheHeaderRowAndTheFirstTaken", 1, [](PlainTable& t) { t.removeTextRows(0, 2); },
                   list({"reset"}), list({"a2", "a3", "a4"})},
        ChangeCase{"EveryRowTaken", 1, [](PlainTable& t) { t.removeTextRows(0, 5); },
                   list({"removed 0-3", "header H 0-2"}), {}},
        // Qt counts the place a row moves to before the row leaves its own.
        ChangeCase{"ARowMovedDown", 1, [](PlainTable& t) { t.moveTextRow(1, 3); }, list({"moved 0-0 to 3"}),
                   list({"H1", "a2", "a3", "a1", "a4"})},
        ChangeCase{"ARowMovedUp", 1, [](PlainTable& t) { t.moveTextRow(4, 2); }, list({"moved 3-3 to 1"}),
                   list({"H1", "a1", "a4", "a2", "a3"})},
        ChangeCase{"ARowMovedToTheHeaderRow", 1, [](PlainTable& t) { t.moveTextRow(3, 0); }, list({"reset"}),
                   list({"a3", "H1", "a1", "a2", "a4"})},
        ChangeCase{"TheHeaderRowMovedDown", 1, [](PlainTable& t) { t.moveTextRow(0, 2); }, list({"reset"}),
                   list({"a1", "a2", "H1", "a3", "a4"})},
        ChangeCase{"ARowMovedToItsOwnPlace", 1, [](PlainTable& t) { t.moveTextRow(2, 2); }, {},
                   list({"H1", "a1", "a2", "a3", "a4"})},
        ChangeCase{"FewerColumns", 1, [](PlainTable& t) { t.setColumnCount(2); }, list({"reset"}),
                   list({"H1", "a1", "a2", "a3", "a4"})},
        ChangeCase{"TwoHeaderRows", 1, [](PlainTable& t) { t.setFixedRows(2); }, list({"reset"}),
                   list({"H1", "a1", "a2", "a3", "a4"})},
        ChangeCase{"AsManyHeaderRowsAsBefore", 1, [](PlainTable& t) { t.setFixedRows(1); }, {},
                   list({"H1", "a1", "a2", "a3", "a4"})},
        ChangeCase{"NoHeaderColumn", 1, [](PlainTable& t) { t.setFixedCols(0); }, list({"reset"}),
                   list({"H1", "a1", "a2", "a3", "a4"})},
        // Two header rows: a row put in or taken between them changes which rows are items.
        ChangeCase{"ARowPutInBetweenTwoHeaderRows", 2,
                   [](PlainTable& t) { t.insertTextRows(1, rowsOf(QStringLiteral("n"), 1)); }, list({"reset"}),
                   list({"H1", "n1", "a1", "a2", "a3", "a4"})},
        ChangeCase{"TheSecondHeaderRowTaken", 2, [](PlainTable& t) { t.removeTextRows(1, 1); },
                   list({"reset"}), list({"H1", "a2", "a3", "a4"})},
        ChangeCase{"TheSecondHeaderRowAndEveryItemTaken", 2, [](PlainTable& t) { t.removeTextRows(1, 4); },
                   list({"removed 0-2", "header H 0-2"}), list({"H1"})},
        ChangeCase{"RowsAfterTheFirstOfTwoHeaderRows", 2,
                   [](PlainTable& t) {
                       // Row 1 is the second header row and rows 2 to 4 are the items, so three
                       // items are announced as removed and one header row is left.
                       t.removeTextRows(1, 4);
                       // The first new row fills the empty place of the second header row. The
                       // other two become items 0 and 1.
                       t.insertTextRows(1, rowsOf(QStringLiteral("n"), 3));
                   },
                   list({"removed 0-2", "header H 0-2", "inserted 0-1", "header H 0-2"}),
                   list({"H1", "n1", "n2", "n3"})},
        // No header row: every row is an item.
        ChangeCase{"ARowPutInFirstWithoutAHeaderRow", 0,
                   [](PlainTable& t) { t.insertTextRows(0, rowsOf(QStringLiteral("n"), 1)); },
                   list({"inserted 0-0"}), list({"n1", "H1", "a1", "a2", "a3", "a4"})},
        ChangeCase{"TheFirstRowTakenWithoutAHeaderRow", 0, [](PlainTable& t) { t.removeTextRows(0, 1); },
                   list({"removed 0-0"}), list({"a1", "a2", "a3", "a4"})},
        ChangeCase{"TheFirstRowMovedWithoutAHeaderRow", 0, [](PlainTable& t) { t.moveTextRow(0, 2); },
                   list({"moved 0-0 to 3"}), list({"a1", "a2", "H1", "a3", "a4"})}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

// What each role gives of a cell, and which cells a view sees as headers.
TEST(CellTableTest, ItemsAreTheCellsPastTheHeadersAndTheHeadersTheFirstRowAndColumn)
{
    // No header counts are set here, so the first half of the test rests on the defaults: one
    // header row and one header column, which leave 4 by 3 items of the 5 by 4 cells.
    PlainTable table;
    fill(table);
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(table.rowCount(), 4);
    EXPECT_EQ(table.columnCount(), 3);
    // An item has no rows under it: the model is a flat table, not a tree.
    EXPECT_EQ(table.rowCount(table.index(0, 0)), 0);
    // Item (1, 2) is table cell (2, 3), one further on in each direction for the headers.
    EXPECT_EQ(table.data(table.index(1, 2)).toString(), QStringLiteral("c2"));
    EXPECT_EQ(table.headerData(2, Qt::Horizontal).toString(), QStringLiteral("H3"));
    EXPECT_EQ(table.headerData(3, Qt::Vertical).toString(), QStringLiteral("S4"));
    // There are three column sections, 0 to 2, and four row sections, 0 to 3. A section past the
    // end gives an invalid value, not an empty text.
    EXPECT_FALSE(table.headerData(3, Qt::Horizontal).isValid());
    EXPECT_FALSE(table.headerData(4, Qt::Vertical).isValid());
    // Headers are never measured, and start at the left.
    EXPECT_EQ(table.headerData(0, Qt::Horizontal, Qt::SizeHintRole).toSize(), QSize(1, 1));
    EXPECT_EQ(table.headerData(0, Qt::Vertical, Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignLeft | Qt::AlignVCenter);
    // Cells are picked and selected, never edited in place.
    EXPECT_EQ(table.flags(table.index(0, 0)),
              Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren);
    // The invalid index is the root of the model, not a cell, so it carries no flags.
    EXPECT_EQ(table.flags(QModelIndex()), Qt::NoItemFlags);
    EXPECT_FALSE(table.data(table.index(0, 0), Qt::ToolTipRole).isValid());

    // With two header rows and no header column, item (0, 0) is table cell (2, 0) and there are 5
    // - 2 = 3 item rows of four columns.
    table.setFixedRows(2);
    table.setFixedCols(0);
    EXPECT_EQ(table.rowCount(), 3);
    EXPECT_EQ(table.columnCount(), 4);
    EXPECT_EQ(table.data(table.index(0, 0)).toString(), QStringLiteral("S2"));
    // Section 1 is table column 1 now that no column is set aside. The second header row isn't an
    // item and doesn't show in the header either.
    EXPECT_EQ(table.headerData(1, Qt::Horizontal).toString(), QStringLiteral("H1")) << "the first row only";
    EXPECT_FALSE(table.headerData(0, Qt::Vertical).isValid());
    // Without a header row there is nothing to take titles from, so the horizontal header gives no
    // value and all five rows are items.
    table.setFixedRows(0);
    EXPECT_FALSE(table.headerData(0, Qt::Horizontal).isValid());
    EXPECT_EQ(table.rowCount(), 5);
    table.setFixedRows(-1); // no fewer than none
    EXPECT_EQ(table.fixedRows(), 0);
}

TEST(CellTableTest, ALongTextIsDrawnCutAndKeptWhole)
{
    PlainTable table;
    fill(table);
    // Ten characters over the limit, so the cut text and the whole one can't be mistaken for each
    // other.
    const QString longText = QString(CellTable::kLongestDrawnText + 10, u'x');
    const std::vector<QString> texts{longText, longText};
    // Just one text, into the title of column 1. The next call covers a row header and an item, so
    // each of the three places a view draws from holds a long text.
    table.setTexts(0, 1, 1, std::span(texts).first(1));
    table.setTexts(2, 0, 2, texts);
    // The ellipsis is added after the limit is reached, so a cut text is one character longer than
    // kLongestDrawnText. Qt::DisplayRole gives this form and Qt::EditRole the whole text.
    const QString drawn = QString(CellTable::kLongestDrawnText, u'x') + QChar(0x2026);
    EXPECT_EQ(table.data(table.index(1, 0)).toString(), drawn);
    EXPECT_EQ(table.data(table.index(1, 0), Qt::EditRole).toString(), longText);
    EXPECT_EQ(table.headerData(0, Qt::Horizontal).toString(), drawn);
    EXPECT_EQ(table.headerData(0, Qt::Horizontal, Qt::EditRole).toString(), longText);
    EXPECT_EQ(table.headerData(1, Qt::Vertical).toString(), drawn);
    EXPECT_EQ(table.headerData(1, Qt::Vertical, Qt::EditRole).toString(), longText);
    // A text of exactly the limit stays as it is: the cut begins one character later.
    EXPECT_EQ(CellTable::drawnText(QString(CellTable::kLongestDrawnText, u'y')),
              QString(CellTable::kLongestDrawnText, u'y'));
}

// Numbers stand at the right of their cells, everything else at the left.
struct AlignCase {
    // UTF-8 bytes, turned into a QString with fromUtf8 in the test, because one of the cases has a
    // character outside ASCII.
    const char* text;
    bool numeric;
};

class CellTableAlignTest : public ::testing::TestWithParam<AlignCase> {};

TEST_P(CellTableAlignTest, NumbersStandToTheRight)
{
    const QString text = QString::fromUtf8(GetParam().text);
    EXPECT_EQ(CellTable::looksNumeric(text), GetParam().numeric);
    PlainTable table;
    fill(table);
    // The braces make a span over the single string, which is written one column wide to table
    // cell (1, 1), the item (0, 0) read next.
    table.setTexts(1, 1, 1, {&text, 1});
    EXPECT_EQ(table.data(table.index(0, 0), Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignVCenter | (GetParam().numeric ? Qt::AlignRight : Qt::AlignLeft));
}

// Grouping commas, a decimal point and either minus sign, the hyphen or U+2212, still make a
// number. A sign without digits doesn't, nor does a text that merely ends in a digit.
INSTANTIATE_TEST_SUITE_P(Texts, CellTableAlignTest,
                         ::testing::Values(AlignCase{"7200", true}, AlignCase{"1,250,000.00", true},
                                           AlignCase{"-5", true}, AlignCase{"\u22125", true},
                                           AlignCase{"", false}, AlignCase{"-", false},
                                           AlignCase{"Prop 1", false}));

TEST(PlainTableTest, ColumnsCutAndGiveEmptyCellsAndRowsKeepTheirIds)
{
    PlainTable table;
    fill(table);
    // The ids are kept from before every change, so that the later checks show they belong to the
    // row and not to its position.
    const QList<quint64> ids{table.rowId(0), table.rowId(1), table.rowId(4)};
    // Five texts for four columns: the fifth has no cell and is dropped, not wrapped or refused.
    table.insertTextRows(5, {{QStringLiteral("S5"), QStringLiteral("a5"), QStringLiteral("b5"),
                              QStringLiteral("c5"), QStringLiteral("past the last column")}});
    EXPECT_EQ(table.text(5, 3), QStringLiteral("c5"));
    table.setColumnCount(2);
    EXPECT_EQ(table.cols(), 2);
    // Widening must not bring back what the narrowing cut. Columns 0 and 1 were never cut, so "a1"
    // is still there.
    table.setColumnCount(4);
    EXPECT_EQ(table.text(1, 1), QStringLiteral("a1"));
    EXPECT_EQ(table.text(1, 2), QString()) << "a column cut off comes back empty";
    EXPECT_EQ(table.text(5, 3), QString());
    EXPECT_EQ((QList<quint64>{table.rowId(0), table.rowId(1), table.rowId(4)}), ids);
    EXPECT_EQ(table.rowOfId(ids[2]), 4);
    // Row 4 goes to place 1 and its id with it, so looking up the same id now gives 1.
    table.moveTextRow(4, 1);
    EXPECT_EQ(table.rowOfId(ids[2]), 1);
    // 0 is no row's id, so the lookup gives -1 for "no such row".
    EXPECT_EQ(table.rowOfId(0), -1);
}

} // namespace
