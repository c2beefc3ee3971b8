#pragma once

#include "loan/loanmath.h"

#include <QDate>
#include <QString>

#include <vector>

// A schedule year by year, as a person hands it to a tax adviser: each year's
// interest, capital, extras, payments and what is owed at its end.

namespace quillmere::loan {

// One year of a schedule. Each figure is the sum of the year's months' figures,
// rounded to the cent (half away from zero) once the sum is made.
struct YearRow {
    int year = 0;       // the calendar year, or the contract year (1 for months 1 to 12)
    int firstMonth = 0; // the year's first and last months that are part of the loan
    int lastMonth = 0;
    double interest = 0.0; // the months' Interest
    // The part of that interest that was not paid but added to what is owed: in
    // each month the interest above its payment (a holiday's whole interest, and
    // what a month paid as made paid short of its interest). Extras repay capital.
    double interestAdded = 0.0;
    // Repaid by the payments, extras left out: payment − interest, below 0 in a
    // year whose interest was added to what is owed.
    double capital = 0.0;
    double extras = 0.0;
    // Everything paid: the payments and the extras, as ScheduleTotals::payments.
    double payments = 0.0;
    // Owed after the year's last month (the bank's figure when a statement of that
    // month was followed).
    double owedAtEnd = 0.0;
    bool operator==(const YearRow&) const = default;
};

struct YearTable {
    // Calendar years; without a start, contract years from month 1.
    bool calendar = false;
    std::vector<YearRow> years;
};

// The years of a run's months, in month order. start: the calendar month of month
// 1 (its day ignored), or an invalid date for contract years (months 1 to 12,
// 13 to 24, ...); a first calendar year begins with the start month. A month that
// is not part of the loan is left out: one that starts with a negative balance
// (MonthFigures::counted), and one after the loan is repaid that owes, pays and is
// owed after nothing; a year without a month that is part of the loan has no row.
// owedAfterLast: what is owed after the last of months (ScheduleRun::balance()),
// which is the last year's owedAtEnd when that month is in it.
//
// With interest rounded each month (RunTerms::cents) each year's figures are whole
// cents, so that the years add up to the run's totals exactly, and each year's
// owed at its end is the year before's less its capital and extras (the loan
// amount before the first), statements' drifts apart.
YearTable yearTable(const std::vector<MonthFigures>& months, double owedAfterLast, QDate start);

// With interest carried unrounded, each year's figure and each of the run's
// totals is a sum rounded once, each by up to half a cent, so that a table of
// years years adds up to within half a cent a year and half a cent of a total:
// to within (years + 1) / 2 whole cents (0 for no year). This says that bound.
int yearsMayDifferByCents(int years) noexcept;

// The line under a table of years with interest carried unrounded: "Each year is
// rounded to the cent: added up, the years may differ from the schedule's totals
// by up to 15 cents." Empty for a table without years.
QString yearRoundingNote(int years);

// Several properties' tables of calendar years added up, year by year, from the
// first year of any to the last: each figure the sum of the tables' figures of
// that year, owed at its end that of every table that has begun, a table after
// its last year still owing what it owed then. firstMonth and lastMonth are 0.
std::vector<YearRow> yearTotals(const std::vector<YearTable>& tables);

} // namespace quillmere::loan
