#include "report/scheduleexport.h"

#include "common/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace quillmere {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("quillmere", text);
}

} // namespace

ScheduleDocument scheduleDocument(const PropertyTexts& property, const loan::OverviewFigures& figures,
                                  TextTable table)
{
    ScheduleDocument document;
    document.title =
        property.name.isEmpty() ? tr("Repayment schedule") : tr("Repayment schedule: %1").arg(property.name);
    document.inputs = {
        tr("Loan amount: %1").arg(property.loanAmount),
        tr("Rate: %1 %").arg(property.rate),
        tr("Term: %1 years").arg(property.years),
        tr("Payment: %1").arg(property.payment),
    };
    document.figures = loan::overviewLines(figures);
    document.table = std::move(table);
    return document;
}

void writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        throw StorageError(
            tr("%1 could not be written: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    }
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw StorageError(tr("%1 could not be written: %2").arg(QDir::toNativeSeparators(path), reason));
    }
    if (!file.commit()) {
        throw StorageError(
            tr("%1 could not be written: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    }
}

PaintOutcome exportPdf(const QString& path, const ScheduleDocument& document, const PageProgress& progress)
{
    const QString shown = QDir::toNativeSeparators(path);
    QTemporaryFile part(QFileInfo(path).absoluteDir().filePath(
        QStringLiteral(".%1.XXXXXX.part").arg(QFileInfo(path).fileName())));
    if (!part.open()) {
        throw StorageError(tr("%1 could not be written: %2").arg(shown, part.errorString()));
    }
    part.close();

    PaintOutcome outcome = PaintOutcome::Failed;
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(part.fileName());
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                          QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        printer.setDocName(document.title);
        printer.setCreator(QStringLiteral("Quillmere"));
        outcome = paintScheduleDocument(printer, document, progress);
        if (outcome == PaintOutcome::Cancelled) {
            printer.abort();
        }
    }
    if (outcome == PaintOutcome::Cancelled) {
        return outcome;
    }
    if (outcome == PaintOutcome::Failed) {
        throw StorageError(tr("%1 could not be written.").arg(shown));
    }
    // The file gets the permissions of the one it replaces, or those of a new file.
    const QFileInfo old(path);
    QFile::setPermissions(part.fileName(), old.exists()
                                               ? old.permissions()
                                               : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                                     QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther);
    // rename() replaces the old file in one step; QFile::rename would not replace it.
    if (std::rename(QFile::encodeName(part.fileName()).constData(), QFile::encodeName(path).constData()) !=
        0) {
        throw StorageError(
            tr("%1 could not be written: %2").arg(shown, QString::fromLocal8Bit(std::strerror(errno))));
    }
    part.setAutoRemove(false);
    return outcome;
}

} // namespace quillmere
