#pragma once

#include "report/exportdialogs.h"
#include "support/coresupport.h"
#include "support/printers.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <ostream>

namespace quillmere::test {

// Answers the export dialogs as a user would: the file dialog with a path set in
// advance (the empty text cancels), the print preview and the print dialog by
// printing the document into a PDF file, so a test can read what would have gone
// to the printer.
class FakeExportDialogs : public ExportDialogs {
public:
    QString saveFileName(QWidget* parent, const QString& caption, const QString& suggestedName,
                         const QString& filter) override;
    void printPreview(QWidget* parent, QPrinter& printer,
                      const std::function<void(QPrinter*)>& paint) override;
    void print(QWidget* parent, QPrinter& printer, const std::function<void(QPrinter*)>& paint) override;

    QString answer;          // the path the file dialog returns
    QString printedPdf;      // where the print preview's printer writes
    QStringList captions;    // of every file dialog shown
    QStringList suggestions; // the file names they offered
    int previews = 0;
    int prints = 0; // print dialogs
};

// The text of a PDF file by pdftotext, its pages cut at form feeds.
QStringList pdfPages(const QString& path);

} // namespace quillmere::test
