/*
 * Works out payments, forward rates and balances from a bank's contract terms, and words the
 * refusal when a plan's terms conflict. The functions share no state; the calculations build on
 * the annuity, cent-rounding and ScheduleRun code of the loan math. The refusal functions return
 * an empty text for terms they accept, and otherwise a translated sentence about the first
 * conflict they find.
 */
#include "loan/bankterms.h"

#include "loan/texts.h"

#include <QCoreApplication>

#include <cmath>
#include <cstdint>
#include <limits>

namespace quillmere::loan {

double paymentFromRepaymentRate(double loanAmount, double ratePercent, double repaymentRatePercent) noexcept
{
    // The rates are added before the one rounding, so interest and repayment are not rounded
    // apart. 1200 is 100 for the percent times 12 months.
    return percentageToCents(loanAmount, ratePercent + repaymentRatePercent, 1200);
}

double forwardRate(double offeredRatePercent, int leadMonths, double surchargePercentPerMonth) noexcept
{
    // The negated comparisons also catch NaN. The bound keeps each product below at 10^18 or less,
    // within what llround can return in 64 bits.
    if (!(std::fabs(offeredRatePercent) <= 1e12) || !(std::fabs(surchargePercentPerMonth) <= 1e12)) {
        return std::numeric_limits<double>::infinity();
    }
    // In millionths of a percent: below 10^18 each, and the sum below 2^127.
    __extension__ typedef __int128 Wide;
    // 6.00 becomes 6,000,000 and 0.03 becomes 30,000; over 30 months that makes 6,900,000, which
    // is 6.9 after the division.
    const Wide offered = std::llround(offeredRatePercent * 1e6);
    const Wide surcharge = std::llround(surchargePercentPerMonth * 1e6);
    const Wide rate = offered + surcharge * leadMonths;
    // The sum must be back within 64 bits before the cast below narrows it.
    if (rate > static_cast<Wide>(1e18) || rate < -static_cast<Wide>(1e18)) {
        return std::numeric_limits<double>::infinity();
    }
    // The nearest double to the decimal: an exact integer divided by an exact power of ten.
    return static_cast<double>(static_cast<std::int64_t>(rate)) / 1e6;
}

PaymentResult annuityPaymentAfterInterestOnly(double loanAmount, double ratePercent, double years,
                                              int interestOnlyMonths) noexcept
{
    if (interestOnlyMonths <= 0) {
        return annuityPayment(loanAmount, ratePercent, years);
    }
    // A term of 20 years with 24 interest-only months spreads the whole loan amount over 240 - 24
    // = 216 months.
    return annuityPaymentOverMonths(loanAmount, ratePercent, years * 12.0 - interestOnlyMonths);
}

double paymentAboveFirstInterest(double payment, double loanAmount, double ratePercent) noexcept
{
    if (!(loanAmount > 0.0) || !std::isfinite(payment)) {
        return payment;
    }
    // Only a payment that covers the interest before it is rounded: one below it
    // (a negative term, say) is not made to repay by rounding. A payment whose part
    // above the interest is too small for a double to hold equals it.
    if (!(payment >= loanAmount * (ratePercent / 1200.0))) {
        return payment;
    }
    const double interest = percentageToCents(loanAmount, ratePercent, 1200);
    // Without positive interest there is nothing to exceed, and a payment whose nearest cent is
    // already above the interest survives rounding as it is.
    if (!std::isfinite(interest) || !(interest > 0.0) || roundToCents(payment) > interest) {
        return payment;
    }
    // The cent above the interest, which both the exact interest and the one
    // rounded to the cent stay below.
    return static_cast<double>(std::llround(interest * 100.0) + 1) / 100.0;
}

// The run is taken by value, so the caller's own run does not move. One that already stands at or
// past the month returns its balance unstepped.
double owedAfterMonth(ScheduleRun run, int month, const std::map<int, double>& extras)
{
    while (run.month().month < month) {
        run.beginMonth();
        // The lookup comes after beginMonth because it needs the number of the month just begun,
        // and the extra has to be applied before endMonth closes that month.
        if (const auto extra = extras.find(run.month().month); extra != extras.end()) {
            run.applyExtra(extra->second);
        }
        run.endMonth();
    }
    return run.balance();
}

QString fixedRateRefusal(const std::vector<RateChange>& changes, int fixedUntil)
{
    const RateChange* first = nullptr;
    for (const RateChange& change : changes) {
        // The changes may come in any order, so the whole list is searched for the earliest; of
        // two in the same month the one listed first is kept. With a rate fixed until month 120, a
        // change in month 120 is refused and one in month 121 passes.
        if (change.fromMonth <= fixedUntil && (first == nullptr || change.fromMonth < first->fromMonth)) {
            first = &change;
        }
    }
    if (first == nullptr) {
        return {};
    }
    return loan::tr("The rate change of month %1 falls within the fixed-rate "
                    "period, which ends with month %2: the "
                    "rate can change from month %3 on.")
        .arg(first->fromMonth)
        .arg(fixedUntil)
        .arg(fixedUntil + 1);
}

QString rateChangeRefusal(const RateChange& change)
{
    const int named = (change.payment ? 1 : 0) + (change.repaymentRate ? 1 : 0) + (change.keep ? 1 : 0);
    if (named <= 1) {
        return {};
    }
    return loan::tr(
               "The rate change of month %1 names more than one of a payment, a repayment rate and what to "
               "keep: it can name one of them.")
        .arg(change.fromMonth);
}

QString monthRangesRefusal(const std::vector<MonthRange>& interestOnly,
                           const std::vector<MonthRange>& holidays, int termMonths)
{
    struct Named {
        MonthRange range;
        bool holiday;
    };
    // One joined list lets the same loops find overlaps within a kind and between the two kinds.
    // Interest-only ranges come first, so their faults are reported first.
    std::vector<Named> all;
    all.reserve(interestOnly.size() + holidays.size());
    for (const MonthRange& range : interestOnly) {
        all.push_back({range, false});
    }
    for (const MonthRange& range : holidays) {
        all.push_back({range, true});
    }
    auto name = [](const Named& named) {
        return (named.holiday ? loan::tr("payment holiday, months %1 to %2")
                              : loan::tr("interest-only months %1 to %2"))
            .arg(named.range.from)
            .arg(named.range.to);
    };
    for (const Named& named : all) {
        if (named.range.to < named.range.from) {
            return loan::tr("Months out of order (%1): the first comes after the last.").arg(name(named));
        }
        // The range is known to be in order here, so testing its first month against 1 and its
        // last against the term covers every month between.
        if (named.range.from < 1 || named.range.to > termMonths) {
            return loan::tr("Months outside the term (%1): every month must be from 1 to %2.")
                .arg(name(named))
                .arg(termMonths);
        }
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            const MonthRange& a = all[i].range;
            const MonthRange& b = all[j].range;
            // Both ends belong to a range: 1 to 12 and 12 to 24 overlap in month 12, while 1 to 12
            // and 13 to 24 do not.
            if (a.from <= b.to && b.from <= a.to) {
                return loan::tr("Months that overlap: %1 and %2. A month can be in one of them only.")
                    .arg(name(all[i]), name(all[j]));
            }
        }
    }
    return {};
}

} // namespace quillmere::loan
