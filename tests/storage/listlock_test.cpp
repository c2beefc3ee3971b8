#include "storage/listlock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

#include <sys/stat.h>

using namespace quillmere;
using State = ListLock::State;

namespace {

// One window has a list at a time; the lock file stands beside the list while it is
// held and goes with the lock.
TEST(ListLockTest, OneWindowHoldsAListAtATime)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("properties.txt.lock"));
    std::optional<ListLock> first = ListLock::take(path);
    EXPECT_EQ(first->state(), State::Held);
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(ListLock::take(path).state(), State::HeldElsewhere);
    EXPECT_TRUE(QFileInfo::exists(path)) << "a lock that was not taken leaves the holder's file";

    const std::optional<ListLock> moved = std::move(*first);
    first.reset();
    EXPECT_EQ(ListLock::take(path).state(), State::HeldElsewhere) << "a moved lock is still held";
}

TEST(ListLockTest, TheLockGoesWithTheWindow)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("properties.txt.lock"));
    {
        const ListLock held = ListLock::take(path);
        ASSERT_EQ(held.state(), State::Held);
    }
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(ListLock::take(path).state(), State::Held);
}

// A window that ends without letting go, killed or crashed, leaves its lock file
// behind but no lock: the next window takes it.
TEST(ListLockTest, TheLockOfAKilledProcessGoesWithIt)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("properties.txt.lock"));
    QProcess holder;
    // The shell opens and locks the file and becomes the sleep that holds it.
    holder.start(QStringLiteral("sh"),
                 {QStringLiteral("-c"),
                  QStringLiteral("exec 9<>\"$1\" && flock -n 9 && echo held && exec sleep 30"),
                  QStringLiteral("sh"), path});
    ASSERT_TRUE(holder.waitForReadyRead(10000)) << holder.readAllStandardError().toStdString();
    ASSERT_EQ(holder.readAllStandardOutput().trimmed(), "held");
    EXPECT_EQ(ListLock::take(path).state(), State::HeldElsewhere);

    holder.kill();
    ASSERT_TRUE(holder.waitForFinished(10000));
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(ListLock::take(path).state(), State::Held);
}

// Where no lock file can be made the list opens unlocked.
TEST(ListLockTest, NoLockWhereNoLockFileCanBeMade)
{
    QTemporaryDir folder;
    const ListLock lock = ListLock::take(folder.filePath(QStringLiteral("gone/properties.txt.lock")));
    EXPECT_EQ(lock.state(), State::NotAvailable);
    EXPECT_EQ(lock.refusal(), QString());
}

struct OddLockFile {
    const char* name;
    const char* kind; // as the refusal names it
    void (*make)(const QTemporaryDir& folder, const QString& path);
};

void PrintTo(const OddLockFile& c, std::ostream* os)
{
    *os << c.name;
}

class OddLockFileTest : public ::testing::TestWithParam<OddLockFile> {};

// A lock file that is no ordinary file is never followed nor opened as one: the
// window is told, and the list's folder is locked instead, so a second window over
// the list is still warned; the lock on the folder goes with the window.
TEST_P(OddLockFileTest, IsRefusedAndToldAndASecondWindowIsStillWarned)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("properties.txt.lock"));
    GetParam().make(folder, path);
    const QString refusal =
        QStringLiteral(
            "The lock file %1 is %2, not a file, so Quillmere does not use it to tell other windows "
            "that the list is open here; the list's folder is locked instead. Remove %1 to have it "
            "made anew.")
            .arg(path, QString::fromLatin1(GetParam().kind));
    {
        const ListLock first = ListLock::take(path);
        EXPECT_EQ(first.state(), State::Held);
        EXPECT_EQ(first.refusal(), refusal);
        const ListLock second = ListLock::take(path);
        EXPECT_EQ(second.state(), State::HeldElsewhere);
        EXPECT_EQ(second.refusal(), refusal);
    }
    EXPECT_EQ(ListLock::take(path).state(), State::Held);
    // What stands there stays; a link's target is neither made nor changed.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("elsewhere"))));
    QFile kept(folder.filePath(QStringLiteral("kept.txt")));
    if (kept.open(QIODevice::ReadOnly))
        EXPECT_EQ(kept.readAll(), QByteArray("the user's file\n"));
    EXPECT_TRUE(QFileInfo::exists(path) || QFileInfo(path).isSymLink());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, OddLockFileTest,
    ::testing::Values(OddLockFile{"LinkToNothing", "a symbolic link",
                                  [](const QTemporaryDir& folder, const QString& path) {
                                      ASSERT_TRUE(
                                          QFile::link(folder.filePath(QStringLiteral("elsewhere")), path));
                                  }},
                      OddLockFile{"LinkToAFile", "a symbolic link",
                                  [](const QTemporaryDir& folder, const QString& path) {
                                      QFile file(folder.filePath(QStringLiteral("kept.txt")));
                                      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                                      file.write("the user's file\n");
                                      file.close();
                                      ASSERT_TRUE(QFile::link(file.fileName(), path));
                                  }},
                      OddLockFile{"Folder", "a folder",
                                  [](const QTemporaryDir&, const QString& path) {
                                      ASSERT_TRUE(QDir().mkdir(path));
                                  }},
                      OddLockFile{"Fifo", "a pipe, a socket or a device",
                                  [](const QTemporaryDir&, const QString& path) {
                                      ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
