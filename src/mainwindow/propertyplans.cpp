/*
 * Joins the plans, kept by row id, with the extras shown in the schedule grid, and converts
 * between them and a list of plans named by property. The way out goes through listPlans, planOf
 * and planWithScreen, so extras on screen win over stored ones; the way in is plansForList. Row
 * ids tie a plan to its property, so moving a row does not change whose plan it is.
 */
#include "mainwindow/propertyplans.h"

#include "common/gridlayout.h"
#include "grid/grid.h"

#include <algorithm>
#include <array>

namespace quillmere {

quint64 firstPropertyId(const Grid& info)
{
    return info.rows() > kFirstPropertyRow ? info.rowId(kFirstPropertyRow) : 0;
}

loan::Plan planWithScreen(const loan::Plan& plan, const Grid& results)
{
    loan::Plan withScreen = plan;
    const int rows = results.rows();
    auto& extras = withScreen.extras;
    // Row numbers are months. With 4 rows, months 1 to 3 are on screen: stored extras for 2 and 7
    // lose 2 and keep 7. An extra cleared on screen thus stays gone, and emplace below meets no
    // old entry that would block the new text.
    extras.erase(extras.begin(), extras.lower_bound(rows));
    const QList<GridRow>& cells = results.allRows();
    for (int month = 1; month < rows; ++month) {
        const QStringView text = cells[month].cell(ResultsCol::Extra);
        if (!text.isEmpty()) {
            extras.emplace(month, text.toString());
        }
    }
    return withScreen;
}

loan::Plan planOf(quint64 id, const WindowState& state, const Grid& results)
{
    const auto found = state.plans->find(id);
    loan::Plan kept = found == state.plans->end() ? loan::Plan{} : found->second;
    // Id 0 stands for no property, so it must not match a scheduleProperty that is 0 as well.
    if (id != 0 && id == state.scheduleProperty) {
        return planWithScreen(kept, results);
    }
    return kept;
}

std::vector<loan::NamedPlan> listPlans(const Grid& info, const Grid& results, const WindowState& state)
{
    std::vector<loan::NamedPlan> plans;
    for (int row = kFirstPropertyRow; row < info.rows(); ++row) {
        // Most rows have no plan and no schedule on screen: nothing to copy for them.
        const quint64 id = info.rowId(row);
        if ((id == 0 || id != state.scheduleProperty) && !state.plans->contains(id)) {
            continue;
        }
        loan::Plan plan = planOf(id, state, results);
        // Checked after the merge, since clearing the extras on screen can leave a stored plan
        // empty.
        if (!plan.isEmpty()) {
            plans.push_back({info.textMatrix(row, InfoCol::Name), std::move(plan)});
        }
    }
    return plans;
}

PlanMap plansForList(const Grid& info, const std::vector<loan::NamedPlan>& plans)
{
    const auto nameOf = [&info](qsizetype i) {
        return info.textMatrix(kFirstPropertyRow + static_cast<int>(i), InfoCol::Name);
    };
    PlanMap map;
    // Matching works with positions from 0, which nameOf and the loop turn into grid rows; max
    // keeps the count from going negative.
    for (auto& [index, plan] :
         loan::matchPlans(std::max(info.rows() - kFirstPropertyRow, 0), nameOf, plans)) {
        map.emplace(info.rowId(kFirstPropertyRow + static_cast<int>(index)), std::move(plan));
    }
    return map;
}

void resetSchedule(Grid& results, Grid& totals)
{
    if (results.rows() > 1) {
        results.removeItems(1, results.rows() - 1);
    }
    results.setCurrentCell(0, ResultsCol::Extra);
    // Both end columns are included, hence the + 1.
    const std::array<QString, ResultsCol::Extra - ResultsCol::Month + 1> blanks;
    totals.setCells(kTotalsRow, ResultsCol::Month, static_cast<int>(blanks.size()), blanks);
    totals.setCurrentCell(kTotalsRow, ResultsCol::Extra);
}

} // namespace quillmere
