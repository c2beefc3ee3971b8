#pragma once

#include "common/filedescriptor.h"

#include <QString>

#include <memory>

namespace quillmere {

// The mark that a window has the list of a folder open: an exclusive flock on the
// folder itself, held while the window lives. The system lets go of it when the
// process ends, however it ends, so no lock outlives its window, and nothing is
// written for it: no file beside the list to create, to wait for the disk to
// store, or to remove.
class ListLock {
public:
    enum class State {
        Held,          // this window has the list
        HeldElsewhere, // another window has it
        NotAvailable,  // the folder takes no lock (missing, or a file system without flock)
    };

    // Takes the lock of folder, without waiting.
    static ListLock take(const QString& folder);

    State state() const { return m_state; }

private:
    State m_state = State::NotAvailable;
    std::unique_ptr<FileDescriptor> m_folder; // open while the lock is held
};

} // namespace quillmere
