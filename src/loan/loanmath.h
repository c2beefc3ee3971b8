#pragma once

#include <QJsonObject>

#include <map>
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

// A total of amounts as they are shown: total plus amount rounded to the cent,
// the sum kept in whole cents, so that a column's total is the sum of the figures
// shown above it (FormatAmount rounds as roundToCents does).
double addShown(double total, double amount) noexcept;
// a less b, each rounded to the cent as shown: a saving is the difference of the
// two figures it compares.
double shownDifference(double a, double b) noexcept;

// The annuity payment of annuityPayment over a month count given as a real number,
// (r / ((1 + r)^n − 1) + r) × amount with n = months, with the same faults.
PaymentResult annuityPaymentOverMonths(double loanAmount, double ratePercent, double months) noexcept;

// amount × percent / per as the bank figures it: the amount taken to the cent, the
// percentage to six decimals (the nearest millionth of a percent), the product
// exact in integers and rounded half away from zero to the cent
// (124,958.00 × 3 / 1200 = 312.395 gives 312.40). Infinity when the amount is not
// below 10^13 in magnitude, or the percentage is not finite or beyond 10^12.
double percentageToCents(double amount, double percent, int per) noexcept;

// How long a constant payment takes to repay a balance at a constant monthly rate,
// month by month as ScheduleRun runs it without extras (cents as RunTerms::cents
// says): a month whose payment covers the balance and its interest pays that and
// ends the loan.
struct RepaymentTime {
    // The month that ends the loan, the first month counted as 1; 0 when the
    // payment does not repay the balance within kMaxMonths months (a payment that
    // does not exceed the interest never does).
    int months = 0;
    // What that month pays: the rest of the balance with its interest.
    double lastPayment = 0.0;
    // When a term of termMonths months ends before the loan is repaid: what is
    // owed in its last month, the balance then with its interest, which that month
    // pays; 0 otherwise.
    double owedAtTermEnd = 0.0;
    bool endsWithinTerm(int termMonths) const { return months > 0 && months <= termMonths; }
};

// termMonths 0 (or below) is no term: a payment that does not exceed the first
// month's interest then ends the count at once. Throws ArithmeticError when a
// figure grows beyond what can be computed.
RepaymentTime repaymentTime(double balance, double monthlyRate, double payment, int termMonths = 0,
                            bool cents = false);

// What a rate change does to the payment when it names none: the level payment
// over the months left of the term (Term), the level payment that ends the loan
// in the month it would have ended without the change (End), or the payment as it
// was (Payment).
enum class KeepOnChange { Term, End, Payment };

// A change of the loan's rate at the start of a month, as the bank makes it when
// a fixed rate ends: from fromMonth on, the monthly rate is rate / 1200 and the
// payment is the change's own, or, without one, the level payment that repays
// the balance then over the months left of the term at the new rate, rounded to
// cents. A change after the term's last month changes only the rate.
//
// A change names at most one of payment, repaymentRate and keep (the plan refuses
// more, rateChangeRefusal); given more, the run takes the payment, then the
// repayment rate. repaymentRate (percent a year) makes the payment what is owed
// at the start of the change's month × (rate + repaymentRate) / 1200, the balance
// taken to the cent, rounded half away from zero to the cent (percentageToCents).
// keep says how the payment is levelled when the change names no payment; none is
// KeepOnChange::Term.
struct RateChange {
    int fromMonth = 1;
    double rate = 0.0; // percent a year
    std::optional<double> payment = std::nullopt;
    // Fields of the change in a plans file that this program does not read, kept
    // so that saving gives them back; the arithmetic never looks at them.
    QJsonObject otherFields = {};
    std::optional<double> repaymentRate = std::nullopt; // percent a year
    std::optional<KeepOnChange> keep = std::nullopt;
    bool operator==(const RateChange&) const = default;
};

// Months from..to of a run, both counted.
struct MonthRange {
    int from = 1;
    int to = 1;
    bool contains(int month) const { return month >= from && month <= to; }
    bool operator==(const MonthRange&) const = default;
};

// What the bank's statement says is owed after a month's payment and extras.
// With follow the month after it starts from the bank's figure; without, the
// figure is only compared with the run's own.
struct Statement {
    double balance = 0.0;
    bool follow = true;
    bool operator==(const Statement&) const = default;
};

// A statement against what the run itself owed after the same month: the bank's
// figure stands against the Balance of the month after it (markedMonth), which is
// the bank's figure when the run followed it.
struct StatementCheck {
    int month = 0;      // the month after whose payment and extras the bank stated it
    double bank = 0.0;  // what the bank says is owed (to the cent in cents)
    double own = 0.0;   // what the run owed after that month
    double drift = 0.0; // bank − own: −9.30 when the bank says 9.30 less
    bool followed = true;
    int markedMonth() const { return month + 1; }
    bool operator==(const StatementCheck&) const = default;
};

// What a contract adds to the month rule of ScheduleRun. A run with the defaults
// runs as without them, to the last bit.
struct RunTerms {
    // The bank's cents: the loan amount, the payments and the extras are taken to
    // the cent, and each month's interest is the exact decimal product of the
    // balance and rate / 1200 (the rate to six decimals), rounded half away from
    // zero to the cent (percentageToCents); the capital, the balances and the
    // totals are then sums of cents, so that balance − capital − extra is the
    // next balance exactly. Figures are limited to amounts below 10^13.
    bool cents = false;
    // The payment was set by an initial repayment rate, not levelled over the term:
    // wherever the run levels a payment (the lower payment after an extra, a rate
    // change that keeps the term), "the months left" are the months the payment
    // in force would still take to repay what was owed at the start of that month
    // (repaymentTime), not those left of the term (which they are when that
    // payment would never repay it). A rate change with its own repaymentRate
    // turns this on from its month.
    bool paymentByRepaymentRate = false;
    // Months that repay nothing: an interest-only month pays its interest; a
    // holiday pays nothing, and its interest is added to what is owed (payment 0,
    // capital −interest). A month in both is a holiday.
    std::vector<MonthRange> interestOnly;
    std::vector<MonthRange> holidays;
    // A month outside interest-only months and holidays whose payment does not
    // exceed its interest, so that the loan would never be repaid, throws
    // ArithmeticError naming the month (except the month that pays the loan off,
    // and the term's last month, which pays what is left).
    // The months in which the refusal does not apply: the months paid as made
    // (the bank took what it took). The months after one are judged as any month.
    bool refusePaymentNotAboveInterest = false;
    // The bank's statements by month (Statement): month m's is what is owed after
    // month m's payment and extras; with follow, month m + 1 starts from it. The
    // difference (the drift, statementChecks) is no capital and enters no total:
    // the capital of a run that followed a statement adds up to the loan amount
    // plus the drifts. The payment is not changed by a statement; a rule that
    // levels a payment later levels what is then owed. A month below 1 has no
    // statement. A run whose own loan was paid off and that follows a statement
    // saying more is owed takes up the payment it had before its last payment.
    std::map<int, Statement> statements;
    // Payments as made, by month: that month's payment is what was paid (0: none),
    // whatever the month would have paid (an interest-only month, a holiday and the
    // term's last month included); its capital is what was paid less the month's
    // interest, below 0 when less than the interest, so that what is owed grows.
    // What covers the balance and its interest pays the loan off, and no more is
    // taken. The payment in force stays for the months after it; what was paid
    // over the month's own payment (MonthFigures::paidOver) lowers the payment
    // after it as an applied extra does (lowerPaymentAfterExtra), and counts
    // against the yearly allowance (allowanceYears). A month paid as made in the
    // term's last month that leaves something owed leaves it to the month after
    // the term, which pays it all. A month that starts with a negative balance is
    // left alone.
    std::map<int, double> paid;

    // The contract's terms alone, without the bank's statements and the payments as
    // made: the terms of the contract's own cash flows (effectiveAnnualRate).
    RunTerms contract() const
    {
        RunTerms terms = *this;
        terms.statements.clear();
        terms.paid.clear();
        return terms;
    }
    bool operator==(const RunTerms&) const = default;
};

// One month of a schedule as it is shown.
struct MonthFigures {
    int month = 0;         // 1 for the first month
    double balance = 0.0;  // owed at the start of the month, before its repayment
    double interest = 0.0; // balance × monthly rate
    double capital = 0.0;  // repaid in the month: payment − interest, plus the extra applied
    double payment = 0.0;  // the regular payment; in the last month, what is owed with its interest
    double extra = 0.0;    // the part of the month's extra repayment that was applied
    // A month paid as made (RunTerms::paid): the payment the month would have made
    // by the plan, which payment replaced; none in every other month.
    std::optional<double> planned = std::nullopt;
    // What a month paid as made paid over planned, 0 otherwise.
    double paidOver = 0.0;
    bool paidAsMade() const { return planned.has_value(); }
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
// termMonths - fromMonth + 1. A change's keep, payment and repaymentRate say
// otherwise (RateChange): KeepOnChange::End levels the payment over the months
// up to the month in which the loan would end if run on from the change at the
// rate and payment in force before it, without later extras (repaymentTime), at
// most up to the term's last month (and up to it when that payment would never
// end the loan); KeepOnChange::Payment keeps the payment.
//
// terms adds a contract's rules (RunTerms). Interest-only months pay their
// interest and holidays nothing, each unless it is the term's last month; the
// payment in force stays as it was through them. A rate change inside them changes
// only the rate. The first month after interest-only months (holidays between
// them and it left aside) pays the level payment of what is owed then over the
// months left of the term, rounded to cents, or, with paymentByRepaymentRate, the
// payment in force; a rate change of that month that names its own payment (or
// repayment rate) wins. After a holiday the payment is what it was before it, so
// the loan ends later, within the term. Extras apply in these months as in any,
// the lower payment after them included. The bank's statements and the payments
// as made are the terms' too (RunTerms::statements, RunTerms::paid).
class ScheduleRun {
public:
    ScheduleRun(double loanAmount, double monthlyRate, double payment, int termMonths,
                bool lowerPaymentAfterExtra = false, std::vector<RateChange> rateChanges = {},
                RunTerms terms = {});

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
    // The payment in force for the months to come, outside interest-only months and holidays.
    double payment() const { return m_payment; }
    int termMonths() const { return m_termMonths; }
    // The terms given, paymentByRepaymentRate turned on once a change's repayment rate set the payment.
    const RunTerms& terms() const { return m_terms; }
    // Each statement of the months ended so far against the run's own figure, in month order.
    const std::vector<StatementCheck>& statementChecks() const { return m_checks; }

private:
    double interestOn(double balance, int month) const;
    void applyRateChanges(int month, double balance, bool repaysNothing);

    double m_balance;
    double m_monthlyRate;
    double m_ratePercent; // the rate in force in percent a year, for the interest in cents
    double m_payment;
    int m_termMonths;
    bool m_lowerPayment;
    RunTerms m_terms;
    bool m_levelAfterInterestOnly = false; // interest-only months have run and no month paid since
    double m_capital = 0.0;                // kept from month to month while the balance is negative
    bool m_paidOff = false;                // the last payment lowered the payment
    double m_paymentBeforePayOff = 0.0;    // the payment in force before that
    std::vector<StatementCheck> m_checks;
    std::vector<RateChange> m_changes;
    std::size_t m_nextChange = 0;
    MonthFigures m_month;
    ScheduleTotals m_totals;
};

} // namespace quillmere::loan
