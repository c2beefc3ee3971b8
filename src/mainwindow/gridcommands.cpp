#include "mainwindow/gridcommands.h"

#include "common/cellvalue.h"
#include "common/error.h"
#include "common/gridlayout.h"
#include "grid/grid.h"
#include "loan/loancommands.h"

#include <QCoreApplication>

#include <array>

namespace quillmere {

void appendProperties(Grid& info, const PropertyList& properties)
{
    std::array<QString, InfoCol::Count> cells;
    for (const PropertyRow& property : properties) {
        for (int c = InfoCol::Name; c <= InfoCol::Payment; ++c)
            cells[static_cast<std::size_t>(c)] = property.field(c);
        info.addRow(cells);
    }
}

PropertyList propertyList(const Grid& info)
{
    PropertyList properties;
    const int rows = info.rows();
    properties.reserve(std::max(rows - kFirstPropertyRow, 0));
    for (int r = kFirstPropertyRow; r < rows; ++r) {
        PropertyRow& property = properties.emplace_back();
        for (int c = InfoCol::Name; c <= InfoCol::Payment; ++c)
            property.field(c) = info.cellText(r, c);
    }
    return properties;
}

PropertyRow firstProperty(const Grid& info)
{
    if (info.rows() <= kFirstPropertyRow) {
        throw GridRangeError(QCoreApplication::translate(
            "quillmere",
            "The property list is empty: the loan is taken from its first row, and there is no such row."));
    }
    PropertyRow first;
    for (int c = InfoCol::Name; c <= InfoCol::Payment; ++c)
        first.field(c) = info.textMatrix(kFirstPropertyRow, c);
    return first;
}

void calculatePayment(Grid& info)
{
    const QString payment = FormatAmount(loan::monthlyPayment(firstProperty(info)));
    info.setCol(InfoCol::Payment);
    info.setRow(kFirstPropertyRow);
    info.setText(payment);
}

loan::Schedule expandSchedule(const Grid& info, Grid& results, Grid& totals)
{
    const PropertyRow first = firstProperty(info);
    const int rows = results.rows();
    QList<QString> extras;
    extras.reserve(std::max(rows - 1, 0));
    for (int r = 1; r < rows; ++r)
        extras.append(results.cellText(r, ResultsCol::Extra));

    loan::Schedule schedule = loan::computeSchedule(first, rows, extras);

    // Each row on screen is written cell by cell through the current cell, which
    // ends on the last one; the months after them are appended.
    loan::MonthRowTexts texts;
    std::array<QString, ResultsCol::Extra> appended; // columns 0 to 5; "Extra" stays empty
    for (const loan::MonthFigures& month : schedule.months) {
        const auto& row = texts.texts(month);
        if (month.month < rows) {
            results.setRow(month.month);
            for (int c = ResultsCol::Month; c <= ResultsCol::Payment; ++c) {
                results.setCol(c);
                results.setText(row[static_cast<std::size_t>(c - ResultsCol::Month)]);
            }
        } else {
            for (int c = ResultsCol::Month; c <= ResultsCol::Payment; ++c)
                appended[static_cast<std::size_t>(c)] = row[static_cast<std::size_t>(c - ResultsCol::Month)];
            results.addRow(appended);
        }
    }
    if (schedule.failure)
        std::rethrow_exception(schedule.failure);

    const loan::ScheduleTotals& sums = schedule.totals;
    totals.setRow(kTotalsRow);
    totals.setCol(ResultsCol::Interest);
    totals.setText(FormatAmount(sums.interest));
    totals.setCol(ResultsCol::Capital);
    totals.setText(FormatAmount(sums.capital));
    totals.setCol(ResultsCol::Payment);
    totals.setText(FormatAmount(sums.payments));
    totals.setCol(ResultsCol::Extra);
    totals.setText(FormatAmount(sums.extra));
    return schedule;
}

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
