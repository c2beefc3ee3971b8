#include "mainwindow/gridcommands.h"

#include "common/cellvalue.h"
#include "common/error.h"
#include "common/gridlayout.h"
#include "grid/cellrows.h"
#include "grid/grid.h"
#include "loan/loancommands.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>

namespace quillmere {

void appendProperties(Grid& info, PropertyList properties)
{
    info.addRows(static_cast<int>(properties.size()), [&](int index, std::span<QString> cells) {
        PropertyRow& property = properties[index];
        for (int c = InfoCol::Name; c <= InfoCol::Payment && c < static_cast<int>(cells.size()); ++c) {
            cells[static_cast<std::size_t>(c)] = std::move(property.field(c));
        }
    });
}

LoadResult loadPropertiesInto(Grid& info, const QString& path)
{
    CellRows rows(info.cols());
    std::array<QStringView, InfoCol::Count> cells{}; // column 0 stays blank
    const int kept = std::min(PropertyRow::kFieldCount, info.cols() - InfoCol::Name);
    const PropertySink toRows = [&](std::span<const QStringView, PropertyRow::kFieldCount> fields) {
        std::copy_n(fields.begin(), kept, cells.begin() + InfoCol::Name);
        rows.appendRow(cells);
    };
    try {
        LoadResult loaded = loadProperties(path, toRows);
        info.addRows(std::move(rows));
        return loaded;
    } catch (const PartialReadError&) {
        info.addRows(std::move(rows));
        throw;
    }
}

PropertyList propertyList(const Grid& info)
{
    PropertyList properties;
    const int rows = info.rows();
    properties.reserve(std::max(rows - kFirstPropertyRow, 0));
    for (int r = kFirstPropertyRow; r < rows; ++r) {
        PropertyRow& property = properties.emplace_back();
        for (int c = InfoCol::Name; c <= InfoCol::Payment; ++c) {
            property.field(c) = info.cellText(r, c).toString();
        }
    }
    return properties;
}

PropertyRows rowsOf(const Grid& info)
{
    return {std::max(info.rows() - kFirstPropertyRow, 0),
            [&info](qsizetype from, qsizetype to, const PropertyRows::Each& each) {
                // Each run reads a copy of its own, which shares the grid's texts: the
                // rows keep the place of the last row read, which no other run may touch.
                const CellRows cells = info.cells(); // NOLINT(performance-unnecessary-copy-initialization)
                PropertyFields fields;
                for (qsizetype index = from; index < to; ++index) {
                    cells.readRow(kFirstPropertyRow + static_cast<int>(index), InfoCol::Name,
                                  PropertyRow::kFieldCount, fields.data());
                    each(fields);
                }
            }};
}

PropertyRow firstProperty(const Grid& info)
{
    if (info.rows() <= kFirstPropertyRow) {
        throw GridRangeError(QCoreApplication::translate(
            "quillmere",
            "The property list is empty: the loan is taken from its first row, and there is no such row."));
    }
    PropertyRow first;
    for (int c = InfoCol::Name; c <= InfoCol::Payment; ++c) {
        first.field(c) = info.textMatrix(kFirstPropertyRow, c);
    }
    return first;
}

void calculatePayment(Grid& info)
{
    const QString payment = FormatAmount(loan::monthlyPayment(firstProperty(info)));
    info.setCells(kFirstPropertyRow, InfoCol::Payment, 1, {&payment, 1});
    info.setCurrentCell(kFirstPropertyRow, InfoCol::Payment);
}

loan::Schedule expandSchedule(const Grid& info, Grid& results, Grid& totals,
                              loan::MonthRowTexts::AmountFormat format)
{
    const PropertyRow first = firstProperty(info);
    const int rows = results.rows();
    QList<QString> extras;
    extras.reserve(std::max(rows - 1, 0));
    for (int r = 1; r < rows; ++r) {
        extras.append(results.cellText(r, ResultsCol::Extra).toString());
    }

    loan::Schedule schedule = loan::computeSchedule(first, rows, extras);

    // The rows on screen are rewritten, columns "Month" to "Payment", and the
    // months after them appended, each in one step; the current cell then goes
    // where writing the rows one cell at a time would have left it, on the
    // "Payment" cell of the last row rewritten. A month that failed stops the
    // run: the months before it are written all the same.
    constexpr int kWritten = ResultsCol::Payment - ResultsCol::Month + 1;
    loan::MonthRowTexts texts(format);
    std::vector<QString> rewritten;
    std::vector<QString> appended;
    for (const loan::MonthFigures& month : schedule.months) {
        const auto& row = texts.texts(month);
        if (month.month < rows) {
            rewritten.insert(rewritten.end(), row.begin(), row.end());
        } else {
            appended.emplace_back(); // column 0
            appended.insert(appended.end(), row.begin(), row.end());
        }
    }
    results.setCells(1, ResultsCol::Month, kWritten, rewritten);
    results.addRows(appended, kWritten + 1);
    if (!rewritten.empty()) {
        results.setCurrentCell(static_cast<int>(rewritten.size()) / kWritten, ResultsCol::Payment);
    }
    if (schedule.failure) {
        std::rethrow_exception(schedule.failure);
    }

    const loan::ScheduleTotals& sums = schedule.totals;
    const std::array<QString, 4> sumTexts{format(sums.interest), format(sums.capital), format(sums.payments),
                                          format(sums.extra)};
    totals.setCells(kTotalsRow, ResultsCol::Interest, static_cast<int>(sumTexts.size()), sumTexts);
    totals.setCurrentCell(kTotalsRow, ResultsCol::Extra);
    return schedule;
}

void clearSchedule(Grid& results, Grid& totals)
{
    // The schedule keeps its header row and one data row, the former last row, in
    // one removal however long it was.
    const int rows = results.rows();
    if (rows > 2) {
        results.removeItems(1, rows - 2);
    }

    // A schedule that never had a month has no row to blank; the totals are blanked all the same.
    const std::array<QString, ResultsCol::Extra - ResultsCol::Month + 1> blanks;
    if (results.rows() > 1) {
        results.setCells(1, ResultsCol::Month, static_cast<int>(blanks.size()), blanks);
        results.setCurrentCell(1, ResultsCol::Extra);
    }
    totals.setCells(kTotalsRow, ResultsCol::Month, static_cast<int>(blanks.size()), blanks);
    totals.setCurrentCell(kTotalsRow, ResultsCol::Extra);
}

} // namespace quillmere
