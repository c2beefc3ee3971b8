/*
 * Gives tests a temporary default locale, a directory of their own, a time limit for blocking
 * work, a rerun without root's rights, expected message texts and a CSV reader. Problems met
 * inside these helpers are mostly reported as non-fatal GoogleTest failures, so the calling test
 * goes on after them.
 */
#include "support/coresupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace quillmere::test {

// The old default is copied here, before the body replaces it. The default is shared by the whole
// process, so overlapping objects must end in reverse order.
ScopedLocale::ScopedLocale(const QLocale& locale) : m_previous(QLocale())
{
    QLocale::setDefault(locale);
}

ScopedLocale::~ScopedLocale()
{
    QLocale::setDefault(m_previous);
}

ProgramDir::ProgramDir()
{
    if (!m_dir.isValid())
        ADD_FAILURE() << "cannot make a temporary directory";
}

void ProgramDir::write(const QString& name, const QByteArray& bytes) const
{
    QFile file(filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << file.fileName().toStdString();
}

// An unreadable file also gives empty bytes; only the recorded failure tells it from an empty
// file.
QByteArray ProgramDir::read(const QString& name) const
{
    QFile file(filePath(name));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << file.fileName().toStdString();
        return {};
    }
    return file.readAll();
}

bool finishesWithin(std::chrono::milliseconds limit, const std::function<void()>& work,
                    const std::function<void()>& unblock)
{
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool timedOut = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        // The predicate covers work that ends before this thread starts to wait, when the
        // notification would be missed, as well as spurious wake-ups.
        if (!finished.wait_for(lock, limit, [&] { return done; })) {
            timedOut = true;
            // Released first, because once work returns the calling thread needs this mutex to set
            // done, and unblock may take a while.
            lock.unlock();
            unblock();
        }
    });
    work();
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    finished.notify_one();
    // Joining makes the watchdog's write to timedOut visible to the read below, and ends the
    // thread before the locals it refers to are gone. The result stays false even though work
    // returned after unblock.
    watchdog.join();
    return !timedOut;
}

QString readFailurePrefix(const QString& path)
{
    return QStringLiteral("The property list could not be read from %1: ")
        .arg(QFileInfo(path).absoluteFilePath());
}

QString saveFailurePrefix(const QString& path)
{
    return QStringLiteral("The property list could not be saved to %1: ")
        .arg(QFileInfo(path).absoluteFilePath());
}

QString savingFileFailure(const QString& path, const QString& reason, bool listExisted)
{
    const QString list = QFileInfo(path).absoluteFilePath();
    // All three texts go in with one arg call, so a "%2" inside the path is not taken for a
    // placeholder.
    return QStringLiteral("The property list could not be saved: the new file that Save writes first beside "
                          "%1 could not "
                          "be written: %2 %3")
        .arg(list, reason,
             listExisted ? QStringLiteral("%1 was not changed.").arg(list)
                         : QStringLiteral("No file was written."));
}

bool runsUnprivileged()
{
    if (::geteuid() != 0)
        return true;
    // There is a current test only while one runs, so this must be called from a test's body.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString name =
        QString::fromLatin1(test->test_suite_name()) + u'.' + QString::fromLatin1(test->name());
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Root's own folders may be closed to the child's user, so home and temporary files go to
    // /tmp.
    environment.insert(QStringLiteral("HOME"), QStringLiteral("/tmp"));
    environment.insert(QStringLiteral("TMPDIR"), QStringLiteral("/tmp"));
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    if (environment.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.setWorkingDirectory(QStringLiteral("/tmp"));
    // setpriv replaces itself with this same test program. There geteuid() is 65534, so the call
    // returns true and the body runs instead of starting another child.
    child.start(QStringLiteral("setpriv"),
                {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                 QStringLiteral("--clear-groups"), QStringLiteral("--"),
                 QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_filter=") + name});
    // False after 100 seconds, and also when setpriv could not be started.
    if (!child.waitForFinished(100000)) {
        child.kill();
        child.waitForFinished();
        ADD_FAILURE() << "the test as user nobody did not finish";
        return false;
    }
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << "the test failed as user nobody:\n" << output.toStdString();
    // An exit code of 0 is not enough: a filter that matches no test can also end that way.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test")))
        << "the test did not run as user nobody:\n"
        << output.toStdString();
    return false;
}

// Walks the text once, with quoted telling whether commas and line ends are data or separators.
QList<QStringList> readCsv(const QByteArray& bytes)
{
    const QString text = QString::fromUtf8(bytes);
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Looks for a doubled quote before a closing one, so "say ""hi""" reads as say "hi".
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            record.append(field);
            field.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            // The last field has no comma after it, so it is added here. A lone CR or LF does not
            // get here and stays in the field.
            record.append(field);
            records.append(record);
            record.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    // Text after the last CR LF is reported as a failure and is not among the returned records.
    EXPECT_TRUE(field.isEmpty() && record.isEmpty()) << "the last record has no CR LF";
    return records;
}

} // namespace quillmere::test
