#include "storage/safefile.h"

#include "common/filedescriptor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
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

// A reason as a sentence of its own: capitalised and with a full stop.
QString sentence(const QString& reason)
{
    QString text = reason.trimmed();
    if (text.isEmpty()) {
        return tr("The system gave no reason.");
    }
    text[0] = text[0].toUpper();
    if (!text.endsWith(u'.') && !text.endsWith(u'!') && !text.endsWith(u'?')) {
        text += u'.';
    }
    return text;
}

QString errnoReason(int error)
{
    return sentence(qt_error_string(error));
}

QString folderOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

// Puts a rename or an unlink on the disk too, so that a power cut keeps it.
void syncFolder(const QString& folder)
{
    const FileDescriptor fd(
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.ok()) {
        ::fsync(fd.get());
    }
}

// Writes all of the bytes from offset on; a fault's room makes the disk full.
// Returns 0 or the errno of the failure.
int writeAll(int fd, QByteArrayView bytes, qint64 offset, qint64 room)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        std::size_t piece = static_cast<std::size_t>(std::min<qsizetype>(bytes.size() - done, 1 << 20));
        if (room >= 0) {
            if (offset + done >= room) {
                return ENOSPC;
            }
            piece = std::min<std::size_t>(piece, static_cast<std::size_t>(room - offset - done));
        }
        const ssize_t n = ::pwrite(fd, bytes.data() + done, piece, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return errno;
        }
        if (n == 0) {
            return ENOSPC;
        }
        done += n;
    }
    return 0;
}

// The whole content of the ordinary file fd, at most `most` bytes; false on failure.
bool readAll(int fd, qint64 most, QByteArray& bytes)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > most) {
        return false;
    }
    bytes.resize(static_cast<qsizetype>(status.st_size));
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::pread(fd, bytes.data() + done, static_cast<std::size_t>(bytes.size() - done), done);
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

// Gives the new file the owner and group (as far as the user may), the whole mode
// and every extended attribute (access control lists among them) of the target.
QString copyFileAttributes(const QByteArray& target, const struct stat& status, int fd)
{
    // The owner can be given away only by the system administrator; the group by
    // the owner, to a group of theirs. The mode goes after them: changing the owner
    // clears the set-group-ID bit.
    if (::geteuid() == 0) {
        if (::fchown(fd, status.st_uid, status.st_gid) != 0) {
            return errnoReason(errno);
        }
    } else if (::fchown(fd, static_cast<uid_t>(-1), status.st_gid) != 0 && errno != EPERM) {
        return errnoReason(errno);
    }
    if (::fchmod(fd, status.st_mode & 07777) != 0) {
        return errnoReason(errno);
    }

    ssize_t size = ::listxattr(target.constData(), nullptr, 0);
    if (size < 0) {
        return errno == ENOTSUP ? QString() : errnoReason(errno);
    }
    std::vector<char> names(static_cast<std::size_t>(size) + 1);
    size = ::listxattr(target.constData(), names.data(), names.size());
    if (size < 0) {
        return errnoReason(errno);
    }
    for (const char* attribute = names.data(); attribute < names.data() + size;
         attribute += std::strlen(attribute) + 1) {
        const ssize_t length = ::getxattr(target.constData(), attribute, nullptr, 0);
        if (length < 0) {
            return errnoReason(errno);
        }
        std::vector<char> value(static_cast<std::size_t>(length) + 1);
        const ssize_t got = ::getxattr(target.constData(), attribute, value.data(), value.size());
        if (got < 0) {
            return errnoReason(errno);
        }
        if (::fsetxattr(fd, attribute, value.data(), static_cast<std::size_t>(got), 0) != 0) {
            return tr("Its extended attribute %1 cannot be kept: %2")
                .arg(QString::fromLocal8Bit(attribute), errnoReason(errno));
        }
    }
    return {};
}

QString randomSuffix()
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    quint64 bits = QRandomGenerator::system()->generate64();
    QString suffix;
    for (int i = 0; i < 6; ++i, bits /= 62) {
        suffix += QLatin1Char(kLetters[bits % 62]);
    }
    return suffix;
}

// Removes the part-written new files that earlier writes of target left when they
// were killed: ordinary files of this user's with no other name that no write
// holds locked (each write locks its new file while it lives).
void removeLeftovers(const QString& target)
{
    const QFileInfo info(target);
    const QByteArray prefix = QFile::encodeName(info.fileName() + QStringLiteral(".saving-"));
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    DIR* dir = ::opendir(folder.constData());
    if (!dir) {
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArrayView name(entry->d_name);
        if (name.size() != prefix.size() + 6 || !name.startsWith(prefix)) {
            continue;
        }
        struct stat status {};
        if (::fstatat(::dirfd(dir), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(status.st_mode) || status.st_nlink != 1 || status.st_uid != ::geteuid()) {
            continue;
        }
        const FileDescriptor leftover(
            ::openat(::dirfd(dir), entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (leftover.ok() && ::flock(leftover.get(), LOCK_EX | LOCK_NB) == 0) {
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
        }
    }
    ::closedir(dir);
}

// SIGXFSZ would end the program at a file size limit; ignored, the write fails
// with EFBIG, which is told.
void ignoreFileSizeSignal()
{
    static const bool ignored = [] {
        struct sigaction action {};
        action.sa_handler = SIG_IGN;
        sigemptyset(&action.sa_mask);
        return ::sigaction(SIGXFSZ, &action, nullptr) == 0;
    }();
    (void)ignored;
}

constexpr qint64 kMostOldBytes = qint64(1) << 30;

// Rewrites the file in place with a copy of its old content kept meanwhile.
void rewriteInPlace(const QString& target, const struct stat& status, QByteArrayView bytes,
                    const SaveFileOptions& options)
{
    const QByteArray name = QFile::encodeName(target);
    const QString backupPath = beforeSavePath(target);
    const QByteArray backupName = QFile::encodeName(backupPath);
    const auto fail = [&](FileWriteError::Stage stage, const QString& reason) {
        return FileWriteError(stage, target, reason, true);
    };
    struct stat old {};
    if (::lstat(backupName.constData(), &old) == 0) {
        throw fail(FileWriteError::Stage::Refused,
                   tr("A copy of it as it was before a Save that did not finish is kept in %1. Put it back "
                      "or remove it first.")
                       .arg(shown(backupPath)));
    }
    const FileDescriptor file(::open(name.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file.ok()) {
        throw fail(FileWriteError::Stage::Refused, errnoReason(errno));
    }
    QByteArray before;
    if (!readAll(file.get(), kMostOldBytes, before)) {
        throw fail(FileWriteError::Stage::Refused, tr("It cannot be read to keep a copy of it."));
    }
    {
        // The copy is the user's alone, whatever the file's mode: 0600 from the start.
        const FileDescriptor backup(
            ::open(backupName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!backup.ok()) {
            throw fail(FileWriteError::Stage::NewFile, errnoReason(errno));
        }
        if (options.faults.created) {
            options.faults.created(backupPath);
        }
        const int error = writeAll(backup.get(), before, 0, -1);
        if (error != 0 || ::fsync(backup.get()) != 0) {
            const QString reason = errnoReason(error != 0 ? error : errno);
            ::unlink(backupName.constData());
            throw fail(FileWriteError::Stage::NewFile, reason);
        }
    }
    syncFolder(folderOf(target));
    if (options.lastCheck) {
        if (const QString refusal = options.lastCheck(target); !refusal.isEmpty()) {
            ::unlink(backupName.constData());
            throw fail(FileWriteError::Stage::Refused, refusal);
        }
    }
    int error = writeAll(file.get(), bytes, 0, options.faults.room);
    if (error == 0 && ::ftruncate(file.get(), bytes.size()) != 0) {
        error = errno;
    }
    if (error == 0 && ::fsync(file.get()) != 0) {
        error = errno;
    }
    if (error == 0) {
        ::unlink(backupName.constData());
        syncFolder(folderOf(target));
        return;
    }
    const QString reason = errnoReason(error);
    if (writeAll(file.get(), before, 0, -1) == 0 && ::ftruncate(file.get(), before.size()) == 0 &&
        ::fsync(file.get()) == 0) {
        ::unlink(backupName.constData());
        throw fail(FileWriteError::Stage::Replace, reason);
    }
    (void)status;
    throw fail(FileWriteError::Stage::Replace,
               tr("%1 The file as it was is kept in %2.").arg(reason, shown(backupPath)));
}

// Out here rather than in FileWriteError's constructor, where lupdate would file
// its texts under a context of their own instead of the one tr() looks them up in.
QString writeErrorMessage(const QString& path, const QString& reason, bool existed)
{
    return tr("%1 could not be written: %2 %3")
        .arg(shown(QFileInfo(path).absoluteFilePath()), reason,
             existed ? tr("It was not changed.") : tr("No file was written."));
}

} // namespace

FileWriteError::FileWriteError(Stage stage, const QString& path, const QString& reason, bool existed)
    : StorageError(writeErrorMessage(path, reason, existed)), m_stage(stage), m_reason(reason),
      m_existed(existed)
{
}

QString beforeSavePath(const QString& target)
{
    return target + QStringLiteral(".before-save");
}

QString absoluteAsGiven(const QString& path)
{
    if (path.startsWith(u'/')) {
        return path;
    }
    return QDir::currentPath() + u'/' + path;
}

QString resolveLinks(const QString& path)
{
    const QString absolute = absoluteAsGiven(path);
    const QByteArray name = QFile::encodeName(absolute);
    char resolved[PATH_MAX];
    if (::realpath(name.constData(), resolved)) {
        return QFile::decodeName(resolved);
    }
    const int error = errno;
    if (error == ELOOP) {
        throw FileWriteError(FileWriteError::Stage::Refused, path,
                             tr("It is a symbolic link that leads round in a loop."), false);
    }
    struct stat status {};
    if (error == ENOENT && ::lstat(name.constData(), &status) == 0 && S_ISLNK(status.st_mode)) {
        // The link leads nowhere: named with where it leads.
        char link[PATH_MAX];
        const ssize_t n = ::readlink(name.constData(), link, sizeof link - 1);
        QString target = n > 0 ? QFile::decodeName(QByteArray(link, n)) : QString();
        if (!target.isEmpty() && QFileInfo(target).isRelative()) {
            target = QDir(folderOf(absolute)).filePath(target);
        }
        throw FileWriteError(FileWriteError::Stage::Refused, path,
                             tr("It is a link to %1, which does not exist.").arg(shown(target)), false);
    }
    if (error == ENOENT) {
        // No file of that name yet: the name in its folder, that folder resolved
        // (as given: "link/.." is the parent of the link's target).
        const qsizetype slash = absolute.lastIndexOf(u'/');
        const QString folder = slash == 0 ? QStringLiteral("/") : absolute.left(slash);
        if (::realpath(QFile::encodeName(folder).constData(), resolved)) {
            return QDir(QFile::decodeName(resolved)).filePath(absolute.mid(slash + 1));
        }
        throw FileWriteError(FileWriteError::Stage::Refused, path, errnoReason(errno), false);
    }
    throw FileWriteError(FileWriteError::Stage::Refused, path, errnoReason(error), false);
}

namespace {

QString notAFileReasonOf(const struct stat& status)
{
    if (S_ISREG(status.st_mode)) {
        return {};
    }
    if (S_ISDIR(status.st_mode)) {
        return tr("It is a folder, not a file.");
    }
    return tr("It is not an ordinary file but a pipe, a socket or a device.");
}

// writeRefusal for the file name whose status was just taken.
QString writeRefusalOf(const QByteArray& name, const struct stat& status)
{
    if (QString notAFile = notAFileReasonOf(status); !notAFile.isEmpty()) {
        return notAFile;
    }
    // The replacing rename would go through a read-only file as if it were not, for
    // every user, the system administrator included.
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        return tr("The file is read-only.");
    }
    if (::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) != 0) {
        return tr("You do not have permission to change it.");
    }
    return {};
}

} // namespace

QString notAFileReason(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        return {};
    }
    return notAFileReasonOf(status);
}

QString writeRefusal(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::stat(name.constData(), &status) != 0) {
        return {};
    }
    return writeRefusalOf(name, status);
}

QString saveFile(const QString& path, QByteArrayView bytes, const SaveFileOptions& options)
{
    ignoreFileSizeSignal();
    QString target = resolveLinks(path);
    const QByteArray name = QFile::encodeName(target);
    struct stat status {};
    const bool existed = ::stat(name.constData(), &status) == 0;
    if (existed) {
        if (const QString refusal = writeRefusalOf(name, status); !refusal.isEmpty()) {
            throw FileWriteError(FileWriteError::Stage::Refused, path, refusal, existed);
        }
    }

    if (existed && status.st_nlink > 1) {
        rewriteInPlace(target, status, bytes, options);
        return target;
    }

    removeLeftovers(target);
    const auto fail = [&](FileWriteError::Stage stage, const QString& reason) {
        return FileWriteError(stage, path, reason, existed);
    };
    // The final mode from the start (the umask may take bits away; fchmod below
    // gives them back): the file is never readable by more users than the target,
    // or than the file a new one takes its mode of.
    mode_t mode = existed ? (status.st_mode & 0777) : 0666;
    bool modeOfAnother = false;
    if (!existed && !options.newFileModeOf.isEmpty()) {
        struct stat model {};
        if (::stat(QFile::encodeName(options.newFileModeOf).constData(), &model) == 0 &&
            S_ISREG(model.st_mode)) {
            mode = model.st_mode & 0777;
            modeOfAnother = true;
        }
    }
    QString newPath;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        newPath = target + QStringLiteral(".saving-") + randomSuffix();
        if (options.faults.createError != 0) {
            errno = options.faults.createError;
            break;
        }
        fd = ::open(QFile::encodeName(newPath).constData(),
                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        throw fail(FileWriteError::Stage::NewFile, errnoReason(errno));
    }
    const FileDescriptor file(fd);
    ::flock(fd, LOCK_EX | LOCK_NB);
    if (options.faults.created) {
        options.faults.created(newPath);
    }
    const QByteArray newName = QFile::encodeName(newPath);
    const auto giveUp = [&](FileWriteError::Stage stage, const QString& reason) {
        ::unlink(newName.constData());
        return fail(stage, reason);
    };
    if (modeOfAnother && ::fchmod(fd, mode) != 0) {
        throw giveUp(FileWriteError::Stage::NewFile, errnoReason(errno));
    }
    if (const int error = writeAll(fd, bytes, 0, options.faults.room); error != 0) {
        throw giveUp(FileWriteError::Stage::NewFile, errnoReason(error));
    }
    if (existed) {
        if (const QString kept = copyFileAttributes(name, status, fd); !kept.isEmpty()) {
            throw giveUp(FileWriteError::Stage::NewFile, kept);
        }
    }
    if (::fsync(fd) != 0) {
        throw giveUp(FileWriteError::Stage::NewFile, errnoReason(errno));
    }
    if (options.lastCheck) {
        if (const QString refusal = options.lastCheck(target); !refusal.isEmpty()) {
            throw giveUp(FileWriteError::Stage::Refused, refusal);
        }
    }
    if (::rename(newName.constData(), name.constData()) != 0) {
        throw giveUp(FileWriteError::Stage::Replace, errnoReason(errno));
    }
    syncFolder(folderOf(target));
    return target;
}

namespace {

QString ownerName(uid_t uid)
{
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name) {
        return QFile::decodeName(found->pw_name);
    }
    return QString::number(uid);
}

QDateTime timeOf(const struct statx_timestamp& t)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000);
}

// The facts of what stands at the name, a link's own and not its target's.
FileFacts factsOf(const QString& path, struct statx* status)
{
    FileFacts facts;
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW,
                STATX_BASIC_STATS | STATX_BTIME, status) != 0) {
        return facts;
    }
    facts.exists = true;
    facts.isLink = S_ISLNK(status->stx_mode);
    facts.modified = timeOf(status->stx_mtime);
    if ((status->stx_mask & STATX_BTIME) != 0) {
        facts.made = timeOf(status->stx_btime);
    }
    facts.size = static_cast<qint64>(status->stx_size);
    facts.ownerId = status->stx_uid;
    facts.owner = ownerName(status->stx_uid);
    return facts;
}

bool later(const struct statx_timestamp& a, const struct statx_timestamp& b)
{
    return a.tv_sec > b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec > b.tv_nsec);
}

// Why the copy, opened and its status taken, may not be put back over the list
// whose owner is given (-1: no list), or nothing.
QString copyRefusal(const struct stat& copy, uid_t listOwner)
{
    if (!S_ISREG(copy.st_mode)) {
        return tr("It is not an ordinary file.");
    }
    if (copy.st_uid != ::geteuid()) {
        return tr("It belongs to %1, not to you, so it is not put back. Ask %1 or the system "
                  "administrator to remove it.")
            .arg(ownerName(copy.st_uid));
    }
    if (listOwner != static_cast<uid_t>(-1) && copy.st_uid != listOwner) {
        return tr("It belongs to %1, and the list to %2, so it is not put back.")
            .arg(ownerName(copy.st_uid), ownerName(listOwner));
    }
    return {};
}

} // namespace

BeforeSaveCopy beforeSaveCopy(const QString& target)
{
    BeforeSaveCopy facts;
    struct statx copy {};
    struct statx list {};
    facts.copy = factsOf(beforeSavePath(target), &copy);
    facts.list = factsOf(target, &list);
    facts.ownedByUser = facts.copy.exists && S_ISREG(copy.stx_mode) && copy.stx_uid == ::geteuid() &&
                        (!facts.list.exists || list.stx_uid == copy.stx_uid);
    facts.listSavedSince = facts.copy.exists && facts.list.exists && (list.stx_mask & STATX_BTIME) != 0 &&
                           later(list.stx_btime, copy.stx_mtime);
    return facts;
}

void restoreBeforeSave(const QString& target)
{
    const QString backupPath = beforeSavePath(target);
    const QByteArray backupName = QFile::encodeName(backupPath);
    const QByteArray name = QFile::encodeName(target);
    const auto refuse = [](const QString& path, const QString& reason) {
        return FileWriteError(FileWriteError::Stage::Refused, path, reason, true);
    };
    // The list as it stands now: a link put in its place since start-up, or a pipe,
    // is never written through.
    struct stat list {};
    const bool listThere = ::lstat(name.constData(), &list) == 0;
    if (listThere && S_ISLNK(list.st_mode)) {
        throw refuse(target,
                     tr("It has become a symbolic link since Quillmere read it. Nothing was put back."));
    }
    if (listThere && !S_ISREG(list.st_mode)) {
        throw refuse(target, tr("It is no ordinary file any more. Nothing was put back."));
    }
    QByteArray before;
    {
        const FileDescriptor backup(
            ::open(backupName.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (!backup.ok() && errno == ELOOP) {
            throw refuse(backupPath,
                         tr("It is a symbolic link, not the copy a Save left, so it is not put back."));
        }
        struct stat copy {};
        if (!backup.ok() || ::fstat(backup.get(), &copy) != 0) {
            throw refuse(backupPath, tr("It cannot be read."));
        }
        if (const QString refusal = copyRefusal(copy, listThere ? list.st_uid : static_cast<uid_t>(-1));
            !refusal.isEmpty()) {
            throw refuse(backupPath, refusal);
        }
        if (!readAll(backup.get(), kMostOldBytes, before)) {
            throw refuse(backupPath, tr("It cannot be read."));
        }
    }
    const FileDescriptor file(
        ::open(name.constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
    struct stat opened {};
    if (!file.ok()) {
        throw refuse(target, errno == ELOOP ? tr("It has become a symbolic link since Quillmere read it. "
                                                 "Nothing was put back.")
                                            : errnoReason(errno));
    }
    if (::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
        (listThere && (opened.st_dev != list.st_dev || opened.st_ino != list.st_ino))) {
        throw refuse(target, tr("It was replaced while the copy was read. Nothing was put back."));
    }
    int error = writeAll(file.get(), before, 0, -1);
    if (error == 0 && ::ftruncate(file.get(), before.size()) != 0) {
        error = errno;
    }
    if (error == 0 && ::fsync(file.get()) != 0) {
        error = errno;
    }
    if (error != 0) {
        throw FileWriteError(FileWriteError::Stage::Replace, target, errnoReason(error), true);
    }
    if (::unlink(backupName.constData()) != 0) {
        throw StorageError(tr("The copy was put back into %1, but %2 could not be removed: %3 Remove it "
                              "yourself, or the next start asks about it again.")
                               .arg(shown(target), shown(backupPath), errnoReason(errno)));
    }
    syncFolder(folderOf(target));
}

} // namespace quillmere
