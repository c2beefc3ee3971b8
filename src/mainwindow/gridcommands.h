#pragma once

#include "common/property.h"
#include "loan/loancommands.h"
#include "storage/propertiesfile.h"
#include "storage/propertiesformat.h"

#include <QString>

#include <memory>

namespace quillmere {

class Grid;

// The one place where the commands of the main window meet its grids: the
// property list goes into grdInfo and comes out of it, the loan commands' inputs
// are read from the first property row, and their results are written in the
// order, and with the current cells, that the user sees. Every function here is
// thin; the work is done in storage and loan on plain data.
//
// A failure throws quillmere::Error with a message for the user, leaving behind
// whatever was written before the failing step.

// Appends one row to the property list for each property, its fields in columns
// 1 to 5, in one step; column 0 stays blank. The current cell does not move.
void appendProperties(Grid& info, const PropertyList& properties);

// Reads the property list from the file at path (loadProperties) straight into
// grdInfo: one row for each property, appended in one step, with no property list
// in between, so a long list is never held twice. The current cell does not move.
// Returns what loadProperties returns, its list empty. When reading stops
// part-way, the rows of the whole lines read before the failure are in the grid
// before the PartialReadError leaves.
LoadResult loadPropertiesInto(Grid& info, const QString& path);

// The property list as grdInfo holds it now: one property for each row under the
// header row, its fields taken from columns 1 to 5.
PropertyList propertyList(const Grid& info);
// The same read in place, without a copy of its texts: valid until the grid next
// changes. Its rows may be read from several threads at once while the grid does
// not change.
PropertyRows rowsOf(const Grid& info);

// The first property row of grdInfo; throws GridRangeError when the list has none.
PropertyRow firstProperty(const Grid& info);

// Calculate Payment: the annuity payment of the first property row, written into
// its "Payment" cell, which becomes the current cell. Nothing is written when the
// payment cannot be computed.
void calculatePayment(Grid& info);

// Expand: the month-by-month schedule of the first property row's loan in the
// results grid, with the extra repayments typed into its "Extra" column, and the
// totals in the totals grid. The schedule runs over the term, or over every row
// on screen when there are at least as many; the months after the rows on screen
// take their extras from the plan, and a row appended for a month with a kept
// extra shows it in its Extra cell. The grids show the record the run computed
// (report/scheduletable.h, ScheduleRows): the rows on screen are rewritten,
// columns "Month" to "Payment" showing their months, and the months after them
// appended; the Extra cells keep their texts. The current cell of the results
// grid ends on the "Payment" cell of the last row rewritten; that of the totals
// on "Extra". When a month fails, the months before it are shown, the rows the
// run did not reach keep the texts they showed, and the totals keep theirs.
// Returns the record, its extrasShown the Extra texts on screen after the run.
std::shared_ptr<const loan::Schedule> expandSchedule(const Grid& info, Grid& results, Grid& totals,
                                                     const loan::Plan& plan = {});

// Clear: shortens the schedule to one blank row and blanks the totals. The current
// cells end on the "Extra" cells of that row and of the totals.
void clearSchedule(Grid& results, Grid& totals);

} // namespace quillmere
