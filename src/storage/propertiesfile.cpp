/*
 * Loads a property list from disk and saves it back, turning failures into messages that name the
 * path and say what became of the list. Loading gathers the bytes up to a limit, parses them in
 * one go and keeps them in the result beside the rows. Saving checks the target and encodes every
 * row first, so a refusal or an unencodable character ends it before anything is written; the
 * bytes then go to saveFile, or to saveFiles when other files are saved with the list. The
 * encoding returned may differ from the one passed in.
 */
#include "storage/propertiesfile.h"

#include "common/error.h"
#include "storage/filereading.h"
#include "storage/propertiesformat.h"
#include "storage/savesafety.h"
#include "storage/texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillmere {

namespace {

// A relative path is made absolute against the working directory; links in it are not resolved, so
// messages show the path as the user knows it.
QString shownPath(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

StorageError readError(const QString& path, const QString& reason, const QString& consequence = {})
{
    QString text = storage::tr("The property list could not be read from %1: %2")
                       .arg(shownPath(path), reasonSentence(reason));
    if (!consequence.isEmpty()) {
        text += u' ' + consequence;
    }
    return StorageError(text);
}

StorageError saveError(const QString& path, const QString& reason, bool fileExisted)
{
    const QString consequence =
        fileExisted ? storage::tr("The file on disk was not changed.") : storage::tr("No file was written.");
    // One arg call fills all three places at once, so a "%2" inside a path is shown as it is;
    // chained calls would replace it.
    return StorageError(storage::tr("The property list could not be saved to %1: %2 %3")
                            .arg(shownPath(path), reasonSentence(reason), consequence));
}

// A failure of the new file that Save writes first, beside the list.
StorageError savingFileError(const QString& path, const QString& reason, bool fileExisted)
{
    // Names the list again, because the sentence before it speaks of the new file.
    const QString consequence = fileExisted ? storage::tr("%1 was not changed.").arg(shownPath(path))
                                            : storage::tr("No file was written.");
    return StorageError(storage::tr("The property list could not be saved: the new file that "
                                    "Save writes first beside %1 could not be written: %2 %3")
                            .arg(shownPath(path), reasonSentence(reason), consequence));
}

// Says how much of the list survived a broken read: 0 and 1 have sentences of their own, and 7
// gives "Only the first 7 properties were read."
QString linesReadBeforeError(int lines)
{
    if (lines == 0) {
        return storage::tr("No property was read.");
    }
    if (lines == 1) {
        return storage::tr("Only the first property was read.");
    }
    return storage::tr("Only the first %1 properties were read.").arg(lines);
}

} // namespace

QString propertiesFilePath(const QString& programDir)
{
    return QDir(programDir).filePath(QStringLiteral("properties.txt"));
}

LoadResult loadProperties(const QString& path, const PropertySink& sink)
{
    // The kind of file is settled before it is opened, and opened without waiting
    // (openForReading): opening a named pipe would wait until some other program
    // writes to it.
    QString reason;
    const int fd = openForReading(path, &reason);
    if (fd < 0) {
        throw readError(path, reason);
    }
    QFile device;
    // From here the device owns the descriptor and closes it on leaving, also when readProperties
    // throws.
    if (!device.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw readError(path, device.errorString());
    }
    return readProperties(device, path, sink);
}

LoadResult readProperties(QIODevice& device, const QString& path, const PropertySink& sink)
{
    QByteArray bytes;
    // The size is only a hint for the first allocation, capped at the limit; a sequential device
    // has none to give.
    if (!device.isSequential()) {
        bytes.reserve(std::min(device.size(), kMostListBytes));
    }
    constexpr qint64 kPiece = qint64(1) << 20;
    QByteArray piece(kPiece, Qt::Uninitialized);
    for (;;) {
        const qint64 got = device.read(piece.data(), kPiece);
        // Tested before the piece is appended, so bytes never outgrows the limit; a list of
        // exactly kMostListBytes still loads.
        const bool tooLong = got > 0 && bytes.size() + got > kMostListBytes;
        if (got < 0 || tooLong) {
            // The whole lines read so far stay in the list, as they would had the
            // file been read line by line.
            LoadResult partial =
                parsePropertyList(QByteArrayView(bytes).first(endOfLastLineEnd(bytes)), sink);
            // Every byte read is kept, also the unfinished line that was not parsed: of
            // "a\tb\r\nc" the first 5 bytes are parsed, and all 6 stay here.
            partial.bytes = bytes;
            const QString reason =
                tooLong
                    ? storage::tr("It is larger than a property list can be (%1 bytes).").arg(kMostListBytes)
                    : device.errorString();
            // lineCount adds the rows kept and the rows sent to the sink, so the count holds
            // either way. It is taken before partial is moved into the error.
            const QString message =
                readError(path, reason, linesReadBeforeError(partial.lineCount())).message();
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
                           const WriteFaults& faults)
{
    SaveFileOptions options;
    options.faults = faults;
    return savePropertyRows(rowsOf(properties), path, encoding, options);
}

QString saveRefusalBeforeAsking(const QString& path)
{
    // Passing true makes the message end by saying that the file on disk was not changed.
    if (const QString notAFile = notAFileReason(path); !notAFile.isEmpty()) {
        return saveError(path, notAFile, true).message();
    }
    return {};
}

namespace {

// The list encoded for Save, after the checks that need no writing; throws
// StorageError.
EncodedList encodedForSave(const PropertyRows& properties, const QString& path, TextEncoding encoding)
{
    // A link is followed to the file it leads to, which is the one replaced.
    const QString realPath = resolveSaveTarget(path);
    const bool existed = QFileInfo::exists(realPath);
    // A refusal counts only for a file that is there; for a new list, any obstacle shows up when
    // the file is written.
    if (const QString refusal = writeRefusal(realPath); existed && !refusal.isEmpty()) {
        throw saveError(path, refusal, existed);
    }
    try {
        return encodeForSave(properties, encoding);
    } catch (const UnencodableTextError& error) {
        throw saveError(path, error.message(), existed);
    }
}

} // namespace

// Saves the list together with the files in beside, the list first, under one marker.
EncodedList savePropertyRows(const PropertyRows& properties, const QString& path, TextEncoding encoding,
                             const SaveFileOptions& options, const std::vector<FileToSave>& beside,
                             const WriteFaults& faults)
{
    EncodedList encoded = encodedForSave(properties, path, encoding);
    std::vector<FileToSave> files;
    files.reserve(beside.size() + 1);
    // The list goes in under path as given, not resolved, since the handler below compares
    // error.path() with it.
    files.push_back({path, encoded.bytes, options});
    files.insert(files.end(), beside.begin(), beside.end());
    const QString marker = saveMarkerPath(path);
    try {
        saveFiles(files, marker, faults);
    } catch (const FileWriteError& error) {
        // For the marker, error.existed() would tell of the marker and not of the list, so the
        // disk is asked about the list instead.
        if (error.path() == path || error.path() == marker) {
            // The record beside the list is the list's Save: told as the list's.
            const bool existed = error.path() == path ? error.existed() : QFileInfo::exists(path);
            if (error.stage() == FileWriteError::Stage::NewFile && error.path() == path) {
                throw savingFileError(path, error.reason(), existed);
            }
            throw saveError(path, error.reason(), existed);
        }
        // At this stage the message stands alone: nothing is claimed about whether the list was
        // changed.
        if (error.stage() == FileWriteError::Stage::Replace) {
            throw StorageError(error.message());
        }
        throw StorageError(error.message() + u' ' +
                           storage::tr("The property list was not saved either: %1 "
                                       "was not changed.")
                               .arg(shownPath(path)));
    }
    return encoded;
}

EncodedList savePropertyRows(const PropertyRows& properties, const QString& path, TextEncoding encoding,
                             const SaveFileOptions& options)
{
    EncodedList encoded = encodedForSave(properties, path, encoding);
    try {
        // The file written is the link's target, while the messages below name the path as given.
        saveFile(resolveSaveTarget(path), encoded.bytes, options);
    } catch (const FileWriteError& error) {
        if (error.stage() == FileWriteError::Stage::NewFile) {
            throw savingFileError(path, error.reason(), error.existed());
        }
        throw saveError(path, error.reason(), error.existed());
    }
    return encoded;
}

} // namespace quillmere
