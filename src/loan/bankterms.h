#pragma once

#include "loan/loanmath.h"

#include <QString>

#include <map>
#include <vector>

// A loan on a bank's terms as a mortgage contract states them: the payment from
// an initial repayment rate, repayment-free months at the start, the balance owed
// when a fixed-rate period ends, and the checks a plan makes of those terms.

namespace quillmere::loan {

// The payment of a loan stated by its initial repayment rate (both rates in
// percent a year): loanAmount × (ratePercent + repaymentRatePercent) / 1200, the
// amount taken to the cent and the product rounded half away from zero to the
// cent (percentageToCents): 200,000 at 2 % with 3 % gives 833.33. Infinity when
// the figures are beyond what percentageToCents takes.
double paymentFromRepaymentRate(double loanAmount, double ratePercent, double repaymentRatePercent) noexcept;

// The rate of a forward loan, fixed now for a loan that starts leadMonths months
// from now: the rate offered now plus leadMonths × the surcharge a month (all in
// percent), exact in decimals, each rate taken to six decimals (the nearest
// millionth of a percent): 6.00 % + 30 × 0.03 % = 6.90 %. Infinity when a rate is
// not finite or beyond 10^12.
double forwardRate(double offeredRatePercent, int leadMonths, double surchargePercentPerMonth) noexcept;

// The payment of a loan whose first interestOnlyMonths months pay only their
// interest, as Calculate Payment writes it: the annuity payment of the loan amount
// over the months of the term after them, years × 12 − interestOnlyMonths
// (annuityPaymentOverMonths), which is what the first month after them pays when
// nothing was repaid before it. With no such months, annuityPayment.
PaymentResult annuityPaymentAfterInterestOnly(double loanAmount, double ratePercent, double years,
                                              int interestOnlyMonths) noexcept;

// A payment as Calculate Payment writes it before it is shown to the cent: the
// payment itself, or, where it is not below the first month's interest but its
// nearest cent would not exceed that interest (loanAmount × ratePercent / 1200 to
// the cent, percentageToCents), the first cent above that interest, so that a payment that does repay the
// loan is not rounded into one that never does (184,650.46 at 1000 % over 25 years: 153,875.39, where the
// nearest cent is the interest, 153,875.38).
double paymentAboveFirstInterest(double payment, double loanAmount, double ratePercent) noexcept;

// What is owed after month month: run, from where it stands, stepped to the end
// of that month, each month m with extras[m] applied (ScheduleRun::applyExtra).
// Throws ArithmeticError as the run does.
double owedAfterMonth(ScheduleRun run, int month, const std::map<int, double>& extras = {});

// A plan's rate changes under a fixed rate that holds up to month fixedUntil, the
// last month at the contract's rate: the refusal naming the first change at or
// before that month, or the empty text when there is none.
QString fixedRateRefusal(const std::vector<RateChange>& changes, int fixedUntil);

// A change that names more than one of a payment, a repayment rate and what to
// keep: the refusal naming its month, or the empty text.
QString rateChangeRefusal(const RateChange& change);

// A plan's interest-only months and holidays: the refusal of the first range
// that ends before it starts, lies outside months 1 to termMonths, or overlaps
// another (naming both), or the empty text.
QString monthRangesRefusal(const std::vector<MonthRange>& interestOnly,
                           const std::vector<MonthRange>& holidays, int termMonths);

} // namespace quillmere::loan
