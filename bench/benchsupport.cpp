/*
 * Sets up windows for timing and gives each run a way to tell whether it worked. A loan is written
 * as one line of a property list in a temporary directory, a main window is opened over that
 * directory, and events are pumped until it has painted and gone quiet, so that start-up work
 * stays out of later timings. Messages and beeps collect in the feedback object, where an empty
 * first complaint stands for success.
 */
#include "benchsupport.h"

#include "common/cellvalue.h"
#include "common/gridlayout.h"
#include "grid/grid.h"
#include "loan/loanmath.h"
#include "mainwindow/form1.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QWidget>

#include <cmath>
#include <fstream>

namespace quillmere::bench {

void RecordingFeedback::message(QWidget*, const QString& text)
{
    messages << text;
}

void RecordingFeedback::beep()
{
    ++beeps;
}

void RecordingFeedback::clear()
{
    messages.clear();
    beeps = 0;
}

std::string RecordingFeedback::firstComplaint() const
{
    if (!messages.isEmpty())
        return messages.front().toStdString();
    // A message wins over a beep, even when the beep came first.
    return beeps > 0 ? std::string("a beep") : std::string();
}

ProgramDir::ProgramDir() : m_dir(QDir::tempPath() + QStringLiteral("/quillmere-bench-XXXXXX")) {}

bool ProgramDir::writeProperties(const QByteArray& bytes) const
{
    QFile file(propertiesPath());
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

Loan thirtyYears()
{
    return {250000.0, 4.5, QStringLiteral("30"), 360};
}

Loan longestTerm()
{
    // At 4.5 % a term this long pays interest alone and every month repeats the one
    // before; at 0.1 % the loan is repaid over the term, and every month's balance,
    // interest and capital are amounts of their own, as in a loan of 30 years.
    return {250000.0, 0.1, QStringLiteral("2730.5834"), 32767};
}

Loan fullScheduleTerm()
{
    // 2730.5 years times 12 is 32,766 months, which with the heading row makes 32,767 rows.
    Loan loan = longestTerm();
    loan.years = QStringLiteral("2730.5");
    loan.months = 32766;
    return loan;
}

Loan otherAmount(const Loan& loan)
{
    Loan other = loan;
    // Swaps between two amounts, so repeated calls keep alternating: 250,000 gives 180,000, which
    // gives 250,000 again.
    other.amount = loan.amount == 250000.0 ? 180000.0 : 250000.0;
    return other;
}

QString paymentText(const Loan& loan)
{
    // The term goes in as its typed text, so the months field plays no part here.
    const loan::PaymentResult payment =
        loan::annuityPayment(loan.amount, loan.ratePercent, CellValue(loan.years));
    return FormatAmount(payment.payment);
}

QByteArray propertiesLine(const QString& name, const Loan& loan)
{
    const QStringList fields{name, QString::number(loan.amount, 'f', 0), QString::number(loan.ratePercent),
                             loan.years, paymentText(loan)};
    return fields.join(QLatin1Char('\t')).toUtf8() + "\r\n";
}

void settle()
{
    // Queued flushes post layouts, layouts post paints: a few rounds reach the end.
    for (int round = 0; round < 8; ++round) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // Objects released with deleteLater() need this call, since processEvents() outside a
        // running event loop leaves them pending.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

PaintWatch::PaintWatch(QWidget* widget) : m_widget(widget)
{
    m_widget->installEventFilter(this);
}

PaintWatch::~PaintWatch()
{
    // The pointer is null once the widget has been destroyed.
    if (m_widget)
        m_widget->removeEventFilter(this);
}

bool PaintWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_widget && event->type() == QEvent::Paint)
        m_painted = true;
    // Returning true would swallow the event and the widget would never paint.
    return false;
}

bool waitForPaint(PaintWatch& watch)
{
    // The paint has run to its end once processEvents returns with it noted.
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    // A paint noted earlier ends the wait at once, so call reset() before waiting for another one.
    while (!watch.painted()) {
        if (Clock::now() > deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return true;
}

std::unique_ptr<Form1> openWindow(const ProgramDir& dir, RecordingFeedback& feedback)
{
    auto window = std::make_unique<Form1>(dir.path(), feedback);
    // Installed before show(), so the first paint cannot slip by unseen.
    PaintWatch watch(window.get());
    window->show();
    waitForPaint(watch);
    settle();
    return window;
}

Grid& gridOf(const Form1& window, const char* name)
{
    auto* grid = window.findChild<Grid*>(QLatin1String(name));
    if (!grid)
        qFatal("The main window has no grid named %s", name);
    return *grid;
}

ExpandedWindow::ExpandedWindow()
{
    // The list must be in place before the window opens, because the window reads it while
    // starting.
    dir.writeProperties(propertiesLine(QStringLiteral("Bench Street 1"), longestTerm()));
    window = openWindow(dir, feedback);
    window->setExportDialogs(dialogs);
    window->cmdExpand_Click();
    settle();
}

// Defined here, where Form1 is a complete type, as the unique_ptr needs to delete it. The window
// is the last member and so goes first, while the feedback and dialogs it uses still exist.
ExpandedWindow::~ExpandedWindow() = default;

bool ExpandedWindow::ok() const
{
    // 32,767 months and the heading row make 32,768 rows.
    return feedback.firstComplaint().empty() && gridOf(*window, "GrdResults").rows() > 32767;
}

void enterLoan(Grid& info, const Loan& loan)
{
    // setText() writes to the current cell, so the row and column have to be set before each text.
    info.setRow(kFirstPropertyRow);
    info.setCol(InfoCol::LoanAmount);
    info.setText(QString::number(loan.amount, 'f', 0));
    info.setCol(InfoCol::Rate);
    info.setText(QString::number(loan.ratePercent));
    info.setCol(InfoCol::Years);
    info.setText(loan.years);
    info.setCol(InfoCol::Payment);
    info.setText(paymentText(loan));
}

QByteArray sampleProperties()
{
    QFile file(QStringLiteral(QUILLMERE_SAMPLE_PROPERTIES));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("Cannot read the sample property list %s", QUILLMERE_SAMPLE_PROPERTIES);
    return file.readAll();
}

long peakResidentKb()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            long kb = -1;
            status >> kb;
            return kb;
        }
        // Skips the rest of the line, so the next word read is again a key.
        status.ignore(4096, '\n');
    }
    return -1;
}

} // namespace quillmere::bench
