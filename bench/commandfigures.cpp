// Expand, Clear, Load and Save: each handler timed from its call until it returns.
// Every change of the document reaches the views as it is made; the paints it
// causes happen once control is back in the event loop, outside the timing,
// between iterations, and the first paint after an Expand is a figure of its own
// (windowfigures.cpp).

#include "benchsupport.h"
#include "figures.h"
#include "floors.h"
#include "lazyview.h"

#include "common/cellvalue.h"
#include "common/gridlayout.h"
#include "common/units.h"
#include "document/commands.h"
#include "document/document.h"
#include "document/tables.h"
#include "grid/grid.h"
#include "mainwindow/form1.h"
#include "storage/propertiesfile.h"
#include "storage/propertiesformat.h"

#include <QFile>
#include <QFontDatabase>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace quillmere::bench {

namespace {

constexpr int kPropertyLines = 100000;

void skip(benchmark::State& state, const std::string& why)
{
    state.SkipWithError(why.c_str());
}

// Expand's complaint, or a schedule of the wrong length, as a reason to skip.
std::string expandFailure(const RecordingFeedback& feedback, const Grid& results, int expectedRows)
{
    const std::string complaint = feedback.firstComplaint();
    if (!complaint.empty())
        return "Expand failed: " + complaint;
    if (results.rows() != expectedRows) {
        return "Expand left " + std::to_string(results.rows()) + " rows, not " + std::to_string(expectedRows);
    }
    return {};
}

// Expand's arithmetic alone: the months computed by ScheduleRun into a vector.
void expandFloor(benchmark::State& state, const Loan& loan)
{
    const double payment = CellValue(paymentText(loan));
    for (auto _ : state) {
        const auto start = Clock::now();
        ScheduleMonths computed = expandMonths(loan, payment);
        const auto end = Clock::now();
        benchmark::DoNotOptimize(computed.months.data());
        state.SetIterationTime(secondsBetween(start, end));
    }
}

// cmdExpand_Click on a window fresh from start-up, shown and painted.
void expandFresh(benchmark::State& state, const Loan& loan)
{
    ProgramDir dir;
    dir.writeProperties(propertiesLine(QStringLiteral("Bench Street 1"), loan));
    RecordingFeedback feedback;
    for (auto _ : state) {
        auto window = openWindow(dir, feedback);
        feedback.clear();
        const auto start = Clock::now();
        window->cmdExpand_Click();
        const auto end = Clock::now();
        state.SetIterationTime(secondsBetween(start, end));
        if (const std::string failure =
                expandFailure(feedback, gridOf(*window, "GrdResults"), loan.months + 1);
            !failure.empty()) {
            skip(state, failure);
            break;
        }
        settle();
        window.reset();
        settle();
    }
}

// cmdExpand_Click over a schedule of 32,767 rows: every existing row is rewritten
// with new texts (the loan amount changes between runs) and one month is appended.
void expandFullSchedule(benchmark::State& state)
{
    ProgramDir dir;
    const Loan setUp = fullScheduleTerm();
    dir.writeProperties(propertiesLine(QStringLiteral("Bench Street 1"), setUp));
    RecordingFeedback feedback;
    auto window = openWindow(dir, feedback);
    Grid& info = gridOf(*window, "grdInfo");
    Grid& results = gridOf(*window, "GrdResults");
    window->cmdExpand_Click();
    if (const std::string failure = expandFailure(feedback, results, setUp.months + 1); !failure.empty()) {
        skip(state, failure);
        return;
    }
    settle();
    Loan loan = otherAmount(longestTerm());
    for (auto _ : state) {
        enterLoan(info, loan);
        settle();
        feedback.clear();
        const auto start = Clock::now();
        window->cmdExpand_Click();
        const auto end = Clock::now();
        state.SetIterationTime(secondsBetween(start, end));
        if (const std::string failure = expandFailure(feedback, results, loan.months + 1); !failure.empty()) {
            skip(state, failure);
            break;
        }
        settle();
        results.setRows(setUp.months + 1); // back to 32,767 rows
        settle();
        loan = otherAmount(loan);
    }
}

// cmdClear_Click on the schedule of a fresh Expand of 32,767 months.
void clearLongest(benchmark::State& state)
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
        if (const std::string failure = expandFailure(feedback, results, loan.months + 1); !failure.empty()) {
            skip(state, failure);
            break;
        }
        settle();
        const auto start = Clock::now();
        window->cmdClear_Click();
        const auto end = Clock::now();
        state.SetIterationTime(secondsBetween(start, end));
        if (!feedback.firstComplaint().empty() || results.rows() != 2) {
            skip(state, "Clear failed: " + feedback.firstComplaint() + " (" + std::to_string(results.rows()) +
                            " rows left)");
            break;
        }
        settle();
        window.reset();
        settle();
    }
}

// A property list of 100,000 lines, about 5 MB, in a program directory of its own.
const ProgramDir& bigListDir()
{
    static const ProgramDir dir = [] {
        ProgramDir made;
        QByteArray bytes;
        bytes.reserve(qsizetype(kPropertyLines) * 50);
        char line[128];
        for (int i = 1; i <= kPropertyLines; ++i) {
            const int amount = 100000 + (i * 7919) % 400000;
            const double rate = 2.0 + (i % 500) / 100.0;
            const int years = 10 + i % 21;
            const int cents = 50000 + static_cast<int>((i * 104729LL) % 250000); // 500.00 to 2,999.99
            const int whole = cents / 100;
            const int length =
                whole >= 1000
                    ? std::snprintf(line, sizeof line,
                                    "Harbour View Flat %06d\t%d\t%.2f\t%d\t%d,%03d.%02d\r\n", i, amount, rate,
                                    years, whole / 1000, whole % 1000, cents % 100)
                    : std::snprintf(line, sizeof line, "Harbour View Flat %06d\t%d\t%.2f\t%d\t%d.%02d\r\n", i,
                                    amount, rate, years, whole, cents % 100);
            bytes.append(line, length);
        }
        made.writeProperties(bytes);
        return made;
    }();
    return dir;
}

// A grid laid out as InitGrids lays out grdInfo, not yet shown, as during start-up.
void layOutLikeInfo(Grid& grid)
{
    grid.setObjectName(QStringLiteral("grdInfo"));
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(8.25);
    grid.setFont(font);
    grid.setGeometry(twipsToPixels(120), twipsToPixels(120), twipsToPixels(5775), twipsToPixels(615));
    grid.setCols(InfoCol::Count);
    grid.setRows(1);
    const int widths[] = {200, 1150, 1250, 1250, 800};
    for (int c = 0; c < 5; ++c)
        grid.setColWidth(c, widths[c]);
    grid.setRow(kHeaderRow);
    const char* headers[] = {"Property Name", "Loan amount", "Rate (%)", "Years", "Payment"};
    for (int c = InfoCol::Name; c <= InfoCol::Payment; ++c) {
        grid.setCol(c);
        grid.setText(QString::fromLatin1(headers[c - 1]));
    }
}

void loadFloor(benchmark::State& state)
{
    const QString path = bigListDir().propertiesPath();
    for (auto _ : state) {
        const auto start = Clock::now();
        std::vector<QString> fields = readAndSplit(path);
        const auto end = Clock::now();
        state.SetIterationTime(secondsBetween(start, end));
        if (fields.size() != static_cast<std::size_t>(kPropertyLines) * 5) {
            skip(state, "the floor read " + std::to_string(fields.size()) + " fields");
            break;
        }
    }
}

// loadPropertiesInto, the whole of LoadProperties but for the default row and
// the current cell, into a document whose property list a grid laid out like
// grdInfo shows.
void loadBigList(benchmark::State& state)
{
    const QString path = bigListDir().propertiesPath();
    for (auto _ : state) {
        Document document;
        PropertyTable table(document);
        QWidget window;
        auto* grid = new Grid(&window);
        grid->setTable(&table);
        layOutLikeInfo(*grid);
        settle();
        LoadResult loaded;
        std::string failure;
        const auto start = Clock::now();
        try {
            loaded = loadPropertiesInto(document, path); // as the window reads it at start-up
        } catch (const std::exception& error) {
            failure = error.what();
        }
        const auto end = Clock::now();
        state.SetIterationTime(secondsBetween(start, end));
        if (failure.empty() && grid->rows() != kPropertyLines + 1)
            failure = "read " + std::to_string(grid->rows() - 1) + " lines";
        if (!failure.empty()) {
            skip(state, "Load failed: " + failure);
            grid->setTable(nullptr);
            break;
        }
        settle();
        grid->setTable(nullptr);
    }
}

// The bytes Save writes for the big list, as it wrote them once.
QByteArray savedBytes(Form1& window, RecordingFeedback& feedback, const ProgramDir& dir)
{
    window.cmdSave_Click();
    if (!feedback.firstComplaint().empty())
        return {};
    QFile file(dir.propertiesPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Save writes into a copy of the big list, so the list itself stays as it is.
const ProgramDir& saveDir()
{
    static const ProgramDir dir = [] {
        ProgramDir made;
        QFile source(bigListDir().propertiesPath());
        source.open(QIODevice::ReadOnly);
        made.writeProperties(source.readAll());
        return made;
    }();
    return dir;
}

void saveFloor(benchmark::State& state, bool durable)
{
    const ProgramDir& dir = saveDir();
    RecordingFeedback feedback;
    QByteArray bytes;
    {
        auto window = openWindow(dir, feedback);
        bytes = savedBytes(*window, feedback, dir);
    }
    settle();
    if (bytes.isEmpty()) {
        skip(state, "Save failed: " + feedback.firstComplaint());
        return;
    }
    const QString path = dir.filePath(QStringLiteral("floor.txt"));
    for (auto _ : state) {
        const auto start = Clock::now();
        const bool written = writeOnce(path, bytes, durable);
        const auto end = Clock::now();
        state.SetIterationTime(secondsBetween(start, end));
        if (!written) {
            skip(state, "cannot write " + path.toStdString());
            break;
        }
    }
}

void saveBigList(benchmark::State& state)
{
    const ProgramDir& dir = saveDir();
    RecordingFeedback feedback;
    auto window = openWindow(dir, feedback);
    if (gridOf(*window, "grdInfo").rows() != kPropertyLines + 1) {
        skip(state, "the list did not load: " + feedback.firstComplaint());
        return;
    }
    for (auto _ : state) {
        feedback.clear();
        const auto start = Clock::now();
        window->cmdSave_Click();
        const auto end = Clock::now();
        state.SetIterationTime(secondsBetween(start, end));
        if (!feedback.firstComplaint().empty()) {
            skip(state, "Save failed: " + feedback.firstComplaint());
            break;
        }
        settle();
    }
}

// Save's first step alone: the list's bytes, encoded straight from the
// document's rows as the file was read.
void saveEncoding(benchmark::State& state)
{
    const ProgramDir& dir = saveDir();
    RecordingFeedback feedback;
    auto window = openWindow(dir, feedback);
    const Document& document = window->document();
    for (auto _ : state) {
        const auto start = Clock::now();
        const QByteArray bytes = encodePropertyList(rowsOf(document), TextEncoding::Utf8);
        const auto end = Clock::now();
        state.SetIterationTime(secondsBetween(start, end));
        benchmark::DoNotOptimize(bytes.constData());
    }
}

benchmark::internal::Benchmark* timed(benchmark::internal::Benchmark* b)
{
    return b->UseManualTime()->Unit(benchmark::kMillisecond);
}

} // namespace

void registerCommandFigures()
{
    timed(benchmark::RegisterBenchmark(name::kExpandFloor360, expandFloor, thirtyYears()));
    timed(benchmark::RegisterBenchmark(name::kExpand360, expandFresh, thirtyYears()))->Iterations(100);
    timed(benchmark::RegisterBenchmark(name::kExpandFloor32767, expandFloor, longestTerm()));
    timed(benchmark::RegisterBenchmark(name::kExpand32767, expandFresh, longestTerm()))->Iterations(10);
    timed(benchmark::RegisterBenchmark(name::kExpandFull, expandFullSchedule))->Iterations(10);
    timed(benchmark::RegisterBenchmark(name::kClear, clearLongest))->Iterations(10);
    timed(benchmark::RegisterBenchmark(name::kLoadFloor, loadFloor));
    timed(benchmark::RegisterBenchmark(name::kLoad, loadBigList))->Iterations(10);
    timed(benchmark::RegisterBenchmark(name::kSaveFloor, saveFloor, false));
    timed(benchmark::RegisterBenchmark(name::kSaveDurableFloor, saveFloor, true))->Iterations(20);
    timed(benchmark::RegisterBenchmark(name::kSave, saveBigList))->Iterations(10);
    timed(benchmark::RegisterBenchmark(name::kSaveEncoding, saveEncoding))->Iterations(10);
}

} // namespace quillmere::bench
