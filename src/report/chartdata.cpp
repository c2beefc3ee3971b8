/*
 * Turns computed loan figures into points, marks and bars for the charts. The functions share no
 * state and leave their input as it is. Those that thin out the data work on positions in the list
 * with integer arithmetic, so a long schedule is cut into nearly equal parts without gaps or
 * overlaps.
 */
#include "report/chartdata.h"

#include "report/texts.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>

namespace quillmere {

QList<QPointF> balancePoints(const std::vector<loan::MonthFigures>& months)
{
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(months.size()));
    for (const loan::MonthFigures& m : months) {
        points.append(QPointF(m.month, m.counted() ? m.balance : 0.0));
    }
    return points;
}

QList<QPointF> decimated(const QList<QPointF>& points, int buckets)
{
    // Up to four points survive from each bucket, so a list of that size or less would gain
    // nothing from thinning.
    if (buckets < 1 || points.size() <= 4 * static_cast<qsizetype>(buckets)) {
        return points;
    }
    QList<QPointF> out;
    out.reserve(4 * static_cast<qsizetype>(buckets));
    const qsizetype n = points.size();
    for (int b = 0; b < buckets; ++b) {
        // Each bucket ends just before the next begins. With 9 points and 2 buckets the first
        // takes 0 to 3 and the second 4 to 8.
        const qsizetype first = n * b / buckets;
        const qsizetype last = n * (b + 1) / buckets - 1;
        if (last < first) {
            continue;
        }
        qsizetype low = first;
        qsizetype high = first;
        for (qsizetype i = first; i <= last; ++i) {
            if (points[i].y() < points[low].y()) {
                low = i;
            }
            if (points[i].y() > points[high].y()) {
                high = i;
            }
        }
        // Sorted by position, so x never runs backwards and a point picked twice has its twin
        // right beside it; comparing with the previous pick is enough to drop it.
        qsizetype picks[4] = {first, std::min(low, high), std::max(low, high), last};
        qsizetype previous = -1;
        for (const qsizetype i : picks) {
            if (i != previous) {
                out.append(points[i]);
            }
            previous = i;
        }
    }
    return out;
}

QList<QPointF> extraPoints(const std::vector<loan::MonthFigures>& months, int limit)
{
    QList<QPointF> all;
    for (const loan::MonthFigures& m : months) {
        if (m.extra != 0.0) {
            all.append(QPointF(m.month, m.balance));
        }
    }
    if (limit < 1 || all.size() <= limit) {
        return all;
    }
    QList<QPointF> picked;
    picked.reserve(limit);
    for (int i = 0; i < limit; ++i) {
        // With 10 extras and a limit of 4 this takes positions 0, 2, 5 and 7.
        picked.append(all[all.size() * i / limit]);
    }
    return picked;
}

QList<RateMark> rateMarks(const loan::OverviewFigures& figures, const std::vector<loan::MonthFigures>& months)
{
    QList<RateMark> marks;
    const QLocale locale;
    for (const loan::OverviewFigures::RatePeriod& period : figures.ratePeriods) {
        const auto index = static_cast<std::size_t>(period.fromMonth - 1);
        // Months count from 1 and the vector from 0. A period from month 1 is no change of rate,
        // and one past the last month has no balance to sit on.
        if (period.fromMonth <= 1 || index >= months.size()) {
            continue;
        }
        const loan::MonthFigures& month = months[index];
        marks.append(
            {QPointF(period.fromMonth, month.counted() ? month.balance : 0.0),
             report::tr("%1 %").arg(locale.toString(period.rate, 'f', QLocale::FloatingPointShortest))});
    }
    return marks;
}

QList<YearBar> yearBars(const std::vector<loan::YearFigures>& years, int maxBars, bool calendarYears)
{
    QList<YearBar> bars;
    if (years.empty()) {
        return bars;
    }
    const int count = static_cast<int>(years.size());
    // Rounds up, so the bars never exceed maxBars: 12 years with at most 5 bars give (12 + 4) / 5
    // = 3 years a bar, hence 4 bars.
    const int span = maxBars < 1 ? 1 : (count + maxBars - 1) / maxBars;
    const QLocale locale;
    for (int i = 0; i < count; i += span) {
        const int last = std::min(i + span, count) - 1;
        YearBar bar;
        for (int y = i; y <= last; ++y) {
            bar.interest += years[static_cast<std::size_t>(y)].interest;
            bar.capital += years[static_cast<std::size_t>(y)].capital;
        }
        const int first = years[static_cast<std::size_t>(i)].year;
        bar.label = calendarYears ? QString::number(first) : locale.toString(first);
        bar.years = last - i + 1;
        bars.append(bar);
    }
    return bars;
}

} // namespace quillmere
