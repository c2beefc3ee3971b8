#include "report/exportdialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSettings>
#include <QStandardPaths>

namespace quillmere {

namespace {

const char kLastFolderKey[] = "export/lastFolder";

QString& firstFolder()
{
    static QString folder;
    return folder;
}

// The print dialog's printing to a file offers a file in the export folder, not in
// the folder the program was started from (where there are printers, the dialog
// keeps its own choice), and a file printed to is remembered as an export is.
void offerPrintFile(QPrinter& printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty()) {
        const QString name = printer.docName().isEmpty() ? QStringLiteral("print") : printer.docName();
        printer.setOutputFileName(exportStartPath(name + QStringLiteral(".pdf")));
    }
}

void rememberPrintFile(const QPrinter& printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        rememberExportFolder(printer.outputFileName());
    }
}

class StandardExportDialogs final : public ExportDialogs {
public:
    QString saveFileName(QWidget* parent, const QString& caption, const QString& suggestedName,
                         const QString& filter) override
    {
        QString path = QFileDialog::getSaveFileName(parent, caption, exportStartPath(suggestedName), filter);
        if (!path.isEmpty()) {
            rememberExportFolder(path);
        }
        return path;
    }

    void printPreview(QWidget* parent, QPrinter& printer,
                      const std::function<void(QPrinter*)>& paint) override
    {
        // The preview draws on the printer it prints with: a file name set now would
        // have each page drawn written to it.
        QPrintPreviewDialog dialog(&printer, parent);
        dialog.setObjectName(QStringLiteral("printPreview"));
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                         [&paint](QPrinter* target) { paint(target); });
        if (dialog.exec() == QDialog::Accepted) {
            rememberPrintFile(printer);
        }
    }

    void print(QWidget* parent, QPrinter& printer, const std::function<void(QPrinter*)>& paint) override
    {
        offerPrintFile(printer);
        QPrintDialog dialog(&printer, parent);
        dialog.setObjectName(QStringLiteral("printDialog"));
        if (dialog.exec() == QDialog::Accepted) {
            rememberPrintFile(printer);
            paint(&printer);
        }
    }
};

QSettings settings()
{
    return QSettings(QStringLiteral("Quillmere"), QStringLiteral("Quillmere"));
}

} // namespace

QString exportStartPath(const QString& suggestedName)
{
    QString folder = settings().value(QLatin1String(kLastFolderKey)).toString();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        folder = firstFolder();
    }
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    }
    return QDir(folder).filePath(suggestedName);
}

void setFirstExportFolder(const QString& folder)
{
    firstFolder() = folder;
}

void rememberExportFolder(const QString& path)
{
    settings().setValue(QLatin1String(kLastFolderKey), QFileInfo(path).absolutePath());
}

ExportDialogs& ExportDialogs::standard()
{
    static StandardExportDialogs dialogs;
    return dialogs;
}

} // namespace quillmere
