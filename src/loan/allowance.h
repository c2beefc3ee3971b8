#pragma once

#include "loan/loanmath.h"

#include <QDate>

#include <map>
#include <vector>

// The yearly allowance for extra repayments that a mortgage contract grants (a
// percentage of the loan amount a year), and how a schedule's extras stand
// against it, year by year.

namespace quillmere::loan {

// How the years of the allowance are counted: calendar years (which needs the
// calendar month of month 1), or contract years from month 1 (months 1 to 12,
// 13 to 24, ...).
enum class AllowanceYear { Calendar, Contract };

// The allowance of a year: percent × loanAmount / 100, to the cent
// (percentageToCents); a part first year gets the whole of it.
double yearlyAllowance(double percent, double loanAmount) noexcept;

// One year of extras against the allowance.
struct AllowanceYearFigures {
    int year = 0;           // the calendar year, or the contract year (1 for months 1 to 12)
    int firstMonth = 0;     // the year's first and last months as the schedule counts them; the
    int lastMonth = 0;      // first year may begin after its January, from month 1 on
    double extras = 0.0;    // the year's extras, to the cent
    double allowance = 0.0; // as given
    // The month whose extra first takes the year's running sum above the
    // allowance, or 0 when the sum never goes above it.
    int passedInMonth = 0;
    double over = 0.0; // extras − allowance when above it, else 0
    bool operator==(const AllowanceYearFigures&) const = default;
};

struct AllowanceYears {
    // The years counted: contract years when calendar years were asked for
    // without a start month, which the window then says.
    AllowanceYear counted = AllowanceYear::Contract;
    bool calendarWithoutStart = false;
    // Each year that holds an extra above 0, in order.
    std::vector<AllowanceYearFigures> years;
};

// extras: month → extra repaid in it (every kind of extra counts); those of 0 or
// below, and those of months below 1, are left out. start: the calendar month of
// month 1 (its day is ignored), or an invalid date for none. Each extra is taken
// to the cent and the sums are of cents.
AllowanceYears allowanceYears(const std::map<int, double>& extras, double allowance, AllowanceYear year,
                              QDate start);

// The same over the months of a run, each with the extra it applied and what a
// month paid as made paid over its payment (MonthFigures::paidOver).
AllowanceYears allowanceYears(const std::vector<MonthFigures>& months, double allowance, AllowanceYear year,
                              QDate start);

} // namespace quillmere::loan
