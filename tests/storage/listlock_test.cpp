#include "storage/listlock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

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

// Where no lock file can be made the list opens unlocked; a link in the lock file's
// place is not followed, so the lock never makes a file elsewhere.
TEST(ListLockTest, NoLockWhereNoLockFileCanBeMade)
{
    QTemporaryDir folder;
    EXPECT_EQ(ListLock::take(folder.filePath(QStringLiteral("gone/properties.txt.lock"))).state(),
              State::NotAvailable);

    const QString link = folder.filePath(QStringLiteral("properties.txt.lock"));
    const QString target = folder.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QFile::link(target, link));
    EXPECT_EQ(ListLock::take(link).state(), State::NotAvailable);
    EXPECT_FALSE(QFileInfo::exists(target));
}

} // namespace
