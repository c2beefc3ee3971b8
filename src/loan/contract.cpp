/*
 * Derives a loan's contract figures from a finished schedule and words them for the overview, the
 * portfolio and the schedule's tooltips. contractFigures does the computing, by stepping fresh
 * runs of the bare contract and by reading the schedule's own months; contractLines and
 * contractMarks then only format its result, so both show the same numbers. bankLines and
 * bankMarks work straight from the schedule's statement checks and its months paid as made.
 * Figures that cannot be computed are left empty, and the formatting either omits them or shows a
 * dash.
 */
#include "loan/contract.h"

#include "common/cellvalue.h"
#include "common/error.h"
#include "loan/effectiverate.h"
#include "loan/plan.h"
#include "loan/statements.h"
#include "loan/texts.h"

#include <QCoreApplication>
#include <QLocale>

namespace quillmere::loan {

namespace {

// The contract's own run: the schedule's loan without extras, statements or
// payments as made, over a term of termMonths months.
ScheduleRun contractRun(const Schedule& schedule, int termMonths)
{
    // The false stands where the lower-payment-after-an-extra choice goes; a run that is given no
    // extras has nothing for it to act on.
    return ScheduleRun(schedule.loanAmount, schedule.monthlyRate, schedule.payment, termMonths, false,
                       schedule.rateChanges, schedule.terms.contract());
}

// With a payment set by a repayment rate: the month it repays the loan in, and
// what the term's last month owes when the term ends first.
void repaymentOfPayment(const Schedule& schedule, ContractFigures& figures)
{
    try {
        // Without a term, so that no month pays what is left.
        ScheduleRun run = contractRun(schedule, kMaxMonths);
        // The search goes on past the term's last month, so owedAtTermEnd and repaidInMonth can
        // both be set; contractLines then prefers the first.
        for (int month = 1; month <= kMaxMonths; ++month) {
            const MonthFigures& m = run.step();
            // Balance less capital is what remains after the month. With a balance of 10,000,
            // interest of 25 and capital of 600, 9,400 would remain, so the term's last month has
            // to pay 10,025.
            if (month == schedule.termMonths && m.balance - m.capital > 0.0) {
                // The term's last month pays what is left: its balance and interest.
                figures.owedAtTermEnd = m.balance + m.interest;
            }
            // Only a counted month can end the search, so repaidInMonth never names an uncounted
            // one.
            if (m.counted() && m.balance - m.capital <= 0.0) {
                figures.repaidInMonth = month;
                return;
            }
        }
    } catch (const Error&) {
        // a payment that never repays the loan: repaidInMonth stays 0
    }
}

// What is owed after month `month` of a run of months (month m at index m - 1),
// or after the last month run when the month comes later.
double owedAfter(const std::vector<MonthFigures>& months, int month, double after)
{
    // For month 120 this reads index 120, which is month 121, as its balance is what month 120
    // leaves. When the run has only 120 months the index is out of range and the caller's closing
    // balance is used.
    return month < static_cast<int>(months.size()) ? months[static_cast<std::size_t>(month)].balance : after;
}

QString percent(double value, const QLocale& locale)
{
    // The shortest form gives 3.5 as it stands, without padding zeros, unlike the effective rate,
    // which is shown with two decimals.
    return locale.toString(value, 'f', QLocale::FloatingPointShortest);
}

// A schedule's month as the contract block names it: "Mar 2035", or "month 120"
// without a start month.
QString monthName(const QDate& start, int month, const QLocale& locale)
{
    if (!start.isValid()) {
        return loan::tr("month %1").arg(locale.toString(month));
    }
    return locale.toString(calendarMonth(start, month), QStringLiteral("MMM yyyy"));
}

QString fixedRateValue(const ContractFigures& f, const QLocale& locale)
{
    QString until = monthName(f.start, f.fixedUntil, locale);
    if (!f.owedAtFixedEnd) {
        return until;
    }
    QString value = loan::tr("%1: then %2 owed").arg(until, FormatAmount(*f.owedAtFixedEnd));
    // The texts are compared, not the doubles, so a difference too small to show does not add a
    // second, identical amount.
    if (f.owedAtFixedEndWithoutExtras &&
        FormatAmount(*f.owedAtFixedEndWithoutExtras) != FormatAmount(*f.owedAtFixedEnd)) {
        value =
            loan::tr("%1; without the extras %2").arg(value, FormatAmount(*f.owedAtFixedEndWithoutExtras));
    }
    return value;
}

} // namespace

ContractFigures contractFigures(const Schedule& schedule, bool withEffectiveRate)
{
    ContractFigures figures;
    // With no contract term stated, the rest stays at its defaults, and contractLines and
    // contractMarks return empty for it.
    figures.any = schedule.contractTerms;
    if (!figures.any) {
        return figures;
    }
    figures.ratePercent = schedule.ratePercent;
    figures.cents = schedule.terms.cents;
    figures.start = schedule.start;
    figures.termMonths = schedule.termMonths;
    figures.repaymentRate = schedule.repaymentRate;
    figures.payment = schedule.payment;
    if (schedule.repaymentRate) {
        repaymentOfPayment(schedule, figures);
    }

    figures.fixedUntil = schedule.fixedUntil;
    const int run = static_cast<int>(schedule.months.size());
    // A failed schedule may have stopped before the fixed rate ends, so its last balance would be
    // no answer; both amounts stay empty then.
    if (figures.fixedUntil > 0 && !schedule.failure && run > 0) {
        // The schedule runs on to the term or repays the loan: past its last month nothing is owed.
        figures.owedAtFixedEnd = owedAfter(schedule.months, figures.fixedUntil, schedule.balanceAfter);
        try {
            double balanceAfter = 0.0;
            // The call also fills balanceAfter, which the next line needs when the run without
            // extras has no month after the fixed-rate end.
            const std::vector<MonthFigures> baseline = baselineMonths(schedule, nullptr, &balanceAfter);
            figures.owedAtFixedEndWithoutExtras = owedAfter(baseline, figures.fixedUntil, balanceAfter);
        } catch (const ArithmeticError&) {
            // Only this amount is given up; the one with the extras, set before, still stands.
            figures.owedAtFixedEndWithoutExtras.reset();
        }
    }

    figures.allowance = schedule.allowance;
    if (schedule.allowance) {
        // The yearly amount has to be known before the years are measured against it. Its base is
        // the loan amount, not the falling balance, so it is the same for each year.
        figures.allowanceAmount = yearlyAllowance(schedule.allowance->percent, schedule.loanAmount);
        figures.allowanceYears = allowanceYears(schedule.months, figures.allowanceAmount,
                                                schedule.allowance->year, schedule.start);
    }

    // This steps the contract through its whole term, which a caller that only needs the marks can
    // skip. The schedule's fees count as payments here.
    if (withEffectiveRate && schedule.termMonths >= 1) {
        try {
            figures.effectiveRate =
                effectiveAnnualRate(contractRun(schedule, schedule.termMonths), schedule.fees);
        } catch (const Error&) {
            figures.effectiveRate.reset();
        }
    }
    return figures;
}

QString contractTitle()
{
    return loan::tr("Contract");
}

QString fixedRateEndName()
{
    return loan::tr("End of the fixed rate");
}

QString allowanceNote(const AllowanceYearFigures& year, AllowanceYear counted)
{
    // QString::number puts no group separator in a calendar year, so 2027 does not turn into
    // 2,027.
    const QString name =
        counted == AllowanceYear::Calendar ? QString::number(year.year) : loan::tr("Year %1").arg(year.year);
    // One arg call with all four texts fills the places in a single pass, so a percent sign inside
    // a value is not taken for a place.
    return loan::tr("%1: %2 of %3 allowed, %4 over")
        .arg(name, FormatAmount(year.extras), FormatAmount(year.allowance), FormatAmount(year.over));
}

QList<OverviewLine> contractLines(const ContractFigures& f)
{
    QList<OverviewLine> lines;
    if (!f.any) {
        return lines;
    }
    const QLocale locale;
    lines.append(
        {loan::tr("Contract rate"), f.cents ? loan::tr("%1 % a year, the interest rounded to the cent "
                                                       "each month")
                                                  .arg(percent(f.ratePercent, locale))
                                            : loan::tr("%1 % a year").arg(percent(f.ratePercent, locale))});
    if (f.repaymentRate) {
        QString value = loan::tr("%1 % a year: %2 a month")
                            .arg(percent(*f.repaymentRate, locale), FormatAmount(f.payment));
        // A term that ends first takes precedence, because a later repayment month would lie
        // beyond the contract's last payment.
        if (f.owedAtTermEnd) {
            value = loan::tr("%1; the term ends first, its last month (%2) paying the %3 still owed")
                        .arg(value, monthName(f.start, f.termMonths, locale), FormatAmount(*f.owedAtTermEnd));
        } else if (f.repaidInMonth > 0) {
            value = loan::tr("%1, repaid in month %2 (%3)")
                        .arg(value, locale.toString(f.repaidInMonth),
                             monthName(f.start, f.repaidInMonth, locale));
        }
        lines.append({loan::tr("Initial repayment"), value});
    }
    if (f.fixedUntil > 0) {
        lines.append({loan::tr("Fixed rate until"), fixedRateValue(f, locale)});
    }
    if (f.allowance) {
        // The wording follows the way the years were actually counted, not the plan's setting: a
        // plan that asks for calendar years but has no start month is counted from month 1, and
        // the note below says so.
        QString value = (f.allowanceYears.counted == AllowanceYear::Calendar
                             ? loan::tr("%1 % of the loan: %2 a calendar year")
                             : loan::tr("%1 % of the loan: %2 a year from month 1"))
                            .arg(percent(f.allowance->percent, locale), FormatAmount(f.allowanceAmount));
        if (f.allowanceYears.calendarWithoutStart) {
            value = loan::tr("%1 (the plan has no start month, so the years count from month 1)").arg(value);
        }
        lines.append({loan::tr("Yearly allowance for extras"), value});
        for (const AllowanceYearFigures& year : f.allowanceYears.years) {
            // Years within the allowance add no line; the first line already gives the yearly
            // amount.
            if (year.over > 0.0) {
                lines.append({loan::tr("Over the allowance"), allowanceNote(year, f.allowanceYears.counted)});
            }
        }
    }
    // This line is there for any stated contract; a dash marks a rate that was not computed.
    lines.append({loan::tr("Effective rate"),
                  f.effectiveRate ? loan::tr("%1 %").arg(locale.toString(*f.effectiveRate, 'f', 2))
                                  : QStringLiteral("\u2014")});
    return lines;
}

ContractMarks contractMarks(const ContractFigures& f)
{
    ContractMarks marks;
    if (!f.any) {
        return marks;
    }
    // The mark needs the amount for its text, so a fixed rate without one is left unmarked,
    // although contractLines still names its month.
    if (f.fixedUntil > 0 && f.owedAtFixedEnd) {
        marks.fixedUntil = f.fixedUntil;
        marks.fixedNote = loan::tr("The fixed rate ends with this month: then %1 owed.")
                              .arg(FormatAmount(*f.owedAtFixedEnd));
    }
    for (const AllowanceYearFigures& year : f.allowanceYears.years) {
        // passedInMonth is above 0 only for a year that went over, and it places the note on the
        // month whose extra did it.
        if (year.passedInMonth > 0) {
            marks.allowanceNotes[year.passedInMonth] = allowanceNote(year, f.allowanceYears.counted);
        }
    }
    return marks;
}

QList<OverviewLine> bankLines(const Schedule& schedule)
{
    const QLocale locale;
    QList<OverviewLine> lines;
    // Gives the month's number, followed by its calendar month in brackets when the schedule has a
    // start month.
    const auto when = [&](int month) {
        const QString number = locale.toString(month);
        return schedule.start.isValid()
                   ? loan::tr("%1 (%2)").arg(number, monthName(schedule.start, month, locale))
                   : number;
    };
    for (const StatementCheck& check : schedule.statementChecks) {
        lines.append({loan::tr("Statement after month %1").arg(when(check.month)), statementNote(check)});
    }
    // Without payments as made there is nothing to look for, so the months are not walked.
    if (!schedule.terms.paid.empty()) {
        for (const MonthFigures& month : schedule.months) {
            // planned holds what the plan would have paid, so its presence marks a month whose
            // payment was replaced.
            if (month.planned) {
                lines.append({loan::tr("Paid in month %1").arg(when(month.month)),
                              loan::tr("%1 in place of %2")
                                  .arg(FormatAmount(month.payment), FormatAmount(*month.planned))});
            }
        }
    }
    return lines;
}

QString portfolioContractNote(const PortfolioRow& row)
{
    const QLocale locale;
    QStringList lines;
    // The two parts are independent: either can be missing, and join puts a line break only
    // between lines that are there.
    if (row.fixedUntil > 0 && row.owedAtFixedEnd) {
        lines << QStringLiteral("%1: %2").arg(
            loan::tr("Fixed rate until"),
            loan::tr("%1: then %2 owed")
                .arg(monthName(row.start, row.fixedUntil, locale), FormatAmount(*row.owedAtFixedEnd)));
    }
    if (row.effectiveRate) {
        lines << QStringLiteral("%1: %2").arg(
            loan::tr("Effective rate"), loan::tr("%1 %").arg(locale.toString(*row.effectiveRate, 'f', 2)));
    }
    return lines.join(QLatin1Char('\n'));
}

BankMarks bankMarks(const Schedule& schedule)
{
    BankMarks marks;
    for (const StatementCheck& check : schedule.statementChecks) {
        // Keyed by markedMonth rather than the statement's own month, because the balance after a
        // month appears in the row of the next one; bankLines names the statement's month instead.
        marks.balanceNotes[check.markedMonth()] = statementNote(check);
    }
    if (!schedule.terms.paid.empty()) {
        for (const MonthFigures& month : schedule.months) {
            if (month.planned) {
                marks.paymentNotes[month.month] =
                    loan::tr("Paid as made; the plan's payment was %1.").arg(FormatAmount(*month.planned));
            }
        }
    }
    return marks;
}

} // namespace quillmere::loan
