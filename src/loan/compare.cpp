/*
 * Puts a plan and its variants side by side by running each through the same steps. variantLoan
 * lays a variant's fields over copies of the row and plan, compareLoan runs computeSchedule on the
 * result and condenses it into one column, and comparePlans calls both for each variant after the
 * plan's own column. That first column is the baseline for the interest saved. An Error in one
 * loan ends up as that column's failure text, so the other columns still appear.
 */
#include "loan/compare.h"

#include "common/cellvalue.h"
#include "common/error.h"
#include "common/gridlayout.h"
#include "loan/bankterms.h"
#include "loan/cellinputs.h"
#include "loan/effectiverate.h"
#include "loan/overview.h"
#include "loan/texts.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace quillmere::loan {

namespace {

// A rate or a term as a person types it: every digit it has, no grouping.
QString numberText(double value)
{
    // The text goes back into a row's cell, so it uses the default locale and the fewest digits
    // that give the same double: 3.25 keeps two decimals and is not padded to 3.250000.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', QLocale::FloatingPointShortest);
}

} // namespace

std::optional<int> fixedRateEnd(const Plan& plan)
{
    return plan.fixedUntil > 0 ? std::optional<int>(plan.fixedUntil) : std::nullopt;
}

std::optional<double> followUpRate(const PlanVariant& variant)
{
    // The forward loan is asked first, so it wins when a variant has both.
    if (variant.forward) {
        return forwardRate(variant.forward->rate, variant.forward->months, variant.forward->surcharge);
    }
    if (variant.followUp && variant.followUp->rate) {
        return variant.followUp->rate;
    }
    return std::nullopt;
}

VariantLoan variantLoan(const PropertyRow& row, const Plan& plan, const PlanVariant& variant)
{
    VariantLoan result{row, plan};
    result.plan.variants.clear();
    if (variant.amount) {
        result.row.field(InfoCol::LoanAmount) = FormatAmount(*variant.amount);
    }
    if (variant.rate) {
        result.row.field(InfoCol::Rate) = numberText(*variant.rate);
    }
    if (variant.years) {
        result.row.field(InfoCol::Years) = numberText(*variant.years);
    }
    if (variant.payment) {
        result.row.field(InfoCol::Payment) = FormatAmount(*variant.payment);
    }
    if (variant.extras) {
        result.plan.extras = *variant.extras;
    }
    if (variant.recurring) {
        result.plan.recurring = *variant.recurring;
    }
    if (variant.afterExtra) {
        result.plan.afterExtra = *variant.afterExtra;
    }
    // This has to come before the follow-up is placed, which reads the period's end from the
    // merged plan. With an end of 120, changes from month 120 or earlier go, and one from month
    // 121 stays unless a follow-up replaces it.
    if (variant.fixedUntil) {
        result.plan.fixedUntil = *variant.fixedUntil;
        // The rate is fixed up to that month: the plan's changes within it are not the variant's.
        std::erase_if(result.plan.rates,
                      [&](const RateChange& change) { return change.fromMonth <= *variant.fixedUntil; });
    }
    if (variant.followUp || variant.forward) {
        // Read from the merged plan, so a variant without a period of its own follows the plan's.
        const std::optional<int> fixedEnd = fixedRateEnd(result.plan);
        if (!fixedEnd) {
            throw CellValueError(loan::tr("The follow-up rate of \u201c%1\u201d needs the last month of the "
                                          "fixed rate.")
                                     .arg(variant.name));
        }
        const std::optional<double> rate = followUpRate(variant);
        if (!rate || !std::isfinite(*rate)) {
            throw CellValueError(
                loan::tr("The follow-up of \u201c%1\u201d names no rate.").arg(variant.name));
        }
        RateChange change;
        change.fromMonth = *fixedEnd + 1;
        change.rate = *rate;
        // A forward loan alone leaves these fields at their defaults; when the variant has both,
        // they go with the forward rate.
        if (variant.followUp) {
            change.payment = variant.followUp->payment;
            change.repaymentRate = variant.followUp->repaymentRate;
            change.keep = variant.followUp->keep;
        }
        std::vector<RateChange>& rates = result.plan.rates;
        // Erasing first keeps a single change for that month. The lower_bound below relies on the
        // rates being sorted by fromMonth, and inserting at its position keeps them sorted.
        std::erase_if(rates, [&](const RateChange& other) { return other.fromMonth == change.fromMonth; });
        rates.insert(std::lower_bound(
                         rates.begin(), rates.end(), change,
                         [](const RateChange& a, const RateChange& b) { return a.fromMonth < b.fromMonth; }),
                     change);
    }
    return result;
}

ComparedLoan compareLoan(const QString& name, const PropertyRow& row, const Plan& plan, const RunTerms& terms)
{
    ComparedLoan column;
    column.name = name;
    column.start = plan.start;
    column.fixedUntil = fixedRateEnd(plan);
    try {
        const Schedule schedule = computeSchedule(row, 0, plan, terms);
        // A schedule can report trouble by throwing or by holding the exception in failure;
        // rethrowing sends both to the one handler below.
        if (schedule.failure) {
            std::rethrow_exception(schedule.failure);
        }
        column.payment = schedule.months.empty() ? 0.0 : schedule.months.front().payment;
        column.paidOffMonth = paidOffMonth(schedule.months);
        if (column.paidOffMonth > 0 && plan.start.isValid()) {
            column.paidOffDate = calendarMonth(plan.start, column.paidOffMonth);
        }
        column.stillOwed = column.paidOffMonth > 0 ? 0.0 : schedule.balanceAfter;
        column.interest = schedule.totals.interest;
        if (column.fixedUntil) {
            // What is owed after a month is the balance the next month starts from.
            const auto after = static_cast<std::size_t>(*column.fixedUntil);
            // With an end of 120, months[120] is month 121, whose balance is what month 120
            // leaves. A schedule of exactly 120 months has no such entry and uses balanceAfter; a
            // shorter one gives 0.
            column.owedAtFixedEnd = after < schedule.months.size()    ? schedule.months[after].balance
                                    : after == schedule.months.size() ? schedule.balanceAfter
                                                                      : 0.0;
        }
        // Built from the schedule's figures and the contract side of its terms, and handed no
        // extras, so the effective rate describes the contract and not the plan's extra
        // repayments.
        const ScheduleRun contract(schedule.loanAmount, schedule.monthlyRate, schedule.payment,
                                   schedule.termMonths, schedule.afterExtra == AfterExtra::LowerPayment,
                                   schedule.rateChanges, schedule.terms.contract());
        // A handler of its own keeps a missing rate from failing the whole column, whose other
        // figures are already filled in.
        try {
            column.effectiveRate = effectiveAnnualRate(contract);
        } catch (const Error&) {
            // A contract whose cash flows cannot be run has no effective rate to show.
        }
        column.months = schedule.months;
    } catch (const Error& error) {
        // Starting afresh drops the figures set before the error, so a failed column shows none.
        column = ComparedLoan{};
        column.name = name;
        column.failure = error.message();
    }
    return column;
}

ComparedLoan compareLoan(const QString& name, const PropertyRow& row, const Plan& plan)
{
    return compareLoan(name, row, plan, runTerms(plan));
}

std::vector<ComparedLoan> comparePlans(const QString& planName, const PropertyRow& row, const Plan& plan,
                                       const std::optional<RunTerms>& terms)
{
    std::vector<ComparedLoan> loans;
    Plan own = plan;
    own.variants.clear();
    // Pushed first because the loop below reads loans.front() as the baseline.
    loans.push_back(compareLoan(planName, row, own, terms ? *terms : runTerms(own)));
    for (const PlanVariant& variant : plan.variants) {
        // variantLoan can throw before compareLoan is there to catch, so its error becomes a
        // failed column here and the order of the variants is kept.
        try {
            const VariantLoan loan = variantLoan(row, plan, variant);
            loans.push_back(
                compareLoan(variant.name, loan.row, loan.plan, terms ? *terms : runTerms(loan.plan)));
        } catch (const Error& error) {
            ComparedLoan failed;
            failed.name = variant.name;
            failed.failure = error.message();
            loans.push_back(std::move(failed));
        }
        // Taken after the push, since push_back may move the elements.
        ComparedLoan& column = loans.back();
        if (column.ok() && loans.front().ok()) {
            // Plan interest of 50,000 against 48,500 gives 1,500 saved; a variant that costs more
            // gives a negative figure.
            column.interestSaved = shownDifference(loans.front().interest, column.interest);
        }
    }
    return loans;
}

} // namespace quillmere::loan
