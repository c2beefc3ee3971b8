// What the grid itself costs when it appends, rewrites or removes the rows of a
// long schedule: a shown grid laid out as the schedule, over its own plain table,
// called with the texts made beforehand. Every change reaches the view as it is
// made; the paint that follows, once control is back in the event loop, is not
// measured.

#include "benchsupport.h"
#include "figures.h"
#include "floors.h"

#include "common/gridlayout.h"
#include "common/units.h"
#include "grid/grid.h"

#include <benchmark/benchmark.h>

namespace quillmere::bench {

namespace {

void skip(benchmark::State& state, const std::string& why)
{
    state.SkipWithError(why.c_str());
}

// A shown grid of the schedule's columns, widths, header row and size.
struct ScheduleGrid {
    ScheduleGrid()
    {
        grid.setObjectName(QStringLiteral("GrdResults"));
        grid.setCols(ResultsCol::Count);
        grid.setRows(1);
        grid.setRow(0);
        for (int c = 0; c < ResultsCol::Count; ++c) {
            grid.setColWidth(c, kResultsColumns[static_cast<std::size_t>(c)].widthTwips);
            if (c > 0) {
                grid.setCol(c);
                grid.setText(resultsColumnHeader(c));
            }
        }
        grid.resize(twipsToPixels(7935), twipsToPixels(6255));
        grid.show();
        settle();
    }
    void fill(const std::vector<QString>& rowTexts, std::size_t count)
    {
        grid.setRows(1);
        for (std::size_t i = 0; i < count; ++i)
            grid.addItem(rowTexts[i]);
        settle();
    }

    Grid grid;
};

void splitRowTextsFloor(benchmark::State& state)
{
    const std::vector<QString> rowTexts = scheduleRowTexts(longestTerm());
    for (auto _ : state) {
        std::vector<QString> cells;
        const auto start = Clock::now();
        cells.reserve(rowTexts.size() * ResultsCol::Count);
        for (const QString& text : rowTexts) {
            qsizetype from = 0;
            for (int col = 0; col < ResultsCol::Count; ++col) {
                const qsizetype tab = text.indexOf(u'\t', from);
                const qsizetype end = tab < 0 ? text.size() : tab;
                cells.push_back(from < end ? text.mid(from, end - from) : QString());
                from = tab < 0 ? text.size() : tab + 1;
            }
        }
        const auto end = Clock::now();
        benchmark::DoNotOptimize(cells.data());
        state.SetIterationTime(secondsBetween(start, end));
    }
}

void addItems(benchmark::State& state)
{
    const std::vector<QString> rowTexts = scheduleRowTexts(longestTerm());
    ScheduleGrid w;
    for (auto _ : state) {
        w.grid.setRows(1);
        settle();
        const auto start = Clock::now();
        for (const QString& text : rowTexts)
            w.grid.addItem(text);
        const auto end = Clock::now();
        state.SetIterationTime(secondsBetween(start, end));
        settle();
    }
}

// Five texts a row for rows 1 to 32,766, of one loan or another.
std::vector<QString> rewriteCells(const Loan& loan)
{
    std::vector<QString> cells = scheduleCells(loan);
    std::vector<QString> five;
    const std::size_t rows = std::min<std::size_t>(cells.size() / 6, 32766);
    five.reserve(rows * 5);
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t c = 0; c < 5; ++c)
            five.push_back(cells[r * 6 + c]);
    }
    return five;
}

void assignCellsFloor(benchmark::State& state)
{
    const std::vector<QString> texts[2] = {rewriteCells(longestTerm()),
                                           rewriteCells(otherAmount(longestTerm()))};
    std::vector<QString> cells(texts[0].size());
    int which = 0;
    for (auto _ : state) {
        which = 1 - which;
        const std::vector<QString>& next = texts[which];
        const auto start = Clock::now();
        for (std::size_t i = 0; i < next.size(); ++i)
            cells[i] = next[i];
        const auto end = Clock::now();
        benchmark::DoNotOptimize(cells.data());
        state.SetIterationTime(secondsBetween(start, end));
    }
}

// Writing the cells of the existing rows, five texts a row, as one block
// (setCells). No command writes a cell at a time through the current cell (Row,
// then Col and Text) any more: that costs a move of the current cell for every
// text, and only typing writes one cell so.
void rewriteRows(benchmark::State& state)
{
    const std::vector<QString> texts[2] = {rewriteCells(longestTerm()),
                                           rewriteCells(otherAmount(longestTerm()))};
    const std::size_t rows = texts[0].size() / 5;
    ScheduleGrid w;
    w.fill(scheduleRowTexts(longestTerm()), rows);
    int which = 0;
    for (auto _ : state) {
        which = 1 - which;
        const std::vector<QString>& next = texts[which];
        const auto start = Clock::now();
        w.grid.setCells(1, 1, 5, next);
        const auto end = Clock::now();
        state.SetIterationTime(secondsBetween(start, end));
        settle();
    }
}

// Removing all but one row of a schedule: in one call, or one row at a time from
// row 1. Each removal of one row moves every
// row under it and tells the view at once, so the second way grows with the square
// of the rows; it is measured on 8,192 months to keep the run short.
void removeRows(benchmark::State& state, bool oneAtATime, std::size_t months)
{
    const std::vector<QString> rowTexts = scheduleRowTexts(longestTerm());
    ScheduleGrid w;
    for (auto _ : state) {
        w.fill(rowTexts, months);
        Grid& grid = w.grid;
        const auto start = Clock::now();
        if (oneAtATime) {
            while (grid.rows() > 2)
                grid.removeItem(1);
        } else {
            grid.removeItems(1, grid.rows() - 2);
        }
        const auto end = Clock::now();
        state.SetIterationTime(secondsBetween(start, end));
        if (grid.rows() != 2) {
            skip(state, "rows left: " + std::to_string(grid.rows()));
            break;
        }
        settle();
    }
}

benchmark::internal::Benchmark* timed(benchmark::internal::Benchmark* b)
{
    return b->UseManualTime()->Unit(benchmark::kMillisecond);
}

} // namespace

void registerGridFigures()
{
    timed(benchmark::RegisterBenchmark(name::kGridAppendFloor, splitRowTextsFloor));
    timed(benchmark::RegisterBenchmark(name::kGridAppend, addItems))->Iterations(10);
    timed(benchmark::RegisterBenchmark(name::kGridRewriteFloor, assignCellsFloor));
    timed(benchmark::RegisterBenchmark(name::kGridRewrite, rewriteRows))->Iterations(10);
    timed(benchmark::RegisterBenchmark(name::kGridRemoveBulk, removeRows, false, 32767))->Iterations(10);
    timed(benchmark::RegisterBenchmark(name::kGridRemoveBulkShort, removeRows, false, 8192))->Iterations(10);
    timed(benchmark::RegisterBenchmark(name::kGridRemoveEach, removeRows, true, 8192))->Iterations(1);
}

} // namespace quillmere::bench
