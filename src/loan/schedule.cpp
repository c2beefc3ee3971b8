/*
 * Turns the input texts of one property row and its repayment plan into a month-by-month schedule.
 * The inputs are read and checked first, and a bad rate, term or row count throws before any month
 * is run. A ScheduleRun is then stepped through the months, and its figures are copied out as
 * rows, followed by its totals. An Error during the run is stored in the schedule instead of
 * thrown, so the months already made survive. The rest compares two schedules and words a month's
 * figures as row texts.
 */
#include "loan/loancommands.h"

#include "common/cellvalue.h"
#include "common/error.h"
#include "common/gridlayout.h"
#include "loan/cellinputs.h"
#include "loan/loanmath.h"
#include "loan/texts.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace quillmere {

namespace {

// The term in whole months, as the schedule counts them.
int monthCount(double years, const PropertyRow& first)
{
    // The messages quote the field as shown to the user, not the parsed number.
    const QString shownYears = shownNumber(first.field(InfoCol::Years));
    const loan::TermMonths term = loan::termOfYears(years);
    switch (term.fault) {
    case loan::TermFault::None:
        break;
    case loan::TermFault::ShorterThanOneMonth:
        // A positive term that makes no whole month would give a schedule without a month.
        throw ArithmeticError(
            loan::tr("The term of %1 years is shorter than one month: the schedule counts whole months.")
                .arg(shownYears));
    case loan::TermFault::TooLong:
        // A count that is not finite has no number of months to quote, so this message leaves it
        // out.
        if (!std::isfinite(term.rounded)) {
            throw ArithmeticError(
                loan::tr("The term of %1 years is too long: a schedule holds at most %2 months.")
                    .arg(shownYears, QLocale().toString(loan::kMaxMonths)));
        }
        throw ArithmeticError(
            loan::tr("The term of %1 years is too long: it makes %2 months, and a schedule holds at "
                     "most %3.")
                .arg(shownYears, QLocale().toString(term.rounded, 'f', 0),
                     QLocale().toString(loan::kMaxMonths)));
    case loan::TermFault::TooNegative:
        throw ArithmeticError(
            loan::tr("The term of %1 years is out of range: it makes %2 months, and a schedule counts "
                     "no fewer than %3.")
                .arg(shownYears, QLocale().toString(term.rounded, 'f', 0),
                     QLocale().toString(loan::kMinMonths)));
    }
    // Zero or negative here when the years are: only terms below kMinMonths are refused, so
    // callers must cope with a count under 1.
    return term.months;
}

bool sameMonths(const std::vector<loan::MonthFigures>& a, const std::vector<loan::MonthFigures>& b)
{
    // The four-iterator form also compares the lengths. Figures are compared exactly, with no
    // tolerance.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const loan::MonthFigures& x, const loan::MonthFigures& y) {
                          return x.month == y.month && x.balance == y.balance && x.interest == y.interest &&
                                 x.capital == y.capital && x.payment == y.payment && x.extra == y.extra;
                      });
}

} // namespace

loan::Schedule loan::computeSchedule(const PropertyRow& first, int monthRows, const Plan& plan)
{
    return computeSchedule(first, monthRows, plan, runTerms(plan));
}

loan::Schedule loan::computeSchedule(const PropertyRow& first, int monthRows, const Plan& plan,
                                     const RunTerms& terms)
{
    const double loanAmount = firstPropertyNumber(first, InfoCol::LoanAmount);
    const double ratePercent = firstPropertyNumber(first, InfoCol::Rate);
    const double monthlyRate = scheduleMonthlyRate(ratePercent);
    if (!std::isfinite(monthlyRate)) {
        throw ArithmeticError(loan::tr("The schedule cannot be computed: the rate of %1 % is out of range.")
                                  .arg(shownNumber(first.field(InfoCol::Rate))));
    }
    const double payment = firstPropertyNumber(first, InfoCol::Payment);
    const int months = monthCount(firstPropertyNumber(first, InfoCol::Years), first);

    // The schedule runs over the term, or over the month rows on screen when there
    // are more of them, and never past both: the same inputs give the same schedule
    // however often Expand is clicked.
    if (monthRows > kMaxMonths) {
        // The term is already within kMaxMonths, so with this check the longer of the two is as
        // well.
        throw ArithmeticError(loan::tr("The schedule has %1 months, more than the %2 it can hold. Clear it "
                                       "to start again.")
                                  .arg(QLocale().toString(monthRows), QLocale().toString(kMaxMonths)));
    }
    // A term of 24 months with 36 rows on screen runs 36 months; with 12 rows it runs 24.
    const int length = std::max(months, monthRows);
    // Stands outside the try below, so an error thrown here reaches the caller and is not stored
    // as the schedule's failure.
    checkPlan(plan, length, months);

    Schedule schedule;
    // The inputs are stored before the run, so a schedule that fails midway still carries them for
    // operator==.
    schedule.loanAmount = loanAmount;
    schedule.monthlyRate = monthlyRate;
    schedule.ratePercent = ratePercent;
    schedule.payment = payment;
    schedule.termMonths = months;
    schedule.afterExtra = plan.afterExtra;
    schedule.rateChanges = plan.rates;
    schedule.terms = terms;
    schedule.start = plan.start;
    schedule.contractTerms = plan.hasContractTerms();
    schedule.repaymentRate = plan.repaymentRate;
    schedule.fixedUntil = plan.fixedUntil;
    schedule.allowance = plan.allowance;
    schedule.fees = feesOf(plan);
    // A negative term without rows makes length negative, which cast to size_t would ask for an
    // enormous reserve. The loop below then runs no month.
    schedule.months.reserve(static_cast<std::size_t>(std::max(length, 0)));
    ScheduleRun run(loanAmount, monthlyRate, payment, months, plan.afterExtra == AfterExtra::LowerPayment,
                    plan.rates, schedule.terms);
    try {
        for (int month = 1; month <= length; ++month) {
            // The order within a month matters: the extra goes in after the month is begun, the
            // row is copied once the extra is applied, and only then is the month ended.
            run.beginMonth();
            if (const MonthExtra extra = extraOfMonth(plan, month); extra.any()) {
                run.applyExtra(extra.amount(month));
            }
            // A month has a row when it is one of the rows on screen; the rows
            // appended by this run come after all of those.
            if (month <= monthRows || run.month().counted()) {
                // With 12 rows on screen, months 1 to 12 get a row even when they are not counted;
                // from month 13 on only counted months do. A month without a row is still run to
                // its end.
                schedule.months.push_back(run.month());
            }
            run.endMonth();
        }
    } catch (const Error&) {
        // The rows so far and the statement checks are kept, while totals and balanceAfter stay
        // unset. Errors of other types pass through to the caller.
        schedule.failure = std::current_exception();
        schedule.statementChecks = run.statementChecks();
        return schedule;
    }
    schedule.statementChecks = run.statementChecks();
    schedule.totals = run.totals();
    schedule.balanceAfter = run.balance();
    return schedule;
}

bool loan::Schedule::operator==(const Schedule& other) const
{
    // Of the failures only their presence is compared: two exception_ptr are equal only when they
    // refer to the same exception object, so two equal runs failing alike would differ.
    return sameMonths(months, other.months) && totals.interest == other.totals.interest &&
           totals.capital == other.totals.capital && totals.payments == other.totals.payments &&
           totals.extra == other.totals.extra && !failure == !other.failure &&
           loanAmount == other.loanAmount && monthlyRate == other.monthlyRate &&
           ratePercent == other.ratePercent && payment == other.payment && termMonths == other.termMonths &&
           afterExtra == other.afterExtra && rateChanges == other.rateChanges && start == other.start &&
           balanceAfter == other.balanceAfter && terms == other.terms &&
           contractTerms == other.contractTerms && repaymentRate == other.repaymentRate &&
           fixedUntil == other.fixedUntil && allowance == other.allowance &&
           std::equal(fees.begin(), fees.end(), other.fees.begin(), other.fees.end(),
                      [](const Fee& a, const Fee& b) { return a.month == b.month && a.amount == b.amount; });
}

loan::TermMonths loan::termOfYears(double years) noexcept
{
    // 2.5 years make 30 months; 1.04 years make 12.48, rounded to 12.
    const double months = years * 12.0;
    // Tested before rounding, or 0.07 years (0.84 months) would pass as one month and 0.03 years
    // (0.36) as none. Zero and negative terms go on to the range checks.
    if (months > 0.0 && months < 1.0) {
        return {0, TermFault::ShorterThanOneMonth, 0.0};
    }
    // NaN compares false with both limits below and would otherwise reach the cast to int, which
    // is undefined for it.
    if (!std::isfinite(months)) {
        return {0, TermFault::TooLong, months};
    }
    const double rounded = roundHalfToEven(months);
    if (rounded > kMaxMonths) {
        return {0, TermFault::TooLong, rounded};
    }
    if (rounded < kMinMonths) {
        return {0, TermFault::TooNegative, rounded};
    }
    return {static_cast<int>(rounded), TermFault::None, rounded};
}

int loan::termMonths(const PropertyRow& first)
{
    // Gives the term with the same checks and messages as computeSchedule, without running a
    // schedule.
    return monthCount(firstPropertyNumber(first, InfoCol::Years), first);
}

const std::array<QString, loan::MonthRowTexts::kCount>& loan::MonthRowTexts::texts(const MonthFigures& month)
{
    // The returned reference is to the member array, which the next call overwrites, so a caller
    // that keeps the texts must copy them.
    m_texts[0] = QString::number(month.month);
    if (month.counted()) {
        amount(1, month.balance);
        amount(2, month.interest);
        amount(3, month.capital);
        amount(4, month.payment);
    } else {
        // A month outside the loan shows plain zeros, not amounts.
        const QString zero = QStringLiteral("0");
        for (int c = 1; c < kCount; ++c) {
            m_texts[static_cast<std::size_t>(c)] = zero;
            // The cached amount no longer matches the text. Without this, a payment of 500 before
            // and after an uncounted month would keep showing "0" the second time.
            m_cached[static_cast<std::size_t>(c)].valid = false;
        }
    }
    return m_texts;
}

const QString& loan::MonthRowTexts::amount(int column, double value)
{
    const auto c = static_cast<std::size_t>(column);
    Cached& cached = m_cached[c];
    // A column whose amount repeats, such as a level payment, is formatted once and its text
    // reused until the amount changes.
    if (!cached.valid || cached.amount != value) {
        m_texts[c] = FormatAmount(value);
        cached = {value, true};
    }
    return m_texts[c];
}

} // namespace quillmere
