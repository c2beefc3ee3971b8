/*
 * Checks the properties file on disk against what the program last knew of it, and finds the file
 * a Save replaces. concernBeforeSave goes from the known state to stat, and on to the content
 * through holdsExactly only when both leave the question open. Nothing is kept between calls, so
 * an answer holds only for the moment it was taken.
 */
#include "storage/savesafety.h"

#include "common/error.h"
#include "common/filedescriptor.h"
#include "storage/safefile.h"
#include "storage/texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillmere {

namespace {

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Whether the ordinary file at path, of the given size, holds exactly the bytes:
// read a piece at a time and compared as it comes, never more than the bytes.
bool holdsExactly(const QString& path, qint64 size, const QByteArray& bytes)
{
    if (size != bytes.size()) {
        return false;
    }
    // O_NONBLOCK keeps the open from waiting for a writer if a pipe has taken the file's place
    // since the caller's stat; fstat then turns it down.
    const FileDescriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (!file.ok() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return false;
    }
    constexpr std::size_t kPiece = std::size_t(1) << 18;
    QByteArray piece(kPiece, Qt::Uninitialized);
    qint64 done = 0;
    for (;;) {
        const ssize_t got = ::read(file.get(), piece.data(), kPiece);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // This must come before memcmp, which would otherwise run past the end of bytes: with 10
        // expected and 8 compared, a read of 5 exceeds the 2 left.
        if (got < 0 || got > bytes.size() - done) {
            return false; // unreadable, or longer than the bytes
        }
        if (got == 0) {
            // A file that shrank after its size was taken ends early, with done below the expected
            // size.
            return done == bytes.size();
        }
        if (std::memcmp(piece.constData(), bytes.constData() + done, static_cast<std::size_t>(got)) != 0) {
            return false;
        }
        done += got;
    }
}

} // namespace

SaveConcern concernBeforeSave(const QString& path, const KnownFile& known)
{
    // Settled before the disk is looked at, since even an unchanged file holds more than the rows
    // read.
    if (known.state == KnownFile::State::Incomplete) {
        return SaveConcern::ReadIncomplete;
    }
    struct stat status {};
    const bool exists = ::stat(QFile::encodeName(path).constData(), &status) == 0;
    if (known.state == KnownFile::State::Missing) {
        return exists ? SaveConcern::ChangedOnDisk : SaveConcern::None;
    }
    if (!exists || !S_ISREG(status.st_mode)) {
        return SaveConcern::ChangedOnDisk;
    }
    return holdsExactly(path, status.st_size, known.bytes) ? SaveConcern::None : SaveConcern::ChangedOnDisk;
}

KnownFile fileAsItIsNow(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        // Only ENOENT counts as missing; another failure, such as a folder that may not be
        // searched, says nothing about whether the file exists.
        return errno == ENOENT ? KnownFile::missing() : KnownFile::incomplete({});
    }
    // No more than a list can be: anything larger is not compared.
    constexpr qint64 kMost = qint64(1) << 30;
    if (!S_ISREG(status.st_mode) || status.st_size > kMost) {
        return KnownFile::incomplete({});
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return KnownFile::incomplete({});
    }
    // The extra byte shows growth since stat: a 10-byte file now 12 long yields 11, which is not
    // 10, so Incomplete.
    QByteArray bytes = file.read(status.st_size + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() != status.st_size) {
        return KnownFile::incomplete({});
    }
    return KnownFile::whole(std::move(bytes));
}

QString resolveSaveTarget(const QString& path)
{
    try {
        return resolveLinks(path);
    } catch (const FileWriteError& error) {
        // "It is a link to ..." becomes "properties.txt is a link to ...".
        QString reason = error.reason();
        if (reason.startsWith(QStringLiteral("It "))) {
            reason = reason.mid(3);
        }
        // Both texts go into one arg call, so a "%2" within the path is not replaced.
        throw StorageError(storage::tr("The property list could not be saved, and nothing was written: %1 %2")
                               .arg(shown(QFileInfo(path).absoluteFilePath()), reason));
    }
}

} // namespace quillmere
