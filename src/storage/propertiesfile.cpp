#include "storage/propertiesfile.h"

#include "common/error.h"
#include "storage/propertiesformat.h"
#include "storage/savesafety.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillmere {

namespace {

// A reason as a sentence of its own: capitalised and with a full stop.
QString sentence(const QString& reason)
{
    QString text = reason.trimmed();
    if (text.isEmpty()) {
        return QCoreApplication::translate("quillmere", "The system gave no reason.");
    }
    text[0] = text[0].toUpper();
    if (!text.endsWith(u'.') && !text.endsWith(u'!') && !text.endsWith(u'?')) {
        text += u'.';
    }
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
    if (!consequence.isEmpty()) {
        text += u' ' + consequence;
    }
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

// A failure of the file that Save writes first names that file.
StorageError savingFileError(const QString& path, const QString& tempPath, const QString& reason,
                             bool fileExisted)
{
    const QString consequence =
        fileExisted ? QCoreApplication::translate("quillmere", "%1 was not changed.").arg(shownPath(path))
                    : QCoreApplication::translate("quillmere", "No file was written.");
    return StorageError(QCoreApplication::translate(
                            "quillmere", "The property list could not be saved: %1, which Save writes first, "
                                         "could not be written: %2 %3")
                            .arg(shownPath(tempPath), sentence(reason), consequence));
}

QString notAFileReason(const QFileInfo& file)
{
    if (file.isDir()) {
        return QCoreApplication::translate("quillmere", "It is a folder, not a file.");
    }
    return QCoreApplication::translate("quillmere",
                                       "It is not an ordinary file but a pipe, a socket or a device.");
}

QString linesReadBeforeError(int lines)
{
    if (lines == 0) {
        return QCoreApplication::translate("quillmere", "No property was read.");
    }
    if (lines == 1) {
        return QCoreApplication::translate("quillmere", "Only the first property was read.");
    }
    return QCoreApplication::translate("quillmere", "Only the first %1 properties were read.").arg(lines);
}

// Locks the file a Save writes, so that two Saves of the same list never write
// into one file. Returns why it cannot be had, or nothing once it is locked and
// is still the file of that name (not one that another Save has just renamed
// over the list).
QString lockSavingFile(QFile& file, const QString& tempPath)
{
    if (::flock(file.handle(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            return QCoreApplication::translate("quillmere", "Another Save of this list is still writing it.");
        }
        return qt_error_string(errno);
    }
    struct stat opened {};
    struct stat named {};
    if (::fstat(file.handle(), &opened) != 0 ||
        ::stat(QFile::encodeName(tempPath).constData(), &named) != 0 || opened.st_ino != named.st_ino ||
        opened.st_dev != named.st_dev) {
        return QCoreApplication::translate("quillmere", "Another Save of this list is still writing it.");
    }
    return {};
}

// Removes whatever stands at the name of the file a Save writes, unless it is an
// ordinary file with no other name. Returns why that failed, or nothing.
QString clearSavingName(const QString& tempPath)
{
    const QByteArray name = QFile::encodeName(tempPath);
    struct stat status {};
    if (::lstat(name.constData(), &status) != 0) {
        return errno == ENOENT ? QString() : qt_error_string(errno);
    }
    if (S_ISREG(status.st_mode) && status.st_nlink == 1) {
        return {};
    }
    if (::unlink(name.constData()) != 0) {
        return qt_error_string(errno);
    }
    return {};
}

// Puts the rename on the disk too, so that a power cut after Save keeps the new list.
void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Writes all of the bytes, a piece at a time. A write that takes only part of a
// piece (the disk filling up) is followed by one of the rest, which fails with the
// system's reason.
bool writeAll(QIODevice& device, const QByteArray& bytes)
{
    constexpr qsizetype kPiece = qsizetype(1) << 20;
    for (qsizetype done = 0; done < bytes.size();) {
        const qsizetype piece = std::min(kPiece, bytes.size() - done);
        const qint64 written = device.write(bytes.constData() + done, piece);
        if (written <= 0) {
            return false;
        }
        done += written;
    }
    return true;
}

} // namespace

QString propertiesFilePath(const QString& programDir)
{
    return QDir(programDir).filePath(QStringLiteral("properties.txt"));
}

LoadResult loadProperties(const QString& path, const PropertySink& sink)
{
    // The kind of file is settled before it is opened: opening a named pipe would
    // wait until some other program writes to it.
    const QFileInfo file(path);
    if (file.isSymLink() && !file.exists()) {
        struct stat status {};
        if (::stat(QFile::encodeName(path).constData(), &status) != 0 && errno == ELOOP) {
            throw readError(path, QCoreApplication::translate(
                                      "quillmere", "It is a symbolic link that leads round in a loop."));
        }
        throw readError(path,
                        QCoreApplication::translate("quillmere", "It is a link to %1, which does not exist.")
                            .arg(QDir::toNativeSeparators(file.symLinkTarget())));
    }
    if (file.exists() && !file.isFile()) {
        throw readError(path, notAFileReason(file));
    }
    QFile device(path);
    if (!device.open(QIODevice::ReadOnly)) {
        throw readError(path, device.errorString());
    }
    return readProperties(device, path, sink);
}

LoadResult readProperties(QIODevice& device, const QString& path, const PropertySink& sink)
{
    QByteArray bytes;
    if (!device.isSequential()) {
        bytes.reserve(device.size());
    }
    constexpr qint64 kPiece = qint64(1) << 20;
    QByteArray piece(kPiece, Qt::Uninitialized);
    for (;;) {
        const qint64 got = device.read(piece.data(), kPiece);
        if (got < 0) {
            // The whole lines read so far stay in the list, as they would had the
            // file been read line by line.
            LoadResult partial =
                parsePropertyList(QByteArrayView(bytes).first(endOfLastLineEnd(bytes)), sink);
            partial.bytes = bytes;
            const QString message =
                readError(path, device.errorString(), linesReadBeforeError(partial.lineCount())).message();
            throw PartialReadError(message, std::move(partial));
        }
        if (got == 0) {
            break;
        }
        bytes.append(piece.constData(), got);
    }
    LoadResult loaded = parsePropertyList(bytes, sink);
    loaded.bytes = std::move(bytes);
    return loaded;
}

EncodedList saveProperties(const PropertyList& properties, const QString& path, TextEncoding encoding,
                           const SaveFileFactory& openFile)
{
    return savePropertyRows(rowsOf(properties), path, encoding, openFile);
}

EncodedList savePropertyRows(const PropertyRows& properties, const QString& path, TextEncoding encoding,
                             const SaveFileFactory& openFile)
{
    return saveEncodedList(prepareSave(properties, encoding), path, openFile);
}

PreparedList prepareSave(const PropertyRows& properties, TextEncoding encoding)
{
    try {
        return {encodeForSave(properties, encoding), {}};
    } catch (...) {
        return {{}, std::current_exception()};
    }
}

EncodedList saveEncodedList(PreparedList list, const QString& path, const SaveFileFactory& openFile)
{
    // A link is followed to the file it leads to, which is the one replaced.
    const QString realPath = resolveSaveTarget(path);
    const QFileInfo target(realPath);
    const bool existed = target.exists();
    if (existed && !target.isFile()) {
        throw saveError(path, notAFileReason(target), existed);
    }
    if (const QString refusal = writeRefusal(realPath); existed && !refusal.isEmpty()) {
        throw saveError(path, refusal, existed);
    }

    if (list.failure) {
        try {
            std::rethrow_exception(list.failure);
        } catch (const UnencodableTextError& error) {
            throw saveError(path, error.message(), existed);
        }
    }
    EncodedList encoded = std::move(list.encoded);

    const QString tempPath = savingFilePath(realPath);
    // A file with other names is rewritten in place, so that every name holds the
    // new list; a rename would leave the other names holding the old one.
    if (existed && hasOtherNames(realPath)) {
        if (const QString failed = writeInPlace(realPath, encoded.bytes, tempPath); !failed.isEmpty()) {
            throw saveError(path, failed, existed);
        }
        return encoded;
    }

    // The new list goes to a file of a fixed name beside the old one and replaces it
    // by a rename only once every byte is on the disk. A Save that was killed
    // part-way leaves that file behind; the next Save takes it up again, so it
    // never stays.
    std::unique_ptr<QFile> file = openFile ? openFile(tempPath) : nullptr;
    if (!file) {
        file = std::make_unique<QFile>(tempPath);
    }
    const auto giveUp = [&](const QString& reason) -> StorageError {
        file->close();
        QFile::remove(tempPath);
        return savingFileError(path, tempPath, reason, existed);
    };
    // Opened without truncating it: another Save may be writing it, which the lock
    // tells. Anything at that name but a file of its own (a link to another file, a
    // second name of one) is taken away first: Save writes into nothing else.
    if (const QString cleared = clearSavingName(tempPath); !cleared.isEmpty()) {
        throw savingFileError(path, tempPath, cleared, existed);
    }
    if (!file->open(QIODevice::ReadWrite)) {
        throw savingFileError(path, tempPath, file->errorString(), existed);
    }
    if (const QString busy = lockSavingFile(*file, tempPath); !busy.isEmpty()) {
        file->close();
        throw savingFileError(path, tempPath, busy, existed);
    }
    if (!file->resize(0) || !writeAll(*file, encoded.bytes) || !file->flush()) {
        throw giveUp(file->errorString());
    }
    if (::fsync(file->handle()) != 0) {
        throw giveUp(qt_error_string(errno));
    }
    // The new file is what the old one was: owner, group, mode, extended attributes.
    if (existed) {
        if (const QString kept = copyFileAttributes(realPath, file->handle()); !kept.isEmpty()) {
            throw giveUp(kept);
        }
    }
    if (::rename(QFile::encodeName(tempPath).constData(), QFile::encodeName(realPath).constData()) != 0) {
        const QString reason = qt_error_string(errno);
        file->close();
        QFile::remove(tempPath);
        throw saveError(path, reason, existed);
    }
    file->close();
    syncFolder(QFileInfo(realPath).absolutePath());
    return encoded;
}

} // namespace quillmere
