#include "mainwindow/gridcommands.h"

#include "common/cellvalue.h"
#include "common/error.h"
#include "common/gridlayout.h"
#include "grid/grid.h"
#include "loan/loancommands.h"
#include "report/scheduletable.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>

namespace quillmere {

namespace {

// A row of the property list: column 0 blank, the fields in columns 1 to 5.
GridRow propertyRow(std::span<const QStringView, PropertyRow::kFieldCount> fields)
{
    std::array<QStringView, InfoCol::Count> cells{};
    std::copy(fields.begin(), fields.end(), cells.begin() + InfoCol::Name);
    return GridRow(cells);
}

} // namespace

void appendProperties(Grid& info, const PropertyList& properties)
{
    QList<GridRow> rows;
    rows.reserve(properties.size());
    for (const PropertyRow& property : properties) {
        std::array<QStringView, PropertyRow::kFieldCount> fields;
        std::copy(property.fields.begin(), property.fields.end(), fields.begin());
        rows.append(propertyRow(fields));
    }
    info.addRows(std::move(rows));
}

LoadResult loadPropertiesInto(Grid& info, const QString& path)
{
    QList<GridRow> rows;
    const PropertySink toRows = [&](std::span<const QStringView, PropertyRow::kFieldCount> fields) {
        rows.append(propertyRow(fields));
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
                PropertyFields fields;
                for (qsizetype index = from; index < to; ++index) {
                    info.readRow(kFirstPropertyRow + static_cast<int>(index), InfoCol::Name,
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

std::shared_ptr<const loan::Schedule> expandSchedule(const Grid& info, Grid& results, Grid& totals,
                                                     const loan::Plan& plan)
{
    const PropertyRow first = firstProperty(info);
    const int rows = results.rows();
    QList<QString> extras;
    extras.reserve(std::max(rows - 1, 0));
    for (int r = 1; r < rows; ++r) {
        extras.append(results.cellText(r, ResultsCol::Extra).toString());
    }

    auto schedule = std::make_shared<loan::Schedule>(loan::computeSchedule(first, rows, extras, plan));

    // Month i of the record is row i + 1: the rows on screen first, then the
    // months appended after them. An appended row shows the extra its month keeps
    // in the plan.
    const int months = static_cast<int>(schedule->months.size());
    const int rewritten = std::min(months, std::max(rows - 1, 0));
    const bool keptExtras = plan.extras.lower_bound(rows) != plan.extras.end();
    QList<QString>& shownExtras = schedule->extrasShown;
    shownExtras = extras;
    shownExtras.resize(extras.size() + (months - rewritten));
    const auto appendedExtra = [&](int i) -> QString& {
        return shownExtras[extras.size() + i - rewritten];
    };
    if (keptExtras) {
        for (int i = rewritten; i < months; ++i) {
            const auto kept = plan.extras.find(schedule->months[static_cast<std::size_t>(i)].month);
            double value = 0.0;
            if (kept != plan.extras.end()) {
                appendedExtra(i) = tryCellValue(kept->second, &value) ? FormatAmount(value) : kept->second;
            }
        }
    }

    // The rows on screen are rewritten, columns "Month" to "Payment", and the
    // months after them appended, each in one step; the current cell then goes
    // where writing the rows one cell at a time would have left it, on the
    // "Payment" cell of the last row rewritten. A month that failed stops the
    // run: the months before it are shown all the same.
    const std::shared_ptr<const SharedRows> shown = std::make_shared<ScheduleRows>(schedule);
    results.shareCells(1, rewritten, ResultsCol::Month, ResultsCol::Payment, shown, 0);
    QList<GridRow> appended(months - rewritten, GridRow::blank(ResultsCol::Count));
    for (int i = rewritten; i < months; ++i) {
        GridRow& row = appended[i - rewritten];
        if (const QString& extra = appendedExtra(i); !extra.isEmpty()) {
            std::array<QStringView, ResultsCol::Count> cells{};
            cells[ResultsCol::Extra] = extra;
            row = GridRow(cells);
        }
        row.share(shown, i, ResultsCol::Month, ResultsCol::Payment);
    }
    results.addRows(std::move(appended));
    if (rewritten > 0) {
        results.setCurrentCell(rewritten, ResultsCol::Payment);
    }
    if (schedule->failure) {
        std::rethrow_exception(schedule->failure);
    }

    totals.shareCells(kTotalsRow, 1, ResultsCol::Interest, ResultsCol::Extra, shown, ScheduleRows::kTotals);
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
