// The schedule's way out: CSV, PDF, the clipboard and the overview's first paint,
// each after an Expand of 32,767 months on a fresh window.

#include "benchsupport.h"
#include "figures.h"
#include "floors.h"

#include "document/scheduletexts.h"
#include "grid/grid.h"
#include "loan/plan.h"
#include "mainwindow/form1.h"
#include "report/exportdialogs.h"
#include "report/overviewwindow.h"
#include "report/scheduledocument.h"

#include <QChartView>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLineSeries>
#include <QMimeData>
#include <QSaveFile>
#include <QValueAxis>

#include <benchmark/benchmark.h>

namespace quillmere::bench {

namespace {

void skip(benchmark::State& state, const std::string& why)
{
    state.SkipWithError(why.c_str());
}

benchmark::internal::Benchmark* timed(benchmark::internal::Benchmark* b)
{
    return b->UseManualTime()->Unit(benchmark::kMillisecond);
}

QByteArray scheduleCsv(const ExpandedWindow& w)
{
    return toCsv(ScheduleTexts(w.window->document(), ScheduleTexts::Form::Plain), scheduleCsvColumns());
}

// The same bytes written as the export must write them, through QSaveFile: a new
// file beside the old one, written, synced and renamed over it.
void csvFloor(benchmark::State& state)
{
    ExpandedWindow w;
    const QByteArray bytes = scheduleCsv(w);
    const QString path = w.dir.filePath(QStringLiteral("floor.csv"));
    for (auto _ : state) {
        const auto start = Clock::now();
        QSaveFile file(path);
        const bool written =
            file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
        state.SetIterationTime(secondsBetween(start, Clock::now()));
        if (!written) {
            skip(state, "the bytes could not be written");
            break;
        }
    }
}

// For insight: the same bytes over the old file in place, then fdatasync. No
// export may write so: a failure half-way would leave half a file.
void csvFloorInPlace(benchmark::State& state)
{
    ExpandedWindow w;
    const QByteArray bytes = scheduleCsv(w);
    const QString path = w.dir.filePath(QStringLiteral("floor.csv"));
    for (auto _ : state) {
        const auto start = Clock::now();
        const bool written = writeOnce(path, bytes, true);
        state.SetIterationTime(secondsBetween(start, Clock::now()));
        if (!written) {
            skip(state, "the bytes could not be written");
            break;
        }
    }
}

// With a start month the schedule's months have calendar months: the exports add a Date column.
void giveStart(Form1& window)
{
    window.setPlanChoices(loan::AfterExtra::ShorterTerm, QDate(2025, 3, 1), {});
}

void csvExport(benchmark::State& state, bool dated)
{
    ExpandedWindow w;
    if (dated) {
        giveStart(*w.window);
    }
    if (!w.ok()) {
        skip(state, "Expand failed: " + w.feedback.firstComplaint());
        return;
    }
    w.dialogs.path = w.dir.filePath(QStringLiteral("schedule.csv"));
    for (auto _ : state) {
        const auto start = Clock::now();
        w.window->exportCsv();
        state.SetIterationTime(secondsBetween(start, Clock::now()));
        if (!w.feedback.firstComplaint().empty()) {
            skip(state, "Export CSV failed: " + w.feedback.firstComplaint());
            break;
        }
    }
}

// The same rows as text on as many PDF pages, one drawText of a whole row at a
// point (writeRowTextsPdf).
void pdfFloor(benchmark::State& state)
{
    ExpandedWindow w;
    const TextTable table = TextTable::copyOf(ScheduleTexts(w.window->document()));
    QStringList rows;
    for (int r = 0; r < table.rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < table.columns(); ++c)
            cells.append(table.at(r, c));
        rows.append(cells.join(QStringLiteral("    ")));
    }
    const QString path = w.dir.filePath(QStringLiteral("floor.pdf"));
    for (auto _ : state) {
        const auto start = Clock::now();
        writeRowTextsPdf(rows, path);
        state.SetIterationTime(secondsBetween(start, Clock::now()));
    }
}

void pdfExport(benchmark::State& state)
{
    ExpandedWindow w;
    if (!w.ok()) {
        skip(state, "Expand failed: " + w.feedback.firstComplaint());
        return;
    }
    w.dialogs.path = w.dir.filePath(QStringLiteral("schedule.pdf"));
    for (auto _ : state) {
        const auto start = Clock::now();
        w.window->exportPdf();
        state.SetIterationTime(secondsBetween(start, Clock::now()));
        if (!w.feedback.firstComplaint().empty()) {
            skip(state, "Export PDF failed: " + w.feedback.firstComplaint());
            break;
        }
    }
}

// The same two texts written afresh (a copy of each, made beforehand), then
// handed to the clipboard: what the copy costs past making its texts. For
// insight; the budget of Copy Schedule is paired with a floor that makes them
// (--budgets).
void copyFloor(benchmark::State& state)
{
    ExpandedWindow w;
    const ScheduleTexts texts(w.window->document());
    const QString plain = toTabSeparated(texts);
    const QString html = toHtmlTable(texts, 1);
    for (auto _ : state) {
        const auto start = Clock::now();
        auto* data = new QMimeData;
        data->setText(QString(plain.constData(), plain.size()));
        data->setHtml(QString(html.constData(), html.size()));
        QGuiApplication::clipboard()->setMimeData(data);
        state.SetIterationTime(secondsBetween(start, Clock::now()));
    }
}

void copySchedule(benchmark::State& state, bool dated)
{
    ExpandedWindow w;
    if (dated) {
        giveStart(*w.window);
    }
    if (!w.ok()) {
        skip(state, "Expand failed: " + w.feedback.firstComplaint());
        return;
    }
    for (auto _ : state) {
        const auto start = Clock::now();
        w.window->copySchedule();
        state.SetIterationTime(secondsBetween(start, Clock::now()));
    }
}

// A bare QChartView with the 32,767 balances as one line, until its first paint.
void chartFloor(benchmark::State& state)
{
    ExpandedWindow w;
    const Grid& results = gridOf(*w.window, "GrdResults");
    QList<QPointF> points;
    for (int r = 1; r < results.rows(); ++r)
        points.append(QPointF(r, r * 1.0));
    for (auto _ : state) {
        const auto start = Clock::now();
        QChartView view;
        view.resize(760, 420);
        auto* series = new QLineSeries;
        series->replace(points);
        view.chart()->addSeries(series);
        view.chart()->createDefaultAxes();
        PaintWatch watch(view.viewport());
        view.show();
        const bool painted = waitForPaint(watch);
        state.SetIterationTime(secondsBetween(start, Clock::now()));
        if (!painted) {
            skip(state, "the bare chart was never painted");
            break;
        }
    }
}

// Overview… after the Expand: from the command until both charts are painted.
void overviewFirstPaint(benchmark::State& state)
{
    for (auto _ : state) {
        ExpandedWindow w;
        if (!w.ok()) {
            skip(state, "Expand failed: " + w.feedback.firstComplaint());
            break;
        }
        const auto start = Clock::now();
        w.window->showOverview();
        OverviewWindow* overview = w.window->overviewWindow();
        PaintWatch balance(overview->balanceChart()->viewport());
        PaintWatch years(overview->yearChart()->viewport());
        const bool painted = waitForPaint(balance) && (years.painted() || waitForPaint(years));
        state.SetIterationTime(secondsBetween(start, Clock::now()));
        if (!painted) {
            skip(state, "the overview was never painted");
            break;
        }
        settle();
    }
}

} // namespace

void registerExportFigures()
{
    timed(benchmark::RegisterBenchmark(name::kCopyFloor, copyFloor))->Iterations(10);
    timed(benchmark::RegisterBenchmark(name::kCopy, copySchedule, false))->Iterations(10);
    timed(benchmark::RegisterBenchmark(name::kCopyDated, copySchedule, true))->Iterations(10);
    timed(benchmark::RegisterBenchmark(name::kCsvFloorInPlace, csvFloorInPlace))->Iterations(10);
    timed(benchmark::RegisterBenchmark(name::kCsvFloor, csvFloor))->Iterations(10);
    timed(benchmark::RegisterBenchmark(name::kCsv, csvExport, false))->Iterations(10);
    timed(benchmark::RegisterBenchmark(name::kCsvDated, csvExport, true))->Iterations(10);
    timed(benchmark::RegisterBenchmark(name::kPdfFloor, pdfFloor))->Iterations(2);
    timed(benchmark::RegisterBenchmark(name::kPdf, pdfExport))->Iterations(2);
    timed(benchmark::RegisterBenchmark(name::kChartFloor, chartFloor))->Iterations(5);
    timed(benchmark::RegisterBenchmark(name::kOverview, overviewFirstPaint))->Iterations(5);
}

} // namespace quillmere::bench
