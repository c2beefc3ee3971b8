#pragma once

#include "support/printers.h"

#include <QByteArray>
#include <QFile>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>

namespace quillmere::test {

// A property list of two rows as the file holds it, for the tests of Save that
// check the file is left as it was.
inline const QByteArray kOldList = "Harbour View Flat\t185000\t4.2\t25\t997.04\r\n"
                                   "Mill Lane Cottage\t240000\t3.85\t20\t1,435.45\r\n";
// The end of the message of a Save that failed before it changed the file.
inline const QString kNotChanged = QStringLiteral("The file on disk was not changed.");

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

// The records of an RFC 4180 file, read back as a spreadsheet reads them.
QList<QStringList> readCsv(const QByteArray& bytes);

} // namespace quillmere::test
