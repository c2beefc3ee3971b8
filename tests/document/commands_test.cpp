// Calculate Payment and Clear on the document, and the term rule that Calculate
// Payment and Expand share. Expand itself is in expand_test.cpp.

#include "documentfixture.h"

#include "common/gridlayout.h"
#include "support/coresupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace quillmere::test {
namespace {

using Rows = std::vector<QStringList>;

// --- Calculate Payment ---------------------------------------------------------------

struct PaymentCase {
    const char* name;
    const char* amount;
    const char* rate;
    const char* years;
    const char* paymentText;
};

void PrintTo(const PaymentCase& c, std::ostream* os)
{
    *os << c.amount << " at " << c.rate << " % for " << c.years << " years";
}

class PaymentTest : public ::testing::TestWithParam<PaymentCase> {};

// The payment is written into the first property, replacing what the user typed
// there, and the other properties stay as they were.
TEST_P(PaymentTest, WritesThePaymentOfTheFirstProperty)
{
    const PaymentCase& c = GetParam();
    DocumentFixture f;
    f.addProperty(QStringLiteral("Home"), QString::fromLatin1(c.amount), QString::fromLatin1(c.rate),
                  QString::fromLatin1(c.years), QStringLiteral("typed"));
    f.addProperty(QStringLiteral("Other"), QStringLiteral("50000"), QStringLiteral("3"), QStringLiteral("10"),
                  QStringLiteral("482.80"));
    f.addProperty(QStringLiteral("Third"), QStringLiteral("70000"), QStringLiteral("4"),
                  QStringLiteral("12"));
    const QStringList otherRow = f.rowTexts(f.info, 2, 0, 5);
    const QStringList thirdRow = f.rowTexts(f.info, 3, 0, 5);

    f.calculate();

    EXPECT_EQ(f.info.text(1, InfoCol::Payment), QString::fromLatin1(c.paymentText));
    EXPECT_EQ(f.rowTexts(f.info, 1, 0, 4),
              (QStringList{QString(), QStringLiteral("Home"), QString::fromLatin1(c.amount),
                           QString::fromLatin1(c.rate), QString::fromLatin1(c.years)}));
    EXPECT_EQ(f.rowTexts(f.info, 2, 0, 5), otherRow);
    EXPECT_EQ(f.rowTexts(f.info, 3, 0, 5), thirdRow);
}

// The payment is amount × r / (1 − (1 + r)^−n), r the yearly rate / 1200 and n
// the years × 12, unrounded; it is written rounded to the cent:
//   100000 at 6 % for 1 year: r = 0.005, n = 12, 1.005^−12 = 0.941905,
//     500 / 0.058095 = 8,606.64;
//   over 20 years: n = 240, 1.005^−240 = 0.302096, 500 / 0.697904 = 716.43;
//   250000 at 4.5 % for 15 years: r = 0.00375, n = 180, 1.00375^−180 = 0.509800,
//     937.50 / 0.490200 = 1,912.48; for 7.3 years, n = 87.6: 1.00375^−87.6 = 0.720445,
//     937.50 / 0.279555 = 3,353.55;
//   100000 at 6 % over −20 years: n = −240, 1.005^240 = 3.310204, 500 / −2.310204 = −216.43;
//   without interest the amount in n equal parts: 120000 / 120 = 1,000.00, 87600 / 87.6 = 1,000.00.
INSTANTIATE_TEST_SUITE_P(
    Loans, PaymentTest,
    ::testing::Values(PaymentCase{"OneYear", "100000", "6", "1", "8,606.64"},
                      PaymentCase{"TwentyYears", "100000", "6", "20", "716.43"},
                      PaymentCase{"FifteenYears", "250000", "4.5", "15", "1,912.48"},
                      // 87.6 months, not 87 (3,373.09) nor 88 (3,340.67).
                      PaymentCase{"FractionalTerm", "250000", "4.5", "7.3", "3,353.55"},
                      PaymentCase{"NegativeAmount", "-100000", "6", "20", "-716.43"},
                      PaymentCase{"NegativeTerm", "100000", "6", "-20", "-216.43"},
                      PaymentCase{"GroupedAmount", "100,000.00", "6", "1", "8,606.64"},
                      PaymentCase{"ZeroRate", "120000", "0", "10", "1,000.00"},
                      PaymentCase{"ZeroRateNegativeTerm", "120000", "0", "-10", "-1,000.00"},
                      PaymentCase{"RateTooSmallToChangeOne", "120000", "1e-20", "10", "1,000.00"},
                      PaymentCase{"NegativeRateTooSmallToChangeOne", "120000", "-1e-20", "10", "1,000.00"},
                      PaymentCase{"ZeroAmount", "0", "6", "1", "0.00"},
                      PaymentCase{"ZeroRateFractionalTerm", "87600", "0", "7.3", "1,000.00"}),
    [](const ::testing::TestParamInfo<PaymentCase>& info) { return std::string(info.param.name); });

struct PaymentErrorCase {
    const char* name;
    const char* amount;
    const char* rate;
    const char* years;
    ErrorKind kind;
    const char* message;
};

void PrintTo(const PaymentErrorCase& c, std::ostream* os)
{
    *os << '"' << c.amount << "\" at \"" << c.rate << "\" % for \"" << c.years << "\" years";
}

class PaymentErrorTest : public ::testing::TestWithParam<PaymentErrorCase> {};

// A failed Calculate Payment writes nothing: every field keeps its text.
TEST_P(PaymentErrorTest, StopsWithoutWriting)
{
    const PaymentErrorCase& c = GetParam();
    DocumentFixture f;
    f.addProperty(QStringLiteral("Home"), QString::fromUtf8(c.amount), QString::fromUtf8(c.rate),
                  QString::fromUtf8(c.years), QStringLiteral("1,234.00"));
    f.addProperty(QStringLiteral("Other"), QStringLiteral("50000"), QStringLiteral("3"), QStringLiteral("10"),
                  QStringLiteral("482.80"));

    EXPECT_EQ(f.failsWithoutWriting(c.kind, [&] { f.calculate(); }), QString::fromUtf8(c.message));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, PaymentErrorTest,
    ::testing::Values(
        PaymentErrorCase{"ZeroTerm", "100000", "6", "0", ErrorKind::Arithmetic,
                         "The payment cannot be computed: the term is 0 years."},
        PaymentErrorCase{"ZeroTermNegativeRate", "100000", "-6", "0", ErrorKind::Arithmetic,
                         "The payment cannot be computed: the term is 0 years."},
        PaymentErrorCase{"ZeroRateZeroTerm", "100000", "0", "0", ErrorKind::Arithmetic,
                         "The payment cannot be computed: the term is 0 years."},
        PaymentErrorCase{"ZeroOverZero", "0", "0", "0", ErrorKind::Arithmetic,
                         "The payment cannot be computed: the term is 0 years."},
        PaymentErrorCase{"ZeroAmountZeroTerm", "0", "6", "0", ErrorKind::Arithmetic,
                         "The payment cannot be computed: the term is 0 years."},
        // A positive term that makes no whole month: 0.001 years gave 8,350,890.75 without a word.
        PaymentErrorCase{
            "TermBelowOneMonth", "100000", "6", "0.001", ErrorKind::Arithmetic,
            "The payment cannot be computed: the term of 0.001 years is shorter than one month."},
        // The power overflows although the payment would come out finite again (rate × amount).
        PaymentErrorCase{"PowerOverflows", "100000", "1000000", "1000000", ErrorKind::Arithmetic,
                         "The payment cannot be computed: a rate of 1000000 % over 1000000 years makes the "
                         "loan grow too large to calculate."},
        PaymentErrorCase{"PowerOverflowsOverALongTerm", "100000", "12", "6000", ErrorKind::Arithmetic,
                         "The payment cannot be computed: a rate of 12 % over 6000 years makes the loan grow "
                         "too large to calculate."},
        PaymentErrorCase{
            "ZeroRaisedToANegativePower", "100000", "-1200", "-1", ErrorKind::Arithmetic,
            "The payment cannot be computed: a rate of -1200 % over -1 years makes the loan grow "
            "too large to calculate."},
        PaymentErrorCase{"NegativeBaseFractionalPower", "100000", "-2400", "7.3", ErrorKind::Arithmetic,
                         "The payment cannot be computed: a rate of -2400 % cannot be compounded over 7.3 "
                         "years."},
        PaymentErrorCase{"PowerBackToOne", "100000", "-2400", "1", ErrorKind::Arithmetic,
                         "The payment cannot be computed: a rate of -2400 % over 1 years gives no payment "
                         "that can be calculated."},
        PaymentErrorCase{"TermTooLong", "100000", "6", "1e308", ErrorKind::Arithmetic,
                         "The payment cannot be computed: the term of 1e308 years is too long."},
        PaymentErrorCase{
            "TermTooShortWithoutInterest", "1e10", "0", "1e-300", ErrorKind::Arithmetic,
            "The payment cannot be computed: the term of 1e-300 years is shorter than one month."},
        PaymentErrorCase{"AmountTooLarge", "1e307", "120000", "1", ErrorKind::Arithmetic,
                         "The payment cannot be computed: the loan amount of 1e307 is too large."},
        PaymentErrorCase{"EmptyAmount", "", "6", "1", ErrorKind::CellValue,
                         "The \u201cLoan amount\u201d of the first property row is empty."},
        PaymentErrorCase{"AmountNotANumber", "abc", "6", "1", ErrorKind::CellValue,
                         "The \u201cLoan amount\u201d of the first property row holds \u201c"
                         "abc\u201d, which is not a number."},
        PaymentErrorCase{"AmountBeyondADouble", "1e400", "6", "1", ErrorKind::CellValue,
                         "The \u201cLoan amount\u201d of the first property row holds \u201c"
                         "1e400\u201d, which is not a number."},
        PaymentErrorCase{
            "RateOfBlanks", "100000", "   ", "1", ErrorKind::CellValue,
            "The \u201cRate (%)\u201d of the first property row holds only blanks, not a number."},
        PaymentErrorCase{"YearsNotANumber", "100000", "6", "ten", ErrorKind::CellValue,
                         "The \u201cYears\u201d of the first property row holds \u201cten\u201d, which is "
                         "not a number."},
        // The fields are read in the order amount, rate, years.
        PaymentErrorCase{
            "AmountReadBeforeRate", "x", "y", "z", ErrorKind::CellValue,
            "The \u201cLoan amount\u201d of the first property row holds \u201cx\u201d, which is "
            "not a number."},
        PaymentErrorCase{"RateReadBeforeYears", "100000", "y", "0", ErrorKind::CellValue,
                         "The \u201cRate (%)\u201d of the first property row holds \u201cy\u201d, which is "
                         "not a number."}),
    [](const ::testing::TestParamInfo<PaymentErrorCase>& info) { return std::string(info.param.name); });

TEST(PaymentWithoutPropertyTest, IsAnErrorThatWritesNothing)
{
    DocumentFixture f;
    EXPECT_EQ(f.failsWithoutWriting(ErrorKind::GridRange, [&] { f.calculate(); }),
              QStringLiteral("The property list is empty: the loan is taken from its first row, and there "
                             "is no such row."));
}

// --- The payment in the list's encoding --------------------------------------------------

struct PaymentFormCase {
    const char* name;
    const char* locale;
    TextEncoding encoding;
    const char16_t* paymentText;
};

void PrintTo(const PaymentFormCase& c, std::ostream* os)
{
    *os << c.name;
}

class PaymentFormTest : public ::testing::TestWithParam<PaymentFormCase> {};

// The payment is written as the locale writes amounts, in ASCII digits, where the
// encoding the list is saved in holds that form (a no-break space stands in for
// fr_FR's narrow one, which Windows-1252 lacks, and reads back the same); where it
// does not (the Arabic separators in a Windows-1252 list), in the plain form, so
// that Save never refuses the figure the program wrote. 100000 at 6 % for 1 year:
// 8,606.64 (worked out above).
TEST_P(PaymentFormTest, IsWrittenInAFormTheListCanHold)
{
    const PaymentFormCase& c = GetParam();
    const ScopedLocale locale(c.locale);
    DocumentFixture f;
    f.addProperty(QStringLiteral("Home"), QStringLiteral("100000"), QStringLiteral("6"), QStringLiteral("1"));
    calculatePayment(f.document, c.encoding);
    EXPECT_EQ(f.info.text(1, InfoCol::Payment).toStdU16String(), std::u16string(c.paymentText));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, PaymentFormTest,
    ::testing::Values(
        PaymentFormCase{"ArabicInWindows1252", "ar_EG", TextEncoding::Windows1252, u"8606.64"},
        PaymentFormCase{"ArabicInUtf8", "ar_EG", TextEncoding::Utf8, u"8\u066C606\u066B64"},
        PaymentFormCase{"ArabicInUtf16", "ar_EG", TextEncoding::Utf16Le, u"8\u066C606\u066B64"},
        PaymentFormCase{"ArabicNeverSaved", "ar_EG", TextEncoding::Locale, u"8\u066C606\u066B64"},
        PaymentFormCase{"GermanInWindows1252", "de_DE", TextEncoding::Windows1252, u"8.606,64"},
        PaymentFormCase{"FrenchInWindows1252", "fr_FR", TextEncoding::Windows1252, u"8\u202F606,64"},
        PaymentFormCase{"EnglishInWindows1252", "en_US", TextEncoding::Windows1252, u"8,606.64"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- A term below one month ----------------------------------------------------------

// Calculate Payment and Expand count the term by one rule: a positive term below
// one month (years × 12 < 1) is refused by both, and one just above it makes one month.
struct ShortTermCase {
    const char* years;
    const char* paymentMessage;
    const char* expandMessage;
};

void PrintTo(const ShortTermCase& c, std::ostream* os)
{
    *os << c.years << " years";
}

class ShortTermTest : public ::testing::TestWithParam<ShortTermCase> {};

TEST_P(ShortTermTest, IsRefusedByBothCommands)
{
    const ShortTermCase& c = GetParam();
    DocumentFixture f;
    f.addProperty(QStringLiteral("Home"), QStringLiteral("100000"), QStringLiteral("6"),
                  QString::fromLatin1(c.years), QStringLiteral("8,606.64"));

    EXPECT_EQ(f.failsWithoutWriting(ErrorKind::Arithmetic, [&] { f.calculate(); }),
              QString::fromLatin1(c.paymentMessage));
    EXPECT_EQ(f.failsWithoutWriting(ErrorKind::Arithmetic, [&] { f.tryExpand(); }),
              QString::fromLatin1(c.expandMessage));
}

// 0.08 years are 0.96 months, 0.05 years 0.6, 0.04 years 0.48.
INSTANTIATE_TEST_SUITE_P(
    Years, ShortTermTest,
    ::testing::Values(
        ShortTermCase{"0.08",
                      "The payment cannot be computed: the term of 0.08 years is shorter than one month.",
                      "The term of 0.08 years is shorter than one month: the schedule counts whole months."},
        ShortTermCase{"0.05",
                      "The payment cannot be computed: the term of 0.05 years is shorter than one month.",
                      "The term of 0.05 years is shorter than one month: the schedule counts whole months."}),
    [](const ::testing::TestParamInfo<ShortTermCase>& info) {
        return "Years" + QString::fromLatin1(info.param.years).replace(u'.', u'_').toStdString();
    });

// 0.0834 years are 1.0008 months: the payment runs over 1.0008 months, the schedule over one.
TEST(OneMonthTermTest, IsTheShortestTermOfBothCommands)
{
    DocumentFixture f;
    f.addProperty(QStringLiteral("Home"), QStringLiteral("100000"), QStringLiteral("6"),
                  QStringLiteral("0.0834"), QStringLiteral("8,606.64"));

    f.calculate();
    // r = 0.005, n = 1.0008: 1.005^1.0008 = 1.0050040, 100000 × (0.005 / 0.0050040 + 0.005) = 100,419.86.
    EXPECT_EQ(f.info.text(1, InfoCol::Payment), QStringLiteral("100,419.86"));

    f.expand();
    // The one month is the last of the term and pays all that is owed: 100,000.00 and
    // its interest, 100000 × 0.005 = 500.00.
    ASSERT_EQ(f.results.rows(), 2);
    EXPECT_EQ(f.month(1), (QStringList{"1", "100,000.00", "500.00", "100,000.00", "100,500.00"}));
    EXPECT_EQ(f.totalTexts(), (QStringList{"500.00", "100,000.00", "100,500.00", "0.00"}));
}

// --- Clear -----------------------------------------------------------------------------

const QStringList kBlankRow{QString(), QString(), QString(), QString(), QString(), QString()};

// 100000 at 6 % for one year, paying 8,606.64: its totals are interest 3,279.72
// (12 × 8,606.64 + 0.04 more in the last month − 100,000.00), capital 100,000.00.
class ClearTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        f.addProperty(QStringLiteral("Home"), QStringLiteral("100000"), QStringLiteral("6"),
                      QStringLiteral("1"), QStringLiteral("8,606.64"));
    }
    // The schedule left with its header row and monthRows blank rows, the totals
    // blank, and no extra left in the plan.
    void expectClearedTo(int monthRows)
    {
        EXPECT_EQ(f.results.rows(), monthRows + 1);
        if (monthRows > 0) {
            EXPECT_EQ(f.rowTexts(f.results, 1, 1, ResultsCol::Extra), kBlankRow);
        }
        EXPECT_EQ(f.rowTexts(f.results, 0, 1, ResultsCol::Extra),
                  (QStringList{"Month", "Balance", "Interest", "Capital", "Payment", "Extra"}));
        EXPECT_EQ(f.rowTexts(f.totals, 0, 1, ResultsCol::Extra), kBlankRow);
        EXPECT_TRUE(f.document.planOf(f.document.firstId()).extras.empty());
    }
    DocumentFixture f;
};

// Twelve months and an extra go in one removal; the row left is blank.
TEST_F(ClearTest, ShortensTheScheduleToOneBlankRow)
{
    f.expand();
    f.typeExtra(3, QStringLiteral("10000"));
    f.expand();
    ASSERT_EQ(f.totalTexts(), (QStringList{"2,829.83", "90,000.00", "102,829.83", "10,000.00"}));
    const Rows info = f.cells(f.info);
    QSignalSpy removals(&f.results, &QAbstractItemModel::rowsRemoved);

    f.clear();

    expectClearedTo(1);
    EXPECT_EQ(removals.count(), 1);
    EXPECT_EQ(f.cells(f.info), info);
}

// A row of texts of its own and an extra, as the program appends it to the schedule.
TEST_F(ClearTest, TwoRowsAreBlankedWithTheirExtra)
{
    // A term of 0 years gives totals without a month.
    f.typeInfo(InfoCol::Years, QStringLiteral("0"));
    f.expand();
    ASSERT_EQ(f.totalTexts(), (QStringList{"0.00", "0.00", "0.00", "0.00"}));
    ASSERT_TRUE(f.results.insertTextRows(1, {{"", "1", "2", "3", "4", "5", "6"}}));
    ASSERT_EQ(f.rowTexts(f.results, 1, 1, ResultsCol::Extra), (QStringList{"1", "2", "3", "4", "5", "6"}));
    f.clear();
    expectClearedTo(1);
}

TEST_F(ClearTest, ClearTwiceBlanksTheSameCells)
{
    f.expand();
    f.clear();
    f.typeExtra(1, QStringLiteral("500"));
    ASSERT_EQ(f.results.text(1, ResultsCol::Extra), QStringLiteral("500"));
    f.clear();
    expectClearedTo(1);
}

// A schedule that never had a month: only the totals are blanked, and no error.
TEST_F(ClearTest, WithoutRow1BlanksTheTotals)
{
    // A term of 0 years gives totals without a month.
    f.typeInfo(InfoCol::Years, QStringLiteral("0"));
    f.expand();
    ASSERT_EQ(f.totalTexts(), (QStringList{"0.00", "0.00", "0.00", "0.00"}));
    EXPECT_NO_THROW(f.clear());
    expectClearedTo(0);
}

TEST_F(ClearTest, ThenExpandGivesTheScheduleOfAFreshWindow)
{
    DocumentFixture fresh;
    fresh.addProperty(QStringLiteral("Home"), QStringLiteral("100000"), QStringLiteral("6"),
                      QStringLiteral("1"), QStringLiteral("8,606.64"));
    fresh.expand();

    f.expand();
    f.typeExtra(5, QStringLiteral("2000"));
    f.expand();
    f.expand();
    f.clear();
    // Row 1 is rewritten rather than appended.
    EXPECT_EQ(f.expand(), 1);

    EXPECT_EQ(f.schedule(), fresh.schedule());
}

// With a term of one month, the run after Clear rewrites the one blank row with
// the month that repays the whole loan (100,000.00 and 500.00 interest), and
// appends nothing.
TEST_F(ClearTest, ThenExpandWithAOneMonthTermRewritesTheOneRow)
{
    f.expand();
    f.clear();
    f.typeInfo(InfoCol::Years, QStringLiteral("0.0834"));
    EXPECT_EQ(f.expand(), 1);
    ASSERT_EQ(f.results.rows(), 2);
    EXPECT_EQ(f.month(1), (QStringList{"1", "100,000.00", "500.00", "100,000.00", "100,500.00"}));
}

TEST_F(ClearTest, LongestScheduleIsClearedInOneRemoval)
{
    f.setMonthRows(32767);
    f.expand();
    ASSERT_EQ(f.results.rows(), 32768);
    ASSERT_EQ(f.totalTexts(), (QStringList{"3,279.72", "100,000.00", "103,279.72", "0.00"}));
    QSignalSpy removals(&f.results, &QAbstractItemModel::rowsRemoved);
    f.clear();
    expectClearedTo(1);
    EXPECT_EQ(removals.count(), 1);
}

// Clear is one step of the history: undo gives back the schedule, its totals and
// the extras it erased; redo clears them again.
TEST_F(ClearTest, IsUndoneWhole)
{
    f.expand();
    f.typeExtra(3, QStringLiteral("10000"));
    f.expand();
    const Rows before = f.schedule();

    DocumentStep step = f.step([&] { f.clear(); });
    expectClearedTo(1);
    f.document.undo(step);
    EXPECT_EQ(f.schedule(), before);
    f.document.redo(step);
    expectClearedTo(1);
}

} // namespace
} // namespace quillmere::test
