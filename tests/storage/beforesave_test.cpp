// The copy that an in-place Save of a hard-linked list keeps beside it
// (properties.txt.before-save) and that a Save killed half-way leaves: what the
// question about it shows, which copy may be put back, and that putting it back
// never writes through a link or another user's file.

#include "common/error.h"
#include "storage/safefile.h"
#include "support/coresupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillmere::test {
namespace {

using namespace std::chrono_literals;

const QByteArray kCopy = "Harbour View Flat\t185000\t4.2\t25\t997.04\r\n";
const QByteArray kCut = "Harbour View Flat\t185000\t4.2\t25\t997.04\r\nBogus tail\t1\r\n";

QString userName()
{
    const struct passwd* entry = ::getpwuid(::geteuid());
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString::number(::geteuid());
}

void setModified(const QString& path, qint64 secondsSinceEpoch)
{
    const struct timespec times[2] = {{secondsSinceEpoch, 0}, {secondsSinceEpoch, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

QString refusalOf(const QString& target)
{
    try {
        restoreBeforeSave(target);
    } catch (const FileWriteError& error) {
        return error.reason();
    } catch (const Error& error) {
        return QStringLiteral("(not refused: ") + error.message() + u')';
    }
    return QStringLiteral("(nothing refused)");
}

// A killed in-place Save: the list (hard-linked) and its copy beside it.
struct UnfinishedSave {
    UnfinishedSave()
    {
        dir.write(QStringLiteral("properties.txt"), kCut);
        EXPECT_EQ(::link(QFile::encodeName(list).constData(),
                         QFile::encodeName(dir.filePath(QStringLiteral("other.txt"))).constData()),
                  0);
        dir.write(QStringLiteral("properties.txt.before-save"), kCopy);
    }
    ProgramDir dir;
    QString list = QFileInfo(dir.filePath(QStringLiteral("properties.txt"))).absoluteFilePath();
    QString copy = list + QStringLiteral(".before-save");
};

// The question shows when each file was written, its size and owner: the copy
// holds kCopy (40 bytes: "Harbour View Flat" 17, four tabs, "185000" 6, "4.2" 3,
// "25" 2, "997.04" 6, CR LF 2), the list kCut (40 and "Bogus tail\t1\r\n", 14).
TEST(BeforeSaveCopyTest, GivesEachFilesTimeSizeAndOwner)
{
    const UnfinishedSave save;
    setModified(save.copy, 1797670000);
    setModified(save.list, 1797670042);

    const BeforeSaveCopy facts = beforeSaveCopy(save.list);

    EXPECT_TRUE(facts.copy.exists);
    EXPECT_FALSE(facts.copy.isLink);
    EXPECT_EQ(facts.copy.size, 40);
    EXPECT_EQ(facts.copy.modified, QDateTime::fromSecsSinceEpoch(1797670000));
    EXPECT_EQ(facts.copy.owner, userName());
    EXPECT_EQ(facts.copy.ownerId, ::geteuid());
    EXPECT_TRUE(facts.list.exists);
    EXPECT_EQ(facts.list.size, 54);
    EXPECT_EQ(facts.list.modified, QDateTime::fromSecsSinceEpoch(1797670042));
    EXPECT_EQ(facts.list.owner, userName());
    EXPECT_TRUE(facts.ownedByUser);

    EXPECT_FALSE(beforeSaveCopy(save.dir.filePath(QStringLiteral("other.txt"))).copy.exists);
}

// A copy left by a Save that was killed is newer than the list's file was made
// (the list was rewritten in place, the same file as before); once a later Save
// completes, which puts a new file in the list's place, the copy is older than the
// list, and the question can say so rather than offer it as if it were newer.
TEST(BeforeSaveCopyTest, TellsACopyOlderThanACompletedSave)
{
    UnfinishedSave save;
    struct statx status {};
    if (::statx(AT_FDCWD, QFile::encodeName(save.list).constData(), 0, STATX_BTIME, &status) != 0 ||
        (status.stx_mask & STATX_BTIME) == 0)
        GTEST_SKIP() << "the file system keeps no time a file was made";
    EXPECT_FALSE(beforeSaveCopy(save.list).listSavedSince);

    // Answered "Keep"; the second name went, and a Save completed later (past the
    // coarse tick of the file system's clock).
    ASSERT_TRUE(QFile::remove(save.dir.filePath(QStringLiteral("other.txt"))));
    std::this_thread::sleep_for(50ms);
    saveFile(save.list, "Edited\t1\t2\t3\t4\r\n");

    const BeforeSaveCopy facts = beforeSaveCopy(save.list);
    EXPECT_TRUE(facts.listSavedSince);
    EXPECT_TRUE(facts.list.made.isValid());
    EXPECT_EQ(save.dir.read(QStringLiteral("properties.txt.before-save")), kCopy);
}

// Putting the copy back writes it into the list in place, so the list's other
// names hold it too, and removes the copy.
TEST(RestoreBeforeSaveTest, PutsTheCopyBackUnderEveryNameAndRemovesIt)
{
    const UnfinishedSave save;
    restoreBeforeSave(save.list);
    EXPECT_EQ(save.dir.read(QStringLiteral("properties.txt")), kCopy);
    EXPECT_EQ(save.dir.read(QStringLiteral("other.txt")), kCopy);
    EXPECT_FALSE(QFileInfo::exists(save.copy));
}

struct ChangedSinceStartUp {
    const char* name;
    void (*change)(const UnfinishedSave& save);
    const char* refusal;
};

void PrintTo(const ChangedSinceStartUp& c, std::ostream* os)
{
    *os << c.name;
}

class RestoreRefusalTest : public ::testing::TestWithParam<ChangedSinceStartUp> {};

const QByteArray kElsewhere = "a file of the user's, not the list\n";

// The copy or the list became a link (or a pipe) after start-up: nothing is put
// back, nothing is written through the link, and both stay as they are. A pipe is
// refused without waiting on it.
TEST_P(RestoreRefusalTest, RefusesAndLeavesBothAsTheyAre)
{
    const UnfinishedSave save;
    save.dir.write(QStringLiteral("elsewhere.txt"), kElsewhere);
    GetParam().change(save);
    // What an ordinary list held; a pipe is never read, here either.
    const QFileInfo listInfo(save.list);
    const QByteArray listBefore = listInfo.isFile() && !listInfo.isSymLink()
                                      ? save.dir.read(QStringLiteral("properties.txt"))
                                      : QByteArray();
    QString refusal;
    const bool finished = finishesWithin(
        5s, [&] { refusal = refusalOf(save.list); },
        [&] {
            for (const QString& path : {save.list, save.copy}) {
                const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
            }
        });
    EXPECT_TRUE(finished) << "putting the copy back waited on a pipe";
    EXPECT_EQ(refusal, QString::fromUtf8(GetParam().refusal));
    EXPECT_EQ(save.dir.read(QStringLiteral("elsewhere.txt")), kElsewhere);
    if (!listBefore.isEmpty()) {
        EXPECT_EQ(save.dir.read(QStringLiteral("properties.txt")), listBefore);
    }
    EXPECT_TRUE(QFileInfo::exists(save.copy) || QFileInfo(save.copy).isSymLink()) << "the copy went";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RestoreRefusalTest,
    ::testing::Values(
        ChangedSinceStartUp{"CopyBecameALink",
                            [](const UnfinishedSave& save) {
                                ASSERT_TRUE(QFile::remove(save.copy));
                                ASSERT_TRUE(QFile::link(save.dir.filePath(QStringLiteral("elsewhere.txt")),
                                                        save.copy));
                            },
                            "It is a symbolic link, not the copy a Save left, so it is not put back."},
        ChangedSinceStartUp{"ListBecameALink",
                            [](const UnfinishedSave& save) {
                                ASSERT_TRUE(QFile::remove(save.list));
                                ASSERT_TRUE(QFile::link(save.dir.filePath(QStringLiteral("elsewhere.txt")),
                                                        save.list));
                            },
                            "It has become a symbolic link since Quillmere read it. Nothing was put back."},
        ChangedSinceStartUp{"ListBecameAPipe",
                            [](const UnfinishedSave& save) {
                                ASSERT_TRUE(QFile::remove(save.list));
                                ASSERT_EQ(::mkfifo(QFile::encodeName(save.list).constData(), 0600), 0);
                            },
                            "It is no ordinary file any more. Nothing was put back."},
        ChangedSinceStartUp{"CopyBecameAPipe",
                            [](const UnfinishedSave& save) {
                                ASSERT_TRUE(QFile::remove(save.copy));
                                ASSERT_EQ(::mkfifo(QFile::encodeName(save.copy).constData(), 0600), 0);
                            },
                            "It is not an ordinary file."}),
    [](const auto& info) { return std::string(info.param.name); });

// In a folder every user may write in (1777, sticky), another user put a copy
// beside the user's 0600 list: it is told, never offered, and never copied over
// the list. Root makes the folder with a copy of its own and a list of nobody's,
// and runs the test as nobody.
TEST(RestoreRefusalTest, ACopyOfAnotherUsersIsNeverPutBack)
{
    const QByteArray shared = qgetenv("QUILLMERE_TEST_SHARED_DIR");
    if (::geteuid() == 0) {
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 01777), 0);
        const QString list = folder.filePath(QStringLiteral("properties.txt"));
        const QString copy = list + QStringLiteral(".before-save");
        for (const auto& [path, bytes] : {std::pair{list, kCut}, std::pair{copy, kCopy}}) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        ASSERT_EQ(::chown(QFile::encodeName(list).constData(), 65534, 65534), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(list).constData(), 0600), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(copy).constData(), 0644), 0);

        // The administrator's own copy beside a list of another user's is not put back either.
        EXPECT_FALSE(beforeSaveCopy(list).ownedByUser);
        EXPECT_EQ(refusalOf(list),
                  QStringLiteral("It belongs to root, and the list to nobody, so it is not put back."));

        qputenv("QUILLMERE_TEST_SHARED_DIR", QFile::encodeName(folder.path()));
        runsUnprivileged();
        qunsetenv("QUILLMERE_TEST_SHARED_DIR");
        QFile kept(list);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), kCut);
        return;
    }
    if (shared.isEmpty())
        GTEST_SKIP() << "needs a copy of another user's (run as root, which runs it as nobody)";
    const QString list = QDir(QFile::decodeName(shared)).filePath(QStringLiteral("properties.txt"));
    const BeforeSaveCopy facts = beforeSaveCopy(list);
    EXPECT_TRUE(facts.copy.exists);
    EXPECT_EQ(facts.copy.owner, QStringLiteral("root"));
    EXPECT_EQ(facts.list.owner, QStringLiteral("nobody"));
    EXPECT_FALSE(facts.ownedByUser);
    EXPECT_EQ(refusalOf(list),
              QStringLiteral("It belongs to root, not to you, so it is not put back. Ask root or "
                             "the system administrator to remove it."));
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), kCut);
}

// The copy was put back but cannot be removed (the folder may not be written):
// that is told, with what to do, rather than asked about again at every start
// without a word.
TEST(RestoreBeforeSaveTest, ACopyThatCannotBeRemovedIsTold)
{
    // The system administrator removes files from any folder.
    if (!runsUnprivileged())
        return;
    const UnfinishedSave save;
    ASSERT_TRUE(QFile::setPermissions(save.dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    QString message;
    try {
        restoreBeforeSave(save.list);
    } catch (const StorageError& error) {
        message = error.message();
    }
    QFile::setPermissions(save.dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(message,
              QStringLiteral("The copy was put back into %1, but %2 could not be removed: Permission "
                             "denied. Remove it yourself, or the next start asks about it again.")
                  .arg(save.list, save.copy));
    EXPECT_EQ(save.dir.read(QStringLiteral("properties.txt")), kCopy);
    EXPECT_EQ(save.dir.read(QStringLiteral("other.txt")), kCopy);
}

} // namespace
} // namespace quillmere::test
