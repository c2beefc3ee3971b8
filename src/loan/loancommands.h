#pragma once

namespace quillmere {

class Grid;

// The loan commands of the main window. Each reads its inputs from the grids'
// cell texts and writes its results back as texts; none keeps anything between
// runs. A failure throws quillmere::Error with a message for the user, leaving
// behind whatever was written before the failing step.

// Calculate Payment: the annuity payment of the first property row, written into
// its "Payment" cell.
void calculatePayment(Grid& info);

// Expand: the month-by-month schedule of the first property row's loan in the
// results grid, with the extra repayments typed into its "Extra" column, and the
// totals in the totals grid.
void expandSchedule(const Grid& info, Grid& results, Grid& totals);

// Clear: shortens the schedule to one blank row and blanks the totals.
void clearSchedule(Grid& results, Grid& totals);

} // namespace quillmere
