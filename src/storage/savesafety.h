#pragma once

#include <QByteArray>
#include <QString>

namespace quillmere {

// What Save checks and keeps so that it never destroys a list: the file it
// replaces is the one the user read, is where its links lead, stays what it was
// (owner, mode, extended attributes, access lists, every hard link), and a file
// that was never read whole is replaced only when the user says so. Everything
// here works on paths and bytes.

// The file a Save writes first, beside the list: properties.txt.saving.
QString savingFilePath(const QString& path);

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
    // bytes are compared, not the time stamps.
    ChangedOnDisk,
    // The start-up read failed or stopped part-way: Save would replace the file
    // with only the rows that were read.
    ReadIncomplete,
};
SaveConcern concernBeforeSave(const QString& path, const KnownFile& known);

// The file a Save of path replaces: path, or the file its symbolic links lead to.
// Throws StorageError naming the link and its missing target when a link leads
// nowhere or round in a loop: Save then writes nothing anywhere.
QString resolveSaveTarget(const QString& path);

// Why the user cannot change the file, or nothing: it is read-only, or the user
// has no write permission on it (checked with access(), so a writable folder does
// not let Save replace a file the user may not write).
QString writeRefusal(const QString& path);

// Gives the new file, open as fd, the owner and group (as far as the user may),
// the whole mode (set-group-ID and sticky bits included) and every extended
// attribute, access control lists included, of the file at path. Returns why
// something could not be kept, or nothing.
QString copyFileAttributes(const QString& path, int fd);

// Whether the file has other names (hard links), which a rename over it would
// leave holding the old list.
bool hasOtherNames(const QString& path);

// Writes bytes into the file itself, so that every one of its names holds them:
// first a copy of its present content goes to backupPath, on the disk; then the
// file is rewritten and cut to its new length; then the copy is removed. When
// rewriting fails the old content is written back; only if that fails too does the
// copy stay. Returns why it failed, or nothing.
QString writeInPlace(const QString& path, const QByteArray& bytes, const QString& backupPath);

} // namespace quillmere
