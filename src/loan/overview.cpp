#include "loan/overview.h"

#include "common/cellvalue.h"
#include "common/error.h"

#include <QCoreApplication>
#include <QLocale>

namespace quillmere::loan {

std::optional<int> OverviewFigures::monthsSaved() const
{
    if (!baseline || !paidOff()) {
        return std::nullopt;
    }
    const int baselineEnd = baseline->paidOffMonth > 0 ? baseline->paidOffMonth : monthsRun;
    return baselineEnd - paidOffMonth;
}

std::optional<double> OverviewFigures::interestSaved() const
{
    if (!baseline) {
        return std::nullopt;
    }
    return baseline->totalInterest - totalInterest;
}

int paidOffMonth(const std::vector<MonthFigures>& months)
{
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
    ScheduleRun run(record.loanAmount, record.monthlyRate, record.payment, record.termMonths);
    for (std::size_t i = 0; i < record.months.size(); ++i) {
        months.push_back(run.step());
    }
    if (totals) {
        *totals = run.totals();
    }
    if (balanceAfter) {
        *balanceAfter = run.balance();
    }
    return months;
}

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
    try {
        ScheduleTotals totals;
        double balanceAfter = 0.0;
        const std::vector<MonthFigures> months = baselineMonths(record, &totals, &balanceAfter);
        OverviewFigures::Baseline baseline;
        baseline.paidOffMonth = paidOffMonth(months);
        baseline.stillOwed = baseline.paidOffMonth > 0 ? 0.0 : balanceAfter;
        baseline.totalInterest = totals.interest;
        figures.baseline = baseline;
    } catch (const ArithmeticError&) {
        figures.baseline.reset();
    }
    return figures;
}

std::vector<YearFigures> yearlyFigures(const std::vector<MonthFigures>& months)
{
    std::vector<YearFigures> years;
    years.reserve(months.size() / 12 + 1);
    for (const MonthFigures& m : months) {
        const int year = (m.month - 1) / 12 + 1;
        if (years.empty() || years.back().year != year) {
            years.push_back(YearFigures{year, 0.0, 0.0});
        }
        if (m.counted()) {
            years.back().interest += m.interest;
            years.back().capital += m.capital;
        }
    }
    return years;
}

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("quillmere", text);
}

QString monthsText(int months, const QLocale& locale)
{
    return (months == 1 ? tr("%1 month") : tr("%1 months")).arg(locale.toString(months));
}

} // namespace

QList<OverviewLine> overviewLines(const OverviewFigures& f)
{
    const QLocale locale;
    const QString none = QStringLiteral("\u2014");
    QList<OverviewLine> lines;
    if (f.monthsRun == 0) {
        lines.append({tr("Schedule"), tr("Press Expand to see the overview of the schedule.")});
        return lines;
    }
    if (!f.paidOff() && f.stillOwed <= 0.0) {
        // A loan of nothing, or a negative one: no month has anything to repay.
        lines.append({tr("Paid off"), tr("nothing to repay")});
    } else if (f.paidOff()) {
        lines.append(
            {tr("Paid off"),
             tr("in month %1 of %2").arg(locale.toString(f.paidOffMonth), locale.toString(f.termMonths))});
    } else {
        lines.append({tr("Still owed"),
                      tr("%1 after month %2").arg(FormatAmount(f.stillOwed), locale.toString(f.monthsRun))});
    }
    QString saved = none;
    if (const std::optional<int> months = f.monthsSaved()) {
        saved = f.monthsSavedIsLowerBound() ? tr("at least %1").arg(monthsText(*months, locale))
                                            : monthsText(*months, locale);
    }
    lines.append({tr("Months saved by the extras"), saved});
    lines.append({tr("Total interest"), FormatAmount(f.totalInterest)});
    const std::optional<double> interestSaved = f.interestSaved();
    lines.append({tr("Interest saved by the extras"), interestSaved ? FormatAmount(*interestSaved) : none});
    lines.append({tr("Extra repayments"), FormatAmount(f.extrasTotal)});
    lines.append({tr("Total paid"), FormatAmount(f.totalPaid)});
    return lines;
}

} // namespace quillmere::loan
