// Save failing half-way: the disk fills, the file system refuses to grow the file,
// or the program is killed while it writes. Whatever happens, properties.txt is
// the previous list or the new one, whole, and nothing else is left beside it.

#include "common/error.h"
#include "common/gridlayout.h"
#include "document/document.h"
#include "grid/grid.h"
#include "mainwindow/form1.h"
#include "reliabilitysupport.h"
#include "storage/propertiesfile.h"
#include "support/writefaults.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

using namespace quillmere;
using namespace quillmere::test;

namespace {

QByteArray listOf(int rows, const char* name)
{
    QByteArray bytes;
    bytes.reserve(rows * 48);
    for (int i = 1; i <= rows; ++i)
        bytes += name + QByteArray::number(i) + "\t" + QByteArray::number(100000 + i) + "\t4.5\t25\t" +
                 QByteArray::number(500 + i % 1000) + ".25\r\n";
    return bytes;
}

// The property list of a window read from bytes, edited in its first row.
struct EditedList {
    explicit EditedList(const QByteArray& bytes) : fixture(bytes)
    {
        Grid& info = fixture.info();
        info.setRow(1);
        info.setCol(InfoCol::LoanAmount);
        info.setText(info.text() + QStringLiteral("5"));
    }
    QString path() const { return fixture.dir.filePath(QStringLiteral("properties.txt")); }
    WindowFixture fixture;
};

struct DiskFullCase {
    const char* name;
    qint64 (*room)(qint64 size); // the bytes that fit, given the size of the new file
};

void PrintTo(const DiskFullCase& c, std::ostream* os)
{
    *os << c.name;
}

const QByteArray kOldMillList = listOf(3, "Old Mill ");

class DiskFullTest : public ::testing::TestWithParam<DiskFullCase> {};

TEST_P(DiskFullTest, SaveLeavesTheOldFileByteForByteAndSaysWhy)
{
    EditedList list(kOldMillList + listOf(30000, "Long List "));
    const QByteArray old = list.fixture.dir.readProperties();
    const qint64 room = GetParam().room(old.size());
    const QString path = list.path();

    QString message;
    try {
        saveProperties(list.fixture.window->document().propertyList(), path, TextEncoding::Utf8,
                       test::diskFullAfter(room));
        ADD_FAILURE() << "Save went through a full disk";
    } catch (const StorageError& error) {
        message = error.message();
    }
    EXPECT_TRUE(message.contains(path)) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("No space left on device"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("not changed"))) << message.toStdString();
    EXPECT_TRUE(list.fixture.dir.readProperties() == old) << "properties.txt changed";
    EXPECT_EQ(entriesOf(list.fixture.dir.path()), "properties.txt");
}

INSTANTIATE_TEST_SUITE_P(WhereTheDiskFills, DiskFullTest,
                         ::testing::Values(DiskFullCase{"BeforeTheFirstByte",
                                                        [](qint64) {
                                                            return qint64(0);
                                                        }},
                                           DiskFullCase{"InTheFirstLine",
                                                        [](qint64) {
                                                            return qint64(7);
                                                        }},
                                           DiskFullCase{"AfterTheFirstLineEnd",
                                                        [](qint64) {
                                                            return qint64(kOldMillList.indexOf("\r\n") + 2);
                                                        }},
                                           DiskFullCase{"AfterTheFirstMegabyte",
                                                        [](qint64) {
                                                            return qint64(1) << 20;
                                                        }},
                                           DiskFullCase{"OneByteShort",
                                                        [](qint64 size) {
                                                            return size - 1;
                                                        }}),
                         [](const auto& info) { return std::string(info.param.name); });

// Clicks Save while the file system lets no file grow past limit bytes (a quota,
// a size limit): past it a write fails with EFBIG, as a full disk fails with
// ENOSPC. SIGXFSZ is ignored meanwhile, as a desktop session does not.
void clickSaveWithFileSizeLimit(WindowFixture& fixture, rlim_t limit)
{
    struct sigaction ignore {};
    struct sigaction previousAction {};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &previousAction), 0);
    rlimit previousLimit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previousLimit), 0);
    rlimit limited = previousLimit;
    limited.rlim_cur = limit;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    fixture.click("cmdSave");
    ::setrlimit(RLIMIT_FSIZE, &previousLimit);
    ::sigaction(SIGXFSZ, &previousAction, nullptr);
}

// The system refuses the write part-way: the window's Save says so, keeps the
// file, and the next Save, once there is room, writes the list.
TEST(SaveRefusedBySystemTest, WindowKeepsTheFileAndTheNextSaveWritesTheList)
{
    EditedList list(kOldMillList + listOf(2000, "Quota "));
    const QByteArray old = list.fixture.dir.readProperties();
    ASSERT_GT(old.size(), 16 * 1024);
    clickSaveWithFileSizeLimit(list.fixture, 4096);

    ASSERT_EQ(list.fixture.feedback.messages.size(), 1);
    const QString message = list.fixture.feedback.messages.front();
    EXPECT_TRUE(message.contains(list.path())) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("not changed"))) << message.toStdString();
    EXPECT_TRUE(list.fixture.dir.readProperties() == old) << "properties.txt changed";
    EXPECT_EQ(entriesOf(list.fixture.dir.path()), "properties.txt");

    list.fixture.click("cmdSave");
    EXPECT_EQ(list.fixture.feedback.messages.size(), 1);
    const QByteArray saved = list.fixture.dir.readProperties();
    EXPECT_TRUE(saved.startsWith("Old Mill 1\t1000015\t")) << saved.left(40).toStdString();
    EXPECT_EQ(saved.size(), old.size() + 1);
}

// The message gives the system's reason. A write that meets the size limit, or a
// full disk, first takes what still fits and returns that count without an error;
// only the write of the rest fails with the reason.
TEST(SaveRefusedBySystemTest, WindowGivesTheSystemsReason)
{
    EditedList list(kOldMillList + listOf(2000, "Quota "));
    clickSaveWithFileSizeLimit(list.fixture, 4096);
    ASSERT_EQ(list.fixture.feedback.messages.size(), 1);
    const QString message = list.fixture.feedback.messages.front();
    EXPECT_TRUE(message.contains(QStringLiteral("File too large"))) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("Unknown error"))) << message.toStdString();
}

// Save of a long list killed at random moments: the file on disk is the old list
// or the new one, never a part of one or a mix, and the next Save leaves nothing
// beside it.
TEST(KilledSaveTest, FileIsTheOldListOrTheNewOneWhole)
{
    constexpr int kRows = 100000;
    constexpr int kKills = 20;
    const QByteArray oldList = listOf(kRows, "Old Street ");
    WindowFixture fixture(listOf(kRows, "New Street "));
    const Grid& info = fixture.info();
    ASSERT_EQ(info.rows(), kRows + 1);
    const PropertyList properties = fixture.window->document().propertyList();
    const QString path = fixture.dir.filePath(QStringLiteral("properties.txt"));
    const QByteArray newList = fixture.dir.readProperties();

    // A child that saves the list once. It tells the parent through a pipe when
    // its Save begins, so that the time a fork takes does not count.
    auto startSaveInChild = [&]() -> pid_t {
        int started[2];
        if (::pipe(started) != 0)
            return -1;
        const pid_t child = ::fork();
        if (child == 0) {
            // The child only writes the file: no widget, no event loop, and _exit
            // without running the parent's exit handlers. Should it ever get stuck
            // on a lock that another thread held at the fork, the alarm ends it.
            ::alarm(60);
            ::close(started[0]);
            const char go = 'g';
            if (::write(started[1], &go, 1) != 1)
                ::_exit(3);
            try {
                saveProperties(properties, path, TextEncoding::Utf8);
            } catch (...) {
                ::_exit(2);
            }
            ::_exit(0);
        }
        ::close(started[1]);
        char go = 0;
        if (child > 0 && ::read(started[0], &go, 1) != 1) {
            ::close(started[0]);
            return -1;
        }
        ::close(started[0]);
        return child;
    };

    // How long one Save takes in a child; the kills are spread over that time,
    // which shrinks whenever a Save ends before its kill (the machine may be
    // busier at first than later).
    QElapsedTimer timer;
    timer.start();
    const pid_t timed = startSaveInChild();
    ASSERT_GT(timed, 0);
    int timedStatus = 0;
    ASSERT_EQ(::waitpid(timed, &timedStatus, 0), timed);
    ASSERT_TRUE(WIFEXITED(timedStatus) && WEXITSTATUS(timedStatus) == 0);
    qint64 saveMicroseconds = std::max<qint64>(timer.nsecsElapsed() / 1000, 1000);
    ASSERT_TRUE(fixture.dir.readProperties() == newList);

    std::mt19937 random(20240613);
    int killedBeforeTheEnd = 0;
    int oldAfterwards = 0;
    for (int i = 0; i < kKills; ++i) {
        fixture.dir.writeProperties(oldList);
        const pid_t child = startSaveInChild();
        ASSERT_GT(child, 0);
        std::uniform_int_distribution<qint64> delay(0, saveMicroseconds);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (WIFSIGNALED(status)) {
            ++killedBeforeTheEnd;
        } else {
            EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's Save failed";
            saveMicroseconds = std::max<qint64>(saveMicroseconds * 3 / 4, 1000);
        }

        const QByteArray onDisk = fixture.dir.readProperties();
        if (onDisk == oldList)
            ++oldAfterwards;
        else
            ASSERT_TRUE(onDisk == newList) << "kill " << i << ": properties.txt holds " << onDisk.size()
                                           << " bytes, neither list (" << oldList.size() << " bytes each)";
    }
    RecordProperty("killed_before_the_end", killedBeforeTheEnd);
    RecordProperty("old_list_afterwards", oldAfterwards);
    EXPECT_GE(killedBeforeTheEnd, kKills / 4) << "most kills came after the Save had finished";

    // When the last kill left the old list, the file holds another list than the
    // window read, so Save asks first.
    const bool oldOnDisk = fixture.dir.readProperties() == oldList;
    fixture.feedback.answers = {UserFeedback::Answer::Overwrite};
    fixture.click("cmdSave");
    EXPECT_EQ(fixture.feedback.questions.size(), oldOnDisk ? 1 : 0);
    EXPECT_TRUE(fixture.feedback.messages.isEmpty()) << fixture.feedback.messages.join(u'|').toStdString();
    EXPECT_TRUE(fixture.dir.readProperties() == newList);
    EXPECT_EQ(entriesOf(fixture.dir.path()), "properties.txt");
}

// A Save killed before its new file replaced properties.txt left that file
// behind, part-written; the next Save removes it.
TEST(KilledSaveTest, NextSaveTakesUpTheFileOfAKilledSave)
{
    const QByteArray list = listOf(3, "Harbour ");
    WindowFixture fixture(list);
    fixture.dir.write(QStringLiteral("properties.txt.saving-x7Yq2Z"), listOf(50, "Killed ").left(700));
    fixture.click("cmdSave");
    EXPECT_TRUE(fixture.feedback.messages.isEmpty()) << fixture.feedback.messages.join(u'|').toStdString();
    EXPECT_TRUE(fixture.dir.readProperties() == list);
    EXPECT_EQ(entriesOf(fixture.dir.path()), "properties.txt");
}

// Save writes the new list to a file of a fresh name, properties.txt.saving- and
// six letters, before it renames it over the list, and removes such files that a
// killed Save left. Should a name of that pattern be a link to another file, the
// link stays and so does the other file; properties.txt is a file of its own
// afterwards.
TEST(SavingFileTest, LinkInPlaceOfTheSavingFileLeavesItsTargetAlone)
{
    const QByteArray list = listOf(3, "Harbour ");
    WindowFixture fixture(list);
    const QByteArray other = "a file of the user's, not the list\n";
    fixture.dir.write(QStringLiteral("notes.txt"), other);
    const QString planted = fixture.dir.filePath(QStringLiteral("properties.txt.saving-Ab12Cd"));
    ASSERT_TRUE(QFile::link(fixture.dir.filePath(QStringLiteral("notes.txt")), planted));
    fixture.click("cmdSave");
    EXPECT_EQ(fixture.dir.read(QStringLiteral("notes.txt")).toStdString(), other.toStdString());
    EXPECT_TRUE(QFileInfo(planted).isSymLink());
    EXPECT_FALSE(QFileInfo(fixture.dir.filePath(QStringLiteral("properties.txt"))).isSymLink());
    EXPECT_TRUE(fixture.dir.readProperties() == list);
}

// A second name of another file under the pattern is no leftover of a Save's:
// removing it would take a name the user gave. It stays, and so does the file.
TEST(SavingFileTest, SecondNameOfAFileInPlaceOfTheSavingFileLeavesThatFileAlone)
{
    const QByteArray list = listOf(3, "Harbour ");
    WindowFixture fixture(list);
    const QByteArray other = "a file of the user's, not the list\n";
    fixture.dir.write(QStringLiteral("notes.txt"), other);
    const QString planted = fixture.dir.filePath(QStringLiteral("properties.txt.saving-Ab12Cd"));
    ASSERT_EQ(::link(QFile::encodeName(fixture.dir.filePath(QStringLiteral("notes.txt"))).constData(),
                     QFile::encodeName(planted).constData()),
              0);
    fixture.click("cmdSave");
    EXPECT_TRUE(fixture.feedback.messages.isEmpty()) << fixture.feedback.messages.join(u'|').toStdString();
    EXPECT_EQ(fixture.dir.read(QStringLiteral("notes.txt")).toStdString(), other.toStdString());
    EXPECT_EQ(fixture.dir.read(QStringLiteral("properties.txt.saving-Ab12Cd")).toStdString(),
              other.toStdString());
    EXPECT_TRUE(fixture.dir.readProperties() == list);
}

} // namespace
