/*
 * Runs one session of the loan window by typing into its grids and clicking its buttons, then
 * reads the cells back. Each click works on what the earlier steps left, so the order matters: the
 * calculated payment feeds the schedule, and the extra typed into that schedule feeds the next
 * one.
 */
#include "loanfixture.h"

#include "common/gridlayout.h"
#include "mainwindow/form1.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

namespace quillmere::test {
namespace {

// The typical use of the window: correct the first property, calculate its payment,
// expand it, add an extra repayment, expand again, save, and clear.
TEST(LoanWindowTest, TypicalUseThroughTheButtons)
{
    WindowFixture fixture(
        "Harbour View Flat\t185000\t4.2\t25\t997.04\r\nMill Lane\t240000\t3.85\t20\t1,435.45\r\n");
    Grid& info = fixture.info();
    Grid& results = fixture.results();
    Grid& totals = fixture.totals();
    LoanGrids::type(info, 1, InfoCol::LoanAmount, QStringLiteral("100000"));
    LoanGrids::type(info, 1, InfoCol::Rate, QStringLiteral("6"));
    LoanGrids::type(info, 1, InfoCol::Years, QStringLiteral("1"));

    fixture.click("cmdCalcPay");
    EXPECT_EQ(info.textMatrix(1, InfoCol::Payment), QStringLiteral("8,606.64"));
    // The second property keeps its loaded payment, as only row 1 is calculated.
    EXPECT_EQ(info.textMatrix(2, InfoCol::Payment), QStringLiteral("1,435.45"));
    EXPECT_EQ(currentCell(info), Cell(1, InfoCol::Payment));

    fixture.click("cmdExpand");
    ASSERT_EQ(results.rows(), 13);
    EXPECT_EQ(rowTexts(results, 1, 1, 5), (QStringList{"1", "100,000.00", "500.00", "8,106.64", "8,606.64"}));
    EXPECT_EQ(rowTexts(results, 12, 1, 5), (QStringList{"12", "8,563.86", "42.82", "8,563.82", "8,606.64"}));
    // Twelve payments of 8,606.64 make 103,279.68. Month 12 repays 8,563.82 of the 8,563.86 owed,
    // so the capital stops 0.04 short of 100,000.
    EXPECT_EQ(rowTexts(totals, 0, 3, 6), (QStringList{"3,279.72", "99,999.96", "103,279.68", "0.00"}));

    LoanGrids::type(results, 3, ResultsCol::Extra, QStringLiteral("10000"));
    fixture.click("cmdExpand");
    ASSERT_EQ(results.rows(), 14);
    // The capital cell includes the extra: 8,606.64 − 418.73 = 8,187.91, plus 10,000 = 18,187.91,
    // while the payment cell leaves it out.
    EXPECT_EQ(rowTexts(results, 3, 1, 6),
              (QStringList{"3", "83,746.19", "418.73", "18,187.91", "8,606.64", "10000"}));
    EXPECT_EQ(rowTexts(results, 11, 1, 5), (QStringList{"11", "6,729.78", "33.65", "6,729.78", "6,763.43"}));
    // Here the capital leaves the extra out but the payments include it: 2,829.83 + 90,000.00 +
    // 10,000.00 = 102,829.83.
    EXPECT_EQ(rowTexts(totals, 0, 3, 6), (QStringList{"2,829.83", "90,000.00", "102,829.83", "10,000.00"}));
    EXPECT_EQ(currentCell(results), Cell(12, ResultsCol::Payment));

    fixture.click("cmdSave");
    EXPECT_TRUE(fixture.dir.readProperties().startsWith("Harbour View Flat\t100000\t6\t1\t8,606.64\r\n"));

    fixture.click("cmdClear");
    EXPECT_EQ(results.rows(), 2);
    EXPECT_EQ(currentCell(results), Cell(1, ResultsCol::Extra));
    EXPECT_EQ(rowTexts(totals, 0, 1, 6), (QStringList{"", "", "", "", "", ""}));
    // Must come before the failing command, whose check expects its message to be the only one.
    EXPECT_TRUE(fixture.feedback.messages.isEmpty()) << fixture.feedback.messages.join('\n').toStdString();

    // A failing command shows its message and leaves the payment as it was.
    LoanGrids::type(info, 1, InfoCol::Years, QStringLiteral("0"));
    fixture.click("cmdCalcPay");
    EXPECT_EQ(fixture.feedback.messages, QStringList{"The payment cannot be computed: the term is 0 years."});
    EXPECT_EQ(info.textMatrix(1, InfoCol::Payment), QStringLiteral("8,606.64"));
}

} // namespace
} // namespace quillmere::test
