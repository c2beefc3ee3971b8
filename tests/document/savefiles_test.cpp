// The list and its plans as files at start-up and Save, without a window: start-up
// does what the window's start does, in its order (the lock, what a Save that did
// not finish left, the list, the plans). plans.json that is no ordinary file, a
// Save killed at each of its steps, the copies an unfinished rewrite in place
// keeps, a window opened read-only, the mode of a new plans.json, and the closing
// checks: nothing that is only in one file is lost, and every refusal names the
// file and says what to do.

#include "documentfixture.h"

#include "common/error.h"
#include "common/gridlayout.h"
#include "document/propertiesdocument.h"
#include "storage/safefile.h"
#include "support/coresupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <map>
#include <memory>
#include <string_view>
#include <thread>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillmere::test {
namespace {

using namespace std::chrono_literals;

const QByteArray kPlans = R"({"plans": [{"property": "Harbour View Flat", "extras": {"12": 5000}}]})";

// Records what the document told and asked, answering with the answers given
// (Cancel when none is left, which changes nothing).
class RecordingQuestions : public Questions {
public:
    void tell(const QString& text) override { told << text; }
    Answer ask(const QString& text, const QList<Answer>& answers) override
    {
        asked << text;
        offered << answers;
        return this->answers.isEmpty() ? Answer::Cancel : this->answers.takeFirst();
    }
    QStringList told, asked;
    QList<QList<Answer>> offered;
    QList<Answer> answers;
};

// A start of the program over the folder, as the window starts: the lock, what a
// Save that did not finish left, the list, the plans. told is what the window would
// show once it is on screen.
struct Start {
    explicit Start(const ProgramDir& dir, QList<Answer> answers = {})
    {
        questions.answers = std::move(answers);
        file = std::make_unique<PropertiesDocument>(f.document, questions,
                                                    dir.filePath(QStringLiteral("properties.txt")));
        QStringList said{file->lockList(), file->askAboutUnfinishedSave()};
        try {
            const LoadResult loaded = loadPropertiesInto(f.document, file->path());
            file->setRead(KnownFile::whole(loaded.bytes), loaded.encoding, loaded.lineCount());
        } catch (const Error& error) {
            said << error.message();
            file->setRead(KnownFile::incomplete({}), TextEncoding::Locale, 0);
        }
        said << file->readPlans();
        said.removeAll(QString());
        told = said.join(QStringLiteral("\n\n"));
    }
    // Saves as the window's Save does; what it told.
    QString save()
    {
        questions.told.clear();
        file->save();
        return questions.told.join(u'|');
    }
    QString firstName() const { return f.document.properties().front().name().toString(); }
    const loan::Plan& firstPlan() const { return f.document.planOf(f.document.idOf(0)); }

    ScopedLocale locale{"en_US"};
    DocumentFixture f;
    RecordingQuestions questions;
    std::unique_ptr<PropertiesDocument> file;
    QString told;
};

// Every name in the folder but the lock file of a window open over it.
QStringList namesIn(const QString& folder)
{
    QStringList names = QDir(folder).entryList(
        QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    names.removeAll(QStringLiteral("properties.txt.lock"));
    return names;
}

// The ordinary files in the folder and their bytes, for "nothing was written".
std::map<QString, QByteArray> filesIn(const QString& folder)
{
    std::map<QString, QByteArray> files;
    for (const QString& name : namesIn(folder)) {
        const QString path = QDir(folder).filePath(name);
        QFile file(path);
        const QFileInfo info(path);
        if (info.isFile() && !info.isSymLink() && file.open(QIODevice::ReadOnly))
            files[name] = file.readAll();
        else
            files[name] = QByteArrayLiteral("<not an ordinary file>");
    }
    return files;
}

void hardLink(const QString& from, const QString& to)
{
    ASSERT_EQ(::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()), 0)
        << to.toStdString();
}

void setModified(const QString& path, qint64 secondsSinceEpoch)
{
    const struct timespec times[2] = {{secondsSinceEpoch, 0}, {secondsSinceEpoch, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

QString userName()
{
    const struct passwd* entry = ::getpwuid(::geteuid());
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString::number(::geteuid());
}

// Unblocks whatever waits on a pipe at path, for finishesWithin.
std::function<void()> openingTheOtherEnd(const QString& path)
{
    return [path] {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    };
}

// ---------------------------------------------------------------------------
// plans.json that is no ordinary file

struct OddPlansCase {
    const char* name;
    void (*make)(const QString& path);
    const char* reason;
};

void PrintTo(const OddPlansCase& c, std::ostream* os)
{
    *os << c.name;
}

void makeFifo(const QString& path)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
}

void makeLinkToZero(const QString& path)
{
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path));
}

void makeFolder(const QString& path)
{
    ASSERT_TRUE(QDir().mkdir(path));
}

const char kNotAFile[] = "It is not an ordinary file but a pipe, a socket or a device.";

class OddPlansFileTest : public ::testing::TestWithParam<OddPlansCase> {};

// At start-up: never waited on, never read without end; told, naming the file and
// what to do, and the list opens without the plans. Save then refuses before it
// writes anything, the list included, naming the file.
TEST_P(OddPlansFileTest, IsToldAtStartUpAndSaveRefusesBeforeWritingAnything)
{
    const OddPlansCase& c = GetParam();
    ProgramDir dir;
    dir.writeProperties(kOldList);
    const QString plans = dir.filePath(QStringLiteral("plans.json"));
    c.make(plans);
    std::unique_ptr<Start> start;
    const bool started = finishesWithin(
        10s, [&] { start = std::make_unique<Start>(dir); }, openingTheOtherEnd(plans));
    ASSERT_TRUE(started) << "start-up waited on plans.json";
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start->told.startsWith(QStringLiteral("The repayment plans in %1 could not be read: %2")
                                           .arg(plans, QString::fromUtf8(c.reason))))
        << start->told.toStdString();
    EXPECT_TRUE(start->told.contains(
        QStringLiteral("put plans.json back as an ordinary file and start Quillmere again")))
        << start->told.toStdString();
    EXPECT_EQ(start->f.document.propertyCount(), 2);
    EXPECT_TRUE(start->f.document.plans().empty());

    DocumentFixture::write(start->f.info, 1, InfoCol::Rate, QStringLiteral("5"));
    QString told;
    const bool saved = finishesWithin(
        10s, [&] { told = start->save(); }, openingTheOtherEnd(plans));
    EXPECT_TRUE(saved) << "Save waited on plans.json";
    EXPECT_TRUE(
        told.startsWith(QStringLiteral("The property list and its repayment plans could not be saved: "
                                       "%1 is not a file to write the plans to. %2")
                            .arg(plans, QString::fromUtf8(c.reason))))
        << told.toStdString();
    EXPECT_TRUE(told.endsWith(QStringLiteral("then save again. Nothing was written."))) << told.toStdString();
    EXPECT_TRUE(start->questions.asked.isEmpty()) << "asked before refusing";
    EXPECT_EQ(dir.readProperties(), kOldList);
    EXPECT_EQ(namesIn(dir.path()), (QStringList{"plans.json", "properties.txt"}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, OddPlansFileTest,
                         ::testing::Values(OddPlansCase{"Fifo", makeFifo, kNotAFile},
                                           OddPlansCase{"LinkToDevZero", makeLinkToZero, kNotAFile},
                                           OddPlansCase{"Folder", makeFolder, "It is a folder, not a file."}),
                         [](const auto& info) { return std::string(info.param.name); });

// plans.json becomes a pipe, or a link to a device, after start-up: Save refuses
// at once, naming it, and writes neither file.
TEST(OddPlansFileTest, APipeOrADeviceMadeAfterStartUpStopsTheSaveBeforeAnythingIsWritten)
{
    for (const auto make : {makeFifo, makeLinkToZero}) {
        ProgramDir dir;
        dir.writeProperties(kOldList);
        dir.write(QStringLiteral("plans.json"), kPlans);
        const QString plans = dir.filePath(QStringLiteral("plans.json"));
        Start start(dir);
        ASSERT_EQ(start.firstPlan().extras.size(), 1u);
        DocumentFixture::write(start.f.info, 1, InfoCol::Name, QStringLiteral("Harbour View Apartment"));
        start.file->updateModified();
        ASSERT_TRUE(QFile::remove(plans));
        make(plans);
        QString told;
        const bool saved = finishesWithin(
            10s, [&] { told = start.save(); }, openingTheOtherEnd(plans));
        EXPECT_TRUE(saved) << "Save waited on plans.json";
        EXPECT_TRUE(
            told.contains(plans + QStringLiteral(" is not a file to write the plans to. ") + kNotAFile))
            << told.toStdString();
        EXPECT_EQ(dir.readProperties(), kOldList);
        EXPECT_TRUE(start.file->isModified());
    }
}

// ---------------------------------------------------------------------------
// A Save killed at each of its steps

struct KilledLayout {
    const char* name;
    bool listLinked;
    bool plansLinked;
};

void PrintTo(const KilledLayout& c, std::ostream* os)
{
    *os << c.name;
}

class KilledSaveTest : public ::testing::TestWithParam<KilledLayout> {};

// A property renamed (its plan goes with it) and saved, the program killed at each
// step of the Save in turn, then started again. Whatever the step, the next start
// finds the list and the plans agreeing: the first property, under its old name
// or its new one, has its plan, and no plan is without a property. Killed once the
// record of the Save is on the disk, the start finishes the Save and says so;
// killed before, both files are as they were and what the Save had written is
// offered. Either way nothing else is left beside the files.
TEST_P(KilledSaveTest, TheNextStartFindsTheListAndThePlansAgreeing)
{
    const KilledLayout& layout = GetParam();
    const QString renamed = QStringLiteral("Harbour View Apartment");
    int kills = 0;
    for (int at = 0;; ++at) {
        SCOPED_TRACE("killed at step " + std::to_string(at));
        ProgramDir dir;
        dir.writeProperties(kOldList);
        dir.write(QStringLiteral("plans.json"), kPlans);
        if (layout.listLinked)
            hardLink(dir.filePath(QStringLiteral("properties.txt")),
                     dir.filePath(QStringLiteral("my list.txt")));
        if (layout.plansLinked)
            hardLink(dir.filePath(QStringLiteral("plans.json")),
                     dir.filePath(QStringLiteral("my plans.json")));
        const QStringList names = namesIn(dir.path());

        int told[2];
        ASSERT_EQ(::pipe(told), 0);
        pid_t child = -1;
        {
            Start first(dir);
            ASSERT_EQ(first.firstPlan().extras.size(), 1u);
            DocumentFixture::write(first.f.info, 1, InfoCol::Name, renamed);
            WriteFaults faults;
            int reached = 0;
            faults.reached = [&](SaveStep step, const QString&) {
                if (reached++ == at) {
                    const char code = static_cast<char>(step);
                    (void)!::write(told[1], &code, 1);
                    ::kill(::getpid(), SIGKILL);
                }
            };
            first.file->setWriteFaults(faults);
            child = ::fork();
            if (child == 0) {
                ::alarm(30);
                ::_exit(first.file->save() ? 0 : 2);
            }
        }
        ::close(told[1]);
        char code = -1;
        const bool killed = ::read(told[0], &code, 1) == 1;
        ::close(told[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (!killed) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the Save failed";
            break;
        }
        ++kills;
        const auto step = static_cast<SaveStep>(code);
        const bool decided = step != SaveStep::NewFileWritten;

        // What the start has still to put in place.
        const bool unfinished =
            !QDir(dir.path()).entryList({QStringLiteral("*.saving-*")}, QDir::Files | QDir::Hidden).isEmpty();
        Start next(dir);
        const bool isNew = next.firstName() == renamed;
        EXPECT_EQ(isNew, decided) << next.firstName().toStdString();
        if (!isNew) {
            EXPECT_EQ(next.firstName(), QStringLiteral("Harbour View Flat"));
        }
        EXPECT_EQ(next.firstPlan().extras.size(), 1u) << "the first property lost its plan";
        EXPECT_TRUE(next.f.document.orphans().empty()) << next.told.toStdString();
        const bool toldFinished = next.told.contains(QStringLiteral("It is finished now"));
        EXPECT_EQ(toldFinished, decided && unfinished) << next.told.toStdString();
        if (decided) {
            EXPECT_EQ(namesIn(dir.path()), names);
            EXPECT_TRUE(next.questions.asked.isEmpty()) << next.questions.asked.join(u'|').toStdString();
        } else {
            // The new list is kept beside the old one, and offered.
            ASSERT_GE(next.questions.asked.size(), 1) << next.questions.asked.join(u'|').toStdString();
            EXPECT_TRUE(next.questions.asked[0].startsWith(QStringLiteral(
                "A Save that did not finish left what it was writing into properties.txt beside it")))
                << next.questions.asked[0].toStdString();
        }
    }
    EXPECT_GE(kills, 5);
}

INSTANTIATE_TEST_SUITE_P(Layouts, KilledSaveTest,
                         ::testing::Values(KilledLayout{"EachAFileOfItsOwn", false, false},
                                           KilledLayout{"ListWithAnotherName", true, false},
                                           KilledLayout{"PlansWithAnotherName", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The copy an unfinished rewrite in place keeps

const QByteArray kCut = "Harbour View Flat\t185000\t4.2\t25\t997.04\r\nBogus tail\t1\r\n";

// The question shows when each file was written, its size and its owner: the copy
// holds kOldList, 83 bytes ("Harbour View Flat\t185000\t4.2\t25\t997.04\r\n" is
// 17 + 6 + 3 + 2 + 6 + 4 tabs + CR LF = 40, "Mill Lane Cottage\t240000\t3.85\t20\t
// 1,435.45\r\n" 17 + 6 + 4 + 2 + 8 + 4 + 2 = 43), the list kCut, 54 (40 + "Bogus
// tail\t1\r\n" 14).
TEST(UnfinishedRewriteTest, TheQuestionShowsTheCopysTimeSizeAndOwnerBesideTheFiles)
{
    ProgramDir dir;
    dir.writeProperties(kCut);
    hardLink(dir.filePath(QStringLiteral("properties.txt")), dir.filePath(QStringLiteral("my list.txt")));
    dir.write(QStringLiteral("properties.txt.before-save"), kOldList);
    // The copy written after the list was made, then the list rewritten in place.
    const qint64 copied = QDateTime::currentSecsSinceEpoch() + 60;
    const qint64 rewritten = copied + 42;
    setModified(dir.filePath(QStringLiteral("properties.txt.before-save")), copied);
    setModified(dir.filePath(QStringLiteral("properties.txt")), rewritten);
    const Start start(dir, {Answer::Keep});
    ASSERT_EQ(start.questions.asked.size(), 1);
    const QLocale locale;
    const auto when = [&](qint64 seconds) {
        return locale.toString(QDateTime::fromSecsSinceEpoch(seconds), QLocale::ShortFormat);
    };
    EXPECT_TRUE(
        start.questions.asked[0].contains(QStringLiteral("The copy: %1, 83 bytes, owner %2\nThe file: %3, 54 "
                                                         "bytes, owner %2")
                                              .arg(when(copied), userName(), when(rewritten))))
        << start.questions.asked[0].toStdString();
    EXPECT_EQ(start.questions.offered[0], (QList<Answer>{Answer::Keep, Answer::Restore}));
    EXPECT_EQ(dir.readProperties(), kCut);
}

// plans.json with another name, its rewrite in place killed: the next start
// offers its copy back as it offers the list's, and putting it back gives the
// plans as they were. Kept, Save refuses to rewrite it over the copy, naming the
// copy and what to do, and writes neither file.
TEST(UnfinishedRewriteTest, ThePlansCopyIsOfferedBackAsTheListsIs)
{
    for (const Answer answer : {Answer::Restore, Answer::Keep}) {
        SCOPED_TRACE(answer == Answer::Restore ? "put back" : "kept");
        ProgramDir dir;
        dir.writeProperties(kOldList);
        dir.write(QStringLiteral("plans.json"), R"({"plans": [{"property": "Harbour View Flat", "ext)");
        hardLink(dir.filePath(QStringLiteral("plans.json")), dir.filePath(QStringLiteral("my plans.json")));
        dir.write(QStringLiteral("plans.json.before-save"), kPlans);
        Start start(dir, {answer});
        ASSERT_EQ(start.questions.asked.size(), 1);
        EXPECT_TRUE(start.questions.asked[0].startsWith(
            QStringLiteral(
                "A Save of plans.json did not finish. plans.json as it was before that Save is kept in\n\n%1")
                .arg(dir.filePath(QStringLiteral("plans.json.before-save")))))
            << start.questions.asked[0].toStdString();
        if (answer == Answer::Restore) {
            EXPECT_EQ(dir.read(QStringLiteral("plans.json")), kPlans);
            EXPECT_EQ(dir.read(QStringLiteral("my plans.json")), kPlans);
            EXPECT_EQ(start.firstPlan().extras.size(), 1u);
            EXPECT_EQ(namesIn(dir.path()), (QStringList{"my plans.json", "plans.json", "properties.txt"}));
            continue;
        }
        EXPECT_TRUE(start.told.contains(QStringLiteral("could not be read whole")))
            << start.told.toStdString();
        DocumentFixture::write(start.f.info, 1, InfoCol::Rate, QStringLiteral("5"));
        start.questions.answers = {Answer::Overwrite};
        const QString told = start.save();
        EXPECT_TRUE(
            told.contains(QStringLiteral("A copy of it as it was before a Save that did not finish is kept "
                                         "in %1. Put it back or remove it first.")
                              .arg(dir.filePath(QStringLiteral("plans.json.before-save")))))
            << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("The property list was not saved either")))
            << told.toStdString();
        EXPECT_EQ(dir.readProperties(), kOldList);
        EXPECT_EQ(dir.read(QStringLiteral("plans.json.before-save")), kPlans);
    }
}

// Answered "Keep", the copy stays; a later Save that completes replaces the list
// by a new file. The next start says the copy is older than the list, and offers
// to delete it rather than to put it back over that Save.
TEST(UnfinishedRewriteTest, ACopyOlderThanACompletedSaveIsOfferedForDeletion)
{
    for (const Answer answer : {Answer::Keep, Answer::Delete}) {
        SCOPED_TRACE(answer == Answer::Keep ? "kept" : "deleted");
        ProgramDir dir;
        dir.writeProperties(kCut);
        dir.write(QStringLiteral("properties.txt.before-save"), kOldList);
        struct statx status {};
        if (::statx(AT_FDCWD, QFile::encodeName(dir.filePath(QStringLiteral("properties.txt"))).constData(),
                    0, STATX_BTIME, &status) != 0 ||
            (status.stx_mask & STATX_BTIME) == 0)
            GTEST_SKIP() << "the file system keeps no time a file was made";
        std::this_thread::sleep_for(50ms);
        {
            Start first(dir, {Answer::Keep});
            ASSERT_EQ(first.questions.offered.at(0), (QList<Answer>{Answer::Keep, Answer::Restore}));
            DocumentFixture::write(first.f.info, 1, InfoCol::Rate, QStringLiteral("5"));
            ASSERT_EQ(first.save(), QString());
        }
        const QByteArray saved = dir.readProperties();
        const Start next(dir, {answer});
        ASSERT_EQ(next.questions.asked.size(), 1);
        EXPECT_TRUE(next.questions.asked[0].contains(QStringLiteral(
            "but a later Save of properties.txt completed since: the copy is older than the file, "
            "and putting it back would undo that Save.")))
            << next.questions.asked[0].toStdString();
        EXPECT_EQ(next.questions.offered[0], (QList<Answer>{Answer::Keep, Answer::Delete}));
        EXPECT_EQ(dir.readProperties(), saved);
        EXPECT_EQ(QFileInfo::exists(dir.filePath(QStringLiteral("properties.txt.before-save"))),
                  answer == Answer::Keep);
    }
}

// A copy that is not the user's (another user's in a shared folder, a link): told,
// with what to do, never offered, never copied over the list, never removed. Only
// the administrator gives a file away, so the other user's copy needs root.
TEST(UnfinishedRewriteTest, ACopyThatIsNotTheUsersIsToldNeverOffered)
{
    struct Case {
        const char* name;
        std::function<void(const ProgramDir&)> make;
        QString reason;
    };
    const Case cases[] = {
        {"another user's",
         [](const ProgramDir& dir) {
             dir.write(QStringLiteral("properties.txt.before-save"), kOldList);
             ASSERT_EQ(::chown(QFile::encodeName(dir.filePath(QStringLiteral("properties.txt.before-save")))
                                   .constData(),
                               65534, 65534),
                       0);
         },
         QStringLiteral("It belongs to nobody, not to you, so it is not put back. Ask nobody or the system "
                        "administrator to remove it.")},
        {"a link",
         [](const ProgramDir& dir) {
             dir.write(QStringLiteral("elsewhere.txt"), kOldList);
             ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("elsewhere.txt")),
                                     dir.filePath(QStringLiteral("properties.txt.before-save"))));
         },
         QStringLiteral(
             "It is a symbolic link, not the copy a Save left, so it is not put back. Remove it if you "
             "do not need it.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string_view(c.name) == "another user's" && ::geteuid() != 0)
            continue; // only root can make a file of another user's
        ProgramDir dir;
        dir.writeProperties(kCut);
        c.make(dir);
        const auto before = filesIn(dir.path());
        const Start start(dir, {Answer::Restore, Answer::Restore});
        EXPECT_TRUE(start.questions.asked.isEmpty()) << start.questions.asked.join(u'|').toStdString();
        EXPECT_TRUE(
            start.told.startsWith(QStringLiteral("%1 stands beside %2 where a Save that did not finish keeps "
                                                 "its copy, but Quillmere does not offer it: %3")
                                      .arg(dir.filePath(QStringLiteral("properties.txt.before-save")),
                                           dir.filePath(QStringLiteral("properties.txt")), c.reason)))
            << start.told.toStdString();
        EXPECT_EQ(filesIn(dir.path()), before);
    }
}

// ---------------------------------------------------------------------------
// A window opened read-only

// Another window has the list open; this one opens it read-only. What a Save that
// did not finish left is told, and nothing of it is done: no record finished, no
// copy put back or removed, no leftover removed, not even a copy that holds what
// the list holds. Save refuses, naming the list and what to do.
TEST(ReadOnlyWindowTest, WritesNothingAtStartUpOrSave)
{
    ProgramDir dir;
    dir.writeProperties(kCut);
    dir.write(QStringLiteral("plans.json"), kPlans);
    hardLink(dir.filePath(QStringLiteral("properties.txt")), dir.filePath(QStringLiteral("my list.txt")));
    const Start other(dir);
    ASSERT_TRUE(other.told.isEmpty()) << other.told.toStdString();

    // What a Save that was killed leaves, made here by hand: its record, the copy of
    // the list it was rewriting, what it was writing into plans.json, and a copy of
    // plans.json that holds what plans.json holds.
    dir.write(QStringLiteral("properties.txt.save-in-progress"),
              R"({"format": "quillmere-save", "files": []})");
    dir.write(QStringLiteral("properties.txt.before-save"), kOldList);
    dir.write(QStringLiteral("plans.json.saving-Ab12Cd"), R"({"plans": []})");
    dir.write(QStringLiteral("plans.json.before-save"), kPlans);
    const auto before = filesIn(dir.path());

    Start readOnly(dir, {Answer::ReadOnly, Answer::Restore, Answer::Delete, Answer::Delete});
    ASSERT_EQ(readOnly.questions.asked.size(), 1) << readOnly.questions.asked.join(u'|').toStdString();
    EXPECT_TRUE(readOnly.questions.asked[0].contains(QStringLiteral("is open in another Quillmere window")));
    for (const QString& said : {QStringLiteral("so it does not finish that Save"),
                                QStringLiteral("so it puts nothing back and removes nothing"),
                                QStringLiteral("so it removes nothing")})
        EXPECT_TRUE(readOnly.told.contains(said))
            << said.toStdString() << " in " << readOnly.told.toStdString();
    EXPECT_EQ(filesIn(dir.path()), before);

    DocumentFixture::write(readOnly.f.info, 1, InfoCol::Rate, QStringLiteral("5"));
    const QString told = readOnly.save();
    EXPECT_TRUE(
        told.startsWith(QStringLiteral("The property list %1 was not saved: another Quillmere window has it "
                                       "open, and this window opened it read-only. Save your changes in "
                                       "that window")
                            .arg(dir.filePath(QStringLiteral("properties.txt")))))
        << told.toStdString();
    EXPECT_EQ(filesIn(dir.path()), before);
}

// ---------------------------------------------------------------------------
// A new plans.json

// The list is 0600 and the umask 022: the first plan saved makes plans.json 0600,
// not readable by others, from the moment it is made.
TEST(NewPlansFileTest, TakesTheListsMode)
{
    ProgramDir dir;
    dir.writeProperties(kOldList);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.filePath(QStringLiteral("properties.txt"))).constData(), 0600),
              0);
    const mode_t mask = ::umask(022);
    {
        Start start(dir);
        setPlanChoices(start.f.document, loan::AfterExtra::LowerPayment, {}, {});
        EXPECT_EQ(start.save(), QString());
    }
    ::umask(mask);
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(dir.filePath(QStringLiteral("plans.json"))).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

// ---------------------------------------------------------------------------
// The closing checks

struct LossCase {
    const char* name;
    // Plants what the user has only there; returns the names of those files.
    std::function<QStringList(const ProgramDir&)> plant;
    bool rootOnly = false;
};

void PrintTo(const LossCase& c, std::ostream* os)
{
    *os << c.name;
}

class NothingOnlyThereIsLostTest : public ::testing::TestWithParam<LossCase> {};

// Files beside the list that hold what is nowhere else: whatever start-up and Save
// meet, without a yes to a question that names them (every question is answered
// with its default, or Overwrite and Save for Save's own questions about the list),
// each still holds its bytes afterwards, after a second start and Save too.
TEST_P(NothingOnlyThereIsLostTest, ByAnyStartOrSave)
{
    const LossCase& c = GetParam();
    if (c.rootOnly && ::geteuid() != 0)
        GTEST_SKIP() << "needs a file of another user's, which only root can make";
    ProgramDir dir;
    dir.writeProperties(kOldList);
    dir.write(QStringLiteral("plans.json"), kPlans);
    const QStringList planted = c.plant(dir);
    std::map<QString, QByteArray> held;
    for (const QString& name : planted) {
        held[name] = dir.read(name);
        ASSERT_FALSE(held[name].isEmpty()) << name.toStdString();
    }
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("start and Save " + std::to_string(round + 1));
        Start start(dir);
        DocumentFixture::write(start.f.info, 2, InfoCol::Name, QStringLiteral("Mill Lane Barn"));
        setPlanChoices(start.f.document, loan::AfterExtra::LowerPayment, {}, {});
        start.file->updateModified();
        start.questions.answers = {Answer::Overwrite, Answer::Overwrite, Answer::Save, Answer::Save};
        start.save();
    }
    for (const auto& [name, bytes] : held) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString() << " is gone";
        EXPECT_EQ(file.readAll(), bytes) << name.toStdString() << " was overwritten";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Plantings, NothingOnlyThereIsLostTest,
    ::testing::Values(
        LossCase{"WhatKilledSavesWereWriting",
                 [](const ProgramDir& dir) {
                     dir.write(QStringLiteral("properties.txt.saving-Aaaaa1"),
                               "Harbour View Flat\t190000\t4.2");
                     dir.write(QStringLiteral("plans.json.saving-Bbbbb2"),
                               R"({"plans": [{"property": "Mill)");
                     return QStringList{"properties.txt.saving-Aaaaa1", "plans.json.saving-Bbbbb2"};
                 }},
        LossCase{"TheCopiesOfUnfinishedRewrites",
                 [](const ProgramDir& dir) {
                     hardLink(dir.filePath(QStringLiteral("properties.txt")),
                              dir.filePath(QStringLiteral("a.txt")));
                     hardLink(dir.filePath(QStringLiteral("plans.json")),
                              dir.filePath(QStringLiteral("b.json")));
                     dir.write(QStringLiteral("properties.txt.before-save"), kCut);
                     dir.write(QStringLiteral("plans.json.before-save"), R"({"plans": []})");
                     return QStringList{"properties.txt.before-save", "plans.json.before-save"};
                 }},
        LossCase{"ARecordOfASaveWhoseListWasWrittenSince",
                 [](const ProgramDir& dir) {
                     const QString list = dir.filePath(QStringLiteral("properties.txt"));
                     dir.write(QStringLiteral("properties.txt.saving-Ccccc3"), kCut);
                     const QByteArray record =
                         R"({"format": "quillmere-save", "files": [{"file": ")" + QFile::encodeName(list) +
                         R"(", "new": ")" + QFile::encodeName(list) +
                         R"(.saving-Ccccc3", "size": "54", "inPlace": false, "found": null}]})";
                     dir.write(QStringLiteral("properties.txt.save-in-progress"), record);
                     return QStringList{"properties.txt.saving-Ccccc3"};
                 }},
        LossCase{"FilesOfTheUsersUnderTheWritersNames",
                 [](const ProgramDir& dir) {
                     dir.write(QStringLiteral("notes.txt"), "the user's notes\n");
                     hardLink(dir.filePath(QStringLiteral("notes.txt")),
                              dir.filePath(QStringLiteral("properties.txt.saving-Ddddd4")));
                     dir.write(QStringLiteral("properties.txt.saving"), "another pattern");
                     dir.write(QStringLiteral("properties.txt.saving-Eeee5"), "five letters");
                     dir.write(QStringLiteral("plans.json.saving-Ffffff6"), "seven letters");
                     return QStringList{"notes.txt", "properties.txt.saving", "properties.txt.saving-Eeee5",
                                        "plans.json.saving-Ffffff6"};
                 }},
        LossCase{"AnotherUsersFiles",
                 [](const ProgramDir& dir) {
                     hardLink(dir.filePath(QStringLiteral("properties.txt")),
                              dir.filePath(QStringLiteral("a.txt")));
                     dir.write(QStringLiteral("properties.txt.before-save"), kCut);
                     dir.write(QStringLiteral("plans.json.saving-Ggggg7"), "another user's");
                     for (const char* name : {"properties.txt.before-save", "plans.json.saving-Ggggg7"})
                         EXPECT_EQ(
                             ::chown(QFile::encodeName(dir.filePath(QString::fromLatin1(name))).constData(),
                                     65534, 65534),
                             0);
                     return QStringList{"properties.txt.before-save", "plans.json.saving-Ggggg7"};
                 },
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
    const char* name;
    std::function<void(const ProgramDir&)> before; // before the start
    std::function<void(const ProgramDir&)> after;  // after it, before Save; none: no Save
    const char* file;                              // the file the refusal names
    const char* todo;                              // what it says to do
    bool rootOnly = false;
    QList<Answer> answers = {};
    const char16_t* typed = u"5"; // typed into the first property's rate before Save
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

class EveryRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// Every refusal of start-up and Save names the file it is about, as the folder
// has it, and says what to do.
TEST_P(EveryRefusalTest, NamesTheFileAndWhatToDo)
{
    const RefusalCase& c = GetParam();
    if (c.rootOnly && ::geteuid() != 0)
        GTEST_SKIP() << "needs a file of another user's, which only root can make";
    ProgramDir dir;
    dir.writeProperties(kOldList);
    dir.write(QStringLiteral("plans.json"), kPlans);
    if (c.before)
        c.before(dir);
    // A window that has the list open already, for the cases that open it read-only.
    std::unique_ptr<Start> other;
    if (c.answers.contains(Answer::ReadOnly))
        other = std::make_unique<Start>(dir);
    if (c.name == std::string_view("ReadOnlyWindowAndARecord"))
        dir.write(QStringLiteral("properties.txt.save-in-progress"),
                  R"({"format": "quillmere-save", "files": []})");
    std::unique_ptr<Start> start;
    const QString fifo = dir.filePath(QStringLiteral("plans.json"));
    ASSERT_TRUE(finishesWithin(
        10s, [&] { start = std::make_unique<Start>(dir, c.answers); }, openingTheOtherEnd(fifo)));
    QString told = start->told;
    if (c.after) {
        c.after(dir);
        DocumentFixture::write(start->f.info, 1, InfoCol::Rate, QString::fromStdU16String(c.typed));
        start->file->updateModified();
        start->questions.answers = {Answer::Overwrite, Answer::Overwrite};
        ASSERT_TRUE(finishesWithin(
            10s, [&] { told = start->save(); }, openingTheOtherEnd(fifo)));
    }
    const QString file = QDir::toNativeSeparators(dir.filePath(QString::fromLatin1(c.file)));
    EXPECT_TRUE(told.contains(file)) << file.toStdString() << " is not named in: " << told.toStdString();
    EXPECT_TRUE(told.contains(QString::fromUtf8(c.todo)))
        << c.todo << " is not said in: " << told.toStdString();
}

void makeReadOnly(const QString& path)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
}

void replaceByFifo(const QString& path)
{
    ASSERT_TRUE(QFile::remove(path));
    makeFifo(path);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, EveryRefusalTest,
    ::testing::Values(
        RefusalCase{"ListReadOnly",
                    {},
                    [](const ProgramDir& d) { makeReadOnly(d.filePath(QStringLiteral("properties.txt"))); },
                    "properties.txt",
                    "Make it writable, then save again."},
        RefusalCase{"ListBecameAPipe",
                    {},
                    [](const ProgramDir& d) { replaceByFifo(d.filePath(QStringLiteral("properties.txt"))); },
                    "properties.txt",
                    "Remove it, or put the file back in its place, then save again."},
        RefusalCase{"ListALinkThatLeadsNowhere",
                    {},
                    [](const ProgramDir& d) {
                        const QString list = d.filePath(QStringLiteral("properties.txt"));
                        ASSERT_TRUE(QFile::remove(list));
                        ASSERT_TRUE(QFile::link(d.filePath(QStringLiteral("gone.txt")), list));
                    },
                    "properties.txt",
                    "Put that file back, or remove the link, then save again."},
        RefusalCase{"PlansReadOnly",
                    {},
                    [](const ProgramDir& d) { makeReadOnly(d.filePath(QStringLiteral("plans.json"))); },
                    "plans.json",
                    "Make it writable, then save again."},
        RefusalCase{"PlansBecameAPipe",
                    {},
                    [](const ProgramDir& d) { replaceByFifo(d.filePath(QStringLiteral("plans.json"))); },
                    "plans.json",
                    "Remove it, or put the file back in its place, then save again."},
        RefusalCase{"PlansALinkToTheList",
                    {},
                    [](const ProgramDir& d) {
                        const QString plans = d.filePath(QStringLiteral("plans.json"));
                        ASSERT_TRUE(QFile::remove(plans));
                        ASSERT_TRUE(QFile::link(d.filePath(QStringLiteral("properties.txt")), plans));
                    },
                    "plans.json",
                    "Give each a file of its own, then save again."},
        RefusalCase{
            "ACopyOfAnUnfinishedRewrite",
            [](const ProgramDir& d) {
                hardLink(d.filePath(QStringLiteral("properties.txt")), d.filePath(QStringLiteral("a.txt")));
                d.write(QStringLiteral("properties.txt.before-save"), kCut);
            },
            [](const ProgramDir&) {}, "properties.txt.before-save", "Put it back or remove it first."},
        RefusalCase{"ASaveUnderWayInAnotherWindow",
                    {},
                    [](const ProgramDir& d) {
                        d.write(QStringLiteral("properties.txt.save-in-progress"), "{}");
                        // Held by the other window for the rest of the test.
                        static QFile busy;
                        busy.close();
                        busy.setFileName(d.filePath(QStringLiteral("properties.txt.save-in-progress")));
                        ASSERT_TRUE(busy.open(QIODevice::ReadOnly));
                        ASSERT_EQ(::flock(busy.handle(), LOCK_EX | LOCK_NB), 0);
                    },
                    "properties.txt",
                    "Save again in a moment."},
        RefusalCase{"ACharacterTheListsEncodingCannotHold",
                    [](const ProgramDir& d) { d.writeProperties("Caf\xe9\t1\t2\t3\t4\r\n"); },
                    [](const ProgramDir&) {},
                    "properties.txt",
                    "Type it another way, then save again.",
                    false,
                    {},
                    u"4,5 \u0141\u00f3d\u017a"},
        RefusalCase{"ReadOnlyWindow",
                    {},
                    [](const ProgramDir&) {},
                    "properties.txt",
                    "Save your changes in that window, or close it and start Quillmere again",
                    false,
                    {Answer::ReadOnly}},
        RefusalCase{"StartUpOverAPlansPipe",
                    [](const ProgramDir& d) { replaceByFifo(d.filePath(QStringLiteral("plans.json"))); },
                    {},
                    "plans.json",
                    "put plans.json back as an ordinary file and start Quillmere again"},
        RefusalCase{"StartUpOverALinkInPlaceOfTheLock",
                    [](const ProgramDir& d) {
                        ASSERT_TRUE(QFile::link(d.filePath(QStringLiteral("elsewhere")),
                                                d.filePath(QStringLiteral("properties.txt.lock"))));
                    },
                    {},
                    "properties.txt.lock",
                    "to have it made anew."},
        RefusalCase{"StartUpOverAnotherUsersCopy",
                    [](const ProgramDir& d) {
                        d.write(QStringLiteral("properties.txt.before-save"), kCut);
                        ASSERT_EQ(::chown(QFile::encodeName(
                                              d.filePath(QStringLiteral("properties.txt.before-save")))
                                              .constData(),
                                          65534, 65534),
                                  0);
                    },
                    {},
                    "properties.txt.before-save",
                    "Ask nobody or the system administrator to remove it.",
                    true},
        RefusalCase{"StartUpOverACopyThatIsALink",
                    [](const ProgramDir& d) {
                        ASSERT_TRUE(QFile::link(d.filePath(QStringLiteral("plans.json")),
                                                d.filePath(QStringLiteral("properties.txt.before-save"))));
                    },
                    {},
                    "properties.txt.before-save",
                    "Remove it if you do not need it."},
        RefusalCase{"ReadOnlyWindowAndARecord",
                    {},
                    {},
                    "properties.txt.save-in-progress",
                    "Close the other Quillmere window and start Quillmere again to finish it.",
                    false,
                    {Answer::ReadOnly}},
        RefusalCase{"StartUpOverARecordItCannotFinish",
                    [](const ProgramDir& d) {
                        const QString list = d.filePath(QStringLiteral("properties.txt"));
                        d.write(QStringLiteral("properties.txt.saving-Ccccc3"), kCut);
                        d.write(QStringLiteral("properties.txt.save-in-progress"),
                                R"({"format": "quillmere-save", "files": [{"file": ")" +
                                    QFile::encodeName(list) + R"(", "new": ")" + QFile::encodeName(list) +
                                    R"(.saving-Ccccc3", "size": "54", "inPlace": false, "found": null}]})");
                    },
                    {},
                    "properties.txt",
                    "what that Save wrote is kept beside them, and Quillmere asks about it next"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quillmere::test
