/*
 * Gathers a schedule's texts, figures and table into a ScheduleDocument and turns that into the
 * bytes of a PDF file. The overload that takes a Document builds on the one that takes ready
 * texts, then adds the contract and bank lines and the marks for extras. exportPdf draws through
 * pdfBytes into memory first and hands the finished bytes to saveFile last, so the file at the
 * path is not touched while pages are still being drawn. The outcome travels beside the bytes,
 * because empty bytes alone do not tell a cancelled drawing from a failed one.
 */
#include "report/scheduleexport.h"

#include "common/error.h"
#include "document/document.h"
#include "loan/contract.h"
#include "report/texts.h"
#include "storage/safefile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

namespace quillmere {

namespace {

} // namespace

ScheduleDocument scheduleDocument(const PropertyTexts& property, const loan::OverviewFigures& figures,
                                  TextTable table)
{
    ScheduleDocument document;
    document.title = property.name.isEmpty() ? report::tr("Repayment schedule")
                                             : report::tr("Repayment schedule: %1").arg(property.name);
    document.inputs = {
        report::tr("Loan amount: %1").arg(property.loanAmount),
        report::tr("Rate: %1 %").arg(property.rate),
        report::tr("Term: %1 years").arg(property.years),
        report::tr("Payment: %1").arg(property.payment),
    };
    document.figures = loan::overviewLines(figures);
    document.table = std::move(table);
    return document;
}

ScheduleDocument scheduleDocument(const Document& document)
{
    const ScheduleRecord* record = document.sheet().record();
    const ScheduleTexts texts(document);
    // Without a record the overview gets default figures, and the contract and bank lines below
    // are left out, since both are computed from the record's schedule.
    ScheduleDocument printed = scheduleDocument(
        firstPropertyTexts(document),
        record ? loan::overviewFigures(record->schedule) : loan::OverviewFigures{},
        TextTable::copyOf(DatedRows(texts, document.planOf(document.firstId()).start, DateForm::Shown)));
    if (record) {
        printed.figures += loan::contractLines(loan::contractFigures(record->schedule));
        printed.figures += loan::bankLines(record->schedule);
    }
    // The mark and its note are set only when there are rows to mark; otherwise both stay empty.
    printed.markedRows = texts.notAppliedRows();
    if (!printed.markedRows.empty()) {
        printed.mark = ScheduleTexts::notAppliedMark();
        printed.markNote = texts.notAppliedNote();
    }
    return printed;
}

QByteArray pdfBytes(const ScheduleDocument& document, const QPageLayout& layout, PaintOutcome& outcome,
                    const PageProgress& progress)
{
    QBuffer buffer;
    // The inner block ends the writer's life before the buffer is read, and before the buffer it
    // writes into is destroyed.
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(1200);
        writer.setPageLayout(layout);
        writer.setTitle(document.title);
        writer.setCreator(QStringLiteral("Quillmere"));
        outcome = paintScheduleDocument(writer, document, progress);
    }
    // A cancelled or failed drawing may have left the first pages in the buffer; they are dropped
    // here.
    return outcome == PaintOutcome::Done ? buffer.data() : QByteArray();
}

QPageLayout schedulePageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
}

PaintOutcome exportPdf(const QString& path, const ScheduleDocument& document, const PageProgress& progress,
                       const SaveFileOptions& options)
{
    // A file that cannot be written is refused before the pages are drawn.
    if (const QString refusal = writeRefusal(resolveLinks(path)); !refusal.isEmpty()) {
        throw FileWriteError(FileWriteError::Stage::Refused, path, refusal, true);
    }
    PaintOutcome outcome = PaintOutcome::Failed;
    const QByteArray bytes = pdfBytes(document, schedulePageLayout(), outcome, progress);
    if (outcome == PaintOutcome::Cancelled) {
        return outcome;
    }
    if (outcome == PaintOutcome::Failed) {
        throw StorageError(
            report::tr("%1 could not be written: the pages could not be drawn. It was not changed.")
                .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())));
    }
    saveFile(path, bytes, options);
    return outcome;
}

} // namespace quillmere
