// Memory: the peak resident memory of a process that shows the main window and
// expands a schedule of 32,767 months, against the same process that shows the
// window and leaves the schedule empty. Each is a child process of its own (this
// program, started again with --memory-probe), so neither inherits the other's
// heap; each reports its VmHWM from /proc/self/status.

#include "memoryfigure.h"

#include "benchsupport.h"
#include "grid/grid.h"
#include "mainwindow/form1.h"

#include <QCoreApplication>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace quillmere::bench {

namespace {

constexpr char kProbeFlag[] = "--memory-probe=";
constexpr int kProbeRuns = 3;

// The median of a few probes; -1 when a probe failed.
long probe(const char* what, std::string* failure)
{
    std::vector<long> peaks;
    for (int run = 0; run < kProbeRuns; ++run) {
        QProcess child;
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(kProbeFlag) + QString::fromLatin1(what)});
        if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit ||
            child.exitCode() != 0) {
            *failure = "the " + std::string(what) + " probe failed: " +
                       QString::fromLocal8Bit(child.readAllStandardError()).trimmed().toStdString();
            return -1;
        }
        bool ok = false;
        const long kb = QString::fromLatin1(child.readAllStandardOutput()).trimmed().toLong(&ok);
        if (!ok || kb <= 0) {
            *failure = "the " + std::string(what) + " probe reported no peak";
            return -1;
        }
        peaks.push_back(kb);
    }
    std::sort(peaks.begin(), peaks.end());
    return peaks[peaks.size() / 2];
}

void memoryFigure(benchmark::State& state)
{
    long empty = -1, schedule = -1;
    std::string failure;
    for (auto _ : state) {
        empty = probe("empty", &failure);
        if (empty > 0)
            schedule = probe("schedule", &failure);
    }
    if (empty <= 0 || schedule <= 0) {
        state.SkipWithError(failure.c_str());
        return;
    }
    state.counters["empty_MB"] = static_cast<double>(empty) / 1024.0;
    state.counters["schedule_MB"] = static_cast<double>(schedule) / 1024.0;
    state.counters["added_MB"] = static_cast<double>(schedule - empty) / 1024.0;
}

} // namespace

int runMemoryProbe(const char* argument)
{
    const std::string what = argument + std::strlen(kProbeFlag);
    if (what != "empty" && what != "schedule") {
        std::fprintf(stderr, "unknown memory probe %s\n", what.c_str());
        return 2;
    }
    ProgramDir dir;
    const Loan loan = longestTerm();
    dir.writeProperties(propertiesLine(QStringLiteral("Bench Street 1"), loan));
    RecordingFeedback feedback;
    auto window = openWindow(dir, feedback);
    if (what == "schedule") {
        window->cmdExpand_Click();
        settle();
        const int rows = gridOf(*window, "GrdResults").rows();
        if (!feedback.firstComplaint().empty() || rows != loan.months + 1) {
            std::fprintf(stderr, "Expand failed: %s (%d rows)\n", feedback.firstComplaint().c_str(), rows);
            return 1;
        }
    }
    std::printf("%ld\n", peakResidentKb());
    return 0;
}

bool isMemoryProbe(const char* argument)
{
    return std::strncmp(argument, kProbeFlag, std::strlen(kProbeFlag)) == 0;
}

void registerMemoryFigure()
{
    benchmark::RegisterBenchmark(kMemoryFigure, memoryFigure)->Iterations(1)->Unit(benchmark::kMillisecond);
}

} // namespace quillmere::bench
