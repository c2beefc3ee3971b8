// The menu bar: every command of the window under six titles reached with Alt,
// each entry the very action of the buttons, the shortcuts and the context menus.

#include "common/gridlayout.h"
#include "grid/grid.h"
#include "mainwindow/form1.h"
#include "mainwindow/windowundo.h"
#include "report/overviewwindow.h"
#include "report/portfoliowindow.h"
#include "support/testsupport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

namespace quillmere::test {
namespace {

const QByteArray kList = "Harbour View\t185000\t4.2\t25\t997.04\r\n"
                         "Mill Lane\t240000\t3.85\t20\t1,435.45\r\n";

class MenuBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        showWindow(*fixture.window);
        fixture.window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(fixture.window.get()));
    }
    // Opens a menu of the menu bar with Alt and its letter from the focused grid, as
    // a user would; lists it and picks the entry pick, if given (openContextMenu).
    QStringList openMenu(Grid& from, Qt::Key letter, const QString& pick = {}) const
    {
        // On the offscreen platform a menu that closed stays the active window.
        fixture.window->activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == fixture.window.get(); }));
        from.setFocus();
        return openContextMenu([&] { QTest::keyClick(&from, letter, Qt::AltModifier); }, pick);
    }
    // Every entry of every menu of the menu bar.
    QList<QAction*> menuBarActions() const
    {
        QList<QAction*> actions;
        for (const QAction* title : fixture.window->menuBar()->actions()) {
            for (QAction* action : title->menu()->actions()) {
                if (!action->isSeparator())
                    actions << action;
            }
        }
        return actions;
    }
    QAction* menuBarAction(const char* name) const
    {
        for (QAction* action : menuBarActions()) {
            if (action->objectName() == QLatin1String(name))
                return action;
        }
        ADD_FAILURE() << "no " << name << " in the menu bar";
        return nullptr;
    }

    WindowFixture fixture{kList};
};

TEST_F(MenuBarTest, HoldsEveryCommandUnderSixTitlesThatAltOpens)
{
    QStringList titles;
    for (const QAction* title : fixture.window->menuBar()->actions())
        titles << title->text();
    // The letters are free of the buttons' own: Alt+C, E, H, L and S.
    EXPECT_EQ(titles, (QStringList{"&File", "E&dit", "P&roperty", "L&oan", "&View", "Hel&p"}));

    Grid& info = fixture.info();
    info.setCurrentCell(1, InfoCol::Name);
    const struct {
        Qt::Key letter;
        QStringList entries; // disabled ones in brackets
    } menus[] = {
        {Qt::Key_F,
         {"Save", "-", "Export CSV\u2026", "Export PDF\u2026", "-", "Print\u2026", "Print Preview\u2026", "-",
          "Quit"}},
        {Qt::Key_D,
         {"[Undo]", "[Redo]", "-", "Cut", "Copy", "Paste", "Edit Cell", "Delete Contents", "-",
          "Copy Schedule"}},
        {Qt::Key_R,
         {"New Property", "Delete Property", "-", "[Move Up]", "Move Down", "[Move to Top]", "-",
          "[Plans Without a Property\u2026]"}},
        {Qt::Key_O,
         {"Calculate Payment", "Expand", "Clear", "-", "Loan Plan\u2026", "Fill Extra\u2026", "Clear Extras",
          "-", "Bank Says Owed\u2026", "Paid This Month\u2026"}},
        {Qt::Key_V, {"Overview\u2026", "Portfolio\u2026", "Compare\u2026"}},
        {Qt::Key_P, {"Quillmere Help", "-", "About Quillmere", "About Qt"}},
    };
    for (const auto& menu : menus)
        EXPECT_EQ(openMenu(info, menu.letter), menu.entries)
            << QKeySequence(menu.letter).toString().toStdString();
    EXPECT_EQ(info.textMatrix(1, InfoCol::Name), QStringLiteral("Harbour View"))
        << "Alt with a letter typed it";
    // Short texts, as "Move to Top (the property Calculate Payment and Expand use)"
    // was not; what a command is for is its tooltip.
    for (const QAction* title : fixture.window->menuBar()->actions()) {
        for (const QAction* entry : title->menu()->actions())
            EXPECT_LT(title->menu()->fontMetrics().horizontalAdvance(entry->text()), 200)
                << entry->text().toStdString();
    }
    EXPECT_EQ(
        menuBarAction("actionMoveToTop")->toolTip(),
        QStringLiteral("Makes this property the first one, which Calculate Payment and Expand work on"));
}

// One action a command: the menu bar's entry is the object the context menus list,
// the buttons trigger, and the shortcuts run.
TEST_F(MenuBarTest, EachEntryIsTheActionOfTheButtonsShortcutsAndContextMenus)
{
    Form1& window = *fixture.window;
    const QList<QAction*> entries = menuBarActions();
    const QSet<QAction*> inMenuBar(entries.cbegin(), entries.cend());
    for (QAction* action : entries) {
        EXPECT_EQ(action->parent(), &window) << action->objectName().toStdString();
        EXPECT_TRUE(window.actions().contains(action)) << action->objectName().toStdString();
    }
    QSet<QString> names;
    for (const QAction* action : entries)
        names.insert(action->objectName());
    EXPECT_EQ(names.size(), entries.size()) << "a command is in the menu bar once";
    for (Grid* grid : {&fixture.info(), &fixture.results(), &fixture.totals()}) {
        for (QAction* action : grid->actions()) {
            if (!action->isSeparator()) {
                EXPECT_TRUE(inMenuBar.contains(action))
                    << action->objectName().toStdString() << " of " << grid->objectName().toStdString();
            }
        }
    }
    // The window has no second action of a command in the menu bar.
    for (QAction* own : window.findChildren<QAction*>(Qt::FindDirectChildrenOnly)) {
        if (!own->isSeparator() && !own->objectName().isEmpty() && !inMenuBar.contains(own)) {
            EXPECT_FALSE(names.contains(own->objectName())) << own->objectName().toStdString();
        }
    }

    fixture.click("cmdCalcPay");
    const struct {
        const char* button;
        const char* action;
    } buttons[] = {{"cmdCalcPay", "actionCalculatePayment"},
                   {"cmdExpand", "actionExpand"},
                   {"cmdClear", "actionClear"},
                   {"cmdSave", "actionSave"}};
    for (const auto& b : buttons) {
        QSignalSpy triggered(menuBarAction(b.action), &QAction::triggered);
        fixture.click(b.button);
        EXPECT_EQ(triggered.count(), 1) << b.button;
    }
    EXPECT_EQ(fixture.dir.readProperties(), kList) << "the button's action saved";

    fixture.click("cmdExpand");
    const struct {
        const char* grid;
        QKeySequence keys;
        const char* action;
    } shortcuts[] = {
        {"grdInfo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Down), "actionMoveDown"},
        {"grdInfo", QKeySequence(Qt::CTRL | Qt::Key_C), "actionCopy"},
        {"GrdResults", QKeySequence(Qt::CTRL | Qt::Key_C), "actionCopy"},
        {"grdTotals", QKeySequence(Qt::CTRL | Qt::Key_C), "actionCopy"},
        {"GrdResults", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L), "actionLoanPlan"},
        {"grdTotals", QKeySequence(Qt::Key_F9), "actionOverview"},
        {"grdInfo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), "actionFillExtra"},
    };
    for (const auto& s : shortcuts) {
        Grid& grid = fixture.grid(s.grid);
        grid.setFocus();
        const QString current = grid.text();
        QSignalSpy triggered(menuBarAction(s.action), &QAction::triggered);
        QTest::keySequence(&grid, s.keys);
        EXPECT_EQ(triggered.count(), 1) << s.grid << " " << s.keys.toString().toStdString();
        EXPECT_EQ(grid.text(), current) << "the key was typed";
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
        if (OverviewWindow* overview = window.overviewWindow())
            overview->close();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    EXPECT_TRUE(fixture.feedback.messages.isEmpty()) << fixture.feedback.messages.join(u'\n').toStdString();
}

// Apply to Plans is the portfolio window's: the View menu holds that action from
// the moment the portfolio opens, enabled as the portfolio enables it.
TEST_F(MenuBarTest, TheViewMenuHoldsThePortfoliosApplyToPlans)
{
    Grid& info = fixture.info();
    EXPECT_EQ(openMenu(info, Qt::Key_V), (QStringList{"Overview\u2026", "Portfolio\u2026", "Compare\u2026"}));
    openMenu(info, Qt::Key_V, QStringLiteral("Portfolio\u2026"));
    PortfolioWindow* portfolio = fixture.window->portfolioWindow();
    ASSERT_NE(portfolio, nullptr);
    QAction* apply = portfolio->applyToPlansAction();
    const QString entry = apply->isEnabled() ? apply->text() : u'[' + apply->text() + u']';
    EXPECT_EQ(openMenu(info, Qt::Key_V),
              (QStringList{"Overview\u2026", "Portfolio\u2026", "Compare\u2026", "-", entry}));
    EXPECT_EQ(menuBarAction("actionApplyToPlans"), apply);
    portfolio->close();
}

// Copy, Cut and the other commands of cells act on the grid that had the focus
// before the menu took it.
TEST_F(MenuBarTest, CellCommandsActOnTheGridThatHadTheFocusLast)
{
    fixture.click("cmdExpand");
    Grid& results = fixture.results();
    results.setCurrentCell(2, ResultsCol::Balance);
    openMenu(results, Qt::Key_D, QStringLiteral("Copy"));
    EXPECT_EQ(QGuiApplication::clipboard()->text().trimmed(), results.textMatrix(2, ResultsCol::Balance));

    Grid& info = fixture.info();
    info.setCurrentCell(2, InfoCol::Name);
    openMenu(info, Qt::Key_D, QStringLiteral("Cut"));
    EXPECT_EQ(QGuiApplication::clipboard()->text().trimmed(), QStringLiteral("Mill Lane"));
    EXPECT_EQ(info.textMatrix(2, InfoCol::Name), QString());
    EXPECT_EQ(menuBarAction("actionUndo")->text(), QStringLiteral("Undo Cut")) << "Cut is one step";
    openMenu(info, Qt::Key_D, QStringLiteral("Undo Cut"));
    EXPECT_EQ(info.textMatrix(2, InfoCol::Name), QStringLiteral("Mill Lane"));

    // The totals take no typing: of the commands of cells only Copy acts there.
    EXPECT_EQ(openMenu(fixture.totals(), Qt::Key_D).mid(3, 5),
              (QStringList{"[Cut]", "Copy", "[Paste]", "[Edit Cell]", "[Delete Contents]"}));
    EXPECT_TRUE(fixture.feedback.messages.isEmpty()) << fixture.feedback.messages.join(u'\n').toStdString();
}

TEST_F(MenuBarTest, QuitAsksAboutChangesAndAboutNamesTheVersionAndLicence)
{
    Grid& info = fixture.info();
    typeInto(info, 1, InfoCol::Name, QStringLiteral("x"));
    fixture.feedback.answers = {UserFeedback::Answer::Cancel};
    openMenu(info, Qt::Key_F, QStringLiteral("Quit"));
    EXPECT_EQ(fixture.feedback.questions,
              QStringList{"The property list has changes that are not saved. Save them before closing?"});
    EXPECT_TRUE(fixture.window->isVisible()) << "Cancel keeps the window open";

    openMenu(info, Qt::Key_P, QStringLiteral("About Quillmere"));
    ASSERT_EQ(fixture.feedback.messages.size(), 1);
    const QString about = fixture.feedback.messages[0];
    EXPECT_TRUE(about.contains(QRegularExpression(QStringLiteral("^Quillmere \\d+\\.\\d+\\.\\d+\\n"))))
        << about.toStdString();
    EXPECT_TRUE(about.contains(QStringLiteral("GPL-3.0-or-later"))) << about.toStdString();
    openMenu(info, Qt::Key_P, QStringLiteral("About Qt"));
    EXPECT_EQ(fixture.feedback.events.last(), QStringLiteral("<about Qt>"));

    fixture.feedback.answers = {UserFeedback::Answer::Discard};
    openMenu(info, Qt::Key_F, QStringLiteral("Quit"));
    EXPECT_FALSE(fixture.window->isVisible());
}

// Undo and Redo say what they would undo or redo, in English "Undo Expand".
TEST_F(MenuBarTest, UndoAndRedoNameTheirStep)
{
    QAction* undo = menuBarAction("actionUndo");
    QAction* redo = menuBarAction("actionRedo");
    EXPECT_EQ(undo->text(), QStringLiteral("Undo"));
    fixture.click("cmdExpand");
    EXPECT_EQ(undo->text(), QStringLiteral("Undo Expand"));
    EXPECT_TRUE(undo->isEnabled());
    undo->trigger();
    EXPECT_EQ(undo->text(), QStringLiteral("Undo"));
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(redo->text(), QStringLiteral("Redo Expand"));
    EXPECT_TRUE(redo->isEnabled());
}

} // namespace
} // namespace quillmere::test
