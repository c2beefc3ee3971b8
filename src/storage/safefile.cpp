#include "storage/safefile.h"

#include "common/filedescriptor.h"
#include "storage/filereading.h"
#include "storage/texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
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

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString errnoReason(int error)
{
    return reasonSentence(qt_error_string(error));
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
            return storage::tr("Its extended attribute %1 cannot be kept: %2")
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

// Out here rather than in FileWriteError's constructor, where lupdate would file
// its texts under a context of their own instead of the one storage::tr() looks them up in.
QString writeErrorMessage(const QString& path, const QString& reason, bool existed)
{
    return storage::tr("%1 could not be written: %2 %3")
        .arg(shown(QFileInfo(path).absoluteFilePath()), reason,
             existed ? storage::tr("It was not changed.") : storage::tr("No file was written."));
}

} // namespace

FileWriteError::FileWriteError(Stage stage, const QString& path, const QString& reason, bool existed)
    : StorageError(writeErrorMessage(path, reason, existed)), m_stage(stage), m_path(path), m_reason(reason),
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
        throw FileWriteError(
            FileWriteError::Stage::Refused, path,
            storage::tr("It is a symbolic link that leads round in a loop. Make the link lead to a "
                        "file, or remove it, then save again."),
            false);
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
        throw FileWriteError(
            FileWriteError::Stage::Refused, path,
            storage::tr("It is a link to %1, which does not exist. Put that file back, or remove the "
                        "link, then save again.")
                .arg(shown(target)),
            false);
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
        return storage::tr("It is a folder, not a file. Move the folder away, then save again.");
    }
    return storage::tr(
        "It is not an ordinary file but a pipe, a socket or a device. Remove it, or put the file back in "
        "its place, then save again.");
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
        return storage::tr("The file is read-only. Make it writable, then save again.");
    }
    if (::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) != 0) {
        return storage::tr(
            "You do not have permission to change it. Ask its owner or the system administrator for "
            "that permission, then save again.");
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

namespace {

void reach(const WriteFaults& faults, SaveStep step, const QString& file)
{
    if (faults.reached) {
        faults.reached(step, file);
    }
}

// Whether the open ordinary file fd, of size bytes, holds the start of whole (or
// all of it): read a piece at a time, never more than whole.
bool holdsStartOf(int fd, qint64 size, QByteArrayView whole)
{
    if (size > whole.size()) {
        return false;
    }
    constexpr qint64 kPiece = qint64(1) << 18;
    QByteArray piece(static_cast<qsizetype>(std::min(size, kPiece)), Qt::Uninitialized);
    for (qint64 done = 0; done < size;) {
        const ssize_t got =
            ::pread(fd, piece.data(), static_cast<std::size_t>(std::min(size - done, kPiece)), done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0 ||
            std::memcmp(piece.constData(), whole.data() + done, static_cast<std::size_t>(got)) != 0) {
            return false;
        }
        done += got;
    }
    return true;
}

// Whether the open ordinary file fd, of size bytes, holds the start of the file at
// name (or all of it), compared a piece at a time; false when that cannot be read.
bool holdsStartOfFile(int fd, qint64 size, const QByteArray& name)
{
    const FileDescriptor other(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status {};
    if (!other.ok() || ::fstat(other.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_size < size) {
        return false;
    }
    constexpr qint64 kPiece = qint64(1) << 18;
    QByteArray mine(static_cast<qsizetype>(std::min(size, kPiece)), Qt::Uninitialized);
    QByteArray theirs(mine.size(), Qt::Uninitialized);
    for (qint64 done = 0; done < size;) {
        const auto piece = static_cast<std::size_t>(std::min(size - done, kPiece));
        const ssize_t got = ::pread(fd, mine.data(), piece, done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        qint64 had = 0;
        while (had < got) {
            const ssize_t n =
                ::pread(other.get(), theirs.data() + had, static_cast<std::size_t>(got - had), done + had);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return false;
            }
            had += n;
        }
        if (std::memcmp(mine.constData(), theirs.constData(), static_cast<std::size_t>(got)) != 0) {
            return false;
        }
        done += got;
    }
    return true;
}

// Whether name is one that a write of the file named file makes beside it: the
// file's name, ".saving-" and six letters or digits.
bool isNewFileName(QByteArrayView name, QByteArrayView file)
{
    static constexpr QByteArrayView kInfix = ".saving-";
    if (name.size() != file.size() + kInfix.size() + 6 || !name.startsWith(file) ||
        name.sliced(file.size(), kInfix.size()) != kInfix) {
        return false;
    }
    for (const char c : name.last(6)) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) {
            return false;
        }
    }
    return true;
}

// Calls found with each new file beside target that a killed write of it left: an
// ordinary file of this user's with no other name, open and locked (each write
// locks its new file while it lives, so one a write is busy with is passed over).
void forEachLeftover(
    const QString& target,
    const std::function<void(int dir, const char* name, int fd, const struct stat& status)>& found)
{
    const QFileInfo info(target);
    const QByteArray file = QFile::encodeName(info.fileName());
    DIR* dir = ::opendir(QFile::encodeName(info.absolutePath()).constData());
    if (!dir) {
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (!isNewFileName(QByteArrayView(entry->d_name), file)) {
            continue;
        }
        struct stat status {};
        if (::fstatat(::dirfd(dir), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(status.st_mode) || status.st_nlink != 1 || status.st_uid != ::geteuid()) {
            continue;
        }
        const FileDescriptor leftover(
            ::openat(::dirfd(dir), entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat opened {};
        if (leftover.ok() && ::flock(leftover.get(), LOCK_EX | LOCK_NB) == 0 &&
            ::fstat(leftover.get(), &opened) == 0 && opened.st_ino == status.st_ino &&
            opened.st_dev == status.st_dev) {
            found(::dirfd(dir), entry->d_name, leftover.get(), opened);
        }
    }
    ::closedir(dir);
}

// Removes the new files that killed writes of target left beside it and whose
// bytes are the start of written, the target's new content: they hold nothing
// that is not on the disk. Any other is kept (leftoversOf offers it).
void removeLeftovers(const QString& target, QByteArrayView written)
{
    forEachLeftover(target, [&](int dir, const char* name, int fd, const struct stat& status) {
        if (holdsStartOf(fd, status.st_size, written)) {
            ::unlinkat(dir, name, 0);
        }
    });
}

// One file of a Save: what was found there, and what the Save made beside it.
// Closes what it holds open when it goes.
struct Prepared {
    Prepared() = default;
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;
    ~Prepared()
    {
        for (const int fd : {newFile, file}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }

    FileWriteError fail(FileWriteError::Stage stage, const QString& reason) const
    {
        return FileWriteError(stage, given, reason, existed);
    }
    // Removes what the Save made beside the file.
    void discard()
    {
        if (!newPath.isEmpty()) {
            ::unlink(QFile::encodeName(newPath).constData());
            newPath.clear();
        }
        if (copyMade) {
            ::unlink(QFile::encodeName(copyPath).constData());
            copyMade = false;
        }
    }

    QString given;  // the path as given, for messages
    QString target; // as resolved
    QByteArray name;
    QByteArrayView bytes;
    const SaveFileOptions* options = nullptr;
    struct stat status {};
    bool existed = false;
    bool inPlace = false; // the file has other names: rewritten in place
    // The new file beside the target that holds its new bytes: renamed over it, or,
    // for a file rewritten in place, kept until the rewrite is done, so that the next
    // start can finish a Save killed meanwhile.
    QString newPath;
    int newFile = -1;
    // A file rewritten in place: the file, open, its old content and its copy.
    int file = -1;
    QByteArray before;
    QString copyPath;
    bool copyMade = false;
};

// Resolves the path and checks what is there; throws FileWriteError (Refused)
// before anything is made.
void check(Prepared& p, const QString& path, QByteArrayView bytes, const SaveFileOptions& options)
{
    p.given = path;
    p.target = resolveLinks(path);
    p.name = QFile::encodeName(p.target);
    p.bytes = bytes;
    p.options = &options;
    p.existed = ::stat(p.name.constData(), &p.status) == 0;
    if (p.existed) {
        if (const QString refusal = writeRefusalOf(p.name, p.status); !refusal.isEmpty()) {
            throw p.fail(FileWriteError::Stage::Refused, refusal);
        }
    }
    p.inPlace = p.existed && p.status.st_nlink > 1;
    if (p.inPlace) {
        p.copyPath = beforeSavePath(p.target);
        struct stat old {};
        const QByteArray copyName = QFile::encodeName(p.copyPath);
        // A copy that holds what the file holds is nothing to lose.
        if (::lstat(copyName.constData(), &old) == 0 && old.st_nlink == 1 &&
            beforeSaveCopy(p.target).sameAsList) {
            ::unlink(copyName.constData());
        }
        if (::lstat(copyName.constData(), &old) == 0) {
            throw p.fail(
                FileWriteError::Stage::Refused,
                storage::tr("A copy of it as it was before a Save that did not finish is kept in %1. Put it "
                            "back or remove it first.")
                    .arg(shown(p.copyPath)));
        }
    }
}

// Makes a new file beside the target under a fresh random name with the given
// mode from the start, locked while this program lives; -1 with errno set when
// it cannot.
int makeNewFile(Prepared& p, mode_t mode, const WriteFaults& faults)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = p.target + QStringLiteral(".saving-") + randomSuffix();
        if (faults.createError != 0) {
            errno = faults.createError;
            return -1;
        }
        const int fd = ::open(QFile::encodeName(path).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            p.newPath = path;
            ::flock(fd, LOCK_EX | LOCK_NB);
            if (faults.created) {
                faults.created(path);
            }
            return fd;
        }
        if (errno != EEXIST) {
            return -1;
        }
    }
    return -1;
}

// Writes the new bytes into a new file beside the target, with the target's
// owner, group, mode and extended attributes (or the mode of the file the options
// name, for a target not there yet), synced. Throws FileWriteError (NewFile) with
// the new file removed.
void writeNewFile(Prepared& p, const WriteFaults& faults)
{
    // The final mode from the start (the umask may take bits away; fchmod below
    // gives them back): the file is never readable by more users than the target,
    // or than the file a new one takes its mode of.
    mode_t mode = p.existed ? (p.status.st_mode & 0777) : 0666;
    bool modeOfAnother = false;
    if (!p.existed && !p.options->newFileModeOf.isEmpty()) {
        struct stat model {};
        if (::stat(QFile::encodeName(p.options->newFileModeOf).constData(), &model) == 0 &&
            S_ISREG(model.st_mode)) {
            mode = model.st_mode & 0777;
            modeOfAnother = true;
        }
    }
    p.newFile = makeNewFile(p, mode, faults);
    if (p.newFile < 0) {
        throw p.fail(FileWriteError::Stage::NewFile, errnoReason(errno));
    }
    const auto giveUp = [&](const QString& reason) {
        p.discard();
        return p.fail(FileWriteError::Stage::NewFile, reason);
    };
    if (modeOfAnother && ::fchmod(p.newFile, mode) != 0) {
        throw giveUp(errnoReason(errno));
    }
    if (const int error = writeAll(p.newFile, p.bytes, 0, faults.room); error != 0) {
        throw giveUp(errnoReason(error));
    }
    if (p.existed) {
        if (const QString kept = copyFileAttributes(p.name, p.status, p.newFile); !kept.isEmpty()) {
            throw giveUp(kept);
        }
    }
    if (::fsync(p.newFile) != 0) {
        throw giveUp(errnoReason(errno));
    }
}

// For a file rewritten in place: opens it, reads its old content and writes a copy
// of it beside it, synced; with keepNewBytes, its new bytes too (a Save of several
// files, which the next start finishes from them). Throws FileWriteError with what
// was made removed.
void writeCopy(Prepared& p, const WriteFaults& faults, bool keepNewBytes)
{
    p.file = ::open(p.name.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (p.file < 0) {
        throw p.fail(FileWriteError::Stage::Refused, errnoReason(errno));
    }
    if (!readAll(p.file, kMostOldBytes, p.before)) {
        throw p.fail(FileWriteError::Stage::Refused, storage::tr("It cannot be read to keep a copy of it."));
    }
    {
        // The copy is the user's alone, whatever the file's mode: 0600 from the start.
        const FileDescriptor copy(::open(QFile::encodeName(p.copyPath).constData(),
                                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!copy.ok()) {
            throw p.fail(FileWriteError::Stage::NewFile, errnoReason(errno));
        }
        p.copyMade = true;
        if (faults.created) {
            faults.created(p.copyPath);
        }
        const int error = writeAll(copy.get(), p.before, 0, -1);
        if (error != 0 || ::fsync(copy.get()) != 0) {
            const QString reason = errnoReason(error != 0 ? error : errno);
            p.discard();
            throw p.fail(FileWriteError::Stage::NewFile, reason);
        }
    }
    if (!keepNewBytes) {
        return;
    }
    // The new bytes, the user's alone as the copy is.
    p.newFile = makeNewFile(p, 0600, faults);
    int error = p.newFile < 0 ? errno : writeAll(p.newFile, p.bytes, 0, faults.room);
    if (error == 0 && ::fsync(p.newFile) != 0) {
        error = errno;
    }
    if (error != 0) {
        p.discard();
        throw p.fail(FileWriteError::Stage::NewFile, errnoReason(error));
    }
}

// Writes bytes into the open file fd in place, cut to their length and synced;
// returns 0 or the errno. Half-way through, reached hears of it.
int writeInPlace(int fd, QByteArrayView bytes, qint64 room, const WriteFaults& faults, const QString& file)
{
    const qsizetype half = bytes.size() / 2;
    int error = writeAll(fd, bytes.first(half), 0, room);
    if (error == 0) {
        reach(faults, SaveStep::PartRewritten, file);
        error = writeAll(fd, bytes.sliced(half), half, room);
    }
    if (error == 0 && ::ftruncate(fd, bytes.size()) != 0) {
        error = errno;
    }
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    return error;
}

// Puts the old content back into a file rewritten in place; whether it worked.
bool putBack(const Prepared& p)
{
    return writeAll(p.file, p.before, 0, -1) == 0 && ::ftruncate(p.file, p.before.size()) == 0 &&
           ::fsync(p.file) == 0;
}

QString lastCheckRefusal(const Prepared& p)
{
    return p.options->lastCheck ? p.options->lastCheck(p.target) : QString();
}

} // namespace

QString saveFile(const QString& path, QByteArrayView bytes, const SaveFileOptions& options)
{
    ignoreFileSizeSignal();
    Prepared p;
    check(p, path, bytes, options);
    const WriteFaults& faults = options.faults;
    if (!p.inPlace) {
        writeNewFile(p, faults);
        if (const QString refusal = lastCheckRefusal(p); !refusal.isEmpty()) {
            p.discard();
            throw p.fail(FileWriteError::Stage::Refused, refusal);
        }
        if (::rename(QFile::encodeName(p.newPath).constData(), p.name.constData()) != 0) {
            const int error = errno;
            p.discard();
            throw p.fail(FileWriteError::Stage::Replace, errnoReason(error));
        }
        p.newPath.clear();
        syncFolder(folderOf(p.target));
        removeLeftovers(p.target, bytes);
        return p.target;
    }

    writeCopy(p, faults, false);
    syncFolder(folderOf(p.target));
    if (const QString refusal = lastCheckRefusal(p); !refusal.isEmpty()) {
        p.discard();
        throw p.fail(FileWriteError::Stage::Refused, refusal);
    }
    if (const int error = writeInPlace(p.file, bytes, faults.room, faults, p.target); error != 0) {
        const QString reason = errnoReason(error);
        if (putBack(p)) {
            p.discard();
            throw p.fail(FileWriteError::Stage::Replace, reason);
        }
        throw p.fail(FileWriteError::Stage::Replace,
                     storage::tr("%1 The file as it was is kept in %2.").arg(reason, shown(p.copyPath)));
    }
    p.discard();
    syncFolder(folderOf(p.target));
    removeLeftovers(p.target, bytes);
    return p.target;
}

namespace {

constexpr char kMarkerFormat[] = "quillmere-save";

QString timeStamp(const struct timespec& t)
{
    return QString::number(qint64(t.tv_sec)) + u'.' + QString::number(qint64(t.tv_nsec));
}

// What the record says of the file a new file replaces, to tell at the next start
// whether another program has written it since.
QJsonValue foundThere(const QByteArray& name)
{
    struct stat status {};
    if (::lstat(name.constData(), &status) != 0) {
        return QJsonValue::Null;
    }
    return QJsonObject{{QStringLiteral("device"), QString::number(quint64(status.st_dev))},
                       {QStringLiteral("inode"), QString::number(quint64(status.st_ino))},
                       {QStringLiteral("size"), QString::number(qint64(status.st_size))},
                       {QStringLiteral("modified"), timeStamp(status.st_mtim)}};
}

// The record of a Save of several files, written at markerPath and synced, locked
// while the Save lives (a start meanwhile leaves it alone). Returns its descriptor.
int writeMarker(const std::vector<std::unique_ptr<Prepared>>& files, const QString& markerPath,
                const WriteFaults& faults)
{
    QJsonArray entries;
    for (const auto& p : files) {
        QJsonObject entry{{QStringLiteral("file"), p->target},
                          {QStringLiteral("new"), p->newPath},
                          {QStringLiteral("size"), QString::number(p->bytes.size())},
                          {QStringLiteral("inPlace"), p->inPlace}};
        if (p->inPlace) {
            entry.insert(QStringLiteral("copy"), p->copyPath);
            entry.insert(QStringLiteral("found"), foundThere(p->name));
        } else {
            entry.insert(QStringLiteral("found"), foundThere(p->name));
        }
        entries.append(entry);
    }
    const QByteArray bytes =
        QJsonDocument(QJsonObject{{QStringLiteral("format"), QLatin1StringView(kMarkerFormat)},
                                  {QStringLiteral("files"), entries}})
            .toJson();
    const QByteArray name = QFile::encodeName(markerPath);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        throw FileWriteError(FileWriteError::Stage::NewFile, markerPath, errnoReason(errno), false);
    }
    ::flock(fd, LOCK_EX | LOCK_NB);
    if (faults.created) {
        faults.created(markerPath);
    }
    int error = writeAll(fd, bytes, 0, -1);
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(name.constData());
        ::close(fd);
        throw FileWriteError(FileWriteError::Stage::NewFile, markerPath, errnoReason(error), false);
    }
    syncFolder(folderOf(markerPath));
    return fd;
}

// A record that a Save left: refused while a window writes that Save; one that no
// Save is busy with goes (its Save is superseded by this one, which writes every
// file anew; the new files it names stay, for leftoversOf). Throws FileWriteError.
void clearOldMarker(const QString& markerPath)
{
    const QByteArray name = QFile::encodeName(markerPath);
    struct stat status {};
    if (::lstat(name.constData(), &status) != 0) {
        return;
    }
    const auto refuse = [&](const QString& reason) {
        return FileWriteError(FileWriteError::Stage::Refused, markerPath, reason, true);
    };
    if (!S_ISREG(status.st_mode) || status.st_uid != ::geteuid() || status.st_nlink != 1) {
        throw refuse(
            storage::tr("It stands where Quillmere keeps the record of a Save, but Quillmere did not write "
                        "it. Remove it, then save again."));
    }
    const FileDescriptor marker(::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!marker.ok()) {
        throw refuse(errnoReason(errno));
    }
    if (::flock(marker.get(), LOCK_EX | LOCK_NB) != 0) {
        throw refuse(
            storage::tr("Another Quillmere window is saving the list right now. Save again in a moment."));
    }
    struct stat opened {};
    if (::fstat(marker.get(), &opened) == 0 && opened.st_ino == status.st_ino &&
        opened.st_dev == status.st_dev) {
        ::unlink(name.constData());
    }
}

} // namespace

QStringList saveFiles(const std::vector<FileToSave>& files, const QString& markerPath,
                      const WriteFaults& faults)
{
    ignoreFileSizeSignal();
    std::vector<std::unique_ptr<Prepared>> prepared;
    for (const FileToSave& file : files) {
        auto p = std::make_unique<Prepared>();
        check(*p, file.path, file.bytes, file.options);
        for (const auto& other : prepared) {
            if (other->target == p->target) {
                throw p->fail(
                    FileWriteError::Stage::Refused,
                    storage::tr(
                        "It is %1 under another name, and the two cannot be saved into one file. Give "
                        "each a file of its own, then save again.")
                        .arg(shown(other->given)));
            }
        }
        prepared.push_back(std::move(p));
    }
    clearOldMarker(markerPath);

    const auto discardAll = [&] {
        for (const auto& p : prepared) {
            p->discard();
        }
    };
    int marker = -1;
    try {
        for (const auto& p : prepared) {
            WriteFaults own = p->options->faults;
            if (faults.created) {
                own.created = faults.created;
            }
            if (p->inPlace) {
                writeCopy(*p, own, true);
            } else {
                writeNewFile(*p, own);
            }
            reach(faults, SaveStep::NewFileWritten, p->target);
        }
        for (const auto& p : prepared) {
            syncFolder(folderOf(p->target));
        }
        for (const auto& p : prepared) {
            if (const QString refusal = lastCheckRefusal(*p); !refusal.isEmpty()) {
                throw p->fail(FileWriteError::Stage::Refused, refusal);
            }
        }
        marker = writeMarker(prepared, markerPath, faults);
    } catch (...) {
        discardAll();
        throw;
    }
    const FileDescriptor markerFile(marker);
    reach(faults, SaveStep::MarkerWritten, markerPath);

    // The files rewritten in place first: a rewrite can fail for want of room, and
    // then every file is put back as it was, before any rename has replaced one.
    for (std::size_t i = 0; i < prepared.size(); ++i) {
        Prepared& p = *prepared[i];
        if (!p.inPlace) {
            continue;
        }
        if (const int error = writeInPlace(p.file, p.bytes, faults.room, faults, p.target); error != 0) {
            bool allBack = true;
            for (std::size_t j = 0; j <= i; ++j) {
                if (prepared[j]->inPlace && !putBack(*prepared[j])) {
                    allBack = false;
                }
            }
            const QString reason = errnoReason(error);
            if (!allBack) {
                // The record stays: the next start finishes the Save from the new bytes
                // kept beside each file, and the copies hold the old ones.
                throw p.fail(
                    FileWriteError::Stage::Replace,
                    storage::tr("%1 The file as it was is kept in %2.").arg(reason, shown(p.copyPath)));
            }
            discardAll();
            ::unlink(QFile::encodeName(markerPath).constData());
            syncFolder(folderOf(markerPath));
            throw p.fail(FileWriteError::Stage::Replace, reason);
        }
        reach(faults, SaveStep::Replaced, p.target);
    }
    for (const auto& p : prepared) {
        if (p->inPlace) {
            continue;
        }
        if (::rename(QFile::encodeName(p->newPath).constData(), p->name.constData()) != 0) {
            // Rare (the new file was just made in the same folder): the record stays, so
            // that the next start finishes what this Save began.
            throw p->fail(
                FileWriteError::Stage::Replace,
                storage::tr("%1 The Save is recorded in %2, and the next start of Quillmere finishes it.")
                    .arg(errnoReason(errno), shown(markerPath)));
        }
        p->newPath.clear();
        syncFolder(folderOf(p->target));
        reach(faults, SaveStep::Replaced, p->target);
    }
    discardAll();
    for (const auto& p : prepared) {
        syncFolder(folderOf(p->target));
    }
    ::unlink(QFile::encodeName(markerPath).constData());
    syncFolder(folderOf(markerPath));
    reach(faults, SaveStep::Done, markerPath);

    QStringList written;
    for (const auto& p : prepared) {
        removeLeftovers(p->target, p->bytes);
        written << p->target;
    }
    return written;
}

QString saveMarkerPath(const QString& listPath)
{
    return listPath + QStringLiteral(".save-in-progress");
}

namespace {

// One file of a recorded Save.
struct RecordedFile {
    QString file;
    QString newPath;
    qint64 size = -1;
    bool inPlace = false;
    QString copyPath;
    QJsonValue found;
};

// The record at markerPath read, or why it cannot be; open and locked in fd.
struct Record {
    UnfinishedSave::State state = UnfinishedSave::State::None;
    std::vector<RecordedFile> files;
    QString reason;    // the record cannot be used
    bool ours = false; // an ordinary file of the user's: it may be removed
    std::unique_ptr<FileDescriptor> fd;
};

Record readRecord(const QString& markerPath)
{
    Record record;
    const QByteArray name = QFile::encodeName(markerPath);
    struct stat status {};
    if (::lstat(name.constData(), &status) != 0) {
        return record;
    }
    record.state = UnfinishedSave::State::Recorded;
    if (!S_ISREG(status.st_mode) || status.st_uid != ::geteuid() || status.st_nlink != 1) {
        record.reason =
            storage::tr("%1 is not a record that Quillmere wrote (it is no ordinary file of yours with one "
                        "name). Remove it yourself once you have looked at it.")
                .arg(shown(markerPath));
        return record;
    }
    record.fd = std::make_unique<FileDescriptor>(
        ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!record.fd->ok()) {
        record.reason = storage::tr("%1 cannot be read: %2").arg(shown(markerPath), errnoReason(errno));
        return record;
    }
    if (::flock(record.fd->get(), LOCK_EX | LOCK_NB) != 0) {
        record.state = UnfinishedSave::State::Busy;
        return record;
    }
    record.ours = true;
    QByteArray bytes;
    constexpr qint64 kMostRecordBytes = qint64(1) << 20;
    QJsonParseError error{};
    const QJsonDocument document = readAll(record.fd->get(), kMostRecordBytes, bytes)
                                       ? QJsonDocument::fromJson(bytes, &error)
                                       : QJsonDocument();
    const QJsonObject top = document.object();
    if (top.value(QStringLiteral("format")).toString() != QLatin1StringView(kMarkerFormat) ||
        !top.value(QStringLiteral("files")).isArray()) {
        record.reason =
            storage::tr("%1 cannot be read: it is not a record of a Save.").arg(shown(markerPath));
        return record;
    }
    const QJsonArray files = top.value(QStringLiteral("files")).toArray();
    for (const auto& value : files) {
        const QJsonObject entry = value.toObject();
        RecordedFile file;
        file.file = entry.value(QStringLiteral("file")).toString();
        file.newPath = entry.value(QStringLiteral("new")).toString();
        bool sized = false;
        file.size = entry.value(QStringLiteral("size")).toString().toLongLong(&sized);
        file.inPlace = entry.value(QStringLiteral("inPlace")).toBool();
        file.copyPath = entry.value(QStringLiteral("copy")).toString();
        file.found = entry.value(QStringLiteral("found"));
        const QFileInfo newFile(file.newPath);
        if (!sized || file.file.isEmpty() || QFileInfo(file.file).absolutePath() != newFile.absolutePath() ||
            !isNewFileName(QFile::encodeName(newFile.fileName()),
                           QFile::encodeName(QFileInfo(file.file).fileName())) ||
            (file.inPlace && file.copyPath != beforeSavePath(file.file))) {
            record.reason =
                storage::tr("%1 cannot be read: it is not a record of a Save.").arg(shown(markerPath));
            return record;
        }
        record.files.push_back(std::move(file));
    }
    return record;
}

// Whether the file at name is still the one the record found there.
bool stillAsFound(const QByteArray& name, const QJsonValue& found)
{
    struct stat status {};
    const bool there = ::lstat(name.constData(), &status) == 0;
    if (found.isNull()) {
        return !there;
    }
    const QJsonObject was = found.toObject();
    return there &&
           was.value(QStringLiteral("device")).toString() == QString::number(quint64(status.st_dev)) &&
           was.value(QStringLiteral("inode")).toString() == QString::number(quint64(status.st_ino)) &&
           was.value(QStringLiteral("size")).toString() == QString::number(qint64(status.st_size)) &&
           was.value(QStringLiteral("modified")).toString() == timeStamp(status.st_mtim);
}

// Whether the file at name is still the one the record found there, as far as a
// file rewritten in place tells: the same file, whatever the rewrite did to it.
bool sameFile(const QByteArray& name, const QJsonValue& found)
{
    struct stat status {};
    const QJsonObject was = found.toObject();
    return ::lstat(name.constData(), &status) == 0 && S_ISREG(status.st_mode) &&
           was.value(QStringLiteral("device")).toString() == QString::number(quint64(status.st_dev)) &&
           was.value(QStringLiteral("inode")).toString() == QString::number(quint64(status.st_ino));
}

UnfinishedSave described(const Record& record)
{
    UnfinishedSave save;
    save.state = record.state;
    for (const RecordedFile& file : record.files) {
        save.files << file.file;
    }
    if (!record.reason.isEmpty()) {
        save.state = UnfinishedSave::State::NotFinished;
        save.reason = record.reason;
    }
    return save;
}

} // namespace

UnfinishedSave unfinishedSave(const QString& markerPath)
{
    const Record record = readRecord(markerPath);
    UnfinishedSave save = described(record);
    if (save.state == UnfinishedSave::State::NotFinished) {
        save.state = UnfinishedSave::State::Recorded;
    }
    return save;
}

UnfinishedSave finishUnfinishedSave(const QString& markerPath, const QStringList& mayWrite)
{
    ignoreFileSizeSignal();
    const Record record = readRecord(markerPath);
    UnfinishedSave save = described(record);
    if (save.state == UnfinishedSave::State::None || save.state == UnfinishedSave::State::Busy) {
        return save;
    }
    const QByteArray markerName = QFile::encodeName(markerPath);
    // What cannot be finished is left; the record goes, where it is the user's own.
    const auto leave = [&](const QString& reason) {
        save.state = UnfinishedSave::State::NotFinished;
        save.reason = reason;
        if (record.ours) {
            ::unlink(markerName.constData());
            syncFolder(folderOf(markerPath));
        }
        return save;
    };
    if (!record.reason.isEmpty()) {
        return leave(record.reason);
    }

    // Everything is checked before anything is written.
    std::vector<const RecordedFile*> toFinish;
    for (const RecordedFile& file : record.files) {
        if (!mayWrite.contains(file.file)) {
            return leave(
                storage::tr("It names %1, which is neither the list nor its plans.").arg(shown(file.file)));
        }
        const QByteArray newName = QFile::encodeName(file.newPath);
        struct stat status {};
        if (::lstat(newName.constData(), &status) != 0) {
            continue; // this file took its new bytes before the Save stopped
        }
        if (!S_ISREG(status.st_mode) || status.st_uid != ::geteuid() || status.st_nlink != 1 ||
            status.st_size != file.size) {
            return leave(storage::tr("%1, which holds the new content of %2, is not as that Save left it.")
                             .arg(shown(file.newPath), shown(file.file)));
        }
        const QByteArray name = QFile::encodeName(file.file);
        if (file.inPlace ? !sameFile(name, file.found) : !stillAsFound(name, file.found)) {
            return leave(
                storage::tr("%1 was changed by another program after that Save stopped, so it is left as it "
                            "is.")
                    .arg(shown(file.file)));
        }
        toFinish.push_back(&file);
    }

    // The files rewritten in place first, as a Save does; each from its new bytes.
    for (const bool inPlace : {true, false}) {
        for (const RecordedFile* file : toFinish) {
            if (file->inPlace != inPlace) {
                continue;
            }
            const QByteArray name = QFile::encodeName(file->file);
            const QByteArray newName = QFile::encodeName(file->newPath);
            if (!inPlace) {
                if (::rename(newName.constData(), name.constData()) != 0) {
                    return leave(storage::tr("%1 could not take the place of %2: %3")
                                     .arg(shown(file->newPath), shown(file->file), errnoReason(errno)));
                }
                save.changed << file->file;
                continue;
            }
            QByteArray bytes;
            const FileDescriptor newFile(
                ::open(newName.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
            if (!newFile.ok() || !readAll(newFile.get(), kMostOldBytes, bytes) ||
                bytes.size() != file->size) {
                return leave(storage::tr("%1 cannot be read.").arg(shown(file->newPath)));
            }
            const FileDescriptor target(
                ::open(name.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
            const int error = target.ok() ? writeInPlace(target.get(), bytes, -1, {}, file->file) : errno;
            if (error != 0) {
                return leave(
                    storage::tr("%1 could not be written: %2 The copy of it as it was is kept in %3.")
                        .arg(shown(file->file), errnoReason(error), shown(file->copyPath)));
            }
            save.changed << file->file;
        }
    }
    for (const RecordedFile& file : record.files) {
        if (file.inPlace) {
            struct stat status {};
            const QByteArray copyName = QFile::encodeName(file.copyPath);
            if (::lstat(copyName.constData(), &status) == 0 && S_ISREG(status.st_mode) &&
                status.st_uid == ::geteuid()) {
                ::unlink(copyName.constData());
            }
            ::unlink(QFile::encodeName(file.newPath).constData());
        }
        syncFolder(folderOf(file.file));
    }
    ::unlink(markerName.constData());
    syncFolder(folderOf(markerPath));
    save.state = UnfinishedSave::State::Finished;
    return save;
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
QString copyRefusal(mode_t mode, uid_t owner, uid_t listOwner)
{
    if (S_ISLNK(mode)) {
        return storage::tr(
            "It is a symbolic link, not the copy a Save left, so it is not put back. Remove it if you do "
            "not need it.");
    }
    if (!S_ISREG(mode)) {
        return storage::tr(
            "It is not an ordinary file, so it is not put back. Remove it if you do not need it.");
    }
    if (owner != ::geteuid()) {
        return storage::tr("It belongs to %1, not to you, so it is not put back. Ask %1 or the system "
                           "administrator to remove it.")
            .arg(ownerName(owner));
    }
    if (listOwner != static_cast<uid_t>(-1) && owner != listOwner) {
        return storage::
            tr("It belongs to %1, and the list to %2, so it is not put back. Remove it if you do not need "
               "it.")
                .arg(ownerName(owner), ownerName(listOwner));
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
    if (facts.copy.exists) {
        facts.notOffered = copyRefusal(copy.stx_mode, copy.stx_uid,
                                       facts.list.exists ? list.stx_uid : static_cast<uid_t>(-1));
    }
    facts.ownedByUser = facts.copy.exists && facts.notOffered.isEmpty();
    facts.listSavedSince = facts.copy.exists && facts.list.exists && (list.stx_mask & STATX_BTIME) != 0 &&
                           later(list.stx_btime, copy.stx_mtime);
    if (facts.ownedByUser && facts.list.exists && !facts.list.isLink && facts.copy.size == facts.list.size) {
        const FileDescriptor file(::open(QFile::encodeName(beforeSavePath(target)).constData(),
                                         O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        facts.sameAsList =
            file.ok() && holdsStartOfFile(file.get(), facts.copy.size, QFile::encodeName(target));
    }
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
        throw refuse(
            target,
            storage::tr("It has become a symbolic link since Quillmere read it. Nothing was put back."));
    }
    if (listThere && !S_ISREG(list.st_mode)) {
        throw refuse(target, storage::tr("It is no ordinary file any more. Nothing was put back."));
    }
    QByteArray before;
    {
        const FileDescriptor backup(
            ::open(backupName.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (!backup.ok() && errno == ELOOP) {
            throw refuse(
                backupPath,
                storage::tr("It is a symbolic link, not the copy a Save left, so it is not put back."));
        }
        struct stat copy {};
        if (!backup.ok() || ::fstat(backup.get(), &copy) != 0) {
            throw refuse(backupPath, storage::tr("It cannot be read."));
        }
        if (const QString refusal =
                copyRefusal(copy.st_mode, copy.st_uid, listThere ? list.st_uid : static_cast<uid_t>(-1));
            !refusal.isEmpty()) {
            throw refuse(backupPath, refusal);
        }
        if (!readAll(backup.get(), kMostOldBytes, before)) {
            throw refuse(backupPath, storage::tr("It cannot be read."));
        }
    }
    const FileDescriptor file(
        ::open(name.constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
    struct stat opened {};
    if (!file.ok()) {
        throw refuse(target, errno == ELOOP
                                 ? storage::tr("It has become a symbolic link since Quillmere read it. "
                                               "Nothing was put back.")
                                 : errnoReason(errno));
    }
    if (::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
        (listThere && (opened.st_dev != list.st_dev || opened.st_ino != list.st_ino))) {
        throw refuse(target, storage::tr("It was replaced while the copy was read. Nothing was put back."));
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
        throw StorageError(
            storage::tr("The copy was put back into %1, but %2 could not be removed: %3 Remove it "
                        "yourself, or the next start asks about it again.")
                .arg(shown(target), shown(backupPath), errnoReason(errno)));
    }
    syncFolder(folderOf(target));
}

std::vector<Leftover> leftoversOf(const QString& target)
{
    std::vector<Leftover> found;
    const QByteArray name = QFile::encodeName(target);
    const QString folder = folderOf(target);
    forEachLeftover(target, [&](int, const char* leftover, int fd, const struct stat& status) {
        if (!holdsStartOfFile(fd, status.st_size, name)) {
            const QString path = QDir(folder).filePath(QFile::decodeName(leftover));
            struct statx facts {};
            found.push_back({path, factsOf(path, &facts)});
        }
    });
    std::sort(found.begin(), found.end(),
              [](const Leftover& a, const Leftover& b) { return a.facts.modified < b.facts.modified; });
    return found;
}

void removeLeftover(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::lstat(name.constData(), &status) != 0) {
        return;
    }
    if (!S_ISREG(status.st_mode) || status.st_uid != ::geteuid() || status.st_nlink != 1) {
        throw FileWriteError(
            FileWriteError::Stage::Refused, path,
            storage::tr("It is no longer an ordinary file of yours with one name, so Quillmere leaves it "
                        "alone. Remove it yourself if you do not need it."),
            true);
    }
    if (::unlink(name.constData()) != 0) {
        throw FileWriteError(FileWriteError::Stage::Replace, path, errnoReason(errno), true);
    }
    syncFolder(folderOf(path));
}

} // namespace quillmere
