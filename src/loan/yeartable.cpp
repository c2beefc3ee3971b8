/*
 * Condenses a schedule's months into one row per year, and adds the tables of several loans up
 * year by year. Within a table the sums run unrounded and are rounded once when the year closes;
 * the totals over tables add those rounded figures, so they match the rows shown. Years are
 * calendar years when a start date is given, otherwise contract years counted from 1.
 */
#include "loan/yeartable.h"

#include "loan/texts.h"

#include <QLocale>

#include <algorithm>
#include <iterator>
#include <map>

namespace quillmere::loan {

namespace {

// A month that is part of the loan: one that starts with something owed, that
// pays or is charged anything, or after which something is owed (a bank's
// statement after the loan was repaid).
bool partOfLoan(const MonthFigures& month, double owedAfter)
{
    // Rows after the loan is repaid fail every one of these tests and so open no empty years.
    return month.counted() && (month.balance > 0.0 || month.interest != 0.0 || month.payment != 0.0 ||
                               month.extra != 0.0 || owedAfter != 0.0);
}

// The sums of a year before they are rounded.
struct Sums {
    double interest = 0.0;
    double interestAdded = 0.0;
    double capital = 0.0;
    double extras = 0.0;
    double payments = 0.0;
};

void closeYear(YearRow& row, const Sums& sums, double owedAtEnd)
{
    row.interest = roundToCents(sums.interest);
    row.interestAdded = roundToCents(sums.interestAdded);
    row.capital = roundToCents(sums.capital);
    row.extras = roundToCents(sums.extras);
    row.payments = roundToCents(sums.payments);
    row.owedAtEnd = roundToCents(owedAtEnd);
}

} // namespace

YearTable yearTable(const std::vector<MonthFigures>& months, double owedAfterLast, QDate start)
{
    YearTable table;
    table.calendar = start.isValid();
    // Month 1's place in its calendar year: 0 for January, and for contract years.
    const int offset = table.calendar ? start.month() - 1 : 0;
    const int firstYear = table.calendar ? start.year() : 1;

    Sums sums;
    double owed = 0.0;
    for (std::size_t i = 0; i < months.size(); ++i) {
        const MonthFigures& month = months[i];
        // What is owed after it: the next month's balance, which is the bank's when
        // a statement was followed.
        double owedAfter = month.balance - month.capital;
        // Without a row for the following month, the balance less the capital stands in.
        if (i + 1 < months.size() && months[i + 1].month == month.month + 1) {
            owedAfter = months[i + 1].balance;
        } else if (i + 1 == months.size()) {
            owedAfter = owedAfterLast;
        }
        if (!partOfLoan(month, owedAfter)) {
            continue;
        }
        // With a start in April the offset is 3: month 9 gives 11 / 12 = 0, still the first year,
        // and month 10 gives 12 / 12 = 1, the next January. Contract years change at month 13.
        const int year = firstYear + (month.month - 1 + offset) / 12;
        if (table.years.empty() || table.years.back().year != year) {
            if (!table.years.empty()) {
                // Must come before the sums are reset; owed still holds the figure after the
                // previous month of the loan.
                closeYear(table.years.back(), sums, owed);
            }
            table.years.push_back(YearRow{year, month.month, month.month});
            sums = Sums{};
        }
        table.years.back().lastMonth = month.month;
        sums.interest += month.interest;
        if (month.interest > month.payment) {
            // The interest the payment does not cover: 500 of interest against a payment of 450
            // adds 50.
            sums.interestAdded += month.interest - month.payment;
        }
        // A month's capital includes its extra, so 700 with an extra of 200 counts as 500 here and
        // 200 under extras.
        sums.capital += month.capital - month.extra;
        sums.extras += month.extra;
        sums.payments += month.payment + month.extra;
        owed = owedAfter;
    }
    if (!table.years.empty()) {
        // No later month closes the last year, so it is closed here.
        closeYear(table.years.back(), sums, owed);
    }
    return table;
}

int yearsMayDifferByCents(int years) noexcept
{
    // Each rounded year can be off by half a cent, and so can the rounded total: 30 years give
    // 15.5, so 15 whole cents.
    return years > 0 ? (years + 1) / 2 : 0;
}

QString yearRoundingNote(int years)
{
    if (years <= 0) {
        return {};
    }
    const int cents = yearsMayDifferByCents(years);
    if (cents == 1) {
        return loan::tr("Each year is rounded to the cent: added up, the years may differ from the "
                        "schedule's totals by up to a cent.");
    }
    return loan::tr("Each year is rounded to the cent: added up, the years may differ from the schedule's "
                    "totals by up to %1 cents.")
        .arg(QLocale().toString(cents));
}

std::vector<YearRow> yearTotals(const std::vector<YearTable>& tables)
{
    // Rows meet by year number alone, so the tables must all use calendar years or all contract
    // years.
    std::map<int, YearRow> byYear;
    for (const YearTable& table : tables) {
        if (table.years.empty()) {
            continue;
        }
        for (const YearRow& row : table.years) {
            YearRow& total = byYear[row.year];
            total.year = row.year;
            // Rounding after each addition keeps binary remnants from building up. What is owed is
            // left to the second pass, since a loan can owe in years where it has no row.
            total.interest = roundToCents(total.interest + row.interest);
            total.interestAdded = roundToCents(total.interestAdded + row.interestAdded);
            total.capital = roundToCents(total.capital + row.capital);
            total.extras = roundToCents(total.extras + row.extras);
            total.payments = roundToCents(total.payments + row.payments);
        }
    }
    if (byYear.empty()) {
        return {};
    }
    const int first = byYear.begin()->first;
    const int last = byYear.rbegin()->first;
    std::vector<YearRow> totals;
    // Years between two loans get a row too, with zero sums but with whatever is still owed.
    for (int year = first; year <= last; ++year) {
        const auto sums = byYear.find(year);
        YearRow total = sums != byYear.end() ? sums->second : YearRow{year};
        for (const YearTable& table : tables) {
            if (table.years.empty() || table.years.front().year > year) {
                continue; // not yet begun
            }
            // Its row of that year, or of the last year before it.
            const auto after = std::upper_bound(table.years.begin(), table.years.end(), year,
                                                [](int y, const YearRow& row) { return y < row.year; });
            // The check above ensures a row at or before this year, so std::prev is valid. A table
            // ending in 2022 with 1,000 owed adds 1,000 to each later year as well.
            total.owedAtEnd = roundToCents(total.owedAtEnd + std::prev(after)->owedAtEnd);
        }
        totals.push_back(total);
    }
    return totals;
}

} // namespace quillmere::loan
