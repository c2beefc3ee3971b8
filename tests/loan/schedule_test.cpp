#include "loanfixture.h"
#include "randomloans.h"

#include "common/cellvalue.h"
#include "common/gridlayout.h"
#include "loan/loanmath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace quillmere::test {
namespace {

using Row = QStringList;

Row row(int month, const char* balance, const char* interest, const char* capital, const char* payment)
{
    return {QString::number(month), QString::fromLatin1(balance), QString::fromLatin1(interest),
            QString::fromLatin1(capital), QString::fromLatin1(payment)};
}

Row zeroRow(int month)
{
    return row(month, "0.00", "0.00", "0.00", "0.00");
}

// 100000 at 6 % for one year, paying 8,606.64: months 1 to 11 of the schedule on a
// fresh window.
std::vector<Row> oneYearMonths1To11()
{
    return {row(1, "100,000.00", "500.00", "8,106.64", "8,606.64"),
            row(2, "91,893.36", "459.47", "8,147.17", "8,606.64"),
            row(3, "83,746.19", "418.73", "8,187.91", "8,606.64"),
            row(4, "75,558.28", "377.79", "8,228.85", "8,606.64"),
            row(5, "67,329.43", "336.65", "8,269.99", "8,606.64"),
            row(6, "59,059.44", "295.30", "8,311.34", "8,606.64"),
            row(7, "50,748.09", "253.74", "8,352.90", "8,606.64"),
            row(8, "42,395.19", "211.98", "8,394.66", "8,606.64"),
            row(9, "34,000.53", "170.00", "8,436.64", "8,606.64"),
            row(10, "25,563.89", "127.82", "8,478.82", "8,606.64"),
            row(11, "17,085.07", "85.43", "8,521.21", "8,606.64")};
}

std::vector<Row> oneYearMonths1To10()
{
    std::vector<Row> rows = oneYearMonths1To11();
    rows.pop_back();
    return rows;
}

// The last month of the term pays what is left, its balance and interest: a little
// more than the payment, which is the annuity rounded down to the cent.
Row oneYearMonth12()
{
    return row(12, "8,563.86", "42.82", "8,563.86", "8,606.68");
}

const Row kOneYearTotals{"3,279.72", "100,000.00", "103,279.72", "0.00"};

// The same loan with 10000 extra in month 3: months 1 to 10.
std::vector<Row> extraInMonth3Months1To10()
{
    return {row(1, "100,000.00", "500.00", "8,106.64", "8,606.64"),
            row(2, "91,893.36", "459.47", "8,147.17", "8,606.64"),
            row(3, "83,746.19", "418.73", "18,187.91", "8,606.64"),
            row(4, "65,558.28", "327.79", "8,278.85", "8,606.64"),
            row(5, "57,279.43", "286.40", "8,320.24", "8,606.64"),
            row(6, "48,959.19", "244.80", "8,361.84", "8,606.64"),
            row(7, "40,597.34", "202.99", "8,403.65", "8,606.64"),
            row(8, "32,193.69", "160.97", "8,445.67", "8,606.64"),
            row(9, "23,748.02", "118.74", "8,487.90", "8,606.64"),
            row(10, "15,260.12", "76.30", "8,530.34", "8,606.64")};
}

std::vector<Row> concat(std::vector<Row> rows, const std::vector<Row>& more)
{
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

struct ScheduleCase {
    const char* name;
    int expandsBefore;                 // runs before the extras are typed
    std::map<int, const char*> extras; // month -> text typed into its "Extra" cell
    int expandsAfter;                  // runs after the extras are typed
    std::vector<Row> months;           // columns 1 to 5 of rows 1, 2, ...
    Row totals;                        // columns 3 to 6 of the totals row
    Cell resultsCurrent;               // current cell of the schedule afterwards
};

void PrintTo(const ScheduleCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScheduleTest : public ::testing::TestWithParam<ScheduleCase> {
protected:
    void SetUp() override
    {
        grids.addProperty(QStringLiteral("100000"), QStringLiteral("6"), QStringLiteral("1"),
                          QStringLiteral("8,606.64"));
    }
    LoanGrids grids;
};

// 100000 at 6 % for one year, paying 8,606.64, from a window fresh from start-up.
TEST_P(ScheduleTest, WritesEveryMonthAndTheTotals)
{
    const ScheduleCase& c = GetParam();
    for (int i = 0; i < c.expandsBefore; ++i)
        grids.expand();
    for (const auto& [month, text] : c.extras)
        grids.typeExtra(month, QString::fromLatin1(text));
    const GridSnapshot info(grids.info);
    for (int i = 0; i < c.expandsAfter; ++i)
        grids.expand();

    ASSERT_EQ(grids.results.rows(), static_cast<int>(c.months.size()) + 1);
    for (int i = 0; i < static_cast<int>(c.months.size()); ++i) {
        const int month = i + 1;
        EXPECT_EQ(grids.month(month), c.months[static_cast<std::size_t>(i)]) << "month " << month;
        EXPECT_EQ(grids.results.textMatrix(month, 0), QString()) << "month " << month;
        const auto extra = c.extras.find(month);
        EXPECT_EQ(grids.results.textMatrix(month, ResultsCol::Extra),
                  extra == c.extras.end() ? QString() : QString::fromLatin1(extra->second))
            << "month " << month;
    }
    EXPECT_EQ(grids.totalTexts(), c.totals);
    EXPECT_EQ(rowTexts(grids.totals, 0, 0, 2), (QStringList{QString(), QString(), QString()}));
    EXPECT_EQ(currentCell(grids.results), c.resultsCurrent);
    EXPECT_EQ(currentCell(grids.totals), Cell(0, ResultsCol::Extra));
    EXPECT_EQ(GridSnapshot(grids.info), info);
}

INSTANTIATE_TEST_SUITE_P(
    OneYearLoan, ScheduleTest,
    ::testing::Values(
        // Only appended rows: the current cell stays on the "Extra" header.
        ScheduleCase{"FreshWindow",
                     0,
                     {},
                     1,
                     concat(oneYearMonths1To11(), {oneYearMonth12()}),
                     kOneYearTotals,
                     {0, ResultsCol::Extra}},
        // The second run rewrites months 1 to 12 with the same texts and appends nothing.
        ScheduleCase{"ExpandAgain",
                     1,
                     {},
                     1,
                     concat(oneYearMonths1To11(), {oneYearMonth12()}),
                     kOneYearTotals,
                     {12, ResultsCol::Payment}},
        ScheduleCase{"ExpandThreeTimes",
                     1,
                     {},
                     2,
                     concat(oneYearMonths1To11(), {oneYearMonth12()}),
                     kOneYearTotals,
                     {12, ResultsCol::Payment}},
        // Month 11 pays what is left with its interest, and the payment stays lowered.
        ScheduleCase{"ExtraInMonth3",
                     1,
                     {{3, "10000"}},
                     1,
                     concat(extraInMonth3Months1To10(),
                            {row(11, "6,729.78", "33.65", "6,729.78", "6,763.43"), zeroRow(12)}),
                     {"2,829.83", "90,000.00", "102,829.83", "10,000.00"},
                     {12, ResultsCol::Payment}},
        // Of the 20000 typed, the 8,563.86 still owed after month 11's payment is applied.
        ScheduleCase{"ExtraInMonth11BeyondWhatIsOwed",
                     1,
                     {{11, "20000"}},
                     1,
                     concat(oneYearMonths1To10(),
                            {row(11, "17,085.07", "85.43", "17,085.07", "8,606.64"), zeroRow(12)}),
                     {"3,236.90", "91,436.14", "103,236.90", "8,563.86"},
                     {12, ResultsCol::Payment}},
        // The last month of the term pays everything that is left: its extra repays nothing more.
        ScheduleCase{"ExtraInTheLastMonth",
                     3,
                     {{12, "500"}},
                     1,
                     concat(oneYearMonths1To11(), {oneYearMonth12()}),
                     kOneYearTotals,
                     {12, ResultsCol::Payment}},
        // Typed with the grouping and decimals that amounts are shown in.
        ScheduleCase{"ExtraInShownForm",
                     1,
                     {{3, "10,000.00"}},
                     1,
                     concat(extraInMonth3Months1To10(),
                            {row(11, "6,729.78", "33.65", "6,729.78", "6,763.43"), zeroRow(12)}),
                     {"2,829.83", "90,000.00", "102,829.83", "10,000.00"},
                     {12, ResultsCol::Payment}}),
    [](const ::testing::TestParamInfo<ScheduleCase>& info) { return std::string(info.param.name); });

// --- Edge cases of the schedule --------------------------------------------------------

class ScheduleEdgeTest : public ::testing::Test {
protected:
    LoanGrids grids;
};

// A term of no months has no month to append; over the rows on screen, the
// term is already over in month 1, which pays the whole loan.
TEST_F(ScheduleEdgeTest, TermOfZeroYears)
{
    grids.addProperty(QStringLiteral("100000"), QStringLiteral("6"), QStringLiteral("0"),
                      QStringLiteral("8,606.64"));
    grids.expand();
    EXPECT_EQ(grids.results.rows(), 1);
    EXPECT_EQ(grids.totalTexts(), (Row{"0.00", "0.00", "0.00", "0.00"}));

    grids.typeInfo(InfoCol::Years, QStringLiteral("1"));
    grids.expand();
    grids.typeInfo(InfoCol::Years, QStringLiteral("0"));
    grids.expand();
    ASSERT_EQ(grids.results.rows(), 13);
    EXPECT_EQ(grids.month(1), row(1, "100,000.00", "500.00", "100,000.00", "100,500.00"));
    for (int month = 2; month <= 12; ++month)
        EXPECT_EQ(grids.month(month), zeroRow(month));
    EXPECT_EQ(grids.totalTexts(), (Row{"500.00", "100,000.00", "100,500.00", "0.00"}));
}

TEST_F(ScheduleEdgeTest, ZeroLoanShowsZeroInEveryMonth)
{
    grids.addProperty(QStringLiteral("0"), QStringLiteral("6"), QStringLiteral("1"),
                      QStringLiteral("8,606.64"));
    grids.expand();
    ASSERT_EQ(grids.results.rows(), 13);
    for (int month = 1; month <= 12; ++month)
        EXPECT_EQ(grids.month(month), zeroRow(month));
    EXPECT_EQ(grids.totalTexts(), (Row{"0.00", "0.00", "0.00", "0.00"}));
}

TEST_F(ScheduleEdgeTest, NegativeLoanOnAFreshWindowAppendsNothing)
{
    grids.addProperty(QStringLiteral("-100000"), QStringLiteral("6"), QStringLiteral("1"),
                      QStringLiteral("-8,606.64"));
    grids.expand();
    EXPECT_EQ(grids.results.rows(), 1);
    EXPECT_EQ(grids.totalTexts(), (Row{"0.00", "0.00", "0.00", "0.00"}));
    EXPECT_EQ(currentCell(grids.results), Cell(0, ResultsCol::Extra));
    EXPECT_EQ(currentCell(grids.totals), Cell(0, ResultsCol::Extra));
}

// Rows of months that start with a negative balance show the month and plain zeros;
// their extras are read but repay nothing, and no row is appended after them.
TEST_F(ScheduleEdgeTest, NegativeLoanOverAnExistingSchedule)
{
    grids.addProperty(QStringLiteral("100000"), QStringLiteral("6"), QStringLiteral("1"),
                      QStringLiteral("8,606.64"));
    grids.expand();
    grids.typeInfo(InfoCol::LoanAmount, QStringLiteral("-100000"));
    grids.typeExtra(2, QStringLiteral("5000"));
    grids.expand();

    ASSERT_EQ(grids.results.rows(), 13);
    for (int month = 1; month <= 12; ++month) {
        const QString n = QString::number(month);
        EXPECT_EQ(grids.month(month), (Row{n, "0", "0", "0", "0"})) << "month " << month;
    }
    EXPECT_EQ(grids.results.textMatrix(2, ResultsCol::Extra), QStringLiteral("5000"));
    EXPECT_EQ(grids.totalTexts(), (Row{"0.00", "0.00", "0.00", "0.00"}));
    EXPECT_EQ(currentCell(grids.results), Cell(12, ResultsCol::Payment));

    grids.typeExtra(4, QStringLiteral("lots"));
    EXPECT_EQ(errorOf(ErrorKind::CellValue, [&] { grids.expand(); }),
              QStringLiteral("The \u201c"
                             "Extra\u201d of month 4 holds \u201clots\u201d, which is not a number."));
}

// Capital is negative and the balance grows: the payment never covers it, and the
// last month of the term pays all that is owed.
TEST_F(ScheduleEdgeTest, PaymentBelowTheFirstInterest)
{
    grids.addProperty(QStringLiteral("100000"), QStringLiteral("6"), QStringLiteral("1"),
                      QStringLiteral("400"));
    grids.expand();
    ASSERT_EQ(grids.results.rows(), 13);
    EXPECT_EQ(grids.month(1), row(1, "100,000.00", "500.00", "-100.00", "400.00"));
    EXPECT_EQ(grids.month(2), row(2, "100,100.00", "500.50", "-100.50", "400.00"));
    EXPECT_EQ(grids.month(11)[4], QStringLiteral("400.00"));
    EXPECT_EQ(grids.month(12), row(12, "101,127.92", "505.64", "101,127.92", "101,633.56"));
    EXPECT_EQ(grids.totalTexts(), (Row{"6,033.56", "100,000.00", "106,033.56", "0.00"}));
}

TEST_F(ScheduleEdgeTest, ZeroRateRepaysThePaymentAsCapital)
{
    grids.addProperty(QStringLiteral("120000"), QStringLiteral("0"), QStringLiteral("10"),
                      QStringLiteral("1,000.00"));
    grids.expand();
    ASSERT_EQ(grids.results.rows(), 121);
    EXPECT_EQ(grids.month(1), row(1, "120,000.00", "0.00", "1,000.00", "1,000.00"));
    EXPECT_EQ(grids.month(120), row(120, "1,000.00", "0.00", "1,000.00", "1,000.00"));
    EXPECT_EQ(grids.totalTexts(), (Row{"0.00", "120,000.00", "120,000.00", "0.00"}));
    const std::vector<Row> first = grids.schedule();
    grids.expand();
    EXPECT_EQ(grids.schedule(), first);
}

// A shorter term rewrites every row on screen: the loan ends with the new term,
// and the months after it repay nothing, extras included. No row is added or removed.
TEST_F(ScheduleEdgeTest, ShorterTermOverALongerSchedule)
{
    grids.addProperty(QStringLiteral("100000"), QStringLiteral("6"), QStringLiteral("2"),
                      QStringLiteral("8,606.64"));
    grids.expand();
    ASSERT_EQ(grids.results.rows(), 25);
    // Over two years this payment leaves 0.04 for month 13, which pays it off.
    EXPECT_EQ(grids.month(13), row(13, "0.04", "0.00", "0.04", "0.04"));
    EXPECT_EQ(grids.month(14), zeroRow(14));
    grids.typeInfo(InfoCol::Years, QStringLiteral("1"));
    grids.typeExtra(14, QStringLiteral("500"));
    grids.expand();

    ASSERT_EQ(grids.results.rows(), 25);
    EXPECT_EQ(grids.month(12), oneYearMonth12());
    for (int month = 13; month <= 24; ++month)
        EXPECT_EQ(grids.month(month), zeroRow(month));
    EXPECT_EQ(currentCell(grids.results), Cell(24, ResultsCol::Payment));
    EXPECT_EQ(grids.totalTexts(), kOneYearTotals);
}

// A fractional month count is rounded, halves to the even neighbour.
struct MonthCountCase {
    const char* years;
    int months;
};

void PrintTo(const MonthCountCase& c, std::ostream* os)
{
    *os << c.years << " years";
}

class MonthCountTest : public ::testing::TestWithParam<MonthCountCase> {};

TEST_P(MonthCountTest, RoundsHalvesToEven)
{
    LoanGrids grids;
    grids.addProperty(QStringLiteral("100000"), QStringLiteral("6"), QString::fromLatin1(GetParam().years),
                      QStringLiteral("1,000.00"));
    grids.expand();
    // A term below one month appends no month.
    EXPECT_EQ(grids.results.rows(), std::max(GetParam().months, 0) + 1);
}

INSTANTIATE_TEST_SUITE_P(Years, MonthCountTest,
                         ::testing::Values(MonthCountCase{"1.125", 14},        // 13.5
                                           MonthCountCase{"2.5", 30},          // 30
                                           MonthCountCase{"0.125", 2},         // 1.5
                                           MonthCountCase{"0.375", 4},         // 4.5
                                           MonthCountCase{"2.625", 32},        // 31.5
                                           MonthCountCase{"2.875", 34},        // 34.5
                                           MonthCountCase{"-2730.625", -32768} // -32767.5, in range
                                           ),
                         [](const ::testing::TestParamInfo<MonthCountCase>& info) {
                             std::string name = QString::fromLatin1(info.param.years)
                                                    .replace(u'.', u'_')
                                                    .replace(u'-', QStringLiteral("minus"))
                                                    .toStdString();
                             return "Years" + name;
                         });

// --- Errors of the schedule ------------------------------------------------------------

struct ScheduleErrorCase {
    const char* name;
    const char* amount;
    const char* rate;
    const char* years;
    const char* payment;
    ErrorKind kind;
    const char* message;
};

void PrintTo(const ScheduleErrorCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScheduleErrorTest : public ::testing::TestWithParam<ScheduleErrorCase> {};

// An error before the first month writes nothing: the schedule from the last run,
// its totals and the current cells all stay.
TEST_P(ScheduleErrorTest, StopsBeforeTheFirstMonth)
{
    const ScheduleErrorCase& c = GetParam();
    LoanGrids grids;
    grids.addProperty(QStringLiteral("100000"), QStringLiteral("6"), QStringLiteral("1"),
                      QStringLiteral("8,606.64"));
    grids.expand();
    grids.typeExtra(3, QStringLiteral("10000"));
    grids.typeInfo(InfoCol::LoanAmount, QString::fromUtf8(c.amount));
    grids.typeInfo(InfoCol::Rate, QString::fromUtf8(c.rate));
    grids.typeInfo(InfoCol::Years, QString::fromUtf8(c.years));
    grids.typeInfo(InfoCol::Payment, QString::fromUtf8(c.payment));
    const GridSnapshot info(grids.info), results(grids.results), totals(grids.totals);

    EXPECT_EQ(errorOf(c.kind, [&] { grids.expand(); }), QString::fromUtf8(c.message));
    EXPECT_EQ(GridSnapshot(grids.info), info);
    EXPECT_EQ(GridSnapshot(grids.results), results);
    EXPECT_EQ(GridSnapshot(grids.totals), totals);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, ScheduleErrorTest,
    ::testing::Values(
        ScheduleErrorCase{"EmptyAmount", "", "6", "1", "8,606.64", ErrorKind::CellValue,
                          "The \u201cLoan amount\u201d of the first property row is empty."},
        ScheduleErrorCase{"RateNotANumber", "100000", "6%", "1", "8,606.64", ErrorKind::CellValue,
                          "The \u201cRate (%)\u201d of the first property row holds \u201c6%\u201d, which is "
                          "not a number."},
        ScheduleErrorCase{
            "PaymentOfBlanks", "100000", "6", "1", "  ", ErrorKind::CellValue,
            "The \u201cPayment\u201d of the first property row holds only blanks, not a number."},
        ScheduleErrorCase{"YearsNotANumber", "100000", "6", "one", "8,606.64", ErrorKind::CellValue,
                          "The \u201cYears\u201d of the first property row holds \u201cone\u201d, which is "
                          "not a number."},
        // The cells are read in the order amount, rate, payment, years.
        ScheduleErrorCase{"PaymentReadBeforeYears", "100000", "6", "one", "", ErrorKind::CellValue,
                          "The \u201cPayment\u201d of the first property row is empty."},
        ScheduleErrorCase{"TermBeyondADouble", "100000", "6", "1e308", "8,606.64", ErrorKind::Arithmetic,
                          "The term of 1e308 years is too long: a schedule holds at most 32,767 months."},
        ScheduleErrorCase{"TermJustTooLong", "100000", "6", "2730.625", "8,606.64", ErrorKind::Arithmetic,
                          "The term of 2730.625 years is too long: it makes 32,768 months, and a schedule "
                          "holds at most 32,767."},
        ScheduleErrorCase{
            "NegativeTermOutOfRange", "100000", "6", "-2730.75", "8,606.64", ErrorKind::Arithmetic,
            "The term of -2730.75 years is out of range: it makes -32,769 months, and a schedule "
            "counts no fewer than -32,768."},
        // A positive term that makes no whole month, as 0.001 years made an empty
        // schedule without a word.
        ScheduleErrorCase{"TermBelowOneMonth", "100000", "6", "0.001", "8,606.64", ErrorKind::Arithmetic,
                          "The term of 0.001 years is shorter than one month: the schedule counts whole "
                          "months."},
        ScheduleErrorCase{"TermOfNearlyHalfAMonth", "100000", "6", "0.04", "8,606.64", ErrorKind::Arithmetic,
                          "The term of 0.04 years is shorter than one month: the schedule counts whole "
                          "months."},
        ScheduleErrorCase{
            "MonthCountAfterThePayment", "100000", "6", "1e308", "x", ErrorKind::CellValue,
            "The \u201cPayment\u201d of the first property row holds \u201cx\u201d, which is not "
            "a number."}),
    [](const ::testing::TestParamInfo<ScheduleErrorCase>& info) { return std::string(info.param.name); });

TEST(ScheduleWithoutPropertyTest, IsAnErrorThatWritesNothing)
{
    LoanGrids grids;
    const GridSnapshot results(grids.results), totals(grids.totals);
    EXPECT_EQ(
        errorOf(ErrorKind::GridRange, [&] { grids.expand(); }),
        QStringLiteral("The property list is empty: the loan is taken from its first row, and there is no "
                       "such row."));
    EXPECT_EQ(GridSnapshot(grids.results), results);
    EXPECT_EQ(GridSnapshot(grids.totals), totals);
}

// The rows before the failing month stay as written; the failing month's row keeps
// its old texts when the fault comes before it is written, and the totals keep theirs.
class ScheduleMidRunErrorTest : public ScheduleEdgeTest {
protected:
    void SetUp() override
    {
        grids.addProperty(QStringLiteral("100000"), QStringLiteral("6"), QStringLiteral("1"),
                          QStringLiteral("8,606.64"));
        grids.expand();
    }
};

TEST_F(ScheduleMidRunErrorTest, ExtraOfBlanks)
{
    grids.typeInfo(InfoCol::LoanAmount, QStringLiteral("50000"));
    grids.typeExtra(5, QStringLiteral("   "));
    const Row oldMonth5 = grids.month(5);
    const GridSnapshot totals(grids.totals);

    EXPECT_EQ(errorOf(ErrorKind::CellValue, [&] { grids.expand(); }),
              QStringLiteral("The \u201c"
                             "Extra\u201d of month 5 holds only blanks, not a number."));
    EXPECT_EQ(grids.month(1), row(1, "50,000.00", "250.00", "8,356.64", "8,606.64"));
    EXPECT_EQ(grids.month(4)[0], QStringLiteral("4"));
    EXPECT_NE(grids.month(4)[1], QStringLiteral("75,558.28"));
    EXPECT_EQ(grids.month(5), oldMonth5);
    EXPECT_EQ(grids.results.textMatrix(5, ResultsCol::Extra), QStringLiteral("   "));
    EXPECT_EQ(currentCell(grids.results), Cell(4, ResultsCol::Payment));
    EXPECT_EQ(GridSnapshot(grids.totals), totals);
    EXPECT_EQ(grids.results.rows(), 13);
}

TEST_F(ScheduleMidRunErrorTest, InterestOverflowsInMonth2)
{
    grids.typeInfo(InfoCol::Rate, QStringLiteral("1e300"));
    const Row oldMonth2 = grids.month(2);
    const GridSnapshot totals(grids.totals);

    EXPECT_EQ(errorOf(ErrorKind::Arithmetic, [&] { grids.expand(); }),
              QStringLiteral("The schedule cannot be computed: the interest of month 2 is too large."));
    EXPECT_EQ(grids.month(1)[1], QStringLiteral("100,000.00"));
    EXPECT_NE(grids.month(1)[2], QStringLiteral("500.00"));
    EXPECT_EQ(grids.month(2), oldMonth2);
    EXPECT_EQ(currentCell(grids.results), Cell(1, ResultsCol::Payment));
    EXPECT_EQ(GridSnapshot(grids.totals), totals);
}

// The balance update comes after the month is written: that month's row stays written.
TEST(ScheduleBalanceOverflowTest, KeepsTheMonthItFailsAfter)
{
    LoanGrids grids;
    grids.addProperty(QStringLiteral("1e308"), QStringLiteral("0"), QStringLiteral("1"),
                      QStringLiteral("-1e308"));
    grids.totals.setRow(0);
    grids.totals.setCol(3);
    grids.totals.setText(QStringLiteral("old"));
    const GridSnapshot totals(grids.totals);

    EXPECT_EQ(errorOf(ErrorKind::Arithmetic, [&] { grids.expand(); }),
              QStringLiteral("The schedule cannot be computed: the balance after month 1 is too large."));
    ASSERT_EQ(grids.results.rows(), 2);
    EXPECT_EQ(grids.month(1)[0], QStringLiteral("1"));
    EXPECT_EQ(GridSnapshot(grids.totals), totals);
}

// The schedule counts its months in 16 bits: 32,767 month rows are the most a run
// can take, and a schedule of that many expands again.
TEST(ScheduleLengthTest, MonthRowsBeyond32767AreAnError)
{
    LoanGrids grids;
    grids.addProperty(QStringLiteral("100000"), QStringLiteral("6"), QStringLiteral("1"),
                      QStringLiteral("8,606.64"));
    grids.results.setRows(32768);

    grids.expand();

    ASSERT_EQ(grids.results.rows(), 32768);
    EXPECT_EQ(grids.month(12), oneYearMonth12());
    EXPECT_EQ(grids.month(32767), zeroRow(32767));
    EXPECT_EQ(currentCell(grids.results), Cell(32767, ResultsCol::Payment));
    EXPECT_EQ(grids.totalTexts(), kOneYearTotals);

    grids.results.setRows(32769);
    const GridSnapshot results(grids.results), totals(grids.totals);
    EXPECT_EQ(errorOf(ErrorKind::Arithmetic, [&] { grids.expand(); }),
              QStringLiteral("The schedule has 32,768 months, more than the 32,767 it can hold. Clear it to "
                             "start again."));
    EXPECT_EQ(GridSnapshot(grids.results), results);
    EXPECT_EQ(GridSnapshot(grids.totals), totals);
}

// A term longer than the rows on screen is not limited by them.
TEST(ScheduleLengthTest, LongestTermOnAFreshWindow)
{
    LoanGrids grids;
    grids.addProperty(QStringLiteral("100000"), QStringLiteral("6"), QStringLiteral("2730.5833333333335"),
                      QStringLiteral("1,000.00"));
    grids.expand();
    EXPECT_EQ(grids.results.rows(), 32768);
    EXPECT_EQ(grids.month(32767), zeroRow(32767));
    const std::vector<Row> first = grids.schedule();
    grids.expand();
    EXPECT_EQ(grids.schedule(), first);
}

TEST(ScheduleLengthTest, ThirtyYearLoanExpandedTwiceWithAnExtra)
{
    LoanGrids grids;
    grids.addProperty(QStringLiteral("350000"), QStringLiteral("6.5"), QStringLiteral("30"));
    grids.calculate();
    grids.expand();
    grids.typeExtra(100, QStringLiteral("25000"));
    grids.expand();
    EXPECT_EQ(grids.results.rows(), 361);
    EXPECT_EQ(grids.totalTexts()[3], QStringLiteral("25,000.00"));
}

// --- Invariants over many loans ----------------------------------------------------------

double shown(const Grid& grid, int row, int col)
{
    return CellValue(grid.textMatrix(row, col));
}

// For random loans, payments, extras and terms, some shorter than the schedule on
// screen: Expand again on unchanged inputs gives the same grids, the schedule is
// as long as the term or the rows on screen, the totals shown add up, and the
// loan is repaid by the end of its term.
TEST(ScheduleInvariantTest, ExpandTwiceGivesTheSameGridsForRandomLoans)
{
    RandomLoans loans(20240611);
    const LoanRanges ranges{1000, 2000000, 15, 30, true};
    const QLocale locale;

    for (int loanIndex = 0; loanIndex < 300; ++loanIndex) {
        SCOPED_TRACE(loanIndex);
        LoanGrids grids;
        const auto [amount, rate, years] = loans.next(ranges);
        grids.addProperty(locale.toString(amount, 'f', 2), locale.toString(rate, 'f', 2),
                          locale.toString(years, 'f', 3));
        grids.calculate();
        // Now and then a payment of the user's own, too low or too high.
        if (loans.pick(0, 4) == 0) {
            const double payment =
                CellValue(grids.info.textMatrix(1, InfoCol::Payment)) * loans.uniform(0.05, 3);
            grids.typeInfo(InfoCol::Payment, locale.toString(payment, 'f', 2));
        }
        grids.expand();
        const int rowsBefore = grids.results.rows();
        // Now and then another term over the schedule on screen.
        if (loans.pick(0, 3) == 0)
            grids.typeInfo(InfoCol::Years, locale.toString(loans.next(ranges).years, 'f', 3));
        for (int e = loans.pick(0, 3); e > 0; --e) {
            // Extras below 0 are refused (see ScheduleErrorTest).
            const double extra = loans.uniform(1, amount * 0.6);
            grids.typeExtra(loans.pick(1, rowsBefore - 1), locale.toString(extra, 'f', loans.pick(0, 2)));
        }

        grids.expand();
        const GridSnapshot results(grids.results), totals(grids.totals);
        grids.expand();
        ASSERT_EQ(GridSnapshot(grids.results).cells, results.cells);
        ASSERT_EQ(GridSnapshot(grids.totals), totals);
        // The first of the two runs leaves the current cell before the rows it appended.
        if (grids.results.rows() == rowsBefore) {
            ASSERT_EQ(currentCell(grids.results), results.current);
        }

        const int months =
            static_cast<int>(loan::roundHalfToEven(CellValue(grids.info.textMatrix(1, InfoCol::Years)) * 12));
        EXPECT_EQ(grids.results.rows(), std::max(months + 1, rowsBefore));
        const double interest = shown(grids.totals, 0, ResultsCol::Interest);
        const double capital = shown(grids.totals, 0, ResultsCol::Capital);
        const double payments = shown(grids.totals, 0, ResultsCol::Payment);
        const double extra = shown(grids.totals, 0, ResultsCol::Extra);
        // Each total is shown to the cent: their sums differ by at most the rounding of each.
        EXPECT_LE(std::fabs(payments - (interest + capital + extra)), 0.02 + 1e-6);
        EXPECT_LE(std::fabs(capital + extra - amount), 0.01 + 1e-6);
        for (int month = std::max(months + 1, 1); month < grids.results.rows(); ++month)
            ASSERT_EQ(grids.month(month), zeroRow(month));
    }
}

} // namespace
} // namespace quillmere::test
