#pragma once

#include "common/property.h"
#include "loan/loancommands.h"
#include "loan/plan.h"

#include <QString>

#include <map>
#include <memory>
#include <utility>

namespace quillmere {

// A schedule as Expand computed it, with what it was computed from: the first
// property's texts and its plan, so that a view can tell when it is out of date.
struct ScheduleRecord {
    loan::Schedule schedule;
    PropertyRow inputs;
    loan::Plan plan;
    bool operator==(const ScheduleRecord&) const = default;
};

// What the schedule and its totals show, as a plain value that the document
// replaces whole (undo keeps the one before), sharing its record.
//
// Month row r (1 to rows) is month r. Its cells "Month" to "Payment" show the
// figures of month r of the record shown, or a text of their own (typed there,
// or left by an Expand that stopped before it reached the row); its "Extra" cell
// shows the extra of month r in the first property's plan, which the sheet does
// not hold. The totals row shows the totals of the record it names, or nothing.
struct ScheduleSheet {
    // The property the schedule belongs to: the first property when Expand last
    // ran; 0 while the schedule is in its start-up state.
    quint64 property = 0;
    int rows = 0; // month rows under the header row
    // The record whose months the rows from 1 on show: that of the last Expand,
    // which may have stopped part-way (complete is then false); none after Clear.
    std::shared_ptr<const ScheduleRecord> shown;
    bool complete = false;
    // Texts of their own in the columns Month to Payment, by (row, column).
    std::map<std::pair<int, int>, QString> own;
    // The record whose totals the totals row shows; none: the row is blank.
    std::shared_ptr<const ScheduleRecord> totals;

    // The record of the last Expand, when it ran to its end: what the overview
    // and the exports show. None while the schedule shows no such run.
    const ScheduleRecord* record() const { return complete ? shown.get() : nullptr; }

    // The months of the record shown (0 without one).
    int recordMonths() const { return shown ? static_cast<int>(shown->schedule.months.size()) : 0; }

    // The text of a cell of a month row, columns Month to Payment: the month
    // number and the four amounts in FormatAmount form, or four plain "0" for a
    // month that is not counted.
    QString text(int row, int col) const;
    // The text of a cell of the totals row, columns Month to Extra.
    QString totalText(int col) const;

    // Whether both show the same: the same texts in every cell, from the same inputs.
    bool operator==(const ScheduleSheet& other) const;
};

} // namespace quillmere
