// A plan's contract terms as Expand, the overview and the portfolio take them:
// each value out of range refused before any month is computed, the term's
// months being those of the property row; a plan within range is run.

#include "common/error.h"
#include "loan/loancommands.h"
#include "loan/loanrows.h"
#include "loan/plan.h"
#include "loan/portfolio.h"

#include <QDate>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace quillmere::test {
namespace {

// 100,000 at 3 % over 10 years: a term of 120 months.
PropertyRow tenYears()
{
    // 965.61 is the level payment rounded up to the cent: 100,000 × 0.0025 / (1 − 1.0025^−120) =
    // 965.607…. The 10 years × 12 give the 120 that the messages below name as the last month.
    return propertyRow("A", "100000", "3", "10", "965.61");
}

// One fault, as a change to a default plan. The setter touches only what the fault needs, so the
// message can come from nothing else; the name becomes part of the test's name and so has to be
// unique among the cases.
struct PlanFaultCase {
    const char* name;
    std::function<void(loan::Plan&)> set;
    const char* message; // as Expand tells it
};

// GoogleTest finds this by the type's namespace and prints the case's name instead of the object's
// bytes.
void PrintTo(const PlanFaultCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlanFaultTest : public ::testing::TestWithParam<PlanFaultCase> {};

// Runs the same plan down both paths: Expand throws the refusal, while the portfolio returns
// normally and carries it as the row's message. Both are held against one text, so the two cannot
// drift apart.
TEST_P(PlanFaultTest, IsRefusedByExpandAndThePortfolioAlike)
{
    const PlanFaultCase& c = GetParam();
    loan::Plan plan;
    c.set(plan);
    // Stays empty if nothing is thrown, so a plan wrongly accepted fails the comparison below.
    QString told;
    try {
        loan::computeSchedule(tenYears(), 0, plan);
    } catch (const Error& error) {
        told = error.message();
    }
    EXPECT_EQ(told.toStdString(), c.message);
    // The portfolio tells the property's row the same.
    PropertyList list;
    list.push_back(tenYears());
    const loan::Portfolio portfolio = loan::readPortfolio(list, {plan}, QDate(2026, 1, 1), {1});
    // Stops here if the row is missing, before its first element is read.
    ASSERT_EQ(portfolio.rows.size(), 1u);
    EXPECT_EQ(portfolio.rows[0].message.toStdString(), c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Plans, PlanFaultTest,
    ::testing::Values(
        PlanFaultCase{"RepaymentRateAboveHundred", [](loan::Plan& p) { p.repaymentRate = 100.01; },
                      "The initial repayment rate is 100.01 %: it must be from 0 to 100 %."},
        PlanFaultCase{"AllowanceBelowZero",
                      [](loan::Plan& p) {
                          p.allowance = loan::Allowance{-5.0, loan::AllowanceYear::Contract};
                      },
                      "The yearly allowance for extras is -5 %: it must be from 0 to 100 %."},
        // The term has 120 months: the fixed rate cannot end after it.
        PlanFaultCase{
            "FixedUntilAfterTheTerm", [](loan::Plan& p) { p.fixedUntil = 121; },
            "The fixed rate ends with month 121: it must be a month from 1 to 120, the term's last."},
        PlanFaultCase{
            "ChangeWithinTheFixedRate",
            [](loan::Plan& p) {
                // Month 60 is still fixed, so a change in that same month is the latest one
                // refused; 61 would pass.
                p.fixedUntil = 60;
                p.rates = {loan::RateChange{60, 4.0}};
            },
            "The rate change of month 60 falls within the fixed-rate period, which ends with month 60: "
            "the rate can change from month 61 on."},
        PlanFaultCase{
            "ChangeNamesTwo",
            [](loan::Plan& p) {
                // Names a payment (900.00) and what to keep (End), leaving the repayment rate
                // unset: two of the three are enough to be refused.
                p.rates = {loan::RateChange{61, 4.0, 900.0, {}, std::nullopt, loan::KeepOnChange::End}};
            },
            "The rate change of month 61 names more than one of a payment, a repayment rate and what "
            "to keep: it can name one of them."},
        PlanFaultCase{
            "ChangeRepaymentRateAboveHundred",
            [](loan::Plan& p) {
                p.rates = {loan::RateChange{61, 4.0, std::nullopt, {}, 101.0}};
            },
            "The rate change of month 61 has a repayment rate of 101 %: it must be from 0 to 100 %."},
        PlanFaultCase{"InterestOnlyBeyondTheTerm",
                      [](loan::Plan& p) {
                          // Starts inside the term and ends beyond it, so checking the first month
                          // alone would not catch it.
                          p.interestOnly = {loan::PlanRange{110, 130}};
                      },
                      "Months outside the term (interest-only months 110 to 130): every month must be from 1 "
                      "to 120."},
        PlanFaultCase{
            "HolidayInsideInterestOnly",
            [](loan::Plan& p) {
                // Both ends of a range belong to it: 1 to 12 and 12 to 13 share month 12.
                p.interestOnly = {loan::PlanRange{1, 12}};
                p.holidays = {loan::PlanRange{12, 13}};
            },
            "Months that overlap: interest-only months 1 to 12 and payment holiday, months 12 to 13. "
            "A month can be in one of them only."},
        PlanFaultCase{
            "FeeAfterTheTerm",
            [](loan::Plan& p) {
                p.fees = {loan::PlanFee{121, 10.0}};
            },
            "A fee is for month 121: it must be a month from 0 (paid out) to 120, the term's last."},
        PlanFaultCase{"FeeBelowZero",
                      [](loan::Plan& p) {
                          // Month 0 is a valid month for a fee, which leaves the amount as the
                          // only fault.
                          p.fees = {loan::PlanFee{0, -1500.0}};
                      },
                      "The fee of month 0 is -1,500.00: a fee cannot be below 0."},
        PlanFaultCase{"StatementBelowZero", [](loan::Plan& p) { p.statements[12] = {-1.0}; },
                      "The bank's statement after month 12 is -1.00: what is owed cannot be below 0."},
        PlanFaultCase{"PaidBelowZero", [](loan::Plan& p) { p.paid[5] = -600.0; },
                      "The payment made in month 5 is -600.00: a payment cannot be below 0."}),
    [](const ::testing::TestParamInfo<PlanFaultCase>& info) { return std::string(info.param.name); });

// The edges of each range are in it: 0 and 100 %, the term's last month, a fee
// in month 0, a change right after the fixed rate ends.
TEST(PlanTerms, TheEdgesOfEachRangeAreTaken)
{
    loan::Plan plan;
    plan.repaymentRate = 100.0;
    plan.allowance = loan::Allowance{0.0, loan::AllowanceYear::Calendar};
    plan.fixedUntil = 60;
    // Month 61 is the first after the fixed rate, and only what to keep is named.
    plan.rates = {loan::RateChange{61, 4.0, std::nullopt, {}, std::nullopt, loan::KeepOnChange::Payment}};
    plan.interestOnly = {loan::PlanRange{1, 12}};
    // Month 13 follows the interest-only months directly without sharing one, and a range may be a
    // single month, even the term's last.
    plan.holidays = {loan::PlanRange{13, 13}, loan::PlanRange{120, 120}};
    plan.fees = {loan::PlanFee{0, 0.0}, loan::PlanFee{120, 25.0}};
    plan.statements[120] = {0.0};
    plan.paid[1] = 0.0;
    // A refused edge would throw here and fail the test.
    const loan::Schedule schedule = loan::computeSchedule(tenYears(), 0, plan);
    EXPECT_FALSE(schedule.failure);
    EXPECT_EQ(schedule.months.size(), 120u);
}

} // namespace
} // namespace quillmere::test
