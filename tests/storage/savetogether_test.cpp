// The property list and its plans saved as one (saveFiles): a kill at every step
// of it, then the next start (finishUnfinishedSave); what refuses the whole Save
// before anything is written; what a record the next start cannot use leaves; and
// the new files a killed write left, kept when they hold what is nowhere else.

#include "common/error.h"
#include "storage/safefile.h"
#include "support/coresupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillmere::test {
namespace {

using namespace std::chrono_literals;

const QByteArray kOldList = "Harbour View Flat\t185000\t4.2\t25\t997.04\r\n";
const QByteArray kNewList = "Harbour View Apartment\t185000\t4.2\t25\t997.04\r\n";
const QByteArray kOldPlans = R"({"plans": [{"property": "Harbour View Flat", "extras": {"12": 5000}}]})";
const QByteArray kNewPlans = R"({"plans": [{"property": "Harbour View Apartment", "extras": {"12": 5000}}]})";

QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

void hardLink(const QString& from, const QString& to)
{
    ASSERT_EQ(::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()), 0)
        << to.toStdString();
}

// A folder with the list and its plans as a Save finds them, each with another
// name or not, and the Save of both.
struct Folder {
    explicit Folder(bool listLinked = false, bool plansLinked = false, bool plansThere = true)
    {
        dir.write(QStringLiteral("properties.txt"), kOldList);
        if (plansThere)
            dir.write(QStringLiteral("plans.json"), kOldPlans);
        if (listLinked)
            hardLink(list, dir.filePath(QStringLiteral("my list.txt")));
        if (plansLinked)
            hardLink(plans, dir.filePath(QStringLiteral("my plans.json")));
        names = namesIn(dir.path());
    }
    std::vector<FileToSave> files(const QByteArray& listBytes = kNewList,
                                  const QByteArray& plansBytes = kNewPlans) const
    {
        std::vector<FileToSave> both(2);
        both[0].path = list;
        both[0].bytes = listBytes;
        both[1].path = plans;
        both[1].bytes = plansBytes;
        return both;
    }
    QStringList save(const WriteFaults& faults = {}) const { return saveFiles(files(), marker, faults); }
    UnfinishedSave finish() const { return finishUnfinishedSave(marker, {list, plans}); }
    // The list and the plans under every name they have; no plans: no plans.json.
    void expectHolding(const QByteArray& listBytes, const std::optional<QByteArray>& plansBytes) const
    {
        EXPECT_EQ(dir.read(QStringLiteral("properties.txt")).toStdString(), listBytes.toStdString());
        EXPECT_EQ(QFileInfo::exists(plans), plansBytes.has_value());
        if (plansBytes) {
            EXPECT_EQ(dir.read(QStringLiteral("plans.json")).toStdString(), plansBytes->toStdString());
        }
        if (names.contains(QStringLiteral("my list.txt"))) {
            EXPECT_EQ(dir.read(QStringLiteral("my list.txt")).toStdString(), listBytes.toStdString());
        }
        if (names.contains(QStringLiteral("my plans.json")) && plansBytes) {
            EXPECT_EQ(dir.read(QStringLiteral("my plans.json")).toStdString(), plansBytes->toStdString());
        }
    }

    ProgramDir dir;
    QString list = QFileInfo(dir.filePath(QStringLiteral("properties.txt"))).absoluteFilePath();
    QString plans = QFileInfo(dir.filePath(QStringLiteral("plans.json"))).absoluteFilePath();
    QString marker = saveMarkerPath(list);
    QStringList names; // as the Save found them
};

// Runs the Save of both files in a child that is killed (SIGKILL) the moment it
// reaches its step number `at` (counted from 0). Returns the step it was killed
// at, or none when the Save finished first.
std::optional<SaveStep> killedAt(const Folder& folder, int at)
{
    int told[2];
    if (::pipe(told) != 0) {
        ADD_FAILURE() << "no pipe";
        return std::nullopt;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        // Should the child get stuck on a lock another thread held at the fork,
        // the alarm ends it.
        ::alarm(30);
        ::close(told[0]);
        int reached = 0;
        WriteFaults faults;
        faults.reached = [&](SaveStep step, const QString&) {
            if (reached++ == at) {
                const char code = static_cast<char>(step);
                (void)!::write(told[1], &code, 1);
                ::kill(::getpid(), SIGKILL);
            }
        };
        try {
            folder.save(faults);
        } catch (...) {
            ::_exit(2);
        }
        ::_exit(0);
    }
    ::close(told[1]);
    char code = -1;
    const bool gotCode = ::read(told[0], &code, 1) == 1;
    ::close(told[0]);
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    if (WIFEXITED(status)) {
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the Save failed in the child";
        return std::nullopt;
    }
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL && gotCode);
    return static_cast<SaveStep>(code);
}

struct Layout {
    const char* name;
    bool listLinked;
    bool plansLinked;
    bool plansThere;
};

void PrintTo(const Layout& c, std::ostream* os)
{
    *os << c.name;
}

class KilledSaveOfBothTest : public ::testing::TestWithParam<Layout> {};

// Killed at each step in turn: before the record is on the disk the next start
// finds both files as they were (the new files the Save made are kept, as they
// hold what is nowhere else); from the record on it finishes the Save, and both
// files hold the new content under every name, with nothing else left beside
// them. Either way the list and the plans agree, and a Save of the same content
// afterwards leaves nothing beside them.
TEST_P(KilledSaveOfBothTest, TheNextStartFindsBothAsTheyWereOrFinishesTheSave)
{
    const Layout& layout = GetParam();
    int steps = 0;
    for (int at = 0;; ++at) {
        SCOPED_TRACE("killed at step " + std::to_string(at));
        const Folder folder(layout.listLinked, layout.plansLinked, layout.plansThere);
        // The names once both files are saved.
        QStringList names = folder.names;
        if (!layout.plansThere)
            names << QStringLiteral("plans.json");
        names.sort();
        const std::optional<SaveStep> step = killedAt(folder, at);
        if (!step) {
            break;
        }
        ++steps;
        const bool decided = *step != SaveStep::NewFileWritten;
        const UnfinishedSave finished = folder.finish();
        if (!decided) {
            EXPECT_EQ(finished.state, UnfinishedSave::State::None);
            folder.expectHolding(kOldList, layout.plansThere ? std::optional(kOldPlans) : std::nullopt);
            // What the Save had written is kept where it holds what the list does not.
            for (const QString& kept : namesIn(folder.dir.path())) {
                if (folder.names.contains(kept))
                    continue;
                if (kept.endsWith(QStringLiteral(".before-save"))) {
                    EXPECT_TRUE(beforeSaveCopy(folder.dir.filePath(kept.chopped(12))).sameAsList)
                        << kept.toStdString();
                    continue;
                }
                EXPECT_TRUE(kept.startsWith(QStringLiteral("properties.txt.saving-")) ||
                            kept.startsWith(QStringLiteral("plans.json.saving-")))
                    << kept.toStdString();
            }
            EXPECT_FALSE(leftoversOf(folder.list).empty()) << "the list's new bytes are kept";
        } else {
            EXPECT_EQ(finished.state, *step == SaveStep::Done ? UnfinishedSave::State::None
                                                              : UnfinishedSave::State::Finished);
            folder.expectHolding(kNewList, kNewPlans);
            EXPECT_EQ(namesIn(folder.dir.path()), names)
                << namesIn(folder.dir.path()).join(u',').toStdString();
        }
        // The user saves again.
        folder.save();
        folder.expectHolding(kNewList, kNewPlans);
        EXPECT_EQ(namesIn(folder.dir.path()), names);
    }
    // The new files, the record, the rewrites (halfway and done) and the record's removal.
    EXPECT_GE(steps, 5);
}

INSTANTIATE_TEST_SUITE_P(Layouts, KilledSaveOfBothTest,
                         ::testing::Values(Layout{"EachAFileOfItsOwn", false, false, true},
                                           Layout{"NoPlansYet", false, false, false},
                                           Layout{"ListWithAnotherName", true, false, true},
                                           Layout{"PlansWithAnotherName", false, true, true},
                                           Layout{"BothWithAnotherName", true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The record names the list and the plans: the next start finishes it and says
// which files took their new content then.
TEST(FinishUnfinishedSaveTest, SaysWhichFilesItFinished)
{
    const Folder folder;
    // Killed once the record is on the disk (step 2: both new files, then the record).
    ASSERT_EQ(killedAt(folder, 2), SaveStep::MarkerWritten);
    const UnfinishedSave recorded = unfinishedSave(folder.marker);
    EXPECT_EQ(recorded.state, UnfinishedSave::State::Recorded);
    EXPECT_EQ(recorded.files, (QStringList{folder.list, folder.plans}));
    folder.expectHolding(kOldList, kOldPlans);

    const UnfinishedSave finished = folder.finish();
    EXPECT_EQ(finished.state, UnfinishedSave::State::Finished);
    EXPECT_EQ(finished.changed, (QStringList{folder.list, folder.plans}));
    folder.expectHolding(kNewList, kNewPlans);
    EXPECT_EQ(folder.finish().state, UnfinishedSave::State::None);
}

struct SpoiltRecordCase {
    const char* name;
    std::function<void(const Folder&)> spoil;
    const char* reason; // the start of the reason: %L the list, %N its new file, %M the record
    bool recordStays;
};

void PrintTo(const SpoiltRecordCase& c, std::ostream* os)
{
    *os << c.name;
}

class SpoiltRecordTest : public ::testing::TestWithParam<SpoiltRecordCase> {};

QString newFileOf(const Folder& folder)
{
    for (const QString& name : namesIn(folder.dir.path()))
        if (name.startsWith(QStringLiteral("properties.txt.saving-")))
            return folder.dir.filePath(name);
    return {};
}

// What the next start cannot take for the Save's own is not finished: no file is
// written, the new files stay (leftoversOf offers them, as they hold what the
// Save wrote), and the record goes unless it is not the user's.
TEST_P(SpoiltRecordTest, IsNotFinishedAndNothingIsWritten)
{
    const SpoiltRecordCase& c = GetParam();
    const Folder folder;
    ASSERT_EQ(killedAt(folder, 2), SaveStep::MarkerWritten);
    const QString newFile = newFileOf(folder);
    ASSERT_FALSE(newFile.isEmpty());
    c.spoil(folder);
    const QByteArray list = folder.dir.read(QStringLiteral("properties.txt"));

    const UnfinishedSave finished = folder.finish();

    EXPECT_EQ(finished.state, UnfinishedSave::State::NotFinished);
    const QString reason = QString::fromUtf8(c.reason)
                               .replace(QStringLiteral("%L"), folder.list)
                               .replace(QStringLiteral("%N"), newFile)
                               .replace(QStringLiteral("%M"), folder.marker);
    EXPECT_TRUE(finished.reason.startsWith(reason)) << finished.reason.toStdString();
    EXPECT_EQ(folder.dir.read(QStringLiteral("properties.txt")), list);
    EXPECT_EQ(folder.dir.read(QStringLiteral("plans.json")), kOldPlans);
    EXPECT_TRUE(QFileInfo::exists(newFile));
    EXPECT_EQ(QFileInfo::exists(folder.marker), c.recordStays);
}

INSTANTIATE_TEST_SUITE_P(
    Spoilt, SpoiltRecordTest,
    ::testing::Values(
        SpoiltRecordCase{
            "ListWrittenSinceByAnotherProgram",
            [](const Folder& folder) {
                std::this_thread::sleep_for(20ms); // past the file system clock's tick
                folder.dir.write(QStringLiteral("properties.txt"), "Typed by hand\t1\t2\t3\t4\r\n");
            },
            "%L was changed by another program after that Save stopped, so it is left as it is.", false},
        SpoiltRecordCase{"NewFileCut",
                         [](const Folder& folder) { ASSERT_TRUE(QFile::resize(newFileOf(folder), 5)); },
                         "%N, which holds the new content of %L, is not as that Save left it.", false},
        SpoiltRecordCase{"RecordNamesAnotherFile",
                         [](const Folder& folder) {
                             QFile record(folder.marker);
                             ASSERT_TRUE(record.open(QIODevice::ReadOnly));
                             QJsonObject top = QJsonDocument::fromJson(record.readAll()).object();
                             record.close();
                             QJsonArray files = top[QStringLiteral("files")].toArray();
                             QJsonObject first = files[0].toObject();
                             const QString other = folder.dir.filePath(QStringLiteral("notes.txt"));
                             first[QStringLiteral("file")] = other;
                             first[QStringLiteral("new")] = other + QStringLiteral(".saving-Ab12Cd");
                             files[0] = first;
                             top[QStringLiteral("files")] = files;
                             ASSERT_TRUE(record.open(QIODevice::WriteOnly | QIODevice::Truncate));
                             record.write(QJsonDocument(top).toJson());
                         },
                         "It names ", false},
        SpoiltRecordCase{"RecordNotARecord",
                         [](const Folder& folder) {
                             QFile record(folder.marker);
                             ASSERT_TRUE(record.open(QIODevice::WriteOnly | QIODevice::Truncate));
                             record.write("{\"format\": \"something else\"}");
                         },
                         "%M cannot be read: it is not a record of a Save.", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A record of another user's in the list's folder (a shared folder) is never
// acted on, nor removed. Only the administrator can give a file away.
TEST(SpoiltRecordTest, ARecordOfAnotherUsersIsLeftAlone)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs a file of another user's, which only root can make";
    const Folder folder;
    ASSERT_EQ(killedAt(folder, 2), SaveStep::MarkerWritten);
    ASSERT_EQ(::chown(QFile::encodeName(folder.marker).constData(), 65534, 65534), 0);
    const UnfinishedSave finished = folder.finish();
    EXPECT_EQ(finished.state, UnfinishedSave::State::NotFinished);
    EXPECT_TRUE(finished.reason.contains(QStringLiteral("is not a record that Quillmere wrote")))
        << finished.reason.toStdString();
    folder.expectHolding(kOldList, kOldPlans);
    EXPECT_TRUE(QFileInfo::exists(folder.marker));
}

// A window whose Save is under way holds its record locked: another start leaves
// it alone, and another Save refuses rather than write over that Save's files.
TEST(SaveOfBothTest, ASaveUnderWayInAnotherWindowIsLeftAlone)
{
    const Folder folder;
    folder.dir.write(QStringLiteral("properties.txt.save-in-progress"), "{}");
    QFile busy(folder.marker);
    ASSERT_TRUE(busy.open(QIODevice::ReadOnly));
    ASSERT_EQ(::flock(busy.handle(), LOCK_EX | LOCK_NB), 0);

    EXPECT_EQ(folder.finish().state, UnfinishedSave::State::Busy);
    try {
        folder.save();
        ADD_FAILURE() << "saved while another Save was under way";
    } catch (const FileWriteError& error) {
        EXPECT_EQ(error.path(), folder.marker);
        EXPECT_EQ(
            error.reason(),
            QStringLiteral("Another Quillmere window is saving the list right now. Save again in a moment."));
    }
    folder.expectHolding(kOldList, kOldPlans);
    EXPECT_EQ(namesIn(folder.dir.path()), folder.names + QStringList{"properties.txt.save-in-progress"});

    // That window was killed: its lock went with it, and the next Save takes the
    // record's place (it writes both files anew).
    busy.close();
    folder.save();
    folder.expectHolding(kNewList, kNewPlans);
    EXPECT_EQ(namesIn(folder.dir.path()), folder.names);
}

struct RefusalCase {
    const char* name;
    std::function<void(const Folder&)> make;
    const char* file;   // the one the refusal names
    const char* reason; // its reason: %L the list, %P the plans
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

class RefusedSaveOfBothTest : public ::testing::TestWithParam<RefusalCase> {};

const QByteArray kBeforeSave = "Harbour View Flat\t185000\t4.2\t25\t997.04\r\nMill Lane\t1\t2\t3\t4\r\n";

// Either file refused: neither is written, nothing is made beside them, and the
// refusal names the file and says what to do. A pipe is refused without waiting.
TEST_P(RefusedSaveOfBothTest, WritesNeitherFileAndNamesTheOneRefused)
{
    const RefusalCase& c = GetParam();
    const Folder folder;
    c.make(folder);
    const QStringList names = namesIn(folder.dir.path());
    QString path;
    QString reason;
    const bool finished = finishesWithin(
        10s,
        [&] {
            try {
                folder.save();
            } catch (const FileWriteError& error) {
                path = error.path();
                reason = error.reason();
            }
        },
        [&] {
            const int fd = ::open(QFile::encodeName(folder.plans).constData(), O_RDWR | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        });
    EXPECT_TRUE(finished) << "the Save waited on a pipe";
    EXPECT_EQ(path, folder.dir.filePath(QString::fromUtf8(c.file)));
    EXPECT_EQ(reason.toStdString(), QString::fromUtf8(c.reason)
                                        .replace(QStringLiteral("%L"), folder.list)
                                        .replace(QStringLiteral("%P"), folder.plans)
                                        .toStdString());
    EXPECT_EQ(folder.dir.read(QStringLiteral("properties.txt")), kOldList);
    EXPECT_EQ(namesIn(folder.dir.path()), names);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusedSaveOfBothTest,
    ::testing::Values(
        RefusalCase{"PlansBecameAPipe",
                    [](const Folder& folder) {
                        ASSERT_TRUE(QFile::remove(folder.plans));
                        ASSERT_EQ(::mkfifo(QFile::encodeName(folder.plans).constData(), 0600), 0);
                    },
                    "plans.json",
                    "It is not an ordinary file but a pipe, a socket or a device. Remove it, or put the file "
                    "back in its place, then save again."},
        RefusalCase{"PlansBecameALinkToADevice",
                    [](const Folder& folder) {
                        ASSERT_TRUE(QFile::remove(folder.plans));
                        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), folder.plans));
                    },
                    "plans.json",
                    "It is not an ordinary file but a pipe, a socket or a device. Remove it, or put the file "
                    "back in its place, then save again."},
        RefusalCase{"PlansReadOnly",
                    [](const Folder& folder) {
                        ASSERT_EQ(::chmod(QFile::encodeName(folder.plans).constData(), 0444), 0);
                    },
                    "plans.json", "The file is read-only. Make it writable, then save again."},
        RefusalCase{
            "PlansALinkToTheList",
            [](const Folder& folder) {
                ASSERT_TRUE(QFile::remove(folder.plans));
                ASSERT_TRUE(QFile::link(folder.list, folder.plans));
            },
            "plans.json",
            "It is %L under another name, and the two cannot be saved into one file. Give each a file "
            "of its own, then save again."},
        RefusalCase{"PlansCopyOfAnUnfinishedRewrite",
                    [](const Folder& folder) {
                        hardLink(folder.plans, folder.dir.filePath(QStringLiteral("my plans.json")));
                        folder.dir.write(QStringLiteral("plans.json.before-save"), kBeforeSave);
                    },
                    "plans.json",
                    "A copy of it as it was before a Save that did not finish is kept in "
                    "%P.before-save. Put it back or remove it first."}),
    [](const auto& info) { return std::string(info.param.name); });

// A rewrite in place that fails for want of room, once the record is on the disk:
// every file rewritten so far is put back, the renames never happen, and nothing
// is left beside the files.
TEST(SaveOfBothTest, ARewriteInPlaceThatFailsPutsEveryFileBack)
{
    const Folder folder(true, true);
    WriteFaults faults;
    // The new list (45 bytes) fits, the new plans (75 bytes) do not: the list is
    // rewritten, then the plans' rewrite fails.
    faults.room = 50;
    try {
        folder.save(faults);
        ADD_FAILURE() << "saved through a full disk";
    } catch (const FileWriteError& error) {
        EXPECT_EQ(error.stage(), FileWriteError::Stage::Replace);
        EXPECT_EQ(error.reason(), QStringLiteral("No space left on device."));
    }
    folder.expectHolding(kOldList, kOldPlans);
    EXPECT_EQ(namesIn(folder.dir.path()), folder.names);
}

// A plans.json saved for the first time takes the list's mode from the moment it is
// made, under any umask.
TEST(SaveOfBothTest, NewPlansTakeTheListsModeFromTheStart)
{
    const Folder folder(false, false, false);
    ASSERT_EQ(::chmod(QFile::encodeName(folder.list).constData(), 0600), 0);
    const mode_t mask = ::umask(022);
    std::vector<FileToSave> files = folder.files();
    files[1].options.newFileModeOf = folder.list;
    QStringList made;
    WriteFaults faults;
    faults.created = [&](const QString& path) {
        struct stat status {};
        ::lstat(QFile::encodeName(path).constData(), &status);
        made << QFileInfo(path).fileName().left(18) + QStringLiteral(" %1").arg(status.st_mode & 0777, 0, 8);
    };
    saveFiles(files, folder.marker, faults);
    ::umask(mask);
    EXPECT_EQ(made,
              (QStringList{"properties.txt.sav 600", "plans.json.saving- 600", "properties.txt.sav 600"}));
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(folder.plans).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

// The new files killed writes left: those that hold what the file does not are
// offered (oldest first); one whose bytes are the file's start holds nothing
// that is not on the disk, and one a write is busy with is not a leftover.
TEST(LeftoversTest, AreThoseThatHoldWhatTheFileDoesNot)
{
    const ProgramDir dir;
    dir.write(QStringLiteral("properties.txt"), kNewList);
    const QString list = QFileInfo(dir.filePath(QStringLiteral("properties.txt"))).absoluteFilePath();
    dir.write(QStringLiteral("properties.txt.saving-Later1"), "Mill Lane\t240000");
    dir.write(QStringLiteral("properties.txt.saving-Older1"), kOldList);
    dir.write(QStringLiteral("properties.txt.saving-Start1"), kNewList.left(20));
    dir.write(QStringLiteral("properties.txt.saving-Busy12"), "being written");
    for (const auto& [name, time] : {std::pair{"Later1", 1797670100}, std::pair{"Older1", 1797670000}}) {
        const struct timespec times[2] = {{time, 0}, {time, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(list + ".saving-" + name).constData(), times, 0),
                  0);
    }
    QFile busy(list + QStringLiteral(".saving-Busy12"));
    ASSERT_TRUE(busy.open(QIODevice::ReadOnly));
    ASSERT_EQ(::flock(busy.handle(), LOCK_EX | LOCK_NB), 0);

    const std::vector<Leftover> found = leftoversOf(list);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].path, list + QStringLiteral(".saving-Older1"));
    EXPECT_EQ(found[0].facts.size, kOldList.size());
    EXPECT_EQ(found[1].path, list + QStringLiteral(".saving-Later1"));

    removeLeftover(found[0].path);
    EXPECT_FALSE(QFileInfo::exists(found[0].path));
    // Another name of it makes it the user's file, not a leftover.
    hardLink(found[1].path, dir.filePath(QStringLiteral("kept.txt")));
    try {
        removeLeftover(found[1].path);
        ADD_FAILURE() << "removed a file with another name";
    } catch (const FileWriteError& error) {
        EXPECT_EQ(error.path(), found[1].path);
    }
    EXPECT_TRUE(QFileInfo::exists(found[1].path));
}

// A copy an unfinished rewrite left that holds what the list holds is nothing to
// lose: it is told as such, and the next Save of the list takes it away.
TEST(LeftoversTest, ACopyThatHoldsWhatTheListHoldsGoesWithTheNextSave)
{
    const Folder folder(true, false);
    folder.dir.write(QStringLiteral("properties.txt.before-save"), kOldList);
    EXPECT_TRUE(beforeSaveCopy(folder.list).sameAsList);
    folder.dir.write(QStringLiteral("properties.txt.before-save"), kBeforeSave);
    EXPECT_FALSE(beforeSaveCopy(folder.list).sameAsList);
    folder.dir.write(QStringLiteral("properties.txt.before-save"), kOldList);
    saveFile(folder.list, kNewList);
    folder.expectHolding(kNewList, kOldPlans);
    EXPECT_EQ(namesIn(folder.dir.path()), folder.names);
}

} // namespace
} // namespace quillmere::test
