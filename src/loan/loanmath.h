#pragma once

#include <QJsonObject>

#include <optional>
#include <vector>

// The arithmetic of the loan commands, apart from any grid: the annuity payment and
// the month-by-month run of a repayment schedule. Every intermediate result that
// could overflow or lose its meaning is tested with std::isfinite where it is
// computed; nothing here depends on the floating-point exception flags.

namespace quillmere::loan {

// Largest and smallest month counts and schedule lengths: the schedule counts its
// months in 16 bits.
inline constexpr int kMaxMonths = 32767;
inline constexpr int kMinMonths = -32768;

// x rounded to the nearest whole number, halves to the even neighbour (13.5 gives
// 14, 30.5 gives 30, -2.5 gives -2), whatever rounding mode is set.
double roundHalfToEven(double x) noexcept;

// Why a monthly payment could not be computed.
enum class PaymentFault {
    None,
    RateOutOfRange,  // the monthly rate is no finite number
    TermOutOfRange,  // years × 12 is no finite number
    ZeroTerm,        // a term of 0 years: nothing to spread the loan over
    TermTooShort,    // a term so short that the payment grows beyond any amount
    PowerOverflow,   // (1 + r)^n beyond the range of a double, or 0 raised to a negative power
    PowerUndefined,  // (1 + r)^n has no real value: a base below 0 and a fractional month count
    NoFinitePayment, // rate and term give a payment per unit of loan that is no finite number
    AmountTooLarge,  // the payment overflows once the loan amount is multiplied in
};

struct PaymentResult {
    double payment = 0.0;
    PaymentFault fault = PaymentFault::None;
    bool ok() const { return fault == PaymentFault::None; }
};

// The level monthly payment of an annuity loan at a nominal annual rate in percent
// (r = rate / 1200, one twelfth of the annual rate) over years × 12 months, the
// month count kept as a real number: (r / ((1 + r)^n − 1) + r) × amount, in this
// order of steps. A rate too small to change 1.0 when added to it is a loan without
// interest: amount / n.
PaymentResult annuityPayment(double loanAmount, double ratePercent, double years) noexcept;

// The monthly rate of the schedule: the annual rate in percent divided by 100, then by 12.
double scheduleMonthlyRate(double ratePercent) noexcept;

// The level payment that repays balance over months months at the monthly rate,
// with the steps of annuityPayment: (r / ((1 + r)^n − 1) + r) × balance; at a rate
// too small to change 1.0, balance / months. Not finite when it cannot be computed.
double levelPayment(double balance, double monthlyRate, int months) noexcept;

// x rounded to cents, an exact half cent away from zero.
double roundToCents(double x) noexcept;

// A change of the loan's rate at the start of a month, as the bank makes it when
// a fixed rate ends: from fromMonth on, the monthly rate is rate / 1200 and the
// payment is the change's own, or, without one, the level payment that repays
// the balance then over the months left of the term at the new rate, rounded to
// cents. A change after the term's last month changes only the rate.
struct RateChange {
    int fromMonth = 1;
    double rate = 0.0; // percent a year
    std::optional<double> payment;
    // Fields of the change in a plans file that this program does not read, kept
    // so that saving gives them back; the arithmetic never looks at them.
    QJsonObject otherFields = {};
    bool operator==(const RateChange&) const = default;
};

// One month of a schedule as it is shown.
struct MonthFigures {
    int month = 0;         // 1 for the first month
    double balance = 0.0;  // owed at the start of the month, before its repayment
    double interest = 0.0; // balance × monthly rate
    double capital = 0.0;  // repaid in the month: payment − interest, plus the extra applied
    double payment = 0.0;  // the regular payment; in the last month, what is owed with its interest
    double extra = 0.0;    // the part of the month's extra repayment that was applied
    // A month that starts with a negative balance is not part of the loan: it is
    // shown without figures and adds nothing to the totals.
    bool counted() const { return balance >= 0.0; }
};

struct ScheduleTotals {
    double interest = 0.0;
    double capital = 0.0;  // the regular capital of the counted months, extras left out
    double payments = 0.0; // the regular payments plus the extras applied
    double extra = 0.0;    // the extras applied
};

// The run of a schedule, one month after the other. Each month is
// beginMonth(), then applyExtra() when the month has an extra repayment, then
// endMonth(); step() does all three. A result that overflows or has no defined
// value throws ArithmeticError naming the month and the figure, and leaves the run
// unusable.
//
// The last payment clears the loan: when the payment covers the balance and the
// month's interest, it is lowered to exactly that, the month's capital is the
// balance and the next balance is 0. The lowered payment stays for the rest of the
// run. The loan ends with its term: the month whose number is termMonths pays
// whatever is still owed, balance and interest, even when that is more than the
// payment (a payment typed too low, or one rounded to the cent), and leaves a
// balance of exactly 0. A term below one month ends before the first month, which
// then pays everything. A month that starts with a negative balance is left
// alone. An extra repayment is applied up to what is still owed after the
// month's regular capital; one that clears the loan makes the month's capital the
// balance.
//
// With lowerPaymentAfterExtra, a month before the term's last whose applied extra
// is above 0 sets the payment of the months after it: the level payment that
// repays the balance after that month over the months left of the term, rounded
// to cents (levelPayment, roundToCents), even when that is higher. The lowering
// of the last payment and the term's last month stay as above. The payment is
// figured at the rate of the month of the extra.
//
// rateChanges, sorted by month with at most one change a month, apply at the
// start of their months (RateChange), after any lower payment figured at the end
// of the month before, so that a change's own payment wins. The level payment of
// a change repays the balance the run carries over the months left of the term,
// termMonths - fromMonth + 1.
class ScheduleRun {
public:
    ScheduleRun(double loanAmount, double monthlyRate, double payment, int termMonths,
                bool lowerPaymentAfterExtra = false, std::vector<RateChange> rateChanges = {});

    void beginMonth();
    void applyExtra(double extra);
    void endMonth();

    const MonthFigures& step();
    const MonthFigures& step(double extra);

    // The month begun last.
    const MonthFigures& month() const { return m_month; }
    const ScheduleTotals& totals() const { return m_totals; }
    // The balance now: at the start of the month begun last, or after it once ended.
    double balance() const { return m_balance; }
    // The monthly rate in force: that of the month begun last, with its rate change.
    double monthlyRate() const { return m_monthlyRate; }

private:
    double m_balance;
    double m_monthlyRate;
    double m_payment;
    int m_termMonths;
    bool m_lowerPayment;
    double m_capital = 0.0; // kept from month to month while the balance is negative
    std::vector<RateChange> m_changes;
    std::size_t m_nextChange = 0;
    MonthFigures m_month;
    ScheduleTotals m_totals;
};

} // namespace quillmere::loan
