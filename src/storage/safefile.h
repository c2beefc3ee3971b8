#pragma once

#include "common/error.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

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

// The points a Save of several files passes (saveFiles), in order, for a test
// that stops the program at one of them as a kill would.
enum class SaveStep {
    NewFileWritten, // one file's new bytes are on the disk beside it (and, for a file
                    // rewritten in place, the copy of its old content)
    MarkerWritten,  // the record of the Save is on the disk: from here on the Save is finished,
                    // by this program or by the next start
    PartRewritten,  // half of a file rewritten in place holds its new bytes
    Replaced,       // one file holds its new bytes
    Done,           // every file holds its new bytes and the record is gone
};

// Faults a test makes saveFile meet, and what it lets a test see; never set
// otherwise. createError: creating the new file fails with this errno. room: the
// disk fills (ENOSPC) once this many bytes are written; -1 never. created: called
// with the path of each file saveFile makes (the new file beside the target, the
// copy of an in-place rewrite, the record of a Save of several files) the moment
// it is made, before anything is written into it or its mode is set, so a test
// sees the mode it was made with. reached: called at each step of saveFiles with
// the file it concerns (the record's for MarkerWritten and Done).
struct WriteFaults {
    int createError = 0;
    qint64 room = -1;
    std::function<void(const QString& made)> created;
    std::function<void(SaveStep step, const QString& file)> reached;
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
    // The file as it was given to be written.
    const QString& path() const noexcept { return m_path; }
    const QString& reason() const noexcept { return m_reason; }
    // Whether there was a file at the path before.
    bool existed() const noexcept { return m_existed; }

private:
    Stage m_stage;
    QString m_path;
    QString m_reason;
    bool m_existed;
};

// Writes bytes as the whole content of the file at path (see above). Returns the
// file written: path with its links resolved.
QString saveFile(const QString& path, QByteArrayView bytes, const SaveFileOptions& options = {});

// One file of a Save of several (saveFiles).
struct FileToSave {
    QString path;
    QByteArray bytes;
    SaveFileOptions options;
};

// Writes several files as one Save (the property list and its plans), so that a
// kill at any moment leaves either all of them as they were or a Save that the
// next start finishes (finishUnfinishedSave):
// - Every file is checked first, as saveFile checks it, and a refusal of any of
//   them writes nothing at all. So does a second file that is the first under
//   another name, and a record of a Save that another window is writing now.
// - Each file's new bytes go into a new file beside it (target.saving-XXXXXX),
//   written and synced as saveFile writes it. A file with other names keeps a
//   copy of its old content (target.before-save) and its new bytes beside it.
// - Each lastCheck runs; then the record at markerPath (beside the list:
//   properties.txt.save-in-progress) names every file and its new file, and is
//   synced: the Save is now decided.
// - The files with other names are rewritten in place, then the new files are
//   renamed over the others; the folders are synced; the copies, the new bytes
//   kept beside a rewritten file and at last the record are removed.
// A failure before the record is on the disk leaves every file as it was and
// removes what was made. Each file's options.faults are its new file's; those
// given here are the record's and the rewrites' in place (room: the disk fills
// while a file is rewritten). A rewrite in place that fails puts the old bytes back in
// every file rewritten so far and writes nothing else. Throws FileWriteError naming
// the file that failed (path()). Returns the files written, their links resolved.
QStringList saveFiles(const std::vector<FileToSave>& files, const QString& markerPath,
                      const WriteFaults& faults = {});

// What the record of a Save of several files (saveFiles) that did not finish
// tells, and what finishUnfinishedSave did about it.
struct UnfinishedSave {
    enum class State {
        None,        // no record: the last Save finished, or there was none
        Busy,        // a window is writing that Save right now
        Recorded,    // a Save did not finish (unfinishedSave only looks)
        Finished,    // the files now hold what that Save wrote
        NotFinished, // it could not be finished: reason says why; no file was changed
    };
    State state = State::None;
    QStringList files;   // the files the Save wrote, as the record names them
    QStringList changed; // Finished: the files that took their new bytes just now
    QString reason;      // NotFinished: a sentence of its own
};

// The record at markerPath, looked at without changing anything.
UnfinishedSave unfinishedSave(const QString& markerPath);

// Finishes the Save whose record is at markerPath, where every file it names is
// one of mayWrite (as resolved): each new file still there takes its file's place
// (renamed over it, or its bytes written into it in place), then the record goes.
// Everything is checked before anything is written: the record and every new file
// must be ordinary files of the user's with one name, each new file whole (the
// size the record gives), and a file that a new file replaces must still be the
// one the Save found there (another program may have written it since). What
// cannot be finished is left as it is, the new files with it (they hold what that
// Save wrote: leftoversOf offers them), and only the record is removed.
UnfinishedSave finishUnfinishedSave(const QString& markerPath, const QStringList& mayWrite);

// The record of a Save of several files beside the list at listPath.
QString saveMarkerPath(const QString& listPath);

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
    // Why the copy is not offered (not the user's, a link), with what to do, or nothing.
    QString notOffered;
    // The list was made anew after the copy was written: a later Save completed
    // (it replaces the list by a new file), so the copy is older than the list and
    // putting it back would undo that Save. False where the file system keeps no
    // time a file was made.
    bool listSavedSince = false;
    // The copy holds what the list holds, byte for byte: nothing is lost without it.
    bool sameAsList = false;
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

// The new files that killed writes of target left beside it
// (target.saving-XXXXXX, ordinary files of the user's with no other name that no
// write is busy with) and that hold something the target does not: their bytes
// are not the start of the target's. Those that are, hold nothing that is not on
// the disk already, and the next write of target removes them.
struct Leftover {
    QString path;
    FileFacts facts;
};
std::vector<Leftover> leftoversOf(const QString& target);

// Removes such a file, or a copy at beforeSavePath(target), when it is still an
// ordinary file of the user's with no other name. Throws FileWriteError naming it.
void removeLeftover(const QString& path);

} // namespace quillmere
