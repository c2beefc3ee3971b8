#include "loanfixture.h"

#include "common/gridlayout.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace quillmere::test {
namespace {

const QStringList kBlankRow{QString(), QString(), QString(), QString(), QString(), QString()};

class ClearTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        grids.addProperty(QStringLiteral("100000"), QStringLiteral("6"), QStringLiteral("1"),
                          QStringLiteral("8,606.64"));
    }
    void fillTotalsRow()
    {
        for (int c = 1; c <= ResultsCol::Extra; ++c)
            type(grids.totals, 0, c, QStringLiteral("t%1").arg(c));
    }
    void expectClearedTo(int rows)
    {
        EXPECT_EQ(grids.results.rows(), rows);
        if (rows > 1) {
            EXPECT_EQ(rowTexts(grids.results, 1, 1, ResultsCol::Extra), kBlankRow);
        }
        EXPECT_EQ(rowTexts(grids.results, 0, 1, ResultsCol::Extra),
                  (QStringList{"Month", "Balance", "Interest", "Capital", "Payment", "Extra"}));
        EXPECT_EQ(rowTexts(grids.totals, 0, 1, ResultsCol::Extra), kBlankRow);
        EXPECT_EQ(currentCell(grids.totals), Cell(0, ResultsCol::Extra));
    }
    LoanGrids grids;
};

// Twelve months and an extra go in one removal; the row left is the former last
// row, blanked (its column 0, which Clear does not write, shows which row it was).
TEST_F(ClearTest, ShortensTheScheduleToOneBlankRow)
{
    grids.expand();
    grids.typeExtra(3, QStringLiteral("10000"));
    grids.expand();
    type(grids.results, 12, 0, QStringLiteral("last"));
    fillTotalsRow();
    const GridSnapshot info(grids.info);
    QSignalSpy removals(grids.results.model(), &QAbstractItemModel::rowsRemoved);

    grids.clear();

    expectClearedTo(2);
    EXPECT_EQ(grids.results.textMatrix(1, 0), QStringLiteral("last"));
    EXPECT_EQ(currentCell(grids.results), Cell(1, ResultsCol::Extra));
    EXPECT_EQ(removals.count(), 1);
    EXPECT_EQ(GridSnapshot(grids.info), info);
}

TEST_F(ClearTest, TwoRowsAreBlankedWithTheirExtra)
{
    grids.results.addItem(QStringLiteral("\t1\t2\t3\t4\t5\t6"));
    fillTotalsRow();
    grids.clear();
    expectClearedTo(2);
    EXPECT_EQ(currentCell(grids.results), Cell(1, ResultsCol::Extra));
}

TEST_F(ClearTest, ClearTwiceBlanksTheSameCells)
{
    grids.expand();
    grids.clear();
    grids.typeExtra(1, QStringLiteral("500"));
    fillTotalsRow();
    grids.clear();
    expectClearedTo(2);
    EXPECT_EQ(currentCell(grids.results), Cell(1, ResultsCol::Extra));
}

// A schedule that never had a month: only the totals are blanked, and no error.
TEST_F(ClearTest, WithoutRow1BlanksTheTotals)
{
    fillTotalsRow();
    const Cell before = currentCell(grids.results);
    EXPECT_NO_THROW(grids.clear());
    expectClearedTo(1);
    EXPECT_EQ(currentCell(grids.results), before);
}

TEST_F(ClearTest, ThenExpandGivesTheScheduleOfAFreshWindow)
{
    LoanGrids fresh;
    fresh.addProperty(QStringLiteral("100000"), QStringLiteral("6"), QStringLiteral("1"),
                      QStringLiteral("8,606.64"));
    fresh.expand();

    grids.expand();
    grids.typeExtra(5, QStringLiteral("2000"));
    grids.expand();
    grids.expand();
    grids.clear();
    grids.expand();

    EXPECT_EQ(grids.schedule(), fresh.schedule());
    // Row 1 was rewritten rather than appended.
    EXPECT_EQ(currentCell(grids.results), Cell(1, ResultsCol::Payment));
}

// With a term of one month, the run after Clear rewrites the one blank row with
// the month that repays the whole loan, and appends nothing.
TEST_F(ClearTest, ThenExpandWithAOneMonthTermRewritesTheOneRow)
{
    grids.expand();
    grids.clear();
    grids.typeInfo(InfoCol::Years, QStringLiteral("0.08"));
    grids.expand();
    ASSERT_EQ(grids.results.rows(), 2);
    EXPECT_EQ(grids.month(1), (QStringList{"1", "100,000.00", "500.00", "100,000.00", "100,500.00"}));
}

TEST_F(ClearTest, LongestScheduleIsClearedInOneRemoval)
{
    grids.results.setRows(32768);
    grids.expand();
    ASSERT_EQ(grids.results.rows(), 32768);
    QSignalSpy removals(grids.results.model(), &QAbstractItemModel::rowsRemoved);
    grids.clear();
    expectClearedTo(2);
    EXPECT_EQ(removals.count(), 1);
}

} // namespace
} // namespace quillmere::test
