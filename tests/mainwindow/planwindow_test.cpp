// The repayment plan of each property in the main window: the schedule on screen
// belongs to the property that was first when Expand ran, and a list command that
// puts another property first puts the schedule back to its start in the same
// undo step, keeping its extras in the plan of the property they were typed for.

#include "common/gridlayout.h"
#include "grid/grid.h"
#include "mainwindow/form1.h"
#include "mainwindow/gridundo.h"
#include "mainwindow/windowcommands.h"
#include "support/testsupport.h"

#include <QAction>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

namespace quillmere::test {
namespace {

const QByteArray kList = "Harbour View Flat\t185000\t4.2\t25\t997.04\r\n"
                         "Mill Lane Cottage\t240000\t3.85\t20\t1435.45\r\n"
                         "Station Road Shop\t320000\t5.1\t15\t2547.24\r\n";

class PlanWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        showWindow(*fixture.window);
        fixture.window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(fixture.window.get()));
    }
    void type(Grid& grid, int row, int col, const QString& keys)
    {
        grid.setRow(row);
        grid.setCol(col);
        grid.setFocus();
        grid.flush();
        for (qsizetype n = grid.text().size(); n > 0; --n)
            QTest::keyClick(&grid, Qt::Key_Backspace);
        for (const QChar c : keys)
            QTest::keyClick(&grid, c.toLatin1());
    }
    // Runs a command of the property list on the given row.
    void onRow(int row, QAction* command)
    {
        fixture.info().setRow(row);
        fixture.window->commands().updateListCommands();
        command->trigger();
    }
    QString firstName() const { return fixture.info().textMatrix(1, InfoCol::Name); }
    QString extra(int month) const { return fixture.results().textMatrix(month, ResultsCol::Extra); }
    bool scheduleAtStart() const
    {
        return fixture.results().rows() == 1 && fixture.totals().textMatrix(0, ResultsCol::Payment).isEmpty();
    }
    QUndoStack& stack() const { return fixture.window->undoHistory().stack(); }

    WindowFixture fixture{kList};
};

struct Switch {
    const char* name;
    int row; // the row the command runs on
    QAction* (WindowCommands::*command)() const;
    const char* firstAfter; // the first property after it
};

void PrintTo(const Switch& s, std::ostream* os)
{
    *os << s.name;
}

class ScheduleSwitchTest : public PlanWindowTest, public ::testing::WithParamInterface<Switch> {};

TEST_P(ScheduleSwitchTest, PutsTheScheduleBackAndKeepsEachPropertysExtras)
{
    const Switch& s = GetParam();
    fixture.click("cmdExpand");
    ASSERT_EQ(fixture.results().rows(), 301);
    type(fixture.results(), 3, ResultsCol::Extra, QStringLiteral("1000"));
    fixture.click("cmdExpand");
    const QString totalExtra = fixture.totals().textMatrix(0, ResultsCol::Extra);
    ASSERT_EQ(totalExtra, QStringLiteral("1,000.00"));
    const int steps = stack().index();

    onRow(s.row, (fixture.window->commands().*s.command)());
    ASSERT_EQ(firstName(), QString::fromUtf8(s.firstAfter));
    EXPECT_TRUE(scheduleAtStart()) << "one step: the command and the reset";
    EXPECT_EQ(stack().index(), steps + 1);

    // The new first property's Expand has none of the other's extras.
    fixture.click("cmdExpand");
    EXPECT_GT(fixture.results().rows(), 1);
    EXPECT_TRUE(extra(3).isEmpty());
    EXPECT_EQ(fixture.totals().textMatrix(0, ResultsCol::Extra), QStringLiteral("0.00"));

    // Undo gives back the first property's schedule with its extra; redo the reset.
    stack().undo();
    stack().undo();
    EXPECT_EQ(firstName(), QStringLiteral("Harbour View Flat"));
    EXPECT_EQ(fixture.results().rows(), 301);
    EXPECT_EQ(extra(3), QStringLiteral("1000"));
    EXPECT_EQ(fixture.totals().textMatrix(0, ResultsCol::Extra), totalExtra);
    stack().redo();
    EXPECT_TRUE(scheduleAtStart());

    // Harbour View Flat's extra comes back with its next Expand, wherever it stands now.
    Grid& info = fixture.info();
    QString shown = QStringLiteral("1,000.00"); // a kept extra comes back in FormatAmount form
    int harbour = 1;
    while (harbour < info.rows() &&
           info.textMatrix(harbour, InfoCol::Name) != QStringLiteral("Harbour View Flat"))
        ++harbour;
    if (harbour == info.rows()) {
        // Deleted: undo brings it back with its schedule as it was typed.
        stack().undo();
        shown = QStringLiteral("1000");
    } else if (harbour != 1) {
        onRow(harbour, fixture.window->commands().moveToTop());
    }
    ASSERT_EQ(firstName(), QStringLiteral("Harbour View Flat"));
    fixture.click("cmdExpand");
    EXPECT_EQ(extra(3), shown);
    EXPECT_EQ(fixture.totals().textMatrix(0, ResultsCol::Extra), totalExtra);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ScheduleSwitchTest,
    ::testing::Values(Switch{"MoveToTop", 3, &WindowCommands::moveToTop, "Station Road Shop"},
                      Switch{"MoveUp", 2, &WindowCommands::moveUp, "Mill Lane Cottage"},
                      Switch{"MoveDown", 1, &WindowCommands::moveDown, "Mill Lane Cottage"},
                      Switch{"DeleteProperty", 1, &WindowCommands::deleteProperty, "Mill Lane Cottage"}),
    [](const ::testing::TestParamInfo<Switch>& info) { return std::string(info.param.name); });

// Renaming the property, editing its loan and adding another keep its schedule.
TEST_F(PlanWindowTest, EditsThatKeepTheFirstPropertyKeepItsSchedule)
{
    fixture.click("cmdExpand");
    type(fixture.info(), 1, InfoCol::Name, QStringLiteral("Quay"));
    type(fixture.info(), 1, InfoCol::Rate, QStringLiteral("5"));
    onRow(2, fixture.window->commands().newProperty());
    onRow(3, fixture.window->commands().moveDown());
    EXPECT_EQ(fixture.results().rows(), 301);
    EXPECT_FALSE(fixture.totals().textMatrix(0, ResultsCol::Payment).isEmpty());
}

} // namespace
} // namespace quillmere::test
