// Calculate Payment, Expand and Clear through the window's buttons: the grids they
// leave on screen, in en_US and de_DE, and where they leave the current cells.

#include "common/cellvalue.h"
#include "common/gridlayout.h"
#include "grid/grid.h"
#include "mainwindow/form1.h"
#include "support/testsupport.h"

#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>

namespace quillmere::test {
namespace {

// Where a grid's current cell stands.
using Cell = std::pair<int, int>;
Cell currentCell(const Grid& grid)
{
    return {grid.row(), grid.col()};
}

// Clicks a cell of a shown grid with the mouse and types the keys into it, after
// as many Backspaces as empty it.
void typeIntoCell(Grid& grid, int row, int col, const QString& keys)
{
    // The view's model holds the cells under and right of the header cells.
    const QModelIndex index = grid.model()->index(row - grid.fixedRows(), col - grid.fixedCols());
    grid.scrollTo(index);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(index).center());
    ASSERT_EQ(currentCell(grid), Cell(row, col));
    for (qsizetype n = grid.text().size(); n > 0; --n)
        QTest::keyClick(&grid, Qt::Key_Backspace);
    for (const QChar c : keys)
        QTest::keyClick(&grid, c.toLatin1());
    ASSERT_EQ(grid.text(), keys);
}

// An amount as en_US shows it, turned into de_DE's form: the comma and the full stop change places.
QString inLocale(const char* locale, const char* text)
{
    QString shown = QString::fromLatin1(text);
    if (std::string(locale) == "de_DE") {
        for (QChar& c : shown)
            c = c == u',' ? u'.' : c == u'.' ? u',' : c;
    }
    return shown;
}

// A loan taken from a fresh window to its schedule through the buttons and the keyboard.
struct LoanCase {
    const char* name;
    const char* firstLine; // the first line of properties.txt
    bool calculate;        // Calculate Payment first
    const char* payment;   // typed into the first row's "Payment" instead, when not null
    int expands;           // Expand this often
    int extraMonth;        // then type the extra into this month's "Extra" and Expand once more
    const char* extra;
    const char* lastRow[5]; // the last schedule row, as en_US shows it
    const char* totals[4];  // interest, capital, payment, extra
    int rows;               // of the schedule, its header included
};

void PrintTo(const LoanCase& c, std::ostream* os)
{
    *os << c.name;
}

class LoanThroughTheWindowTest : public ::testing::TestWithParam<std::tuple<LoanCase, const char*>> {};

TEST_P(LoanThroughTheWindowTest, EndsWithItsTermHoweverOftenItIsExpanded)
{
    const auto& [c, localeName] = GetParam();
    ScopedLocale locale(localeName);
    WindowFixture fixture(QByteArray(c.firstLine) + "\r\nMill Lane Cottage\t240000\t3.85\t20\t1435.45\r\n");
    fixture.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fixture.window.get()));
    Grid& results = fixture.results();

    if (c.calculate)
        fixture.click("cmdCalcPay");
    if (c.payment)
        typeIntoCell(fixture.info(), 1, InfoCol::Payment, QString::fromLatin1(c.payment));
    for (int i = 0; i < c.expands; ++i)
        fixture.click("cmdExpand");
    if (c.extra) {
        typeIntoCell(results, c.extraMonth, ResultsCol::Extra, QString::fromLatin1(c.extra));
        fixture.click("cmdExpand");
    }

    EXPECT_TRUE(fixture.feedback.messages.isEmpty()) << fixture.feedback.messages.join('\n').toStdString();
    ASSERT_EQ(results.rows(), c.rows);
    QStringList lastRow;
    for (const char* text : c.lastRow)
        lastRow << inLocale(localeName, text);
    EXPECT_EQ(rowTexts(results, c.rows - 1, ResultsCol::Month, ResultsCol::Payment), lastRow);
    QStringList totals;
    for (const char* text : c.totals)
        totals << inLocale(localeName, text);
    EXPECT_EQ(rowTexts(fixture.totals(), 0, ResultsCol::Interest, ResultsCol::Extra), totals);
}

// clang-format off
const LoanCase kLoanCases[] = {
    {"OneYearExpandedOnce", "Home\t100000\t6\t1\t", true, nullptr, 1, 0, nullptr,
     {"12", "8,563.86", "42.82", "8,563.86", "8,606.68"}, {"3,279.72", "100,000.00", "103,279.72", "0.00"}, 13},
    {"OneYearExpandedThreeTimes", "Home\t100000\t6\t1\t", true, nullptr, 3, 0, nullptr,
     {"12", "8,563.86", "42.82", "8,563.86", "8,606.68"}, {"3,279.72", "100,000.00", "103,279.72", "0.00"}, 13},
    {"TwentyFiveYears", "Home\t200000\t4.2\t25\t", true, nullptr, 1, 0, nullptr,
     {"300", "1,076.57", "3.77", "1,076.57", "1,080.33"}, {"123,366.45", "200,000.00", "323,366.45", "0.00"}, 301},
    {"TwentyFiveYearsWithAnExtraInMonth12", "Home\t200000\t4.2\t25\t", true, nullptr, 1, 12, "5000",
     {"300", "0.00", "0.00", "0.00", "0.00"}, {"114,961.90", "195,000.00", "314,961.90", "5,000.00"}, 301},
    // The shipped list's first property, with the payment it holds.
    {"HarbourViewAsShipped", "Harbour View\t185000\t4.2\t25\t997.04", false, nullptr, 1, 0, nullptr,
     {"300", "995.30", "3.48", "995.30", "998.78"}, {"114,113.74", "185,000.00", "299,113.74", "0.00"}, 301},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Loans, LoanThroughTheWindowTest,
                         ::testing::Combine(::testing::ValuesIn(kLoanCases),
                                            ::testing::Values("en_US", "de_DE")),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param);
                         });

// A payment typed below the first month's interest would never repay the loan:
// Expand says so, naming the month and both figures, and writes no month.
TEST(LoanThroughTheWindowTest, APaymentBelowTheInterestIsToldAndNoMonthIsWritten)
{
    WindowFixture fixture("Home\t100000\t6\t1\t8606.64\r\n");
    fixture.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fixture.window.get()));
    typeIntoCell(fixture.info(), 1, InfoCol::Payment, QStringLiteral("100"));
    fixture.click("cmdExpand");
    // 100,000.00 × 6 % / 12 = 500.00 interest in month 1, against a payment of 100.00.
    EXPECT_EQ(
        fixture.feedback.messages,
        QStringList{"The schedule stops at month 1: its payment of 100.00 does not exceed its interest of "
                    "500.00, so the loan would never be repaid."});
    EXPECT_EQ(fixture.results().rows(), 1);
}

// The longest schedule the program holds, over a loan repaid over all its months:
// it takes an extra and expands again, and again without a change.
TEST(LoanThroughTheWindowTest, LongestScheduleTakesAnExtraAndExpandsAgain)
{
    WindowFixture fixture("Home\t250000\t0.1\t2730.5834\t\r\n");
    fixture.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fixture.window.get()));
    Grid& results = fixture.results();
    fixture.click("cmdCalcPay");
    fixture.click("cmdExpand");
    ASSERT_EQ(results.rows(), 32768);
    EXPECT_EQ(fixture.totals().textMatrix(0, ResultsCol::Capital), QStringLiteral("250,000.00"));
    EXPECT_EQ(results.textMatrix(32767, ResultsCol::Month), QStringLiteral("32767"));

    typeIntoCell(results, 20000, ResultsCol::Extra, QStringLiteral("100"));
    fixture.click("cmdExpand");
    EXPECT_TRUE(fixture.feedback.messages.isEmpty()) << fixture.feedback.messages.join('\n').toStdString();
    ASSERT_EQ(results.rows(), 32768);
    EXPECT_EQ(results.textMatrix(20000, ResultsCol::Extra), QStringLiteral("100"));
    const QStringList totals = rowTexts(fixture.totals(), 0, ResultsCol::Interest, ResultsCol::Extra);
    EXPECT_EQ(totals[3], QStringLiteral("100.00"));
    EXPECT_EQ(CellValue(totals[1]) + CellValue(totals[3]), 250000.0);

    std::vector<QStringList> schedule;
    for (int r = 0; r < results.rows(); ++r)
        schedule.push_back(rowTexts(results, r, 0, ResultsCol::Extra));
    fixture.click("cmdExpand");
    EXPECT_TRUE(fixture.feedback.messages.isEmpty()) << fixture.feedback.messages.join('\n').toStdString();
    ASSERT_EQ(results.rows(), 32768);
    for (int r = 0; r < results.rows(); ++r)
        ASSERT_EQ(rowTexts(results, r, 0, ResultsCol::Extra), schedule[static_cast<std::size_t>(r)])
            << "row " << r;
    EXPECT_EQ(rowTexts(fixture.totals(), 0, ResultsCol::Interest, ResultsCol::Extra), totals);
}

// The typical use of the window: correct the first property, calculate its payment,
// expand it, add an extra repayment, expand again, save, and clear.
TEST(LoanWindowTest, TypicalUseThroughTheButtons)
{
    WindowFixture fixture(
        "Harbour View Flat\t185000\t4.2\t25\t997.04\r\nMill Lane\t240000\t3.85\t20\t1,435.45\r\n");
    Grid& info = fixture.info();
    Grid& results = fixture.results();
    Grid& totals = fixture.totals();
    type(info, 1, InfoCol::LoanAmount, QStringLiteral("100000"));
    type(info, 1, InfoCol::Rate, QStringLiteral("6"));
    type(info, 1, InfoCol::Years, QStringLiteral("1"));

    fixture.click("cmdCalcPay");
    EXPECT_EQ(info.textMatrix(1, InfoCol::Payment), QStringLiteral("8,606.64"));
    EXPECT_EQ(info.textMatrix(2, InfoCol::Payment), QStringLiteral("1,435.45"));
    EXPECT_EQ(currentCell(info), Cell(1, InfoCol::Payment));

    fixture.click("cmdExpand");
    ASSERT_EQ(results.rows(), 13);
    EXPECT_EQ(rowTexts(results, 1, 1, 5), (QStringList{"1", "100,000.00", "500.00", "8,106.64", "8,606.64"}));
    EXPECT_EQ(rowTexts(results, 12, 1, 5), (QStringList{"12", "8,563.86", "42.82", "8,563.86", "8,606.68"}));
    EXPECT_EQ(rowTexts(totals, 0, 3, 6), (QStringList{"3,279.72", "100,000.00", "103,279.72", "0.00"}));

    type(results, 3, ResultsCol::Extra, QStringLiteral("10000"));
    fixture.click("cmdExpand");
    ASSERT_EQ(results.rows(), 13);
    EXPECT_EQ(rowTexts(results, 3, 1, 6),
              (QStringList{"3", "83,746.19", "418.73", "18,187.91", "8,606.64", "10000"}));
    EXPECT_EQ(rowTexts(results, 11, 1, 5), (QStringList{"11", "6,729.78", "33.65", "6,729.78", "6,763.43"}));
    EXPECT_EQ(rowTexts(totals, 0, 3, 6), (QStringList{"2,829.83", "90,000.00", "102,829.83", "10,000.00"}));
    EXPECT_EQ(currentCell(results), Cell(12, ResultsCol::Payment));

    fixture.click("cmdSave");
    EXPECT_TRUE(fixture.dir.readProperties().startsWith("Harbour View Flat\t100000\t6\t1\t8,606.64\r\n"));

    fixture.click("cmdClear");
    EXPECT_EQ(results.rows(), 2);
    EXPECT_EQ(currentCell(results), Cell(1, ResultsCol::Extra));
    EXPECT_EQ(rowTexts(totals, 0, 1, 6), (QStringList{"", "", "", "", "", ""}));
    EXPECT_TRUE(fixture.feedback.messages.isEmpty()) << fixture.feedback.messages.join('\n').toStdString();

    // A failing command shows its message and leaves the payment as it was.
    type(info, 1, InfoCol::Years, QStringLiteral("0"));
    fixture.click("cmdCalcPay");
    EXPECT_EQ(fixture.feedback.messages, QStringList{"The payment cannot be computed: the term is 0 years."});
    EXPECT_EQ(info.textMatrix(1, InfoCol::Payment), QStringLiteral("8,606.64"));
}

// --- Where the commands leave the current cells ------------------------------------------

const QByteArray kOneYearLoan = "Home\t100000\t6\t1\t8,606.64\r\nOther\t50000\t3\t10\t482.80\r\n"
                                "Third\t70000\t4\t12\t\r\n";

QString messages(const WindowFixture& fixture)
{
    return fixture.feedback.messages.join(u'\n');
}

// Calculate Payment makes the payment it wrote current, whichever cell was; when
// it fails, the current cell stays where it was.
TEST(LoanWindowCurrentCellTest, CalculatePaymentGoesToThePayment)
{
    WindowFixture fixture(kOneYearLoan);
    Grid& info = fixture.info();
    info.setCurrentCell(3, InfoCol::LoanAmount);
    fixture.click("cmdCalcPay");
    EXPECT_EQ(currentCell(info), Cell(1, InfoCol::Payment));
    EXPECT_EQ(info.textMatrix(1, InfoCol::Payment), QStringLiteral("8,606.64"));

    type(info, 1, InfoCol::Years, QStringLiteral("0"));
    info.setCurrentCell(2, InfoCol::Rate);
    fixture.click("cmdCalcPay");
    EXPECT_EQ(fixture.feedback.messages, QStringList{"The payment cannot be computed: the term is 0 years."});
    EXPECT_EQ(currentCell(info), Cell(2, InfoCol::Rate));
}

// Expand leaves the schedule's current cell on the "Payment" cell of the last row
// it rewrote, and where it was when it only appended; the totals' current cell goes
// to their "Extra" cell when the run ends.
TEST(LoanWindowCurrentCellTest, ExpandGoesToTheLastRowRewritten)
{
    WindowFixture fixture(kOneYearLoan);
    Grid& results = fixture.results();
    Grid& totals = fixture.totals();
    // A fresh window leaves the current cell on the last header it wrote.
    ASSERT_EQ(currentCell(results), Cell(0, ResultsCol::Extra));
    totals.setCurrentCell(kTotalsRow, ResultsCol::Interest);

    fixture.click("cmdExpand");
    ASSERT_EQ(results.rows(), 13);
    EXPECT_EQ(currentCell(results), Cell(0, ResultsCol::Extra));
    EXPECT_EQ(currentCell(totals), Cell(kTotalsRow, ResultsCol::Extra));

    results.setCurrentCell(3, ResultsCol::Month);
    fixture.click("cmdExpand");
    EXPECT_EQ(currentCell(results), Cell(12, ResultsCol::Payment));

    // A shorter term over the schedule rewrites every row on screen.
    type(fixture.info(), 1, InfoCol::Years, QStringLiteral("0.5"));
    fixture.click("cmdExpand");
    EXPECT_EQ(currentCell(results), Cell(12, ResultsCol::Payment));
    EXPECT_TRUE(fixture.feedback.messages.isEmpty()) << messages(fixture).toStdString();
}

// A month that fails leaves the current cell on the last month written before it,
// then tells; the totals' current cell stays. An error in the inputs moves nothing.
TEST(LoanWindowCurrentCellTest, ExpandThatFailsStaysBeforeTheFailingMonth)
{
    WindowFixture fixture(kOneYearLoan);
    Grid& info = fixture.info();
    Grid& results = fixture.results();
    Grid& totals = fixture.totals();
    fixture.click("cmdExpand");
    type(info, 1, InfoCol::LoanAmount, QStringLiteral("50000"));
    type(results, 5, ResultsCol::Extra, QStringLiteral("   "));
    totals.setCurrentCell(kTotalsRow, ResultsCol::Capital);

    fixture.click("cmdExpand");
    EXPECT_EQ(fixture.feedback.messages,
              QStringList{"The \u201c"
                          "Extra\u201d of month 5 holds only blanks, not a number."});
    EXPECT_EQ(currentCell(results), Cell(4, ResultsCol::Payment));
    EXPECT_EQ(currentCell(totals), Cell(kTotalsRow, ResultsCol::Capital));

    fixture.feedback.messages.clear();
    type(info, 1, InfoCol::Rate, QStringLiteral("6%"));
    results.setCurrentCell(7, ResultsCol::Balance);
    info.setCurrentCell(2, InfoCol::Name);
    fixture.click("cmdExpand");
    EXPECT_EQ(fixture.feedback.messages,
              QStringList{"The \u201cRate (%)\u201d of the first property row holds \u201c6%\u201d, which is "
                          "not a number."});
    EXPECT_EQ(currentCell(results), Cell(7, ResultsCol::Balance));
    EXPECT_EQ(currentCell(totals), Cell(kTotalsRow, ResultsCol::Capital));
    EXPECT_EQ(currentCell(info), Cell(2, InfoCol::Name));
}

// Clear leaves the schedule's current cell on the "Extra" cell of the one row
// left, and the totals' on their "Extra" cell; a schedule without a month row
// keeps its current cell where it was.
TEST(LoanWindowCurrentCellTest, ClearGoesToTheExtraOfTheRowLeft)
{
    WindowFixture fixture(kOneYearLoan);
    Grid& results = fixture.results();
    Grid& totals = fixture.totals();
    fixture.click("cmdExpand");
    fixture.click("cmdExpand");
    ASSERT_EQ(currentCell(results), Cell(12, ResultsCol::Payment));
    totals.setCurrentCell(kTotalsRow, ResultsCol::Interest);

    fixture.click("cmdClear");
    EXPECT_EQ(results.rows(), 2);
    EXPECT_EQ(currentCell(results), Cell(1, ResultsCol::Extra));
    EXPECT_EQ(currentCell(totals), Cell(kTotalsRow, ResultsCol::Extra));

    // After Clear, Expand rewrites the one row left.
    fixture.click("cmdExpand");
    EXPECT_EQ(currentCell(results), Cell(1, ResultsCol::Payment));
    EXPECT_TRUE(fixture.feedback.messages.isEmpty()) << messages(fixture).toStdString();
}

TEST(LoanWindowCurrentCellTest, ClearWithoutAMonthRowKeepsTheCurrentCell)
{
    WindowFixture fixture("Home\t100000\t6\t0\t8,606.64\r\n");
    Grid& results = fixture.results();
    Grid& totals = fixture.totals();
    // A term of 0 years shows totals and no month.
    fixture.click("cmdExpand");
    ASSERT_EQ(results.rows(), 1);
    results.setCurrentCell(kHeaderRow, ResultsCol::Balance);
    totals.setCurrentCell(kTotalsRow, ResultsCol::Interest);

    fixture.click("cmdClear");
    EXPECT_EQ(currentCell(results), Cell(kHeaderRow, ResultsCol::Balance));
    EXPECT_EQ(currentCell(totals), Cell(kTotalsRow, ResultsCol::Extra));
    EXPECT_EQ(rowTexts(totals, kTotalsRow, 1, ResultsCol::Extra), (QStringList{"", "", "", "", "", ""}));
    EXPECT_TRUE(fixture.feedback.messages.isEmpty()) << messages(fixture).toStdString();
}

} // namespace
} // namespace quillmere::test
