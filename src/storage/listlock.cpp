#include "storage/listlock.h"

#include <QFile>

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

} // namespace

ListLock::ListLock(ListLock&& other) noexcept
    : m_state(std::exchange(other.m_state, State::NotAvailable)), m_path(std::move(other.m_path)),
      m_file(std::move(other.m_file))
{
}

ListLock& ListLock::operator=(ListLock&& other) noexcept
{
    if (this != &other) {
        release();
        m_state = std::exchange(other.m_state, State::NotAvailable);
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
    // on a file that is about to go.
    if (m_file) {
        ::unlink(m_path.constData());
        m_file.reset();
    }
    m_state = State::NotAvailable;
}

ListLock ListLock::take(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // A window that lets go of the lock removes the file; one that opened the file
    // just before then holds a lock on a file no other window finds, and tries again.
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto file = std::make_unique<FileDescriptor>(
            ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666));
        if (!file->ok()) {
            return {};
        }
        int taken = 0;
        do {
            taken = ::flock(file->get(), LOCK_EX | LOCK_NB);
        } while (taken != 0 && errno == EINTR);
        if (taken != 0) {
            ListLock lock;
            lock.m_state = errno == EWOULDBLOCK ? State::HeldElsewhere : State::NotAvailable;
            return lock;
        }
        struct stat held {};
        struct stat named {};
        if (::fstat(file->get(), &held) == 0 && ::lstat(name.constData(), &named) == 0 &&
            sameFile(held, named)) {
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
