// quillmere_expand_probe: the first Expand of a fresh process, for the budgets
// (quillmere_bench --budgets), with nothing of it run before in the process: its
// code, the font's glyphs of the digits, the allocator's first pages.
//
//   quillmere_expand_probe form1   the main window over a list of the 32,767-month
//                                  loan, shown and painted; then cmdExpand_Click
//                                  until GrdResults has painted the rows it shows
//   quillmere_expand_probe lazy    a main window shown, painted and closed as above;
//                                  then a QTableView of the schedule's look over a
//                                  model that formats only the cells a view asks
//                                  for, shown empty; then the same months computed
//                                  into a vector and handed to it until its paint
//
// Prints the time in ms of the part after "then", and exits 0; 1 when it failed.

#include "benchsupport.h"
#include "lazyview.h"

#include "common/cellvalue.h"
#include "grid/grid.h"
#include "mainwindow/feedback.h"
#include "mainwindow/form1.h"

#include <QApplication>
#include <QLocale>

#include <cstdio>
#include <cstring>

namespace {

using namespace quillmere;
using namespace quillmere::bench;

double expandInWindow()
{
    ProgramDir dir;
    const Loan loan = longestTerm();
    dir.writeProperties(propertiesLine(QStringLiteral("Bench Street 1"), loan));
    RecordingFeedback feedback;
    auto window = openWindow(dir, feedback);
    Grid& results = gridOf(*window, "GrdResults");
    PaintWatch painted(results.viewport());
    const auto start = Clock::now();
    window->cmdExpand_Click();
    if (!waitForPaint(painted))
        return -1;
    const double ms = secondsBetween(start, Clock::now()) * 1e3;
    return feedback.firstComplaint().empty() && results.rows() == loan.months + 1 ? ms : -1;
}

double expandInLazyView()
{
    const Loan loan = longestTerm();
    const ViewLook look = scheduleLook();
    return lazyExpandAndPaint(look, loan, CellValue(paymentText(loan)));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool form1 = argc == 2 && std::strcmp(argv[1], "form1") == 0;
    const bool lazy = argc == 2 && std::strcmp(argv[1], "lazy") == 0;
    if (!form1 && !lazy)
        return 2;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const double ms = form1 ? expandInWindow() : expandInLazyView();
    if (ms < 0)
        return 1;
    std::printf("%.6f\n", ms);
    return 0;
}
