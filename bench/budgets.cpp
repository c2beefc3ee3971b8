#include "budgets.h"

#include "benchsupport.h"
#include "floors.h"
#include "lazyview.h"
#include "portfoliocase.h"

#include "common/cellvalue.h"
#include "common/gridlayout.h"
#include "document/commands.h"
#include "document/document.h"
#include "document/scheduletexts.h"
#include "document/tables.h"
#include "grid/grid.h"
#include "loan/loancommands.h"
#include "loan/loanmath.h"
#include "mainwindow/form1.h"
#include "report/exportdialogs.h"
#include "storage/propertiesfile.h"
#include "storage/propertiesformat.h"
#include "storage/textcodec.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QMimeData>
#include <QProcess>
#include <QSaveFile>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace quillmere::bench {

namespace {

constexpr char kBudgetsFlag[] = "--budgets";
constexpr char kPortfolioFlag[] = "--portfolio-budgets";
constexpr char kLoadMemoryFlag[] = "--load-memory-probe=";
constexpr char kSaveProbeFlag[] = "--save-probe";
constexpr int kLoadLines = 100000;
constexpr int kMemoryLines = 1000000;
constexpr int kSmallSaveLines = 1000;
constexpr int kStartUpPairs = 41;

struct Series {
    std::vector<double> ms;
    double min() const { return *std::min_element(ms.begin(), ms.end()); }
    double max() const { return *std::max_element(ms.begin(), ms.end()); }
    double median() const
    {
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
};

struct Paired {
    Series figure;
    Series floor;
    Series ratio; // figure / floor of each pair
};

using Run = std::function<double()>; // one run, its time in ms; negative when it failed

double msSince(Clock::time_point start)
{
    return secondsBetween(start, Clock::now()) * 1e3;
}

// The figure and its floor, one after the other, runs times, after one run of each to warm up.
bool measurePaired(int runs, const Run& figure, const Run& floor, Paired& out, std::string& failure)
{
    if (figure() < 0 || floor() < 0) {
        failure = "a warm-up run failed";
        return false;
    }
    for (int i = 0; i < runs; ++i) {
        const double f = figure();
        const double g = floor();
        if (f < 0 || g < 0 || g == 0) {
            failure = "a run failed";
            return false;
        }
        out.figure.ms.push_back(f);
        out.floor.ms.push_back(g);
        out.ratio.ms.push_back(f / g);
    }
    return true;
}

// ---- Expand ----

// The whole command, cmdExpand_Click, on a window fresh from start-up; with
// repaint, until GrdResults has painted the rows it shows.
double expandOnce(const ProgramDir& dir, const Loan& loan, bool repaint)
{
    RecordingFeedback feedback;
    auto window = openWindow(dir, feedback);
    Grid& results = gridOf(*window, "GrdResults");
    PaintWatch painted(results.viewport());
    const auto start = Clock::now();
    window->cmdExpand_Click();
    if (repaint && !waitForPaint(painted))
        return -1;
    const double ms = msSince(start);
    if (!feedback.firstComplaint().empty() || results.rows() != loan.months + 1)
        return -1;
    window.reset();
    settle();
    return ms;
}

// The floor of Expand: its arithmetic alone, the same months computed by
// ScheduleRun into a vector, which Expand cannot do without.
double expandArithmeticOnce(const Loan& loan, double payment)
{
    const auto start = Clock::now();
    const ScheduleMonths computed = expandMonths(loan, payment);
    const double ms = msSince(start);
    return static_cast<int>(computed.months.size()) == loan.months ? ms : -1;
}

// Expand and its repaint in a fresh process, and its floor there: the time the
// probe reports (quillmere_expand_probe).
double expandProbeOnce(const char* mode)
{
    const QString probe = QCoreApplication::applicationDirPath() + QStringLiteral("/quillmere_expand_probe");
    QProcess child;
    child.start(probe, {QString::fromLatin1(mode)});
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return -1;
    bool ok = false;
    const double ms = QString::fromLatin1(child.readAllStandardOutput()).trimmed().toDouble(&ok);
    return ok ? ms : -1;
}

// ---- Copy Schedule ----

// The window's Copy Schedule on a window that shows the expanded schedule.
double copyOnce(Form1& window)
{
    const auto start = Clock::now();
    window.copySchedule();
    const double ms = msSince(start);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText() && data->hasHtml() ? ms : -1;
}

// The floor of Copy Schedule: the same plain text and HTML, written from the
// whole cents of the record's figures in one pass (sheetFromCents), then handed
// to the clipboard.
double copyFloorOnce(const std::vector<loan::MonthFigures>& months, const loan::ScheduleTotals& totals)
{
    const auto start = Clock::now();
    SheetFloor texts = sheetFromCents(months, totals);
    auto* data = new QMimeData;
    data->setText(texts.plain);
    data->setHtml(texts.html);
    QGuiApplication::clipboard()->setMimeData(data);
    return msSince(start);
}

// ---- Export CSV ----

// The window's Export CSV, its file dialog answered at once.
double csvOnce(Form1& window, const RecordingFeedback& feedback)
{
    const auto start = Clock::now();
    window.exportCsv();
    const double ms = msSince(start);
    return feedback.firstComplaint().empty() ? ms : -1;
}

// The floor of Export CSV: the same bytes written from the whole cents of the
// record's figures (csvFromCents), then to a new file beside the target, fsync,
// renamed over it and the rename synced (durableWrite).
double csvFloorOnce(const QString& path, const std::vector<loan::MonthFigures>& months,
                    const loan::ScheduleTotals& totals)
{
    const auto start = Clock::now();
    const bool written = durableWrite(path, csvFromCents(months, totals));
    const double ms = msSince(start);
    return written ? ms : -1;
}

// ---- Load ----

QByteArray bigList(int lines)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(lines) * 50);
    for (int i = 1; i <= lines; ++i)
        bytes += "Bench Street " + QByteArray::number(i) + "\t250000\t4.5\t30\t1,266.71\r\n";
    return bytes;
}

// A grid laid out like grdInfo, in a shown window, showing the property list
// of a document of its own.
struct InfoGrid {
    InfoGrid() : table(document)
    {
        grid = new Grid(&window);
        grid->setTable(&table);
        grid->setCols(InfoCol::Count);
        grid->resize(385, 41);
        window.show();
        settle();
    }
    ~InfoGrid() { grid->setTable(nullptr); }
    InfoGrid(const InfoGrid&) = delete;
    InfoGrid& operator=(const InfoGrid&) = delete;
    Document document;
    PropertyTable table;
    QWidget window;
    Grid* grid = nullptr;
};

// Load as the window does it: the file read straight into the document's rows,
// which the grid shows.
double loadOnce(const QString& path, int lines)
{
    InfoGrid info;
    const auto start = Clock::now();
    try {
        loadPropertiesInto(info.document, path);
    } catch (const std::exception&) {
        return -1;
    }
    const double ms = msSince(start);
    return info.grid->rows() == lines + 1 ? ms : -1;
}

// ---- Paste ----

// The window's Paste of the lines into the property list, from its first
// property row on, on a window fresh from start-up over the sample list.
double pasteOnce(const ProgramDir& dir, const QString& lines, int count)
{
    RecordingFeedback feedback;
    auto window = openWindow(dir, feedback);
    Grid& info = gridOf(*window, "grdInfo");
    info.setCurrentCell(kFirstPropertyRow, InfoCol::Name);
    QGuiApplication::clipboard()->setText(lines);
    auto* paste = window->findChild<QAction*>(QStringLiteral("actionPaste.grdInfo"));
    if (!paste)
        return -1;
    const auto start = Clock::now();
    paste->trigger();
    const double ms = msSince(start);
    const bool pasted = feedback.firstComplaint().empty() && info.rows() == count + kFirstPropertyRow;
    window.reset();
    settle();
    return pasted ? ms : -1;
}

// The floor of Load: the file read, each line decoded into one buffer and cut at
// its tabs into the texts of its fields, which are only counted.
double loadFloorOnce(const QString& path, int lines)
{
    const auto start = Clock::now();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    const TextEncoding encoding = detectEncoding(bytes);
    TextDecoder decoder(encoding);
    QString buffer;
    qsizetype fields = 0;
    qsizetype chars = 0;
    for (const QByteArrayView line :
         splitLines(QByteArrayView(bytes).sliced(byteOrderMark(encoding).size()))) {
        for (const QStringView field : decoder.decodeInto(buffer, line).tokenize(u'\t')) {
            ++fields;
            chars += field.size();
        }
    }
    const double ms = msSince(start);
    return fields == qsizetype(lines) * PropertyRow::kFieldCount && chars > 0 ? ms : -1;
}

// ---- Save ----

// The floor of a durable Save: the same bytes written to a file beside the
// list, put on the disk with fsync, renamed over it, and the rename put on the
// disk too (durableWrite).
double durableWriteOnce(const QString& folder, const QByteArray& bytes)
{
    const auto start = Clock::now();
    const bool ok = durableWrite(folder + QStringLiteral("/floor.txt"), bytes);
    const double ms = msSince(start);
    return ok ? ms : -1;
}

// Save of a list of the given length from a window fresh from start-up over it.
struct SaveCase {
    explicit SaveCase(int lines)
    {
        dir.writeProperties(bigList(lines));
        window = openWindow(dir, feedback);
        QFile file(dir.propertiesPath());
        file.open(QIODevice::ReadOnly);
        bytes = file.readAll();
    }
    double saveOnce()
    {
        feedback.clear();
        const auto start = Clock::now();
        window->cmdSave_Click();
        const double took = msSince(start);
        return feedback.firstComplaint().empty() ? took : -1;
    }
    ProgramDir dir;
    RecordingFeedback feedback;
    std::unique_ptr<Form1> window;
    QByteArray bytes;
};

// Save of the 1,000-row list alone, paired with its floor, times times: the medians,
// for a look at Save under a profiler (--save-probe[=TIMES]).
int saveProbe(int times)
{
    SaveCase save(kSmallSaveLines);
    Paired measured;
    std::string failure;
    if (!measurePaired(
            times, [&] { return save.saveOnce(); },
            [&] { return durableWriteOnce(save.dir.path(), save.bytes); }, measured, failure)) {
        std::fprintf(stderr, "Save failed: %s\n", failure.c_str());
        return 1;
    }
    std::printf("Save, 1,000 rows: %.3f ms, floor %.3f ms, ratio %.2fx (medians of %d pairs)\n",
                measured.figure.median(), measured.floor.median(), measured.ratio.median(), times);
    return 0;
}

// ---- Start-up ----

double processOnce(const QStringList& arguments, const char* probeName = "quillmere_startup_probe")
{
    const QString probe =
        QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(probeName);
    QProcess child;
    const auto start = Clock::now();
    child.start(probe, arguments);
    if (!child.waitForFinished(30000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return -1;
    return msSince(start);
}

// ---- Memory ----

long loadMemoryChild(const QString& dir)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kLoadMemoryFlag) + dir});
    if (!child.waitForFinished(300000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return -1;
    bool ok = false;
    const long kb = QString::fromLatin1(child.readAllStandardOutput()).trimmed().toLong(&ok);
    return ok ? kb : -1;
}

int loadMemoryProbe(const QString& dir)
{
    RecordingFeedback feedback;
    {
        // The main window reads the list as it starts.
        Form1 window(dir, feedback);
        if (!feedback.firstComplaint().empty()) {
            std::fprintf(stderr, "Load failed: %s\n", feedback.firstComplaint().c_str());
            return 1;
        }
        settle();
    }
    std::printf("%ld\n", peakResidentKb());
    return 0;
}

// ---- Export PDF ----

// Export PDF of the longest schedule from a window that shows it, and its floor:
// the same rows as one text each on as many pages (writeRowTextsPdf).
struct PdfCase {
    PdfCase()
    {
        shown.dialogs.path = shown.dir.filePath(QStringLiteral("schedule.pdf"));
        const TextTable table = TextTable::copyOf(ScheduleTexts(shown.window->document()));
        for (int r = 0; r < table.rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < table.columns(); ++c)
                cells.append(table.at(r, c));
            rows.append(cells.join(QStringLiteral("    ")));
        }
    }
    double exportOnce()
    {
        shown.feedback.clear();
        const auto start = Clock::now();
        shown.window->exportPdf();
        const double took = msSince(start);
        return shown.feedback.firstComplaint().empty() ? took : -1;
    }
    double floorOnce() const
    {
        const auto start = Clock::now();
        writeRowTextsPdf(rows, shown.dir.filePath(QStringLiteral("floor.pdf")));
        return msSince(start);
    }

    ExpandedWindow shown;
    QStringList rows;
};

// ---- The table ----

struct Budget {
    std::string figure;
    std::string floor;
    double budget; // the most the figure may cost, in floors; negative for a figure shown for insight
    Paired measured;
    std::string failure;
};

// The budgets of a round, each measured as it is added.
class Round {
public:
    explicit Round(int runs) : m_runs(runs) {}

    void add(std::string figure, std::string floor, double budget, const Run& a, const Run& b, int pairs = 0)
    {
        Budget entry{std::move(figure), std::move(floor), budget, {}, {}};
        measurePaired(std::max(pairs, m_runs), a, b, entry.measured, entry.failure);
        m_budgets.push_back(std::move(entry));
    }
    // Marks the budget added last as failed.
    void fail(std::string why) { m_budgets.back().failure = std::move(why); }
    const std::vector<Budget>& budgets() const { return m_budgets; }
    int runs() const { return m_runs; }

private:
    int m_runs;
    std::vector<Budget> m_budgets;
};

std::string ms(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, value >= 100 ? "%.0f" : value >= 10 ? "%.1f" : "%.2f", value);
    return text;
}

std::string spread(const Series& s)
{
    return ms(s.min()) + " / " + ms(s.median()) + " / " + ms(s.max());
}

std::string ratio(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2fx", value);
    return text;
}

// A window over the 32,767-month loan.
ProgramDir& expandDir()
{
    static ProgramDir dir = [] {
        ProgramDir made;
        made.writeProperties(propertiesLine(QStringLiteral("Bench Street 1"), longestTerm()));
        return made;
    }();
    return dir;
}

void expandBudgets(Round& round)
{
    const Loan loan = longestTerm();
    const double payment = CellValue(paymentText(loan));
    round.add(
        "Expand, 32,767 months (cmdExpand_Click)",
        "its arithmetic alone: the same months computed by ScheduleRun into a vector", 2.0,
        [&] { return expandOnce(expandDir(), loan, false); },
        [&] { return expandArithmeticOnce(loan, payment); });
    const ViewLook look = scheduleLook();
    round.add(
        "Expand, 32,767 months, and the repaint of GrdResults",
        "the same arithmetic, then the first paint of a lazy QTableView of the same size and font", 1.5,
        [&] { return expandOnce(expandDir(), loan, true); },
        [&] { return lazyExpandAndPaint(look, loan, payment); });
    round.add(
        "Expand and the repaint, the first in a fresh process",
        "the same arithmetic and lazy view, the first in a fresh process", 1.5,
        [] { return expandProbeOnce("form1"); }, [] { return expandProbeOnce("lazy"); });
}

void exportBudgets(Round& round)
{
    RecordingFeedback feedback;
    auto expanded = openWindow(expandDir(), feedback);
    expanded->cmdExpand_Click();
    settle();
    const ScheduleRecord* record = expanded->document().sheet().record();
    const std::vector<loan::MonthFigures> months =
        record ? record->schedule.months : std::vector<loan::MonthFigures>();
    const loan::ScheduleTotals totals = record ? record->schedule.totals : loan::ScheduleTotals();

    // Each floor writes what the window writes, to the last character.
    expanded->copySchedule();
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    const SheetFloor sheet = sheetFromCents(months, totals);
    const bool sameSheet =
        !months.empty() && copied && copied->text() == sheet.plain && copied->html() == sheet.html;
    round.add(
        "Copy Schedule, 32,767 months",
        "the same plain text and HTML, written from the record's whole cents in one pass, to the clipboard",
        1.5, [&] { return sameSheet ? copyOnce(*expanded) : -1; },
        [&] { return copyFloorOnce(months, totals); });
    if (!sameSheet)
        round.fail("the floor's texts are not the window's");

    FixedPathDialogs dialogs;
    dialogs.path = expandDir().filePath(QStringLiteral("schedule.csv"));
    expanded->setExportDialogs(dialogs);
    expanded->exportCsv();
    QFile written(dialogs.path);
    const bool sameCsv = !months.empty() && written.open(QIODevice::ReadOnly) &&
                         written.readAll() == csvFromCents(months, totals);
    const QString floorPath = expandDir().filePath(QStringLiteral("floor.csv"));
    round.add(
        "Export CSV, 32,767 months",
        "the same bytes, written from the record's whole cents; a new file written, fsync, renamed over the "
        "old",
        1.5, [&] { return sameCsv ? csvOnce(*expanded, feedback) : -1; },
        [&] { return csvFloorOnce(floorPath, months, totals); });
    if (!sameCsv)
        round.fail("the floor's bytes are not the window's");
}

void portfolioBudgets(Round& round)
{
    // The window runs the chosen strategy keeping its months; the loans without
    // the budget come from its reading of the list.
    const std::vector<loan::PortfolioLoan> loans = portfolioLoans();
    const std::pair<loan::BudgetStrategy, const char*> strategies[] = {
        {loan::BudgetStrategy::HighestRateFirst, "highest rate first"},
        {loan::BudgetStrategy::SmallestBalanceFirst, "smallest balance first"},
        {loan::BudgetStrategy::InProportion, "in proportion to the balances"},
    };
    for (const auto& [strategy, label] : strategies) {
        const loan::BudgetStrategy chosen = strategy;
        round.add(
            std::string("Portfolio, 1,000 properties of 360 months, 500.00 a month ") + label +
                ", as the window runs it (runPortfolio keeping its months)",
            "the plain schedules of the same loans, each run alone with ScheduleRun", 1.5,
            [&] { return budgetStrategyOnce(loans, chosen); }, [&] { return plainSchedulesOnce(loans); });
    }
    ProgramDir portfolioDir;
    portfolioDir.writeProperties(portfolioList());
    round.add(
        "Portfolio, first paint of 1,000 rows (table, budget, both charts)",
        "the overview's first paint after Expand of 32,767 months", 3.0,
        [&] { return portfolioPaintOnce(portfolioDir); }, [] { return overviewPaintOnce(expandDir()); });
}

void listBudgets(Round& round)
{
    ProgramDir loadDir;
    loadDir.writeProperties(bigList(kMemoryLines));
    round.add(
        "Load, 1,000,000 lines", "the file read, decoded and cut into its fields", 4.0,
        [&] { return loadOnce(loadDir.propertiesPath(), kMemoryLines); },
        [&] { return loadFloorOnce(loadDir.propertiesPath(), kMemoryLines); });

    ProgramDir pasteDir;
    pasteDir.writeProperties(bigList(kLoadLines));
    const QString pasted = QString::fromUtf8(bigList(kLoadLines));
    ProgramDir startDir;
    startDir.writeProperties(sampleProperties());
    round.add(
        "Paste of 100,000 lines into the property list", "Load of the same 100,000 lines", 3.0,
        [&] { return pasteOnce(startDir, pasted, kLoadLines); },
        [&] { return loadOnce(pasteDir.propertiesPath(), kLoadLines); });

    // Save of a list of the size people keep, and of a list far longer.
    SaveCase smallSave(kSmallSaveLines);
    SaveCase bigSave(kLoadLines);
    round.add(
        "Save, 1,000 rows (cmdSave_Click)", "the same bytes: write, fsync, rename", 1.5,
        [&] { return smallSave.saveOnce(); },
        [&] { return durableWriteOnce(smallSave.dir.path(), smallSave.bytes); });
    round.add(
        "Save, 100,000 rows (cmdSave_Click)", "the same bytes: write, fsync, rename", 3.0,
        [&] { return bigSave.saveOnce(); },
        [&] { return durableWriteOnce(bigSave.dir.path(), bigSave.bytes); });
}

void pdfFigure(Round& round)
{
    // No budget: the program beats this floor, so it bounds nothing.
    PdfCase pdf;
    round.add(
        "Export PDF, 32,767 months", "the same rows as one text each on as many PDF pages", -1,
        [&] { return pdf.exportOnce(); }, [&] { return pdf.floorOnce(); });
}

void startUpBudgets(Round& round)
{
    ProgramDir startDir;
    startDir.writeProperties(sampleProperties());
    // Start-up against a hello-world window that links the same libraries and loads
    // the fonts for its one line of text as any window that shows text must; for
    // insight, a plain Qt hello-world that links Qt Widgets alone, and the same
    // controls from stock widgets.
    // A whole process swings by a third from run to run (where the scheduler puts it,
    // how warm the caches are), so nine pairs leave its median anywhere between 1.0x
    // and 1.5x; kStartUpPairs pairs make it stable.
    const auto form1 = [&] {
        return processOnce({QStringLiteral("form1"), startDir.path()});
    };
    round.add(
        "Start-up, a whole process until Form1's first paint",
        "a hello-world QLabel (\"Hello, world!\") of the same size, linking the same libraries", 1.3, form1,
        [] { return processOnce({QStringLiteral("hello")}); }, kStartUpPairs);
    round.add("Start-up, a whole process until Form1's first paint",
              "the same hello-world linking Qt Widgets alone (a plain Qt hello-world)", -1, form1,
              [] { return processOnce({QStringLiteral("hello")}, "quillmere_hello_probe"); });
    // What Qt's own widgets cost for the same controls: three QTableViews over plain
    // models of the same list and five QPushButtons, placed as Form1 places its own.
    round.add("Start-up, a whole process until Form1's first paint",
              "the same controls from stock widgets (QTableView, QPushButton)", -1, form1, [&] {
                  return processOnce({QStringLiteral("stock"), startDir.path()});
              });
}

// Prints the round's table; returns the number of budgets missed.
int printRound(int number, const Round& round, bool withMemory)
{
    // Memory: the peak of a process that starts with a list of 1,000,000 lines,
    // less that of one with an empty list, against the file's size.
    long full = 0;
    long empty = 0;
    qsizetype fileBytes = 0;
    if (withMemory) {
        ProgramDir memoryDir, emptyDir;
        const QByteArray million = bigList(kMemoryLines);
        fileBytes = million.size();
        memoryDir.writeProperties(million);
        emptyDir.writeProperties({});
        full = loadMemoryChild(memoryDir.path());
        empty = loadMemoryChild(emptyDir.path());
    }

    std::cout << "\nRound " << number << ": " << round.runs()
              << " pairs each (the start-up against the hello-world " << std::max(round.runs(), kStartUpPairs)
              << "), min / median / max in ms\n\n"
              << "| figure | time | floor | floor time | ratio (median of pairs) | budget | verdict |\n"
              << "|---|---:|---|---:|---:|---:|---|\n";
    int missed = 0;
    for (const Budget& b : round.budgets()) {
        std::cout << "| " << b.figure << " | ";
        if (!b.failure.empty()) {
            std::cout << "- | " << b.floor << " | - | - | - | " << b.failure << " |\n";
            ++missed;
            continue;
        }
        const double r = b.measured.ratio.median();
        const bool met = b.budget < 0 || r <= b.budget;
        missed += met ? 0 : 1;
        std::cout << spread(b.measured.figure) << " | " << b.floor << " | " << spread(b.measured.floor)
                  << " | " << ratio(r) << " | " << (b.budget < 0 ? std::string("-") : "<= " + ratio(b.budget))
                  << " | "
                  << (b.budget < 0 ? "for insight"
                      : met        ? "met"
                                   : "MISSED")
                  << " |\n";
    }
    if (!withMemory) {
        std::cout.flush();
        return missed;
    }
    if (full > 0 && empty > 0) {
        const double fileMb = static_cast<double>(fileBytes) / (1024.0 * 1024.0);
        const double addedMb = static_cast<double>(full - empty) / 1024.0;
        const double times = addedMb / fileMb;
        const bool met = times <= 8.0;
        missed += met ? 0 : 1;
        char line[320];
        std::snprintf(
            line, sizeof line,
            "| Load's peak memory, 1,000,000 lines | +%.0f MB | the file's size | %.0f MB | %.2fx | "
            "<= 8.00x | %s |\n",
            addedMb, fileMb, times, met ? "met" : "MISSED");
        std::cout << line;
    } else {
        std::cout
            << "| Load's peak memory, 1,000,000 lines | - | the file's size | - | - | <= 8.00x | the probe "
               "failed |\n";
        ++missed;
    }
    std::cout.flush();
    return missed;
}

int runRound(int number, int runs, bool portfolioOnly)
{
    Round round(runs);
    if (portfolioOnly) {
        portfolioBudgets(round);
        return printRound(number, round, false);
    }
    expandBudgets(round);
    exportBudgets(round);
    portfolioBudgets(round);
    listBudgets(round);
    pdfFigure(round);
    startUpBudgets(round);
    return printRound(number, round, true);
}

} // namespace

bool isBudgetsArgument(const char* argument)
{
    return std::strncmp(argument, kBudgetsFlag, std::strlen(kBudgetsFlag)) == 0 ||
           std::strncmp(argument, kPortfolioFlag, std::strlen(kPortfolioFlag)) == 0 ||
           std::strncmp(argument, kLoadMemoryFlag, std::strlen(kLoadMemoryFlag)) == 0 ||
           std::strncmp(argument, kSaveProbeFlag, std::strlen(kSaveProbeFlag)) == 0;
}

int runBudgets(const char* argument)
{
    if (std::strncmp(argument, kLoadMemoryFlag, std::strlen(kLoadMemoryFlag)) == 0)
        return loadMemoryProbe(QString::fromLocal8Bit(argument + std::strlen(kLoadMemoryFlag)));
    if (std::strncmp(argument, kSaveProbeFlag, std::strlen(kSaveProbeFlag)) == 0) {
        const char* times = argument + std::strlen(kSaveProbeFlag);
        return saveProbe(*times == '=' ? std::max(1, std::atoi(times + 1)) : 101);
    }
    const bool portfolioOnly = std::strncmp(argument, kPortfolioFlag, std::strlen(kPortfolioFlag)) == 0;
    const char* rest = argument + std::strlen(portfolioOnly ? kPortfolioFlag : kBudgetsFlag);
    const int rounds = *rest == '=' ? std::max(1, std::atoi(rest + 1)) : 3;
    constexpr int kRuns = 9;
    int missedRounds = 0;
    for (int r = 1; r <= rounds; ++r)
        missedRounds += runRound(r, kRuns, portfolioOnly) > 0 ? 1 : 0;
    std::cout << "\n"
              << (missedRounds == 0
                      ? "Every budget was met in " + std::to_string(rounds) + " consecutive rounds."
                      : std::to_string(missedRounds) + " of " + std::to_string(rounds) +
                            " rounds missed a budget.")
              << "\n";
    return missedRounds;
}

} // namespace quillmere::bench
