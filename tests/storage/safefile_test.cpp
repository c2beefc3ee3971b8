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

// Sets the process's umask while it lives.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : m_old(::umask(mask)) {}
    ~ScopedUmask() { ::umask(m_old); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t m_old;
};

struct NewFileModeCase {
    const char* name;
    mode_t umask;
    int modelMode; // the mode of the file a new one takes its mode of; -1 none, -2 named but missing
    mode_t made;   // the new file's mode the moment it is made
    mode_t final;
};

void PrintTo(const NewFileModeCase& c, std::ostream* os)
{
    *os << c.name;
}

class NewFileModeTest : public ::testing::TestWithParam<NewFileModeCase> {};

// A file saveFile makes where there was none: with the mode of the file it takes
// its mode of (plans.json and exports take the list's), from the moment it is made,
// so a 0600 list never has a 0644 companion, not even while it is written; without
// one, with 0666 less the umask, as any program makes a file. The mode is watched
// as the file is made, before anything could set it later (a file made 0644 and
// set to 0600 afterwards was readable by others meanwhile). A bit the umask takes
// from the made file is given back at once: a 0644 list under umask 077 gives a
// file made 0600 that is then 0644.
TEST_P(NewFileModeTest, IsTheModeOfTheFileItTakesItsModeOfFromTheStart)
{
    const NewFileModeCase& c = GetParam();
    const ProgramDir dir;
    const QString model = dir.filePath(QStringLiteral("properties.txt"));
    if (c.modelMode >= 0) {
        dir.write(QStringLiteral("properties.txt"), kOld);
        ASSERT_EQ(::chmod(QFile::encodeName(model).constData(), static_cast<mode_t>(c.modelMode)), 0);
    }
    const QString path = dir.filePath(QStringLiteral("plans.json"));
    const ScopedUmask mask(c.umask);
    SaveFileOptions options;
    if (c.modelMode != -1)
        options.newFileModeOf = model;
    QList<mode_t> made;
    options.faults.created = [&](const QString& file) {
        made.append(modeOf(file));
    };

    saveFile(path, kNew, options);

    EXPECT_EQ(made, QList<mode_t>{c.made});
    EXPECT_EQ(modeOf(path), c.final);
    EXPECT_EQ(dir.read(QStringLiteral("plans.json")), kNew);
}

INSTANTIATE_TEST_SUITE_P(Modes, NewFileModeTest,
                         ::testing::Values(NewFileModeCase{"PrivateListUnderUmask022", 022, 0600, 0600, 0600},
                                           NewFileModeCase{"PrivateListUnderUmask002", 002, 0600, 0600, 0600},
                                           NewFileModeCase{"GroupListUnderUmask022", 022, 0660, 0640, 0660},
                                           NewFileModeCase{"ReadableListUnderUmask077", 077, 0644, 0600,
                                                           0644},
                                           NewFileModeCase{"NoModelUnderUmask002", 002, -1, 0664, 0664},
                                           NewFileModeCase{"NoModelUnderUmask022", 022, -1, 0644, 0644},
                                           NewFileModeCase{"MissingModelUnderUmask002", 002, -2, 0664, 0664}),
                         [](const auto& info) { return std::string(info.param.name); });

// A file that is there keeps its own mode, whatever the file named for new ones.
TEST(NewFileModeTest, AFileThatIsThereKeepsItsOwnMode)
{
    const ProgramDir dir;
    dir.write(QStringLiteral("properties.txt"), kOld);
    dir.write(QStringLiteral("plans.json"), kOld);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.filePath(QStringLiteral("properties.txt"))).constData(), 0600),
              0);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.filePath(QStringLiteral("plans.json"))).constData(), 0640), 0);
    SaveFileOptions options;
    options.newFileModeOf = dir.filePath(QStringLiteral("properties.txt"));
    saveFile(dir.filePath(QStringLiteral("plans.json")), kNew, options);
    EXPECT_EQ(modeOf(dir.filePath(QStringLiteral("plans.json"))), 0640u);
}

// A hard-linked 0600 list is rewritten in place with a copy of it kept meanwhile.
// When the last check refuses (the list changed on disk), its reason is what the
// write says, the list is as it was under both names, and neither the copy nor
// any other file is left; every file made on the way was 0600 from the start.
TEST(SaveFileTest, AnInPlaceRewriteThatTheLastCheckRefusesLeavesNothingBehind)
{
    const ProgramDir dir;
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    dir.write(QStringLiteral("list.txt"), kOld);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
    ASSERT_EQ(::link(QFile::encodeName(path).constData(),
                     QFile::encodeName(dir.filePath(QStringLiteral("other.txt"))).constData()),
              0);
    const ScopedUmask mask(022);
    SaveFileOptions options;
    QStringList made;
    options.faults.created = [&](const QString& file) {
        made.append(QFileInfo(file).fileName());
        EXPECT_EQ(modeOf(file), 0600u) << file.toStdString() << " as it was made";
    };
    int checks = 0;
    options.lastCheck = [&](const QString& target) {
        ++checks;
        EXPECT_EQ(target, QFileInfo(path).canonicalFilePath());
        // The copy is on the disk before the list is touched.
        EXPECT_EQ(dir.read(QStringLiteral("list.txt.before-save")), kOld);
        EXPECT_EQ(dir.read(QStringLiteral("list.txt")), kOld);
        for (const QString& name : namesIn(dir.path()))
            EXPECT_EQ(modeOf(dir.filePath(name)), 0600u) << name.toStdString();
        return QStringLiteral("The list was changed by another program.");
    };
    try {
        saveFile(path, kNew, options);
        ADD_FAILURE() << "the last check's refusal was not heeded";
    } catch (const FileWriteError& error) {
        EXPECT_EQ(error.stage(), FileWriteError::Stage::Refused);
        EXPECT_EQ(error.reason(), QStringLiteral("The list was changed by another program."));
    }
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(made, QStringList{QStringLiteral("list.txt.before-save")});
    EXPECT_EQ(dir.read(QStringLiteral("list.txt")), kOld);
    EXPECT_EQ(dir.read(QStringLiteral("other.txt")), kOld);
    EXPECT_EQ(namesIn(dir.path()), (QStringList{QStringLiteral("list.txt"), QStringLiteral("other.txt")}));
}

struct LeftoverCase {
    const char* name;
    const char* leftover; // its name beside list.txt
    // Makes it; returns whether the next write removes it.
    bool (*make)(const ProgramDir& dir, const QString& path);
};

void PrintTo(const LeftoverCase& c, std::ostream* os)
{
    *os << c.name;
}

class LeftoverTest : public ::testing::TestWithParam<LeftoverCase> {};

const QByteArray kNotes = "a file of the user's, not the list\n";

// A write killed before its new file replaced the list left that file behind under
// the writer's own pattern (list.txt.saving- and six letters); the next write
// removes it. Anything else under such a name stays: a second name of another file
// (removing it would take a name the user gave), a link, a folder, another
// user's file, and names of another pattern.
TEST_P(LeftoverTest, TheNextWriteRemovesOnlyAPartWrittenFileOfItsOwn)
{
    const ProgramDir dir;
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    dir.write(QStringLiteral("list.txt"), kOld);
    dir.write(QStringLiteral("notes.txt"), kNotes);
    const QString leftover = dir.filePath(QString::fromLatin1(GetParam().leftover));
    const bool removed = GetParam().make(dir, leftover);

    saveFile(path, kNew);

    EXPECT_EQ(dir.read(QStringLiteral("list.txt")), kNew);
    EXPECT_EQ(dir.read(QStringLiteral("notes.txt")), kNotes);
    EXPECT_EQ(QFileInfo::exists(leftover) || QFileInfo(leftover).isSymLink(), !removed);
    EXPECT_FALSE(QFileInfo(path).isSymLink());
}

INSTANTIATE_TEST_SUITE_P(
    Leftovers, LeftoverTest,
    ::testing::Values(
        LeftoverCase{"PartWritten", "list.txt.saving-x7Yq2Z",
                     [](const ProgramDir& dir, const QString& path) {
                         dir.write(QFileInfo(path).fileName(), "Killed\t1\t2");
                         return true;
                     }},
        LeftoverCase{"SecondNameOfAnotherFile", "list.txt.saving-Ab12Cd",
                     [](const ProgramDir& dir, const QString& path) {
                         EXPECT_EQ(
                             ::link(QFile::encodeName(dir.filePath(QStringLiteral("notes.txt"))).constData(),
                                    QFile::encodeName(path).constData()),
                             0);
                         return false;
                     }},
        LeftoverCase{"LinkToAnotherFile", "list.txt.saving-Ab12Cd",
                     [](const ProgramDir& dir, const QString& path) {
                         EXPECT_TRUE(QFile::link(dir.filePath(QStringLiteral("notes.txt")), path));
                         return false;
                     }},
        LeftoverCase{"Folder", "list.txt.saving-Ab12Cd",
                     [](const ProgramDir&, const QString& path) {
                         EXPECT_TRUE(QDir().mkdir(path));
                         return false;
                     }},
        LeftoverCase{"AnotherPattern", "list.txt.saving",
                     [](const ProgramDir& dir, const QString& path) {
                         dir.write(QFileInfo(path).fileName(), "not the writer's");
                         return false;
                     }},
        LeftoverCase{"FiveLetters", "list.txt.saving-Ab12C",
                     [](const ProgramDir& dir, const QString& path) {
                         dir.write(QFileInfo(path).fileName(), "not the writer's");
                         return false;
                     }},
        LeftoverCase{"AnotherUsersFile", "list.txt.saving-Ab12Cd",
                     [](const ProgramDir& dir, const QString& path) {
                         dir.write(QFileInfo(path).fileName(), "another user's");
                         if (::geteuid() != 0)
                             return true; // only the administrator gives a file away: as the user's own
                         EXPECT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
                         return false;
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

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
