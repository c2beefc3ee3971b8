// Plans compared before signing: a variant as a loan of its own, and the figures
// of each column of the comparison.

#include "common/gridlayout.h"
#include "loan/compare.h"
#include "loanrows.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QJsonObject>

#include <optional>
#include <vector>

namespace quillmere::test {
namespace {

using loan::AfterExtra;
using loan::ComparedLoan;
using loan::Extra;
using loan::KeepOnChange;
using loan::Plan;
using loan::PlanVariant;
using loan::RunTerms;

RunTerms centsEachMonth()
{
    RunTerms terms = loan::runTerms(Plan{});
    terms.cents = true;
    return terms;
}

// A published comparison: 200,000 at 3 %, Years 50, a payment of 666.67 and the
// interest rounded to the cent each month is paid off in month 556 with
// 170,138.40 interest; with 10,000 extra in month 12 in month 501 with
// 143,852.56. The extra saves 170,138.40 − 143,852.56 = 26,285.84 interest.
// Neither changes the contract's cash flows (the extra is not one), so both
// have the effective rate of 3 % a year paid monthly: (1 + 0.03 / 12)^12 − 1 =
// 3.0416 %, 3.04 %.
TEST(ComparePlans, PublishedComparisonComesOutExactly)
{
    const PropertyRow row = propertyRow("Flat", "200000", "3", "50", "666.67");
    Plan plan;
    plan.start = QDate(2025, 4, 1);
    PlanVariant extra;
    extra.name = "10,000 after a year";
    extra.extras = std::map<int, Extra>{{12, Extra::of(10000)}};
    plan.variants = {extra};

    // The rounding given to the run, or the plan's own, which its variants share.
    const std::vector<ComparedLoan> given = loan::comparePlans("Plan", row, plan, centsEachMonth());
    plan.rounding = loan::Rounding::Cent;
    const std::vector<ComparedLoan> loans = loan::comparePlans("Plan", row, plan);
    ASSERT_EQ(loans.size(), 2u);
    ASSERT_EQ(given.size(), 2u);
    for (std::size_t i = 0; i < loans.size(); ++i) {
        EXPECT_EQ(given[i].interest, loans[i].interest);
        EXPECT_EQ(given[i].paidOffMonth, loans[i].paidOffMonth);
    }
    struct Expected {
        const char* name;
        int paidOffMonth;
        QDate date; // month 1 is April 2025: month 553 = 1 + 46 × 12 is April 2071
        double interest;
        std::optional<double> saved;
    };
    const Expected expected[] = {
        {"Plan", 556, QDate(2071, 7, 1), 170138.40, std::nullopt},
        // month 493 = 1 + 41 × 12 is April 2066, month 501 December 2066
        {"10,000 after a year", 501, QDate(2066, 12, 1), 143852.56, 26285.84},
    };
    for (std::size_t i = 0; i < loans.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        const ComparedLoan& column = loans[i];
        ASSERT_TRUE(column.ok()) << column.failure.toStdString();
        EXPECT_EQ(column.name, expected[i].name);
        EXPECT_EQ(column.payment, 666.67);
        EXPECT_EQ(column.paidOffMonth, expected[i].paidOffMonth);
        EXPECT_EQ(column.paidOffDate, expected[i].date);
        EXPECT_DOUBLE_EQ(column.interest, expected[i].interest);
        EXPECT_EQ(column.interestSaved.has_value(), expected[i].saved.has_value());
        if (expected[i].saved) {
            EXPECT_DOUBLE_EQ(*column.interestSaved, *expected[i].saved);
        }
        EXPECT_EQ(column.effectiveRate, std::optional<double>(3.04));
        EXPECT_FALSE(column.owedAtFixedEnd);
    }
}

// What a variant does not name is the plan's; what it names replaces the plan's
// whole field (its extras the plan's whole map, its recurring extras the list),
// and its row cells replace the row's.
TEST(ComparePlans, VariantChangesOnlyWhatItNames)
{
    const PropertyRow row = propertyRow("Flat", "200000", "3", "50", "666.67");
    Plan plan;
    plan.extras = {{6, Extra::of(500)}, {12, Extra::of(700)}};
    plan.recurring = {loan::RecurringExtra{100.0, 13, 12}};
    plan.start = QDate(2025, 4, 1);
    plan.rates = {loan::RateChange{121, 4.0}};
    plan.otherFields.insert("kept", 1);

    PlanVariant none;
    none.name = "Same";
    PlanVariant all;
    all.name = "All";
    all.amount = 250000;
    all.rate = 3.5;
    all.years = 25;
    all.payment = 1251.56;
    all.extras = std::map<int, Extra>{{24, Extra::of(1000)}};
    all.recurring = std::vector<loan::RecurringExtra>{};
    all.afterExtra = AfterExtra::LowerPayment;
    plan.variants = {none, all};

    const loan::VariantLoan same = loan::variantLoan(row, plan, none);
    EXPECT_EQ(same.row, row);
    Plan withoutVariants = plan;
    withoutVariants.variants.clear();
    EXPECT_EQ(same.plan, withoutVariants);

    const loan::VariantLoan changed = loan::variantLoan(row, plan, all);
    EXPECT_EQ(changed.row.name(), "Flat");
    EXPECT_EQ(changed.row.field(InfoCol::LoanAmount), FormatAmount(250000));
    EXPECT_EQ(changed.row.field(InfoCol::Rate), QLocale().toString(3.5, 'f', 1));
    EXPECT_EQ(changed.row.field(InfoCol::Years), "25");
    EXPECT_EQ(changed.row.field(InfoCol::Payment), FormatAmount(1251.56));
    EXPECT_EQ(changed.plan.extras, (std::map<int, Extra>{{24, Extra::of(1000)}}));
    EXPECT_TRUE(changed.plan.recurring.empty());
    EXPECT_EQ(changed.plan.afterExtra, AfterExtra::LowerPayment);
    EXPECT_EQ(changed.plan.start, plan.start);
    EXPECT_EQ(changed.plan.rates, plan.rates);
    EXPECT_EQ(changed.plan.otherFields, plan.otherFields);
    EXPECT_TRUE(changed.plan.variants.empty());
}

// Refinancing when the fixed rate ends, on a loan a person follows by hand:
// 1,000 at 12 % (1 % a month) paying 300, a term of 4 months (Years 0.3334:
// 4.0008 months, rounded to 4), interest rounded each month, fixed for 2 months. Months 1 and 2 at 1 %:
// interest 10.00 and 7.10, 417.10 owed after month 2; the plan runs on at 12 %: month 3 interest 4.17, month
// 4 interest 1.21 (22.48 in all). From month 3 each variant's follow-up:
TEST(ComparePlans, FollowUpRateFromTheFixedRatesEnd)
{
    const PropertyRow row = propertyRow("Flat", "1000", "12", "0.3334", "300");
    Plan plan;
    plan.fixedUntil = 2;
    const auto followUp = [](const char* name, std::optional<double> rate, std::optional<KeepOnChange> keep,
                             std::optional<double> repaymentRate = std::nullopt) {
        PlanVariant variant;
        variant.name = name;
        variant.followUp = loan::FollowUp{rate, std::nullopt, repaymentRate, keep};
        return variant;
    };
    PlanVariant forward = followUp("Forward loan", std::nullopt, KeepOnChange::Payment);
    forward.forward = loan::ForwardLoan{6.0, 30, 0.03};
    PlanVariant ownFixedRate = followUp("Fixed for 3 months", 24.0, KeepOnChange::Payment);
    ownFixedRate.fixedUntil = 3;
    plan.variants = {
        // 24 % (2 % a month), the payment kept: month 3 interest 417.10 × 2 % =
        // 8.342 → 8.34, capital 291.66, 125.44 owed; month 4 interest 2.5088 →
        // 2.51 and pays the rest: 10.00 + 7.10 + 8.34 + 2.51 = 27.95.
        followUp("Kept payment", 24.0, KeepOnChange::Payment),
        // 24 %, the term kept: the level payment of 417.10 over 2 months at 2 %,
        // 417.10 × 0.02 × 1.0404 / 0.0404 = 214.827… → 214.83; month 3 interest
        // 8.34, capital 206.49, 210.61 owed; month 4 interest 4.2122 → 4.21:
        // 10.00 + 7.10 + 8.34 + 4.21 = 29.65.
        followUp("Kept term", 24.0, KeepOnChange::Term),
        // 24 % with a repayment rate of 36 %: 417.10 × (24 + 36) / 1200 =
        // 20.855 → 20.86; month 3 interest 8.34, capital 12.52, 404.58 owed;
        // month 4, the term's last, interest 8.0916 → 8.09 and pays the rest:
        // 10.00 + 7.10 + 8.34 + 8.09 = 33.53.
        followUp("Repayment rate", 24.0, std::nullopt, 36.0),
        // A forward loan at 6.00 % + 30 × 0.03 % = 6.90 % (0.575 % a month), the
        // payment kept: month 3 interest 417.10 × 0.575 % = 2.398… → 2.40,
        // capital 297.60, 119.50 owed; month 4 interest 0.687… → 0.69:
        // 10.00 + 7.10 + 2.40 + 0.69 = 20.19.
        forward,
    };
    struct Expected {
        double interest;
        double owedAtFixedEnd;
        int paidOffMonth;
    };
    const Expected expected[] = {
        {22.48, 417.10, 4}, {27.95, 417.10, 4}, {29.65, 417.10, 4}, {33.53, 417.10, 4}, {20.19, 417.10, 4}};
    const std::vector<ComparedLoan> loans = loan::comparePlans("Plan", row, plan, centsEachMonth());
    ASSERT_EQ(loans.size(), std::size(expected));
    for (std::size_t i = 0; i < loans.size(); ++i) {
        SCOPED_TRACE(loans[i].name.toStdString());
        ASSERT_TRUE(loans[i].ok()) << loans[i].failure.toStdString();
        EXPECT_DOUBLE_EQ(loans[i].interest, expected[i].interest);
        EXPECT_EQ(loans[i].fixedUntil, std::optional<int>(2));
        ASSERT_TRUE(loans[i].owedAtFixedEnd);
        EXPECT_DOUBLE_EQ(*loans[i].owedAtFixedEnd, expected[i].owedAtFixedEnd);
        EXPECT_EQ(loans[i].paidOffMonth, expected[i].paidOffMonth);
        if (i > 0) {
            // The plan's 22.48 less the variant's.
            EXPECT_DOUBLE_EQ(*loans[i].interestSaved, 22.48 - expected[i].interest);
        }
    }

    // A variant with its own fixed-rate period: 3 months at 1 % (month 3
    // interest 4.17, capital 295.83, 121.27 owed after it), then 2 % in month 4:
    // 121.27 × 2 % = 2.4254 → 2.43; 10.00 + 7.10 + 4.17 + 2.43 = 23.70.
    plan.variants = {ownFixedRate};
    const std::vector<ComparedLoan> own = loan::comparePlans("Plan", row, plan, centsEachMonth());
    ASSERT_TRUE(own[1].ok()) << own[1].failure.toStdString();
    EXPECT_EQ(own[1].fixedUntil, std::optional<int>(3));
    EXPECT_DOUBLE_EQ(*own[1].owedAtFixedEnd, 121.27);
    EXPECT_DOUBLE_EQ(own[1].interest, 23.70);
    // The plan keeps its own period.
    EXPECT_EQ(own[0].fixedUntil, std::optional<int>(2));
}

// What the follow-up does to the payment when the term runs on after the loan
// would end: 1,000 at 12 % paying 300 over Years 1 (12 months), interest
// rounded each month, fixed for 2 months (417.10 owed after month 2), then 24 %
// (2 % a month).
TEST(ComparePlans, TheFollowUpsPaymentOverALongerTerm)
{
    const PropertyRow row = propertyRow("Flat", "1000", "12", "1", "300");
    Plan plan;
    plan.fixedUntil = 2;
    struct Case {
        const char* name;
        KeepOnChange keep;
        double month3Payment;
        int paidOffMonth;
    };
    const Case cases[] = {
        // The level payment over the 10 months left: 417.10 × 0.02 / (1 − 1.02^−10)
        // = 417.10 × 0.02 / 0.179652 = 46.434 → 46.43, repaying in month 12.
        {"Term", KeepOnChange::Term, 46.43, 12},
        // At the old rate and payment the loan would end in month 4 (month 3
        // interest 4.17 leaves 121.27, which month 4 pays): levelled over months
        // 3 and 4 at 2 %, 417.10 × 0.02 × 1.0404 / 0.0404 = 214.83, which clears
        // 210.61 + 4.21 = 214.82 in month 4.
        {"End", KeepOnChange::End, 214.83, 4},
        // 300.00 on: 125.44 owed after month 3, cleared in month 4.
        {"Payment", KeepOnChange::Payment, 300.00, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlanVariant variant;
        variant.name = c.name;
        variant.followUp = loan::FollowUp{24.0, std::nullopt, std::nullopt, c.keep};
        const loan::VariantLoan loan = loan::variantLoan(row, plan, variant);
        const ComparedLoan column = loan::compareLoan(variant.name, loan.row, loan.plan, centsEachMonth());
        ASSERT_TRUE(column.ok()) << column.failure.toStdString();
        ASSERT_GE(column.months.size(), 3u);
        EXPECT_DOUBLE_EQ(column.months[2].payment, c.month3Payment);
        EXPECT_EQ(column.paidOffMonth, c.paidOffMonth);
    }
}

// The balance when the fixed rate ends, as a bank's published table states it:
// 200,000 at 2 % with a payment of 833.33, interest rounded each month, owes
// 133,640.67 after month 120.
TEST(ComparePlans, OwedWhenTheFixedRateEnds)
{
    const PropertyRow row = propertyRow("Flat", "200000", "2", "30", "833.33");
    Plan plan;
    plan.fixedUntil = 120;
    const ComparedLoan column = loan::compareLoan("Plan", row, plan, centsEachMonth());
    ASSERT_TRUE(column.ok()) << column.failure.toStdString();
    ASSERT_TRUE(column.owedAtFixedEnd);
    EXPECT_DOUBLE_EQ(*column.owedAtFixedEnd, 133640.67);
}

// A follow-up is the rate change of the month after the fixed rate's last: it
// takes the place of the plan's change of that month, and the plan's later
// changes stay, in month order.
TEST(ComparePlans, AFollowUpTakesThePlaceOfThePlansChangeOfItsMonth)
{
    const PropertyRow row = propertyRow("Flat", "200000", "3", "30", "843.21");
    Plan plan;
    plan.fixedUntil = 120;
    plan.rates = {loan::RateChange{121, 5.0}, loan::RateChange{181, 6.0}};
    PlanVariant variant;
    variant.name = "Refinanced";
    variant.followUp = loan::FollowUp{4.0, 900.0};
    const loan::VariantLoan loan = loan::variantLoan(row, plan, variant);
    ASSERT_EQ(loan.plan.rates.size(), 2u);
    EXPECT_EQ(loan.plan.rates[0], (loan::RateChange{121, 4.0, 900.0}));
    EXPECT_EQ(loan.plan.rates[1], (loan::RateChange{181, 6.0}));

    // Its own fixed-rate period puts the change after it; the plan's change of
    // month 121 falls within it, where the rate is fixed, and goes.
    variant.fixedUntil = 150;
    const loan::VariantLoan later = loan::variantLoan(row, plan, variant);
    ASSERT_EQ(later.plan.rates.size(), 2u);
    EXPECT_EQ(later.plan.rates[0], (loan::RateChange{151, 4.0, 900.0}));
    EXPECT_EQ(later.plan.rates[1], (loan::RateChange{181, 6.0}));
    EXPECT_EQ(loan::fixedRateEnd(later.plan), std::optional<int>(150));
}

// A column that cannot be computed says why and leaves the others alone; the
// variants then save nothing against a plan that has no figures.
TEST(ComparePlans, ColumnsThatCannotBeComputed)
{
    Plan plan;
    PlanVariant noPeriod;
    noPeriod.name = "No fixed rate";
    noPeriod.followUp = loan::FollowUp{5.0};
    PlanVariant fine;
    fine.name = "Shorter";
    fine.years = 10;
    fine.payment = 2000;
    plan.variants = {noPeriod, fine};

    const std::vector<ComparedLoan> loans =
        loan::comparePlans("Plan", propertyRow("Flat", "200000", "3", "50", "666.67"), plan);
    ASSERT_EQ(loans.size(), 3u);
    EXPECT_TRUE(loans[0].ok());
    EXPECT_FALSE(loans[1].ok());
    EXPECT_TRUE(loans[1].failure.contains("No fixed rate"));
    EXPECT_FALSE(loans[1].interestSaved);
    EXPECT_TRUE(loans[2].ok());
    EXPECT_TRUE(loans[2].interestSaved);

    // The row's rate does not read: the plan fails; a variant that names its
    // own rate runs, but saves nothing against no figures.
    PlanVariant rate;
    rate.name = "Rate";
    rate.rate = 3;
    plan.variants = {rate};
    const std::vector<ComparedLoan> broken =
        loan::comparePlans("Plan", propertyRow("Flat", "200000", "three", "50", "666.67"), plan);
    EXPECT_FALSE(broken[0].ok());
    EXPECT_TRUE(broken[1].ok()) << broken[1].failure.toStdString();
    EXPECT_FALSE(broken[1].interestSaved);
}

} // namespace
} // namespace quillmere::test
