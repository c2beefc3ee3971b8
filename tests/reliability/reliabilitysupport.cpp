#include "reliabilitysupport.h"

#include "mainwindow/form1.h"

#include <QDir>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace quillmere::test {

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

void StartUp::start()
{
    window = std::make_unique<Form1>(dir.path(), feedback);
    showWindow(*window);
}

std::string entriesOf(const QString& dir)
{
    return QDir(dir)
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)
        .join(QStringLiteral(", "))
        .toStdString();
}

} // namespace quillmere::test
