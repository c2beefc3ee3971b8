// The schedule's way out of the window: the loan overview, CSV, print and PDF.

#include "common/cellvalue.h"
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

// A progress dialog that shows itself only for a job that takes a while, and whose
// Cancel stops the job after the page in hand.
class PageProgressDialog {
public:
    // The maximum of 1 only holds the place until the first call of operator() brings the real
    // page count.
    PageProgressDialog(QWidget* parent, const QString& label)
        : m_dialog(label, mainwindow::tr("&Cancel"), 0, 1, parent)
    {
        m_dialog.setObjectName(QStringLiteral("pageProgress"));
        m_dialog.setWindowTitle(QString::fromLatin1(kApplicationTitle));
        // With a window-modal dialog, setValue lets Qt process events. That is how a click on
        // Cancel is noticed while the pages are drawn in one long call.
        m_dialog.setWindowModality(Qt::WindowModal);
        m_dialog.setMinimumDuration(300);
        // Otherwise reaching the maximum would reset and hide the dialog, although work may still
        // follow the last page.
        m_dialog.setAutoReset(false);
        m_dialog.setValue(0);
    }

    // Called by the painting code as pages are done: a call with 3 and 10 sets the maximum to 10
    // and the bar to 3. True means go on, false means Cancel was pressed. Callers pass the object
    // through std::ref, since the dialog it holds cannot be copied.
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

// Each command becomes an action that calls a Form1 method without arguments and joins the
// schedule's context menu, in the order of the calls below.
void Form1::createReportActions()
{
    // The schedule's way out, in its context menu.
    const auto command = [this](const char* name, const QString& text, const QList<QKeySequence>& keys,
                                void (Form1::*run)()) {
        QAction* action = addCommand(name, text, keys);
        connect(action, &QAction::triggered, this, run);
        addToGridMenu(*GrdResults, GridMenuSection::Other, action);
        return action;
    };
    command("actionOverview", mainwindow::tr("Overview\u2026"), {QKeySequence(Qt::Key_F9)},
            &Form1::showOverview);
    command("actionExportCsv", mainwindow::tr("Export CSV\u2026"), {}, &Form1::exportCsv);
    // The platform's own Print keys are used, which may be several or none.
    command("actionPrint", mainwindow::tr("Print\u2026"), QKeySequence::keyBindings(QKeySequence::Print),
            &Form1::printSchedule);
    command("actionPrintPreview", mainwindow::tr("Print Preview\u2026"), {}, &Form1::previewSchedule);
    command("actionExportPdf", mainwindow::tr("Export PDF\u2026"), {}, &Form1::exportPdf);

    // The start is asked for through a function and not handed over as a date, so a later change
    // of the plan's start can be seen.
    new MonthTips(*GrdResults, [this] { return scheduleStart(); });
}

void Form1::copyCells(const Grid& grid)
{
    const QRect cells = grid.selectedCells();
    if (cells.isEmpty()) {
        return;
    }
    // The clipboard takes ownership of the new data. QRect's bottom and right are the last cells
    // inside the selection: rows 2 to 4 have top 2 and bottom 4. No row counts as a header here,
    // unlike in copySchedule.
    QGuiApplication::clipboard()->setMimeData(
        cellsMimeData(cellTexts(grid, cells.top(), cells.bottom(), cells.left(), cells.right()), 0));
}

void Form1::copySchedule()
{
    const ScheduleTexts texts(*m_data);
    QGuiApplication::clipboard()->setMimeData(
        cellsMimeData(DatedRows(texts, scheduleStart(), DateForm::Shown), 1));
}

// Only the top left of the selection says where the paste begins; how far it reaches is left to
// the paste functions. An empty selection or clipboard does nothing.
void Form1::pasteInto(Grid& grid)
{
    const QRect cells = grid.selectedCells();
    const QString text = QGuiApplication::clipboard()->text();
    if (cells.isEmpty() || text.isEmpty()) {
        return;
    }
    try {
        // The grids are told apart by address, and one that is not the schedule is treated as the
        // property list.
        if (&grid == GrdResults) {
            if (cells.left() != ResultsCol::Extra || cells.right() != ResultsCol::Extra) {
                showError(mainwindow::tr(
                    "Paste into the schedule goes into its Extra column: select the Extra cell of the "
                    "first month to paste into."));
                return;
            }
            // The schedule's header is row 0, so the top row is already the month number.
            m_undo->run(mainwindow::tr("Paste"), [&] { pasteExtras(*m_data, cells.top(), text); });
        } else {
            m_undo->run(mainwindow::tr("Paste"), [&] {
                // Grid rows become list positions: the row kFirstPropertyRow gives 0.
                pasteProperties(*m_data, cells.top() - kFirstPropertyRow, cells.left(), text);
            });
        }
    } catch (const Error& error) {
        showError(error.message());
    }
}

// The palette starts from the window's own each time, so the grey disappears by itself once the
// schedule is up to date. The overview, if it has been made, gets the same state.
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
    // Without a record the result is null and shown is not dereferenced. Otherwise the returned
    // pointer aims at the schedule inside shown but shares ownership of shown itself, so the
    // schedule lives as long as the overview holds it.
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
    // The schedule is handed over only when the record is another one than last time; a mere
    // change of name or of the out-of-date state does not set it again.
    if (m_shownRecord != m_data->sheet().record()) {
        m_shownRecord = m_data->sheet().record();
        m_overview->setSchedule(overviewSchedule(*m_data));
    }
}

QDate Form1::scheduleStart() const
{
    return m_data->planOf(m_data->firstId()).start;
}

SaveFileOptions Form1::newExportOptions() const
{
    // An export made anew is no more readable by others than the list.
    SaveFileOptions options;
    options.newFileModeOf = propertiesFilePath(m_listDir);
    return options;
}

QString Form1::exportFileName(const QString& suffix) const
{
    // No folder, control or direction character, and short enough for any file system.
    const QString name = fileNameOfProperty(scheduleName(*m_data));
    // A property named Elm and the suffix csv give "Elm schedule.csv"; an empty name gives
    // "schedule.csv". Both texts go in with one arg call, so a %2 within the name is not replaced.
    return name.isEmpty() ? mainwindow::tr("schedule.%1").arg(suffix)
                          : mainwindow::tr("%1 schedule.%2").arg(name, suffix);
}

void Form1::showOverview()
{
    if (!m_overview) {
        m_overview = std::make_unique<OverviewWindow>(*m_exportDialogs);
        m_overview->setListFile(propertiesFilePath(m_listDir));
        connect(m_overview.get(), &OverviewWindow::failed, this, &Form1::showError);
        // Must be recorded together with the schedule set below, since documentChanged compares
        // against it. Until the window exists documentChanged returns early, so the first state is
        // set here in full.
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
        // The texts are built only after a file was chosen, and in the plain form for both cells
        // and dates.
        const ScheduleTexts texts(*m_data, ScheduleTexts::Form::Plain);
        const DatedRows dated(texts, scheduleStart(), DateForm::Plain);
        saveFile(path, toCsv(dated, dated.csvColumns(scheduleCsvColumns())), newExportOptions());
    } catch (const Error& error) {
        showError(error.message());
    }
}

ScheduleDocument Form1::printedSchedule() const
{
    return scheduleDocument(*m_data);
}

void Form1::printSchedule()
{
    const ScheduleDocument document = printedSchedule();
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(schedulePageLayout());
    printer.setDocName(document.title);
    m_exportDialogs->print(this, printer, [&](QPrinter* target) { printOn(*target, document); });
}

// Uses the same page layout and the same printOn as printSchedule, so the preview is drawn by the
// code that prints.
void Form1::previewSchedule()
{
    const ScheduleDocument document = printedSchedule();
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
            // The target is checked before any page is drawn, so a refused path does not cost the
            // user the whole run. An empty refusal means the write may go ahead.
            if (const QString refusal = writeRefusal(resolveLinks(path)); !refusal.isEmpty()) {
                throw FileWriteError(FileWriteError::Stage::Refused, path, refusal, true);
            }
            // Starts as Failed and is set by pdfBytes through the reference. Failed throws, Done
            // saves, and Cancelled does neither, which leaves an existing file untouched.
            PaintOutcome outcome = PaintOutcome::Failed;
            const QByteArray bytes = pdfBytes(document, target.pageLayout(), outcome, std::ref(progress));
            if (outcome == PaintOutcome::Failed) {
                throw StorageError(
                    mainwindow::tr("The schedule could not be printed to %1: the pages could not be drawn.")
                        .arg(QDir::toNativeSeparators(path)));
            }
            if (outcome == PaintOutcome::Done) {
                saveFile(path, bytes, newExportOptions());
            }
            // The file is finished here; going on would paint the pages a second time through the
            // printer.
            return;
        }
        switch (paintScheduleDocument(target, document, std::ref(progress))) {
        case PaintOutcome::Cancelled:
            // Drops the print job, so that Cancel does not leave the pages drawn so far to be
            // printed.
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
    const ScheduleDocument document = printedSchedule();
    try {
        // Declared inside the try so that an exception destroys the progress dialog before the
        // handler shows its message.
        PageProgressDialog progress(this, mainwindow::tr("Writing %1\u2026").arg(path));
        // Qualified because the member of the same name would otherwise hide the function that
        // writes the file.
        quillmere::exportPdf(path, document, std::ref(progress), newExportOptions());
    } catch (const Error& error) {
        showError(error.message());
    }
}

} // namespace quillmere
