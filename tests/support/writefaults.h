#pragma once

#include "storage/safefile.h"

#include <cerrno>

namespace quillmere::test {

// Faults for Save's writer (storage's WriteFaults): the new file's creation
// refused ("Permission denied"), or the disk full ("No space left on device")
// once `room` bytes are written; kNoLimit: the disk never fills.
inline constexpr qint64 kNoLimit = -1;

inline WriteFaults failingOpen()
{
    WriteFaults faults;
    faults.createError = EACCES;
    return faults;
}

inline WriteFaults diskFullAfter(qint64 room)
{
    WriteFaults faults;
    faults.room = room;
    return faults;
}

} // namespace quillmere::test
