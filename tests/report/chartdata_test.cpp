// The overview's chart data from plain figures: what the screen's thinned curve keeps
// and how the year bars group many years, counted or calendar years.

#include "loan/overview.h"
#include "report/chartdata.h"

#include <QDate>
#include <QList>
#include <QPointF>
#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

#include <ostream>
#include <utility>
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

// The yearly bars of a schedule: counted years without a start month, calendar
// years with one, a first and a last part-year as they fall.
struct YearsCase {
    const char* name;
    QDate start;
    int months;
    std::vector<std::pair<int, int>> years; // each year and the months it holds
};

void PrintTo(const YearsCase& c, std::ostream* os)
{
    *os << c.name;
}

class CalendarYearsTest : public ::testing::TestWithParam<YearsCase> {};

TEST_P(CalendarYearsTest, EachBarHoldsTheMonthsOfItsYear)
{
    const YearsCase& c = GetParam();
    std::vector<loan::MonthFigures> months;
    for (int m = 1; m <= c.months; ++m) {
        loan::MonthFigures month;
        month.month = m;
        month.balance = 1000.0;
        month.interest = 1.0; // a year's interest counts its months
        month.capital = 2.0;
        months.push_back(month);
    }
    const std::vector<loan::YearFigures> years = loan::yearlyFigures(months, c.start);
    std::vector<std::pair<int, int>> got;
    for (const loan::YearFigures& y : years) {
        got.emplace_back(y.year, static_cast<int>(y.interest));
        EXPECT_EQ(y.capital, 2.0 * y.interest);
    }
    EXPECT_EQ(got, c.years);
    const QList<YearBar> bars = yearBars(years, 40, c.start.isValid());
    ASSERT_EQ(bars.size(), static_cast<qsizetype>(c.years.size()));
    EXPECT_EQ(bars.first().label, QString::number(c.years.front().first))
        << "a year is written without grouping";
}

INSTANTIATE_TEST_SUITE_P(
    Years, CalendarYearsTest,
    ::testing::Values(
        YearsCase{"no start: twelve months a year from month 1", QDate(), 30, {{1, 12}, {2, 12}, {3, 6}}},
        YearsCase{"a start in March: March to December, then whole years, then the rest",
                  QDate(2025, 3, 1),
                  30,
                  {{2025, 10}, {2026, 12}, {2027, 8}}},
        YearsCase{
            "a start in January: whole calendar years", QDate(2024, 1, 1), 24, {{2024, 12}, {2025, 12}}},
        YearsCase{"a start in December: one month, a leap year, one month",
                  QDate(2023, 12, 1),
                  14,
                  {{2023, 1}, {2024, 12}, {2025, 1}}},
        YearsCase{"a schedule within one year", QDate(2025, 3, 1), 5, {{2025, 5}}}),
    [](const ::testing::TestParamInfo<YearsCase>& info) {
        QString name = QString::fromUtf8(info.param.name);
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QString());
        return name.toStdString();
    });

// A year is the sum of its months as the schedule shows them, each to the cent;
// once the loan is repaid the months owe nothing and make no year.
TEST(ChartDataTest, AYearAddsItsMonthsAsShownAndTheYearsEndWithTheLoan)
{
    std::vector<loan::MonthFigures> months;
    for (int m = 1; m <= 30; ++m) {
        loan::MonthFigures month;
        month.month = m;
        // Owing until month 14, nothing from month 15 on.
        month.balance = m <= 14 ? 1000.0 : 0.0;
        // 0.004 shows as 0.00 and 1.006 as 1.01: the first year's ten months add up
        // to 10 × 1.01 = 10.10 (unrounded 10.06), its interest to 10 × 0.00 = 0.00
        // (unrounded 0.04).
        month.interest = m <= 14 ? 0.004 : 0.0;
        month.capital = m <= 14 ? 1.006 : 0.0;
        months.push_back(month);
    }
    const std::vector<loan::YearFigures> years = loan::yearlyFigures(months, QDate(2025, 3, 1));
    ASSERT_EQ(years.size(), 2u) << "March 2025 to April 2026, nothing after";
    EXPECT_EQ(years[0].year, 2025);
    EXPECT_EQ(years[0].interest, 0.0);
    EXPECT_EQ(years[0].capital, 10.1);
    EXPECT_EQ(years[1].year, 2026);
    EXPECT_EQ(years[1].capital, 4.04); // January to April: 4 × 1.01
}

TEST(ChartDataTest, CalendarYearBarsSpanYearsFromTheFirstAndAreLabelledAsYears)
{
    std::vector<loan::YearFigures> years;
    for (int y = 2025; y <= 2075; ++y)
        years.push_back({y, 1.0, 2.0});
    const QList<YearBar> bars = yearBars(years, 30, true);
    ASSERT_EQ(bars.size(), 26);
    EXPECT_EQ(bars[0].label, QStringLiteral("2025"));
    EXPECT_EQ(bars[0].years, 2);
    EXPECT_EQ(bars[1].label, QStringLiteral("2027"));
    EXPECT_EQ(bars.last().label, QStringLiteral("2075"));
    EXPECT_EQ(bars.last().years, 1);
    EXPECT_EQ(yearBars({{1000, 1.0, 1.0}}, 30, false)[0].label, QStringLiteral("1,000"))
        << "counted years as numbers";
}

} // namespace
} // namespace quillmere
