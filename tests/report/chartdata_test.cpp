// The overview's chart data from plain figures: what the screen's thinned curve keeps
// and how the year bars group many years.

#include "loan/overview.h"
#include "report/chartdata.h"

#include <QList>
#include <QPointF>

#include <gtest/gtest.h>

#include <vector>

namespace quillmere {
namespace {

TEST(ChartDataTest, DecimationKeepsEveryBucketsExtremesInOrder)
{
    QList<QPointF> points;
    for (int i = 0; i < 10000; ++i)
        points.append(QPointF(i, i == 5000 ? 1e6 : (i == 7000 ? -1e6 : 100.0 - i * 0.01)));
    const QList<QPointF> thin = decimated(points, 100);
    EXPECT_LE(thin.size(), 400);
    EXPECT_EQ(thin.first(), points.first());
    EXPECT_EQ(thin.last(), points.last());
    EXPECT_TRUE(thin.contains(points[5000]));
    EXPECT_TRUE(thin.contains(points[7000]));
    for (qsizetype i = 1; i < thin.size(); ++i)
        EXPECT_LT(thin[i - 1].x(), thin[i].x());
    EXPECT_EQ(decimated(points.mid(0, 300), 100), points.mid(0, 300));
}

TEST(ChartDataTest, YearBarsSpanSeveralYearsWhenThereAreMany)
{
    std::vector<loan::YearFigures> years;
    for (int y = 1; y <= 95; ++y)
        years.push_back({y, 1.0, 2.0});
    const QList<YearBar> bars = yearBars(years, 40);
    ASSERT_EQ(bars.size(), 32);
    EXPECT_EQ(bars[0].label, QStringLiteral("1"));
    EXPECT_EQ(bars[0].years, 3);
    EXPECT_EQ(bars[0].interest, 3.0);
    EXPECT_EQ(bars[1].label, QStringLiteral("4"));
    EXPECT_EQ(bars.last().label, QStringLiteral("94"));
    EXPECT_EQ(bars.last().years, 2);
    EXPECT_EQ(bars.last().capital, 4.0);
    EXPECT_EQ(yearBars({{1, 1.0, 1.0}}, 40)[0].label, QStringLiteral("1"));
}

} // namespace
} // namespace quillmere
