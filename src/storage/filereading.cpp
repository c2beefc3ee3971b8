/*
 * Opens and reads files so that a pipe, a device or an endless file can neither block the program
 * nor fill its memory. readFileBeside gets its descriptor from openForReading, which checks the
 * path before opening and the descriptor after, then reads up to a byte limit. Failures travel as
 * sentences shaped by reasonSentence. A path where nothing exists is kept apart from one that is
 * there but cannot be read.
 */
#include "storage/filereading.h"

#include "common/filedescriptor.h"
#include "storage/texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillmere {

namespace {

// Empty for a regular file, so callers take any text as a refusal.
QString notAFile(const struct stat& status)
{
    if (S_ISREG(status.st_mode)) {
        return {};
    }
    if (S_ISDIR(status.st_mode)) {
        return storage::tr("It is a folder, not a file.");
    }
    return storage::tr("It is not an ordinary file but a pipe, a socket or a device.");
}

} // namespace

QString reasonSentence(const QString& reason)
{
    QString text = reason.trimmed();
    // Must come before text[0], which needs at least one character.
    if (text.isEmpty()) {
        return storage::tr("The system gave no reason.");
    }
    text[0] = text[0].toUpper();
    if (!text.endsWith(u'.') && !text.endsWith(u'!') && !text.endsWith(u'?')) {
        text += u'.';
    }
    return text;
}

// reason must point to a string and is written only on failure; missing may be null.
int openForReading(const QString& path, QString* reason, bool* missing)
{
    if (missing) {
        *missing = false;
    }
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::stat(name.constData(), &status) != 0) {
        // Saved at once, since the lstat below may overwrite errno.
        const int error = errno;
        struct stat link {};
        // stat follows links while lstat looks at the link itself, which tells a dangling link
        // from an absent name. A dangling link leaves *missing false, so readFileBeside reports it
        // as Unreadable.
        const bool isLink = ::lstat(name.constData(), &link) == 0 && S_ISLNK(link.st_mode);
        if (error == ELOOP) {
            *reason = storage::tr("It is a symbolic link that leads round in a loop.");
        } else if (error == ENOENT && isLink) {
            *reason = storage::tr("It is a link to %1, which does not exist.")
                          .arg(QDir::toNativeSeparators(QFileInfo(path).symLinkTarget()));
        } else {
            *reason = reasonSentence(qt_error_string(error));
            if (missing) {
                *missing = error == ENOENT;
            }
        }
        return -1;
    }
    if (QString kind = notAFile(status); !kind.isEmpty()) {
        *reason = kind;
        return -1;
    }
    // With O_NONBLOCK, opening a FIFO for reading returns at once instead of waiting for a writer.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *reason = reasonSentence(qt_error_string(errno));
        return -1;
    }
    // Asks the descriptor, not the path, so a later swap of the name cannot change the answer.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        *reason = S_ISDIR(status.st_mode)
                      ? storage::tr("It is a folder, not a file.")
                      : storage::tr("It is not an ordinary file but a pipe, a socket or a device.");
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

FileBytes readFileBeside(const QString& path, qint64 most)
{
    FileBytes read;
    const auto unreadable = [&](const QString& reason) {
        FileBytes failed;
        failed.state = FileBytes::State::Unreadable;
        failed.reason = reason;
        failed.message = storage::tr("%1 could not be read: %2")
                             .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()), reason);
        return failed;
    };
    QString reason;
    bool missing = false;
    const FileDescriptor file(openForReading(path, &reason, &missing));
    if (!file.ok()) {
        // read still has its initial state, Missing.
        return missing ? read : unreadable(reason);
    }
    const QString tooLarge =
        storage::tr("It is larger than %1 bytes, the most that is read of it.").arg(most);
    struct stat status {};
    if (::fstat(file.get(), &status) != 0 || status.st_size > most) {
        return unreadable(tooLarge);
    }
    // The size is known, but the file may grow or shrink while it is read.
    read.bytes.resize(static_cast<qsizetype>(status.st_size) + 1);
    // The spare byte lets an unchanged file end without growing the buffer: 100 bytes get 101, and
    // the second read returns 0.
    qsizetype size = 0;
    for (;;) {
        if (size == read.bytes.size()) {
            if (size > most) {
                return unreadable(tooLarge);
            }
            // The cap of most + 1 leaves room for one byte too many, which proves the excess. With
            // most 10 and a buffer of 7 filled, the next is 11, not 14; filling that is refused.
            read.bytes.resize(static_cast<qsizetype>(std::min<qint64>(qint64(size) * 2, most + 1)));
        }
        const ssize_t got =
            ::read(file.get(), read.bytes.data() + size, static_cast<std::size_t>(read.bytes.size() - size));
        // A signal interrupted the read before any data came, so it is tried again.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return unreadable(reasonSentence(qt_error_string(errno)));
        }
        if (got == 0) {
            break;
        }
        size += got;
    }
    if (size > most) {
        return unreadable(tooLarge);
    }
    // Cuts off the unused tail of the buffer.
    read.bytes.truncate(size);
    read.state = FileBytes::State::Read;
    return read;
}

} // namespace quillmere
