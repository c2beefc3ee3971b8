// The property list as a document: the caption shows whether the list differs
// from the file, by content, and closing the window with changes asks first,
// naming what changed.

#include "common/gridlayout.h"
#include "document/propertiesdocument.h"
#include "grid/grid.h"
#include "mainwindow/form1.h"
#include "support/testsupport.h"

#include <QAction>
#include <QFile>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace quillmere::test {
namespace {

using Answer = UserFeedback::Answer;

// The first property's payment is left empty, so that Calculate Payment has something to write and
// thereby changes the list.
const QByteArray kList = "Harbour View\t100000\t6\t1\t\r\nMill Lane\t240000\t3.85\t20\t1,435.45\r\n";
const QString kCloseQuestion =
    QStringLiteral("The property list has changes that are not saved. Save them before closing?");

// Each test gets its own window and its own copy of the file, so saving, closing or
// write-protecting in one does not touch the next.
class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        showWindow(*fixture.window);
        fixture.window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(fixture.window.get()));
    }
    // The window's modified flag stands for the list only; changed repayment plans are seen
    // through the close question.
    bool changed() const { return fixture.window->isWindowModified(); }
    // Asks the native window, because the widget's own title would still hold Qt's placeholder for
    // the modified mark. The handle exists only once the window has been shown, which SetUp sees
    // to.
    QString caption() const { return fixture.window->windowHandle()->title(); }
    void undo() const { QTest::keyClick(fixture.window.get(), Qt::Key_Z, Qt::ControlModifier); }

    WindowFixture fixture{kList};
};

TEST_F(DocumentTest, TheCaptionShowsAChangeOfTheListByContent)
{
    Grid& info = fixture.info();
    EXPECT_FALSE(changed());
    EXPECT_EQ(caption(), QStringLiteral("Quillmere"));

    // typeInto adds to the text in the cell, and a backspace takes the last character away again.
    // Two edits have then been made, yet the content equals the file, and that is what counts.
    typeInto(info, 1, InfoCol::Name, QStringLiteral("x"));
    EXPECT_TRUE(changed());
    EXPECT_EQ(caption(), QStringLiteral("Quillmere*"));
    typeInto(info, 1, InfoCol::Name, QStringLiteral("\b"));
    EXPECT_FALSE(changed()) << "typing a character and deleting it again is no change";
    EXPECT_EQ(caption(), QStringLiteral("Quillmere"));

    fixture.click("cmdCalcPay");
    EXPECT_TRUE(changed()) << "Calculate Payment wrote a payment";
    undo();
    EXPECT_FALSE(changed());

    // Moving a row alters no cell text within it, so this shows that the order of the rows is part
    // of the comparison.
    fixture.window->findChild<QAction*>(QStringLiteral("actionMoveDown"))->trigger();
    EXPECT_TRUE(changed());
    fixture.click("cmdSave");
    EXPECT_FALSE(changed());
    undo(); // back to the order the file had before: now that differs from what was saved
    EXPECT_TRUE(changed());
}

// What Save wrote is the list compared with from then on: rows that went, rows
// that came, and the rows of a Save that failed, which count as unsaved.
TEST_F(DocumentTest, SaveMakesTheListOnScreenTheSavedOne)
{
    Grid& info = fixture.info();
    const auto trigger = [&](const char* name) {
        fixture.window->findChild<QAction*>(QLatin1String(name))->trigger();
    };
    // The deletion acts on the current row, here Harbour View; only Mill Lane is left in the file
    // checked below.
    info.setRow(1);
    trigger("actionDeleteProperty");
    fixture.click("cmdSave");
    EXPECT_FALSE(changed());
    // Saving keeps the undo history, so one can step back past a Save. The flag then follows the
    // content: undo differs from the saved list, redo matches it again.
    undo();
    EXPECT_TRUE(changed()) << "the deleted row is back";
    trigger("actionRedo");
    EXPECT_FALSE(changed());

    trigger("actionNewProperty");
    typeInto(info, info.rows() - 1, InfoCol::Name, QStringLiteral("Quay"));
    fixture.click("cmdSave");
    EXPECT_FALSE(changed());
    // Empty fields keep their tabs, so a property with only a name still has five fields.
    EXPECT_EQ(fixture.dir.readProperties(),
              QByteArray("Mill Lane\t240000\t3.85\t20\t1,435.45\r\nQuay\t\t\t\t\r\n"));

    // A Save that fails leaves the list it was compared with as it was.
    typeInto(info, 1, InfoCol::Name, QStringLiteral("x"));
    const QString path = fixture.dir.filePath(QStringLiteral("properties.txt"));
    // Write-protects the file so that Save fails. This needs a user bound by file modes; root
    // could write regardless.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    fixture.click("cmdSave");
    EXPECT_EQ(fixture.feedback.messages.size(), 1);
    EXPECT_TRUE(changed());
    // Had the failed Save moved the point of comparison to the list with the "x", removing it
    // would now count as a change.
    typeInto(info, 1, InfoCol::Name, QStringLiteral("\b"));
    EXPECT_FALSE(changed()) << "back to the list last saved";
}

// Save leaves a row without a name out of the file: such a row with figures is a
// change (the caption and the close question show it), and Save asks first.
TEST_F(DocumentTest, ARowWithFiguresButNoNameIsAChangeAndSaveAsksBeforeLeavingItOut)
{
    Grid& info = fixture.info();
    fixture.window->findChild<QAction*>(QStringLiteral("actionNewProperty"))->trigger();
    // The new property is the last row. With two properties in the file it is row 3, the number
    // the question must name.
    const int row = info.rows() - 1;
    typeInto(info, row, InfoCol::LoanAmount, QStringLiteral("5"));
    EXPECT_TRUE(changed());
    const QByteArray before = fixture.dir.readProperties();

    fixture.click("cmdSave"); // answered Cancel
    // Stops the test here if nothing was asked, since the lines below read the first question and
    // its answers.
    ASSERT_EQ(fixture.feedback.questions.size(), 1);
    EXPECT_TRUE(fixture.feedback.questions[0].startsWith(
        QStringLiteral("Row %1 of the property list has figures but no name.").arg(row)))
        << fixture.feedback.questions[0].toStdString();
    EXPECT_EQ(fixture.feedback.offered[0], (QList<Answer>{Answer::Cancel, Answer::Save}));
    EXPECT_EQ(fixture.dir.readProperties(), before);

    fixture.feedback.answers = {Answer::Save};
    fixture.click("cmdSave");
    EXPECT_EQ(fixture.dir.readProperties(), before) << "the row without a name is not written";
    // Save went through, but the comparison is with what was written, so the row left out keeps
    // the list changed.
    EXPECT_TRUE(changed()) << "the row on screen is still not in the file";

    // Questions pile up over the whole test, so they are cleared before each step that counts
    // them.
    fixture.feedback.questions.clear();
    fixture.feedback.answers = {Answer::Cancel};
    fixture.window->close();
    EXPECT_EQ(fixture.feedback.questions.size(), 1) << "closing asks";
    EXPECT_TRUE(fixture.window->isVisible());

    typeInto(info, row, InfoCol::Name, QStringLiteral("Quay"));
    fixture.feedback.questions.clear();
    fixture.click("cmdSave");
    EXPECT_TRUE(fixture.feedback.questions.isEmpty());
    EXPECT_FALSE(changed());
}

TEST_F(DocumentTest, TheScheduleAndTotalsAreNoChangeOfTheList)
{
    fixture.click("cmdCalcPay");
    // Saves the calculated payment, which is a change of the list; otherwise the checks below
    // would see that instead of the schedule's effect.
    fixture.click("cmdSave");
    fixture.click("cmdExpand");
    typeInto(fixture.results(), 3, ResultsCol::Extra, QStringLiteral("500"));
    fixture.click("cmdExpand");
    fixture.click("cmdClear");
    EXPECT_FALSE(changed());
    fixture.window->close();
    EXPECT_FALSE(fixture.window->isVisible());
    EXPECT_TRUE(fixture.feedback.questions.isEmpty());
}

struct CloseCase {
    const char* name;
    QList<Answer> answers;
    bool makeSaveFail;
    bool closes;
    // Whether the new name reaches the file. The modified flag must be the opposite, even when the
    // window closed by Discard.
    bool saved;
};

// Found by GoogleTest through the type's namespace; without it a failing case would be printed as
// raw bytes.
void PrintTo(const CloseCase& c, std::ostream* os)
{
    *os << c.name;
}

class CloseTest : public DocumentTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseTest, ClosingWithChangesAsks)
{
    const CloseCase& c = GetParam();
    typeInto(fixture.info(), 2, InfoCol::Name, QStringLiteral(" Cottage"));
    const QString path = fixture.dir.filePath(QStringLiteral("properties.txt"));
    if (c.makeSaveFail) {
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    }
    fixture.feedback.answers = c.answers;

    fixture.window->close();

    // Exactly one question, also when Save fails: the failure is reported as a message and does
    // not ask again.
    ASSERT_EQ(fixture.feedback.questions.size(), 1);
    EXPECT_EQ(fixture.feedback.questions.front(), kCloseQuestion);
    EXPECT_EQ(fixture.feedback.offered.front(),
              (QList<Answer>{Answer::Save, Answer::Discard, Answer::Cancel}));
    // Closing only hides the window, so the fixture can still read its state afterwards.
    EXPECT_EQ(fixture.window->isVisible(), !c.closes);
    EXPECT_EQ(fixture.dir.readProperties().contains("Mill Lane Cottage"), c.saved);
    EXPECT_EQ(fixture.feedback.messages.size(), c.makeSaveFail ? 1 : 0);
    EXPECT_EQ(changed(), !c.saved);
}

const CloseCase kCloseCases[] = {
    {"SaveSavesAndCloses", {Answer::Save}, false, true, true},
    {"DiscardClosesAndLeavesTheFile", {Answer::Discard}, false, true, false},
    {"CancelKeepsTheWindowOpen", {Answer::Cancel}, false, false, false},
    {"ASaveThatFailsKeepsTheWindowOpen", {Answer::Save}, true, false, false},
};

// The case's name becomes the end of the test's name, so it may hold only letters, digits and
// underscores, and must be unique.
INSTANTIATE_TEST_SUITE_P(Answers, CloseTest, ::testing::ValuesIn(kCloseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The question names what changed: a name typed changes the list, an extra typed
// into the schedule the first property's plan.
struct ChangeCase {
    const char* name;
    bool list;
    bool plan;
    // The full text, compared as a whole, so a plan change wrongly named along with the list fails
    // the case.
    const char* question;
};

void PrintTo(const ChangeCase& c, std::ostream* os)
{
    *os << c.name;
}

class CloseQuestionTest : public DocumentTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(CloseQuestionTest, NamesWhatChanged)
{
    const ChangeCase& c = GetParam();
    // The first property has no payment yet: worked out and saved, then expanded.
    fixture.click("cmdCalcPay");
    // Without this Save the calculated payment would be an unsaved list change, and the case that
    // changes only the plans would name the list too.
    fixture.click("cmdSave");
    fixture.click("cmdExpand");
    ASSERT_FALSE(changed());
    if (c.list) {
        typeInto(fixture.info(), 2, InfoCol::Name, QStringLiteral(" Cottage"));
    }
    if (c.plan) {
        typeInto(fixture.results(), 3, ResultsCol::Extra, QStringLiteral("500"));
    }
    fixture.feedback.answers = {Answer::Cancel};
    fixture.window->close();
    // Comparing the whole list of questions also proves that only one was asked, even when both
    // the list and the plans changed.
    EXPECT_EQ(fixture.feedback.questions, QStringList{QString::fromLatin1(c.question)});
    EXPECT_TRUE(fixture.window->isVisible());
}

// Covers the list alone, the plans alone and both together. Nothing changed at all is the case of
// the schedule test above, where closing asks nothing.
const ChangeCase kChangeCases[] = {
    {"TheList", true, false, "The property list has changes that are not saved. Save them before closing?"},
    {"ThePlans", false, true,
     "The repayment plans have changes that are not saved. Save them before closing?"},
    {"Both", true, true,
     "The property list and the repayment plans have changes that are not saved. Save them before closing?"},
};

INSTANTIATE_TEST_SUITE_P(Changes, CloseQuestionTest, ::testing::ValuesIn(kChangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quillmere::test
