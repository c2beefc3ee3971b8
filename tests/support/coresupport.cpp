#include "support/coresupport.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace quillmere::test {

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
        if (!finished.wait_for(lock, limit, [&] { return done; })) {
            timedOut = true;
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
    watchdog.join();
    return !timedOut;
}

bool FailingSaveFile::open(OpenMode mode)
{
    if (m_failOpen) {
        setErrorString(QStringLiteral("Permission denied"));
        return false;
    }
    return QFile::open(mode);
}

qint64 FailingSaveFile::writeData(const char* data, qint64 len)
{
    if (m_room == kNoLimit)
        return QFile::writeData(data, len);
    const qint64 fits = std::min(len, m_room - m_written);
    if (fits > 0)
        m_written += QFile::writeData(data, fits);
    if (fits == len)
        return len;
    setErrorString(QStringLiteral("No space left on device"));
    return -1;
}

SaveFiles failingOpen()
{
    return [](const QString& path) {
        return std::make_unique<FailingSaveFile>(path, true, FailingSaveFile::kNoLimit);
    };
}

SaveFiles diskFullAfter(qint64 room)
{
    return [room](const QString& path) {
        return std::make_unique<FailingSaveFile>(path, false, room);
    };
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

} // namespace quillmere::test
