#include "storage/listlock.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace quillmere;
using State = ListLock::State;

namespace {

// One window has a folder's list at a time; the lock goes with the window.
TEST(ListLockTest, OneWindowHoldsAFoldersListAtATime)
{
    QTemporaryDir folder;
    QTemporaryDir other;
    std::optional<ListLock> first = ListLock::take(folder.path());
    EXPECT_EQ(first->state(), State::Held);
    EXPECT_EQ(ListLock::take(folder.path()).state(), State::HeldElsewhere);
    EXPECT_EQ(ListLock::take(other.path()).state(), State::Held) << "another folder is another list";
    EXPECT_TRUE(QDir(folder.path()).isEmpty()) << "nothing is written beside the list";

    first.reset();
    EXPECT_EQ(ListLock::take(folder.path()).state(), State::Held);
}

// A window that ends without letting go, killed or crashed, leaves no lock behind.
TEST(ListLockTest, TheLockOfAKilledProcessGoesWithIt)
{
    QTemporaryDir folder;
    QProcess holder;
    // The shell locks the folder and becomes the sleep that holds it.
    holder.start(QStringLiteral("sh"), {QStringLiteral("-c"),
                                        QStringLiteral("exec 9<\"$1\" && flock -n 9 && "
                                                       "echo held && exec sleep 30"),
                                        QStringLiteral("sh"), folder.path()});
    ASSERT_TRUE(holder.waitForReadyRead(10000)) << holder.readAllStandardError().toStdString();
    ASSERT_EQ(holder.readAllStandardOutput().trimmed(), "held");
    EXPECT_EQ(ListLock::take(folder.path()).state(), State::HeldElsewhere);

    holder.kill();
    ASSERT_TRUE(holder.waitForFinished(10000));
    EXPECT_EQ(ListLock::take(folder.path()).state(), State::Held);
}

TEST(ListLockTest, AMissingFolderTakesNoLock)
{
    QTemporaryDir parent;
    EXPECT_EQ(ListLock::take(parent.filePath(QStringLiteral("gone"))).state(), State::NotAvailable);
}

} // namespace
