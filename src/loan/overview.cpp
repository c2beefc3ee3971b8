/*
 * Turns a finished schedule run into summary figures, yearly totals and the labelled text lines
 * that present them. The central step reads the record's months for the payoff month, the payments
 * and the rate periods, then runs the same loan again without extras to have something to compare
 * with. Savings are worked out later from those two sets of figures. If the second run throws
 * ArithmeticError, the schedule's own figures remain and the comparison is left empty. The text
 * step works from the collected figures alone, so they must be gathered first.
 */
#include "loan/overview.h"

#include "common/cellvalue.h"
#include "common/error.h"
#include "loan/plan.h"
#include "loan/texts.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>

namespace quillmere::loan {

std::optional<int> OverviewFigures::monthsSaved() const
{
    // Without a payoff month in the schedule itself there is no end to measure from, so no saving
    // is given even when the baseline exists.
    if (!baseline || !paidOff()) {
        return std::nullopt;
    }
    // A baseline still owing at the end counts as ending in the last month run. With 360 months
    // run, no baseline payoff and the schedule cleared in month 300, the result is 60, a lower
    // bound.
    const int baselineEnd = baseline->paidOffMonth > 0 ? baseline->paidOffMonth : monthsRun;
    return baselineEnd - paidOffMonth;
}

std::optional<double> OverviewFigures::interestSaved() const
{
    if (!baseline) {
        return std::nullopt;
    }
    // Both totals are rounded before subtracting, so the saving agrees with the two totals as a
    // reader sees them.
    return shownDifference(baseline->totalInterest, totalInterest);
}

int paidOffMonth(const std::vector<MonthFigures>& months)
{
    // Capital includes the applied extra, so a loan cleared by an extra is found too. Months after
    // the payoff have nothing owed and pass the same test, which is why the first match must win.
    for (const MonthFigures& m : months) {
        if (m.counted() && m.balance - m.capital <= 0.0) {
            return m.month;
        }
    }
    return 0;
}

std::vector<MonthFigures> baselineMonths(const Schedule& record, ScheduleTotals* totals, double* balanceAfter)
{
    std::vector<MonthFigures> months;
    months.reserve(record.months.size());
    ScheduleRun run(record.loanAmount, record.monthlyRate, record.payment, record.termMonths, false,
                    record.rateChanges, record.terms);
    // One step for each month of the record, none with an extra, keeps both runs equally long, so
    // a month number means the same position in either.
    for (std::size_t i = 0; i < record.months.size(); ++i) {
        months.push_back(run.step());
    }
    // The outputs are written after the last step, so a run that throws leaves the caller's
    // variables untouched.
    if (totals) {
        *totals = run.totals();
    }
    if (balanceAfter) {
        *balanceAfter = run.balance();
    }
    return months;
}

namespace {

// The payments of months from to to (from 1), as OverviewFigures::Payments says.
OverviewFigures::Payments paymentsOf(const std::vector<MonthFigures>& months, int from, int to)
{
    OverviewFigures::Payments payments;
    bool any = false;
    for (int month = from; month <= to && month <= static_cast<int>(months.size()); ++month) {
        const MonthFigures& m = months[static_cast<std::size_t>(month - 1)];
        // Rounding comes before any comparison: 500.001 and 500.004 both become 500.00 and don't
        // count as varying.
        const double payment = roundToCents(m.payment);
        if (month == from) {
            // Seeding all three from the first month gives a range consisting of just the clearing
            // month a payment to show.
            payments = {payment, payment, payment};
        }
        // A month after the loan is repaid owes nothing; the month that repays it
        // pays what is left.
        if (!(m.balance > 0.0) || m.balance - m.capital <= 0.0) {
            continue;
        }
        // The first month that qualifies replaces the seeded lowest and highest, so a skipped
        // opening month can't stretch the range; first keeps that month's payment.
        if (!any) {
            payments = {payments.first, payment, payment};
            any = true;
        }
        payments.lowest = std::min(payments.lowest, payment);
        payments.highest = std::max(payments.highest, payment);
    }
    return payments;
}

} // namespace

OverviewFigures overviewFigures(const Schedule& record)
{
    OverviewFigures figures;
    figures.termMonths = record.termMonths;
    figures.monthsRun = static_cast<int>(record.months.size());
    figures.paidOffMonth = paidOffMonth(record.months);
    figures.stillOwed = figures.paidOffMonth > 0 ? 0.0 : record.balanceAfter;
    figures.totalInterest = record.totals.interest;
    figures.extrasTotal = record.totals.extra;
    figures.totalPaid = record.totals.payments;
    figures.start = record.start;
    const auto& months = record.months;
    const int run = figures.monthsRun;
    // Each period's months, rate and payment, and what is owed after its last month.
    const auto owedAfter = [&](const std::vector<MonthFigures>& ran, int month, double after) {
        // The index is zero-based, so ran[120] is month 121, whose opening balance is what month
        // 120 left. The last month has no successor and takes the balance after the run.
        return month < static_cast<int>(ran.size()) ? ran[static_cast<std::size_t>(month)].balance : after;
    };
    if (!record.rateChanges.empty() && record.rateChanges.front().fromMonth <= run) {
        OverviewFigures::RatePeriod period{1, 0, record.ratePercent, 0.0, 0.0, std::nullopt};
        for (const RateChange& change : record.rateChanges) {
            // The changes are sorted by month, so the first one beyond the run ends the search.
            if (change.fromMonth > run) {
                break;
            }
            // A change in month 1 has no months before it. It replaces the opening rate instead of
            // closing an empty period from 1 to 0.
            if (change.fromMonth == 1) {
                period.rate = change.rate;
                continue;
            }
            period.toMonth = change.fromMonth - 1;
            figures.ratePeriods.push_back(period);
            period = {change.fromMonth, 0, change.rate, 0.0, 0.0, std::nullopt};
        }
        // The last period has no later change to close it and runs to the end: changes in months 1
        // and 121 of 360 give periods 1 to 120 and 121 to 360.
        period.toMonth = run;
        figures.ratePeriods.push_back(period);
        for (OverviewFigures::RatePeriod& p : figures.ratePeriods) {
            p.payment = months[static_cast<std::size_t>(p.fromMonth - 1)].payment;
            p.payments = paymentsOf(months, p.fromMonth, p.toMonth);
            p.owedAfter = owedAfter(months, p.toMonth, record.balanceAfter);
        }
    }
    figures.payments = paymentsOf(months, 1, run);
    // A payment rounded to the cent leaves less than a cent a month for the last
    // month: more than that is a payment that no longer repays the loan.
    if (run >= 2 && months.back().counted() &&
        months.back().payment - months[months.size() - 2].payment > 0.01 * run) {
        // The tolerance grows with the length of the run: over 360 months it is 3.60, so a last
        // payment 3.00 above the month before goes unreported and one 5.00 above it is reported.
        figures.finalMonth = months.back().month;
        figures.finalPayment = months.back().payment;
    }
    try {
        ScheduleTotals totals;
        double balanceAfter = 0.0;
        // This months hides the schedule's own list inside the block; owedAfter takes its list as
        // an argument so that it can serve both runs.
        const std::vector<MonthFigures> months = baselineMonths(record, &totals, &balanceAfter);
        for (OverviewFigures::RatePeriod& p : figures.ratePeriods) {
            p.owedAfterWithoutExtras = owedAfter(months, p.toMonth, balanceAfter);
        }
        OverviewFigures::Baseline baseline;
        baseline.paidOffMonth = paidOffMonth(months);
        baseline.stillOwed = baseline.paidOffMonth > 0 ? 0.0 : balanceAfter;
        baseline.totalInterest = totals.interest;
        figures.baseline = baseline;
    } catch (const ArithmeticError&) {
        figures.baseline.reset();
        for (OverviewFigures::RatePeriod& p : figures.ratePeriods) {
            p.owedAfterWithoutExtras.reset();
        }
    }
    return figures;
}

std::vector<YearFigures> yearlyFigures(const std::vector<MonthFigures>& months, const QDate& start)
{
    std::vector<YearFigures> years;
    // The 2 allows for a part year at each end: 14 months from December touch three calendar
    // years, and 14 / 12 + 2 is 3.
    years.reserve(months.size() / 12 + 2);
    // Month 1 falls so many months into its year: 0 without a start.
    const int offset = start.isValid() ? start.month() - 1 : 0;
    const int firstYear = start.isValid() ? start.year() : 1;
    for (const MonthFigures& m : months) {
        // The months after the loan is repaid owe nothing: no year of their own.
        if (m.counted() && !(m.balance > 0.0)) {
            continue;
        }
        // With an October start the offset is 9: month 3 gives 11 / 12 = 0, still the first year,
        // and month 4 gives 12 / 12 = 1, the next January.
        const int year = firstYear + (m.month - 1 + offset) / 12;
        if (years.empty() || years.back().year != year) {
            years.push_back(YearFigures{year, 0.0, 0.0});
        }
        // A month with a negative balance still opens its year, but adds nothing to it.
        if (m.counted()) {
            // Two months of 10.004 add up to 20.00, matching the two figures shown as 10.00, where
            // the raw sum would show 20.01.
            years.back().interest = addShown(years.back().interest, m.interest);
            years.back().capital = addShown(years.back().capital, m.capital);
        }
    }
    return years;
}

namespace {

// The calendar month of a schedule's month in the locale's words: "May 2049".
QString monthName(const QDate& start, int month, const QLocale& locale)
{
    return locale.toString(calendarMonth(start, month), QStringLiteral("MMMM yyyy"));
}

QString monthsText(int months, const QLocale& locale)
{
    return (months == 1 ? loan::tr("%1 month") : loan::tr("%1 months")).arg(locale.toString(months));
}

// One payment, or the range of those that vary: never one payment that is not paid.
QString paymentsText(const OverviewFigures::Payments& p)
{
    // Exact comparison of doubles works here because all three values were already rounded to
    // cents and copied from the same payments.
    if (!p.vary()) {
        return FormatAmount(p.first);
    }
    if (p.first == p.highest) {
        return loan::tr("from %1 down to %2").arg(FormatAmount(p.first), FormatAmount(p.lowest));
    }
    if (p.first == p.lowest) {
        return loan::tr("from %1 up to %2").arg(FormatAmount(p.first), FormatAmount(p.highest));
    }
    return loan::tr("between %1 and %2").arg(FormatAmount(p.lowest), FormatAmount(p.highest));
}

} // namespace

QList<OverviewLine> overviewLines(const OverviewFigures& f)
{
    const QLocale locale;
    const QString none = QStringLiteral("\u2014");
    QList<OverviewLine> lines;
    if (f.monthsRun == 0) {
        lines.append({loan::tr("Schedule"), loan::tr("Press Expand to see the overview of the schedule.")});
        return lines;
    }
    if (!f.paidOff() && f.stillOwed <= 0.0) {
        // A loan of nothing, or a negative one: no month has anything to repay.
        lines.append({loan::tr("Paid off"), loan::tr("nothing to repay")});
    } else if (f.paidOff()) {
        QString paidOff =
            loan::tr("in month %1 of %2").arg(locale.toString(f.paidOffMonth), locale.toString(f.termMonths));
        if (f.start.isValid()) {
            paidOff = loan::tr("%1 (%2)").arg(paidOff, monthName(f.start, f.paidOffMonth, locale));
        }
        lines.append({loan::tr("Paid off"), paidOff});
    } else {
        lines.append(
            {loan::tr("Still owed"),
             loan::tr("%1 after month %2").arg(FormatAmount(f.stillOwed), locale.toString(f.monthsRun))});
    }
    QString saved = none;
    if (const std::optional<int> months = f.monthsSaved()) {
        // When the baseline never cleared within the run, the number is a minimum and is worded
        // so.
        saved = f.monthsSavedIsLowerBound() ? loan::tr("at least %1").arg(monthsText(*months, locale))
                                            : monthsText(*months, locale);
    }
    lines.append({loan::tr("Months saved by the extras"), saved});
    lines.append({loan::tr("Total interest"), FormatAmount(f.totalInterest)});
    const std::optional<double> interestSaved = f.interestSaved();
    lines.append(
        {loan::tr("Interest saved by the extras"), interestSaved ? FormatAmount(*interestSaved) : none});
    lines.append({loan::tr("Extra repayments"), FormatAmount(f.extrasTotal)});
    lines.append({loan::tr("Total paid"), FormatAmount(f.totalPaid)});
    // With rate periods, each period's line states its own payments, so a line for the whole run
    // is left out.
    if (f.ratePeriods.empty() && f.payments.vary()) {
        lines.append({loan::tr("Payment"), paymentsText(f.payments)});
    }
    for (const OverviewFigures::RatePeriod& p : f.ratePeriods) {
        const QString rate = locale.toString(p.rate, 'f', QLocale::FloatingPointShortest);
        QString months =
            loan::tr("months %1 to %2").arg(locale.toString(p.fromMonth), locale.toString(p.toMonth));
        if (f.start.isValid()) {
            months = loan::tr("%1 to %2 (%3)")
                         .arg(monthName(f.start, p.fromMonth, locale), monthName(f.start, p.toMonth, locale),
                              months);
        }
        lines.append(
            {loan::tr("At %1 %").arg(rate), loan::tr("%1, paying %2").arg(months, paymentsText(p.payments))});
        // What is owed after the last period is the end of the schedule, already covered by the
        // first line.
        if (p.toMonth >= f.monthsRun) {
            continue;
        }
        QString owed = FormatAmount(p.owedAfter);
        // The comparison appears when extras were applied and the run without them could be
        // computed.
        if (f.extrasTotal > 0.0 && p.owedAfterWithoutExtras) {
            owed = loan::tr("%1; without the extras %2").arg(owed, FormatAmount(*p.owedAfterWithoutExtras));
        }
        lines.append(
            {loan::tr("Owed when %1 % ends after month %2").arg(rate, locale.toString(p.toMonth)), owed});
    }
    if (f.finalMonth > 0) {
        lines.append({loan::tr("Final payment"),
                      loan::tr("Month %1 pays %2: the payment no longer repays the loan within its term")
                          .arg(locale.toString(f.finalMonth), FormatAmount(f.finalPayment))});
    }
    return lines;
}

} // namespace quillmere::loan
