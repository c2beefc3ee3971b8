#include "budgets.h"

#include "benchsupport.h"
#include "floors.h"

#include "common/cellvalue.h"
#include "common/gridlayout.h"
#include "grid/grid.h"
#include "loan/loancommands.h"
#include "loan/loanmath.h"
#include "mainwindow/form1.h"
#include "mainwindow/gridcommands.h"
#include "report/exportdialogs.h"
#include "report/scheduletable.h"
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
#include <charconv>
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

// The floor of Expand and its repaint: the same months computed, and their four
// amounts formatted with QLocale::toString into a vector, as a grid that held
// every text would have to.
double expandQLocaleFloorOnce(const Loan& loan, double payment)
{
    const auto start = Clock::now();
    const QLocale locale;
    std::vector<QString> texts;
    texts.reserve(static_cast<std::size_t>(loan.months) * 4);
    loan::ScheduleRun run(loan.amount, loan::scheduleMonthlyRate(loan.ratePercent), payment, loan.months);
    for (int month = 1; month <= loan.months; ++month) {
        const loan::MonthFigures& m = run.step();
        if (!m.counted())
            continue;
        for (const double amount : {m.balance, m.interest, m.capital, m.payment})
            texts.push_back(locale.toString(amount, 'f', 2));
    }
    const double ms = msSince(start);
    return texts.empty() ? -1 : ms;
}

// The floor: Expand's month arithmetic, each amount written with std::to_chars
// into one buffer.
double expandFloorOnce(const Loan& loan, double payment)
{
    const auto start = Clock::now();
    std::string buffer;
    buffer.reserve(static_cast<std::size_t>(loan.months) * 48);
    char digits[64];
    const auto put = [&](double amount) {
        const auto end =
            std::to_chars(digits, digits + sizeof digits, amount, std::chars_format::fixed, 2).ptr;
        buffer.append(digits, end);
        buffer.push_back('\t');
    };
    loan::ScheduleRun run(loan.amount, loan::scheduleMonthlyRate(loan.ratePercent), payment, loan.months);
    for (int month = 1; month <= loan.months; ++month) {
        const loan::MonthFigures& m = run.step();
        if (!m.counted())
            continue;
        put(m.balance);
        put(m.interest);
        put(m.capital);
        put(m.payment);
    }
    for (const double total : {run.totals().interest, run.totals().capital, run.totals().payments})
        put(total);
    const double ms = msSince(start);
    return buffer.empty() ? -1 : ms;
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

// The floor of Copy Schedule: the texts of the same schedule, its month numbers
// and four amounts a month and the totals, each written with std::to_chars
// straight into the plain text and the HTML table in one pass, then handed to
// the clipboard. The figures are the record's, computed beforehand, as the
// window holds them.
double copyFloorOnce(const std::vector<loan::MonthFigures>& months, const loan::ScheduleTotals& totals)
{
    const auto start = Clock::now();
    // Room for the longest rows, written through plain pointers with no checks.
    const qsizetype rows = static_cast<qsizetype>(months.size()) + 2;
    QString plain(rows * 160, Qt::Uninitialized);
    QString html(rows * 260 + 128, Qt::Uninitialized);
    char16_t* p = reinterpret_cast<char16_t*>(plain.data());
    char16_t* h = reinterpret_cast<char16_t*>(html.data());
    const auto write = [](char16_t* to, std::u16string_view text) {
        return std::copy(text.begin(), text.end(), to);
    };
    h = write(h, u"<html><head><meta charset=\"utf-8\"></head><body><table>\n");
    h = write(h, u"<tr><th>Month</th><th>Balance</th><th>Interest</th><th>Capital</th><th>Payment</th>"
                 u"<th>Extra</th></tr>\n");
    p = write(p, u"Month\tBalance\tInterest\tCapital\tPayment\tExtra\r\n");
    char digits[64];
    const auto put = [&](const char* begin, const char* end, bool last) {
        h = write(h, u"<td>");
        for (const char* c = begin; c != end; ++c) {
            *p++ = static_cast<char16_t>(*c);
            *h++ = static_cast<char16_t>(*c);
        }
        h = write(h, u"</td>");
        p = last ? write(p, u"\r\n") : write(p, u"\t");
    };
    const auto amount = [&](double value, bool last = false) {
        put(digits, std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 2).ptr,
            last);
    };
    for (const loan::MonthFigures& m : months) {
        h = write(h, u"<tr>");
        put(digits, std::to_chars(digits, digits + sizeof digits, m.month).ptr, false);
        amount(m.balance);
        amount(m.interest);
        amount(m.capital);
        amount(m.payment);
        put(digits, digits, true);
        h = write(h, u"</tr>\n");
    }
    h = write(h, u"<tr>");
    const char total[] = "Total";
    put(total, total + 5, false);
    put(digits, digits, false);
    amount(totals.interest);
    amount(totals.capital);
    amount(totals.payments);
    amount(totals.extra, true);
    h = write(h, u"</tr>\n</table></body></html>\n");
    plain.truncate(p - reinterpret_cast<char16_t*>(plain.data()));
    html.truncate(h - reinterpret_cast<char16_t*>(html.data()));
    auto* data = new QMimeData;
    data->setText(plain);
    data->setHtml(html);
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

// The floor of Export CSV: the same bytes through QSaveFile, a new file beside
// the old one, written, synced and renamed over it, as an export must write.
double csvFloorOnce(const QString& path, const QByteArray& bytes)
{
    const auto start = Clock::now();
    QSaveFile file(path);
    const bool written =
        file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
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

// A grid laid out like grdInfo, in a shown window.
struct InfoGrid {
    InfoGrid()
    {
        grid = new Grid(&window);
        grid->setCols(InfoCol::Count);
        grid->setRows(1);
        grid->resize(385, 41);
        window.show();
        settle();
    }
    QWidget window;
    Grid* grid = nullptr;
};

// Load as the window does it: the file read straight into the grid's rows.
double loadOnce(const QString& path, int lines)
{
    InfoGrid info;
    const auto start = Clock::now();
    try {
        loadPropertiesInto(*info.grid, path);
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

// The floor of a durable Save: the same bytes written to a file beside the target,
// put on the disk with fsync, renamed over the target, and the rename put on
// the disk too.
double durableWriteOnce(const QString& folder, const QByteArray& bytes)
{
    const QByteArray temp = QFile::encodeName(folder + QStringLiteral("/floor.txt.saving"));
    const QByteArray target = QFile::encodeName(folder + QStringLiteral("/floor.txt"));
    const auto start = Clock::now();
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    bool ok = ::write(fd, bytes.constData(), static_cast<std::size_t>(bytes.size())) == bytes.size();
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.constData(), target.constData()) == 0;
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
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
        const TextTable table = TextTable::copyOf(
            ScheduleTexts(gridOf(*shown.window, "GrdResults"), gridOf(*shown.window, "grdTotals")));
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
    double budget;
    Paired measured;
    std::string failure;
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

int round(int number, int runs)
{
    ProgramDir expandDir;
    const Loan loan = longestTerm();
    expandDir.writeProperties(propertiesLine(QStringLiteral("Bench Street 1"), loan));
    const double payment = CellValue(paymentText(loan));

    ProgramDir loadDir;
    loadDir.writeProperties(bigList(kMemoryLines));
    ProgramDir pasteDir;
    pasteDir.writeProperties(bigList(kLoadLines));
    const QString pasted = QString::fromUtf8(bigList(kLoadLines));

    // Save of a list of the size people keep, and of a list far longer.
    SaveCase smallSave(kSmallSaveLines);
    SaveCase bigSave(kLoadLines);

    ProgramDir startDir;
    startDir.writeProperties(sampleProperties());

    std::vector<Budget> budgets;
    const auto addPaired = [&](int pairs, std::string figure, std::string floor, double budget, const Run& a,
                               const Run& b) {
        Budget entry{std::move(figure), std::move(floor), budget, {}, {}};
        measurePaired(pairs, a, b, entry.measured, entry.failure);
        budgets.push_back(std::move(entry));
    };
    const auto add = [&](std::string figure, std::string floor, double budget, const Run& a, const Run& b) {
        addPaired(runs, std::move(figure), std::move(floor), budget, a, b);
    };
    add(
        "Expand, 32,767 months, and the repaint of GrdResults",
        "the same months computed, their four amounts QLocale::toString into a vector", 0.25,
        [&] { return expandOnce(expandDir, loan, true); },
        [&] { return expandQLocaleFloorOnce(loan, payment); });
    add(
        "Expand, 32,767 months (cmdExpand_Click)", "its arithmetic, std::to_chars into one buffer", 1.0,
        [&] { return expandOnce(expandDir, loan, false); }, [&] { return expandFloorOnce(loan, payment); });
    {
        RecordingFeedback feedback;
        auto expanded = openWindow(expandDir, feedback);
        expanded->cmdExpand_Click();
        settle();
        const loan::Schedule record =
            loan::computeSchedule(firstProperty(gridOf(*expanded, "grdInfo")), 1, {});
        add(
            "Copy Schedule, 32,767 months",
            "the same texts, std::to_chars into the plain text and the HTML in one pass, to the clipboard",
            3.0, [&] { return copyOnce(*expanded); },
            [&] { return copyFloorOnce(record.months, record.totals); });
        FixedPathDialogs dialogs;
        dialogs.path = expandDir.filePath(QStringLiteral("schedule.csv"));
        expanded->setExportDialogs(dialogs);
        expanded->exportCsv();
        QFile written(expandDir.filePath(QStringLiteral("schedule.csv")));
        const QByteArray csv = written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
        add(
            "Export CSV, 32,767 months",
            "the same bytes through QSaveFile: a new file, written, synced and renamed over the old", 3.0,
            [&] { return csvOnce(*expanded, feedback); },
            [&] { return csvFloorOnce(expandDir.filePath(QStringLiteral("floor.csv")), csv); });
    }
    add(
        "Load, 1,000,000 lines", "the file read, decoded and cut into its fields", 4.0,
        [&] { return loadOnce(loadDir.propertiesPath(), kMemoryLines); },
        [&] { return loadFloorOnce(loadDir.propertiesPath(), kMemoryLines); });
    add(
        "Paste of 100,000 lines into the property list", "Load of the same 100,000 lines", 3.0,
        [&] { return pasteOnce(startDir, pasted, kLoadLines); },
        [&] { return loadOnce(pasteDir.propertiesPath(), kLoadLines); });
    add(
        "Save, 1,000 rows (cmdSave_Click)", "the same bytes: write, fsync, rename", 1.5,
        [&] { return smallSave.saveOnce(); },
        [&] { return durableWriteOnce(smallSave.dir.path(), smallSave.bytes); });
    add(
        "Save, 100,000 rows (cmdSave_Click)", "the same bytes: write, fsync, rename", 3.0,
        [&] { return bigSave.saveOnce(); },
        [&] { return durableWriteOnce(bigSave.dir.path(), bigSave.bytes); });
    {
        PdfCase pdf;
        add(
            "Export PDF, 32,767 months", "the same rows as one text each on as many PDF pages", 1.0,
            [&] { return pdf.exportOnce(); }, [&] { return pdf.floorOnce(); });
    }
    // Start-up against a hello-world window that links the same libraries and loads
    // the fonts for its one line of text as any window that shows text must; for
    // insight, a plain Qt hello-world that links Qt Widgets alone, and the same
    // controls from stock widgets.
    // A whole process swings by a third from run to run (where the scheduler puts it,
    // how warm the caches are), so nine pairs leave its median anywhere between 1.0x
    // and 1.5x; kStartUpPairs pairs make it stable.
    addPaired(
        std::max(runs, kStartUpPairs), "Start-up, a whole process until Form1's first paint",
        "a hello-world QLabel (\"Hello, world!\") of the same size, linking the same libraries", 1.3,
        [&] {
            return processOnce({QStringLiteral("form1"), startDir.path()});
        },
        [&] { return processOnce({QStringLiteral("hello")}); });
    add(
        "Start-up, a whole process until Form1's first paint",
        "the same hello-world linking Qt Widgets alone (a plain Qt hello-world)", -1,
        [&] {
            return processOnce({QStringLiteral("form1"), startDir.path()});
        },
        [&] { return processOnce({QStringLiteral("hello")}, "quillmere_hello_probe"); });
    // What Qt's own widgets cost for the same controls: three QTableViews over plain
    // models of the same list and five QPushButtons, placed as Form1 places its own.
    add(
        "Start-up, a whole process until Form1's first paint",
        "the same controls from stock widgets (QTableView, QPushButton)", -1,
        [&] {
            return processOnce({QStringLiteral("form1"), startDir.path()});
        },
        [&] {
            return processOnce({QStringLiteral("stock"), startDir.path()});
        });

    // Memory: the peak of a process that starts with a list of 1,000,000 lines,
    // less that of one with an empty list, against the file's size.
    ProgramDir memoryDir, emptyDir;
    const QByteArray million = bigList(kMemoryLines);
    memoryDir.writeProperties(million);
    emptyDir.writeProperties({});
    const long full = loadMemoryChild(memoryDir.path());
    const long empty = loadMemoryChild(emptyDir.path());

    std::cout << "\nRound " << number << ": " << runs << " pairs each (the start-up against the hello-world "
              << std::max(runs, kStartUpPairs) << "), min / median / max in ms\n\n"
              << "| figure | time | floor | floor time | ratio (median of pairs) | budget | verdict |\n"
              << "|---|---:|---|---:|---:|---:|---|\n";
    int missed = 0;
    for (const Budget& b : budgets) {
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
    if (full > 0 && empty > 0) {
        const double fileMb = static_cast<double>(million.size()) / (1024.0 * 1024.0);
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

} // namespace

bool isBudgetsArgument(const char* argument)
{
    return std::strncmp(argument, kBudgetsFlag, std::strlen(kBudgetsFlag)) == 0 ||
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
    int rounds = 3;
    if (argument[std::strlen(kBudgetsFlag)] == '=')
        rounds = std::max(1, std::atoi(argument + std::strlen(kBudgetsFlag) + 1));
    constexpr int kRuns = 9;
    int missedRounds = 0;
    for (int r = 1; r <= rounds; ++r)
        missedRounds += round(r, kRuns) > 0 ? 1 : 0;
    std::cout << "\n"
              << (missedRounds == 0
                      ? "Every budget was met in " + std::to_string(rounds) + " consecutive rounds."
                      : std::to_string(missedRounds) + " of " + std::to_string(rounds) +
                            " rounds missed a budget.")
              << "\n";
    return missedRounds;
}

} // namespace quillmere::bench
