#pragma once

#include "loan/schedulerecord.h"

namespace quillmere {

class Grid;

// The loan commands of the main window. Each reads its inputs from the grids'
// cell texts and writes its results back as texts; none keeps anything between
// runs. A failure throws quillmere::Error with a message for the user
// (CellValueError naming the cell, ArithmeticError naming the figure,
// GridRangeError), leaving behind whatever was written before the failing step.

// Calculate Payment: the annuity payment of the first property row, written into
// its "Payment" cell, which becomes the current cell. Nothing is written when the
// payment cannot be computed.
void calculatePayment(Grid& info);

// Expand: the month-by-month schedule of the first property row's loan in the
// results grid, with the extra repayments typed into its "Extra" column, and the
// totals in the totals grid. Rows on screen are rewritten and the months after
// them appended; the schedule runs over the term, or over every row on screen
// when there are at least as many. The current cell of the results grid ends on
// the "Payment" cell of the last row rewritten; that of the totals on "Extra".
// Returns the months it went through, for the views that follow the schedule.
loan::ScheduleRecord expandSchedule(const Grid& info, Grid& results, Grid& totals);

// Clear: shortens the schedule to one blank row and blanks the totals. The current
// cells end on the "Extra" cells of that row and of the totals.
void clearSchedule(Grid& results, Grid& totals);

} // namespace quillmere
