#include "loan/loanmath.h"

#include "common/cellvalue.h"
#include "common/error.h"
#include "loan/texts.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace quillmere::loan {

namespace {

enum class Figure {
    Interest,
    AmountOwed,
    Capital,
    TotalInterest,
    TotalCapital,
    TotalPayments,
    StillOwed,
    Extra,
    ExtraTotal,
    NextBalance,
    NextPayment,
    ChangedPayment,
    PaymentAfterInterestOnly,
    Statement,
    Drift,
    PaidAsMade,
    PaidOver,
};

QString figureName(Figure figure, int month)
{
    const char* text = nullptr;
    switch (figure) {
    case Figure::Interest:
        text = QT_TRANSLATE_NOOP("quillmere::loan", "the interest of month %1");
        break;
    case Figure::AmountOwed:
        text = QT_TRANSLATE_NOOP("quillmere::loan", "the amount owed with interest in month %1");
        break;
    case Figure::Capital:
        text = QT_TRANSLATE_NOOP("quillmere::loan", "the capital repaid in month %1");
        break;
    case Figure::TotalInterest:
        text = QT_TRANSLATE_NOOP("quillmere::loan", "the total interest up to month %1");
        break;
    case Figure::TotalCapital:
        text = QT_TRANSLATE_NOOP("quillmere::loan", "the total capital up to month %1");
        break;
    case Figure::TotalPayments:
        text = QT_TRANSLATE_NOOP("quillmere::loan", "the total of the payments up to month %1");
        break;
    case Figure::StillOwed:
        text = QT_TRANSLATE_NOOP("quillmere::loan", "the amount still owed in month %1");
        break;
    case Figure::Extra:
        text =
            QT_TRANSLATE_NOOP("quillmere::loan", "the capital repaid with the extra repayment of month %1");
        break;
    case Figure::ExtraTotal:
        text = QT_TRANSLATE_NOOP("quillmere::loan", "the total of the extra repayments up to month %1");
        break;
    case Figure::NextBalance:
        text = QT_TRANSLATE_NOOP("quillmere::loan", "the balance after month %1");
        break;
    case Figure::NextPayment:
        text =
            QT_TRANSLATE_NOOP("quillmere::loan", "the lower payment after the extra repayment of month %1");
        break;
    case Figure::ChangedPayment:
        text = QT_TRANSLATE_NOOP("quillmere::loan", "the payment at the new rate from month %1");
        break;
    case Figure::PaymentAfterInterestOnly:
        text =
            QT_TRANSLATE_NOOP("quillmere::loan", "the payment after the interest-only months, from month %1");
        break;
    case Figure::Statement:
        text = QT_TRANSLATE_NOOP("quillmere::loan", "the bank's balance after month %1");
        break;
    case Figure::Drift:
        text = QT_TRANSLATE_NOOP("quillmere::loan", "the difference from the bank's balance after month %1");
        break;
    case Figure::PaidAsMade:
        text = QT_TRANSLATE_NOOP("quillmere::loan", "the payment made in month %1");
        break;
    case Figure::PaidOver:
        text = QT_TRANSLATE_NOOP("quillmere::loan", "what month %1 paid over its payment");
        break;
    }
    return loan::tr(text).arg(month);
}

[[noreturn]] void failFigure(double value, Figure figure, int month)
{
    const QString what = figureName(figure, month);
    if (std::isnan(value)) {
        throw ArithmeticError(
            loan::tr("The schedule cannot be computed: %1 has no defined value.").arg(what));
    }
    throw ArithmeticError(loan::tr("The schedule cannot be computed: %1 is too large.").arg(what));
}

inline void guard(double value, Figure figure, int month)
{
    if (!std::isfinite(value)) {
        [[unlikely]] failFigure(value, figure, month);
    }
}

// The largest amount in magnitude that the arithmetic in cents takes: its cents
// are exact in a double and their products with a rate in millionths of a
// percent fit 128 bits.
constexpr double kCentLimit = 1e13;

// A figure of a run in cents, taken to the cent; without cents the figure as it is.
inline double money(bool cents, double value, Figure figure, int month)
{
    if (!cents) {
        return value;
    }
    if (!(std::fabs(value) < kCentLimit)) {
        [[unlikely]] failFigure(value, figure, month);
    }
    return roundToCents(value);
}

// The level payment over months months, rounded to cents, as a rule of the run sets it.
double levelledPayment(double balance, double monthlyRate, int months, bool cents, Figure figure, int month)
{
    const double level = roundToCents(levelPayment(balance, monthlyRate, months));
    guard(level, figure, month);
    return money(cents, level, figure, month);
}

// The interest of a month on balance: the double product, or in cents the exact
// decimal one (percentageToCents).
inline double monthInterest(double balance, double monthlyRate, double ratePercent, bool cents, int month)
{
    const double interest = cents ? percentageToCents(balance, ratePercent, 1200) : balance * monthlyRate;
    guard(interest, Figure::Interest, month);
    return interest;
}

// A payment that does not exceed its month's interest: the loan would never be
// repaid. Amounts too long to read are left out of the message.
[[noreturn]] void refuseNeverRepaid(int month, double payment, double interest)
{
    if (std::fabs(payment) < kCentLimit && std::fabs(interest) < kCentLimit) {
        throw ArithmeticError(
            loan::tr("The schedule stops at month %1: its payment of %2 does not exceed its "
                     "interest of %3, so the loan would never be repaid.")
                .arg(month)
                .arg(FormatAmount(payment), FormatAmount(interest)));
    }
    throw ArithmeticError(loan::tr("The schedule stops at month %1: its payment does not "
                                   "exceed its interest, so the loan would never be repaid.")
                              .arg(month));
}

bool inRanges(const std::vector<MonthRange>& ranges, int month)
{
    return std::any_of(ranges.begin(), ranges.end(),
                       [month](const MonthRange& r) { return r.contains(month); });
}

} // namespace

double roundHalfToEven(double x) noexcept
{
    if (!std::isfinite(x)) {
        return x;
    }
    const double below = std::floor(x);
    const double fraction = x - below; // exact for every double
    if (fraction < 0.5) {
        return below;
    }
    if (fraction > 0.5) {
        return below + 1.0;
    }
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

namespace {

// The steps of annuityPayment once the monthly rate r and the month count n are finite.
PaymentResult annuityOver(double loanAmount, double r, double n) noexcept
{
    const double b = r + 1.0;
    if (!std::isfinite(b)) {
        return {0.0, PaymentFault::RateOutOfRange};
    }

    if (b == 1.0) {
        // No interest that a double can tell from none: the loan is repaid in equal parts.
        const double payment = loanAmount / n;
        if (!std::isfinite(payment)) {
            return {0.0, n == 0.0 ? PaymentFault::ZeroTerm : PaymentFault::TermTooShort};
        }
        return {payment, PaymentFault::None};
    }

    // Each of these is tested on its own: a power that overflows makes q zero and
    // the payment finite again, and is still an error.
    const double g = std::pow(b, n);
    if (std::isnan(g)) {
        return {0.0, PaymentFault::PowerUndefined};
    }
    if (std::isinf(g)) {
        return {0.0, PaymentFault::PowerOverflow};
    }
    const double d = g - 1.0;
    const double q = r / d;
    if (!std::isfinite(q)) {
        return {0.0, n == 0.0 ? PaymentFault::ZeroTerm : PaymentFault::NoFinitePayment};
    }
    const double s = q + r;
    if (!std::isfinite(s)) {
        return {0.0, PaymentFault::NoFinitePayment};
    }
    const double payment = s * loanAmount;
    if (!std::isfinite(payment)) {
        return {0.0, PaymentFault::AmountTooLarge};
    }
    return {payment, PaymentFault::None};
}

} // namespace

PaymentResult annuityPayment(double loanAmount, double ratePercent, double years) noexcept
{
    const double r = ratePercent / 1200.0;
    if (!std::isfinite(r)) {
        return {0.0, PaymentFault::RateOutOfRange};
    }
    const double n = years * 12.0;
    if (!std::isfinite(n)) {
        return {0.0, PaymentFault::TermOutOfRange};
    }
    return annuityOver(loanAmount, r, n);
}

PaymentResult annuityPaymentOverMonths(double loanAmount, double ratePercent, double months) noexcept
{
    const double r = ratePercent / 1200.0;
    if (!std::isfinite(r)) {
        return {0.0, PaymentFault::RateOutOfRange};
    }
    if (!std::isfinite(months)) {
        return {0.0, PaymentFault::TermOutOfRange};
    }
    return annuityOver(loanAmount, r, months);
}

double scheduleMonthlyRate(double ratePercent) noexcept
{
    return ratePercent / 100.0 / 12.0;
}

double levelPayment(double balance, double monthlyRate, int months) noexcept
{
    const double n = months;
    const double b = monthlyRate + 1.0;
    if (b == 1.0) {
        return balance / n;
    }
    const double g = std::pow(b, n);
    const double q = monthlyRate / (g - 1.0);
    return (q + monthlyRate) * balance;
}

double roundToCents(double x) noexcept
{
    const double magnitude = std::fabs(x);
    if (!(magnitude < 1e13)) {
        return x;
    }
    // Rounded from the exact binary value: the fraction times 100 is known to the
    // last bit with its rounding error, which decides a product that looks like a half.
    const double whole = std::floor(magnitude);
    const double fraction = magnitude - whole; // exact
    const double product = fraction * 100.0;
    const double error = std::fma(fraction, 100.0, -product);
    const double below = std::floor(product);
    const double rest = product - below; // exact
    const bool up = rest > 0.5 || (rest == 0.5 && error >= 0.0);
    const double cents = whole * 100.0 + below + (up ? 1.0 : 0.0);
    return std::copysign(cents / 100.0, x);
}

double addShown(double total, double amount) noexcept
{
    return roundToCents(total + roundToCents(amount));
}

double shownDifference(double a, double b) noexcept
{
    return addShown(roundToCents(a), -b);
}

double percentageToCents(double amount, double percent, int per) noexcept
{
    if (!(std::fabs(amount) < kCentLimit) || !(std::fabs(percent) <= 1e12) || per <= 0) {
        return std::numeric_limits<double>::infinity();
    }
    // 128-bit integers: cents below 10^15 times millionths below 10^18.
    __extension__ typedef __int128 Wide;
    const Wide cents =
        std::llround(roundToCents(amount) * 100.0); // exact: the cents of an amount below 10^13
    const Wide millionths = std::llround(percent * 1e6);
    const Wide divisor = static_cast<Wide>(per) * 1000000;
    const Wide product = cents * millionths;
    Wide quotient = product / divisor;
    const Wide rest = product % divisor; // the sign of the product
    if (2 * (rest < 0 ? -rest : rest) >= divisor) {
        quotient += product < 0 ? -1 : 1;
    }
    if (quotient >= static_cast<Wide>(kCentLimit * 100.0) ||
        quotient <= -static_cast<Wide>(kCentLimit * 100.0)) {
        return std::numeric_limits<double>::infinity();
    }
    return static_cast<double>(static_cast<std::int64_t>(quotient)) / 100.0;
}

RepaymentTime repaymentTime(double balance, double monthlyRate, double payment, int termMonths, bool cents)
{
    const double ratePercent = monthlyRate * 1200.0;
    if (cents) {
        balance = roundToCents(balance);
        payment = roundToCents(payment);
    }
    RepaymentTime time;
    for (int month = 1; month <= kMaxMonths; ++month) {
        const double interest = monthInterest(balance, monthlyRate, ratePercent, cents, month);
        const double owed = money(cents, balance + interest, Figure::AmountOwed, month);
        guard(owed, Figure::AmountOwed, month);
        if (payment >= owed) {
            time.months = month;
            time.lastPayment = owed;
            return time;
        }
        if (month == termMonths) {
            time.owedAtTermEnd = owed;
        }
        if (!(payment > interest) && month >= termMonths) {
            return time; // what is owed never goes down
        }
        balance = money(cents, owed - payment, Figure::NextBalance, month);
        guard(balance, Figure::NextBalance, month);
    }
    return time;
}

ScheduleRun::ScheduleRun(double loanAmount, double monthlyRate, double payment, int termMonths,
                         bool lowerPaymentAfterExtra, std::vector<RateChange> rateChanges, RunTerms terms)
    : m_balance(loanAmount), m_monthlyRate(monthlyRate), m_ratePercent(monthlyRate * 1200.0),
      m_payment(payment), m_termMonths(termMonths), m_lowerPayment(lowerPaymentAfterExtra),
      m_terms(std::move(terms)), m_changes(std::move(rateChanges))
{
    // In month order; of two changes for one month the later one given wins, as
    // both apply in turn.
    std::stable_sort(m_changes.begin(), m_changes.end(),
                     [](const RateChange& a, const RateChange& b) { return a.fromMonth < b.fromMonth; });
    if (m_terms.cents) {
        // An amount too large for cents fails with the first month's interest.
        m_balance = roundToCents(m_balance);
        m_payment = roundToCents(m_payment);
    }
}

double ScheduleRun::interestOn(double balance, int month) const
{
    return monthInterest(balance, m_monthlyRate, m_ratePercent, m_terms.cents, month);
}

void ScheduleRun::applyRateChanges(int month, double balance, bool repaysNothing)
{
    const bool cents = m_terms.cents;
    while (m_nextChange < m_changes.size() && m_changes[m_nextChange].fromMonth <= month) {
        const RateChange& change = m_changes[m_nextChange++];
        if (change.fromMonth != month) {
            continue; // a month before the first one run
        }
        const double oldRate = m_monthlyRate;
        const double oldPayment = m_payment;
        m_monthlyRate = change.rate / 1200.0;
        guard(m_monthlyRate, Figure::Interest, month);
        m_ratePercent = change.rate;
        if (month > m_termMonths || repaysNothing) {
            continue; // after the term, and in months that repay nothing, only the rate changes
        }
        if (change.payment) {
            m_payment = money(cents, *change.payment, Figure::ChangedPayment, month);
            m_levelAfterInterestOnly = false;
        } else if (change.repaymentRate) {
            // What is owed × (rate + repayment rate) / 1200, to the cent.
            const double payment = percentageToCents(balance, change.rate + *change.repaymentRate, 1200);
            guard(payment, Figure::ChangedPayment, month);
            m_payment = payment;
            m_terms.paymentByRepaymentRate = true;
            m_levelAfterInterestOnly = false;
        } else if (!m_levelAfterInterestOnly && balance > 0.0) {
            // (After interest-only months the payment is levelled once the changes are in.)
            const int monthsLeft = m_termMonths - month + 1;
            int months = monthsLeft;
            switch (change.keep.value_or(KeepOnChange::Term)) {
            case KeepOnChange::Payment:
                continue;
            case KeepOnChange::End: {
                // The month the loan would end in at the old rate and payment, at
                // most the term's last.
                const int toEnd = repaymentTime(balance, oldRate, oldPayment, 0, cents).months;
                months = toEnd > 0 ? std::min(toEnd, monthsLeft) : monthsLeft;
                break;
            }
            case KeepOnChange::Term:
                if (m_terms.paymentByRepaymentRate) {
                    const int toEnd = repaymentTime(balance, oldRate, oldPayment, 0, cents).months;
                    months = toEnd > 0 ? toEnd : monthsLeft;
                }
                break;
            }
            m_payment = levelledPayment(balance, m_monthlyRate, months, cents, Figure::ChangedPayment, month);
        }
    }
}

void ScheduleRun::beginMonth()
{
    const int month = m_month.month + 1;
    const double balance = m_balance;
    const bool cents = m_terms.cents;
    const bool holiday = inRanges(m_terms.holidays, month);
    const bool interestOnly = !holiday && inRanges(m_terms.interestOnly, month);

    applyRateChanges(month, balance, holiday || interestOnly);
    if (interestOnly) {
        m_levelAfterInterestOnly = true;
    } else if (m_levelAfterInterestOnly && !holiday) {
        // The first month that repays after interest-only months: the level payment
        // of what is owed over the months left, unless the payment was set by a
        // repayment rate, which stays.
        m_levelAfterInterestOnly = false;
        if (!m_terms.paymentByRepaymentRate && month <= m_termMonths && balance > 0.0) {
            m_payment = levelledPayment(balance, m_monthlyRate, m_termMonths - month + 1, cents,
                                        Figure::PaymentAfterInterestOnly, month);
        }
    }

    const double interest = interestOn(balance, month);

    // The last payment: the payment is lowered to the balance and its interest, and
    // stays lowered for the rest of the run. The last month of the term pays that
    // much whatever the payment, so the loan ends with its term.
    const double owed = money(cents, balance + interest, Figure::AmountOwed, month);
    guard(owed, Figure::AmountOwed, month);
    const bool termEnds = month >= m_termMonths && balance > 0.0;
    const bool repaysNothing = (holiday || interestOnly) && balance > 0.0 && !termEnds;
    const auto made = balance >= 0.0 ? m_terms.paid.find(month) : m_terms.paid.end();
    const bool asMade = made != m_terms.paid.end();
    bool paysOff = false;
    double payment = m_payment;
    if (repaysNothing) {
        // Interest only: the interest is paid; a holiday: nothing, and the interest
        // is added to what is owed.
        payment = holiday ? 0.0 : interest;
    } else {
        paysOff = termEnds || m_payment >= owed;
        if (paysOff) {
            payment = owed;
        } else if (m_terms.refusePaymentNotAboveInterest && !asMade && balance > 0.0 &&
                   !(m_payment > interest)) {
            refuseNeverRepaid(month, m_payment, interest);
        }
    }
    std::optional<double> planned;
    double paidOver = 0.0;
    if (asMade) {
        // What was paid replaces the month's own payment, up to what pays the loan off.
        planned = payment;
        const double paid = money(cents, made->second, Figure::PaidAsMade, month);
        guard(paid, Figure::PaidAsMade, month);
        paysOff = paid >= owed;
        payment = paysOff ? owed : paid;
        if (payment > *planned) {
            paidOver = money(cents, payment - *planned, Figure::PaidOver, month);
            guard(paidOver, Figure::PaidOver, month);
        }
    }
    if (paysOff) {
        // The last payment: the payment is lowered to it for the rest of the run.
        if (!m_paidOff) {
            m_paidOff = true;
            m_paymentBeforePayOff = m_payment;
        }
        m_payment = owed;
    }

    ScheduleTotals totals = m_totals;
    double capital = m_capital;
    if (balance >= 0.0) {
        totals.interest = money(cents, totals.interest + interest, Figure::TotalInterest, month);
        guard(totals.interest, Figure::TotalInterest, month);
        capital = paysOff ? balance : money(cents, payment - interest, Figure::Capital, month);
        guard(capital, Figure::Capital, month);
        totals.capital = money(cents, totals.capital + capital, Figure::TotalCapital, month);
        guard(totals.capital, Figure::TotalCapital, month);
        totals.payments = money(cents, totals.payments + payment, Figure::TotalPayments, month);
        guard(totals.payments, Figure::TotalPayments, month);
    }

    m_capital = capital;
    m_totals = totals;
    m_month = MonthFigures{month, balance, interest, capital, payment, 0.0, planned, paidOver};
}

void ScheduleRun::applyExtra(double extra)
{
    const int month = m_month.month;
    const double balance = m_balance;
    const bool cents = m_terms.cents;
    if (balance < 0.0) {
        return;
    }
    const double stillOwed = money(cents, balance - m_capital, Figure::StillOwed, month);
    guard(stillOwed, Figure::StillOwed, month);
    if (stillOwed <= 0.0) {
        return;
    }

    double applied = money(cents, extra, Figure::Extra, month);
    double capital = 0.0;
    if (applied >= stillOwed) {
        // The extra clears the loan: what it repays is what was still owed.
        applied = stillOwed;
        capital = balance;
    } else {
        capital = money(cents, applied + m_capital, Figure::Extra, month);
        guard(capital, Figure::Extra, month);
    }
    ScheduleTotals totals = m_totals;
    totals.payments = money(cents, applied + totals.payments, Figure::TotalPayments, month);
    guard(totals.payments, Figure::TotalPayments, month);
    totals.extra = money(cents, totals.extra + applied, Figure::ExtraTotal, month);
    guard(totals.extra, Figure::ExtraTotal, month);

    m_capital = capital;
    m_totals = totals;
    m_month.capital = capital;
    m_month.extra = applied;
}

void ScheduleRun::endMonth()
{
    const bool cents = m_terms.cents;
    const double next = money(cents, m_balance - m_capital, Figure::NextBalance, m_month.month);
    guard(next, Figure::NextBalance, m_month.month);
    m_balance = next;
    const int month = m_month.month;
    if (m_lowerPayment && (m_month.extra > 0.0 || m_month.paidOver > 0.0) && month < m_termMonths &&
        next > 0.0) {
        int months = m_termMonths - month;
        if (m_terms.paymentByRepaymentRate) {
            // The months the payment would still have taken after this one without the extra.
            const int toEnd = repaymentTime(m_month.balance, m_monthlyRate, m_payment, 0, cents).months;
            if (toEnd > 0) {
                months = std::max(toEnd - 1, 1);
            }
        }
        m_payment = levelledPayment(next, m_monthlyRate, months, cents, Figure::NextPayment, month);
    }

    // The bank's statement, after the lower payment: the statement changes no payment.
    if (const auto statement = m_terms.statements.find(month); statement != m_terms.statements.end()) {
        const double bank = money(cents, statement->second.balance, Figure::Statement, month);
        guard(bank, Figure::Statement, month);
        const double drift = money(cents, bank - next, Figure::Drift, month);
        guard(drift, Figure::Drift, month);
        m_checks.push_back(StatementCheck{month, bank, next, drift, statement->second.follow});
        if (statement->second.follow) {
            m_balance = bank;
            if (m_paidOff && bank > 0.0) {
                // The bank says the loan is not paid off: the payment it had comes back.
                m_paidOff = false;
                m_payment = m_paymentBeforePayOff;
            }
        }
    }
}

const MonthFigures& ScheduleRun::step()
{
    beginMonth();
    endMonth();
    return m_month;
}

const MonthFigures& ScheduleRun::step(double extra)
{
    beginMonth();
    applyExtra(extra);
    endMonth();
    return m_month;
}

} // namespace quillmere::loan
