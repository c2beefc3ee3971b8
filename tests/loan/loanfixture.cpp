#include "loanfixture.h"

#include "common/error.h"
#include "common/gridlayout.h"
#include "mainwindow/gridcommands.h"
#include "support/testsupport.h"

namespace quillmere::test {

namespace {

// A grid of the main window as InitGrids leaves it, its header texts from the
// table of the grid's columns; a grid without headers (the totals) has no header row.
template <std::size_t N>
void setUpGrid(Grid& grid, const char* name, const std::array<Column, N>& columns, bool headers)
{
    grid.setObjectName(QLatin1String(name));
    grid.setCols(static_cast<int>(N));
    grid.setRows(1);
    if (!headers) {
        grid.setFixedRows(0);
        return;
    }
    grid.setRow(kHeaderRow);
    for (int c = 1; c < static_cast<int>(N); ++c) {
        grid.setCol(c);
        grid.setText(QString::fromLatin1(columns[static_cast<std::size_t>(c)].header));
    }
}

} // namespace

LoanGrids::LoanGrids()
{
    setUpGrid(info, "grdInfo", kInfoColumns, true);
    setUpGrid(results, "GrdResults", kResultsColumns, true);
    setUpGrid(totals, "grdTotals", kResultsColumns, false);
}

void LoanGrids::addProperty(const QString& amount, const QString& rate, const QString& years,
                            const QString& payment)
{
    info.addItem(QStringLiteral("\tHome\t%1\t%2\t%3\t%4").arg(amount, rate, years, payment));
    info.setCol(InfoCol::Name);
    info.setRow(kFirstPropertyRow);
}

void LoanGrids::type(Grid& grid, int row, int col, const QString& text)
{
    grid.setRow(row);
    grid.setCol(col);
    grid.setText(text);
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
