/*
 * Gathers what each benchmark measured and afterwards sets the figures against their floors in a
 * Markdown table. ReportRuns reduces the library's runs to one entry per name, in milliseconds,
 * and still prints them to the console. printVerdicts walks a fixed list of comparisons, looks up
 * both sides of each by name and counts the budgets missed. The map of results is all that links
 * the two, so the table has to be printed after the last report. Memory is judged apart, by
 * megabytes added and not by a ratio.
 */
#include "verdicts.h"

#include "figures.h"
#include "memoryfigure.h"

#include <cstdio>
#include <optional>
#include <vector>

namespace quillmere::bench {

void CollectingReporter::ReportRuns(const std::vector<Run>& runs)
{
    for (const Run& run : runs) {
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        // Other aggregates, such as the mean or the standard deviation, would overwrite the time
        // with a value of another meaning.
        if (run.run_type == Run::RT_Aggregate && !median)
            continue;
        // function_name is the name as registered, without suffixes such as the iteration count
        // that the full run name carries. That is what lets the lookups by constant in
        // printVerdicts match.
        Measured& measured = m_results[run.run_name.function_name];
        // Once a median is stored, a single run can no longer replace it. Without repetitions
        // there is no median, and the run reported last stands.
        if (measured.fromMedian && !median)
            continue;
        measured.fromMedian = median;
        // Written on every store, so a good run clears the error of an earlier one. An empty error
        // is what printVerdicts takes as measured.
        measured.error = run.error_occurred ? run.error_message : std::string();
        // This is the time per iteration in the unit the benchmark was registered with, so it goes
        // through seconds to reach milliseconds: 250 microseconds become 0.00025 s and then 0.25
        // ms.
        double seconds = run.GetAdjustedRealTime();
        switch (run.time_unit) {
        case benchmark::kNanosecond:
            seconds *= 1e-9;
            break;
        case benchmark::kMicrosecond:
            seconds *= 1e-6;
            break;
        case benchmark::kMillisecond:
            seconds *= 1e-3;
            break;
        case benchmark::kSecond:
            break;
        }
        measured.milliseconds = seconds * 1e3;
        // Drops counters of an earlier run that this one does not set, so an entry never mixes two
        // runs.
        measured.counters.clear();
        for (const auto& [key, counter] : run.counters)
            measured.counters[key] = counter.value;
    }
    // The base class prints the console lines and gets all runs, including those passed over
    // above.
    ConsoleReporter::ReportRuns(runs);
}

namespace {

// One row of the closing table. The two names are keys into the results, the two labels are only
// printed.
struct Comparison {
    const char* figureLabel;
    const char* figure;
    const char* floorLabel;
    const char* floor;
    std::optional<double>
        budget; // the most the figure may cost, in floors; none for a figure shown for insight
};

// Rows are printed in this order. A name may serve in several rows, as a figure in one and a floor
// in another. A budget below one asks for a fraction of the floor: 0.1 lets Clear take a tenth of
// Expand's time. The growth row compares 32,767 months with 360, about 91 times as many, so its
// budget of 100 leaves little room above linear growth.
const std::vector<Comparison>& comparisons()
{
    static const std::vector<Comparison> list{
        {"Expand, 360 months", name::kExpand360,
         "its arithmetic alone (ScheduleRun into a vector), 360 months", name::kExpandFloor360, std::nullopt},
        {"Expand, 32,767 months", name::kExpand32767,
         "its arithmetic alone (ScheduleRun into a vector), 32,767 months", name::kExpandFloor32767, 2.0},
        // Each rewrite keeps the schedule before it for undo, so its record is new
        // memory, touched for the first time; rewriting must cost no more than
        // two and a half times the Expand that wrote the rows.
        {"Expand over a full schedule (32,767 rows rewritten)", name::kExpandFull,
         "Expand, 32,767 months, on a fresh window", name::kExpand32767, 2.5},
        {"Clear, 32,767 rows", name::kClear, "Expand, 32,767 months", name::kExpand32767, 0.1},
        {"Paint, first of GrdResults after Expand of 32,767 months", name::kPaint,
         "first paint of a bare QTableView, same size and texts", name::kPaintFloor, 1.5},
        {"Load, 100,000 lines (loadProperties on a grid like grdInfo)", name::kLoad,
         "read, decode and split into fields in a vector", name::kLoadFloor, 3.0},
        {"Save, 100,000 rows (cmdSave_Click)", name::kSave, "write the same bytes once and fdatasync",
         name::kSaveDurableFloor, 3.0},
        {"Save, 100,000 rows (as above)", name::kSave,
         "write the same bytes to a file once, not on the disk (no Save may stop there)", name::kSaveFloor,
         std::nullopt},
        {"Save's encoding alone (encodePropertyList)", name::kSaveEncoding, "Save, 100,000 rows", name::kSave,
         std::nullopt},
        // In process the fonts are loaded already and a bare QWidget draws no text:
        // the start-up's budget is that of a whole process (--budgets).
        {"Start-up, Form1 with the sample list until its first paint", name::kStartup,
         "bare QWidget of the same size until its first paint", name::kStartupFloor, std::nullopt},
        {"Start-up, Form1 (as above)", name::kStartup,
         "the same window of stock widgets (3 QTableViews over plain models, 5 QPushButtons)",
         name::kStartupStock, std::nullopt},
        {"Growth, Expand 32,767 months against 360", name::kExpand32767, "Expand, 360 months",
         name::kExpand360, 100.0},
        {"Grid: AddItem of 32,767 schedule rows", name::kGridAppend, "split the same texts into a vector",
         name::kGridAppendFloor, std::nullopt},
        {"Grid: 32,766 rows rewritten as one block of cells (setCells)", name::kGridRewrite,
         "assign the same texts in a vector", name::kGridRewriteFloor, std::nullopt},
        {"Grid: RemoveItems(1, 32,766) on 32,768 rows", name::kGridRemoveBulk, "Expand, 32,767 months",
         name::kExpand32767, std::nullopt},
        {"Grid: RemoveItem(1) until 2 of 8,193 rows are left", name::kGridRemoveEach,
         "RemoveItems(1, 8,191), one call", name::kGridRemoveBulkShort, std::nullopt},
        {"Copy Schedule, 32,767 months", name::kCopy,
         "the same texts, made beforehand, copied afresh and handed to the clipboard", name::kCopyFloor,
         std::nullopt},
        {"Export CSV, 32,767 months", name::kCsv,
         "the same bytes through QSaveFile: a new file, written, synced and renamed over the old",
         name::kCsvFloor, 3.0},
        {"Export CSV, 32,767 months (as above)", name::kCsv,
         "the same bytes over the old file in place, fdatasync", name::kCsvFloorInPlace, std::nullopt},
        {"Export PDF, 32,767 months", name::kPdf, "the same rows as one text each on as many PDF pages",
         name::kPdfFloor, std::nullopt},
        {"Overview, first paint after Expand of 32,767 months", name::kOverview,
         "a bare QChartView with the same 32,767 points as one line", name::kChartFloor, 3.0},
        {"Portfolio, 1,000 properties of 360 months, 500.00 a month highest rate first, as the window "
         "runs it",
         name::kPortfolioBudget, "their level-payment schedules run alone", name::kPortfolioFloor, 1.5},
        {"Portfolio, as above, smallest balance first", name::kPortfolioBudgetBalance,
         "their level-payment schedules run alone", name::kPortfolioFloor, 1.5},
        {"Portfolio, as above, in proportion to the balances", name::kPortfolioBudgetProportion,
         "their level-payment schedules run alone", name::kPortfolioFloor, 1.5},
        {"Portfolio, first paint of 1,000 rows", name::kPortfolioPaint,
         "Overview, first paint after Expand of 32,767 months", name::kOverview, 3.0},
    };
    return list;
}

// Keeps about three significant digits: 123.4 gives "123 ms", 12.34 "12.3 ms", 1.234 "1.23 ms" and
// 0.1234 "0.123 ms". The case is chosen before rounding, so 99.96 prints as "100.0 ms".
std::string formatMs(double ms)
{
    char text[32];
    if (ms >= 100.0)
        std::snprintf(text, sizeof text, "%.0f ms", ms);
    else if (ms >= 10.0)
        std::snprintf(text, sizeof text, "%.1f ms", ms);
    else if (ms >= 1.0)
        std::snprintf(text, sizeof text, "%.2f ms", ms);
    else
        std::snprintf(text, sizeof text, "%.3f ms", ms);
    return text;
}

std::string formatRatio(double ratio)
{
    char text[32];
    // Gives "91x" for 91.4, "2.50x" for 2.5 and "0.050x" for 0.05. The verdict uses the unrounded
    // ratio, so 2.004 prints as "2.00x" and still misses a budget of 2.
    std::snprintf(text, sizeof text, ratio >= 10.0 ? "%.0fx" : ratio >= 0.1 ? "%.2fx" : "%.3fx", ratio);
    return text;
}

std::string formatBudget(double budget)
{
    char text[32];
    // %g leaves out trailing zeros: 2.0 prints as "<= 2x" and 2.5 as "<= 2.5x".
    std::snprintf(text, sizeof text, "<= %gx", budget);
    return text;
}

// Null when no run of that name was reported, for example because a filter left it out. Otherwise
// the pointer leads into the caller's map and holds as long as the entry stays there.
const Measured* find(const std::map<std::string, Measured>& results, const char* name)
{
    const auto it = results.find(name);
    return it == results.end() ? nullptr : &it->second;
}

// Names the side that is lacking, and tells a benchmark that never reported from one that stored
// an error.
std::string why(const Measured* measured, const char* label)
{
    if (!measured)
        return std::string(label) + " not run";
    return std::string(label) + " skipped: " + measured->error;
}

} // namespace

int printVerdicts(const std::map<std::string, Measured>& results, std::ostream& out)
{
    int missed = 0;
    out << "\nFigures against their floors, measured in this run (time per call)\n\n";
    out << "| figure | time | floor | floor time | ratio | budget | verdict |\n";
    out << "|---|---:|---|---:|---:|---:|---|\n";
    for (const Comparison& c : comparisons()) {
        const Measured* figure = find(results, c.figure);
        const Measured* floor = find(results, c.floor);
        const bool haveFigure = figure && figure->error.empty();
        const bool haveFloor = floor && floor->error.empty();
        out << "| " << c.figureLabel << " | " << (haveFigure ? formatMs(figure->milliseconds) : "-") << " | "
            << c.floorLabel << " | " << (haveFloor ? formatMs(floor->milliseconds) : "-") << " | ";
        const std::string budget = c.budget ? formatBudget(*c.budget) : "-";
        // Also keeps a floor of zero out of the division below. When both sides are lacking, only
        // the figure's reason is printed.
        if (!haveFigure || !haveFloor || floor->milliseconds <= 0.0) {
            out << "- | " << budget << " | " << (haveFigure ? why(floor, "floor") : why(figure, "figure"))
                << " |\n";
            // A row without a ratio leaves missed as it is, even when it has a budget; the return
            // value counts only budgets that were measured and exceeded.
            continue;
        }
        const double ratio = figure->milliseconds / floor->milliseconds;
        std::string verdict = "for insight";
        if (c.budget) {
            // A ratio equal to the budget still meets it. With a budget of 2.0 and a floor of 20
            // ms, 40 ms is met and 50 ms, a ratio of 2.5, is missed.
            const bool met = ratio <= *c.budget;
            verdict = met ? "met" : "MISSED";
            missed += met ? 0 : 1;
        }
        out << formatRatio(ratio) << " | " << budget << " | " << verdict << " |\n";
    }

    const Measured* memory = find(results, kMemoryFigure);
    constexpr double kMemoryBudgetMb = 40.0;
    // Only added_MB is tested here, while at() throws for an absent key, so the memory benchmark
    // has to set schedule_MB and empty_MB along with it.
    if (memory && memory->error.empty() && memory->counters.count("added_MB")) {
        const double added = memory->counters.at("added_MB");
        const bool met = added <= kMemoryBudgetMb;
        missed += met ? 0 : 1;
        char line[256];
        // snprintf cuts a row longer than the buffer without notice, so a longer label needs a
        // look at the size of line.
        std::snprintf(
            line, sizeof line,
            "| Memory, peak resident with a 32,767-row schedule | %.1f MB | the same process, empty "
            "schedule | %.1f MB | +%.1f MB | <= +%.0f MB | %s |\n",
            memory->counters.at("schedule_MB"), memory->counters.at("empty_MB"), added, kMemoryBudgetMb,
            met ? "met" : "MISSED");
        out << line;
    } else {
        // The budget is written out in this text and has to follow kMemoryBudgetMb by hand.
        out << "| Memory, peak resident with a 32,767-row schedule | - | the same process, empty schedule | "
               "- | - "
               "| <= +40 MB | "
            << why(memory, "figure") << " |\n";
    }
    out << "\n"
        << (missed == 0 ? std::string("Every figure measured meets its budget.")
                        : std::to_string(missed) + " budget(s) missed.")
        << "\n";
    return missed;
}

} // namespace quillmere::bench
