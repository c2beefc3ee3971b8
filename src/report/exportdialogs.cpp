#include "report/exportdialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSettings>
#include <QStandardPaths>

namespace quillmere {

namespace {

const char kLastFolderKey[] = "export/lastFolder";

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
        QPrintPreviewDialog dialog(&printer, parent);
        dialog.setObjectName(QStringLiteral("printPreview"));
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                         [&paint](QPrinter* target) { paint(target); });
        dialog.exec();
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
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    }
    return QDir(folder).filePath(suggestedName);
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
