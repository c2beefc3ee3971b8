#pragma once

#include <QByteArray>
#include <QString>

namespace quillmere {

// What Save checks and keeps so that it never destroys a list: the file it
// replaces is the one the user read, and a file that was never read whole is
// replaced only when the user says so. The writing itself, with the links, the
// owner, mode and extended attributes and every hard link kept, is saveFile's
// (safefile.h).

// What the program last knew of the properties file: how the start-up read of it
// ended, with the bytes it read, or the bytes the last Save wrote.
struct KnownFile {
    enum class State {
        Missing,    // there was no file: Save creates one
        Whole,      // every byte was read, or written by the last Save
        Incomplete, // it could not be opened, or reading stopped part-way
    };
    State state = State::Missing;
    QByteArray bytes; // Whole: the file's bytes; Incomplete: those read before the failure

    static KnownFile missing() { return {}; }
    static KnownFile whole(QByteArray bytes) { return {State::Whole, std::move(bytes)}; }
    static KnownFile incomplete(QByteArray bytesRead) { return {State::Incomplete, std::move(bytesRead)}; }
};

// Why Save must ask before it replaces the file at path.
enum class SaveConcern {
    None,
    // The file is not what the program read or last wrote: another program, or a
    // second window of this one, changed, replaced, created or removed it. The
    // bytes are compared, not the time stamps; a file that is not an ordinary
    // file is never opened for it.
    ChangedOnDisk,
    // The start-up read failed or stopped part-way: Save would replace the file
    // with only the rows that were read.
    ReadIncomplete,
};
SaveConcern concernBeforeSave(const QString& path, const KnownFile& known);

// The file at path as it is now, for the last comparison before Save replaces it:
// Whole with its bytes, Missing, or Incomplete when it cannot be read whole.
KnownFile fileAsItIsNow(const QString& path);

// The file a Save of path replaces: path, or the file its symbolic links lead to
// by the kernel's rules. Throws StorageError naming the link and its missing
// target when a link leads nowhere or round in a loop: Save then writes nothing.
QString resolveSaveTarget(const QString& path);

} // namespace quillmere
