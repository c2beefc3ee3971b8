#pragma once

#include "document/commands.h"
#include "document/document.h"
#include "document/tables.h"

#include <QAbstractItemModelTester>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <vector>

namespace quillmere::test {

// The kinds of error the commands raise.
enum class ErrorKind { CellValue, Arithmetic, GridRange };
const char* errorKindName(ErrorKind kind);
inline void PrintTo(ErrorKind kind, std::ostream* os)
{
    *os << errorKindName(kind);
}

// A document with the three tables the main window's grids show, each watched
// by a QAbstractItemModelTester, so that a change announced wrongly fails at once.
// The tables' header rows hold the column headers, as the window lays them out.
struct DocumentFixture {
    DocumentFixture();

    // Appends a property, as the properties file gives it.
    void addProperty(const QString& name, const QString& amount, const QString& rate, const QString& years,
                     const QString& payment = {});
    // Writes a cell through its table, as the grid writes what the user types.
    static void write(CellTable& table, int row, int col, const QString& text);
    // The texts of one row from column first to column last.
    static QStringList rowTexts(const CellTable& table, int row, int first, int last);
    // Every text of a table, row by row.
    static std::vector<QStringList> cells(const CellTable& table);

    // Every text of the three tables, the schedule sheet and the plans: what a
    // command that fails must leave as it found it.
    struct Snapshot {
        std::vector<QStringList> info, results, totals;
        ScheduleSheet sheet;
        std::map<quint64, loan::Plan> plans;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot() const;
    // Runs a command that must fail with an error of the kind given and gives its
    // message; the test fails when the command changed anything, or announced a change.
    QString failsWithoutWriting(ErrorKind kind, const std::function<void()>& command);

    // Runs change as one step of the history and gives its changes.
    DocumentStep step(const std::function<void()>& change);

    // Types into a field of the first property, or into a month's "Extra" cell.
    void typeInfo(int infoCol, const QString& text);
    void typeExtra(int month, const QString& text);
    // Gives the schedule that many month rows, added or taken at its end as the
    // schedule's grid does when its rows are set.
    void setMonthRows(int monthRows);

    // The buttons Calculate Payment, Expand and Clear. expand() gives how many
    // rows on screen the run rewrote and fails the test when a month failed;
    // tryExpand() gives the failure with them.
    void calculate() { calculatePayment(document); }
    int expand();
    ExpandOutcome tryExpand() { return expandSchedule(document); }
    void clear() { clearSchedule(document); }

    // Columns Month to Payment of a month row; columns Interest to Extra of the totals.
    QStringList month(int row) const;
    QStringList totalTexts() const;
    // Columns 0 to Extra of every schedule row, then the totals row, for comparing whole runs.
    std::vector<QStringList> schedule() const;

    Document document;
    PropertyTable info{document};
    ScheduleTable results{document};
    TotalsTable totals{document};

private:
    std::unique_ptr<QAbstractItemModelTester> m_testers[3];
};

// The tables of a snapshot in test output, their first rows each.
void PrintTo(const DocumentFixture::Snapshot& snapshot, std::ostream* os);

// The message of the error a command raised (or a run of Expand gave as its
// failure), after checking its kind; an empty text, with a test failure, when
// there was none or one of another kind.
QString errorOf(ErrorKind kind, const std::function<void()>& command);
QString errorOf(ErrorKind kind, const std::exception_ptr& failure);

} // namespace quillmere::test
