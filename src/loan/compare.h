#pragma once

#include "common/property.h"
#include "loan/loancommands.h"
#include "loan/plan.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

// Plans compared before signing: a property's plan beside the variants kept with
// it, each run as Expand runs its plan.

namespace quillmere::loan {

// The most variants a plan keeps beside itself.
inline constexpr int kMaxVariants = 4;

// The month the fixed rate of a plan holds up to, the last at the contract's
// rate (Plan::fixedUntil); none without one.
std::optional<int> fixedRateEnd(const Plan& plan);

// The rate a variant's follow-up takes: the forward loan's (forwardRate) when it
// has one, otherwise its own; none without either.
std::optional<double> followUpRate(const PlanVariant& variant);

// A variant as a loan of its own: the property's row with the cells the variant
// names, and the plan with the fields it names, without the plan's variants. Its
// fixed-rate period becomes the plan's (Plan::fixedUntil), and the plan's rate
// changes within it are left out (the rate is fixed); its follow-up becomes the
// rate change of the month after the fixed-rate period's last, in place of the
// plan's change of that month. Throws CellValueError naming the variant when its
// follow-up has no fixed-rate period to follow, or no rate.
struct VariantLoan {
    PropertyRow row;
    Plan plan;
};
VariantLoan variantLoan(const PropertyRow& row, const Plan& plan, const PlanVariant& variant);

// One column of the comparison: what a loan comes to, run over its term as Expand
// runs it, each amount as the schedule shows it.
struct ComparedLoan {
    QString name;
    double payment = 0.0;   // the first month's
    int paidOffMonth = 0;   // the month whose repayment clears the loan; 0 when none does
    QDate paidOffDate;      // its calendar month, with the plan's start month
    double stillOwed = 0.0; // after the term's months, when no month clears the loan
    double interest = 0.0;  // the schedule's total interest
    // The plan's interest less this loan's, each to the cent as shown; none in
    // the plan's own column and when either could not be computed.
    std::optional<double> interestSaved;
    std::optional<int> fixedUntil;        // the fixed-rate period's last month
    std::optional<double> owedAtFixedEnd; // what is owed after it, with the extras
    std::optional<double> effectiveRate;  // percent, to two decimals (effectiveAnnualRate)
    std::vector<MonthFigures> months;     // the schedule's months, for the chart
    QDate start;                          // the plan's start month, or none
    // Why the loan could not be computed (its figures are then empty), or the
    // empty text.
    QString failure;
    bool ok() const { return failure.isEmpty(); }
};

// One loan as its column shows it, run with the terms given, or with the plan's
// own (runTerms). Never throws: a loan that cannot be computed has its failure.
ComparedLoan compareLoan(const QString& name, const PropertyRow& row, const Plan& plan,
                         const RunTerms& terms);
ComparedLoan compareLoan(const QString& name, const PropertyRow& row, const Plan& plan);

// The plan (named planName) and each of its variants, in order, the variants'
// interest saved against the plan. terms, when given, stands in place of each
// loan's own runTerms.
std::vector<ComparedLoan> comparePlans(const QString& planName, const PropertyRow& row, const Plan& plan,
                                       const std::optional<RunTerms>& terms = std::nullopt);

} // namespace quillmere::loan
