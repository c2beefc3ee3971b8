#include "loanfixture.h"

#include "common/error.h"
#include "common/gridlayout.h"
#include "mainwindow/gridcommands.h"
#include "support/testsupport.h"

namespace quillmere::test {

namespace {

void setUpGrid(Grid& grid, const char* name, int cols, const QStringList& headers)
{
    grid.setObjectName(QLatin1String(name));
    grid.setCols(cols);
    grid.setRows(1);
    if (headers.isEmpty()) {
        grid.setFixedRows(0);
        return;
    }
    grid.setRow(0);
    for (int c = 1; c < cols; ++c) {
        grid.setCol(c);
        grid.setText(headers.at(c - 1));
    }
}

} // namespace

LoanGrids::LoanGrids()
{
    setUpGrid(info, "grdInfo", InfoCol::Count,
              {QStringLiteral("Property Name"), QStringLiteral("Loan amount"), QStringLiteral("Rate (%)"),
               QStringLiteral("Years"), QStringLiteral("Payment")});
    setUpGrid(results, "GrdResults", ResultsCol::Count,
              {QStringLiteral("Month"), QStringLiteral("Balance"), QStringLiteral("Interest"),
               QStringLiteral("Capital"), QStringLiteral("Payment"), QStringLiteral("Extra")});
    setUpGrid(totals, "grdTotals", ResultsCol::Count, {});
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
