// Expand on the document: the months it writes over the rows on screen and after
// them, the totals, how many rows it rewrites (where the window puts the current
// cell), and where it stops when it fails.

#include "documentfixture.h"
#include "loan/randomloans.h"

#include "common/cellvalue.h"
#include "common/gridlayout.h"
#include "loan/loanmath.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <algorithm>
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

void addHome(DocumentFixture& f, const char* amount, const char* rate, const char* years, const char* payment)
{
    f.addProperty(QStringLiteral("Home"), QString::fromLatin1(amount), QString::fromLatin1(rate),
                  QString::fromLatin1(years), QString::fromLatin1(payment));
}

// 100000 at 6 % for one year, paying 8,606.64: months 1 to 11 of the schedule on a
// fresh window. Each month's interest is its balance × 0.005 (6 % / 12), its
// capital the payment less the interest, and the next balance this balance less
// the capital: month 1 pays 500.00 interest and 8,606.64 − 500.00 = 8,106.64
// capital, leaving 91,893.36, which owes 459.47 in month 2.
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

// The last month of the term pays what is left, its balance and interest (8,563.86 ×
// 0.005 = 42.82): a little more than the payment, which is the annuity rounded to the cent.
Row oneYearMonth12()
{
    return row(12, "8,563.86", "42.82", "8,563.86", "8,606.68");
}

const Row kOneYearTotals{"3,279.72", "100,000.00", "103,279.72", "0.00"};

// The same loan with 10000 extra in month 3: months 1 to 10. Month 3 repays its
// capital and the extra (8,187.91 + 10,000.00 = 18,187.91), leaving 65,558.28.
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
    int rewritten;                     // rows on screen the last run rewrote
};

void PrintTo(const ScheduleCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScheduleTest : public ::testing::TestWithParam<ScheduleCase> {
protected:
    void SetUp() override { addHome(f, "100000", "6", "1", "8,606.64"); }
    DocumentFixture f;
};

// 100000 at 6 % for one year, paying 8,606.64, from a schedule fresh from start-up.
TEST_P(ScheduleTest, WritesEveryMonthAndTheTotals)
{
    const ScheduleCase& c = GetParam();
    for (int i = 0; i < c.expandsBefore; ++i) {
        f.expand();
    }
    for (const auto& [month, text] : c.extras) {
        f.typeExtra(month, QString::fromLatin1(text));
    }
    const std::vector<QStringList> info = f.cells(f.info);
    int rewritten = -1;
    for (int i = 0; i < c.expandsAfter; ++i) {
        rewritten = f.expand();
    }

    ASSERT_EQ(f.results.rows(), static_cast<int>(c.months.size()) + 1);
    for (int i = 0; i < static_cast<int>(c.months.size()); ++i) {
        const int month = i + 1;
        EXPECT_EQ(f.month(month), c.months[static_cast<std::size_t>(i)]) << "month " << month;
        EXPECT_EQ(f.results.text(month, 0), QString()) << "month " << month;
        const auto extra = c.extras.find(month);
        EXPECT_EQ(f.results.text(month, ResultsCol::Extra),
                  extra == c.extras.end() ? QString() : QString::fromLatin1(extra->second))
            << "month " << month;
    }
    EXPECT_EQ(f.totalTexts(), c.totals);
    EXPECT_EQ(f.rowTexts(f.totals, 0, 0, 2), (QStringList{QString(), QString(), QString()}));
    EXPECT_EQ(rewritten, c.rewritten);
    EXPECT_EQ(f.cells(f.info), info);
}

INSTANTIATE_TEST_SUITE_P(
    OneYearLoan, ScheduleTest,
    ::testing::Values(
        // Only appended rows: none rewritten.
        ScheduleCase{
            "FreshSchedule", 0, {}, 1, concat(oneYearMonths1To11(), {oneYearMonth12()}), kOneYearTotals, 0},
        // The second run rewrites months 1 to 12 with the same texts and appends nothing.
        ScheduleCase{
            "ExpandAgain", 1, {}, 1, concat(oneYearMonths1To11(), {oneYearMonth12()}), kOneYearTotals, 12},
        ScheduleCase{"ExpandThreeTimes",
                     1,
                     {},
                     2,
                     concat(oneYearMonths1To11(), {oneYearMonth12()}),
                     kOneYearTotals,
                     12},
        // Month 11 pays what is left with its interest (6,729.78 × 0.005 = 33.65), and the
        // payment stays lowered. Interest 2,829.83 = 10 × 8,606.64 + 6,763.43 − 90,000.00.
        ScheduleCase{"ExtraInMonth3",
                     1,
                     {{3, "10000"}},
                     1,
                     concat(extraInMonth3Months1To10(),
                            {row(11, "6,729.78", "33.65", "6,729.78", "6,763.43"), zeroRow(12)}),
                     {"2,829.83", "90,000.00", "102,829.83", "10,000.00"},
                     12},
        // Of the 20000 typed, the 8,563.86 still owed after month 11's payment is applied:
        // 17,085.07 − (8,606.64 − 85.43) = 8,563.86; capital 100,000.00 − 8,563.86 = 91,436.14.
        ScheduleCase{"ExtraInMonth11BeyondWhatIsOwed",
                     1,
                     {{11, "20000"}},
                     1,
                     concat(oneYearMonths1To10(),
                            {row(11, "17,085.07", "85.43", "17,085.07", "8,606.64"), zeroRow(12)}),
                     {"3,236.90", "91,436.14", "103,236.90", "8,563.86"},
                     12},
        // The last month of the term pays everything that is left: its extra repays nothing more.
        ScheduleCase{"ExtraInTheLastMonth",
                     3,
                     {{12, "500"}},
                     1,
                     concat(oneYearMonths1To11(), {oneYearMonth12()}),
                     kOneYearTotals,
                     12},
        // Typed with the grouping and decimals that amounts are shown in.
        ScheduleCase{"ExtraInShownForm",
                     1,
                     {{3, "10,000.00"}},
                     1,
                     concat(extraInMonth3Months1To10(),
                            {row(11, "6,729.78", "33.65", "6,729.78", "6,763.43"), zeroRow(12)}),
                     {"2,829.83", "90,000.00", "102,829.83", "10,000.00"},
                     12}),
    [](const ::testing::TestParamInfo<ScheduleCase>& info) { return std::string(info.param.name); });

// --- Edge cases of the schedule --------------------------------------------------------

// A term of no months has no month to append; over the rows on screen, the
// term is already over in month 1, which pays the whole loan.
TEST(ScheduleEdgeTest, TermOfZeroYears)
{
    DocumentFixture f;
    addHome(f, "100000", "6", "0", "8,606.64");
    f.expand();
    EXPECT_EQ(f.results.rows(), 1);
    EXPECT_EQ(f.totalTexts(), (Row{"0.00", "0.00", "0.00", "0.00"}));

    f.typeInfo(InfoCol::Years, QStringLiteral("1"));
    f.expand();
    f.typeInfo(InfoCol::Years, QStringLiteral("0"));
    f.expand();
    ASSERT_EQ(f.results.rows(), 13);
    EXPECT_EQ(f.month(1), row(1, "100,000.00", "500.00", "100,000.00", "100,500.00"));
    for (int month = 2; month <= 12; ++month) {
        EXPECT_EQ(f.month(month), zeroRow(month));
    }
    EXPECT_EQ(f.totalTexts(), (Row{"500.00", "100,000.00", "100,500.00", "0.00"}));
}

TEST(ScheduleEdgeTest, ZeroLoanShowsZeroInEveryMonth)
{
    DocumentFixture f;
    addHome(f, "0", "6", "1", "8,606.64");
    f.expand();
    ASSERT_EQ(f.results.rows(), 13);
    for (int month = 1; month <= 12; ++month) {
        EXPECT_EQ(f.month(month), zeroRow(month));
    }
    EXPECT_EQ(f.totalTexts(), (Row{"0.00", "0.00", "0.00", "0.00"}));
}

TEST(ScheduleEdgeTest, NegativeLoanOnAFreshScheduleAppendsNothing)
{
    DocumentFixture f;
    addHome(f, "-100000", "6", "1", "-8,606.64");
    const ExpandOutcome outcome = f.tryExpand();
    EXPECT_FALSE(outcome.failure);
    EXPECT_EQ(outcome.rewritten, 0);
    EXPECT_EQ(f.results.rows(), 1);
    EXPECT_EQ(f.totalTexts(), (Row{"0.00", "0.00", "0.00", "0.00"}));
}

// Rows of months that start with a negative balance show the month and plain zeros;
// their extras are read but repay nothing, and no row is appended after them.
TEST(ScheduleEdgeTest, NegativeLoanOverAnExistingSchedule)
{
    DocumentFixture f;
    addHome(f, "100000", "6", "1", "8,606.64");
    f.expand();
    f.typeInfo(InfoCol::LoanAmount, QStringLiteral("-100000"));
    f.typeExtra(2, QStringLiteral("5000"));
    EXPECT_EQ(f.expand(), 12);

    ASSERT_EQ(f.results.rows(), 13);
    for (int month = 1; month <= 12; ++month) {
        const QString n = QString::number(month);
        EXPECT_EQ(f.month(month), (Row{n, "0", "0", "0", "0"})) << "month " << month;
    }
    EXPECT_EQ(f.results.text(2, ResultsCol::Extra), QStringLiteral("5000"));
    EXPECT_EQ(f.totalTexts(), (Row{"0.00", "0.00", "0.00", "0.00"}));

    f.typeExtra(4, QStringLiteral("lots"));
    EXPECT_EQ(errorOf(ErrorKind::CellValue, f.tryExpand().failure),
              QStringLiteral("The \u201c"
                             "Extra\u201d of month 4 holds \u201clots\u201d, which is not a number."));
}

// A payment that does not cover the interest would never repay the loan: the run
// stops in the month it happens, naming it, as it stops for any month that fails.
// Month 1: interest 100,000.00 × 6 % / 12 = 500.00, above the payment of 400.00.
TEST(ScheduleEdgeTest, PaymentBelowTheFirstInterestStopsTheRunThere)
{
    DocumentFixture f;
    addHome(f, "100000", "6", "1", "400");
    const ExpandOutcome outcome = f.tryExpand();
    EXPECT_EQ(
        errorOf(ErrorKind::Arithmetic, outcome.failure),
        QStringLiteral("The schedule stops at month 1: its payment of 400.00 does not exceed its interest "
                       "of 500.00, so the loan would never be repaid."));
    EXPECT_EQ(f.results.rows(), 1);
    EXPECT_EQ(f.totalTexts(), (Row{"", "", "", ""}));
}

// A rate change that lifts the interest above the payment stops the run at the
// change's month: 100,000 at 6 % paying 8,606.64 owes 83,746.19 when month 3
// begins (500.00 and 459.47 interest in months 1 and 2); from month 3 the rate is
// 1000 %, so its interest is 83,746.19 × 1000 / 1200 = 69,788.49, far above the payment.
TEST(ScheduleEdgeTest, ARateChangeAboveThePaymentStopsTheRunAtItsMonth)
{
    DocumentFixture f;
    addHome(f, "100000", "6", "1", "8,606.64");
    f.expand();
    const Row month3 = f.month(3);
    loan::Plan plan;
    plan.rates = {{3, 1000.0, 8606.64}};
    f.document.setPlan(f.document.firstId(), plan);
    const ExpandOutcome outcome = f.tryExpand();
    EXPECT_TRUE(errorOf(ErrorKind::Arithmetic, outcome.failure)
                    .startsWith(QStringLiteral("The schedule stops at month 3")));
    EXPECT_EQ(outcome.rewritten, 2);
    EXPECT_EQ(f.month(3), month3) << "the rows it did not reach keep what they showed";
    EXPECT_EQ(f.totalTexts(), kOneYearTotals) << "and so do the totals";
}

// 120000 over 120 months without interest: 1,000.00 capital a month.
TEST(ScheduleEdgeTest, ZeroRateRepaysThePaymentAsCapital)
{
    DocumentFixture f;
    addHome(f, "120000", "0", "10", "1,000.00");
    f.expand();
    ASSERT_EQ(f.results.rows(), 121);
    EXPECT_EQ(f.month(1), row(1, "120,000.00", "0.00", "1,000.00", "1,000.00"));
    EXPECT_EQ(f.month(120), row(120, "1,000.00", "0.00", "1,000.00", "1,000.00"));
    EXPECT_EQ(f.totalTexts(), (Row{"0.00", "120,000.00", "120,000.00", "0.00"}));
    const std::vector<Row> first = f.schedule();
    f.expand();
    EXPECT_EQ(f.schedule(), first);
}

// A shorter term rewrites every row on screen: the loan ends with the new term,
// and the months after it repay nothing, extras included. No row is added or removed.
TEST(ScheduleEdgeTest, ShorterTermOverALongerSchedule)
{
    DocumentFixture f;
    addHome(f, "100000", "6", "2", "8,606.64");
    f.expand();
    ASSERT_EQ(f.results.rows(), 25);
    // Over two years this payment leaves 0.04 for month 13, which pays it off.
    EXPECT_EQ(f.month(13), row(13, "0.04", "0.00", "0.04", "0.04"));
    EXPECT_EQ(f.month(14), zeroRow(14));
    f.typeInfo(InfoCol::Years, QStringLiteral("1"));
    f.typeExtra(14, QStringLiteral("500"));
    EXPECT_EQ(f.expand(), 24);

    ASSERT_EQ(f.results.rows(), 25);
    EXPECT_EQ(f.month(12), oneYearMonth12());
    for (int month = 13; month <= 24; ++month) {
        EXPECT_EQ(f.month(month), zeroRow(month));
    }
    EXPECT_EQ(f.totalTexts(), kOneYearTotals);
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
    DocumentFixture f;
    addHome(f, "100000", "6", GetParam().years, "1,000.00");
    f.expand();
    // A term of no months, or fewer, appends no month.
    EXPECT_EQ(f.results.rows(), std::max(GetParam().months, 0) + 1);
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
// its extras and its totals all stay.
TEST_P(ScheduleErrorTest, StopsBeforeTheFirstMonth)
{
    const ScheduleErrorCase& c = GetParam();
    DocumentFixture f;
    addHome(f, "100000", "6", "1", "8,606.64");
    f.expand();
    f.typeExtra(3, QStringLiteral("10000"));
    f.typeInfo(InfoCol::LoanAmount, QString::fromUtf8(c.amount));
    f.typeInfo(InfoCol::Rate, QString::fromUtf8(c.rate));
    f.typeInfo(InfoCol::Years, QString::fromUtf8(c.years));
    f.typeInfo(InfoCol::Payment, QString::fromUtf8(c.payment));

    EXPECT_EQ(f.failsWithoutWriting(c.kind, [&] { f.tryExpand(); }), QString::fromUtf8(c.message));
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
        // The fields are read in the order amount, rate, payment, years.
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
    DocumentFixture f;
    EXPECT_EQ(
        f.failsWithoutWriting(ErrorKind::GridRange, [&] { f.tryExpand(); }),
        QStringLiteral("The property list is empty: the loan is taken from its first row, and there is no "
                       "such row."));
}

// An extra below 0 would borrow more instead of repaying: refused before any month.
TEST(NegativeExtraTest, IsAnErrorThatWritesNothing)
{
    DocumentFixture f;
    addHome(f, "100000", "6", "1", "8,606.64");
    f.expand();
    f.typeExtra(3, QStringLiteral("-500"));
    EXPECT_EQ(
        f.failsWithoutWriting(ErrorKind::CellValue, [&] { f.tryExpand(); }),
        QStringLiteral("The \u201c"
                       "Extra\u201d of month 3 is \u201c-500\u201d: an extra repayment cannot be below 0."));
}

// The rows before the failing month stay as written, and count as rewritten; the
// failing month's row keeps its old texts when the fault comes before it is
// written, and the totals keep theirs.
class ScheduleMidRunErrorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        addHome(f, "100000", "6", "1", "8,606.64");
        f.expand();
    }
    DocumentFixture f;
};

TEST_F(ScheduleMidRunErrorTest, ExtraOfBlanks)
{
    f.typeInfo(InfoCol::LoanAmount, QStringLiteral("50000"));
    f.typeExtra(5, QStringLiteral("   "));
    const Row oldMonth5 = f.month(5);
    const std::vector<QStringList> totals = f.cells(f.totals);

    const ExpandOutcome outcome = f.tryExpand();

    EXPECT_EQ(errorOf(ErrorKind::CellValue, outcome.failure),
              QStringLiteral("The \u201c"
                             "Extra\u201d of month 5 holds only blanks, not a number."));
    EXPECT_EQ(outcome.rewritten, 4);
    // 50000 × 0.005 = 250.00 interest, 8,606.64 − 250.00 = 8,356.64 capital.
    EXPECT_EQ(f.month(1), row(1, "50,000.00", "250.00", "8,356.64", "8,606.64"));
    EXPECT_EQ(f.month(4)[0], QStringLiteral("4"));
    EXPECT_NE(f.month(4)[1], QStringLiteral("75,558.28"));
    EXPECT_EQ(f.month(5), oldMonth5);
    EXPECT_EQ(f.results.text(5, ResultsCol::Extra), QStringLiteral("   "));
    EXPECT_EQ(f.cells(f.totals), totals);
    EXPECT_EQ(f.results.rows(), 13);
}

TEST_F(ScheduleMidRunErrorTest, InterestOverflowsInMonth2)
{
    // A rate of 10^308 % from month 2, with the payment it names: the interest of
    // what is owed then is beyond any amount.
    loan::Plan plan;
    plan.rates = {{2, 1e308, 8606.64}};
    f.document.setPlan(f.document.firstId(), plan);
    const Row oldMonth2 = f.month(2);
    const std::vector<QStringList> totals = f.cells(f.totals);

    const ExpandOutcome outcome = f.tryExpand();

    EXPECT_EQ(errorOf(ErrorKind::Arithmetic, outcome.failure),
              QStringLiteral("The schedule cannot be computed: the interest of month 2 is too large."));
    EXPECT_EQ(outcome.rewritten, 1);
    EXPECT_EQ(f.month(1)[1], QStringLiteral("100,000.00"));
    EXPECT_EQ(f.month(2), oldMonth2);
    EXPECT_EQ(f.cells(f.totals), totals);
}

// The schedule counts its months in 16 bits: 32,767 month rows are the most a run
// can take, and a schedule of that many expands again.
TEST(ScheduleLengthTest, MonthRowsBeyond32767AreAnError)
{
    DocumentFixture f;
    addHome(f, "100000", "6", "1", "8,606.64");
    f.setMonthRows(32767);

    EXPECT_EQ(f.expand(), 32767);

    ASSERT_EQ(f.results.rows(), 32768);
    EXPECT_EQ(f.month(12), oneYearMonth12());
    EXPECT_EQ(f.month(32767), zeroRow(32767));
    EXPECT_EQ(f.totalTexts(), kOneYearTotals);

    f.setMonthRows(32768);
    EXPECT_EQ(f.failsWithoutWriting(ErrorKind::Arithmetic, [&] { f.tryExpand(); }),
              QStringLiteral("The schedule has 32,768 months, more than the 32,767 it can hold. Clear it to "
                             "start again."));
}

// A term longer than the rows on screen is not limited by them.
TEST(ScheduleLengthTest, LongestTermOnAFreshSchedule)
{
    DocumentFixture f;
    addHome(f, "100000", "6", "2730.5833333333335", "1,000.00");
    f.expand();
    EXPECT_EQ(f.results.rows(), 32768);
    EXPECT_EQ(f.month(32767), zeroRow(32767));
    const std::vector<Row> first = f.schedule();
    f.expand();
    EXPECT_EQ(f.schedule(), first);
}

TEST(ScheduleLengthTest, ThirtyYearLoanExpandedTwiceWithAnExtra)
{
    DocumentFixture f;
    addHome(f, "350000", "6.5", "30", "");
    f.calculate();
    f.expand();
    f.typeExtra(100, QStringLiteral("25000"));
    f.expand();
    EXPECT_EQ(f.results.rows(), 361);
    EXPECT_EQ(f.totalTexts()[3], QStringLiteral("25,000.00"));
}

// --- Invariants over many loans ----------------------------------------------------------

double shown(const CellTable& table, int row, int col)
{
    return CellValue(table.text(row, col));
}

// For random loans, payments, extras and terms, some shorter than the schedule on
// screen: Expand again on unchanged inputs gives the same tables and rewrites as
// many rows, the schedule is as long as the term or the rows on screen, the totals
// shown add up, and the loan is repaid by the end of its term.
TEST(ScheduleInvariantTest, ExpandTwiceGivesTheSameTablesForRandomLoans)
{
    RandomLoans loans(20240611);
    const LoanRanges ranges{1000, 2000000, 15, 30, true};
    const QLocale locale;

    for (int loanIndex = 0; loanIndex < 300; ++loanIndex) {
        SCOPED_TRACE(loanIndex);
        DocumentFixture f;
        const auto [amount, rate, years] = loans.next(ranges);
        f.addProperty(QStringLiteral("Home"), locale.toString(amount, 'f', 2), locale.toString(rate, 'f', 2),
                      locale.toString(years, 'f', 3));
        f.calculate();
        // Now and then a payment of the user's own, too low or too high, but above
        // the first month's interest (one below it stops the run: PaymentBelowTheFirstInterest).
        if (loans.pick(0, 4) == 0) {
            const double interest = amount * rate / 1200;
            const double calculated = CellValue(f.info.text(1, InfoCol::Payment));
            const double payment = interest + 0.01 + (calculated - interest) * loans.uniform(0.05, 3);
            f.typeInfo(InfoCol::Payment, locale.toString(payment, 'f', 2));
        }
        f.expand();
        const int rowsBefore = f.results.rows();
        // Now and then another term over the schedule on screen.
        if (loans.pick(0, 3) == 0) {
            f.typeInfo(InfoCol::Years, locale.toString(loans.next(ranges).years, 'f', 3));
        }
        for (int e = loans.pick(0, 3); e > 0; --e) {
            // Extras below 0 are refused (NegativeExtraTest).
            const double extra = loans.uniform(1, amount * 0.6);
            f.typeExtra(loans.pick(1, rowsBefore - 1), locale.toString(extra, 'f', loans.pick(0, 2)));
        }

        const int rewritten = f.expand();
        const std::vector<QStringList> results = f.cells(f.results), totals = f.cells(f.totals);
        const int again = f.expand();
        ASSERT_EQ(f.cells(f.results), results);
        ASSERT_EQ(f.cells(f.totals), totals);
        // The second run rewrites the rows the first appended, too: as many rows as
        // the first when the first appended none.
        if (f.results.rows() == rowsBefore) {
            ASSERT_EQ(again, rewritten);
        }

        const int months =
            static_cast<int>(loan::roundHalfToEven(CellValue(f.info.text(1, InfoCol::Years)) * 12));
        EXPECT_EQ(f.results.rows(), std::max(months + 1, rowsBefore));
        const double interest = shown(f.totals, 0, ResultsCol::Interest);
        const double capital = shown(f.totals, 0, ResultsCol::Capital);
        const double payments = shown(f.totals, 0, ResultsCol::Payment);
        const double extra = shown(f.totals, 0, ResultsCol::Extra);
        // Each total is shown to the cent: their sums differ by at most the rounding of each.
        EXPECT_LE(std::fabs(payments - (interest + capital + extra)), 0.02 + 1e-6);
        EXPECT_LE(std::fabs(capital + extra - amount), 0.01 + 1e-6);
        for (int month = std::max(months + 1, 1); month < f.results.rows(); ++month) {
            ASSERT_EQ(f.month(month), zeroRow(month));
        }
    }
}

} // namespace
} // namespace quillmere::test
