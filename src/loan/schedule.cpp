#include "loan/loancommands.h"

#include "common/cellvalue.h"
#include "common/error.h"
#include "common/gridlayout.h"
#include "loan/cellinputs.h"
#include "loan/loanmath.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace quillmere {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("quillmere", text);
}

// The term in whole months, as the schedule counts them.
int monthCount(double years, const PropertyRow& first)
{
    const double months = years * 12.0;
    const QString shownYears = shownNumber(first.field(InfoCol::Years));
    // A positive term that makes no whole month would give a schedule without a month.
    if (months > 0.0 && loan::roundHalfToEven(months) == 0.0) {
        throw ArithmeticError(
            tr("The term of %1 years is shorter than one month: the schedule counts whole months.")
                .arg(shownYears));
    }
    if (!std::isfinite(months)) {
        throw ArithmeticError(tr("The term of %1 years is too long: a schedule holds at most %2 months.")
                                  .arg(shownYears, QLocale().toString(loan::kMaxMonths)));
    }
    const double rounded = loan::roundHalfToEven(months);
    if (rounded > loan::kMaxMonths) {
        throw ArithmeticError(
            tr("The term of %1 years is too long: it makes %2 months, and a schedule holds at "
               "most %3.")
                .arg(shownYears, QLocale().toString(rounded, 'f', 0), QLocale().toString(loan::kMaxMonths)));
    }
    if (rounded < loan::kMinMonths) {
        throw ArithmeticError(
            tr("The term of %1 years is out of range: it makes %2 months, and a schedule counts "
               "no fewer than %3.")
                .arg(shownYears, QLocale().toString(rounded, 'f', 0), QLocale().toString(loan::kMinMonths)));
    }
    return static_cast<int>(rounded);
}

// An extra below 0 would borrow more instead of repaying: refused before any
// month is computed, naming the first such month.
void refuseNegativeExtra(const QString& text, int month)
{
    double value = 0.0;
    if (!text.isEmpty() && tryCellValue(text, &value) && value < 0.0) {
        extraRepayment(text, month); // throws the message naming the month
    }
}

// What would make a month fail, refused before the first month is computed: an
// extra below 0 on screen (rows 1 to scheduleRows - 1) or in the plan for the months
// appended after them up to length, and a rate change below 0.
void refuseBeforeAnyMonth(const QList<QString>& extras, const loan::Plan& plan, int scheduleRows, int length)
{
    for (qsizetype i = 0; i < extras.size() && i < scheduleRows - 1; ++i) {
        refuseNegativeExtra(extras[i], static_cast<int>(i) + 1);
    }
    for (const auto& [month, text] : plan.extras) {
        if (month >= scheduleRows && month <= length) {
            refuseNegativeExtra(text, month);
        }
    }
    for (const loan::RateChange& change : plan.rates) {
        if (!(change.rate >= 0.0)) {
            throw ArithmeticError(
                tr("The rate change of month %1 is %2 %: a rate cannot be below 0.")
                    .arg(QLocale().toString(change.fromMonth), QLocale().toString(change.rate)));
        }
    }
}

} // namespace

loan::Schedule loan::computeSchedule(const PropertyRow& first, int scheduleRows, const QList<QString>& extras,
                                     const Plan& plan)
{
    const double loanAmount = firstPropertyNumber(first, InfoCol::LoanAmount);
    const double ratePercent = firstPropertyNumber(first, InfoCol::Rate);
    const double monthlyRate = scheduleMonthlyRate(ratePercent);
    // The texts of this function name their context: lupdate would file a plain tr()
    // here under quillmere::loan, which is not where the wrapper above looks them up.
    if (!std::isfinite(monthlyRate)) {
        throw ArithmeticError(
            QCoreApplication::translate("quillmere",
                                        "The schedule cannot be computed: the rate of %1 % is out of range.")
                .arg(shownNumber(first.field(InfoCol::Rate))));
    }
    const double payment = firstPropertyNumber(first, InfoCol::Payment);
    const int months = monthCount(firstPropertyNumber(first, InfoCol::Years), first);

    // The schedule runs over the term, or over the month rows on screen when there
    // are more of them, and never past both: the same inputs give the same schedule
    // however often Expand is clicked.
    const int monthRows = scheduleRows - 1;
    if (monthRows > kMaxMonths) {
        throw ArithmeticError(
            QCoreApplication::translate("quillmere",
                                        "The schedule has %1 months, more than the %2 it can hold. Clear it "
                                        "to start again.")
                .arg(QLocale().toString(monthRows), QLocale().toString(kMaxMonths)));
    }
    const int length = std::max(months, monthRows);
    refuseBeforeAnyMonth(extras, plan, scheduleRows, length);

    Schedule schedule;
    schedule.inputs = first;
    schedule.loanAmount = loanAmount;
    schedule.monthlyRate = monthlyRate;
    schedule.ratePercent = ratePercent;
    schedule.payment = payment;
    schedule.termMonths = months;
    schedule.afterExtra = plan.afterExtra;
    schedule.rateChanges = plan.rates;
    schedule.start = plan.start;
    schedule.months.reserve(static_cast<std::size_t>(std::max(length, 0)));
    ScheduleRun run(loanAmount, monthlyRate, payment, months, plan.afterExtra == AfterExtra::LowerPayment,
                    plan.rates);
    // The plan's extras of the months after the rows on screen, in month order.
    auto kept = plan.extras.lower_bound(std::max(scheduleRows, 1));
    try {
        for (int month = 1; month <= length; ++month) {
            run.beginMonth();
            // A month has a row when it is below the rows on screen; the rows
            // appended by this run come after all of those.
            const bool rowExists = month < scheduleRows;
            if (rowExists && month - 1 < extras.size()) {
                const QString& extraText = extras[month - 1];
                if (!extraText.isEmpty()) {
                    run.applyExtra(extraRepayment(extraText, month));
                }
            } else if (!rowExists && kept != plan.extras.end() && kept->first == month) {
                if (!kept->second.isEmpty()) {
                    run.applyExtra(extraRepayment(kept->second, month));
                }
                ++kept;
            }
            if (rowExists || run.month().counted()) {
                schedule.months.push_back(run.month());
            }
            run.endMonth();
        }
    } catch (const Error&) {
        schedule.failure = std::current_exception();
        return schedule;
    }
    schedule.totals = run.totals();
    schedule.balanceAfter = run.balance();
    return schedule;
}

int loan::termMonths(const PropertyRow& first)
{
    return monthCount(firstPropertyNumber(first, InfoCol::Years), first);
}

const std::array<QString, loan::MonthRowTexts::kCount>& loan::MonthRowTexts::texts(const MonthFigures& month)
{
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
            m_cached[static_cast<std::size_t>(c)].valid = false;
        }
    }
    return m_texts;
}

const QString& loan::MonthRowTexts::amount(int column, double value)
{
    const auto c = static_cast<std::size_t>(column);
    Cached& cached = m_cached[c];
    if (!cached.valid || cached.amount != value) {
        m_texts[c] = FormatAmount(value);
        cached = {value, true};
    }
    return m_texts[c];
}

} // namespace quillmere
