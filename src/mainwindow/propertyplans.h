#pragma once

#include "loan/plansfile.h"
#include "mainwindow/windowstate.h"

#include <vector>

namespace quillmere {

class Grid;

// Where the property list, the schedule on screen and the plans meet. The
// schedule's Extra column shows the extras of the months on screen of the
// property the schedule belongs to; its plan keeps those of the other months.

// The row id of the first property row, or 0 when the list has none.
quint64 firstPropertyId(const Grid& info);

// A plan with the months on screen taken from the schedule's Extra column: the
// plan's extras of the months after the rows on screen, and every Extra text
// that is not empty.
loan::Plan planWithScreen(const loan::Plan& plan, const Grid& results);

// The plan of the property with the given row id: with the extras on screen when
// the schedule belongs to it.
loan::Plan planOf(quint64 id, const WindowState& state, const Grid& results);

// The plans of the list's properties in list order, each named by its property;
// properties without a plan are left out.
std::vector<loan::NamedPlan> listPlans(const Grid& info, const Grid& results, const WindowState& state);

// The plans read from a file, given to the list's properties (loan::matchPlans).
PlanMap plansForList(const Grid& info, const std::vector<loan::NamedPlan>& plans);

// The schedule and the totals as at start-up: the header row alone, the totals
// blank.
void resetSchedule(Grid& results, Grid& totals);

} // namespace quillmere
