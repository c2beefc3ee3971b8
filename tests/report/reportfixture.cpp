/*
 * Test doubles that record each dialog call and send print output to a PDF file, plus a reader
 * that turns such a file back into text; a test sets the answer and the PDF path before it
 * triggers the command.
 */
#include "reportfixture.h"

#include <QPrinter>
#include <QProcess>

#include <gtest/gtest.h>

namespace quillmere::test {

QString FakeExportDialogs::saveFileName(QWidget*, const QString& caption, const QString& suggestedName,
                                        const QString&)
{
    captions.append(caption);
    suggestions.append(suggestedName);
    return answer;
}

void FakeExportDialogs::printPreview(QWidget*, QPrinter& printer, const std::function<void(QPrinter*)>& paint)
{
    ++previews;
    // Set explicitly, so the output is PDF even when the name in printedPdf has no .pdf ending.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printedPdf);
    paint(&printer);
}

void FakeExportDialogs::print(QWidget*, QPrinter& printer, const std::function<void(QPrinter*)>& paint)
{
    ++prints;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printedPdf);
    paint(&printer);
}

QStringList pdfPages(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // Also false when pdftotext cannot be started; the failure doesn't stop the test, so callers
    // check the page count before indexing.
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed on " << path.toStdString() << ": "
                      << process.readAllStandardError().toStdString();
        return {};
    }
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(u'\f');
    // A form feed ends each page, so "A\fB\f" splits into "A", "B" and "", and only that last
    // piece goes.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

} // namespace quillmere::test
