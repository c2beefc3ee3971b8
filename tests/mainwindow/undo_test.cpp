// Undo and redo of the main window, driven through its real keys, buttons and
// context menus: each change of the grids is one step, and undoing it gives back
// every text, every row and the current cell of each grid.

#include "common/gridlayout.h"
#include "grid/grid.h"
#include "mainwindow/form1.h"
#include "mainwindow/windowundo.h"
#include "support/testsupport.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace quillmere::test {
namespace {

// The first property ends in an empty payment, which gives Calculate Payment something to fill in.
// The tests rely on these texts, for example when they count the backspaces that empty a cell.
const QByteArray kProperties = "Harbour View\t100000\t6\t1\t\r\n"
                               "Mill Lane\t240000\t3.85\t20\t1,435.45\r\n"
                               "Station Road\t320000\t5.1\t15\t2,547.24\r\n";

// Every text, the rows and the current cell of one grid.
struct GridState {
    int rows = 0;
    QStringList cells;
    int row = 0;
    int col = 0;
    bool operator==(const GridState&) const = default;
};

GridState stateOf(const Grid& grid)
{
    // The current cell is part of the state, so an undo that restores the texts but leaves the
    // user in another cell compares unequal.
    GridState state{grid.rows(), {}, grid.row(), grid.col()};
    for (int r = 0; r < grid.rows(); ++r) {
        for (int c = 0; c < grid.cols(); ++c)
            state.cells << grid.textMatrix(r, c);
    }
    return state;
}

// GoogleTest finds this by argument type when a comparison fails. At most the first 60 cells are
// printed, since a long schedule has tens of thousands of rows.
void PrintTo(const GridState& s, std::ostream* os)
{
    *os << s.rows << " rows, current (" << s.row << ", " << s.col
        << "): " << s.cells.mid(0, 60).join(u'|').toStdString();
}

struct WindowState {
    GridState info, results, totals;
    bool operator==(const WindowState&) const = default;
};

void PrintTo(const WindowState& s, std::ostream* os)
{
    *os << "\n  grdInfo ";
    PrintTo(s.info, os);
    *os << "\n  GrdResults ";
    PrintTo(s.results, os);
    *os << "\n  grdTotals ";
    PrintTo(s.totals, os);
}

// A shown, active main window whose keys go through the real shortcut handling.
class UndoTest : public ::testing::Test {
public:
    void SetUp() override
    {
        fixture.window->show();
        fixture.window->activateWindow();
        // Key events go to the application's focus widget, which exists only while a window is
        // active, so the test stops here if activation fails.
        ASSERT_TRUE(QTest::qWaitForWindowActive(fixture.window.get()));
        fixture.info().setFocus();
    }

    WindowState state() const
    {
        return {stateOf(fixture.info()), stateOf(fixture.results()), stateOf(fixture.totals())};
    }
    QUndoStack& stack() const { return fixture.window->undoHistory().stack(); }
    QAction* action(const char* name) const
    {
        // Actions are found by object name. An unknown name is recorded as a failure of the
        // running test and gives null.
        auto* found = fixture.window->findChild<QAction*>(QLatin1String(name));
        if (!found)
            ADD_FAILURE() << "no action " << name;
        return found;
    }

    void type(Grid& grid, const QString& keys) const { typeKeys(&grid, keys); }
    // The key goes to whichever widget has the focus at that moment, so undo must work from a
    // button just clicked as well as from a grid.
    void undoKey() const { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier); }
    void redoKey() const
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    }

    // GoogleTest builds a new object for each test, so each one starts with its own window and an
    // empty undo stack. The functions in the step table need it public.
    WindowFixture fixture{kProperties};
};

// ---------------------------------------------------------------------------
// Each change is one step

struct StepCase {
    // Becomes the last part of the test's name, where GoogleTest accepts letters, digits and
    // underscores.
    const char* name;
    std::function<void(UndoTest&)> prepare; // not part of the step
    std::function<void(UndoTest&)> change;  // the step
};

void PrintTo(const StepCase& c, std::ostream* os)
{
    *os << c.name;
}

class UndoStepTest : public UndoTest, public ::testing::WithParamInterface<StepCase> {};

const StepCase kSteps[] = {
    {"TypingIntoOneCell", [](UndoTest& t) { focusCell(t.fixture.info(), 2, InfoCol::LoanAmount); },
     [](UndoTest& t) {
         // Six backspaces remove 240000 and six keys type the new amount: twelve key presses that
         // must merge into one step.
         t.type(t.fixture.info(), QStringLiteral("\b\b\b\b\b\b9500.5"));
     }},
    {"TypingAnExtra",
     [](UndoTest& t) {
         t.fixture.click("cmdCalcPay");
         t.fixture.click("cmdExpand");
         focusCell(t.fixture.results(), 4, ResultsCol::Extra);
     },
     [](UndoTest& t) {
         t.type(t.fixture.results(), QStringLiteral("2500"));
     }},
    {"CalculatePayment", [](UndoTest&) {},
     [](UndoTest& t) {
         t.fixture.click("cmdCalcPay");
     }},
    {"Expand", [](UndoTest& t) { t.fixture.click("cmdCalcPay"); },
     [](UndoTest& t) {
         t.fixture.click("cmdExpand");
     }},
    {"ExpandAgainWithAnExtra",
     [](UndoTest& t) {
         t.fixture.click("cmdCalcPay");
         t.fixture.click("cmdExpand");
         Grid& results = t.fixture.results();
         focusCell(results, 3, ResultsCol::Extra);
         t.type(results, QStringLiteral("10000"));
     },
     [](UndoTest& t) {
         // Undo has to bring back the previous schedule with the typed extra in month 3, not an
         // empty grid.
         t.fixture.click("cmdExpand");
     }},
    {"ClearBringsTheExtrasBack",
     [](UndoTest& t) {
         t.fixture.click("cmdCalcPay");
         t.fixture.click("cmdExpand");
         Grid& results = t.fixture.results();
         focusCell(results, 3, ResultsCol::Extra);
         t.type(results, QStringLiteral("10000"));
         focusCell(results, 7, ResultsCol::Extra);
         t.type(results, QStringLiteral("5"));
     },
     [](UndoTest& t) {
         // The extras were typed by hand and cannot be calculated again, so undo depends on the
         // step having kept the cleared texts.
         t.fixture.click("cmdClear");
     }},
    {"NewProperty", [](UndoTest&) {},
     [](UndoTest& t) {
         t.action("actionNewProperty")->trigger();
     }},
    {"DeleteProperty", [](UndoTest& t) { focusCell(t.fixture.info(), 2, InfoCol::Rate); },
     [](UndoTest& t) {
         // The deleted property is the middle one, so undo must put the row back between its
         // neighbours and not at the end.
         t.action("actionDeleteProperty")->trigger();
     }},
    {"MoveDown", [](UndoTest& t) { focusCell(t.fixture.info(), 1, InfoCol::Years); },
     [](UndoTest& t) {
         t.action("actionMoveDown")->trigger();
     }},
    {"MoveToTop", [](UndoTest& t) { focusCell(t.fixture.info(), 3, InfoCol::Name); },
     [](UndoTest& t) {
         t.action("actionMoveToTop")->trigger();
     }},
};

TEST_P(UndoStepTest, OneUndoGivesBackEverythingAndRedoDoesItAgain)
{
    const StepCase& c = GetParam();
    c.prepare(*this);
    // The preparation may add steps of its own. In ExpandAgainWithAnExtra it adds three, for the
    // payment, the schedule and the typing, so the count has to go from 3 to 4.
    const int steps = stack().count();
    const WindowState before = state();
    c.change(*this);
    const WindowState after = state();
    // If the change did nothing, the undo checks below would pass without proving anything.
    ASSERT_NE(after, before);
    EXPECT_EQ(stack().count(), steps + 1) << "the change is not exactly one step";

    // The second round shows that a redone step can be undone again, so neither direction may use
    // up or alter the texts it keeps.
    for (int round = 0; round < 2; ++round) {
        undoKey();
        EXPECT_EQ(state(), before) << "after undo, round " << round;
        redoKey();
        EXPECT_EQ(state(), after) << "after redo, round " << round;
    }
    EXPECT_TRUE(fixture.feedback.events.isEmpty()) << fixture.feedback.events.join(u' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Changes, UndoStepTest, ::testing::ValuesIn(kSteps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UndoTest, StepsUndoOneAtATimeBackToTheStart)
{
    // Each state as the step after it found it: the current cell as the user left it.
    Grid& info = fixture.info();
    std::vector<WindowState> states;
    focusCell(info, 1, InfoCol::Years);
    states.push_back(state());
    type(info, QStringLiteral("\b2"));
    focusCell(info, 1, InfoCol::Rate);
    // Moving to another cell is not a step, but the current cell is part of the state, so the
    // snapshot is taken after the move and before the typing.
    states.push_back(state());
    type(info, QStringLiteral("\b5"));
    states.push_back(state());
    fixture.click("cmdCalcPay");
    states.push_back(state());
    fixture.click("cmdExpand");
    states.push_back(state());
    fixture.click("cmdClear");
    ASSERT_EQ(stack().count(), 5);

    info.setFocus();
    // The newest snapshot comes first: the first undo reverts Clear and must give the expanded
    // schedule, and the last one gives back the original term of 1 year.
    for (auto expected = states.rbegin(); expected != states.rend(); ++expected) {
        undoKey();
        EXPECT_EQ(state(), *expected);
    }
    EXPECT_FALSE(stack().canUndo());
}

TEST_F(UndoTest, TypingInAnotherCellIsAStepOfItsOwn)
{
    Grid& info = fixture.info();
    focusCell(info, 1, InfoCol::Name);
    type(info, QStringLiteral("ab"));
    focusCell(info, 1, InfoCol::LoanAmount);
    // One backspace turns 100000 into 10000. Undo must revert that alone and leave the letters
    // added to the name, because the two cells are separate steps.
    type(info, QStringLiteral("\b"));
    EXPECT_EQ(stack().count(), 2);
    undoKey();
    EXPECT_EQ(info.textMatrix(1, InfoCol::LoanAmount), QStringLiteral("100000"));
    EXPECT_EQ(info.textMatrix(1, InfoCol::Name), QStringLiteral("Harbour Viewab"));
    EXPECT_EQ(info.row(), 1);
    EXPECT_EQ(info.col(), InfoCol::LoanAmount);
}

TEST_F(UndoTest, ARefusedKeyAndAHeaderCellAddNoStep)
{
    Grid& info = fixture.info();
    focusCell(info, 1, InfoCol::Name);
    QTest::keyClick(&info, ',');
    focusCell(info, 0, InfoCol::Name);
    type(info, QStringLiteral("x\b"));
    EXPECT_EQ(stack().count(), 0);
    EXPECT_EQ(fixture.feedback.events, (QStringList{"44", "<beep>"}));
}

TEST_F(UndoTest, AFailedExpandIsUndoneWithWhatItWrote)
{
    fixture.click("cmdCalcPay");
    fixture.click("cmdExpand");
    Grid& results = fixture.results();
    focusCell(results, 6, ResultsCol::Extra);
    // With two decimal points this is not a number, so the next Expand has to stop at month 6.
    type(results, QStringLiteral("1.2.3"));
    Grid& info = fixture.info();
    focusCell(info, 1, InfoCol::Payment);
    type(info, QStringLiteral("\b\b\b\b\b\b\b\b9000"));
    const WindowState before = state();
    fixture.click("cmdExpand"); // rewrites months 1 to 5 with the new payment, then stops at month 6
    ASSERT_EQ(fixture.feedback.messages.size(), 1);
    // Months written before the stop must differ by now; otherwise the undo would have nothing to
    // prove.
    ASSERT_NE(state(), before);
    undoKey();
    EXPECT_EQ(state(), before);
}

TEST_F(UndoTest, ALongScheduleIsUndoneWhole)
{
    Grid& info = fixture.info();
    focusCell(info, 1, InfoCol::Years);
    // 2730.5834 years times 12 is 32767.0008, which gives 32767 months; with the heading row the
    // schedule has 32768 rows.
    type(info, QStringLiteral("\b2730.5834"));
    focusCell(info, 1, InfoCol::Rate);
    type(info, QStringLiteral("\b0.1"));
    fixture.click("cmdCalcPay");
    fixture.click("cmdExpand");
    ASSERT_EQ(fixture.results().rows(), 32768);
    const WindowState expanded = state();
    fixture.click("cmdClear");
    undoKey();
    EXPECT_EQ(state(), expanded);
    undoKey();
    // The first undo reverted Clear and this one reverted Expand, so just the heading is left; the
    // redo then repeats Expand and not Clear.
    EXPECT_EQ(fixture.results().rows(), 1);
    redoKey();
    EXPECT_EQ(state(), expanded);
}

// ---------------------------------------------------------------------------
// Standard shortcuts are commands; other keys still reach the key press handlers

TEST_F(UndoTest, UndoAndRedoKeysWithNothingToDoShowNoCode)
{
    Grid& info = fixture.info();
    focusCell(info, 1, InfoCol::Name);
    undoKey();
    redoKey();
    QTest::keyClick(&info, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(fixture.feedback.events.isEmpty()) << fixture.feedback.events.join(u' ').toStdString();
    EXPECT_EQ(info.textMatrix(1, InfoCol::Name), QStringLiteral("Harbour View"));
}

TEST_F(UndoTest, SaveKeySavesWithoutACode)
{
    Grid& info = fixture.info();
    focusCell(info, 2, InfoCol::Name);
    type(info, QStringLiteral("\b\b\b\bRoad"));
    QTest::keyClick(&info, Qt::Key_S, Qt::ControlModifier);
    // Mill Lane loses its last four letters and gains Road. Reading the file back proves that the
    // edit reached the disk.
    EXPECT_TRUE(fixture.dir.readProperties().contains("Mill Road\t240000"));
    EXPECT_TRUE(fixture.feedback.events.isEmpty()) << fixture.feedback.events.join(u' ').toStdString();
}

struct ListKeyCase {
    const char* name;
    Qt::Key key;
    int startRow;
    QStringList namesAfter;
    int rowAfter;
};

void PrintTo(const ListKeyCase& c, std::ostream* os)
{
    *os << c.name;
}

class ListKeyTest : public UndoTest, public ::testing::WithParamInterface<ListKeyCase> {};

// After a deletion the row number stays, so the next property becomes current; when the last of
// three is deleted, row 3 is gone and the row above takes over. A moved property stays current in
// its new row.
const ListKeyCase kListKeys[] = {
    {"CtrlShiftNAppendsAProperty", Qt::Key_N, 2, {"Harbour View", "Mill Lane", "Station Road", ""}, 4},
    {"CtrlShiftDeleteRemovesTheCurrentOne", Qt::Key_Delete, 2, {"Harbour View", "Station Road"}, 2},
    {"DeletingTheLastOneLeavesTheOneAbove", Qt::Key_Delete, 3, {"Harbour View", "Mill Lane"}, 2},
    {"CtrlShiftUpMovesUp", Qt::Key_Up, 3, {"Harbour View", "Station Road", "Mill Lane"}, 2},
    {"CtrlShiftDownMovesDown", Qt::Key_Down, 1, {"Mill Lane", "Harbour View", "Station Road"}, 2},
    {"CtrlShiftHomeMovesToTheTop", Qt::Key_Home, 3, {"Station Road", "Harbour View", "Mill Lane"}, 1},
    {"UpOnTheFirstDoesNothing", Qt::Key_Up, 1, {"Harbour View", "Mill Lane", "Station Road"}, 1},
    {"DownOnTheLastDoesNothing", Qt::Key_Down, 3, {"Harbour View", "Mill Lane", "Station Road"}, 3},
};

TEST_P(ListKeyTest, ActsOnTheCurrentPropertyAndTypesNothing)
{
    const ListKeyCase& c = GetParam();
    Grid& info = fixture.info();
    focusCell(info, c.startRow, InfoCol::Rate);
    QTest::keyClick(&info, c.key, Qt::ControlModifier | Qt::ShiftModifier);
    QStringList names;
    for (int r = 1; r < info.rows(); ++r)
        names << info.textMatrix(r, InfoCol::Name);
    EXPECT_EQ(names, c.namesAfter);
    EXPECT_EQ(info.row(), c.rowAfter);
    // A new property puts the user in its name cell, ready to type; the other commands keep the
    // column.
    EXPECT_EQ(info.col(), c.key == Qt::Key_N ? InfoCol::Name : InfoCol::Rate);
    EXPECT_TRUE(fixture.feedback.events.isEmpty()) << fixture.feedback.events.join(u' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Keys, ListKeyTest, ::testing::ValuesIn(kListKeys),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UndoTest, DeletingEveryPropertyThenNewGivesARowToTypeInto)
{
    Grid& info = fixture.info();
    focusCell(info, 1, InfoCol::Name);
    for (int i = 0; i < 3; ++i)
        action("actionDeleteProperty")->trigger();
    ASSERT_EQ(info.rows(), 1);
    EXPECT_FALSE(action("actionDeleteProperty")->isEnabled());
    // The action is disabled now, and its key must still not reach the cell as a key press with a
    // code.
    QTest::keyClick(&info, Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier); // nothing to delete
    QTest::keyClick(&info, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    // No cell is selected first: the new row's name cell must already be current.
    type(info, QStringLiteral("Flat 2"));
    EXPECT_EQ(rowTexts(info, 1, 0, 5), (QStringList{"", "Flat 2", "", "", "", ""}));
    EXPECT_TRUE(fixture.feedback.events.isEmpty()) << fixture.feedback.events.join(u' ').toStdString();
}

// ---------------------------------------------------------------------------
// The context menu of the property list

using ContextMenuTest = UndoTest;

TEST_F(ContextMenuTest, ListsTheCommandsOfTheList)
{
    Grid& info = fixture.info();
    focusCell(info, 1, InfoCol::Name);
    // In the returned entries, brackets mark a disabled command and a single dash is a separator.
    const QStringList listed = openContextMenu([&] { QTest::keyClick(&info, Qt::Key_Menu); });
    // Leading, trailing and doubled separators are hidden by the menu itself.
    QStringList shown;
    for (const QString& entry : listed) {
        // A separator is kept if the last entry kept is a command. Two dashes in a row become one,
        // and a dash at the start is dropped.
        if (entry != u'-' || (!shown.isEmpty() && shown.back() != u'-'))
            shown << entry;
    }
    if (!shown.isEmpty() && shown.back() == u'-')
        shown.removeLast();
    // Nothing has been done yet, so Undo and Redo are disabled, and the current property is the
    // first, so it cannot move further up.
    EXPECT_EQ(shown, (QStringList{"[Undo]", "[Redo]", "-", "Cut", "Copy", "Paste", "Edit Cell",
                                  "Delete Contents", "-", "New Property", "Delete Property", "[Move Up]",
                                  "Move Down", "[Move to Top]", "-", "Loan Plan\u2026",
                                  "[Plans Without a Property\u2026]", "Portfolio\u2026", "Compare\u2026"}));
}

TEST_F(ContextMenuTest, OpensByRightClickMenuKeyAndShiftF10AndActsOnTheRow)
{
    Grid& info = fixture.info();
    const QString moveToTop = action("actionMoveToTop")->text();

    // A right click on a row makes it current and opens the menu there.
    const QRect row3 = info.visualRect(info.model()->index(2, InfoCol::Years - 1));
    QTest::mouseClick(info.viewport(), Qt::RightButton, {}, row3.center());
    EXPECT_EQ(info.row(), 3);
    openContextMenu(
        [&] {
            QContextMenuEvent event(QContextMenuEvent::Mouse, row3.center(),
                                    info.viewport()->mapToGlobal(row3.center()));
            QApplication::sendEvent(info.viewport(), &event);
        },
        moveToTop);
    EXPECT_EQ(info.textMatrix(1, InfoCol::Name), QStringLiteral("Station Road"));

    focusCell(info, 3, InfoCol::Name);
    openContextMenu([&] { QTest::keyClick(&info, Qt::Key_F10, Qt::ShiftModifier); },
                    QStringLiteral("Delete Property"));
    // Station Road moved to the top, so row 3 was Mill Lane; the heading and two properties
    // remain.
    EXPECT_EQ(info.rows(), 3);

    // The text is read at this moment because it names the step to be undone, as in Undo Calculate
    // Payment.
    openContextMenu([&] { QTest::keyClick(&info, Qt::Key_Menu); }, action("actionUndo")->text());
    EXPECT_EQ(info.rows(), 4);
    EXPECT_EQ(info.textMatrix(3, InfoCol::Name), QStringLiteral("Mill Lane"));
    EXPECT_TRUE(fixture.feedback.events.isEmpty()) << fixture.feedback.events.join(u' ').toStdString();
}

TEST_F(ContextMenuTest, TheScheduleAndTotalsOfferUndoAndRedo)
{
    // This gives the Undo entry a step to name. Nothing has been undone, so Redo is listed as
    // disabled.
    fixture.click("cmdCalcPay");
    for (const char* name : {"GrdResults", "grdTotals"}) {
        Grid& grid = fixture.grid(name);
        grid.setFocus();
        const QStringList listed = openContextMenu([&] { QTest::keyClick(&grid, Qt::Key_Menu); });
        EXPECT_TRUE(listed.contains(QStringLiteral("Undo Calculate Payment"))) << name;
        EXPECT_TRUE(listed.contains(QStringLiteral("[Redo]"))) << name;
    }
}

} // namespace
} // namespace quillmere::test
