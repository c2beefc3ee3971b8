// The schedule's way out of the window: the loan overview, CSV, print and PDF.

#include "common/error.h"
#include "common/gridlayout.h"
#include "grid/grid.h"
#include "loan/overview.h"
#include "mainwindow/feedback.h"
#include "mainwindow/form1.h"
#include "mainwindow/gridclipboard.h"
#include "mainwindow/gridmenu.h"
#include "mainwindow/gridundo.h"
#include "report/exportdialogs.h"
#include "report/overviewwindow.h"
#include "report/scheduleexport.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QPrinter>
#include <QProgressDialog>
#include <QUndoStack>

#include <algorithm>

namespace quillmere {

namespace {

// A command of the window, in the schedule's context menu.
QAction* addCommand(QWidget* window, Grid& menuOwner, const char* name, const QString& text,
                    const QKeySequence& shortcut = {})
{
    auto* action = new QAction(text, window);
    action->setObjectName(QLatin1String(name));
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
    }
    window->addAction(action);
    addToGridMenu(menuOwner, GridMenuSection::Other, action);
    return action;
}

// A progress dialog that shows itself only for a job that takes a while, and whose
// Cancel stops the job after the page in hand.
class PageProgressDialog {
public:
    PageProgressDialog(QWidget* parent, const QString& label)
        : m_dialog(label, Form1::tr("Cancel"), 0, 1, parent)
    {
        m_dialog.setObjectName(QStringLiteral("pageProgress"));
        m_dialog.setWindowTitle(QString::fromLatin1(kApplicationTitle));
        m_dialog.setWindowModality(Qt::WindowModal);
        m_dialog.setMinimumDuration(300);
        m_dialog.setAutoReset(false);
        m_dialog.setValue(0);
    }

    bool operator()(int pagesDone, int pageCount)
    {
        if (m_dialog.maximum() != pageCount) {
            m_dialog.setMaximum(pageCount);
        }
        m_dialog.setValue(pagesDone);
        return !m_dialog.wasCanceled();
    }

private:
    QProgressDialog m_dialog;
};

} // namespace

void Form1::createReportActions()
{
    GrdResults->setContextMenuPolicy(Qt::ActionsContextMenu);
    QAction* overview =
        addCommand(this, *GrdResults, "actionOverview", tr("Overview\u2026"), QKeySequence(Qt::Key_F9));
    connect(overview, &QAction::triggered, this, &Form1::showOverview);
    QAction* csv = addCommand(this, *GrdResults, "actionExportCsv", tr("Export CSV\u2026"));
    connect(csv, &QAction::triggered, this, &Form1::exportCsv);
    QAction* print = addCommand(this, *GrdResults, "actionPrint", tr("Print\u2026"), QKeySequence::Print);
    connect(print, &QAction::triggered, this, &Form1::printSchedule);
    QAction* pdf = addCommand(this, *GrdResults, "actionExportPdf", tr("Export PDF\u2026"));
    connect(pdf, &QAction::triggered, this, &Form1::exportPdf);
    connect(&m_undo->stack(), &QUndoStack::indexChanged, this, &Form1::followUndoHistory);

    // Copy and Paste act on the grid that has the focus, one action of each for
    // every grid; Copy Schedule is the window's, in the menus of the schedule and
    // its totals.
    const auto gridCommand = [this](Grid& grid, const char* name, const QString& text,
                                    QKeySequence::StandardKey key) {
        auto* action = new QAction(text, this);
        action->setObjectName(QLatin1String(name) + grid.objectName());
        action->setShortcuts(key);
        action->setShortcutContext(Qt::WidgetShortcut);
        addAction(action);
        addToGridMenu(grid, GridMenuSection::Clipboard, action);
        return action;
    };
    for (Grid* grid : {grdInfo, GrdResults, grdTotals}) {
        QAction* copy = gridCommand(*grid, "actionCopy.", tr("Copy"), QKeySequence::Copy);
        connect(copy, &QAction::triggered, this, [this, grid] { copyCells(*grid); });
    }
    for (Grid* grid : {grdInfo, GrdResults}) {
        QAction* paste = gridCommand(*grid, "actionPaste.", tr("Paste"), QKeySequence::Paste);
        connect(paste, &QAction::triggered, this, [this, grid] { pasteInto(*grid); });
    }
    auto* copySchedule = new QAction(tr("Copy Schedule"), this);
    copySchedule->setObjectName(QStringLiteral("actionCopySchedule"));
    addAction(copySchedule);
    addToGridMenu(*GrdResults, GridMenuSection::Clipboard, copySchedule);
    addToGridMenu(*grdTotals, GridMenuSection::Clipboard, copySchedule);
    connect(copySchedule, &QAction::triggered, this, &Form1::copySchedule);
}

void Form1::copyCells(const Grid& grid)
{
    const QRect cells = grid.selectedCells();
    if (cells.isEmpty()) {
        return;
    }
    QGuiApplication::clipboard()->setMimeData(
        cellsMimeData(cellTexts(grid, cells.top(), cells.bottom(), cells.left(), cells.right()), 0));
}

void Form1::copySchedule()
{
    QGuiApplication::clipboard()->setMimeData(cellsMimeData(ScheduleTexts(*GrdResults, *grdTotals), 1));
}

void Form1::pasteInto(Grid& grid)
{
    const QRect cells = grid.selectedCells();
    const QString text = QGuiApplication::clipboard()->text();
    if (cells.isEmpty() || text.isEmpty()) {
        return;
    }
    try {
        if (&grid == GrdResults) {
            if (cells.left() != ResultsCol::Extra || cells.right() != ResultsCol::Extra) {
                showError(
                    tr("Paste into the schedule goes into its Extra column: select the Extra cell of the "
                       "first month to paste into."));
                return;
            }
            m_undo->run(tr("Paste"), [&] { pasteExtras(grid, cells.top(), text); });
        } else {
            m_undo->run(tr("Paste"), [&] { pasteProperties(grid, cells.top(), cells.left(), text); });
        }
    } catch (const Error& error) {
        showError(error.message());
    }
}

void Form1::runScheduleStep(const std::function<std::shared_ptr<const loan::Schedule>()>& command)
{
    const int before = m_undo->stack().index();
    std::shared_ptr<const loan::Schedule> schedule;
    m_inScheduleStep = true;
    try {
        schedule = command();
    } catch (const Error& error) {
        m_inScheduleStep = false;
        showError(error.message());
    }
    m_inScheduleStep = false;
    // A step pushed is the last of the history: every step after it was dropped
    // when it was pushed. A run that changed no text pushed none.
    const int index = m_undo->stack().index();
    if (index != before) {
        m_scheduleSteps.resize(static_cast<std::size_t>(index));
        m_scheduleSteps[static_cast<std::size_t>(index - 1)] = ScheduleStep{true, schedule};
    }
    setSchedule(std::move(schedule));
}

void Form1::followUndoHistory(int index)
{
    // The screen shows the schedule of the last Expand or Clear step at or below
    // the history's index; steps in between (typing an extra, the property list)
    // leave the schedule's figures as they were.
    if (m_inScheduleStep) {
        return;
    }
    const QUndoStack& stack = m_undo->stack();
    for (int i = std::min(index, static_cast<int>(m_scheduleSteps.size())) - 1; i >= 0; --i) {
        const ScheduleStep& step = m_scheduleSteps[static_cast<std::size_t>(i)];
        const QString text = stack.text(i);
        if (step.recorded && (text == tr("Expand") || text == tr("Clear"))) {
            if (step.schedule != m_schedule) {
                setSchedule(step.schedule);
            }
            return;
        }
    }
    if (m_schedule) {
        setSchedule(nullptr);
    }
}

void Form1::setSchedule(std::shared_ptr<const loan::Schedule> schedule)
{
    m_schedule = std::move(schedule);
    if (m_overview) {
        m_overview->setSchedule(m_schedule);
    }
}

void Form1::showOverview()
{
    if (!m_overview) {
        m_overview = std::make_unique<OverviewWindow>(*m_exportDialogs);
        connect(m_overview.get(), &OverviewWindow::failed, this, &Form1::showError);
        m_overview->setSchedule(m_schedule);
    }
    m_overview->showOverview();
}

void Form1::exportCsv()
{
    const QString path =
        m_exportDialogs->saveFileName(this, tr("Export CSV"), tr("schedule.csv"), tr("CSV files (*.csv)"));
    if (path.isEmpty()) {
        return;
    }
    try {
        writeFileAtomically(path, toCsv(ScheduleTexts(*GrdResults, *grdTotals), scheduleCsvColumns()));
    } catch (const Error& error) {
        showError(error.message());
    }
}

void Form1::printSchedule()
{
    const ScheduleDocument document =
        scheduleDocument(firstPropertyTexts(*grdInfo),
                         m_schedule ? loan::overviewFigures(*m_schedule) : loan::OverviewFigures{},
                         TextTable::copyOf(ScheduleTexts(*GrdResults, *grdTotals)));
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(document.title);
    m_exportDialogs->printPreview(this, printer, [&](QPrinter* target) {
        PageProgressDialog progress(this, tr("Preparing the pages\u2026"));
        if (paintScheduleDocument(*target, document, std::ref(progress)) == PaintOutcome::Cancelled) {
            target->abort();
        }
    });
}

void Form1::exportPdf()
{
    const QString path =
        m_exportDialogs->saveFileName(this, tr("Export PDF"), tr("schedule.pdf"), tr("PDF files (*.pdf)"));
    if (path.isEmpty()) {
        return;
    }
    const ScheduleDocument document =
        scheduleDocument(firstPropertyTexts(*grdInfo),
                         m_schedule ? loan::overviewFigures(*m_schedule) : loan::OverviewFigures{},
                         TextTable::copyOf(ScheduleTexts(*GrdResults, *grdTotals)));
    try {
        PageProgressDialog progress(this, tr("Writing %1\u2026").arg(path));
        quillmere::exportPdf(path, document, std::ref(progress));
    } catch (const Error& error) {
        showError(error.message());
    }
}

} // namespace quillmere
