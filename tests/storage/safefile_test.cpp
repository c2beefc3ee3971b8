// The one writer of every file the program writes (saveFile): what it refuses,
// how the new file is made, where links lead, and what a file size limit does.

#include "common/error.h"
#include "storage/safefile.h"
#include "support/coresupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quillmere;
using namespace quillmere::test;

namespace {

const QByteArray kOld = "the old content\r\n";
const QByteArray kNew = "the new content, longer than the old\r\n";

QString writeError(const std::function<void()>& write)
{
    try {
        write();
    } catch (const FileWriteError& error) {
        return error.reason();
    }
    return QStringLiteral("(nothing refused)");
}

mode_t modeOf(const QString& path)
{
    struct stat status {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0);
    return status.st_mode & 07777;
}

QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// The new file is made with O_EXCL under a fresh random name and with its final
// mode from the start: a 0600 target is never readable by others, not even while
// it is written, and no name another user could have put a link at is used.
TEST(SaveFileTest, TheNewFileHasARandomNameAndTheFinalModeFromTheStart)
{
    const ProgramDir dir;
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    dir.write(QStringLiteral("list.txt"), kOld);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
    QStringList seen;
    SaveFileOptions options;
    options.lastCheck = [&](const QString&) {
        for (const QString& name : namesIn(dir.path())) {
            if (name == QStringLiteral("list.txt"))
                continue;
            seen.append(name);
            EXPECT_EQ(modeOf(dir.filePath(name)), 0600u) << name.toStdString();
            EXPECT_FALSE(QFileInfo(dir.filePath(name)).isSymLink());
        }
        return QString();
    };
    saveFile(path, kNew, options);
    saveFile(path, kNew, options);
    ASSERT_EQ(seen.size(), 2);
    EXPECT_NE(seen[0], seen[1]) << "both writes used one name";
    for (const QString& name : seen)
        EXPECT_TRUE(name.startsWith(QStringLiteral("list.txt.saving-")) && name.size() == 22)
            << name.toStdString();
    EXPECT_EQ(dir.read(QStringLiteral("list.txt")), kNew);
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(namesIn(dir.path()), QStringList{QStringLiteral("list.txt")});
}

// A link to a device (/dev/zero, which reads without end) and a pipe are refused
// at once, before anything opens them.
TEST(SaveFileTest, ANonFileTargetIsRefusedAtOnce)
{
    const ProgramDir dir;
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path));
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(writeError([&] { saveFile(path, kNew); }),
              QStringLiteral("It is not an ordinary file but a pipe, a socket or a device."));
    EXPECT_LT(timer.elapsed(), 2000);
    EXPECT_EQ(writeRefusal(dir.path()), QStringLiteral("It is a folder, not a file."));
}

// properties.txt -> sub/link/../real.txt where sub/link is a link to another
// folder: the kernel resolves sub/link first, so ".." is that folder's parent.
TEST(SaveFileTest, LinksAreResolvedByTheKernelsRules)
{
    const ProgramDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("sub")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("far/away")));
    ASSERT_TRUE(
        QFile::link(dir.filePath(QStringLiteral("far/away")), dir.filePath(QStringLiteral("sub/link"))));
    dir.write(QStringLiteral("far/real.txt"), kOld);           // what a read of the link reads
    dir.write(QStringLiteral("real.txt"), "another file\r\n"); // what a lexical resolve would name
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    ASSERT_EQ(::symlink("sub/link/../real.txt", QFile::encodeName(path).constData()), 0);
    ASSERT_EQ(dir.read(QStringLiteral("list.txt")), kOld);

    saveFile(path, kNew);
    EXPECT_EQ(dir.read(QStringLiteral("far/real.txt")), kNew);
    EXPECT_EQ(dir.read(QStringLiteral("real.txt")), QByteArray("another file\r\n"));
    EXPECT_TRUE(QFileInfo(path).isSymLink());
}

// The path itself given through a link and "..": sub/link/../list.txt is
// far/list.txt, for a file that is there and for a new one, as for every other
// program that opens the path.
TEST(SaveFileTest, APathThroughALinkAndDotDotIsWhereTheKernelLeads)
{
    const ProgramDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("sub")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("far/away")));
    ASSERT_TRUE(
        QFile::link(dir.filePath(QStringLiteral("far/away")), dir.filePath(QStringLiteral("sub/link"))));
    dir.write(QStringLiteral("far/list.txt"), kOld);
    dir.write(QStringLiteral("list.txt"), "another file\r\n");

    EXPECT_EQ(saveFile(dir.filePath(QStringLiteral("sub/link/../list.txt")), kNew),
              QFileInfo(dir.filePath(QStringLiteral("far/list.txt"))).canonicalFilePath());
    EXPECT_EQ(dir.read(QStringLiteral("far/list.txt")), kNew);
    EXPECT_EQ(dir.read(QStringLiteral("list.txt")), QByteArray("another file\r\n"));

    saveFile(dir.filePath(QStringLiteral("sub/link/../new.txt")), kNew);
    EXPECT_EQ(dir.read(QStringLiteral("far/new.txt")), kNew);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("new.txt"))));
}

struct RefusalCase {
    const char* name;
    mode_t mode;
    bool refused;
};

class SaveFileModeTest : public ::testing::TestWithParam<RefusalCase> {};

// Whether a file may be written is asked of the kernel: a file without any write
// bit is read-only for everyone, the system administrator included; any other
// goes by what the kernel allows this user (a list the group may write is no
// read-only file).
TEST_P(SaveFileModeTest, RefusesExactlyWhatTheKernelRefuses)
{
    const ProgramDir dir;
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    dir.write(QStringLiteral("list.txt"), kOld);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), GetParam().mode), 0);
    const bool root = ::geteuid() == 0;
    const bool refused = GetParam().refused || (!root && !(GetParam().mode & 0200));
    if (refused) {
        EXPECT_NE(writeError([&] { saveFile(path, kNew); }), QStringLiteral("(nothing refused)"));
        EXPECT_EQ(dir.read(QStringLiteral("list.txt")), kOld);
    } else {
        saveFile(path, kNew);
        EXPECT_EQ(dir.read(QStringLiteral("list.txt")), kNew);
        EXPECT_EQ(modeOf(path), GetParam().mode);
    }
    EXPECT_EQ(namesIn(dir.path()), QStringList{QStringLiteral("list.txt")});
}

INSTANTIATE_TEST_SUITE_P(Modes, SaveFileModeTest,
                         ::testing::Values(RefusalCase{"ReadOnly", 0444, true},
                                           RefusalCase{"OwnerWritable", 0644, false},
                                           RefusalCase{"OnlyTheGroupWrites", 0464, false},
                                           RefusalCase{"OnlyOthersWrite", 0446, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// As an ordinary user: a file of another user's that this user's group may write
// is written, not called read-only.
TEST(SaveFileTest, AGroupWritableFileOfAnotherUsersIsWrittenByTheGroup)
{
    const QByteArray shared = qgetenv("QUILLMERE_TEST_SHARED_DIR");
    if (::geteuid() == 0) {
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0777), 0);
        const QString path = folder.filePath(QStringLiteral("list.txt"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kOld);
        file.close();
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 0, 65534), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0464), 0);
        qputenv("QUILLMERE_TEST_SHARED_DIR", QFile::encodeName(folder.path()));
        runsUnprivileged();
        qunsetenv("QUILLMERE_TEST_SHARED_DIR");
        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll(), kNew);
        return;
    }
    if (shared.isEmpty())
        GTEST_SKIP() << "needs a file of another user's (run as root, which runs it as nobody)";
    saveFile(QDir(QFile::decodeName(shared)).filePath(QStringLiteral("list.txt")), kNew);
}

// Past a file size limit (ulimit -f) the write fails with EFBIG, which is told;
// SIGXFSZ does not end the program. In a child process, whose limit is its own.
TEST(SaveFileTest, AFileSizeLimitFailsTheWriteInsteadOfEndingTheProgram)
{
    for (const bool hardLinked : {false, true}) {
        SCOPED_TRACE(hardLinked ? "hard-linked" : "plain");
        const ProgramDir dir;
        const QString path = dir.filePath(QStringLiteral("list.txt"));
        const QByteArray old = QByteArray(3000, 'o') + "\r\n";
        dir.write(QStringLiteral("list.txt"), old);
        if (hardLinked) {
            ASSERT_EQ(::link(QFile::encodeName(path).constData(),
                             QFile::encodeName(dir.filePath(QStringLiteral("other.txt"))).constData()),
                      0);
        }
        const QByteArray bytes = QByteArray(20000, 'n') + "\r\n";
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::alarm(30);
            const struct rlimit limit {
                8192, 8192
            };
            ::setrlimit(RLIMIT_FSIZE, &limit);
            try {
                saveFile(path, bytes);
            } catch (const FileWriteError& error) {
                ::_exit(error.reason() == QStringLiteral("File too large.") ? 0 : 2);
            }
            ::_exit(3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "the child was ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(dir.read(QStringLiteral("list.txt")), old);
        QStringList expected{QStringLiteral("list.txt")};
        if (hardLinked)
            expected.append(QStringLiteral("other.txt"));
        EXPECT_EQ(namesIn(dir.path()), expected);
    }
}

// A hard-linked file is rewritten in place with a copy of its old content kept
// meanwhile under a name of its own; a copy left by a rewrite that never finished
// is never removed by a later write, which refuses until it is put back.
TEST(SaveFileTest, ALeftoverCopyOfAnInPlaceRewriteIsKeptUntilPutBack)
{
    const ProgramDir dir;
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    dir.write(QStringLiteral("list.txt"), "the new list plus the old one's tail\r\n");
    ASSERT_EQ(::link(QFile::encodeName(path).constData(),
                     QFile::encodeName(dir.filePath(QStringLiteral("other.txt"))).constData()),
              0);
    dir.write(QStringLiteral("list.txt.before-save"), kOld);
    EXPECT_EQ(beforeSavePath(path), path + QStringLiteral(".before-save"));
    EXPECT_TRUE(writeError([&] { saveFile(path, kNew); }).contains(QStringLiteral("list.txt.before-save")));
    EXPECT_EQ(dir.read(QStringLiteral("list.txt.before-save")), kOld);

    restoreBeforeSave(path);
    EXPECT_EQ(dir.read(QStringLiteral("list.txt")), kOld);
    EXPECT_EQ(dir.read(QStringLiteral("other.txt")), kOld);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("list.txt.before-save"))));
    saveFile(path, kNew);
    EXPECT_EQ(dir.read(QStringLiteral("other.txt")), kNew);
    EXPECT_EQ(namesIn(dir.path()), (QStringList{QStringLiteral("list.txt"), QStringLiteral("other.txt")}));
}

} // namespace
