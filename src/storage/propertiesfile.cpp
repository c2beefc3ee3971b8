#include "storage/propertiesfile.h"

#include "common/error.h"
#include "grid/grid.h"
#include "storage/propertiesformat.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace quillmere {

namespace {

// A reason as a sentence of its own: capitalised and with a full stop.
QString sentence(const QString& reason)
{
    QString text = reason.trimmed();
    if (text.isEmpty())
        return QCoreApplication::translate("quillmere", "The system gave no reason.");
    text[0] = text[0].toUpper();
    if (!text.endsWith(u'.') && !text.endsWith(u'!') && !text.endsWith(u'?'))
        text += u'.';
    return text;
}

QString shownPath(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

StorageError readError(const QString& path, const QString& reason, const QString& consequence = {})
{
    QString text = QCoreApplication::translate("quillmere", "The property list could not be read from %1: %2")
                       .arg(shownPath(path), sentence(reason));
    if (!consequence.isEmpty())
        text += u' ' + consequence;
    return StorageError(text);
}

StorageError saveError(const QString& path, const QString& reason, bool fileExisted)
{
    const QString consequence =
        fileExisted ? QCoreApplication::translate("quillmere", "The file on disk was not changed.")
                    : QCoreApplication::translate("quillmere", "No file was written.");
    return StorageError(
        QCoreApplication::translate("quillmere", "The property list could not be saved to %1: %2 %3")
            .arg(shownPath(path), sentence(reason), consequence));
}

QString notAFileReason(const QFileInfo& file)
{
    if (file.isDir())
        return QCoreApplication::translate("quillmere", "It is a folder, not a file.");
    return QCoreApplication::translate("quillmere",
                                       "It is not an ordinary file but a pipe, a socket or a device.");
}

QString linesReadBeforeError(int lines)
{
    if (lines == 0)
        return QCoreApplication::translate("quillmere", "No property was read.");
    if (lines == 1)
        return QCoreApplication::translate("quillmere", "Only the first property was read.");
    return QCoreApplication::translate("quillmere", "Only the first %1 properties were read.").arg(lines);
}

// Writes all of the bytes, a piece at a time, stopping at the first piece the
// device does not take whole.
bool writeAll(QIODevice& device, const QByteArray& bytes)
{
    constexpr qsizetype kPiece = qsizetype(1) << 20;
    for (qsizetype done = 0; done < bytes.size();) {
        const qsizetype piece = std::min(kPiece, bytes.size() - done);
        if (device.write(bytes.constData() + done, piece) != piece)
            return false;
        done += piece;
    }
    return true;
}

} // namespace

QString propertiesFilePath(const QString& programDir)
{
    return QDir(programDir).filePath(QStringLiteral("properties.txt"));
}

LoadResult loadProperties(Grid& info, const QString& path)
{
    // The kind of file is settled before it is opened: opening a named pipe would
    // wait until some other program writes to it.
    const QFileInfo file(path);
    if (file.isSymLink() && !file.exists()) {
        throw readError(path,
                        QCoreApplication::translate("quillmere", "It is a link to %1, which does not exist.")
                            .arg(QDir::toNativeSeparators(file.symLinkTarget())));
    }
    if (file.exists() && !file.isFile())
        throw readError(path, notAFileReason(file));
    QFile device(path);
    if (!device.open(QIODevice::ReadOnly))
        throw readError(path, device.errorString());
    return readProperties(info, device, path);
}

LoadResult readProperties(Grid& info, QIODevice& device, const QString& path)
{
    QByteArray bytes;
    if (!device.isSequential())
        bytes.reserve(device.size());
    constexpr qint64 kPiece = qint64(1) << 20;
    QByteArray piece(kPiece, Qt::Uninitialized);
    for (;;) {
        const qint64 got = device.read(piece.data(), kPiece);
        if (got < 0) {
            // The whole lines read so far stay in the list, as they would had the
            // file been read line by line.
            const LoadResult partial =
                appendPropertyRows(info, QByteArrayView(bytes).first(endOfLastLineEnd(bytes)));
            throw PartialReadError(
                readError(path, device.errorString(), linesReadBeforeError(partial.lineCount)).message(),
                partial.encoding);
        }
        if (got == 0)
            break;
        bytes.append(piece.constData(), got);
    }
    return appendPropertyRows(info, bytes);
}

void saveProperties(const Grid& info, const QString& path, TextEncoding encoding,
                    const SaveFileFactory& openFile)
{
    // The file is replaced by renaming a new one over it, which would go through a
    // read-only file as if it were not; so its write permission is tested here,
    // and holds for every user, the system administrator included.
    const QFileInfo target(path);
    const bool existed = target.exists();
    if (existed && !target.isFile())
        throw saveError(path, notAFileReason(target), existed);
    if (existed && !target.permissions().testFlag(QFileDevice::WriteOwner))
        throw saveError(path, QCoreApplication::translate("quillmere", "The file is read-only."), existed);

    QByteArray bytes;
    try {
        bytes = encodePropertyList(info, encoding);
    } catch (const UnencodableTextError& error) {
        throw saveError(path, error.message(), existed);
    }

    std::unique_ptr<QSaveFile> file = openFile ? openFile(path) : nullptr;
    if (!file)
        file = std::make_unique<QSaveFile>(path);
    // Never fall back to writing the file in place: a failure part-way would leave it cut short.
    file->setDirectWriteFallback(false);
    if (!file->open(QIODevice::WriteOnly))
        throw saveError(path, file->errorString(), existed);
    if (!writeAll(*file, bytes) || !file->flush()) {
        // The temporary file is removed when the QSaveFile goes without a commit.
        const QString reason = file->errorString();
        file->cancelWriting();
        throw saveError(path, reason, existed);
    }
    if (!file->commit())
        throw saveError(path, file->errorString(), existed);
}

} // namespace quillmere
