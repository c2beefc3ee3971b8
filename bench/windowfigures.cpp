// Paint and Start-up: from the moment the work is handed to the event loop until
// the first paint of the window or view has run to its end.

#include "benchsupport.h"
#include "figures.h"
#include "floors.h"
#include "lazyview.h"
#include "plainmodel.h"
#include "stockwindow.h"

#include "common/gridlayout.h"
#include "common/units.h"
#include "grid/grid.h"
#include "mainwindow/form1.h"

#include <QHeaderView>
#include <QTableView>

#include <benchmark/benchmark.h>

namespace quillmere::bench {

namespace {

void skip(benchmark::State& state, const std::string& why)
{
    state.SkipWithError(why.c_str());
}

// The first paint of a bare QTableView of the schedule's size, its model holding
// the texts of the 32,767-month schedule: from the rows' announcement until the
// paint has run.
void paintBareView(benchmark::State& state)
{
    const ViewLook look = scheduleLook();
    const std::vector<QString> cells = scheduleCells(longestTerm());
    const QStringList headers{QStringLiteral("Month"),    QStringLiteral("Balance"),
                              QStringLiteral("Interest"), QStringLiteral("Capital"),
                              QStringLiteral("Payment"),  QStringLiteral("Extra")};
    for (auto _ : state) {
        PlainModel model(headers);
        QTableView view;
        view.setModel(&model);
        view.resize(look.size);
        view.setFont(look.font);
        view.verticalHeader()->hide();
        view.verticalHeader()->setDefaultSectionSize(look.rowHeight);
        for (std::size_t c = 0; c < look.colWidths.size(); ++c)
            view.setColumnWidth(static_cast<int>(c), look.colWidths[c]);
        {
            PaintWatch shown(view.viewport());
            view.show();
            waitForPaint(shown);
        }
        settle();
        model.store(cells);
        PaintWatch watch(view.viewport());
        const auto start = Clock::now();
        model.announce();
        const bool painted = waitForPaint(watch);
        const auto end = Clock::now();
        state.SetIterationTime(secondsBetween(start, end));
        if (!painted) {
            skip(state, "the bare view was never painted");
            break;
        }
        settle();
    }
}

// The first paint of GrdResults after an Expand of 32,767 months on a fresh
// window: from Expand's return until the paint of the schedule's cells has run.
void paintSchedule(benchmark::State& state)
{
    ProgramDir dir;
    const Loan loan = longestTerm();
    dir.writeProperties(propertiesLine(QStringLiteral("Bench Street 1"), loan));
    RecordingFeedback feedback;
    for (auto _ : state) {
        auto window = openWindow(dir, feedback);
        Grid& results = gridOf(*window, "GrdResults");
        feedback.clear();
        window->cmdExpand_Click();
        if (!feedback.firstComplaint().empty() || results.rows() != loan.months + 1) {
            skip(state, "Expand failed: " + feedback.firstComplaint());
            break;
        }
        PaintWatch watch(results.viewport());
        const auto start = Clock::now();
        const bool painted = waitForPaint(watch);
        const auto end = Clock::now();
        state.SetIterationTime(secondsBetween(start, end));
        if (!painted) {
            skip(state, "the schedule was never painted");
            break;
        }
        settle();
        window.reset();
        settle();
    }
}

// A bare QWidget of the main window's size, from its construction until its first paint.
void startupBareWidget(benchmark::State& state)
{
    const QSize size(twipsToPixels(7965), twipsToPixels(7875));
    for (auto _ : state) {
        const auto start = Clock::now();
        auto widget = std::make_unique<QWidget>();
        widget->setFixedSize(size);
        PaintWatch watch(widget.get());
        widget->show();
        const bool painted = waitForPaint(watch);
        const auto end = Clock::now();
        state.SetIterationTime(secondsBetween(start, end));
        if (!painted) {
            skip(state, "the bare window was never painted");
            break;
        }
        settle();
        widget.reset();
        settle();
    }
}

// The main window built from stock widgets alone (stockWindow) over the sample
// list, from construction until the first paint.
void startupStockWidgets(benchmark::State& state)
{
    const std::vector<QString> sample = stockFields(sampleProperties());
    for (auto _ : state) {
        const auto start = Clock::now();
        auto window = stockWindow(sample);
        PaintWatch watch(window.get());
        window->show();
        const bool painted = waitForPaint(watch);
        const auto end = Clock::now();
        state.SetIterationTime(secondsBetween(start, end));
        if (!painted) {
            skip(state, "the window of stock widgets was never painted");
            break;
        }
        settle();
        window.reset();
        settle();
    }
}

// Form1 over the sample property list, from its construction (InitGrids and
// LoadProperties included) until its first paint.
void startupForm1(benchmark::State& state)
{
    ProgramDir dir;
    dir.writeProperties(sampleProperties());
    RecordingFeedback feedback;
    for (auto _ : state) {
        feedback.clear();
        const auto start = Clock::now();
        auto window = std::make_unique<Form1>(dir.path(), feedback);
        PaintWatch watch(window.get());
        window->show();
        const bool painted = waitForPaint(watch);
        const auto end = Clock::now();
        state.SetIterationTime(secondsBetween(start, end));
        if (!painted || !feedback.firstComplaint().empty()) {
            skip(state, painted ? "start-up complained: " + feedback.firstComplaint()
                                : std::string("the window was never painted"));
            break;
        }
        settle();
        window.reset();
        settle();
    }
}

benchmark::internal::Benchmark* timed(benchmark::internal::Benchmark* b)
{
    return b->UseManualTime()->Unit(benchmark::kMillisecond);
}

} // namespace

void registerWindowFigures()
{
    timed(benchmark::RegisterBenchmark(name::kPaintFloor, paintBareView))->Iterations(10);
    timed(benchmark::RegisterBenchmark(name::kPaint, paintSchedule))->Iterations(10);
    timed(benchmark::RegisterBenchmark(name::kStartupFloor, startupBareWidget))->Iterations(50);
    timed(benchmark::RegisterBenchmark(name::kStartup, startupForm1))->Iterations(50);
    timed(benchmark::RegisterBenchmark(name::kStartupStock, startupStockWidgets))->Iterations(50);
}

} // namespace quillmere::bench
