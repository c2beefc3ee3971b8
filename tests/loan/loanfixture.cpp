/*
 * Drives the loan commands on the grids of a main window and reads the outcome back as cell texts.
 * Commands find their input in the property grid and leave their output in the schedule and totals
 * grids, so a test adds a property before it calculates or expands. Snapshots and the error helper
 * serve tests of commands that fail.
 */
#include "loanfixture.h"

#include "common/error.h"
#include "common/gridlayout.h"
#include "mainwindow/gridcommands.h"
#include "support/testsupport.h"

namespace quillmere::test {

// The grid members are references into the window, so it must be declared, and thus built, before
// them.
LoanGrids::LoanGrids()
    : window(QByteArray()), info(window.info()), results(window.results()), totals(window.totals())
{
    // An empty list starts with a sample property, which these tests do not want.
    info.setRows(kFirstPropertyRow);
}

void LoanGrids::addProperty(const QString& amount, const QString& rate, const QString& years,
                            const QString& payment)
{
    // The leading tab leaves column 0 empty. The multi-argument arg() substitutes in one pass, so
    // a percent sign in a value is not expanded again.
    info.addItem(QStringLiteral("\tHome\t%1\t%2\t%3\t%4").arg(amount, rate, years, payment));
    info.setCol(InfoCol::Name);
    info.setRow(kFirstPropertyRow);
}

void LoanGrids::calculate()
{
    calculatePayment(info);
}

void LoanGrids::expand()
{
    expandSchedule(info, results, totals);
}

void LoanGrids::clear()
{
    clearSchedule(results, totals);
}

QStringList LoanGrids::month(int row) const
{
    return rowTexts(results, row, ResultsCol::Month, ResultsCol::Payment);
}

QStringList LoanGrids::totalTexts() const
{
    return rowTexts(totals, kTotalsRow, ResultsCol::Interest, ResultsCol::Extra);
}

std::vector<QStringList> LoanGrids::schedule() const
{
    std::vector<QStringList> rows;
    // Starts at row 0, so the header is included and month n stands at index n; the totals come
    // last.
    for (int r = 0; r < results.rows(); ++r)
        rows.push_back(rowTexts(results, r, 0, ResultsCol::Extra));
    rows.push_back(rowTexts(totals, kTotalsRow, 0, ResultsCol::Extra));
    return rows;
}

GridSnapshot::GridSnapshot(const Grid& grid) : current(currentCell(grid))
{
    for (int r = 0; r < grid.rows(); ++r)
        cells.push_back(rowTexts(grid, r, 0, grid.cols() - 1));
}

const char* errorKindName(ErrorKind kind)
{
    switch (kind) {
    case ErrorKind::CellValue:
        return "CellValueError";
    case ErrorKind::Arithmetic:
        return "ArithmeticError";
    case ErrorKind::GridRange:
        return "GridRangeError";
    }
    return "?";
}

// A wrong kind fails the test but its message is still returned; only a command that raises
// nothing gives an empty text. Handlers are tried in order, so the general one stays last.
QString errorOf(ErrorKind kind, const std::function<void()>& command)
{
    try {
        command();
    } catch (const CellValueError& error) {
        EXPECT_EQ(kind, ErrorKind::CellValue) << "raised CellValueError: " << error.message().toStdString();
        return error.message();
    } catch (const ArithmeticError& error) {
        EXPECT_EQ(kind, ErrorKind::Arithmetic) << "raised ArithmeticError: " << error.message().toStdString();
        return error.message();
    } catch (const GridRangeError& error) {
        EXPECT_EQ(kind, ErrorKind::GridRange) << "raised GridRangeError: " << error.message().toStdString();
        return error.message();
    } catch (const Error& error) {
        ADD_FAILURE() << "raised another error: " << error.message().toStdString();
        return error.message();
    }
    ADD_FAILURE() << "raised no error, expected " << errorKindName(kind);
    return {};
}

} // namespace quillmere::test
