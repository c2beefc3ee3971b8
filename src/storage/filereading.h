#pragma once

#include <QByteArray>
#include <QString>

namespace quillmere {

// How the program reads the files it keeps beside the list, the list itself
// among them: never waiting on what it opens, never reading without end.

// A reason as a sentence of its own, as messages put it after the file's name:
// capitalised and with a full stop ("It is a folder, not a file."); the empty
// reason as "The system gave no reason."
QString reasonSentence(const QString& reason);

// The most bytes a property list, and a file beside it, is read up to: some twenty
// million properties.
inline constexpr qint64 kMostListBytes = qint64(1) << 30;

// Opens the file at path for reading. What the name leads to is settled before
// anything opens it: a folder, a pipe (FIFO), a socket or a device, or a link to
// one (/dev/zero reads without end; opening a pipe waits for a writer), is
// refused, and so is a link that leads nowhere or round in a loop. The file is
// then opened without waiting (O_NONBLOCK) and what was opened is checked once
// more, so a file swapped for a pipe meanwhile is refused all the same; the
// descriptor reads as usual from then on. Returns the open descriptor, which the
// caller closes, or -1 with the reason as a sentence of its own ("It is a folder,
// not a file."); *missing tells whether nothing is there at all (no link either).
int openForReading(const QString& path, QString* reason, bool* missing = nullptr);

// A file beside the list read whole, or why not.
struct FileBytes {
    enum class State {
        Read,       // bytes holds the whole file
        Missing,    // nothing is there
        Unreadable, // refused or failed: message says why
    };
    State state = State::Missing;
    QByteArray bytes;
    QString reason;  // Unreadable: a sentence of its own, "It is a named pipe (FIFO), not a file."
    QString message; // Unreadable: "<path> could not be read: <reason>"
    bool ok() const { return state == State::Read; }
};

// Reads a file that the program keeps beside the list (plans.json) as the list is
// read: opened by openForReading, and read up to `most` bytes (kMostListBytes,
// as the list); a larger file, or one that grows past that while it is read, is
// refused rather than read without end.
FileBytes readFileBeside(const QString& path, qint64 most = kMostListBytes);

} // namespace quillmere
