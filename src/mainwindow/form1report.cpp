// The schedule's way out of the window: the loan overview, CSV, print and PDF.

#include "common/error.h"

#include "common/gridlayout.h"
#include "document/commands.h"
#include "document/document.h"
#include "document/scheduletexts.h"
#include "grid/grid.h"
#include "loan/overview.h"
#include "mainwindow/feedback.h"
#include "mainwindow/form1.h"
#include "mainwindow/gridclipboard.h"
#include "mainwindow/gridmenu.h"
#include "mainwindow/monthtips.h"
#include "mainwindow/texts.h"
#include "mainwindow/windowundo.h"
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
        : m_dialog(label, mainwindow::tr("&Cancel"), 0, 1, parent)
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
    QAction* overview = addCommand(this, *GrdResults, "actionOverview", mainwindow::tr("Overview\u2026"),
                                   QKeySequence(Qt::Key_F9));
    connect(overview, &QAction::triggered, this, &Form1::showOverview);
    QAction* csv = addCommand(this, *GrdResults, "actionExportCsv", mainwindow::tr("Export CSV\u2026"));
    connect(csv, &QAction::triggered, this, &Form1::exportCsv);
    QAction* print =
        addCommand(this, *GrdResults, "actionPrint", mainwindow::tr("Print\u2026"), QKeySequence::Print);
    connect(print, &QAction::triggered, this, &Form1::printSchedule);
    QAction* pdf = addCommand(this, *GrdResults, "actionExportPdf", mainwindow::tr("Export PDF\u2026"));
    connect(pdf, &QAction::triggered, this, &Form1::exportPdf);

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
        QAction* copy = gridCommand(*grid, "actionCopy.", mainwindow::tr("Copy"), QKeySequence::Copy);
        connect(copy, &QAction::triggered, this, [this, grid] { copyCells(*grid); });
    }
    for (Grid* grid : {grdInfo, GrdResults}) {
        QAction* paste = gridCommand(*grid, "actionPaste.", mainwindow::tr("Paste"), QKeySequence::Paste);
        connect(paste, &QAction::triggered, this, [this, grid] { pasteInto(*grid); });
    }
    auto* copySchedule = new QAction(mainwindow::tr("Copy Schedule"), this);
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
    const ScheduleTexts texts(*m_data);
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
                showError(mainwindow::tr(
                    "Paste into the schedule goes into its Extra column: select the Extra cell of the "
                    "first month to paste into."));
                return;
            }
            m_undo->run(mainwindow::tr("Paste"), [&] { pasteExtras(*m_data, cells.top(), text); });
        } else {
            m_undo->run(mainwindow::tr("Paste"), [&] {
                pasteProperties(*m_data, cells.top() - kFirstPropertyRow, cells.left(), text);
            });
        }
    } catch (const Error& error) {
        showError(error.message());
    }
}

void Form1::showOutOfDate()
{
    const bool outOfDate = scheduleOutOfDate(*m_data);
    // The mark is drawing only: the totals' texts stay as they are.
    QPalette palette = QWidget::palette();
    if (outOfDate) {
        const QColor grey = palette.color(QPalette::Disabled, QPalette::Text);
        palette.setColor(QPalette::Active, QPalette::Text, grey);
        palette.setColor(QPalette::Inactive, QPalette::Text, grey);
    }
    grdTotals->setPalette(palette);
    grdTotals->setToolTip(outOfDate ? mainwindow::tr("Press Expand to bring the schedule up to date")
                                    : QString());
    if (m_overview) {
        m_overview->setOutOfDate(outOfDate);
    }
}

namespace {

// The schedule the overview shows: the record of the last Expand that ran to its end.
std::shared_ptr<const loan::Schedule> overviewSchedule(const Document& document)
{
    const ScheduleSheet& sheet = document.sheet();
    if (!sheet.record()) {
        return nullptr;
    }
    return {sheet.shown, &sheet.shown->schedule};
}

} // namespace

void Form1::documentChanged()
{
    showOutOfDate();
    if (!m_overview) {
        return;
    }
    m_overview->setPropertyName(scheduleName(*m_data));
    if (m_shownRecord != m_data->sheet().record()) {
        m_shownRecord = m_data->sheet().record();
        m_overview->setSchedule(overviewSchedule(*m_data));
    }
}

QDate Form1::scheduleStart() const
{
    return m_data->planOf(m_data->firstId()).start;
}

QString Form1::exportFileName(const QString& suffix) const
{
    // A name holds no folder: a slash would lead the dialog elsewhere.
    QString name = scheduleName(*m_data);
    name.replace(u'/', u'-');
    return name.isEmpty() ? mainwindow::tr("schedule.%1").arg(suffix)
                          : mainwindow::tr("%1 schedule.%2").arg(name, suffix);
}

void Form1::showOverview()
{
    if (!m_overview) {
        m_overview = std::make_unique<OverviewWindow>(*m_exportDialogs);
        m_overview->setListFile(propertiesFilePath(m_listDir));
        connect(m_overview.get(), &OverviewWindow::failed, this, &Form1::showError);
        m_shownRecord = m_data->sheet().record();
        m_overview->setSchedule(overviewSchedule(*m_data));
        m_overview->setPropertyName(scheduleName(*m_data));
        m_overview->setOutOfDate(scheduleOutOfDate(*m_data));
    }
    m_overview->showOverview();
}

void Form1::exportCsv()
{
    const QString path = m_exportDialogs->saveFileName(this, mainwindow::tr("Export CSV"),
                                                       exportFileName(QStringLiteral("csv")),
                                                       mainwindow::tr("CSV files (*.csv)"));
    if (path.isEmpty()) {
        return;
    }
    try {
        const ScheduleTexts texts(*m_data, ScheduleTexts::Form::Plain);
        const DatedRows dated(texts, scheduleStart(), DateForm::Plain);
        saveFile(path, toCsv(dated, dated.csvColumns(scheduleCsvColumns())));
    } catch (const Error& error) {
        showError(error.message());
    }
}

void Form1::printSchedule()
{
    const ScheduleDocument document = scheduleDocument(
        firstPropertyTexts(*m_data),
        m_data->sheet().record() ? loan::overviewFigures(m_data->sheet().record()->schedule)
                                 : loan::OverviewFigures{},
        TextTable::copyOf(DatedRows(ScheduleTexts(*m_data), scheduleStart(), DateForm::Shown)));
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(schedulePageLayout());
    printer.setDocName(document.title);
    m_exportDialogs->printPreview(this, printer, [&](QPrinter* target) { printOn(*target, document); });
}

void Form1::printOn(QPrinter& target, const ScheduleDocument& document)
{
    PageProgressDialog progress(this, mainwindow::tr("Preparing the pages\u2026"));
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
                    mainwindow::tr("The schedule could not be printed to %1: the pages could not be drawn.")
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
            throw StorageError(
                mainwindow::tr("The schedule could not be printed: the printer refused the pages."));
        case PaintOutcome::Done:
            break;
        }
    } catch (const Error& error) {
        showError(error.message());
    }
}

void Form1::exportPdf()
{
    const QString path = m_exportDialogs->saveFileName(this, mainwindow::tr("Export PDF"),
                                                       exportFileName(QStringLiteral("pdf")),
                                                       mainwindow::tr("PDF files (*.pdf)"));
    if (path.isEmpty()) {
        return;
    }
    const ScheduleDocument document = scheduleDocument(
        firstPropertyTexts(*m_data),
        m_data->sheet().record() ? loan::overviewFigures(m_data->sheet().record()->schedule)
                                 : loan::OverviewFigures{},
        TextTable::copyOf(DatedRows(ScheduleTexts(*m_data), scheduleStart(), DateForm::Shown)));
    try {
        PageProgressDialog progress(this, mainwindow::tr("Writing %1\u2026").arg(path));
        quillmere::exportPdf(path, document, std::ref(progress));
    } catch (const Error& error) {
        showError(error.message());
    }
}

} // namespace quillmere
