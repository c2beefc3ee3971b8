// quillmere_bench: the figures of the main window's commands, each beside its
// floor, and a closing table of the ratios and the budgets they must meet.
//
// Runs headless on the offscreen platform unless QT_QPA_PLATFORM says otherwise,
// in en_US so every amount has the same text on every machine.

#include "budgets.h"
#include "figures.h"
#include "memoryfigure.h"
#include "verdicts.h"

#include "mainwindow/feedback.h"

#include <QApplication>
#include <QLocale>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <vector>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(quillmere::kApplicationTitle));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    if (argc > 1 && quillmere::bench::isMemoryProbe(argv[1]))
        return quillmere::bench::runMemoryProbe(argv[1]);
    // The budgets, timed in pairs; a missed budget is reported, not an exit code.
    if (argc > 1 && quillmere::bench::isBudgetsArgument(argv[1])) {
        const int missed = quillmere::bench::runBudgets(argv[1]);
        const bool rounds = std::strncmp(argv[1], "--budgets", 9) == 0 ||
                            std::strncmp(argv[1], "--portfolio-budgets", 19) == 0;
        return rounds ? 0 : missed;
    }

    // Five repetitions of every figure by default, and the medians in the closing
    // table; flags given on the command line come later and win.
    std::vector<char*> args{argv[0]};
    char repetitions[] = "--benchmark_repetitions=5";
    char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
    args.push_back(repetitions);
    args.push_back(aggregatesOnly);
    args.insert(args.end(), argv + 1, argv + argc);
    int benchArgc = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&benchArgc, args.data());
    if (benchmark::ReportUnrecognizedArguments(benchArgc, args.data()))
        return 1;

    quillmere::bench::registerCommandFigures();
    quillmere::bench::registerWindowFigures();
    quillmere::bench::registerMemoryFigure();
    quillmere::bench::registerGridFigures();
    quillmere::bench::registerExportFigures();
    quillmere::bench::registerPortfolioFigures();

    quillmere::bench::CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    quillmere::bench::printVerdicts(reporter.results(), std::cout);
    benchmark::Shutdown();
    // Timings are not tests: a missed budget is reported above, not in the exit code.
    return 0;
}
