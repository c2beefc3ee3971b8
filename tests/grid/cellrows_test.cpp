// The grid's compact cell storage against a plain table of strings: every edit
// gives the same texts, and a copy taken before the edits still holds the texts it
// had (the copy the property list keeps as saved).

#include "grid/cellrows.h"

#include <QRandomGenerator>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

using namespace quillmere;

namespace {

using Table = std::vector<std::vector<QString>>;

// Applies every edit both to the cell rows and to a plain table.
struct Both {
    // The initialiser rows(cols) reads the parameter, not the member of the same name, so it
    // doesn't matter that the member cols is declared, and so set, last.
    explicit Both(int cols) : rows(cols), cols(cols) {}

    // A short list is padded with empty texts in the table and a long one is cut at cols. The cell
    // rows get the list uncut, so appendRow has to come to the same result by itself.
    void append(const QStringList& texts)
    {
        std::vector<QString> row(static_cast<std::size_t>(cols));
        for (int c = 0; c < cols && c < texts.size(); ++c)
            row[static_cast<std::size_t>(c)] = texts[c];
        table.push_back(row);
        const std::vector<QString> given(texts.begin(), texts.end());
        rows.appendRow(std::span<const QString>(given));
    }
    // Numbering goes on from the rows the table has now: row 2 becomes "", "Row 2", "14", "4.5".
    // With five columns the last cell stays empty, and in an emptied table the count starts at 0
    // again.
    void appendNumbered(int count)
    {
        for (int i = 0; i < count; ++i) {
            const int n = static_cast<int>(table.size());
            append(
                {QString(), QStringLiteral("Row %1").arg(n), QString::number(n * 7), QStringLiteral("4.5")});
        }
    }
    void set(int row, int col, const QString& text)
    {
        // Compared before the table is written, since setCell must return true only when the text
        // differs from the one held.
        const bool changed = table[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] != text;
        table[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = text;
        EXPECT_EQ(rows.setCell(row, col, text), changed) << "row " << row << ", column " << col;
        for (int c = 0; c < cols; ++c) { // the row written, every cell of it
            ASSERT_EQ(rows.cell(row, c), table[static_cast<std::size_t>(row)][static_cast<std::size_t>(c)])
                << "row " << row << ", column " << c << " after writing column " << col;
        }
    }
    // The rows taken out are compared with the table while it still has them, so the erase comes
    // last. A failed ASSERT returns from this method only, and then leaves the table uncut.
    void take(int row, int count)
    {
        const CellRows taken = rows.take(row, count);
        ASSERT_EQ(taken.rows(), count);
        for (int r = 0; r < count; ++r) {
            for (int c = 0; c < cols; ++c)
                ASSERT_EQ(taken.cell(r, c),
                          table[static_cast<std::size_t>(row + r)][static_cast<std::size_t>(c)]);
        }
        table.erase(table.begin() + row, table.begin() + row + count);
    }
    // Puts in count new rows before row, built in cell rows of their own.
    void insertNew(int row, int count)
    {
        // Only column 1 gets a text, so both sides need at least two columns.
        CellRows added(cols);
        Table addedTable;
        for (int i = 0; i < count; ++i) {
            std::vector<QString> texts(static_cast<std::size_t>(cols));
            texts[1] = QStringLiteral("new %1 at %2").arg(i).arg(row);
            added.appendRow(std::span<const QString>(texts));
            addedTable.push_back(texts);
        }
        rows.insert(row, std::move(added));
        // Reading added after the move is deliberate: insert must leave its source with no rows.
        EXPECT_EQ(added.rows(), 0);
        table.insert(table.begin() + row, addedTable.begin(), addedTable.end());
    }
    void move(int from, int to)
    {
        // The place to is counted after the row has left: in A, B, C, move(0, 2) leaves B, C and
        // puts A in at 2, giving B, C, A. So the last valid place is the row count before the
        // move, less one.
        CellRows row = rows.take(from, 1);
        rows.insert(to, std::move(row));
        const std::vector<QString> moved = table[static_cast<std::size_t>(from)];
        table.erase(table.begin() + from);
        table.insert(table.begin() + to, moved);
    }
    void setCols(int count)
    {
        // Cells cut off here are gone for good: widening again must give empty ones, as resize
        // does in the table.
        rows.setCols(count);
        for (auto& row : table)
            row.resize(static_cast<std::size_t>(count));
        cols = count;
    }

    CellRows rows;
    Table table;
    int cols;
};

// Reads each row four ways (whole, its middle, cell by cell, and from column 1 on), because a
// wrong start offset can show in one of them and not in another.
void expectHolds(const CellRows& rows, const Table& table, const char* what)
{
    // This must be an ASSERT: with differing row counts the loops below could index past the end
    // of the table.
    ASSERT_EQ(rows.rows(), static_cast<int>(table.size())) << what;
    std::vector<QStringView> whole(static_cast<std::size_t>(rows.cols()));
    for (int r = 0; r < rows.rows(); ++r) {
        rows.readRow(r, 0, rows.cols(), whole.data());
        for (int c = 0; c < rows.cols(); ++c) {
            ASSERT_EQ(whole[static_cast<std::size_t>(c)],
                      table[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)])
                << what << ": row " << r << ", column " << c << " of the whole row";
        }
        // With four columns this reads columns 1 and 2 into places 0 and 1. With two columns or
        // fewer there is no middle to read.
        if (rows.cols() > 2) { // the middle of the row
            rows.readRow(r, 1, rows.cols() - 2, whole.data());
            for (int c = 1; c < rows.cols() - 1; ++c)
                ASSERT_EQ(whole[static_cast<std::size_t>(c - 1)],
                          table[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
        }
        for (int c = 0; c < rows.cols(); ++c) {
            ASSERT_EQ(rows.cell(r, c), table[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)])
                << what << ": row " << r << ", column " << c;
        }
        // A whole row at once, from the second column on, as the schedule's export reads it.
        std::vector<QStringView> read(static_cast<std::size_t>(rows.cols()));
        rows.readRow(r, 1, rows.cols() - 1, read.data());
        for (int c = 1; c < rows.cols(); ++c) {
            ASSERT_EQ(read[static_cast<std::size_t>(c - 1)],
                      table[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)])
                << what << ": readRow, row " << r << ", column " << c;
        }
    }
}

struct EditCase {
    const char* name;
    int rows; // numbered rows to start with, four columns
    std::function<void(Both&)> edit;
};

// GoogleTest finds this by argument lookup and prints the name when a case fails, instead of the
// bytes of the struct.
void PrintTo(const EditCase& c, std::ostream* os)
{
    *os << c.name;
}

const EditCase kEdits[] = {
    {"CellRewrittenLongerThenShorterThenEmpty", 3,
     [](Both& b) {
         b.set(1, 1, QStringLiteral("a text much longer than the one it replaces"));
         b.set(1, 1, QStringLiteral("x"));
         b.set(1, 2, QString());
         b.set(1, 1, QString());
         // Row 2 already holds "4.5" in column 3, so set expects setCell to return false here.
         b.set(2, 3, QStringLiteral("4.5")); // the text it holds: no change
     }},
    {"TextsBeyondAscii", 2,
     [](Both& b) {
         // The last character lies outside the Basic Multilingual Plane and takes two UTF-16
         // units, so lengths in units and in characters differ.
         b.set(0, 1, QStringLiteral("Caf\u00e9 \u2013 \u6771\u4eac \U0001F3E0"));
         b.set(1, 0, QStringLiteral("\u00a0\u202f\u2212"));
         b.set(0, 3, QStringLiteral("\uFEFFstart"));
     }},
    {"RowsLongerThanOneLengthUnitHolds", 4,
     [](Both& b) {
         // Row 2 holds "Row 2", "14" and "4.5": with these, 65,535 characters in
         // all, the most a narrow record holds.
         b.set(2, 1, QString(0xFFFF - 5, u'a'));
         // Now the row goes far past 65,535: 65,530 + 70,000 + 3 characters.
         b.set(2, 2, QString(70000, u'b'));
         b.set(2, 3, QStringLiteral("after"));
         // The long cell shrinks but the row stays over the limit: 65,530 + 11 + 5 = 65,546
         // characters.
         b.set(2, 2, QStringLiteral("short again"));
         b.set(1, 1, QString(0xFFFF + 1, u'c'));
     }},
    {"OneCellRewrittenThousandsOfTimes", 600,
     [](Both& b) {
         for (int i = 0; i < 5000; ++i)
             b.set(300, 2, QString::number(i * 12345));
     }},
    {"RowsTakenAcrossPieces", 2000,
     [](Both& b) {
         // The row count goes from 2000 to 1100, then 1099, then 1094, with rows taken from the
         // middle, the start and the end.
         b.take(300, 900);
         b.take(0, 1);
         b.take(static_cast<int>(b.table.size()) - 5, 5);
     }},
    {"RowsInsertedFewAndMany", 1200,
     [](Both& b) {
         b.insertNew(700, 3);
         b.insertNew(10, 1500);
         b.insertNew(0, 1);
         // A row number equal to the row count is valid and puts the new rows at the end.
         b.insertNew(static_cast<int>(b.table.size()), 600);
         b.insertNew(400, 700); // grows one piece past twice its size
     }},
    {"RowsMovedOneAtATime", 1100,
     [](Both& b) {
         for (int i = 0; i < 700; ++i)
             b.move(0, static_cast<int>(b.table.size()) - 1);
         for (int i = 0; i < 300; ++i)
             b.move(static_cast<int>(b.table.size()) - 1, i * 3);
     }},
    {"EveryRowTakenThenRowsAppended", 900,
     [](Both& b) {
         b.take(0, 900);
         b.appendNumbered(3);
         b.set(2, 1, QStringLiteral("last"));
     }},
    {"ColumnsNarrowedThenWidened", 700,
     [](Both& b) {
         b.setCols(2);
         // Columns 2 to 5 must come back empty, although 2 and 3 held texts before the narrowing.
         b.setCols(6);
         b.set(650, 5, QStringLiteral("new column"));
     }},
};

class CellRowsEditTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(CellRowsEditTest, HoldsWhatAPlainTableHoldsAndACopyKeepsItsTexts)
{
    Both both(4);
    both.appendNumbered(GetParam().rows);
    // Taken before the edit, so any storage the two share must not let the edit show through in
    // the copy.
    const CellRows copy = both.rows;
    const Table before = both.table;

    GetParam().edit(both);

    expectHolds(both.rows, both.table, "the edited rows");
    expectHolds(copy, before, "the copy taken before");
    const bool same = both.rows.cols() == copy.cols() && both.table == before;
    // The arguments are the first row, the first column and the last column. Only columns both
    // sides have can be asked for; when the widths differ the expected answer is false, which
    // holds because columns 2 and 3 were emptied.
    EXPECT_EQ(both.rows.sameTexts(copy, 0, 0, std::min(both.rows.cols(), copy.cols()) - 1), same);
}

INSTANTIATE_TEST_SUITE_P(Edits, CellRowsEditTest, ::testing::ValuesIn(kEdits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CellRowsTest, RandomEditsHoldWhatAPlainTableHolds)
{
    // A fixed seed, so a failing step comes up again when the same build is run again.
    QRandomGenerator random(20261218);
    Both both(5);
    both.appendNumbered(1500);
    CellRows saved = both.rows;
    Table savedTable = both.table;
    const QString texts[] = {QString(), QStringLiteral("7"), QStringLiteral("Mill Lane"),
                             QStringLiteral("\u00e9\u00e8 \U0001F3E0"), QString(300, u'z')};
    for (int step = 0; step < 3000; ++step) {
        const int rows = static_cast<int>(both.table.size());
        // An empty table allows insertion only, as the other edits need a row to work on. Values 3
        // to 5 all fall to default, so about half the edits write a cell.
        switch (random.bounded(rows > 0 ? 6 : 1)) {
        case 0:
            both.insertNew(random.bounded(rows + 1), 1 + random.bounded(random.bounded(10) > 0 ? 3 : 700));
            break;
        case 1: {
            const int row = random.bounded(rows);
            // The count never passes the end: for the last row, rows - row is 1, bounded(1) gives
            // 0 and one row is taken. About one time in ten the bound is 700 rather than 40.
            both.take(row, 1 + random.bounded(std::min(rows - row, random.bounded(10) > 0 ? 40 : 700)));
            break;
        }
        case 2:
            both.move(random.bounded(rows), random.bounded(rows));
            break;
        default:
            both.set(random.bounded(rows), random.bounded(5), texts[random.bounded(5)]);
            break;
        }
        if (step % 500 == 0) { // the list saved now and then
            // Columns 0 to 4 are the whole width, so sameTexts must agree with a full comparison
            // of the tables, whichever way that turns out.
            ASSERT_TRUE(both.rows.sameTexts(saved, 0, 0, 4) == (both.table == savedTable)) << "step " << step;
            saved = both.rows;
            savedTable = both.table;
        }
    }
    expectHolds(both.rows, both.table, "after the edits");
    expectHolds(saved, savedTable, "the copy saved last");
}

TEST(CellRowsTest, SameTextsComparesOnlyTheColumnsAndRowsAsked)
{
    Both both(4);
    both.appendNumbered(3);
    const CellRows copy = both.rows;
    both.set(0, 1, QStringLiteral("header"));
    both.set(2, 0, QStringLiteral("column 0"));
    // Starting at row 1 and column 1 leaves out both changed cells, (0, 1) and (2, 0). Each of the
    // next two calls lets one of them back in.
    EXPECT_TRUE(both.rows.sameTexts(copy, 1, 1, 3));
    EXPECT_FALSE(both.rows.sameTexts(copy, 0, 1, 3));
    EXPECT_FALSE(both.rows.sameTexts(copy, 1, 0, 3));
    both.appendNumbered(1);
    EXPECT_FALSE(both.rows.sameTexts(copy, 1, 1, 3)) << "a row more";
}

} // namespace
