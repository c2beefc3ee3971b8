// Reading a file kept beside the list (plans.json) as the list is read: a pipe, a
// device, a folder or a link to one in its place is refused before anything opens
// it, a file of any size is read no further than the list's limit, and every
// refusal names the file and says why.

#include "storage/filereading.h"
#include "support/coresupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <chrono>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace quillmere::test {
namespace {

using namespace std::chrono_literals;

// Runs readFileBeside on a table of odd objects standing at plans.json and on ordinary files of
// chosen sizes, and checks the state, bytes, reason and message of the FileBytes it returns. Each
// table row makes its object in a fresh ProgramDir through a function pointer, and the
// parameterized test then reads it under a time limit. A row gives only the reason; the test
// builds the expected message from the path and that reason. The tests below the table call
// readFileBeside directly, with a limit of 100 bytes or with the default one.
struct OddFileCase {
    const char* name;
    // A plain function pointer, so the table's lambdas can capture nothing and get the folder and
    // path as arguments. It returns void because gtest's ASSERT macros need that; a failed one
    // leaves this function alone, not the test.
    void (*make)(const ProgramDir& dir, const QString& path);
    FileBytes::State state;
    const char* reason; // %1 is the folder
};

// gtest finds this by argument-dependent lookup, so it must stay in the struct's namespace;
// without it a failure prints the struct's raw bytes.
void PrintTo(const OddFileCase& c, std::ostream* os)
{
    *os << c.name;
}

void makeFifo(const QString& path)
{
    // Mode 0600 lets the owner open the pipe, so a refusal cannot come from its permissions.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
}

const OddFileCase kOddFiles[] = {
    {"Fifo", [](const ProgramDir&, const QString& path) { makeFifo(path); }, FileBytes::State::Unreadable,
     "It is not an ordinary file but a pipe, a socket or a device."},
    {"LinkToAFifo",
     [](const ProgramDir& dir, const QString& path) {
         // The name "pipe" is shared with the release step of the test below, which opens it by
         // that name.
         makeFifo(dir.filePath(QStringLiteral("pipe")));
         ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("pipe")), path));
     },
     FileBytes::State::Unreadable, "It is not an ordinary file but a pipe, a socket or a device."},
    // /dev/zero reads without end: read, it took all the memory there was.
    {"LinkToDevZero",
     [](const ProgramDir&, const QString& path) {
         ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path));
     },
     FileBytes::State::Unreadable, "It is not an ordinary file but a pipe, a socket or a device."},
    {"Folder", [](const ProgramDir&, const QString& path) { ASSERT_TRUE(QDir().mkdir(path)); },
     FileBytes::State::Unreadable, "It is a folder, not a file."},
    {"Socket",
     [](const ProgramDir&, const QString& path) {
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         ASSERT_GE(fd, 0);
         // Zeroed, so the path copied in below ends with a null byte.
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         const QByteArray name = QFile::encodeName(path);
         // Strictly less, which leaves room for that null byte.
         ASSERT_LT(static_cast<std::size_t>(name.size()), sizeof(address.sun_path));
         std::copy(name.begin(), name.end(), address.sun_path);
         // bind() makes the socket's file at the path, and the file outlasts the close below.
         // EXPECT lets a failure still reach that close.
         EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
         ::close(fd);
     },
     FileBytes::State::Unreadable, "It is not an ordinary file but a pipe, a socket or a device."},
    {"DanglingLink",
     [](const ProgramDir& dir, const QString& path) {
         // The link itself exists, so the state is Unreadable; Missing is for a path where nothing
         // stands.
         ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("gone.json")), path));
     },
     FileBytes::State::Unreadable, "It is a link to %1/gone.json, which does not exist."},
    {"LinkLoop", [](const ProgramDir&, const QString& path) { ASSERT_TRUE(QFile::link(path, path)); },
     FileBytes::State::Unreadable, "It is a symbolic link that leads round in a loop."},
    {"Missing", [](const ProgramDir&, const QString&) {}, FileBytes::State::Missing, ""},
};

class OddFileBesideTheListTest : public ::testing::TestWithParam<OddFileCase> {};

// Should the read ever wait, a writer opens the pipe after five seconds and lets
// it go on, and the test fails.
TEST_P(OddFileBesideTheListTest, IsRefusedAtOnceNamingTheFile)
{
    const ProgramDir dir;
    const QString path = dir.filePath(QStringLiteral("plans.json"));
    GetParam().make(dir, path);
    FileBytes read;
    const bool finished = finishesWithin(
        5s, [&] { read = readFileBeside(path); },
        [&] {
            // Opening a pipe for writing without O_NONBLOCK would wait for a reader; with it the
            // open fails at once when there is none. If the read is waiting, this open lets it on,
            // and the close then gives it end of file.
            const int fd = ::open(QFile::encodeName(dir.filePath(QStringLiteral("pipe"))).constData(),
                                  O_WRONLY | O_NONBLOCK);
            // In the Fifo case the pipe stands at plans.json itself and no "pipe" exists.
            const int own = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
            for (const int each : {fd, own})
                if (each >= 0)
                    ::close(each);
        });
    EXPECT_TRUE(finished) << "the read waited on the file";
    EXPECT_EQ(read.state, GetParam().state);
    EXPECT_TRUE(read.bytes.isEmpty());
    // Only DanglingLink's reason holds %1; for the others arg() returns the text unchanged, with a
    // Qt warning in the output.
    const QString reason = QString::fromUtf8(GetParam().reason).arg(dir.path());
    EXPECT_EQ(read.reason, reason);
    EXPECT_EQ(read.message,
              reason.isEmpty() ? QString() : QStringLiteral("%1 could not be read: %2").arg(path, reason));
}

// The row's name becomes the end of the test's name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, OddFileBesideTheListTest, ::testing::ValuesIn(kOddFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// The limit, one byte either side; a file of the list's limit and more (sparse,
// taking no room) is refused unread.
TEST(FileBesideTheListTest, IsReadUpToTheLimitAndNoFurther)
{
    const ProgramDir dir;
    dir.write(QStringLiteral("empty.json"), {});
    dir.write(QStringLiteral("full.json"), QByteArray(100, 'x'));
    dir.write(QStringLiteral("over.json"), QByteArray(101, 'x'));

    const FileBytes empty = readFileBeside(dir.filePath(QStringLiteral("empty.json")), 100);
    EXPECT_EQ(empty.state, FileBytes::State::Read);
    // Qt's == holds a null and an empty array equal, so the state above is what tells an empty
    // file from a failed read.
    EXPECT_EQ(empty.bytes, QByteArray());
    const FileBytes full = readFileBeside(dir.filePath(QStringLiteral("full.json")), 100);
    EXPECT_EQ(full.state, FileBytes::State::Read);
    EXPECT_EQ(full.bytes, QByteArray(100, 'x'));
    const FileBytes over = readFileBeside(dir.filePath(QStringLiteral("over.json")), 100);
    EXPECT_EQ(over.state, FileBytes::State::Unreadable);
    // The first 100 bytes are not handed back either: a file is given whole or not at all.
    EXPECT_TRUE(over.bytes.isEmpty());
    EXPECT_EQ(over.reason, QStringLiteral("It is larger than 100 bytes, the most that is read of it."));

    const QString huge = dir.filePath(QStringLiteral("plans.json"));
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Growing the file by resize leaves a hole instead of written data. The block closes the
        // file before it is read.
        ASSERT_TRUE(file.resize(kMostListBytes + 1));
    }
    const FileBytes refused = readFileBeside(huge);
    EXPECT_EQ(refused.state, FileBytes::State::Unreadable);
    // The number is spelt out, 1024 x 1024 x 1024, so a change to kMostListBytes must be made here
    // too.
    EXPECT_EQ(refused.message, QStringLiteral("%1 could not be read: It is larger than 1073741824 bytes, the "
                                              "most that is read of it.")
                                   .arg(huge));
}

TEST(FileBesideTheListTest, AFileTheUserMayNotReadIsRefusedWithTheSystemsReason)
{
    // The system administrator reads a file whatever its permissions.
    if (!runsUnprivileged())
        return;
    const ProgramDir dir;
    dir.write(QStringLiteral("plans.json"), "{}");
    const QString path = dir.filePath(QStringLiteral("plans.json"));
    // Taken away only after the file is written; with no permission bits even the owner may not
    // open it.
    ASSERT_TRUE(QFile::setPermissions(path, {}));
    const FileBytes read = readFileBeside(path);
    EXPECT_EQ(read.state, FileBytes::State::Unreadable);
    EXPECT_EQ(read.message, QStringLiteral("%1 could not be read: Permission denied.").arg(path));
}

TEST(FileBesideTheListTest, AnOrdinaryFileOrALinkToOneIsReadWhole)
{
    const ProgramDir dir;
    const QByteArray plans = "{\"plans\": []}\n";
    dir.write(QStringLiteral("elsewhere.json"), plans);
    // A link is judged by what it leads to: this one is read, while those to a pipe or device
    // above are refused.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("elsewhere.json")),
                            dir.filePath(QStringLiteral("plans.json"))));
    const FileBytes read = readFileBeside(dir.filePath(QStringLiteral("plans.json")));
    EXPECT_TRUE(read.ok());
    EXPECT_EQ(read.bytes, plans);
    EXPECT_EQ(read.message, QString());
}

} // namespace
} // namespace quillmere::test
