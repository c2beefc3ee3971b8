#pragma once

#include "common/error.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <functional>

namespace quillmere {

// The one way this program writes a file: the property list, the plans beside it,
// CSV, PDF and the chart image all go through saveFile, so that each of them is
// either the old file or the new one, whole, whatever happens on the way.
//
//   saveFile(path, bytes);            // throws FileWriteError, saying why
//
// What it does, in order:
// - Symbolic links are followed by the kernel's own rules (realpath), so the file
//   written is the one a read of path reads; a link that leads nowhere or round in
//   a loop is refused. The links stay links.
// - A target that is there but is not an ordinary file (a folder, a pipe, a
//   device) is refused before anything opens it. So is a read-only file (no
//   write bit at all, which holds for the system administrator too) and one the
//   user may not write (asked of the kernel with the effective ids).
// - The new bytes go into a new file beside the target, created with O_CREAT,
//   O_EXCL and O_NOFOLLOW under a fresh random name (target.saving-XXXXXX) and
//   with its final mode from the start, so that no other user can swap it or read
//   it meanwhile. It is written, given the target's owner, group, mode and
//   extended attributes, synced, and renamed over the target; then the folder is
//   synced. On any failure it is removed and the target stays as it was.
// - A target with other names (hard links) is rewritten in place instead, so that
//   every name holds the new bytes: first a copy of its content goes to
//   target.before-save (beforeSavePath), synced; then the file is rewritten; then
//   the copy goes. A copy left by a rewrite that never finished (the program was
//   killed) is never removed here: saveFile refuses until the user has dealt with
//   it (restoreBeforeSave, or removing it by hand).
// - SIGXFSZ is ignored, so a write past a file size limit fails with EFBIG and is
//   told like a full disk instead of ending the program.

// Faults a test makes saveFile meet, and what it lets a test see; never set
// otherwise. createError: creating the new file fails with this errno. room: the
// disk fills (ENOSPC) once this many bytes are written; -1 never. created: called
// with the path of each file saveFile makes (the new file beside the target, the
// copy of an in-place rewrite) the moment it is made, before anything is written
// into it or its mode is set, so a test sees the mode it was made with.
struct WriteFaults {
    int createError = 0;
    qint64 room = -1;
    std::function<void(const QString& made)> created;
};

struct SaveFileOptions {
    // Called once the new bytes are on the disk, just before they replace the
    // target (given as resolved); returns why the target must stay as it is, or
    // nothing. Save uses it to compare the list on disk once more.
    std::function<QString(const QString& target)> lastCheck;
    // A target that is not there yet is made with the permission bits of this file
    // (the list, for plans.json and the exports: a 0600 list gives 0600 files) from
    // the moment it is made; without one, or when it is not there, with 0666 less
    // the umask, as every program makes a file. A target that is there keeps its
    // own mode.
    QString newFileModeOf;
    WriteFaults faults;
};

// Why saveFile wrote nothing, in words for the user: reason() is a sentence of its
// own ("The file is read-only."), and the target is as it was.
class FileWriteError : public StorageError {
public:
    enum class Stage {
        Refused, // nothing was created: the target is not one to write
        NewFile, // the new file beside the target could not be written
        Replace, // the new file was written but could not take the target's place
    };
    FileWriteError(Stage stage, const QString& path, const QString& reason, bool existed);
    Stage stage() const noexcept { return m_stage; }
    const QString& reason() const noexcept { return m_reason; }
    // Whether there was a file at the path before.
    bool existed() const noexcept { return m_existed; }

private:
    Stage m_stage;
    QString m_reason;
    bool m_existed;
};

// Writes bytes as the whole content of the file at path (see above). Returns the
// file written: path with its links resolved.
QString saveFile(const QString& path, QByteArrayView bytes, const SaveFileOptions& options = {});

// The file that path's links lead to, resolved by the kernel's rules; path itself
// when it is no link; for a name that does not exist yet, that name in its
// folder's resolved path. Throws FileWriteError (Refused) when a link leads
// nowhere or round in a loop.
QString resolveLinks(const QString& path);

// The path made absolute without touching its names: a relative path goes after
// the working folder, and a ".." stays for the kernel to resolve after the link
// before it (QFileInfo::absoluteFilePath would drop "link/.." as if the link were
// a folder of its own).
QString absoluteAsGiven(const QString& path);

// Why a file there cannot be written, or nothing (also when nothing is there):
// not an ordinary file, read-only, or not writable by this user.
QString writeRefusal(const QString& path);

// "It is a folder, not a file." or the like for a path that is not an ordinary
// file, or nothing. Settled without opening it.
QString notAFileReason(const QString& path);

// Where saveFile keeps the old content of a file with other names while it
// rewrites it: target.before-save.
QString beforeSavePath(const QString& target);

// What the user is asked about a copy that an unfinished in-place Save left
// (beforeSavePath), and what the program may do with it: when each file was
// last written, its size and its owner, as the question shows them ("the copy:
// 19 Dec 2026 10:04, 1,234 bytes, owner anna; the list: ...").
struct FileFacts {
    bool exists = false;
    bool isLink = false; // a symbolic link stands there (facts of the link itself)
    QDateTime modified;  // local time
    QDateTime made;      // when the file was made, where the file system keeps it; invalid otherwise
    qint64 size = 0;     // bytes
    uint ownerId = 0;    // the owner's user id
    QString owner;       // the owner's user name, or the id when the system has none for it
};
struct BeforeSaveCopy {
    FileFacts copy;
    FileFacts list;
    // The copy is an ordinary file of the user running the program, and of the
    // list's owner where there is a list: only such a copy is ever put back. A copy
    // another user put there (in a shared folder) is told, never offered.
    bool ownedByUser = false;
    // The list was made anew after the copy was written: a later Save completed
    // (it replaces the list by a new file), so the copy is older than the list and
    // putting it back would undo that Save. False where the file system keeps no
    // time a file was made.
    bool listSavedSince = false;
};
// The facts of target's copy and of target itself (target as resolved).
BeforeSaveCopy beforeSaveCopy(const QString& target);

// Puts the copy at beforeSavePath(target) back: its bytes are written into the
// target in place (so every name of it holds them), synced, and the copy removed.
// Refused, with both files left as they are, when the copy is not an ordinary
// file of the user's (and of the list's owner), or when either of them is a
// symbolic link or no ordinary file (any more). Throws FileWriteError when
// nothing was put back; StorageError when the copy was put back but could not be
// removed (the message says so, and what to do).
void restoreBeforeSave(const QString& target);

} // namespace quillmere
