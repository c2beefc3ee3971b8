#pragma once

#include "common/filedescriptor.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace quillmere {

// The mark that a window has a list open: an exclusive flock on a lock file beside
// the list (properties.txt.lock), held while the window lives and removed with it.
// The system lets go of the flock when the process ends, however it ends, so a lock
// file that a killed window left behind holds nothing, and the next window takes
// it. Nothing is written into the file, so taking the lock waits for no disk.
class ListLock {
public:
    enum class State {
        Held,          // this window has the list
        HeldElsewhere, // another window has it
        NotAvailable,  // no lock file can be made there (a read-only folder, a link in its place)
    };

    ListLock() = default;
    ListLock(ListLock&& other) noexcept;
    ListLock& operator=(ListLock&& other) noexcept;
    ListLock(const ListLock&) = delete;
    ListLock& operator=(const ListLock&) = delete;
    ~ListLock();

    // Takes the lock whose file is path, without waiting.
    static ListLock take(const QString& path);

    State state() const { return m_state; }

private:
    void release() noexcept;

    State m_state = State::NotAvailable;
    QByteArray m_path;
    std::unique_ptr<FileDescriptor> m_file; // open while the lock is held
};

} // namespace quillmere
