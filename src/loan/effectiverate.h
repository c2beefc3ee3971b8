#pragma once

#include "loan/loanmath.h"

#include <optional>
#include <vector>

// The effective annual rate of a loan as the EU consumer credit and mortgage
// credit directives define it (annex I): the rate X at which the amounts paid out
// to the borrower and the amounts the borrower pays, each discounted by
// (1 + X)^−t with t in years from the first drawdown, are equal:
//
//     Σ drawdown_k × (1 + X)^−t_k = Σ repayment_l × (1 + X)^−s_l
//
// A year has 12 equal months, so month m of a schedule is at t = m / 12.

namespace quillmere::loan {

// An amount paid at a time, in years.
struct CashFlow {
    double years = 0.0;
    double amount = 0.0;
};

// X in percent, not rounded: the rate above −100 % that solves the equation, found
// by bisection of ln(1 + X) to the last bits of a double. None when no rate in
// (−100 %, 10^8 %) makes the two sides change places (no repayment, say, or
// repayments that are all later than every rate could discount).
std::optional<double> annualPercentageRate(const std::vector<CashFlow>& drawdowns,
                                           const std::vector<CashFlow>& repayments);

// A fee of the contract: month 0 is paid at the drawdown, so that less is paid
// out; a later month's is paid with that month's payment.
struct Fee {
    int month = 0;
    double amount = 0.0;
};

// The effective annual rate of a loan, rounded half away from zero to two
// decimals: the balance of run (a run not yet stepped) paid out at t = 0, and the
// contract's cash flows: each month's payment of the run without extras, from
// month 1 to the term's last (which pays what is left; at least one month), at
// the run's rates, rate changes and terms, with the fees. Throws ArithmeticError
// as the run does.
std::optional<double> effectiveAnnualRate(ScheduleRun run, const std::vector<Fee>& fees = {});

} // namespace quillmere::loan
