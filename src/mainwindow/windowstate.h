#pragma once

#include "loan/loancommands.h"
#include "loan/plan.h"

#include <QtGlobal>

#include <map>
#include <memory>

namespace quillmere {

// The repayment plans of the property list, by the stable id of each property's
// row in grdInfo (Grid::rowId), so that a plan follows its property through
// moves, edits and undo. A plan whose row is not in the list is kept (an undo may
// bring the row back) but never saved.
using PlanMap = std::map<quint64, loan::Plan>;

// What the main window holds beside the grids' texts, kept with every step of the
// undo history so that undo and redo give it back with the texts: the record of
// the schedule on screen, the property it belongs to and the plans. Each part is
// shared and never changed in place, so a step costs three pointers.
struct WindowState {
    // The schedule the last Expand left on screen; none before any Expand, after
    // Clear, after a failed Expand and once the schedule was put back to its start.
    std::shared_ptr<const loan::Schedule> schedule;
    // The row id of the property the schedule on screen belongs to: the first
    // property when Expand last ran; 0 while the schedule is in its start-up state.
    quint64 scheduleProperty = 0;
    std::shared_ptr<const PlanMap> plans = std::make_shared<const PlanMap>();

    bool operator==(const WindowState&) const = default;
};

} // namespace quillmere
