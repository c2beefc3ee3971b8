// Calculate Payment and Expand on the document with a plan on the bank's terms:
// the payment from an initial repayment rate or after interest-only months, the
// interest rounded to the cent each month, repayment-free start months,
// payment holidays, the bank's statements and the payments as made. Every
// expected figure is a bank's published one or worked out by hand below.

#include "documentfixture.h"

#include "common/gridlayout.h"
#include "loan/plan.h"

#include <QDate>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>

namespace quillmere::test {
namespace {

using Row = QStringList;

Row row(int month, const char* balance, const char* interest, const char* capital, const char* payment)
{
    return {QString::number(month), QString::fromUtf8(balance), QString::fromUtf8(interest),
            QString::fromUtf8(capital), QString::fromUtf8(payment)};
}

// The property and its plan, as the Loan Plan dialog gives it to the document.
void addLoan(DocumentFixture& f, const char* amount, const char* rate, const char* years, const char* payment,
             const loan::Plan& plan)
{
    f.addProperty(QStringLiteral("Home"), QString::fromLatin1(amount), QString::fromLatin1(rate),
                  QString::fromLatin1(years), QString::fromLatin1(payment));
    f.document.setPlan(f.document.firstId(), plan);
}

// A schedule cell's tooltip, as the grid asks for it.
QString tipOf(const DocumentFixture& f, int row, int col)
{
    return f.results
        .data(f.results.index(row - f.results.fixedRows(), col - f.results.fixedCols()), Qt::ToolTipRole)
        .toString();
}

QString paymentCell(const DocumentFixture& f)
{
    return f.document.properties().front().field(InfoCol::Payment).toString();
}

struct PaymentCase {
    const char* name;
    const char* amount;
    const char* rate;
    const char* years;
    std::function<void(loan::Plan&)> set;
    const char* payment; // what Calculate Payment writes
};

void PrintTo(const PaymentCase& c, std::ostream* os)
{
    *os << c.name;
}

class CalculatePaymentTermsTest : public ::testing::TestWithParam<PaymentCase> {};

TEST_P(CalculatePaymentTermsTest, WritesThePaymentTheContractStates)
{
    const PaymentCase& c = GetParam();
    DocumentFixture f;
    loan::Plan plan;
    c.set(plan);
    addLoan(f, c.amount, c.rate, c.years, "", plan);
    f.calculate();
    EXPECT_EQ(paymentCell(f).toStdString(), c.payment);
}

// The level payments: r = 0.75 % / 12 = 0.000625 a month; 100,000 × r / (1 − (1 + r)^−n)
// is 310.2851 over n = 360 months and 319.8277 over the n = 348 months after 12
// interest-only months (worked to 12 digits with a desk calculator's powers).
INSTANTIATE_TEST_SUITE_P(
    Plans, CalculatePaymentTermsTest,
    ::testing::Values(
        // 200,000 × (2 + 3) / 1200 = 833.333…: a bank's published payment.
        PaymentCase{"RepaymentRate", "200000", "2", "30", [](loan::Plan& p) { p.repaymentRate = 3.0; },
                    "833.33"},
        // 150,000 × (3.5 + 1.5) / 1200 = 625.00, whatever the term.
        PaymentCase{"RepaymentRateIgnoresTheTerm", "150000", "3.5", "40",
                    [](loan::Plan& p) { p.repaymentRate = 1.5; }, "625.00"},
        // 100,000 × (0.75 + 2) / 1200 = 229.1666…: the repayment rate wins over the interest-only months.
        PaymentCase{"RepaymentRateAfterInterestOnly", "100000", "0.75", "30",
                    [](loan::Plan& p) {
                        p.repaymentRate = 2.0;
                        p.interestOnly = {loan::PlanRange{1, 12}};
                    },
                    "229.17"},
        PaymentCase{"NoTerms", "100000", "0.75", "30", [](loan::Plan&) {}, "310.29"},
        PaymentCase{"InterestOnlyStartMonths", "100000", "0.75", "30",
                    [](loan::Plan& p) {
                        p.interestOnly = {loan::PlanRange{1, 12}};
                    },
                    "319.83"},
        PaymentCase{"InterestOnlyInTwoRangesFromMonth1", "100000", "0.75", "30",
                    [](loan::Plan& p) {
                        p.interestOnly = {loan::PlanRange{7, 12}, loan::PlanRange{1, 6}};
                    },
                    "319.83"},
        // Months 13 to 24 come after month 1 has paid the payment over the whole term.
        PaymentCase{"InterestOnlyLaterMonths", "100000", "0.75", "30",
                    [](loan::Plan& p) {
                        p.interestOnly = {loan::PlanRange{13, 24}};
                    },
                    "310.29"},
        // A holiday does not shorten the months the payment is levelled over.
        PaymentCase{"HolidayAtTheStart", "100000", "0.75", "30",
                    [](loan::Plan& p) {
                        p.holidays = {loan::PlanRange{1, 12}};
                    },
                    "310.29"}),
    [](const ::testing::TestParamInfo<PaymentCase>& info) { return std::string(info.param.name); });

TEST(CalculatePaymentTerms, InterestOnlyOverTheWholeTermLeavesNoPayment)
{
    DocumentFixture f;
    loan::Plan plan;
    plan.interestOnly = {loan::PlanRange{1, 12}};
    addLoan(f, "100000", "3", "1", "", plan);
    EXPECT_EQ(
        f.failsWithoutWriting(ErrorKind::Arithmetic, [&] { f.calculate(); }),
        QStringLiteral("The payment cannot be computed: the interest-only months 1 to 12 take the whole "
                       "term, and no month is left to repay the loan."));
}

// A bank's published schedule: 200,000 at 2 % with a 3 % initial repayment,
// interest rounded each month. Month 1: 200,000.00 × 2 / 1200 = 333.333… gives
// 333.33, capital 833.33 − 333.33 = 500.00. Month 120: interest 223.75, capital
// 609.58, and owed after it 133,640.67 (the bank's table); carried unrounded the
// same loan owes 133,640.61 there.
TEST(ExpandTerms, TheBanksFiguresToTheCent)
{
    for (const auto& [rounding, owed] :
         {std::pair{loan::Rounding::Cent, "133,640.67"}, std::pair{loan::Rounding::Carried, "133,640.61"}}) {
        DocumentFixture f;
        loan::Plan plan;
        plan.rounding = rounding;
        plan.repaymentRate = 3.0;
        addLoan(f, "200000", "2", "30", "", plan);
        f.calculate();
        ASSERT_EQ(paymentCell(f), QStringLiteral("833.33"));
        f.expand();
        EXPECT_EQ(f.month(1), row(1, "200,000.00", "333.33", "500.00", "833.33"));
        EXPECT_EQ(f.month(121)[1].toStdString(), owed);
        if (rounding == loan::Rounding::Cent) {
            EXPECT_EQ(f.month(120).mid(2), (Row{"223.75", "609.58", "833.33"}));
            // Each row chains to the cent: month 120's balance less its capital is month 121's.
            EXPECT_EQ(f.month(120)[1], QStringLiteral("134,250.25")); // 133,640.67 + 609.58
        }
    }
}

// A development loan with repayment-free start years: 100,000 at 0.75 %, Years
// 30, months 1 to 12 interest-only. Each of them pays its interest, 100,000.00 ×
// 0.75 / 1200 = 62.50, and repays nothing; month 13 pays the level payment over
// the 348 months left, 319.83, of which 62.50 is interest and 257.33 capital.
// The loan is repaid with the term: the capital adds up to the loan amount.
TEST(ExpandTerms, RepaymentFreeStartMonthsThenTheLevelPayment)
{
    DocumentFixture f;
    loan::Plan plan;
    plan.interestOnly = {loan::PlanRange{1, 12}};
    addLoan(f, "100000", "0.75", "30", "", plan);
    f.calculate();
    ASSERT_EQ(paymentCell(f), QStringLiteral("319.83"));
    f.expand();
    EXPECT_EQ(f.month(1), row(1, "100,000.00", "62.50", "0.00", "62.50"));
    EXPECT_EQ(f.month(12), row(12, "100,000.00", "62.50", "0.00", "62.50"));
    EXPECT_EQ(f.month(13), row(13, "100,000.00", "62.50", "257.33", "319.83"));
    EXPECT_EQ(f.month(14)[1], QStringLiteral("99,742.67")); // 100,000.00 − 257.33
    EXPECT_EQ(f.results.rows() - 1, 360);
    EXPECT_EQ(f.totalTexts()[1], QStringLiteral("100,000.00"));
}

// Payment holidays: 12,000 at 6 % (0.5 % a month), Years 1, a payment of
// 1,000.00, interest to the cent, months 1 and 2 a holiday. Month 1 pays nothing
// and its interest, 12,000.00 × 0.005 = 60.00, is added to what is owed:
// 12,060.00; month 2 owes 12,060.00 × 0.005 = 60.30, leaving 12,120.30. Month 3
// pays 1,000.00 again, as before the holiday, whichever way an extra is followed
// (nothing was repaid, so nothing lowers the payment): interest 12,120.30 × 0.005
// = 60.6015, 60.60; capital 939.40; month 4 owes 11,180.90, interest 55.9045,
// 55.90, capital 944.10. The term's last month pays what is left.
TEST(ExpandTerms, AHolidayAddsItsInterestAndThePaymentComesBack)
{
    for (const loan::AfterExtra after : {loan::AfterExtra::ShorterTerm, loan::AfterExtra::LowerPayment}) {
        DocumentFixture f;
        loan::Plan plan;
        plan.rounding = loan::Rounding::Cent;
        plan.afterExtra = after;
        plan.holidays = {loan::PlanRange{1, 2}};
        addLoan(f, "12000", "6", "1", "1000", plan);
        f.expand();
        EXPECT_EQ(f.month(1), row(1, "12,000.00", "60.00", "-60.00", "0.00"));
        EXPECT_EQ(f.month(2), row(2, "12,060.00", "60.30", "-60.30", "0.00"));
        EXPECT_EQ(f.month(3), row(3, "12,120.30", "60.60", "939.40", "1,000.00"));
        EXPECT_EQ(f.month(4), row(4, "11,180.90", "55.90", "944.10", "1,000.00"));
        EXPECT_EQ(f.results.rows() - 1, 12);
        // The capital of the holidays is below 0: all months together repay the loan amount.
        EXPECT_EQ(f.totalTexts()[1], QStringLiteral("12,000.00"));
    }
}

// The bank's statement: 200,000 at 3 % with a payment of 666.67, Years 50,
// interest to the cent: after month 120 the schedule owes 176,709.30. With the
// bank's 176,700.00 there, month 121 starts from it and owes 176,700.00 × 3 /
// 1200 = 441.75; a statement that does not move the schedule leaves 176,709.30,
// whose interest is 441.77325, 441.77.
TEST(ExpandTerms, TheBanksStatementMovesTheMonthAfterIt)
{
    struct Case {
        std::optional<loan::PlanStatement> statement;
        const char* balance;
        const char* interest;
    };
    for (const Case& c : {Case{std::nullopt, "176,709.30", "441.77"},
                          Case{loan::PlanStatement{176700.0, true}, "176,700.00", "441.75"},
                          Case{loan::PlanStatement{176700.0, false}, "176,709.30", "441.77"}}) {
        DocumentFixture f;
        loan::Plan plan;
        plan.rounding = loan::Rounding::Cent;
        if (c.statement) {
            plan.statements[120] = *c.statement;
        }
        addLoan(f, "200000", "3", "50", "666.67", plan);
        f.expand();
        EXPECT_EQ(f.month(121)[1].toStdString(), c.balance);
        EXPECT_EQ(f.month(121)[2].toStdString(), c.interest);
        EXPECT_EQ(f.month(121)[4], QStringLiteral("666.67")); // the payment is not changed
        // Month 121's Balance says what the bank said against the schedule's own 176,709.30.
        EXPECT_EQ(tipOf(f, 121, ResultsCol::Balance),
                  c.statement ? QStringLiteral("bank: 176,700.00, here 176,709.30, 9.30 less") : QString());
        EXPECT_TRUE(tipOf(f, 120, ResultsCol::Balance).isEmpty());
    }
}

// A payment as made: the same loan, month 5 paid 600.00. Interest to the cent at
// 0.25 % a month: month 1 500.00 (capital 166.67, owing 199,833.33), month 2
// 499.58325 → 499.58 (167.09; 199,666.24), month 3 499.1656 → 499.17 (167.50;
// 199,498.74), month 4 498.74685 → 498.75 (167.92; 199,330.82), month 5
// 498.32705 → 498.33, of the 600.00 paid 101.67 capital, owing 199,229.15;
// month 6 pays 666.67 again: interest 498.072875 → 498.07, capital 168.60.
// A month paid nothing repays nothing: what is owed grows by its interest.
TEST(ExpandTerms, APaymentAsMadeTakesThePlacesOfTheMonthsPayment)
{
    DocumentFixture f;
    loan::Plan plan;
    plan.rounding = loan::Rounding::Cent;
    plan.paid[5] = 600.0;
    plan.paid[7] = 0.0;
    addLoan(f, "200000", "3", "50", "666.67", plan);
    f.expand();
    EXPECT_EQ(f.month(4), row(4, "199,498.74", "498.75", "167.92", "666.67"));
    EXPECT_EQ(f.month(5), row(5, "199,330.82", "498.33", "101.67", "600.00"));
    EXPECT_EQ(f.month(6), row(6, "199,229.15", "498.07", "168.60", "666.67"));
    // Month 7 owes 199,229.15 − 168.60 = 199,060.55, interest 497.651375 → 497.65, paid nothing.
    EXPECT_EQ(f.month(7), row(7, "199,060.55", "497.65", "-497.65", "0.00"));
    EXPECT_EQ(f.month(8)[1], QStringLiteral("199,558.20")); // 199,060.55 + 497.65
    EXPECT_EQ(tipOf(f, 5, ResultsCol::Payment),
              QStringLiteral("Paid as made; the plan's payment was 666.67."));
    EXPECT_EQ(tipOf(f, 7, ResultsCol::Payment),
              QStringLiteral("Paid as made; the plan's payment was 666.67."));
    EXPECT_TRUE(tipOf(f, 6, ResultsCol::Payment).isEmpty());
}

// The schedule's tooltips of the contract: the Balance of the month the fixed
// rate ends with (200,000 at 2 %, 833.33, to the cent: 133,640.67 owed after
// month 120, the bank's figure), and the Extra of the month that takes a year's
// extras over the allowance (5 % of 200,000 = 10,000.00; 5,000 in month 3 and
// 7,000 in month 9 of 2027 make 12,000.00, 2,000.00 over), beside the Extra's own.
TEST(ExpandTerms, TheScheduleMarksTheFixedRatesEndAndTheAllowancePassed)
{
    DocumentFixture f;
    loan::Plan plan;
    plan.rounding = loan::Rounding::Cent;
    plan.fixedUntil = 120;
    plan.start = QDate(2027, 1, 1);
    plan.allowance = loan::Allowance{5.0, loan::AllowanceYear::Calendar};
    plan.recurring = {loan::RecurringExtra{7000.0, 9, 1, 9}};
    addLoan(f, "200000", "2", "30", "833.33", plan);
    f.typeExtra(3, QStringLiteral("5000"));
    const auto tip = [&](int row, int col) {
        return f.results
            .data(f.results.index(row - f.results.fixedRows(), col - f.results.fixedCols()), Qt::ToolTipRole)
            .toString();
    };
    EXPECT_TRUE(tip(120, ResultsCol::Balance).isEmpty()) << "nothing before Expand";
    f.expand();
    EXPECT_EQ(tip(3, ResultsCol::Extra), QString());
    EXPECT_TRUE(tip(9, ResultsCol::Extra).endsWith("2027: 12,000.00 of 10,000.00 allowed, 2,000.00 over"))
        << tip(9, ResultsCol::Extra).toStdString();
    EXPECT_NE(tip(9, ResultsCol::Extra),
              QStringLiteral("2027: 12,000.00 of 10,000.00 allowed, 2,000.00 over"))
        << "the recurring extra's own tip stays";
    EXPECT_TRUE(tip(10, ResultsCol::Extra).isEmpty());
    EXPECT_TRUE(tip(119, ResultsCol::Balance).isEmpty());
    EXPECT_TRUE(tip(121, ResultsCol::Balance).isEmpty());
    // With the extras the fixed rate's end owes less than the bank's 133,640.67.
    const QString fixedNote = tip(120, ResultsCol::Balance);
    EXPECT_TRUE(fixedNote.startsWith("The fixed rate ends with this month: then "))
        << fixedNote.toStdString();
    EXPECT_NE(fixedNote, QStringLiteral("The fixed rate ends with this month: then 133,640.67 owed."));

    // Without the extras: the bank's figure.
    f.clear();
    loan::Plan without = f.document.planOf(f.document.firstId());
    without.recurring.clear();
    f.document.setPlan(f.document.firstId(), without);
    f.expand();
    EXPECT_EQ(tip(120, ResultsCol::Balance),
              QStringLiteral("The fixed rate ends with this month: then 133,640.67 owed."));
    EXPECT_TRUE(tip(9, ResultsCol::Extra).isEmpty());
}

// Fill Extra warns before a recurring extra takes a year over the allowance: 5 %
// of 200,000 is 10,000.00 a year, and month 1 is January 2027.
TEST(FillExtraTerms, WarnsBeforeAYearGoesOverTheAllowance)
{
    struct Case {
        const char* name;
        bool allowance;
        std::optional<double> oneOff; // an extra of month 3 the plan holds already
        loan::RecurringExtra added;
        const char* warning;
    };
    const auto monthly = [](double amount, int from, int to) {
        return loan::RecurringExtra{amount, from, 1, to};
    };
    for (
        const Case& c : {
            // 12 × 1,000.00 = 12,000.00 in 2027: 2,000.00 over.
            Case{
                "OverInItsYear", true, std::nullopt, monthly(1000.0, 1, 12),
                "This extra goes over the contract's yearly allowance: 2027: 12,000.00 of 10,000.00 allowed, "
                "2,000.00 over."},
            // 12 × 800.00 = 9,600.00: within it.
            Case{"WithinIt", true, std::nullopt, monthly(800.0, 1, 12), ""},
            Case{"NoAllowance", false, std::nullopt, monthly(1000.0, 1, 12), ""},
            // 2027 is over already with 11,000 in March; 100 a month in 2028 makes 1,200.00 there.
            Case{"AnotherYear", true, 11000.0, monthly(100.0, 13, 24), ""},
            // March's own extra stands in place of the recurring one there: 11,000 + 11 × 100 =
            // 12,100.00 in 2027, further over than the 1,000.00 it was.
            Case{
                "FurtherOver", true, 11000.0, monthly(100.0, 1, 12),
                "This extra goes over the contract's yearly allowance: 2027: 12,100.00 of 10,000.00 allowed, "
                "2,100.00 over."},
        }) {
        DocumentFixture f;
        loan::Plan plan;
        plan.start = QDate(2027, 1, 1);
        if (c.allowance) {
            plan.allowance = loan::Allowance{5.0, loan::AllowanceYear::Calendar};
        }
        if (c.oneOff) {
            plan.extras[3] = loan::Extra::of(*c.oneOff);
        }
        addLoan(f, "200000", "3", "30", "843.21", plan);
        EXPECT_EQ(allowanceWarning(f.document, c.added).toStdString(), c.warning) << c.name;
    }
}

// A plan whose terms Expand refuses leaves the schedule as it was.
TEST(ExpandTerms, ATermOutOfRangeIsRefusedBeforeAnyMonth)
{
    DocumentFixture f;
    loan::Plan plan;
    plan.fixedUntil = 121; // the term has 120 months
    addLoan(f, "100000", "3", "10", "965.61", plan);
    EXPECT_EQ(
        f.failsWithoutWriting(ErrorKind::CellValue, [&] { f.expand(); }),
        QStringLiteral("The fixed rate ends with month 121: it must be a month from 1 to 120, the term's "
                       "last."));
}

} // namespace
} // namespace quillmere::test
