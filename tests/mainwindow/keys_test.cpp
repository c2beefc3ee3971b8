/*
 * Sends key presses to the main window, its help window and its overview, and checks which ones
 * press a button, type into a grid or close a window, and how the grids show where typing goes.
 * Each test starts with a list of two properties in a window that is shown and active, because
 * shortcuts and focus depend on the active window. Clicks are counted with signal spies, and typed
 * text is read back from the property list. Where a test moves the focus to a grid, it lets
 * pending events run before it looks at the result.
 */
#include "common/gridlayout.h"
#include "grid/grid.h"
#include "help/webview.h"
#include "mainwindow/focusmarks.h"
#include "mainwindow/form1.h"
#include "report/overviewwindow.h"
#include "support/testsupport.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace quillmere;
using namespace quillmere::test;

namespace {

// The typing tests compare against the first name, so changing it here means changing it there.
const QByteArray kList = "Harbour View\t185000\t4.2\t25\t997.04\r\n"
                         "Mill Lane\t240000\t3.85\t20\t1,435.45\r\n";

class KeysTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so no keys are sent to an inactive
    // window.
    void SetUp() override
    {
        showWindow(*fixture.window);
        fixture.window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(fixture.window.get()));
    }
    // The focus on the name of the first property, as a user who clicked it.
    Grid& focusedName()
    {
        Grid& info = fixture.info();
        info.setRow(1);
        info.setCol(InfoCol::Name);
        info.setFocus();
        QApplication::processEvents();
        return info;
    }
    // ASSERT works only in functions returning void, so a missing button is recorded with EXPECT
    // and null is returned.
    QPushButton* button(const char* name) const
    {
        auto* found = fixture.window->findChild<QPushButton*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    WindowFixture fixture{kList};
};

struct MnemonicCase {
    const char* button;
    Qt::Key key;
    const char* caption;
};

void PrintTo(const MnemonicCase& c, std::ostream* os)
{
    *os << c.button;
}

// KeysTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class MnemonicTest : public KeysTest, public ::testing::WithParamInterface<MnemonicCase> {};

TEST_P(MnemonicTest, AltWithTheLetterPressesTheButtonAndTypesNothing)
{
    const MnemonicCase& c = GetParam();
    QPushButton* pressed = button(c.button);
    ASSERT_NE(pressed, nullptr);
    // text() returns a copy, so taking out the mark leaves the button's own caption and shortcut
    // alone.
    EXPECT_EQ(pressed->text().remove(QLatin1Char('&')), QString::fromLatin1(c.caption));
    EXPECT_EQ(pressed->shortcut(), QKeySequence(Qt::ALT | c.key));
    QSignalSpy clicks(pressed, &QPushButton::clicked);
    Grid& info = focusedName();

    // The key goes to the grid, not to the button: the shortcut has to win over the grid's own
    // typing.
    QTest::keyClick(&info, c.key, Qt::AltModifier);

    // The button shows itself pressed for a moment, then clicks.
    for (int waited = 0; clicks.isEmpty() && waited < 2000; waited += 20)
        QTest::qWait(20);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(info.textMatrix(1, InfoCol::Name), QStringLiteral("Harbour View"));
    EXPECT_TRUE(fixture.feedback.messages.isEmpty()) << fixture.feedback.messages.join(u'\n').toStdString();
}

// Each letter may belong to one button only. Clear uses L because C is taken by Calculate Payment;
// with a shared letter Qt would move the focus without clicking.
INSTANTIATE_TEST_SUITE_P(Buttons, MnemonicTest,
                         ::testing::Values(MnemonicCase{"cmdCalcPay", Qt::Key_C, "Calculate Payment"},
                                           MnemonicCase{"cmdExpand", Qt::Key_E, "Expand"},
                                           MnemonicCase{"cmdHelp", Qt::Key_H, "Help"},
                                           MnemonicCase{"cmdClear", Qt::Key_L, "Clear"},
                                           MnemonicCase{"cmdSave", Qt::Key_S, "Save"}),
                         [](const auto& info) { return std::string(info.param.button); });

TEST_F(KeysTest, PlainLettersAndAltWithOtherLettersTypeAsBefore)
{
    Grid& info = focusedName();
    QSignalSpy calculations(button("cmdCalcPay"), &QPushButton::clicked);

    QTest::keyClick(&info, 'c');
    QTest::keyClick(&info, 'x', Qt::AltModifier);

    // Both keys are added to the name: "Harbour View", then c without Alt although it is a
    // button's letter, then x with Alt because no button has that letter.
    EXPECT_EQ(info.textMatrix(1, InfoCol::Name), QStringLiteral("Harbour Viewcx"));
    EXPECT_EQ(calculations.count(), 0);
}

TEST_F(KeysTest, EnterAndReturnPressTheFocusedButton)
{
    for (const char* name : {"cmdCalcPay", "cmdExpand", "cmdClear", "cmdSave", "cmdHelp"}) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            // Pressing Help opens another window that can become the active one, so the main
            // window is activated again before each key.
            fixture.window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(fixture.window.get()));
            QPushButton* focused = button(name);
            focused->setFocus();
            QSignalSpy clicks(focused, &QPushButton::clicked);
            // Qt tells the keypad's Enter from the main Return key, and a real keypad press
            // carries the keypad modifier.
            QTest::keyClick(focused, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            EXPECT_EQ(clicks.count(), 1) << name << " " << key;
        }
    }
}

// Escape and Ctrl+W close the help window and the overview, each through an
// action of the window; the main window stays.
TEST_F(KeysTest, EscapeAndCtrlWCloseTheHelpWindowAndTheOverview)
{
    fixture.click("cmdCalcPay");
    fixture.click("cmdExpand");
    // Called once for each key combination, since the pass before has closed both windows. Both
    // are open before the first of them gets its key.
    const auto windows = [this]() -> QList<QWidget*> {
        fixture.click("cmdHelp");
        QAction* overview = fixture.window->findChild<QAction*>(QStringLiteral("actionOverview"));
        overview->trigger();
        return {fixture.window->helpWindow(), fixture.window->overviewWindow()};
    };
    for (const QKeyCombination keys :
         {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::CTRL | Qt::Key_W)}) {
        for (QWidget* shown : windows()) {
            ASSERT_NE(shown, nullptr);
            ASSERT_TRUE(shown->isVisible());
            shown->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(shown));
            auto* close = shown->findChild<QAction*>(QStringLiteral("closeWindowAction"));
            ASSERT_NE(close, nullptr);
            // Being a child is not enough: an action's shortcut works in a window only if the
            // action has been added to a widget there.
            EXPECT_TRUE(shown->actions().contains(close));
            // The key goes to the child that has the focus, as a user's would, so a child that
            // swallowed it would fail the test. The window itself gets it when no child has the
            // focus.
            QWidget* focus = shown->focusWidget() ? shown->focusWidget() : shown;

            QTest::keyClick(focus, keys.key(), keys.keyboardModifiers());

            EXPECT_FALSE(shown->isVisible()) << shown->objectName().toStdString() << " " << keys.key();
        }
        EXPECT_TRUE(fixture.window->isVisible());
    }
}

// The grid with the focus shows its current cell in the highlight colour, the
// others in a muted one; the texts stay as they are.
TEST_F(KeysTest, TheFocusedGridAloneShowsTheHighlightColour)
{
    // Asks for the application's palette for this kind of widget, not the grid's own, which may be
    // muted already.
    const QPalette normal = QApplication::palette(&fixture.info());
    const QColor highlight = normal.color(QPalette::Active, QPalette::Highlight);
    const QColor muted = FocusMarks::mutedPalette(normal).color(QPalette::Active, QPalette::Highlight);
    // If the two colours were equal, the comparisons below could not tell the focused grid from
    // the others.
    ASSERT_NE(muted, highlight);
    for (Grid* focused : {&fixture.info(), &fixture.results(), &fixture.totals()}) {
        focused->setFocus();
        QApplication::processEvents();
        for (Grid* grid : {&fixture.info(), &fixture.results(), &fixture.totals()}) {
            const QPalette shown = grid->palette();
            EXPECT_EQ(shown.color(QPalette::Active, QPalette::Highlight), grid == focused ? highlight : muted)
                << grid->objectName().toStdString() << " with the focus on "
                << focused->objectName().toStdString();
            // In an inactive window a muted grid draws the text of its current cell in the plain
            // text colour, and the focused one keeps the usual highlighted text colour.
            EXPECT_EQ(shown.color(QPalette::Inactive, QPalette::HighlightedText),
                      grid == focused ? normal.color(QPalette::Inactive, QPalette::HighlightedText)
                                      : normal.color(QPalette::Inactive, QPalette::Text));
        }
    }
    EXPECT_EQ(fixture.info().textMatrix(1, InfoCol::Name), QStringLiteral("Harbour View"));
}

// The empty schedule's current cell is its header cell, which the view never
// selects: with the focus, a frame marks it, where a typed key goes.
TEST_F(KeysTest, AFocusedEmptyScheduleMarksItsCurrentHeaderCell)
{
    Grid& results = fixture.results();
    // rows() counts the header row, so 1 means that there are no months yet.
    ASSERT_EQ(results.rows(), 1);
    auto* mark =
        results.horizontalHeader()->viewport()->findChild<QFrame*>(QStringLiteral("currentHeaderMark"));
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(mark->isVisible());

    results.setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(mark->isVisible());
    QHeaderView* header = results.horizontalHeader();
    // The grid's column numbers include the fixed column, the header's sections do not: column 6,
    // where the empty schedule starts, is section 5.
    const int section = results.col() - results.fixedCols();
    EXPECT_EQ(mark->geometry(), QRect(header->sectionViewportPosition(section), 0,
                                      header->sectionSize(section), header->viewport()->height()));
    // The mark has to follow the current column while the focus stays, here to column 2, section
    // 1.
    results.setCol(2);
    QApplication::processEvents();
    EXPECT_EQ(mark->x(), header->sectionViewportPosition(2 - results.fixedCols()));

    fixture.info().setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(mark->isVisible());

    // Expand fills the schedule: its current cell is a month's, shown as selected.
    fixture.click("cmdCalcPay");
    fixture.click("cmdExpand");
    results.setFocus();
    results.setRow(1);
    QApplication::processEvents();
    // The schedule has the focus again, so the mark is hidden because of the row: row 1 is a cell
    // the view can select itself.
    EXPECT_FALSE(mark->isVisible());
}

} // namespace
