#include "loanfixture.h"

#include "common/gridlayout.h"
#include "loan/loanmath.h"

#include <gtest/gtest.h>

namespace quillmere::test {
namespace {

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

// The payment is written into row 1 whichever row is current, replacing what the
// user typed there, and the other rows stay as they were.
TEST_P(PaymentTest, WritesThePaymentOfTheFirstPropertyRow)
{
    const PaymentCase& c = GetParam();
    LoanGrids grids;
    grids.addProperty(QString::fromLatin1(c.amount), QString::fromLatin1(c.rate),
                      QString::fromLatin1(c.years), QStringLiteral("typed"));
    grids.info.addItem(QStringLiteral("\tOther\t50000\t3\t10\t482.80"));
    grids.info.addItem(QStringLiteral("\tThird\t70000\t4\t12\t"));
    grids.info.setRow(3);
    grids.info.setCol(2);
    const QStringList otherRow = rowTexts(grids.info, 2, 0, 5);
    const QStringList thirdRow = rowTexts(grids.info, 3, 0, 5);

    grids.calculate();

    EXPECT_EQ(grids.info.textMatrix(1, InfoCol::Payment), QString::fromLatin1(c.paymentText));
    EXPECT_EQ(currentCell(grids.info), Cell(1, InfoCol::Payment));
    EXPECT_EQ(rowTexts(grids.info, 1, 0, 4),
              (QStringList{QString(), QStringLiteral("Home"), QString::fromLatin1(c.amount),
                           QString::fromLatin1(c.rate), QString::fromLatin1(c.years)}));
    EXPECT_EQ(rowTexts(grids.info, 2, 0, 5), otherRow);
    EXPECT_EQ(rowTexts(grids.info, 3, 0, 5), thirdRow);
}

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

TEST(AnnuityPaymentTest, MatchesTheUnroundedPayments)
{
    EXPECT_NEAR(loan::annuityPayment(100000, 6, 1).payment, 8606.642970708237, 1e-9);
    EXPECT_NEAR(loan::annuityPayment(100000, 6, 20).payment, 716.4310584781728, 1e-9);
    EXPECT_NEAR(loan::annuityPayment(250000, 4.5, 15).payment, 1912.483222033658, 1e-9);
    EXPECT_NEAR(loan::annuityPayment(250000, 4.5, 7.3).payment, 3353.549248048148, 1e-9);
    EXPECT_EQ(loan::annuityPayment(120000, 0, 10).payment, 1000.0);
}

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

// A failed Calculate Payment writes nothing: every cell keeps its text and the
// current cell stays where it was.
TEST_P(PaymentErrorTest, StopsWithoutWriting)
{
    const PaymentErrorCase& c = GetParam();
    LoanGrids grids;
    grids.addProperty(QString::fromUtf8(c.amount), QString::fromUtf8(c.rate), QString::fromUtf8(c.years),
                      QStringLiteral("1,234.00"));
    grids.info.addItem(QStringLiteral("\tOther\t50000\t3\t10\t482.80"));
    grids.info.setRow(2);
    grids.info.setCol(3);
    const GridSnapshot before(grids.info);

    const QString message = errorOf(c.kind, [&] { grids.calculate(); });

    EXPECT_EQ(message, QString::fromUtf8(c.message));
    EXPECT_EQ(GridSnapshot(grids.info), before);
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
        // The cells are read in the order amount, rate, years.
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
    LoanGrids grids;
    const GridSnapshot before(grids.info);

    const QString message = errorOf(ErrorKind::GridRange, [&] { grids.calculate(); });

    EXPECT_EQ(message,
              QStringLiteral("The property list is empty: the loan is taken from its first row, and there "
                             "is no such row."));
    EXPECT_EQ(GridSnapshot(grids.info), before);
}

} // namespace
} // namespace quillmere::test
