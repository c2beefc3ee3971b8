// Save never destroys a list: each fault is set up for real (a second window, a
// file rewritten behind the window's back, an unreadable file under an ordinary
// user, a read that fails part-way, links retargeted or leading nowhere, a file
// with owner, mode, attributes and hard links of its own) and the bytes on disk
// and the words of the question or message are checked.

#include "common/gridlayout.h"
#include "grid/grid.h"
#include "mainwindow/form1.h"
#include "reliabilitysupport.h"
#include "storage/propertiesfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>

#include <fcntl.h>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <functional>
#include <ostream>

using namespace quillmere;
using namespace quillmere::test;
using Answer = UserFeedback::Answer;

namespace {

const QByteArray kList = "Harbour View\t185000\t4.2\t25\t997.04\r\nMill Lane\t240000\t3.85\t20\t1,435.45\r\n";
const QString kChangedQuestion =
    QStringLiteral("properties.txt was changed by another program since Quillmere read it.");

Grid& infoOf(const Form1& window)
{
    return *window.findChild<Grid*>(QStringLiteral("grdInfo"));
}

void rename(const Form1& window, int row, const QString& name)
{
    Grid& info = infoOf(window);
    info.setRow(row);
    info.setCol(InfoCol::Name);
    info.setText(name);
}

struct stat statOf(const QString& path)
{
    struct stat status {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// ---------------------------------------------------------------------------
// The file changed on disk

TEST(SaveSafetyTest, ASecondWindowOverTheSameListMakesTheFirstAskBeforeOverwriting)
{
    WindowFixture first(kList);
    RecordingFeedback secondFeedback;
    secondFeedback.answers = {Answer::OpenAnyway};
    Form1 second(first.dir.path(), secondFeedback);
    ASSERT_EQ(secondFeedback.questions.size(), 1);
    secondFeedback.questions.clear();

    rename(second, 1, QStringLiteral("Harbour View (second window)"));
    second.cmdSave_Click();
    EXPECT_TRUE(secondFeedback.questions.isEmpty()) << "the second window's file was as it had read it";
    const QByteArray bySecond = first.dir.readProperties();
    ASSERT_TRUE(bySecond.startsWith("Harbour View (second window)\t"));

    rename(*first.window, 2, QStringLiteral("Mill Lane (first window)"));
    first.click("cmdSave"); // answered Cancel
    ASSERT_EQ(first.feedback.questions.size(), 1);
    EXPECT_TRUE(first.feedback.questions.front().startsWith(kChangedQuestion))
        << first.feedback.questions.front().toStdString();
    EXPECT_EQ(first.feedback.offered.front(), (QList<Answer>{Answer::Cancel, Answer::Overwrite}));
    EXPECT_EQ(first.dir.readProperties(), bySecond);

    first.feedback.answers = {Answer::Overwrite};
    first.click("cmdSave");
    EXPECT_TRUE(first.dir.readProperties().contains("Mill Lane (first window)\t"));
    EXPECT_TRUE(first.feedback.messages.isEmpty()) << first.feedback.messages.join(u'|').toStdString();

    // Now the second window's file is not what it wrote.
    const QByteArray byFirst = first.dir.readProperties();
    second.cmdSave_Click();
    EXPECT_EQ(secondFeedback.questions.size(), 1);
    EXPECT_EQ(first.dir.readProperties(), byFirst);
}

// A second window over a list that a window has open says so at start-up and
// offers to open it read-only, whose Save then refuses with a message; the first
// window's edits stay. Once the first window is gone, a window opens as always.
TEST(SaveSafetyTest, ASecondWindowOverAnOpenListOffersToOpenItReadOnly)
{
    const ProgramDir dir;
    dir.writeProperties(kList);
    RecordingFeedback firstFeedback;
    auto first = std::make_unique<Form1>(dir.path(), firstFeedback);
    EXPECT_TRUE(firstFeedback.questions.isEmpty());
    rename(*first, 1, QStringLiteral("First window"));
    first->cmdSave_Click();
    const QByteArray byFirst = dir.readProperties();
    ASSERT_TRUE(byFirst.startsWith("First window\t"));
    {
        RecordingFeedback feedback;
        feedback.answers = {Answer::ReadOnly};
        Form1 second(dir.path(), feedback);
        ASSERT_EQ(feedback.questions.size(), 1);
        EXPECT_TRUE(feedback.questions[0].contains(QStringLiteral("is open in another Quillmere window")))
            << feedback.questions[0].toStdString();
        EXPECT_EQ(feedback.offered[0], (QList<Answer>{Answer::ReadOnly, Answer::OpenAnyway}));
        rename(second, 2, QStringLiteral("Second window"));
        EXPECT_EQ(infoOf(second).textMatrix(2, InfoCol::Name), QStringLiteral("Second window"));
        second.cmdSave_Click();
        ASSERT_EQ(feedback.messages.size(), 1);
        EXPECT_TRUE(feedback.messages[0].contains(QStringLiteral("another Quillmere window has it open")))
            << feedback.messages[0].toStdString();
        EXPECT_EQ(dir.readProperties(), byFirst);
    }
    {
        RecordingFeedback feedback; // Escape answers Cancel: read-only too
        Form1 second(dir.path(), feedback);
        second.cmdSave_Click();
        EXPECT_EQ(feedback.messages.size(), 1);
    }
    // The first window closes; its lock goes with it.
    first.reset();
    RecordingFeedback feedback;
    Form1 alone(dir.path(), feedback);
    EXPECT_TRUE(feedback.questions.isEmpty());
    rename(alone, 1, QStringLiteral("Alone"));
    alone.cmdSave_Click();
    EXPECT_TRUE(feedback.events.isEmpty()) << feedback.events.join(u'|').toStdString();
    EXPECT_TRUE(dir.readProperties().startsWith("Alone\t"));
}

// The reading rules stay (a lone LF stays in the text, fields after the fifth
// have no column), but a Save that would drop what was read asks first, naming it.
TEST(SaveSafetyTest, ASaveThatWouldDropWhatWasReadAsksFirstNamingIt)
{
    const struct {
        const char* name;
        QByteArray bytes;
        QString lost;
    } cases[] = {
        {"lines ending in LF only", "Harbour View\t1\t2\t3\t4\nMill Lane\t5\t6\t7\t8\n",
         QStringLiteral("line 1 has 9 fields; fields after the fifth are not saved")},
        {"a sixth field", "Harbour View\t1\t2\t3\t4\r\nMill Lane\t5\t6\t7\t8\tnote\r\n",
         QStringLiteral("line 2 has 6 fields; fields after the fifth are not saved")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WindowFixture fixture(c.bytes);
        fixture.click("cmdSave"); // answered Cancel
        ASSERT_EQ(fixture.feedback.questions.size(), 1);
        EXPECT_TRUE(fixture.feedback.questions[0].contains(c.lost))
            << fixture.feedback.questions[0].toStdString();
        EXPECT_EQ(fixture.feedback.offered[0], (QList<Answer>{Answer::Cancel, Answer::Save}));
        EXPECT_EQ(fixture.dir.readProperties(), c.bytes);

        fixture.feedback.answers = {Answer::Save};
        fixture.click("cmdSave");
        EXPECT_TRUE(fixture.feedback.messages.isEmpty())
            << fixture.feedback.messages.join(u'|').toStdString();
        EXPECT_NE(fixture.dir.readProperties(), c.bytes);
        fixture.click("cmdSave"); // what is on disk now is what the window shows
        EXPECT_EQ(fixture.feedback.questions.size(), 2);
    }
}

// Save compares the file once more just before the new list replaces it: a file
// rewritten after the comparison that asked (here while the question is open) is
// not overwritten; Save says so, and the next Save asks again.
TEST(SaveSafetyTest, AChangeJustBeforeTheRenameStopsTheSave)
{
    struct ChangingFeedback : RecordingFeedback {
        Answer ask(QWidget* parent, const QString& text, const QList<Answer>& offered) override
        {
            if (change)
                change();
            return RecordingFeedback::ask(parent, text, offered);
        }
        std::function<void()> change;
    };
    ProgramDir dir;
    dir.writeProperties(kList);
    ChangingFeedback feedback;
    Form1 window(dir.path(), feedback);
    rename(window, 1, QStringLiteral("Edited"));
    dir.writeProperties("Another program's list\t1\t2\t3\t4\r\n");
    const QByteArray latest = "Written while the question was open\t1\t2\t3\t4\r\n";
    feedback.change = [&] {
        dir.writeProperties(latest);
    };
    feedback.answers = {Answer::Overwrite};
    window.cmdSave_Click();
    ASSERT_EQ(feedback.questions.size(), 1);
    ASSERT_EQ(feedback.messages.size(), 1);
    EXPECT_TRUE(feedback.messages[0].contains(
        QStringLiteral("Another program changed it while the list was being saved")))
        << feedback.messages[0].toStdString();
    EXPECT_EQ(dir.readProperties(), latest);
    EXPECT_EQ(entriesOf(dir.path()), "properties.txt");
}

struct DiskChange {
    const char* name;
    std::function<void(const ProgramDir&)> change;
    bool asks;
};

void PrintTo(const DiskChange& c, std::ostream* os)
{
    *os << c.name;
}

class DiskChangeTest : public ::testing::TestWithParam<DiskChange> {};

TEST_P(DiskChangeTest, SaveAsksOnlyWhenTheBytesDiffer)
{
    const DiskChange& c = GetParam();
    WindowFixture fixture(kList);
    rename(*fixture.window, 1, QStringLiteral("Edited"));
    c.change(fixture.dir);
    const bool existed = QFileInfo::exists(fixture.dir.filePath(QStringLiteral("properties.txt")));
    const QByteArray before = existed ? fixture.dir.readProperties() : QByteArray();

    fixture.click("cmdSave");
    EXPECT_EQ(fixture.feedback.questions.size(), c.asks ? 1 : 0);
    if (c.asks) {
        EXPECT_TRUE(fixture.feedback.questions.front().startsWith(kChangedQuestion));
        EXPECT_EQ(QFileInfo::exists(fixture.dir.filePath(QStringLiteral("properties.txt"))), existed);
        if (existed) {
            EXPECT_EQ(fixture.dir.readProperties(), before) << "overwritten without a yes";
        }
        fixture.feedback.answers = {Answer::Overwrite};
        fixture.click("cmdSave");
    }
    EXPECT_TRUE(fixture.dir.readProperties().startsWith("Edited\t185000"));
    EXPECT_TRUE(fixture.feedback.messages.isEmpty()) << fixture.feedback.messages.join(u'|').toStdString();
}

const DiskChange kDiskChanges[] = {
    {"RewrittenWithAnotherList", [](const ProgramDir& d) { d.writeProperties("Other\t1\t2\t3\t4\r\n"); },
     true},
    {"OneByteChangedSameSize",
     [](const ProgramDir& d) {
         QByteArray changed = kList;
         changed[0] = 'h';
         d.writeProperties(changed);
     },
     true},
    {"Removed", [](const ProgramDir& d) { QFile::remove(d.filePath(QStringLiteral("properties.txt"))); },
     true},
    {"ReplacedByTheSameBytes",
     [](const ProgramDir& d) {
         // A new file and a new time stamp, the same content: nothing to lose.
         const QString path = d.filePath(QStringLiteral("properties.txt"));
         QFile::remove(path);
         d.writeProperties(kList);
     },
     false},
};

INSTANTIATE_TEST_SUITE_P(Changes, DiskChangeTest, ::testing::ValuesIn(kDiskChanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SaveSafetyTest, AFileCreatedWhereThereWasNoneIsNotOverwrittenWithoutAYes)
{
    ProgramDir dir;
    RecordingFeedback feedback;
    Form1 window(dir.path(), feedback); // no properties.txt: an empty list
    dir.writeProperties(kList);
    window.cmdSave_Click();
    EXPECT_EQ(feedback.questions.size(), 1);
    EXPECT_EQ(dir.readProperties(), kList);
}

// ---------------------------------------------------------------------------
// A read that failed or stopped part-way

// A properties file whose reading fails after a number of bytes, as a failing disk does.
class FailingReadFile : public QFile {
public:
    FailingReadFile(const QString& path, qint64 limit) : QFile(path), m_limit(limit) {}

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (m_done >= m_limit) {
            setErrorString(QStringLiteral("Input/output error"));
            return -1;
        }
        const qint64 got = QFile::readData(data, std::min(maxSize, m_limit - m_done));
        if (got > 0)
            m_done += got;
        return got;
    }

private:
    qint64 m_limit;
    qint64 m_done = 0;
};

TEST(SaveSafetyTest, AReadThatStoppedPartWayIsReplacedOnlyWithAYes)
{
    ProgramDir dir;
    dir.writeProperties(kList);
    RecordingFeedback feedback;
    Form1 window(dir.path(), feedback, [](const QString& path) {
        FailingReadFile file(path, 50); // the first line and part of the second
        if (!file.open(QIODevice::ReadOnly))
            throw StorageError(QStringLiteral("cannot open"));
        return readProperties(file, path);
    });
    EXPECT_TRUE(feedback.messages.isEmpty()) << "a start-up message before the window is on screen";
    showWindow(window);
    ASSERT_EQ(feedback.messages.size(), 1);
    EXPECT_TRUE(feedback.messages.front().contains(QStringLiteral("Only the first property was read.")))
        << feedback.messages.front().toStdString();
    EXPECT_EQ(infoOf(window).rows(), 2);

    window.cmdSave_Click();
    ASSERT_EQ(feedback.questions.size(), 1);
    EXPECT_TRUE(feedback.questions.front().startsWith(QStringLiteral(
        "properties.txt could not be read whole when Quillmere started: only the first property was read.")))
        << feedback.questions.front().toStdString();
    EXPECT_EQ(dir.readProperties(), kList);

    feedback.answers = {Answer::Overwrite};
    window.cmdSave_Click();
    EXPECT_EQ(dir.readProperties(), QByteArray("Harbour View\t185000\t4.2\t25\t997.04\r\n"));
    // Written by the window itself: no further question.
    window.cmdSave_Click();
    EXPECT_EQ(feedback.questions.size(), 2);
}

// Mode 0200: the owner may write the file but not read it. Only an ordinary user
// is kept from reading it, so the test runs as one.
TEST(SaveSafetyTest, AnUnreadableFileNeverBecomesEmptyByAPlainSave)
{
    if (!runsUnprivileged())
        return;
    ProgramDir dir;
    dir.writeProperties(kList);
    const QString path = dir.filePath(QStringLiteral("properties.txt"));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0200), 0);
    RecordingFeedback feedback;
    Form1 window(dir.path(), feedback);
    showWindow(window);
    ASSERT_EQ(feedback.messages.size(), 1);
    EXPECT_TRUE(feedback.messages.front().contains(QStringLiteral("Permission denied")))
        << feedback.messages.front().toStdString();

    window.cmdSave_Click();
    window.close(); // nothing was changed: closes without a question
    ASSERT_EQ(feedback.questions.size(), 1);
    EXPECT_TRUE(feedback.questions.front().contains(QStringLiteral("no property was read")));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
    EXPECT_EQ(readFile(path), kList);
}

// The file belongs to another user and may not be written by this one, though the
// folder may: Save refuses instead of renaming a new file over it.
TEST(SaveSafetyTest, AFileTheUserMayNotWriteIsRefusedInAWritableFolder)
{
    const QByteArray shared = qgetenv("QUILLMERE_TEST_SHARED_DIR");
    if (::geteuid() == 0) {
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0777), 0);
        QFile file(folder.filePath(QStringLiteral("properties.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kList);
        file.close();
        ASSERT_EQ(::chmod(QFile::encodeName(file.fileName()).constData(), 0644), 0);
        qputenv("QUILLMERE_TEST_SHARED_DIR", QFile::encodeName(folder.path()));
        runsUnprivileged();
        qunsetenv("QUILLMERE_TEST_SHARED_DIR");
        EXPECT_EQ(readFile(file.fileName()), kList);
        EXPECT_EQ(statOf(file.fileName()).st_uid, 0u);
        return;
    }
    // As an ordinary user: another user's file where there is one, else one of ours made read-only.
    QString folder = QFile::decodeName(shared);
    QTemporaryDir own;
    if (folder.isEmpty()) {
        folder = own.path();
        QFile file(own.filePath(QStringLiteral("properties.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kList);
        file.close();
        ASSERT_EQ(::chmod(QFile::encodeName(file.fileName()).constData(), 0444), 0);
    }
    RecordingFeedback feedback;
    Form1 window(folder, feedback);
    rename(window, 1, QStringLiteral("Edited"));
    window.cmdSave_Click();
    ASSERT_EQ(feedback.messages.size(), 1);
    const QString message = feedback.messages.front();
    EXPECT_TRUE(message.contains(QStringLiteral("You do not have permission to change it.")) ||
                message.contains(QStringLiteral("The file is read-only.")))
        << message.toStdString();
    EXPECT_EQ(readFile(QDir(folder).filePath(QStringLiteral("properties.txt"))), kList);
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("properties.txt.saving-*")},
                                     QDir::AllEntries | QDir::System | QDir::Hidden),
              QStringList())
        << "a new file was left beside the list";
}

// ---------------------------------------------------------------------------
// Links

class LinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.write(QStringLiteral("a.txt"), kList);
        dir.write(QStringLiteral("b.txt"), "Bee Cottage\t1\t2\t3\t4\r\n");
        link(QStringLiteral("a.txt"));
        window = std::make_unique<Form1>(dir.path(), feedback);
        ASSERT_EQ(infoOf(*window).rows(), 3);
        rename(*window, 1, QStringLiteral("Edited"));
    }
    void link(const QString& target) const
    {
        QFile::remove(path());
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path()).constData()), 0);
    }
    QString path() const { return dir.filePath(QStringLiteral("properties.txt")); }

    ProgramDir dir;
    RecordingFeedback feedback;
    std::unique_ptr<Form1> window;
};

TEST_F(LinkTest, SaveWritesTheFileTheLinkLeadsToAndKeepsTheLink)
{
    window->cmdSave_Click();
    EXPECT_TRUE(feedback.events.isEmpty()) << feedback.events.join(u'|').toStdString();
    EXPECT_TRUE(QFileInfo(path()).isSymLink());
    EXPECT_TRUE(dir.read(QStringLiteral("a.txt")).startsWith("Edited\t"));
}

TEST_F(LinkTest, ARetargetedLinkIsNotOverwrittenWithoutAYes)
{
    link(QStringLiteral("b.txt"));
    window->cmdSave_Click();
    ASSERT_EQ(feedback.questions.size(), 1);
    EXPECT_TRUE(feedback.questions.front().startsWith(kChangedQuestion));
    EXPECT_EQ(dir.read(QStringLiteral("a.txt")), kList);
    EXPECT_EQ(dir.read(QStringLiteral("b.txt")), QByteArray("Bee Cottage\t1\t2\t3\t4\r\n"));

    feedback.answers = {Answer::Overwrite};
    window->cmdSave_Click();
    EXPECT_TRUE(dir.read(QStringLiteral("b.txt")).startsWith("Edited\t"));
    EXPECT_EQ(dir.read(QStringLiteral("a.txt")), kList);
    EXPECT_TRUE(QFileInfo(path()).isSymLink());
}

// A link that leads nowhere at Save time: nothing is written anywhere, neither in
// the program's folder nor in the folder Quillmere was started from.
TEST_F(LinkTest, ALinkThatLeadsNowhereIsRefusedAndNothingIsWritten)
{
    const struct {
        const char* name;
        std::function<void()> make;
        QString message;
    } cases[] = {
        {"dangling", [&] { link(QStringLiteral("gone.txt")); },
         QStringLiteral(
             "The property list could not be saved: %1 is a link to %2, which does not exist. Nothing "
             "was written.")
             .arg(path(), dir.filePath(QStringLiteral("gone.txt")))},
        {"loop",
         [&] {
             link(QStringLiteral("loop.txt"));
             ASSERT_EQ(
                 ::symlink("properties.txt", QFile::encodeName(dir.filePath(QStringLiteral("loop.txt")))), 0);
         },
         QStringLiteral(
             "The property list could not be saved: %1 is a symbolic link that leads round in a loop. "
             "Nothing was written.")
             .arg(path())},
    };
    QTemporaryDir workingDir;
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(workingDir.path()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        feedback.messages.clear();
        c.make();
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden);
        window->cmdSave_Click();
        EXPECT_EQ(feedback.messages, QStringList{c.message});
        EXPECT_TRUE(feedback.questions.isEmpty());
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden), before);
        EXPECT_EQ(dir.read(QStringLiteral("a.txt")), kList);
        EXPECT_TRUE(QDir(workingDir.path())
                        .isEmpty(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot))
            << "Save wrote into the working directory";
    }
    QDir::setCurrent(previous);
}

// ---------------------------------------------------------------------------
// What the file is

TEST(SaveSafetyTest, SaveKeepsOwnerGroupModeExtendedAttributesAndAccessLists)
{
    WindowFixture fixture(kList);
    const QString path = fixture.dir.filePath(QStringLiteral("properties.txt"));
    const QByteArray name = QFile::encodeName(path);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(name.constData(), 65534, 65534), 0);
    }
    ASSERT_EQ(::chmod(name.constData(), 02640), 0); // set-group-ID, group may read
    ASSERT_EQ(::setxattr(name.constData(), "user.origin", "bank export", 11, 0), 0);
    QProcess setfacl;
    setfacl.start(QStringLiteral("setfacl"), {QStringLiteral("-m"), QStringLiteral("u:65534:rw"), path});
    ASSERT_TRUE(setfacl.waitForFinished()) << "setfacl (package acl) is missing";
    ASSERT_EQ(setfacl.exitCode(), 0) << setfacl.readAllStandardError().toStdString();
    auto aclOf = [&] {
        QProcess getfacl;
        getfacl.start(QStringLiteral("getfacl"),
                      {QStringLiteral("--omit-header"), QStringLiteral("--absolute-names"), path});
        getfacl.waitForFinished();
        return getfacl.readAllStandardOutput();
    };
    const QByteArray aclBefore = aclOf();
    ASSERT_TRUE(aclBefore.contains("user:nobody:rw-")) << aclBefore.toStdString();
    const struct stat before = statOf(path);

    rename(*fixture.window, 1, QStringLiteral("Edited"));
    fixture.click("cmdSave");
    EXPECT_TRUE(fixture.feedback.events.isEmpty()) << fixture.feedback.events.join(u'|').toStdString();
    ASSERT_TRUE(fixture.dir.readProperties().startsWith("Edited\t"));

    const struct stat after = statOf(path);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    if (root) {
        EXPECT_EQ(after.st_uid, 65534u);
    }
    char value[64] = {};
    EXPECT_EQ(::getxattr(name.constData(), "user.origin", value, sizeof value), 11);
    EXPECT_STREQ(value, "bank export");
    EXPECT_EQ(aclOf(), aclBefore);
}

TEST(SaveSafetyTest, AFileWithHardLinksKeepsThemAllHoldingTheNewList)
{
    WindowFixture fixture(kList);
    const QString path = fixture.dir.filePath(QStringLiteral("properties.txt"));
    const QString other = fixture.dir.filePath(QStringLiteral("backup-of-my-list.txt"));
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
    const ino_t inode = statOf(path).st_ino;

    rename(*fixture.window, 1, QStringLiteral("Edited"));
    fixture.click("cmdSave");
    EXPECT_TRUE(fixture.feedback.events.isEmpty()) << fixture.feedback.events.join(u'|').toStdString();
    const QByteArray saved = fixture.dir.readProperties();
    EXPECT_TRUE(saved.startsWith("Edited\t185000"));
    EXPECT_EQ(readFile(other), saved);
    EXPECT_EQ(statOf(path).st_ino, inode);
    EXPECT_EQ(statOf(path).st_nlink, 2u);
    EXPECT_EQ(QDir(fixture.dir.path())
                  .entryList({QStringLiteral("properties.txt.saving-*"),
                              QStringLiteral("properties.txt.before-save")},
                             QDir::AllEntries | QDir::System | QDir::Hidden),
              QStringList())
        << "a new file or a copy was left beside the list";

    // A shorter list is cut to its length in both names.
    rename(*fixture.window, 2, QString());
    fixture.feedback.answers = {Answer::Save}; // without the row that has no name
    fixture.click("cmdSave");
    EXPECT_EQ(readFile(other), QByteArray("Edited\t185000\t4.2\t25\t997.04\r\n"));
}

// properties.txt replaced after start-up by a pipe or by a link to a device that
// reads without end: Save refuses at once, with the words start-up uses, and
// nothing opens the file (opening the pipe would wait for a writer for good).
TEST(SaveSafetyTest, APipeOrADeviceInPlaceOfTheListIsRefusedBeforeAnythingOpensIt)
{
    using namespace std::chrono_literals;
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "fifo" : "/dev/zero");
        WindowFixture fixture(kList);
        const QString path = fixture.dir.filePath(QStringLiteral("properties.txt"));
        rename(*fixture.window, 1, QStringLiteral("Edited"));
        ASSERT_TRUE(QFile::remove(path));
        if (fifo) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        } else {
            ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path));
        }
        fixture.feedback.answers = {Answer::Overwrite};
        const bool finished = finishesWithin(
            10s, [&] { fixture.window->cmdSave_Click(); },
            [&] {
                const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
            });
        EXPECT_TRUE(finished) << "Save waited on the file";
        EXPECT_TRUE(fixture.feedback.questions.isEmpty());
        ASSERT_EQ(fixture.feedback.messages.size(), 1);
        EXPECT_TRUE(fixture.feedback.messages[0].contains(
            QStringLiteral("It is not an ordinary file but a pipe, a socket or a device.")))
            << fixture.feedback.messages[0].toStdString();
    }
}

// A Save of a hard-linked list that was killed while it rewrote the file left the
// copy of the old list beside it: the next start says so and offers to put it
// back, or to keep the file as it is with the copy kept; no Save removes it.
TEST(SaveSafetyTest, ACopyLeftByAKilledInPlaceSaveIsOfferedBackAtStartUp)
{
    const QByteArray cut = "Harbour View\t185000\t4.2\t25\t997.04\r\nBogus tail\t1\t2\t3\t4\r\n";
    for (const Answer answer : {Answer::Keep, Answer::Restore}) {
        SCOPED_TRACE(answer == Answer::Keep ? "keep" : "put back");
        ProgramDir dir;
        dir.writeProperties(cut);
        const QString path = dir.filePath(QStringLiteral("properties.txt"));
        ASSERT_EQ(::link(QFile::encodeName(path).constData(),
                         QFile::encodeName(dir.filePath(QStringLiteral("other.txt"))).constData()),
                  0);
        dir.write(QStringLiteral("properties.txt.before-save"), kList);
        RecordingFeedback feedback;
        feedback.answers = {answer};
        Form1 window(dir.path(), feedback);
        ASSERT_EQ(feedback.questions.size(), 1);
        EXPECT_TRUE(feedback.questions[0].contains(path + QStringLiteral(".before-save")))
            << feedback.questions[0].toStdString();
        if (answer == Answer::Restore) {
            EXPECT_EQ(dir.readProperties(), kList);
            EXPECT_EQ(readFile(dir.filePath(QStringLiteral("other.txt"))), kList);
            EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".before-save")));
            EXPECT_EQ(infoOf(window).textMatrix(2, InfoCol::Name), QStringLiteral("Mill Lane"));
            continue;
        }
        EXPECT_EQ(dir.readProperties(), cut);
        EXPECT_EQ(infoOf(window).textMatrix(2, InfoCol::Name), QStringLiteral("Bogus tail"));
        rename(window, 1, QStringLiteral("Edited"));
        window.cmdSave_Click();
        ASSERT_EQ(feedback.messages.size(), 1);
        EXPECT_TRUE(feedback.messages[0].contains(QStringLiteral("properties.txt.before-save")))
            << feedback.messages[0].toStdString();
        EXPECT_EQ(dir.read(QStringLiteral("properties.txt.before-save")), kList);
        EXPECT_EQ(dir.readProperties(), cut);
    }
}

} // namespace
