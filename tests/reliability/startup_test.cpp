// Start-up over a properties.txt that is not an ordinary small text file: it must
// finish, say what is wrong with the file and where it is, and leave the file
// alone; a list that could be read must come back unchanged from a Save.

#include "grid/grid.h"
#include "mainwindow/form1.h"
#include "reliabilitysupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string_view>

using namespace quillmere;
using namespace quillmere::test;
using namespace std::chrono_literals;
using namespace std::string_view_literals;

namespace {

// What stands where properties.txt should be, and the words that a message
// about it must use for the reason (a regular expression, any case).
struct OddFileCase {
    const char* name;
    std::function<void(const ProgramDir& dir, const QString& path)> make;
    const char* reason;
    bool needsNonRoot = false;
};

void PrintTo(const OddFileCase& c, std::ostream* os)
{
    *os << c.name;
}

const QByteArray kList = "Harbour View\t185000\t4.2\t25\t997.06\r\nMill Lane\t240000\t3.85\t20\t1,435.38\r\n";

class OddPropertiesFileTest : public ::testing::TestWithParam<OddFileCase> {};

TEST_P(OddPropertiesFileTest, StartUpFinishesAndSaysWhereAndWhy)
{
    const OddFileCase& c = GetParam();
    // Root reads every file whatever its mode.
    if (c.needsNonRoot && !runsUnprivileged())
        return;
    StartUp startUp;
    const QString path = startUp.propertiesPath();
    c.make(startUp.dir, path);

    // Opening a FIFO for reading waits for a writer: the watchdog opens the
    // other end, so a start-up that blocks there fails here instead of hanging.
    const bool finished = finishesWithin(
        10s, [&] { startUp.start(); },
        [&] {
            const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        });
    EXPECT_TRUE(finished) << "start-up waited on " << path.toStdString();
    ASSERT_NE(startUp.window, nullptr);

    // Nothing could be read: the header row alone, the current cell where the
    // grids' set-up left it.
    Grid& info = *startUp.window->findChild<Grid*>(QStringLiteral("grdInfo"));
    EXPECT_EQ(info.rows(), 1);
    EXPECT_EQ(info.row(), 0);
    EXPECT_EQ(info.col(), 5);

    ASSERT_EQ(startUp.feedback.messages.size(), 1) << startUp.feedback.messages.join(u'|').toStdString();
    const QString message = startUp.feedback.messages.front();
    EXPECT_TRUE(message.contains(path)) << message.toStdString();
    EXPECT_TRUE(message.contains(
        QRegularExpression(QString::fromLatin1(c.reason), QRegularExpression::CaseInsensitiveOption)))
        << "the reason is missing from: " << message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, OddPropertiesFileTest,
    ::testing::Values(
        OddFileCase{"Directory",
                    [](const ProgramDir&, const QString& path) { ASSERT_TRUE(QDir().mkdir(path)); },
                    "folder|director"},
        OddFileCase{"DanglingSymbolicLink",
                    [](const ProgramDir& dir, const QString& path) {
                        ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("moved-away.txt")), path));
                    },
                    "exist|no such file|not found|missing"},
        OddFileCase{"LinkToADevice",
                    [](const ProgramDir&, const QString& path) {
                        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), path));
                    },
                    "ordinary file|device"},
        OddFileCase{"Unreadable",
                    [](const ProgramDir& dir, const QString& path) {
                        dir.writeProperties(kList);
                        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0), 0);
                    },
                    "permission|denied|not allowed", true},
        OddFileCase{"Fifo",
                    [](const ProgramDir&, const QString& path) {
                        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
                    },
                    "regular file|fifo|pipe|not a file|special"}),
    [](const auto& info) { return std::string(info.param.name); });

// Two links that point at each other: the message says they go round in a loop,
// not that the target is missing (it exists, as the other link).
TEST(OddPropertiesFileTest, SymbolicLinkLoopIsCalledALoop)
{
    StartUp startUp;
    const QString path = startUp.propertiesPath();
    const QString other = startUp.dir.filePath(QStringLiteral("other.txt"));
    ASSERT_TRUE(QFile::link(other, path));
    ASSERT_TRUE(QFile::link(path, other));
    startUp.start();
    ASSERT_EQ(startUp.feedback.messages.size(), 1);
    const QString message = startUp.feedback.messages.front();
    EXPECT_TRUE(message.contains(path)) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("does not exist"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QRegularExpression(QStringLiteral("symbolic link|levels|loop"),
                                                    QRegularExpression::CaseInsensitiveOption)))
        << message.toStdString();
}

// The unreadable file stays as it was: start-up only reads.
TEST(OddPropertiesFileTest, StartUpLeavesAnUnreadableFileAsItWas)
{
    // Root reads every file whatever its mode.
    if (!runsUnprivileged())
        return;
    StartUp startUp;
    startUp.dir.writeProperties(kList);
    const QByteArray path = QFile::encodeName(startUp.propertiesPath());
    ASSERT_EQ(::chmod(path.constData(), 0), 0);
    startUp.start();
    struct stat status {};
    ASSERT_EQ(::stat(path.constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0u);
    ASSERT_EQ(::chmod(path.constData(), 0600), 0);
    EXPECT_EQ(startUp.dir.readProperties(), kList);
}

// A file that can be read, however odd, comes back byte for byte from a Save
// without edits, as long as it is in the form Save writes: CR LF after every
// line, five fields, a name in each.
struct ContentCase {
    const char* name;
    std::function<QByteArray()> bytes;
    int rows;
};

void PrintTo(const ContentCase& c, std::ostream* os)
{
    *os << c.name;
}

QByteArray manyLines(int count)
{
    QByteArray bytes;
    bytes.reserve(count * 48);
    for (int i = 1; i <= count; ++i)
        bytes += "Property " + QByteArray::number(i) + "\t" + QByteArray::number(100000 + i) + "\t4.5\t25\t" +
                 QByteArray::number(500 + i % 1000) + ".25\r\n";
    return bytes;
}

QByteArray longLine(qsizetype length)
{
    QByteArray name;
    name.reserve(length);
    const QByteArray words = "Long Acre Mews ";
    while (name.size() < length)
        name += words;
    name.truncate(length);
    return "Short One\t1\t2\t3\t4\r\n" + name + "\t250000\t3.9\t30\t1,179.17\r\nShort Two\t5\t6\t7\t8\r\n";
}

QByteArray everyHighByte()
{
    QByteArray name = "High ";
    for (int b = 0x80; b <= 0xff; ++b)
        name += char(b);
    return "Caf\xe9 du Port\t1\t2\t3\t4\r\n" + name + "\t5\t6\t7\t8\r\n";
}

class OddContentTest : public ::testing::TestWithParam<ContentCase> {};

TEST_P(OddContentTest, StartsAndSavesTheListBackUnchanged)
{
    const ContentCase& c = GetParam();
    const QByteArray original = c.bytes();
    StartUp startUp;
    startUp.dir.writeProperties(original);
    ASSERT_TRUE(finishesWithin(
        60s, [&] { startUp.start(); }, [] {}));
    EXPECT_TRUE(startUp.feedback.messages.isEmpty()) << startUp.feedback.messages.join(u'|').toStdString();
    Grid& info = *startUp.window->findChild<Grid*>(QStringLiteral("grdInfo"));
    EXPECT_EQ(info.rows(), c.rows + 1);

    QTest::mouseClick(startUp.window->findChild<QPushButton*>(QStringLiteral("cmdSave")), Qt::LeftButton);
    EXPECT_TRUE(startUp.feedback.messages.isEmpty()) << startUp.feedback.messages.join(u'|').toStdString();
    const QByteArray saved = startUp.dir.readProperties();
    EXPECT_EQ(saved.size(), original.size());
    if (saved != original) {
        qsizetype at = 0;
        while (at < saved.size() && at < original.size() && saved[at] == original[at])
            ++at;
        ADD_FAILURE() << "Save changed the file from byte " << at << ": "
                      << original.mid(at, 24).toPercentEncoding().toStdString() << " became "
                      << saved.mid(at, 24).toPercentEncoding().toStdString();
    }
    EXPECT_EQ(entriesOf(startUp.dir.path()), "properties.txt");
}

INSTANTIATE_TEST_SUITE_P(
    Contents, OddContentTest,
    ::testing::Values(
        ContentCase{"NulBytes",
                    [] {
                        constexpr std::string_view bytes =
                            "Nul\0Court\t1\0\t2\t3\t\0\r\n\0\t\0\t\0\t\0\t\0\r\n"sv;
                        return QByteArray(bytes.data(), qsizetype(bytes.size()));
                    },
                    2},
        ContentCase{"TenMegabyteLine", [] { return longLine(10 * 1024 * 1024); }, 3},
        ContentCase{"HundredThousandLines", [] { return manyLines(100000); }, 100000},
        ContentCase{"Windows1252Names",
                    [] {
                        return QByteArray("Caf\xe9 du Port\t1\t2\t3\t4\r\nStra\xdf"
                                          "e 7\t5\t6\t7\t8\r\n");
                    },
                    2},
        ContentCase{"EveryByteAbove127", everyHighByte, 2},
        ContentCase{
            "Utf8WithOneStrayByte",
            [] { return QByteArray("Caf\xc3\xa9 du Port\t1\t2\t3\t4\r\nStray \xff\t5\t6\t7\t8\r\n"); }, 2},
        ContentCase{"Utf8CutInTheLastCharacter",
                    [] { return QByteArray("Caf\xc3\xa9\t1\t2\t3\t4\r\nEnds in \xe2\x82\t5\t6\t7\t8\r\n"); },
                    2},
        ContentCase{"Utf8ByteOrderMark",
                    [] {
                        return QByteArray("\xef\xbb\xbf"
                                          "Caf\xc3\xa9\t1\t2\t3\t4\r\n");
                    },
                    1}),
    [](const auto& info) { return std::string(info.param.name); });

// A list read as Windows-1252 is written back in Windows-1252, and the next start
// tells the encoding from the bytes again. When the bytes that were not UTF-8
// have gone (the user retyped that name, or they stood in a row without a name or
// in a field past the fifth), the Windows-1252 bytes may be valid UTF-8, and the
// next start would read the other names differently: "CafÃ©" (the bytes C3 A9 in
// Windows-1252) would come back as "Café". Save writes such a list in UTF-8.
TEST(EncodingAfterSaveTest, Windows1252ListReadsBackTheSameAfterTheLastNonUtf8NameWentAway)
{
    const QByteArray original = "Caf\xc3\xa9 Row\t1\t2\t3\t4\r\nStra\xdf"
                                "e 7\t5\t6\t7\t8\r\n";
    WindowFixture fixture(original);
    Grid& info = fixture.info();
    const QString name = QStringLiteral("Caf\u00c3\u00a9 Row");
    ASSERT_EQ(info.textMatrix(1, 1), name);
    info.setRow(2);
    info.setCol(1);
    info.setText(QStringLiteral("Strasse 7"));
    fixture.click("cmdSave");
    ASSERT_TRUE(fixture.feedback.messages.isEmpty()) << fixture.feedback.messages.join(u'|').toStdString();

    RecordingFeedback feedback;
    Form1 restarted(fixture.dir.path(), feedback);
    Grid& reread = *restarted.findChild<Grid*>(QStringLiteral("grdInfo"));
    EXPECT_EQ(reread.textMatrix(1, 1), name) << reread.textMatrix(1, 1).toStdString();
    EXPECT_EQ(reread.textMatrix(2, 1), QStringLiteral("Strasse 7"));
}

// A line that begins with the character U+FEFF (where a file with a byte order
// mark was appended to another) keeps it as part of the name; when Save makes
// that line the first one, its bytes EF BB BF would open the file, and the next start
// would take them for the file's byte order mark, and the name would lose that
// character. Save writes a byte order mark before them.
TEST(EncodingAfterSaveTest, FirstNameBeginningWithUFeffKeepsIt)
{
    const QByteArray original = "Harbour View\t1\t2\t3\t4\r\n\xef\xbb\xbfMill Lane\t5\t6\t7\t8\r\n";
    WindowFixture fixture(original);
    Grid& info = fixture.info();
    const QString name = QChar(0xFEFF) + QStringLiteral("Mill Lane");
    ASSERT_EQ(info.textMatrix(2, 1), name);
    info.setRow(1);
    info.setCol(1);
    info.setText(QString());                                 // the first property is given up
    fixture.feedback.answers = {UserFeedback::Answer::Save}; // without the row that has no name
    fixture.click("cmdSave");
    ASSERT_TRUE(fixture.feedback.messages.isEmpty()) << fixture.feedback.messages.join(u'|').toStdString();

    RecordingFeedback feedback;
    Form1 restarted(fixture.dir.path(), feedback);
    Grid& reread = *restarted.findChild<Grid*>(QStringLiteral("grdInfo"));
    ASSERT_EQ(reread.rows(), 2);
    EXPECT_EQ(reread.textMatrix(1, 1), name);
}

} // namespace

namespace {

// plans.json beside the list is a pipe, or a link to a device that reads without
// end: the window appears with the list, and says what is wrong with plans.json
// and where it is, once it is on screen.
TEST(OddPlansFileTest, TheWindowAppearsWithTheListAndSaysWhatIsWrongWithThePlans)
{
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "fifo" : "/dev/zero");
        StartUp startUp;
        startUp.dir.writeProperties(kList);
        const QString plans = startUp.dir.filePath(QStringLiteral("plans.json"));
        if (fifo) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(plans).constData(), 0600), 0);
        } else {
            ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), plans));
        }
        const bool finished = finishesWithin(
            10s, [&] { startUp.start(); },
            [&] {
                const int fd = ::open(QFile::encodeName(plans).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
            });
        ASSERT_TRUE(finished) << "start-up waited on plans.json";
        Grid& info = *startUp.window->findChild<Grid*>(QStringLiteral("grdInfo"));
        EXPECT_EQ(info.rows(), 3);
        ASSERT_EQ(startUp.feedback.messages.size(), 1);
        EXPECT_TRUE(startUp.feedback.messages[0].startsWith(
            QStringLiteral("The repayment plans in %1 could not be read: It is not an ordinary file")
                .arg(plans)))
            << startUp.feedback.messages[0].toStdString();
        EXPECT_TRUE(startUp.feedback.overShownWindow.at(0));
    }
}

// A symbolic link in the place of the lock file is not followed and not used: the
// window says so once it is on screen, with what to do, and a second window over
// the list is still warned (the folder is locked instead).
TEST(LockFileTest, ALinkInPlaceOfTheLockFileIsToldAndASecondWindowIsStillWarned)
{
    StartUp startUp;
    startUp.dir.writeProperties(kList);
    const QString lock = startUp.propertiesPath() + QStringLiteral(".lock");
    ASSERT_TRUE(QFile::link(startUp.dir.filePath(QStringLiteral("elsewhere")), lock));
    startUp.start();
    ASSERT_EQ(startUp.feedback.messages.size(), 1);
    EXPECT_EQ(startUp.feedback.messages[0],
              QStringLiteral(
                  "The lock file %1 is a symbolic link, not a file, so Quillmere does not use it to tell "
                  "other windows that the list is open here; the list's folder is locked instead. Remove "
                  "%1 to have it made anew.")
                  .arg(lock));
    EXPECT_TRUE(QFileInfo(lock).isSymLink());

    RecordingFeedback second;
    second.answers = {UserFeedback::Answer::ReadOnly};
    Form1 window(startUp.dir.path(), second);
    ASSERT_EQ(second.questions.size(), 1);
    EXPECT_TRUE(second.questions[0].contains(QStringLiteral("is open in another Quillmere window")));
}

} // namespace
