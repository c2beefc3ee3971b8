#pragma once

#include "document/schedulesheet.h"
#include "loan/plan.h"

#include <QString>

namespace quillmere {

// The Extra cell of a month of the schedule as the window, the exports and print
// show it: the plan's extra of the month (loan::extraOfMonth) beside what the
// schedule shown applied of it.
struct ExtraCell {
    // What the cell shows: the one-off extra as typed, or the amount of the
    // recurring extras that cover the month, in FormatAmount form.
    QString text;
    bool recurring = false; // the amount comes from recurring extras
    // The schedule shown ran through the month with this extra and applied less
    // of it, nothing or a part: the loan was repaid, or owed less.
    bool notApplied = false;
    // Names the recurring extras and says what was applied, a line each; made only when asked for.
    QString tip;
};

// The month the schedule shown repays the loan in (loan::paidOffMonth); 0 when
// it shows no such month. A recurring extra without a last month covers no
// month after it.
int repaidMonth(const ScheduleSheet& sheet);

// The Extra cell of a month row, plan being the first property's and repaid
// the sheet's repaidMonth.
ExtraCell extraCell(const loan::Plan& plan, const ScheduleSheet& sheet, int repaid, int month,
                    bool withTip = false);

} // namespace quillmere
