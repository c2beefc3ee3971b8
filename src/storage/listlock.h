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
// A lock file that is no ordinary file (a symbolic link, which is never followed,
// a folder, a pipe) is refused and told (refusal()); the list's folder is locked
// instead, so that a second window is still warned.
class ListLock {
public:
    enum class State {
        Held,          // this window has the list
        HeldElsewhere, // another window has it
        NotAvailable,  // no lock can be taken there (a read-only folder, a file system without locks)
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
    // Why the lock file was not used, for the window to show ("properties.txt.lock
    // is a symbolic link, not a file..."), or nothing.
    const QString& refusal() const { return m_refusal; }

private:
    void release() noexcept;
    // The lock on the folder that holds the lock file, for a lock file refused.
    static ListLock takeFolder(const QByteArray& lockName, const QString& refusal);

    State m_state = State::NotAvailable;
    QString m_refusal;
    QByteArray m_path;
    std::unique_ptr<FileDescriptor> m_file; // open while the lock is held
};

} // namespace quillmere
