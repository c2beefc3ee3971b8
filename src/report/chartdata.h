#pragma once

#include "loan/overview.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <vector>

namespace quillmere {

// What the overview's charts draw. Long schedules are thinned out for the screen
// only: the figures always come from every month.

// The balance at the start of each month, month numbers on x.
QList<QPointF> balancePoints(const std::vector<loan::MonthFigures>& months);

// At most about 2 × buckets points that draw like the given ones: the points are
// cut into buckets of consecutive x and each keeps its first, lowest, highest and
// last point, in order. Fewer points come back as they are.
QList<QPointF> decimated(const QList<QPointF>& points, int buckets);

// The months with an extra repayment, at their balance; at most limit of them,
// evenly picked.
QList<QPointF> extraPoints(const std::vector<loan::MonthFigures>& months, int limit);

// Where the rate changes on the balance chart: the first month of each rate period
// after month 1 at the balance it starts with, and the new rate ("5.5 %").
struct RateMark {
    QPointF at;
    QString label;
};
QList<RateMark> rateMarks(const loan::OverviewFigures& figures,
                          const std::vector<loan::MonthFigures>& months);

// The bars of the yearly chart: one a year, or one for each span of years (all of
// one length but the last) when there are more years than maxBars. Calendar years
// are labelled as years are written ("2025"), counted years as numbers ("1,000").
struct YearBar {
    QString label; // the first year of the bar: "3", or "11" for the span 11 to 15
    int years = 1; // the years the bar spans
    double interest = 0.0;
    double capital = 0.0;
};
QList<YearBar> yearBars(const std::vector<loan::YearFigures>& years, int maxBars, bool calendarYears = false);

} // namespace quillmere
