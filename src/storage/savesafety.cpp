#include "storage/savesafety.h"

#include "common/error.h"
#include "common/filedescriptor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace quillmere {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("quillmere", text);
}

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

bool writeAllAt(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::pwrite(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done), done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += n;
    }
    return true;
}

// The file's bytes now, or false when it cannot be read whole.
bool readWhole(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

// Whether the ordinary file at path, of the given size, holds exactly the bytes:
// read a piece at a time and compared as it comes, so that the check costs no
// copy of the whole file. A file that cannot be read whole does not hold them.
bool holdsExactly(const QString& path, qint64 size, const QByteArray& bytes)
{
    if (size != bytes.size()) {
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        return false;
    }
    constexpr qint64 kPiece = qint64(1) << 18;
    QByteArray piece(kPiece, Qt::Uninitialized);
    qint64 done = 0;
    for (;;) {
        const qint64 got = file.read(piece.data(), kPiece);
        if (got < 0 || got > bytes.size() - done) {
            return false; // unreadable, or longer than the bytes
        }
        if (got == 0) {
            return done == bytes.size();
        }
        if (std::memcmp(piece.constData(), bytes.constData() + done, static_cast<std::size_t>(got)) != 0) {
            return false;
        }
        done += got;
    }
}

} // namespace

QString savingFilePath(const QString& path)
{
    return path + QStringLiteral(".saving");
}

SaveConcern concernBeforeSave(const QString& path, const KnownFile& known)
{
    if (known.state == KnownFile::State::Incomplete) {
        return SaveConcern::ReadIncomplete;
    }
    struct stat status {};
    const bool exists = ::stat(QFile::encodeName(path).constData(), &status) == 0;
    if (known.state == KnownFile::State::Missing) {
        return exists ? SaveConcern::ChangedOnDisk : SaveConcern::None;
    }
    if (!exists) {
        return SaveConcern::ChangedOnDisk;
    }
    if (S_ISREG(status.st_mode)) {
        return holdsExactly(path, status.st_size, known.bytes) ? SaveConcern::None
                                                               : SaveConcern::ChangedOnDisk;
    }
    QByteArray now;
    if (!readWhole(path, now) || now != known.bytes) {
        return SaveConcern::ChangedOnDisk;
    }
    return SaveConcern::None;
}

QString resolveSaveTarget(const QString& path)
{
    // Each link is followed by hand, so that a link that leads nowhere is named
    // with its target instead of turning into an empty path.
    QString current = QFileInfo(path).absoluteFilePath();
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(current);
        if (!info.isSymLink()) {
            return current;
        }
        const QString target = info.symLinkTarget();
        if (target.isEmpty()) {
            break;
        }
        if (!QFileInfo::exists(target) && !QFileInfo(target).isSymLink()) {
            throw StorageError(
                tr("The property list could not be saved: %1 is a link to %2, which does not exist. Nothing "
                   "was written.")
                    .arg(shown(path), shown(target)));
        }
        current = target;
    }
    throw StorageError(
        tr("The property list could not be saved: %1 is a symbolic link that leads round in a loop. Nothing "
           "was written.")
            .arg(shown(path)));
}

QString writeRefusal(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::stat(name.constData(), &status) != 0) {
        return {};
    }
    // The replacing rename would go through a read-only file as if it were not, for
    // every user, the system administrator included.
    if (!(status.st_mode & S_IWUSR)) {
        return tr("The file is read-only.");
    }
    if (::access(name.constData(), W_OK) != 0) {
        return tr("You do not have permission to change it.");
    }
    return {};
}

QString copyFileAttributes(const QString& path, int fd)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::stat(name.constData(), &status) != 0) {
        return {};
    }
    // The owner can be given away only by the system administrator; the group by
    // the owner, to a group of theirs. The mode goes after them: changing the owner
    // clears the set-group-ID bit.
    if (::geteuid() == 0) {
        if (::fchown(fd, status.st_uid, status.st_gid) != 0) {
            return qt_error_string(errno);
        }
    } else if (::fchown(fd, static_cast<uid_t>(-1), status.st_gid) != 0 && errno != EPERM) {
        return qt_error_string(errno);
    }
    if (::fchmod(fd, status.st_mode & 07777) != 0) {
        return qt_error_string(errno);
    }

    // Extended attributes, the access control lists among them.
    ssize_t size = ::listxattr(name.constData(), nullptr, 0);
    if (size < 0) {
        return errno == ENOTSUP ? QString() : qt_error_string(errno);
    }
    std::vector<char> names(static_cast<std::size_t>(size) + 1);
    size = ::listxattr(name.constData(), names.data(), names.size());
    if (size < 0) {
        return qt_error_string(errno);
    }
    for (const char* attribute = names.data(); attribute < names.data() + size;
         attribute += std::strlen(attribute) + 1) {
        const ssize_t length = ::getxattr(name.constData(), attribute, nullptr, 0);
        if (length < 0) {
            return qt_error_string(errno);
        }
        std::vector<char> value(static_cast<std::size_t>(length) + 1);
        const ssize_t got = ::getxattr(name.constData(), attribute, value.data(), value.size());
        if (got < 0) {
            return qt_error_string(errno);
        }
        if (::fsetxattr(fd, attribute, value.data(), static_cast<size_t>(got), 0) != 0) {
            return tr("Its extended attribute %1 cannot be kept: %2")
                .arg(QString::fromLocal8Bit(attribute), qt_error_string(errno));
        }
    }
    return {};
}

bool hasOtherNames(const QString& path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode) &&
           status.st_nlink > 1;
}

QString writeInPlace(const QString& path, const QByteArray& bytes, const QString& backupPath)
{
    QByteArray old;
    if (!readWhole(path, old)) {
        return tr("It cannot be read to keep a copy of it.");
    }
    const QByteArray backupName = QFile::encodeName(backupPath);
    ::unlink(backupName.constData());
    {
        FileDescriptor backup(::open(backupName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (!backup.ok()) {
            return qt_error_string(errno);
        }
        if (!writeAllAt(backup.get(), old) || ::fsync(backup.get()) != 0) {
            QString reason = qt_error_string(errno);
            ::unlink(backupName.constData());
            return reason;
        }
    }
    FileDescriptor file(::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC));
    if (!file.ok()) {
        QString reason = qt_error_string(errno);
        ::unlink(backupName.constData());
        return reason;
    }
    if (writeAllAt(file.get(), bytes) && ::ftruncate(file.get(), bytes.size()) == 0 &&
        ::fsync(file.get()) == 0) {
        ::unlink(backupName.constData());
        return {};
    }
    QString reason = qt_error_string(errno);
    if (writeAllAt(file.get(), old) && ::ftruncate(file.get(), old.size()) == 0 && ::fsync(file.get()) == 0) {
        ::unlink(backupName.constData());
        return reason;
    }
    return tr("%1 The list as it was is kept in %2.").arg(reason, shown(backupPath));
}

} // namespace quillmere
