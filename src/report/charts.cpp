#include "report/charts.h"

#include "loan/plan.h"

#include <QChart>
#include <QDateTimeAxis>
#include <QLegend>
#include <QLocale>
#include <QValueAxis>

#include <algorithm>

namespace quillmere {

QChart* newChart(const QString& title)
{
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->setLocalizeNumbers(true);
    chart->setLocale(QLocale());
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setAnimationOptions(QChart::NoAnimation);
    return chart;
}

QValueAxis* amountAxis(double top)
{
    auto* axis = new QValueAxis;
    axis->setLabelFormat(QStringLiteral("%.0f"));
    axis->setRange(0.0, top > 0.0 ? top : 1.0);
    axis->applyNiceNumbers();
    return axis;
}

double monthPosition(const QDate& firstMonth, int month)
{
    return static_cast<double>(loan::calendarMonth(firstMonth, month).startOfDay().toMSecsSinceEpoch());
}

QDateTimeAxis* calendarAxis(int months, const QDate& firstMonth)
{
    auto* axis = new QDateTimeAxis;
    axis->setFormat(QStringLiteral("yyyy"));
    const QDate from(firstMonth.year(), 1, 1);
    const int years = loan::calendarMonth(firstMonth, std::max(12, months) + 1).year() + 1 - from.year();
    const int step = (years + 9) / 10;
    const int ticks = (years + step - 1) / step;
    // The ticks are evenly spaced in time, years not quite: a day more for each
    // keeps every tick just after its first of January, never on the last of December.
    axis->setRange(from.startOfDay(), from.addYears(ticks * step).addDays(ticks).startOfDay());
    axis->setTickCount(ticks + 1);
    return axis;
}

} // namespace quillmere
