#include "storage/listlock.h"

#include "storage/texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <utility>

namespace quillmere {

namespace {

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// An exclusive flock on the open file, without waiting: 0, or the errno.
int lockExclusively(int fd)
{
    int taken = 0;
    do {
        taken = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (taken != 0 && errno == EINTR);
    return taken == 0 ? 0 : errno;
}

// What the lock file is when it is no ordinary file, in words, or nothing.
QString notAFile(const struct stat& status)
{
    if (S_ISREG(status.st_mode)) {
        return {};
    }
    if (S_ISLNK(status.st_mode)) {
        return storage::tr("a symbolic link");
    }
    if (S_ISDIR(status.st_mode)) {
        return storage::tr("a folder");
    }
    return storage::tr("a pipe, a socket or a device");
}

QString refusalOf(const QByteArray& name, const QString& kind)
{
    return storage::tr(
               "The lock file %1 is %2, not a file, so Quillmere does not use it to tell other windows that "
               "the list is open here; the list's folder is locked instead. Remove %1 to have it made anew.")
        .arg(QDir::toNativeSeparators(QFileInfo(QFile::decodeName(name)).absoluteFilePath()), kind);
}

} // namespace

ListLock::ListLock(ListLock&& other) noexcept
    : m_state(std::exchange(other.m_state, State::NotAvailable)), m_refusal(std::move(other.m_refusal)),
      m_path(std::move(other.m_path)), m_file(std::move(other.m_file))
{
}

ListLock& ListLock::operator=(ListLock&& other) noexcept
{
    if (this != &other) {
        release();
        m_state = std::exchange(other.m_state, State::NotAvailable);
        m_refusal = std::move(other.m_refusal);
        m_path = std::move(other.m_path);
        m_file = std::move(other.m_file);
    }
    return *this;
}

ListLock::~ListLock()
{
    release();
}

void ListLock::release() noexcept
{
    // The file goes while the lock is still held, so no other window takes a lock
    // on a file that is about to go. A lock on the folder removes nothing.
    if (m_file && !m_path.isEmpty()) {
        ::unlink(m_path.constData());
    }
    m_file.reset();
    m_state = State::NotAvailable;
}

ListLock ListLock::takeFolder(const QByteArray& lockName, const QString& refusal)
{
    ListLock lock;
    lock.m_refusal = refusal;
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(lockName)).absolutePath());
    auto file = std::make_unique<FileDescriptor>(
        ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK));
    if (!file->ok()) {
        return lock;
    }
    const int error = lockExclusively(file->get());
    if (error != 0) {
        lock.m_state = error == EWOULDBLOCK ? State::HeldElsewhere : State::NotAvailable;
        return lock;
    }
    lock.m_state = State::Held;
    lock.m_file = std::move(file);
    return lock;
}

ListLock ListLock::take(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // A window that lets go of the lock removes the file; one that opened the file
    // just before then holds a lock on a file no other window finds, and tries again.
    for (int attempt = 0; attempt < 100; ++attempt) {
        struct stat named {};
        if (::lstat(name.constData(), &named) == 0) {
            if (const QString kind = notAFile(named); !kind.isEmpty()) {
                return takeFolder(name, refusalOf(name, kind));
            }
        }
        // Never waiting on what is opened, and never following a link put there meanwhile.
        auto file = std::make_unique<FileDescriptor>(
            ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666));
        if (!file->ok()) {
            if (errno == ELOOP && ::lstat(name.constData(), &named) == 0 && S_ISLNK(named.st_mode)) {
                return takeFolder(name, refusalOf(name, notAFile(named)));
            }
            return {};
        }
        struct stat held {};
        if (::fstat(file->get(), &held) != 0) {
            return {};
        }
        if (const QString kind = notAFile(held); !kind.isEmpty()) {
            return takeFolder(name, refusalOf(name, kind));
        }
        if (const int error = lockExclusively(file->get()); error != 0) {
            ListLock lock;
            lock.m_state = error == EWOULDBLOCK ? State::HeldElsewhere : State::NotAvailable;
            return lock;
        }
        if (::lstat(name.constData(), &named) == 0 && sameFile(held, named)) {
            ListLock lock;
            lock.m_state = State::Held;
            lock.m_path = name;
            lock.m_file = std::move(file);
            return lock;
        }
    }
    return {};
}

} // namespace quillmere
