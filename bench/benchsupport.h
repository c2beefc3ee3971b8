#pragma once

// What the figures of the benchmark share: a program directory of its own, a
// main window that records its messages instead of showing them, the loans the
// figures expand, and the ways to wait for the event loop and for a first paint.

#include "mainwindow/feedback.h"
#include "report/exportdialogs.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QPrinter>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <QWidget>

namespace quillmere {
class Form1;
class Grid;
} // namespace quillmere

namespace quillmere::bench {

using Clock = std::chrono::steady_clock;

inline double secondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// Answers the file dialog with a path set in advance.
class FixedPathDialogs : public ExportDialogs {
public:
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override { return path; }
    void printPreview(QWidget*, QPrinter&, const std::function<void(QPrinter*)>&) override {}
    void print(QWidget*, QPrinter&, const std::function<void(QPrinter*)>&) override {}
    QString path;
};

// Records what the window would have shown or sounded, so no modal box waits for a
// user who is not there.
class RecordingFeedback : public UserFeedback {
public:
    void message(QWidget* parent, const QString& text) override;
    void beep() override;
    void clear();
    // The first message since the last clear(), or "a beep", or an empty string.
    std::string firstComplaint() const;

    QStringList messages;
    int beeps = 0;
};

// A program directory of its own, removed with the object.
class ProgramDir {
public:
    ProgramDir();
    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    QString propertiesPath() const { return filePath(QStringLiteral("properties.txt")); }
    bool writeProperties(const QByteArray& bytes) const;

private:
    QTemporaryDir m_dir;
};

// The first property row's loan, as the properties file holds it.
struct Loan {
    double amount;
    double ratePercent;
    QString years; // as typed, so 2730.5834 gives 32,767 months
    int months;
};

// 250,000 at 4.5 % over 30 years: 360 months.
Loan thirtyYears();
// 250,000 at 0.1 % over the longest term Expand accepts: 2730.5834 years, 32,767
// months, repaid over the term.
Loan longestTerm();
// The same over 2730.5 years, 32,766 months: leaves the schedule at 32,767 rows,
// the most that a further Expand rewrites in full.
Loan fullScheduleTerm();
// A loan of another amount over the same term, so a rewrite changes every text.
Loan otherAmount(const Loan& loan);

// The annuity payment of the loan in FormatAmount form, as Calculate Payment writes it.
QString paymentText(const Loan& loan);
// One line of the properties file with the loan and its payment, CR LF at its end.
QByteArray propertiesLine(const QString& name, const Loan& loan);

// Handles every pending event, the grids' batched updates and the paints they
// cause included, until nothing more is pending.
void settle();

// Notes when a widget is painted.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* widget);
    ~PaintWatch() override;
    bool painted() const { return m_painted; }
    void reset() { m_painted = false; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_widget; // may go before the watch
    bool m_painted = false;
};

// Handles events until the watched widget has been painted; false when no paint
// came within the time allowed.
bool waitForPaint(PaintWatch& watch);

// A main window over the program directory, shown and painted once, every event
// it left pending handled.
std::unique_ptr<Form1> openWindow(const ProgramDir& dir, RecordingFeedback& feedback);

Grid& gridOf(const Form1& window, const char* name);

// A window that shows the expanded 32,767-month schedule, its export dialogs
// answered with dialogs.path.
struct ExpandedWindow {
    ExpandedWindow();
    ~ExpandedWindow();
    ExpandedWindow(const ExpandedWindow&) = delete;
    ExpandedWindow& operator=(const ExpandedWindow&) = delete;
    bool ok() const;

    ProgramDir dir;
    RecordingFeedback feedback;
    FixedPathDialogs dialogs;
    std::unique_ptr<Form1> window;
};

// Writes the loan into the first property row, as typing would leave it.
void enterLoan(Grid& info, const Loan& loan);

// The sample property list shipped with the program.
QByteArray sampleProperties();

// Peak resident memory of this process so far, in kB (VmHWM); -1 when unknown.
long peakResidentKb();

} // namespace quillmere::bench
