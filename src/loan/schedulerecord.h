#pragma once

#include "loan/loanmath.h"

#include <vector>

namespace quillmere::loan {

// A schedule as one Expand computed it: the loan it started from and every month
// it went through, in order, whether or not a month was shown as a row.
struct ScheduleRecord {
    double loanAmount = 0.0;
    double monthlyRate = 0.0;
    double payment = 0.0; // the payment of the first month, before any lowering
    int termMonths = 0;
    std::vector<MonthFigures> months;
    ScheduleTotals totals;
    double balanceAfter = 0.0; // owed after the last month

    bool empty() const { return months.empty(); }
};

} // namespace quillmere::loan
