// The document on plain data: every change is a step that undo takes back whole
// and redo makes again, ids that follow their properties, plans that belong to
// them by id, the schedule that goes back to its start when another property
// becomes the first, and the tables that show all of it to the grids.

#include "common/error.h"
#include "common/gridlayout.h"
#include "document/commands.h"
#include "document/plansdocument.h"
#include "document/propertiesdocument.h"
#include "documentfixture.h"
#include "support/coresupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace quillmere::test {
namespace {

// Everything the document holds, as its tables show it, and its plans.
struct Snapshot {
    // Filled from the tables, not from the document itself, so comparing two snapshots also checks
    // that the tables followed the change.
    QList<QStringList> info, results;
    QStringList totals;
    // Ids in list order. They show a move or a replaced property even where the texts of two rows
    // are alike.
    std::vector<quint64> ids;
    std::map<quint64, loan::Plan> plans;
    bool operator==(const Snapshot&) const = default;
};

// GoogleTest calls this when a comparison of snapshots fails. Only the property rows are written
// out; the schedule and the plans appear as counts, so two snapshots can print alike and still
// differ in ids, totals, single months or the content of a plan.
void PrintTo(const Snapshot& s, std::ostream* os)
{
    for (const QStringList& row : s.info)
        *os << "\n  " << row.join(u'|').toStdString();
    *os << "\n  schedule of " << s.results.size() << " rows, plans of " << s.plans.size() << " properties";
}

// Table rows start with the header at row 0, so property index i is on row i + 1, and row n of the
// schedule is month n. The loops take the header in as well.
Snapshot snapshot(const DocumentFixture& f)
{
    Snapshot s;
    for (int r = 0; r < f.info.rows(); ++r)
        s.info << DocumentFixture::rowTexts(f.info, r, 0, InfoCol::Payment);
    for (int r = 0; r < f.results.rows(); ++r)
        s.results << DocumentFixture::rowTexts(f.results, r, 0, ResultsCol::Extra);
    s.totals = DocumentFixture::rowTexts(f.totals, kTotalsRow, 0, ResultsCol::Extra);
    for (int i = 0; i < f.document.propertyCount(); ++i)
        s.ids.push_back(f.document.idOf(i));
    s.plans = f.document.plans();
    return s;
}

class DocumentTest : public ::testing::Test {
protected:
    // The first property is the one the schedule is made for. Its term of one year gives 12
    // months, which is why a full schedule is 13 rows with the header in the tests below. The
    // other two are there to be moved, edited and put first.
    void SetUp() override
    {
        f.addProperty(QStringLiteral("Harbour View"), QStringLiteral("100000"), QStringLiteral("6"),
                      QStringLiteral("1"), QStringLiteral("8,606.64"));
        f.addProperty(QStringLiteral("Mill Lane"), QStringLiteral("240000"), QStringLiteral("3.85"),
                      QStringLiteral("20"), QStringLiteral("1,435.45"));
        f.addProperty(QStringLiteral("Station Road"), QStringLiteral("320000"), QStringLiteral("5.1"),
                      QStringLiteral("15"), QStringLiteral("2,547.24"));
    }

    // Takes the index in the list, which is one less than the row in the info table: id(0) belongs
    // to row 1.
    quint64 id(int index) const { return f.document.idOf(index); }
    QString name(int index) const { return f.document.properties()[index].name().toString(); }

    // Declared before the fixture, so the locale is in force when the fixture is built and until
    // it is gone. Texts such as "8,606.64" and "1,500" depend on the comma being the group
    // separator.
    ScopedLocale locale{"en_US"};
    DocumentFixture f;
};

// ---------------------------------------------------------------------------
// Each change is one step that undo takes back and redo makes again

struct StepCase {
    const char* name;
    // May be left empty; the test checks for that before calling it.
    std::function<void(DocumentTest&, DocumentFixture&)> prepare; // not part of the step
    std::function<void(DocumentFixture&)> change;                 // the step
};

// Makes GoogleTest show the case by its name and not as a dump of the bytes of the struct.
void PrintTo(const StepCase& c, std::ostream* os)
{
    *os << c.name;
}

class DocumentStepTest : public DocumentTest, public ::testing::WithParamInterface<StepCase> {};

// Each name becomes part of a test name, so it must be unique and made of letters, digits and
// underscores. Each change must alter something a snapshot holds, or the test stops at its first
// assertion.
const StepCase kSteps[] = {
    {"AFieldTyped",
     {},
     [](DocumentFixture& f) {
         DocumentFixture::write(f.info, 2, InfoCol::Rate, "4");
     }},
    {"ABlockOfFields",
     {},
     [](DocumentFixture& f) {
         // Four texts make a block of two rows by two columns starting at Name on row 1. One call
         // changes several fields, and one undo has to take them all back.
         const QString texts[] = {"a", "1", "b", "2"};
         f.info.setTexts(1, InfoCol::Name, 2, texts);
     }},
    {"PropertiesPasted",
     {},
     [](DocumentFixture& f) {
         pasteProperties(f.document, 2, InfoCol::Name, "X\t1\r\nY\t2\r\nZ\t3\r\n");
     }},
    {"APropertyDeletedWithItsPlan",
     [](DocumentTest&, DocumentFixture& f) {
         // The choices go to the plan of the property at the top of the list, which is the one the
         // step then deletes. Undo must bring back the row, its id and this plan together.
         setPlanChoices(f.document, loan::AfterExtra::LowerPayment, {}, {});
     },
     [](DocumentFixture& f) {
         deleteProperty(f.document, 0);
     }},
    {"APropertyMovedToTheTop",
     {},
     [](DocumentFixture& f) {
         // There is no schedule yet, so this case is about the order of rows and ids alone.
         // TheScheduleResetByAMove covers a move that also touches a schedule.
         f.document.moveProperty(2, 0);
     }},
    {"Expand",
     {},
     [](DocumentFixture& f) {
         expandSchedule(f.document);
     }},
    {"AnExtraTyped", [](DocumentTest&, DocumentFixture& f) { expandSchedule(f.document); },
     [](DocumentFixture& f) {
         // Row 3 is month 3 of the first property. The text lands in that property's plan, so the
         // step changes the plan as well as what the schedule table shows.
         DocumentFixture::write(f.results, 3, ResultsCol::Extra, "2500");
     }},
    {"ClearWithItsExtras",
     [](DocumentTest&, DocumentFixture& f) {
         expandSchedule(f.document);
         DocumentFixture::write(f.results, 3, ResultsCol::Extra, "10000");
         // Expanding a second time works the extra into the months. Undoing Clear then has to
         // restore a schedule that differs from the plain one, along with the extra itself.
         expandSchedule(f.document);
     },
     [](DocumentFixture& f) {
         clearSchedule(f.document);
     }},
    {"TheScheduleResetByAMove",
     [](DocumentTest&, DocumentFixture& f) {
         expandSchedule(f.document);
         DocumentFixture::write(f.results, 2, ResultsCol::Extra, "500");
     },
     [](DocumentFixture& f) {
         // Mill Lane becomes the first property, so the schedule of Harbour View goes. The move
         // and the reset must come back with a single undo.
         f.document.moveProperty(0, 1);
     }},
    {"AFailedExpandWithWhatItWrote",
     [](DocumentTest&, DocumentFixture& f) {
         expandSchedule(f.document);
         // A text that cannot be read as a number, placed in month 6 so that the next expand
         // fails.
         DocumentFixture::write(f.results, 6, ResultsCol::Extra, "1.2.3");
         DocumentFixture::write(f.info, 1, InfoCol::Payment, "9000");
     },
     [](DocumentFixture& f) {
         // The expectation runs once, while the step is recorded; redo replays the recorded step
         // and does not call this again. A failed expand must still leave a change behind, since
         // the test requires the snapshots to differ.
         EXPECT_TRUE(expandSchedule(f.document).failure);
     }},
};

// Compares whole snapshots rather than the field that was changed, so a side effect that undo or
// redo leaves behind fails the test too.
TEST_P(DocumentStepTest, UndoGivesBackEverythingAndRedoDoesItAgain)
{
    const StepCase& c = GetParam();
    if (c.prepare)
        c.prepare(*this, f);
    // Taken after the preparation, so undo is expected to go back to the prepared state and not to
    // the three plain properties.
    const Snapshot before = snapshot(f);
    DocumentStep step = f.step([&] { c.change(f); });
    const Snapshot after = snapshot(f);
    // Without this check a change that did nothing would pass everything below.
    ASSERT_NE(after, before);
    ASSERT_FALSE(step.isEmpty());
    // The second round shows that redo leaves the step and the document fit for another undo,
    // which one pass would not.
    for (int round = 0; round < 2; ++round) {
        f.document.undo(step);
        EXPECT_EQ(snapshot(f), before) << "after undo, round " << round;
        f.document.redo(step);
        EXPECT_EQ(snapshot(f), after) << "after redo, round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, DocumentStepTest, ::testing::ValuesIn(kSteps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocumentTest, AChangeThatChangesNothingIsNoStep)
{
    // Gives the second expand below something to equal: the first one fills the schedule, the
    // second produces the same and so records nothing.
    expandSchedule(f.document);
    EXPECT_TRUE(f.step([&] { DocumentFixture::write(f.info, 1, InfoCol::Name, "Harbour View"); }).isEmpty());
    EXPECT_TRUE(f.step([&] { expandSchedule(f.document); }).isEmpty())
        << "the same inputs, the same schedule";
    // Mill Lane has no plan, and setting an empty one is the same as having none.
    EXPECT_TRUE(f.step([&] { f.document.setPlan(id(1), {}); }).isEmpty());
}

TEST_F(DocumentTest, TypingIntoOneCellJoinsOneStepThatGoesBackToTheFirstText)
{
    DocumentStep typed = f.step([&] { DocumentFixture::write(f.info, 1, InfoCol::Name, "Harbour Viewx"); });
    // Joins two steps into one: "Harbour View" to "Harbour Viewx", then on to "Harbour Viewxy".
    // The joined step keeps the oldest text for undo and the newest for redo.
    typed.append(f.step([&] { DocumentFixture::write(f.info, 1, InfoCol::Name, "Harbour Viewxy"); }));
    ASSERT_TRUE(typed.singleCell());
    DocumentStep other = f.step([&] { DocumentFixture::write(f.info, 1, InfoCol::Rate, "7"); });
    // The cell a step reports is what tells typing that goes on in one place from typing in
    // another, so the two must not compare equal.
    EXPECT_NE(typed.singleCell(), other.singleCell()) << "another cell is a step of its own";
    // Steps are undone in the reverse of the order they were made, the rate first and then the
    // name.
    f.document.undo(other);
    f.document.undo(typed);
    EXPECT_EQ(name(0), QStringLiteral("Harbour View"));
    f.document.redo(typed);
    EXPECT_EQ(name(0), QStringLiteral("Harbour Viewxy"));
}

// ---------------------------------------------------------------------------
// Ids and plans

TEST_F(DocumentTest, APlanFollowsItsPropertyThroughMovesRenamesAndUndo)
{
    // Renamed before the plan is set, and moved around afterwards: the plan is found by id, so
    // neither the name nor the position may matter.
    DocumentFixture::write(f.info, 3, InfoCol::Name, "Station Rd");
    // The order is now Station, Harbour, Mill, which makes Station Rd the first property and so
    // the one setPlanChoices writes to.
    f.document.moveProperty(2, 0);
    setPlanChoices(f.document, loan::AfterExtra::LowerPayment, QDate(2025, 3, 1), {});
    const quint64 station = id(0);
    DocumentStep moves = f.step([&] {
        // The second argument is the index the property ends up at. From Station, Harbour, Mill
        // this gives Harbour, Mill, Station, and the next move gives Mill, Harbour, Station.
        // Station is therefore at index 2, and index 0 is Mill, which has no plan.
        f.document.moveProperty(0, 2);
        f.document.moveProperty(1, 0);
    });
    EXPECT_EQ(f.document.indexOfId(station), 2);
    EXPECT_EQ(f.document.planOf(station).start, QDate(2025, 3, 1));
    EXPECT_TRUE(f.document.planOf(id(0)).isEmpty());
    f.document.undo(moves);
    EXPECT_EQ(id(0), station);
    EXPECT_EQ(name(0), QStringLiteral("Station Rd"));
}

// A new property never gets the id, and so the plan, of one that went.
TEST_F(DocumentTest, APropertyAddedAfterADeleteHasNoPlan)
{
    setPlanChoices(f.document, loan::AfterExtra::LowerPayment, {}, {});
    // Read before the delete, because id(0) means another property afterwards.
    const quint64 deleted = id(0);
    deleteProperty(f.document, 0);
    f.document.insertProperties(0, {ListRow(PropertyRow{})});
    EXPECT_NE(id(0), deleted);
    EXPECT_TRUE(f.document.planOf(id(0)).isEmpty());
    // Not only does the new property have no plan: the entry of the deleted one is gone from the
    // map as well.
    EXPECT_EQ(f.document.plans().size(), 0u);
}

TEST_F(DocumentTest, AnEmptyExtraTakesTheExtraAwayAndAnEmptyPlanIsNoPlan)
{
    // The months must be there before an extra can be typed on row 4.
    expandSchedule(f.document);
    DocumentFixture::write(f.results, 4, ResultsCol::Extra, "1,500");
    // Extras are keyed by month number, which equals the table row because the header takes row 0.
    const loan::Extra& extra = f.document.planOf(id(0)).extras.at(4);
    EXPECT_EQ(extra.text, QStringLiteral("1,500")) << "shown as typed";
    ASSERT_TRUE(extra.value);
    EXPECT_EQ(*extra.value, 1500.0) << "kept as the number it reads as";
    // The extra was the only thing in this plan. Taking it away leaves the plan empty, and an
    // empty plan is dropped from the map, hence the count of 0.
    DocumentFixture::write(f.results, 4, ResultsCol::Extra, "");
    EXPECT_EQ(f.document.plans().size(), 0u);
}

// ---------------------------------------------------------------------------
// The schedule belongs to the first property

struct SwitchCase {
    // Every case leaves a property other than Harbour View at index 0, by moving, inserting or
    // deleting. That is the condition that resets the schedule.
    const char* name;
    std::function<void(Document&)> change;
};

void PrintTo(const SwitchCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScheduleSwitchTest : public DocumentTest, public ::testing::WithParamInterface<SwitchCase> {};

const SwitchCase kSwitches[] = {
    {"MoveDown",
     [](Document& d) {
         d.moveProperty(0, 1);
     }},
    {"MoveToTop",
     [](Document& d) {
         d.moveProperty(2, 0);
     }},
    {"InsertAbove",
     [](Document& d) {
         d.insertProperties(0, {ListRow(PropertyRow{})});
     }},
    {"DeleteTheFirst",
     [](Document& d) {
         // The one case in which Harbour View leaves the list; it takes the else branch of the
         // test.
         deleteProperty(d, 0);
     }},
    {"PasteAbove",
     [](Document& d) {
         d.insertProperties(0, {ListRow(PropertyRow{}), ListRow(PropertyRow{})});
     }},
};

TEST_P(ScheduleSwitchTest, GoesBackToItsStartInTheSameStepAndTheExtrasStayWithTheirProperty)
{
    expandSchedule(f.document);
    DocumentFixture::write(f.results, 3, ResultsCol::Extra, "1000");
    // The index of Harbour View differs from case to case after the change, so the test holds on
    // to its id.
    const quint64 harbour = id(0);
    DocumentStep step = f.step([&] { GetParam().change(f.document); });
    EXPECT_EQ(f.results.rows(), 1) << "the header row alone";
    EXPECT_EQ(f.totals.text(kTotalsRow, ResultsCol::Interest), QString());
    // A negative index means that the id is no longer in the list.
    if (f.document.indexOfId(harbour) >= 0)
        EXPECT_EQ(f.document.planOf(harbour).extras.at(3).text, QStringLiteral("1000"));
    else
        EXPECT_TRUE(f.document.planOf(harbour).isEmpty()) << "a deleted property's plan goes with it";
    f.document.undo(step);
    // The header and the 12 months are back, with the extra on row 3, though the change only named
    // properties. The reset was recorded in the same step.
    EXPECT_EQ(f.results.rows(), 13);
    EXPECT_EQ(f.results.text(3, ResultsCol::Extra), QStringLiteral("1000"));
}

INSTANTIATE_TEST_SUITE_P(Commands, ScheduleSwitchTest, ::testing::ValuesIn(kSwitches),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocumentTest, TheScheduleIsOutOfDateWhenItsInputsOrItsPlanChange)
{
    // With no schedule there is nothing that could be out of date, so the answer is false and not
    // true.
    EXPECT_FALSE(scheduleOutOfDate(f.document)) << "no schedule yet";
    expandSchedule(f.document);
    EXPECT_FALSE(scheduleOutOfDate(f.document));
    DocumentFixture::write(f.results, 2, ResultsCol::Extra, "100");
    EXPECT_TRUE(scheduleOutOfDate(f.document));
    expandSchedule(f.document);
    EXPECT_FALSE(scheduleOutOfDate(f.document));
    DocumentFixture::write(f.info, 1, InfoCol::Rate, "6.5");
    EXPECT_TRUE(scheduleOutOfDate(f.document));
    // Typing the old rate again makes the schedule current without an expand. The answer comes
    // from comparing the inputs with those the schedule was made from, not from a mark set by the
    // edit.
    DocumentFixture::write(f.info, 1, InfoCol::Rate, "6");
    EXPECT_FALSE(scheduleOutOfDate(f.document));
    DocumentFixture::write(f.info, 1, InfoCol::Name, "Renamed");
    EXPECT_FALSE(scheduleOutOfDate(f.document)) << "the name is no input of the schedule";
    // The name follows the rename at once, although the schedule was not expanded again.
    EXPECT_EQ(scheduleName(f.document), QStringLiteral("Renamed"));
}

// ---------------------------------------------------------------------------
// The tables follow the document, whoever changes it

TEST_F(DocumentTest, TheTablesFollowUndoOfRowsAndSchedules)
{
    // The spies are connected before anything changes, so their counts cover the whole test up to
    // the point where they are read.
    QSignalSpy inserted(&f.info, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&f.results, &QAbstractItemModel::rowsRemoved);
    expandSchedule(f.document);
    // Pasted below the first property, so the schedule stays. The last line break ends the line B
    // and begins no third one: the table goes from 4 rows to 6.
    DocumentStep paste = f.step([&] { pasteProperties(f.document, 3, InfoCol::Name, "A\r\nB\r\n"); });
    EXPECT_EQ(inserted.count(), 1) << "the rows pasted come in one change";
    EXPECT_EQ(f.info.rows(), 6);
    DocumentStep clear = f.step([&] { clearSchedule(f.document); });
    EXPECT_EQ(removed.count(), 1) << "Clear takes the months away in one change";
    // Clear leaves one row under the header, unlike a change of the first property, which leaves
    // the header alone.
    EXPECT_EQ(f.results.rows(), 2);
    f.document.undo(clear);
    EXPECT_EQ(f.results.rows(), 13);
    // The last month as the hand-checked table of this loan has it (schedulefigures_test).
    EXPECT_EQ(f.results.text(12, ResultsCol::Payment), QStringLiteral("8,606.68"));
    // Undone after the clear, since it was made before it.
    f.document.undo(paste);
    EXPECT_EQ(f.info.rows(), 4);
}

TEST_F(DocumentTest, ColumnZeroAndTheTotalsTakeNoText)
{
    expandSchedule(f.document);
    const QString zero[] = {QStringLiteral("x")};
    // A refused edit is reported by returning false, and the cell stays as it was, which is
    // checked for the first of these below.
    EXPECT_FALSE(f.info.setTexts(1, 0, 1, zero));
    EXPECT_FALSE(f.results.setTexts(1, 0, 1, zero));
    EXPECT_FALSE(f.totals.setTexts(0, ResultsCol::Interest, 1, zero));
    EXPECT_EQ(f.info.text(1, 0), QString());
    EXPECT_FALSE(f.results.removeTextRows(1, 1)) << "the schedule loses rows at its end only";
    // Row 12 is the last month, so it may go and 12 rows remain. Row 1 was refused because months
    // follow it.
    EXPECT_TRUE(f.results.removeTextRows(12, 1));
    EXPECT_EQ(f.results.rows(), 12);
}

// ---------------------------------------------------------------------------
// The files: the changed mark and Save's questions, without a window

// Records what the document told and asked, answering with the answers given.
class RecordingQuestions : public Questions {
public:
    void tell(const QString& text) override { told << text; }
    Answer ask(const QString& text, const QList<Answer>&) override
    {
        asked << text;
        // When the prepared answers run out the reply is Cancel, so a question a test did not
        // expect stops the save instead of letting it through. Answers are used up in order, and
        // the choices offered are ignored.
        return answers.isEmpty() ? Answer::Cancel : answers.takeFirst();
    }
    QStringList told, asked;
    QList<Answer> answers;
};

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.writeProperties(kOldList);
        file = std::make_unique<PropertiesDocument>(f.document, questions, dir.filePath("properties.txt"));
        const LoadResult loaded = loadPropertiesInto(f.document, file->path());
        // Hands over the bytes just loaded, so that a later save can tell whether another program
        // has changed the list since. It has to follow the load, and the plans are read after it,
        // once there are properties for them to belong to.
        file->setRead(KnownFile::whole(loaded.bytes), loaded.encoding, loaded.lineCount());
        file->readPlans();
    }

    ScopedLocale locale{"en_US"};
    ProgramDir dir;
    DocumentFixture f;
    RecordingQuestions questions;
    // Declared after the document and the questions it is built with, so it is destroyed before
    // them.
    std::unique_ptr<PropertiesDocument> file;
};

TEST_F(FilesTest, TheListAndThePlansAreChangedByContent)
{
    // Counts changes of the mark, not calls: on for the longer name, off when the name is back, on
    // for the plan. That makes the 3 expected below.
    QSignalSpy marks(file.get(), &PropertiesDocument::modifiedChanged);
    DocumentFixture::write(f.info, 1, InfoCol::Name, "Harbour View Flatx");
    // The mark is brought up to date by this call, so the tests make it after an edit and before
    // reading the mark.
    file->updateModified();
    EXPECT_TRUE(file->isModified());
    DocumentFixture::write(f.info, 1, InfoCol::Name, "Harbour View Flat");
    file->updateModified();
    EXPECT_FALSE(file->isModified()) << "typing a character and deleting it again is no change";
    setPlanChoices(f.document, loan::AfterExtra::LowerPayment, {}, {});
    file->updateModified();
    EXPECT_TRUE(file->isModified()) << "a plan counts too";
    EXPECT_EQ(marks.count(), 3);
    ASSERT_TRUE(file->save());
    // Saving turns the mark off by itself, with no updateModified in between.
    EXPECT_FALSE(file->isModified());
    EXPECT_TRUE(dir.read("plans.json").contains("lowerPayment"));
    EXPECT_TRUE(questions.asked.isEmpty());
}

TEST_F(FilesTest, AListChangedOnDiskIsAskedAboutAndCancelLeavesBothFiles)
{
    // Written behind the document's back after the list was read, so the bytes on disk no longer
    // match those it knows.
    dir.writeProperties("Another program's list\t1\t1\t1\t1\r\n");
    DocumentFixture::write(f.info, 1, InfoCol::Rate, "5");
    // No answer is prepared, so the question gets Cancel and save returns false.
    EXPECT_FALSE(file->save());
    ASSERT_EQ(questions.asked.size(), 1);
    EXPECT_TRUE(questions.asked.front().startsWith("properties.txt was changed by another program"));
    EXPECT_EQ(dir.readProperties(), QByteArray("Another program's list\t1\t1\t1\t1\r\n"));
    // The plans file did not exist before and must not be created by a save that was called off.
    EXPECT_FALSE(QFile::exists(dir.filePath("plans.json")));

    questions.answers = {Answer::Overwrite};
    EXPECT_TRUE(file->save());
    EXPECT_TRUE(dir.readProperties().startsWith("Harbour View Flat\t185000\t5\t"));
}

TEST_F(FilesTest, PlansChangedOnDiskAreAskedAboutBeforeAnythingIsWritten)
{
    setPlanChoices(f.document, loan::AfterExtra::LowerPayment, {}, {});
    // Creates plans.json and makes its content the known one, against which the next change on
    // disk is noticed.
    ASSERT_TRUE(file->save());
    const QByteArray list = dir.readProperties();
    dir.write("plans.json", "{\"plans\": []}");
    // Only the list has an edit to save. The question about the plans must still come first,
    // because a list written before Cancel could not be taken back.
    DocumentFixture::write(f.info, 1, InfoCol::Rate, "5");
    EXPECT_FALSE(file->save());
    ASSERT_EQ(questions.asked.size(), 1);
    EXPECT_TRUE(questions.asked.front().startsWith("plans.json was changed by another program"));
    EXPECT_EQ(dir.readProperties(), list) << "the list is not written either";
    EXPECT_EQ(dir.read("plans.json"), QByteArray("{\"plans\": []}"));
}

TEST_F(FilesTest, ClosingWithChangesAsksAndCancelKeepsThemOpen)
{
    EXPECT_TRUE(file->mayClose()) << "nothing changed: nothing asked";
    DocumentFixture::write(f.info, 2, InfoCol::Years, "21");
    file->updateModified();
    questions.answers = {Answer::Cancel};
    EXPECT_FALSE(file->mayClose());
    questions.answers = {Answer::Discard};
    // Discard allows the close but neither writes the file nor takes the edit out of the document.
    // That is why the next call asks again and Save can still write 21.
    EXPECT_TRUE(file->mayClose());
    EXPECT_EQ(dir.readProperties(), kOldList);
    questions.answers = {Answer::Save};
    EXPECT_TRUE(file->mayClose());
    EXPECT_TRUE(dir.readProperties().contains("\t21\t"));
}

// A plan whose property is not in the list is kept, told, and goes only when the
// user gives it to a property or deletes it, each undoable.
class OrphanPlansTest : public ::testing::Test {
protected:
    // Called by each test with its own plans file, which must be on disk before readPlans. The
    // list is loaded before that too, since a plan in the file names its property and can only be
    // matched to one already in the document.
    void start(const QByteArray& plans)
    {
        dir.writeProperties(kOldList);
        dir.write("plans.json", plans);
        file = std::make_unique<PropertiesDocument>(f.document, questions, dir.filePath("properties.txt"));
        const LoadResult loaded = loadPropertiesInto(f.document, file->path());
        file->setRead(KnownFile::whole(loaded.bytes), loaded.encoding, loaded.lineCount());
        told = file->readPlans();
    }
    // Reads the file from disk again, so the tests see what was saved and not what the document
    // holds.
    QJsonArray savedPlans() const
    {
        return QJsonDocument::fromJson(dir.read("plans.json"))["plans"].toArray();
    }

    ScopedLocale locale{"en_US"};
    ProgramDir dir;
    DocumentFixture f;
    RecordingQuestions questions;
    std::unique_ptr<PropertiesDocument> file;
    QString told;
};

TEST_F(OrphanPlansTest, AreToldAtStartUpAndKeptByEverySave)
{
    start(R"({"plans": [{"property": "Sold Cottage", "extras": {"12": 5000}},
                        {"property": "Harbour View Flat", "afterExtra": "lowerPayment"}]})");
    EXPECT_EQ(
        told.toStdString(),
        "plans.json holds a plan for \u201cSold Cottage\u201d, which is not in the list. It is kept in the "
        "file; Plans Without a Property\u2026 on the property list's context menu gives it to a property "
        "or deletes it.");
    ASSERT_EQ(f.document.orphans().size(), 1u);
    // Keeping a plan without a property is not a change in itself, so opening such a file does not
    // set the mark.
    EXPECT_FALSE(file->isModified());
    DocumentFixture::write(f.info, 1, InfoCol::Rate, "5");
    file->updateModified();
    ASSERT_TRUE(file->save());
    const QJsonArray plans = savedPlans();
    // Saved with the plans of listed properties first and the orphans after them, the reverse of
    // how this file had them.
    ASSERT_EQ(plans.size(), 2);
    EXPECT_EQ(plans[0]["property"].toString(), QStringLiteral("Harbour View Flat"));
    EXPECT_EQ(plans[1]["property"].toString(), QStringLiteral("Sold Cottage"));
    EXPECT_EQ(plans[1]["extras"]["12"].toDouble(), 5000.0);
}

TEST_F(OrphanPlansTest, GivenToAPropertyOrDeletedInAStepThatUndoTakesBack)
{
    start(R"({"plans": [{"property": "Sold Cottage", "start": "2024-05"}, {"property": "Old Barn"}]})");
    // "Old Barn" holds nothing: an empty plan is no plan, and nothing to keep.
    ASSERT_EQ(f.document.orphans().size(), 1u);
    const quint64 mill = f.document.idOf(1);
    // The orphan is named by its index among the orphans, the receiving property by its id.
    DocumentStep give = f.step([&] { giveOrphanPlan(f.document, 0, mill); });
    EXPECT_TRUE(f.document.orphans().empty());
    // The file gives only a year and a month; the date is the first day of that month.
    EXPECT_EQ(f.document.planOf(mill).start, QDate(2024, 5, 1));
    file->updateModified();
    EXPECT_TRUE(file->isModified());
    f.document.undo(give);
    EXPECT_EQ(f.document.orphans().size(), 1u);
    EXPECT_TRUE(f.document.planOf(mill).isEmpty());
    file->updateModified();
    // With the plan back among the orphans the content equals what was read, so the mark goes off
    // again.
    EXPECT_FALSE(file->isModified());

    DocumentStep gone = f.step([&] { deleteOrphanPlan(f.document, 0); });
    ASSERT_TRUE(file->save());
    EXPECT_EQ(savedPlans().size(), 0);
    // The step was made before the save and can still be undone after it. The next save then
    // writes the plan back to the file.
    f.document.undo(gone);
    ASSERT_TRUE(file->save());
    EXPECT_EQ(savedPlans().at(0)["property"].toString(), QStringLiteral("Sold Cottage"));
}

// A property that has a plan of its own is not given another over it.
TEST_F(OrphanPlansTest, AreNotGivenToAPropertyThatHasAPlan)
{
    start(R"({"plans": [{"property": "Sold Cottage", "start": "2024-05"},
                        {"property": "Harbour View Flat", "start": "2020-01"}]})");
    const quint64 harbour = f.document.idOf(0);
    // Refused as a whole: the step is empty, so there is nothing to undo and the start of 2020
    // stays.
    EXPECT_TRUE(f.step([&] { giveOrphanPlan(f.document, 0, harbour); }).isEmpty());
    EXPECT_EQ(f.document.planOf(harbour).start, QDate(2020, 1, 1));
}

TEST_F(OrphanPlansTest, ManyAreNamedInOneLineAndAllKept)
{
    QByteArray plans = R"({"plans": [)";
    // Builds the list by hand, with a comma before every entry but the first. Each plan holds one
    // extra so that it is not empty, as an empty one would not be kept.
    for (int i = 0; i < 1000; ++i)
        plans += QByteArray(i > 0 ? "," : "") + R"({"property": "Sold )" + QByteArray::number(i) +
                 R"(", "extras": {"1": 1}})";
    start(plans + "]}");
    // The message names the first five and ends in an ellipsis, so its length does not grow with
    // the number of plans. The count is written with the group separator of the locale.
    EXPECT_TRUE(
        told.startsWith("plans.json holds 1,000 plans for properties that are not in the list "
                        "(\u201cSold 0\u201d, \u201cSold 1\u201d, \u201cSold 2\u201d, \u201cSold 3\u201d, "
                        "\u201cSold 4\u201d, \u2026)."))
        << told.toStdString();
    DocumentFixture::write(f.info, 1, InfoCol::Rate, "5");
    ASSERT_TRUE(file->save());
    // Shortening the message must not shorten the file: all 1000 are written, not just the five
    // that were named.
    EXPECT_EQ(savedPlans().size(), 1000);
}

} // namespace
} // namespace quillmere::test
