#include "storage/listlock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>

namespace quillmere {

ListLock ListLock::take(const QString& folder)
{
    ListLock lock;
    auto fd = std::make_unique<FileDescriptor>(
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd->ok()) {
        return lock;
    }
    int taken = 0;
    do {
        taken = ::flock(fd->get(), LOCK_EX | LOCK_NB);
    } while (taken != 0 && errno == EINTR);
    if (taken == 0) {
        lock.m_state = State::Held;
        lock.m_folder = std::move(fd);
    } else if (errno == EWOULDBLOCK) {
        lock.m_state = State::HeldElsewhere;
    }
    return lock;
}

} // namespace quillmere
