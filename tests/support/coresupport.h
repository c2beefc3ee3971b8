#pragma once

#include "storage/safefile.h"
#include "support/printers.h"

#include <QByteArray>
#include <QFile>
#include <QLocale>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>

namespace quillmere::test {

// Sets the default locale for the lifetime of the object.
class ScopedLocale {
public:
    explicit ScopedLocale(const QLocale& locale);
    explicit ScopedLocale(const char* name) : ScopedLocale(QLocale(QString::fromLatin1(name))) {}
    ~ScopedLocale();
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    QLocale m_previous;
};

// A program directory of its own for one test, with the files the test puts in it.
class ProgramDir {
public:
    ProgramDir();
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    void write(const QString& name, const QByteArray& bytes) const;
    QByteArray read(const QString& name) const;
    // Writes properties.txt.
    void writeProperties(const QByteArray& bytes) const { write(QStringLiteral("properties.txt"), bytes); }
    QByteArray readProperties() const { return read(QStringLiteral("properties.txt")); }

private:
    QTemporaryDir m_dir;
};

// Runs work on this thread. Should it not finish within limit, unblock runs on a
// watchdog thread (it must make work return, say by opening the other end of a
// FIFO) and the result is false, so a hang fails the test instead of stopping it.
bool finishesWithin(std::chrono::milliseconds limit, const std::function<void()>& work,
                    const std::function<void()>& unblock);

// Faults for Save's writer (storage's WriteFaults): the new file's creation
// refused ("Permission denied"), or the disk full ("No space left on device")
// once `room` bytes are written; kNoLimit: the disk never fills.
inline constexpr qint64 kNoLimit = -1;
WriteFaults failingOpen();
WriteFaults diskFullAfter(qint64 room);

// For tests of what an ordinary user may not do (read a file of mode 0200, write
// a file of another user's), which the system administrator may. Run by root, as
// CI runs the tests, it runs the current test once more in a child process as the
// unprivileged user nobody (through setpriv), checks that the child passed, and
// returns false: the caller returns at once. Run by any other user it returns
// true and the caller goes on with the test itself. Never skips.
bool runsUnprivileged();

// How the messages of a failed load and a failed Save of the file at path begin.
QString readFailurePrefix(const QString& path);
QString saveFailurePrefix(const QString& path);
// The message of a Save that failed writing the new file it writes first beside
// the list, with the reason; the list at path was there before, or not.
QString savingFileFailure(const QString& path, const QString& reason, bool listExisted = true);

} // namespace quillmere::test
