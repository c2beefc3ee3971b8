#include "storage/propertiesfile.h"

#include "common/error.h"
#include "grid/grid.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace quillmere {

QString propertiesFilePath(const QString& programDir)
{
    return QDir(programDir).filePath(QStringLiteral("properties.txt"));
}

// A first reader and writer: UTF-8 only, replaced by the full storage code.
LoadResult loadProperties(Grid& info, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw StorageError(QStringLiteral("%1 could not be opened: %2").arg(path, file.errorString()));
    const QString text = QString::fromUtf8(file.readAll());
    LoadResult result{0, TextEncoding::Utf8};
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            info.addItem(QLatin1Char('\t') + line);
            ++result.lineCount;
            line.clear();
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else {
            line += c;
        }
    }
    if (!line.isEmpty()) {
        info.addItem(QLatin1Char('\t') + line);
        ++result.lineCount;
    }
    return result;
}

void saveProperties(const Grid& info, const QString& path, TextEncoding, const SaveFileFactory&)
{
    QByteArray bytes;
    const int last = info.rows() - 1;
    for (int r = 1; r <= last; ++r) {
        if (info.textMatrix(r, 1).isEmpty())
            continue;
        QStringList fields;
        for (int c = 1; c <= 5; ++c)
            fields << info.textMatrix(r, c);
        bytes += fields.join(QLatin1Char('\t')).toUtf8() + "\r\n";
    }
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw StorageError(QStringLiteral("%1 could not be saved: %2").arg(path, file.errorString()));
}

} // namespace quillmere
