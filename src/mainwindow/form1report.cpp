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
#include "mainwindow/monthtips.h"
#include "mainwindow/propertyplans.h"
#include "report/exportdialogs.h"
#include "report/overviewwindow.h"
#include "report/scheduleexport.h"
#include "storage/safefile.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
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
        : m_dialog(label, Form1::tr("&Cancel"), 0, 1, parent)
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
    connect(&m_undo->stack(), &QUndoStack::indexChanged, this, &Form1::scheduleChanged);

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

    new MonthTips(*GrdResults, [this] { return scheduleStart(); });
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
    const ScheduleTexts texts(*GrdResults, *grdTotals);
    QGuiApplication::clipboard()->setMimeData(
        cellsMimeData(DatedRows(texts, scheduleStart(), DateForm::Shown), 1));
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

const std::shared_ptr<const loan::Schedule>& Form1::schedule() const
{
    return m_undo->state().schedule;
}

bool Form1::scheduleOutOfDate() const
{
    const std::shared_ptr<const loan::Schedule>& record = schedule();
    if (!record) {
        return false;
    }
    if (grdInfo->rows() <= kFirstPropertyRow) {
        return true;
    }
    for (int c = InfoCol::LoanAmount; c <= InfoCol::Payment; ++c) {
        if (grdInfo->cellText(kFirstPropertyRow, c) != record->inputs.field(c)) {
            return true;
        }
    }
    // The plan as kept; its extras are the Extra cells on screen, compared below.
    const WindowState& state = m_undo->state();
    // The start month changes no figure, but the overview's dates and yearly bars
    // come from the schedule's record.
    static const loan::Plan noPlan;
    const auto kept = state.plans->find(state.scheduleProperty);
    const loan::Plan& plan = kept == state.plans->end() ? noPlan : kept->second;
    if (plan.afterExtra != record->afterExtra || plan.start != record->start ||
        plan.rates != record->rateChanges) {
        return true;
    }
    const QList<GridRow>& rows = GrdResults->allRows();
    const int months = static_cast<int>(rows.size()) - 1;
    if (months != record->extrasShown.size()) {
        return true;
    }
    for (int month = 1; month <= months; ++month) {
        if (rows[month].cell(ResultsCol::Extra) != record->extrasShown[month - 1]) {
            return true;
        }
    }
    return false;
}

void Form1::showOutOfDate()
{
    const bool outOfDate = scheduleOutOfDate();
    // The mark is drawing only: the totals' texts stay as they are.
    QPalette palette = QWidget::palette();
    if (outOfDate) {
        const QColor grey = palette.color(QPalette::Disabled, QPalette::Text);
        palette.setColor(QPalette::Active, QPalette::Text, grey);
        palette.setColor(QPalette::Inactive, QPalette::Text, grey);
    }
    grdTotals->setPalette(palette);
    grdTotals->setToolTip(outOfDate ? tr("Press Expand to bring the schedule up to date") : QString());
    if (m_overview) {
        m_overview->setOutOfDate(outOfDate);
    }
}

void Form1::scheduleChanged()
{
    showOutOfDate();
    if (m_overview) {
        m_overview->setPropertyName(scheduleName());
    }
    if (m_shownSchedule == schedule()) {
        return;
    }
    m_shownSchedule = schedule();
    if (m_overview) {
        m_overview->setSchedule(m_shownSchedule);
    }
}

QString Form1::scheduleName() const
{
    const int row = grdInfo->rowOfId(m_undo->state().scheduleProperty);
    return row >= kFirstPropertyRow ? grdInfo->textMatrix(row, InfoCol::Name).trimmed() : QString();
}

QDate Form1::scheduleStart() const
{
    const WindowState& state = m_undo->state();
    const auto found = state.plans->find(firstPropertyId(*grdInfo));
    return found != state.plans->end() ? found->second.start : QDate();
}

QString Form1::exportFileName(const QString& suffix) const
{
    // A name holds no folder: a slash would lead the dialog elsewhere.
    QString name = scheduleName();
    name.replace(u'/', u'-');
    return name.isEmpty() ? tr("schedule.%1").arg(suffix) : tr("%1 schedule.%2").arg(name, suffix);
}

void Form1::showOverview()
{
    if (!m_overview) {
        m_overview = std::make_unique<OverviewWindow>(*m_exportDialogs);
        m_overview->setListFile(propertiesFilePath(m_listDir));
        connect(m_overview.get(), &OverviewWindow::failed, this, &Form1::showError);
        m_overview->setSchedule(schedule());
        m_overview->setPropertyName(scheduleName());
        m_overview->setOutOfDate(scheduleOutOfDate());
    }
    m_overview->showOverview();
}

void Form1::exportCsv()
{
    const QString path = m_exportDialogs->saveFileName(
        this, tr("Export CSV"), exportFileName(QStringLiteral("csv")), tr("CSV files (*.csv)"));
    if (path.isEmpty()) {
        return;
    }
    try {
        const ScheduleTexts texts(*GrdResults, *grdTotals, ScheduleTexts::Form::Plain);
        const DatedRows dated(texts, scheduleStart(), DateForm::Plain);
        writeFileAtomically(path, toCsv(dated, dated.csvColumns(scheduleCsvColumns())));
    } catch (const Error& error) {
        showError(error.message());
    }
}

void Form1::printSchedule()
{
    const ScheduleDocument document =
        scheduleDocument(firstPropertyTexts(*grdInfo),
                         schedule() ? loan::overviewFigures(*schedule()) : loan::OverviewFigures{},
                         TextTable::copyOf(DatedRows(ScheduleTexts(*GrdResults, *grdTotals), scheduleStart(),
                                                     DateForm::Shown)));
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(schedulePageLayout());
    printer.setDocName(document.title);
    m_exportDialogs->printPreview(this, printer, [&](QPrinter* target) { printOn(*target, document); });
}

void Form1::printOn(QPrinter& target, const ScheduleDocument& document)
{
    PageProgressDialog progress(this, tr("Preparing the pages\u2026"));
    try {
        // Printing to a file goes through the program's one writer, like Export
        // PDF: the old file stays whole until every page is drawn and on the disk.
        if (target.outputFormat() == QPrinter::PdfFormat && !target.outputFileName().isEmpty()) {
            const QString path = target.outputFileName();
            if (const QString refusal = writeRefusal(resolveLinks(path)); !refusal.isEmpty()) {
                throw FileWriteError(FileWriteError::Stage::Refused, path, refusal, true);
            }
            PaintOutcome outcome = PaintOutcome::Failed;
            const QByteArray bytes = pdfBytes(document, target.pageLayout(), outcome, std::ref(progress));
            if (outcome == PaintOutcome::Failed) {
                throw StorageError(
                    tr("The schedule could not be printed to %1: the pages could not be drawn.")
                        .arg(QDir::toNativeSeparators(path)));
            }
            if (outcome == PaintOutcome::Done) {
                saveFile(path, bytes);
            }
            return;
        }
        switch (paintScheduleDocument(target, document, std::ref(progress))) {
        case PaintOutcome::Cancelled:
            target.abort();
            break;
        case PaintOutcome::Failed:
            throw StorageError(tr("The schedule could not be printed: the printer refused the pages."));
        case PaintOutcome::Done:
            break;
        }
    } catch (const Error& error) {
        showError(error.message());
    }
}

void Form1::exportPdf()
{
    const QString path = m_exportDialogs->saveFileName(
        this, tr("Export PDF"), exportFileName(QStringLiteral("pdf")), tr("PDF files (*.pdf)"));
    if (path.isEmpty()) {
        return;
    }
    const ScheduleDocument document =
        scheduleDocument(firstPropertyTexts(*grdInfo),
                         schedule() ? loan::overviewFigures(*schedule()) : loan::OverviewFigures{},
                         TextTable::copyOf(DatedRows(ScheduleTexts(*GrdResults, *grdTotals), scheduleStart(),
                                                     DateForm::Shown)));
    try {
        PageProgressDialog progress(this, tr("Writing %1\u2026").arg(path));
        quillmere::exportPdf(path, document, std::ref(progress));
    } catch (const Error& error) {
        showError(error.message());
    }
}

} // namespace quillmere
