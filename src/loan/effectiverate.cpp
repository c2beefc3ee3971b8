/*
 * Finds the yearly rate at which a loan's repayments, discounted to the start, equal what was paid
 * out. effectiveAnnualRate steps a ScheduleRun to collect dated cash flows, with fees added to the
 * payments, and passes them to annualPercentageRate. That function brackets the rate in u = ln(1 +
 * X) and halves the bracket, using only the sign of difference. Input without a usable sign change
 * gives no rate instead of an exception.
 */
#include "loan/effectiverate.h"

#include <algorithm>
#include <cmath>

namespace quillmere::loan {

namespace {

// The side of the repayments less the side of the drawdowns at u = ln(1 + X),
// times the positive factor e^(u × scale): the sign is that of the equation's
// difference, and with scale the latest time for u < 0 (0 otherwise) no term
// overflows.
double difference(const std::vector<CashFlow>& drawdowns, const std::vector<CashFlow>& repayments, double u,
                  double latest)
{
    // With flows at 0 and 30 years and u below 0, the exponents are 30u and 0, so no factor
    // exceeds 1.
    const double scale = u < 0.0 ? latest : 0.0;
    double sum = 0.0;
    for (const CashFlow& flow : repayments) {
        sum += flow.amount * std::exp(u * (scale - flow.years));
    }
    for (const CashFlow& flow : drawdowns) {
        sum -= flow.amount * std::exp(u * (scale - flow.years));
    }
    return sum;
}

} // namespace

std::optional<double> annualPercentageRate(const std::vector<CashFlow>& drawdowns,
                                           const std::vector<CashFlow>& repayments)
{
    double latest = 0.0;
    for (const auto* flows : {&drawdowns, &repayments}) {
        for (const CashFlow& flow : *flows) {
            // A single infinite or NaN flow would spoil each sum, so it is refused before the
            // search.
            if (!std::isfinite(flow.years) || !std::isfinite(flow.amount)) {
                return std::nullopt;
            }
            latest = std::max(latest, flow.years);
        }
    }
    double low = std::log1p(-0.999999); // X = −99.9999 %
    double high = std::log1p(1e6);      // X = 10^8 %
    const double atLow = difference(drawdowns, repayments, low, latest);
    const double atHigh = difference(drawdowns, repayments, high, latest);
    // Bisection needs opposite signs at the two ends. An end that is exactly 0 is itself the
    // answer; equal signs mean that no root is bracketed.
    if (!std::isfinite(atLow) || !std::isfinite(atHigh) || atLow == 0.0 || atHigh == 0.0 ||
        (atLow > 0.0) == (atHigh > 0.0)) {
        if (atLow == 0.0) {
            return std::expm1(low) * 100.0;
        }
        if (atHigh == 0.0) {
            return std::expm1(high) * 100.0;
        }
        return std::nullopt;
    }
    // Remembering the sign at the low end lets the search work whether the difference rises or
    // falls with the rate.
    const bool lowPositive = atLow > 0.0;
    // The bracket starts about 27.6 wide and halves each time, so the check for neighbouring
    // doubles normally ends the loop well before 200 rounds.
    for (int i = 0; i < 200; ++i) {
        const double middle = low + (high - low) / 2.0;
        if (middle <= low || middle >= high) {
            break; // no double between them
        }
        const double at = difference(drawdowns, repayments, middle, latest);
        if (at == 0.0) {
            return std::expm1(middle) * 100.0;
        }
        if ((at > 0.0) == lowPositive) {
            low = middle;
        } else {
            high = middle;
        }
    }
    return std::expm1(low + (high - low) / 2.0) * 100.0;
}

std::optional<double> effectiveAnnualRate(ScheduleRun run, const std::vector<Fee>& fees)
{
    // The balance must be read before the first step, while it is still the full loan. The run is
    // a copy, so stepping it leaves the caller's untouched.
    const std::vector<CashFlow> drawdowns{{0.0, run.balance()}};
    std::vector<CashFlow> repayments;
    const int months = std::max(run.termMonths(), 1);
    repayments.reserve(static_cast<std::size_t>(months) + fees.size());
    // Fees of month 0 or earlier are paid at time 0, together with the drawdown.
    for (const Fee& fee : fees) {
        if (fee.month <= 0) {
            repayments.push_back({0.0, fee.amount});
        }
    }
    for (int month = 1; month <= months; ++month) {
        const MonthFigures& figures = run.step();
        // An uncounted month pays no instalment, but a fee due in it still counts.
        double paid = figures.counted() ? figures.payment : 0.0;
        for (const Fee& fee : fees) {
            if (fee.month == month) {
                paid += fee.amount;
            }
        }
        if (paid != 0.0) {
            // Times are in years, so month 6 lies at 0.5.
            repayments.push_back({month / 12.0, paid});
        }
    }
    // Fees after the term are paid when they fall due.
    for (const Fee& fee : fees) {
        if (fee.month > months) {
            repayments.push_back({fee.month / 12.0, fee.amount});
        }
    }
    const std::optional<double> rate = annualPercentageRate(drawdowns, repayments);
    if (!rate) {
        return std::nullopt;
    }
    // Rounding to cents serves as rounding to two decimals of a percent: 3.0416 becomes 3.04.
    return roundToCents(*rate);
}

} // namespace quillmere::loan
