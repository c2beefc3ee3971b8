#pragma once

#include "grid/grid.h"
#include "support/testsupport.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace quillmere::test {

// The three grids of a main window started over an empty property list, as InitGrids
// lays them out: the property list with its header row, the schedule with its header
// row alone, and the one empty totals row.
struct LoanGrids {
    LoanGrids();
    LoanGrids(const LoanGrids&) = delete;
    LoanGrids& operator=(const LoanGrids&) = delete;

    // Appends a property row as the properties file does and makes row 1, column 1
    // current, as after start-up.
    void addProperty(const QString& amount, const QString& rate, const QString& years,
                     const QString& payment = QString());
    void typeExtra(int month, const QString& text) { type(results, month, 6, text); }
    void typeInfo(int col, const QString& text) { type(info, 1, col, text); }

    void calculate();
    void expand();
    void clear();

    // Columns 1 to 5 of a schedule row, columns 3 to 6 of the totals.
    QStringList month(int row) const;
    QStringList totalTexts() const;
    // Columns 1 to 6 of every schedule row, and the totals row, for comparing whole runs.
    std::vector<QStringList> schedule() const;

    WindowFixture window;
    Grid& info;
    Grid& results;
    Grid& totals;
};

// Where a grid's current cell stands.
using Cell = std::pair<int, int>;
inline Cell currentCell(const Grid& grid)
{
    return {grid.row(), grid.col()};
}

// Every cell text of a grid, and its current cell: what a failed command must leave as it found it.
struct GridSnapshot {
    explicit GridSnapshot(const Grid& grid);
    bool operator==(const GridSnapshot&) const = default;
    std::vector<QStringList> cells;
    Cell current;
};

// The kinds of error the loan commands raise.
enum class ErrorKind { CellValue, Arithmetic, GridRange };
const char* errorKindName(ErrorKind kind);
inline void PrintTo(ErrorKind kind, std::ostream* os)
{
    *os << errorKindName(kind);
}

// The message of the error a command raised, after checking its kind; an empty
// text, with a test failure, when it raised none or another kind.
QString errorOf(ErrorKind kind, const std::function<void()>& command);

} // namespace quillmere::test
