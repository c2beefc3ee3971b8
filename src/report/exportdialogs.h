#pragma once

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

namespace quillmere {

// The dialogs of the export commands: where to write a file, and the print
// preview. Windows reach them through this one seam, so tests answer them instead
// of blocking on a modal dialog.
class ExportDialogs {
public:
    virtual ~ExportDialogs() = default;

    // The path of a file to write, or the empty text when the user cancels.
    // suggestedName is the file name offered; filter is a QFileDialog filter.
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& suggestedName,
                                 const QString& filter) = 0;

    // Shows the print preview of a document and prints it when the user asks;
    // paint draws the document on the printer it is given.
    virtual void printPreview(QWidget* parent, QPrinter& printer,
                              const std::function<void(QPrinter*)>& paint) = 0;

    // Shows the print dialog and prints the document on the printer chosen there;
    // nothing when the user cancels.
    virtual void print(QWidget* parent, QPrinter& printer, const std::function<void(QPrinter*)>& paint) = 0;

    // QFileDialog, starting in the folder of the last file written (kept with
    // QSettings), QPrintPreviewDialog and QPrintDialog, whose printing to a file
    // starts there too.
    static ExportDialogs& standard();
};

// Where the file dialog of the standard dialogs starts: the suggested name in the
// folder of the last file written; before any, or when that folder is gone, in the
// first folder given (the folder of the property list), else in the user's
// documents folder.
QString exportStartPath(const QString& suggestedName);
void setFirstExportFolder(const QString& folder);
// Remembers the folder of a file written, for the next file dialog.
void rememberExportFolder(const QString& path);

} // namespace quillmere
