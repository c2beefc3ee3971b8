#include "loan/loanmath.h"

#include "common/error.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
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
};

QString figureName(Figure figure, int month)
{
    const char* text = nullptr;
    switch (figure) {
    case Figure::Interest:
        text = QT_TRANSLATE_NOOP("quillmere", "the interest of month %1");
        break;
    case Figure::AmountOwed:
        text = QT_TRANSLATE_NOOP("quillmere", "the amount owed with interest in month %1");
        break;
    case Figure::Capital:
        text = QT_TRANSLATE_NOOP("quillmere", "the capital repaid in month %1");
        break;
    case Figure::TotalInterest:
        text = QT_TRANSLATE_NOOP("quillmere", "the total interest up to month %1");
        break;
    case Figure::TotalCapital:
        text = QT_TRANSLATE_NOOP("quillmere", "the total capital up to month %1");
        break;
    case Figure::TotalPayments:
        text = QT_TRANSLATE_NOOP("quillmere", "the total of the payments up to month %1");
        break;
    case Figure::StillOwed:
        text = QT_TRANSLATE_NOOP("quillmere", "the amount still owed in month %1");
        break;
    case Figure::Extra:
        text = QT_TRANSLATE_NOOP("quillmere", "the capital repaid with the extra repayment of month %1");
        break;
    case Figure::ExtraTotal:
        text = QT_TRANSLATE_NOOP("quillmere", "the total of the extra repayments up to month %1");
        break;
    case Figure::NextBalance:
        text = QT_TRANSLATE_NOOP("quillmere", "the balance after month %1");
        break;
    case Figure::NextPayment:
        text = QT_TRANSLATE_NOOP("quillmere", "the lower payment after the extra repayment of month %1");
        break;
    case Figure::ChangedPayment:
        text = QT_TRANSLATE_NOOP("quillmere", "the payment at the new rate from month %1");
        break;
    }
    return QCoreApplication::translate("quillmere", text).arg(month);
}

[[noreturn]] void failFigure(double value, Figure figure, int month)
{
    const QString what = figureName(figure, month);
    if (std::isnan(value)) {
        throw ArithmeticError(QCoreApplication::translate(
                                  "quillmere", "The schedule cannot be computed: %1 has no defined value.")
                                  .arg(what));
    }
    throw ArithmeticError(
        QCoreApplication::translate("quillmere", "The schedule cannot be computed: %1 is too large.")
            .arg(what));
}

inline void guard(double value, Figure figure, int month)
{
    if (!std::isfinite(value)) {
        [[unlikely]] failFigure(value, figure, month);
    }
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

ScheduleRun::ScheduleRun(double loanAmount, double monthlyRate, double payment, int termMonths,
                         bool lowerPaymentAfterExtra, std::vector<RateChange> rateChanges)
    : m_balance(loanAmount), m_monthlyRate(monthlyRate), m_payment(payment), m_termMonths(termMonths),
      m_lowerPayment(lowerPaymentAfterExtra), m_changes(std::move(rateChanges))
{
    // In month order; of two changes for one month the later one given wins, as
    // both apply in turn.
    std::stable_sort(m_changes.begin(), m_changes.end(),
                     [](const RateChange& a, const RateChange& b) { return a.fromMonth < b.fromMonth; });
}

void ScheduleRun::beginMonth()
{
    const int month = m_month.month + 1;
    const double balance = m_balance;

    while (m_nextChange < m_changes.size() && m_changes[m_nextChange].fromMonth <= month) {
        const RateChange& change = m_changes[m_nextChange++];
        if (change.fromMonth != month) {
            continue; // a month before the first one run
        }
        m_monthlyRate = change.rate / 1200.0;
        guard(m_monthlyRate, Figure::Interest, month);
        if (month > m_termMonths) {
            continue; // after the term only the rate changes
        }
        if (change.payment) {
            m_payment = *change.payment;
        } else if (balance > 0.0) {
            const double level = roundToCents(levelPayment(balance, m_monthlyRate, m_termMonths - month + 1));
            guard(level, Figure::ChangedPayment, month);
            m_payment = level;
        }
    }

    const double interest = balance * m_monthlyRate;
    guard(interest, Figure::Interest, month);

    // The last payment: the payment is lowered to the balance and its interest, and
    // stays lowered for the rest of the run. The last month of the term pays that
    // much whatever the payment, so the loan ends with its term.
    const double owed = balance + interest;
    guard(owed, Figure::AmountOwed, month);
    const bool termEnds = month >= m_termMonths && balance > 0.0;
    const bool paysOff = termEnds || m_payment >= owed;
    if (paysOff) {
        m_payment = owed;
    }

    ScheduleTotals totals = m_totals;
    double capital = m_capital;
    if (balance >= 0.0) {
        totals.interest = totals.interest + interest;
        guard(totals.interest, Figure::TotalInterest, month);
        capital = paysOff ? balance : m_payment - interest;
        guard(capital, Figure::Capital, month);
        totals.capital = totals.capital + capital;
        guard(totals.capital, Figure::TotalCapital, month);
        totals.payments = totals.payments + m_payment;
        guard(totals.payments, Figure::TotalPayments, month);
    }

    m_capital = capital;
    m_totals = totals;
    m_month = MonthFigures{month, balance, interest, capital, m_payment, 0.0};
}

void ScheduleRun::applyExtra(double extra)
{
    const int month = m_month.month;
    const double balance = m_balance;
    if (balance < 0.0) {
        return;
    }
    const double stillOwed = balance - m_capital;
    guard(stillOwed, Figure::StillOwed, month);
    if (stillOwed <= 0.0) {
        return;
    }

    double applied = extra;
    double capital = 0.0;
    if (extra >= stillOwed) {
        // The extra clears the loan: what it repays is what was still owed.
        applied = stillOwed;
        capital = balance;
    } else {
        capital = extra + m_capital;
        guard(capital, Figure::Extra, month);
    }
    ScheduleTotals totals = m_totals;
    totals.payments = applied + totals.payments;
    guard(totals.payments, Figure::TotalPayments, month);
    totals.extra = totals.extra + applied;
    guard(totals.extra, Figure::ExtraTotal, month);

    m_capital = capital;
    m_totals = totals;
    m_month.capital = capital;
    m_month.extra = applied;
}

void ScheduleRun::endMonth()
{
    const double next = m_balance - m_capital;
    guard(next, Figure::NextBalance, m_month.month);
    m_balance = next;
    const int month = m_month.month;
    if (m_lowerPayment && m_month.extra > 0.0 && month < m_termMonths && next > 0.0) {
        const double payment = roundToCents(levelPayment(next, m_monthlyRate, m_termMonths - month));
        guard(payment, Figure::NextPayment, month);
        m_payment = payment;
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
