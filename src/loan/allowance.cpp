/*
 * Sorts a schedule's extra repayments into contract or calendar years and measures each year's sum
 * against the allowance. The overload taking a run's months gathers them into a map and hands it
 * to the map overload, which does the counting. That one relies on the map's ascending order:
 * months of one year arrive together, so only the last entry of the result is still being added
 * to.
 */
#include "loan/allowance.h"

#include <algorithm>

namespace quillmere::loan {

double yearlyAllowance(double percent, double loanAmount) noexcept
{
    return percentageToCents(loanAmount, percent, 100);
}

AllowanceYears allowanceYears(const std::map<int, double>& extras, double allowance, AllowanceYear year,
                              QDate start)
{
    AllowanceYears result;
    const bool calendar = year == AllowanceYear::Calendar && start.isValid();
    result.counted = calendar ? AllowanceYear::Calendar : AllowanceYear::Contract;
    result.calendarWithoutStart = year == AllowanceYear::Calendar && !start.isValid();
    // Month 1's place in its calendar year: 0 for January.
    const int startOffset = calendar ? start.month() - 1 : 0;

    for (const auto& [month, extra] : extras) {
        // The negated comparison skips NaN as well.
        if (month < 1 || !(extra > 0.0)) {
            continue;
        }
        // Months counted from the January of the first year (calendar) or from month 1.
        const int index = (month - 1 + startOffset) / 12;
        const int number = calendar ? start.year() + index : index + 1;
        if (result.years.empty() || result.years.back().year != number) {
            AllowanceYearFigures figures;
            figures.year = number;
            // With a start in April the offset is 3: month 1 has index 0 and its year covers
            // months 1 to 9, while month 10 has index 1 and opens months 10 to 21.
            figures.firstMonth = std::max(1, index * 12 - startOffset + 1);
            figures.lastMonth = (index + 1) * 12 - startOffset;
            figures.allowance = allowance;
            result.years.push_back(figures);
        }
        AllowanceYearFigures& figures = result.years.back();
        // Rounding after each addition keeps binary residue from lifting a sum that equals the
        // allowance above it.
        figures.extras = roundToCents(figures.extras + roundToCents(extra));
        if (figures.passedInMonth == 0 && figures.extras > allowance) {
            figures.passedInMonth = month;
        }
        figures.over = figures.extras > allowance ? roundToCents(figures.extras - allowance) : 0.0;
    }
    return result;
}

AllowanceYears allowanceYears(const std::vector<MonthFigures>& months, double allowance, AllowanceYear year,
                              QDate start)
{
    std::map<int, double> extras;
    for (const MonthFigures& month : months) {
        const double extra = month.extra + month.paidOver;
        if (extra > 0.0) {
            extras[month.month] += extra;
        }
    }
    return allowanceYears(extras, allowance, year, start);
}

} // namespace quillmere::loan
