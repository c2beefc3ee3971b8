#include "loan/loancommands.h"

#include "common/gridlayout.h"
#include "grid/grid.h"

namespace quillmere {

void clearSchedule(Grid& results, Grid& totals)
{
    // The schedule keeps its header row and one data row, the former last row, in
    // one removal however long it was.
    const int rows = results.rows();
    if (rows > 2)
        results.removeItems(1, rows - 2);

    // A schedule that never had a month has no row to blank; the totals are blanked all the same.
    if (results.rows() > 1) {
        results.setRow(1);
        for (int c = ResultsCol::Month; c <= ResultsCol::Extra; ++c) {
            results.setCol(c);
            results.setText(QString());
        }
    }

    totals.setRow(kTotalsRow);
    for (int c = ResultsCol::Month; c <= ResultsCol::Extra; ++c) {
        totals.setCol(c);
        totals.setText(QString());
    }
}

} // namespace quillmere
