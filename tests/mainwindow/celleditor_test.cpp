/*
 * Drives the editor that opens over a grid cell through real key and mouse events, and checks what
 * reaches the grid, the undo history and the saved file. Each test starts from a shown, active
 * window holding a two-row list, focuses a cell, opens the editor with F2 or a double click,
 * types, and ends the edit with a key. The window's modified flag, its undo stack and the recorded
 * feedback messages are shared by both grids. The order matters: the grid needs focus before keys
 * are sent, and events are processed before the closed editor is looked for.
 */
#include "common/cellvalue.h"
#include "common/gridlayout.h"
#include "grid/grid.h"
#include "mainwindow/form1.h"
#include "mainwindow/windowundo.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

using namespace quillmere;
using namespace quillmere::test;

namespace {

// Tab-separated fields with CRLF line ends. The thousands comma in the second payment is there on
// purpose: the save test expects the fields it did not edit to come back byte for byte.
const QByteArray kList = "Harbour View Flat\t185000\t4.2\t25\t997.04\r\n"
                         "Mill Lane\t240000\t3.85\t20\t1,435.45\r\n";

// A shown, active window whose keys go through the real shortcut handling.
class CellEditorTest : public ::testing::Test {
protected:
    // Focus and shortcuts depend on an active window. A failed assertion here keeps the test body
    // from running, so no test sends keys to an inactive one.
    void SetUp() override
    {
        showWindow(*fixture.window);
        fixture.window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(fixture.window.get()));
    }
    // Makes the cell current first, then focuses the grid and lets the focus events arrive, so
    // that the next key starts at that cell.
    Grid& focus(Grid& grid, int row, int col) const
    {
        grid.setCurrentCell(row, col);
        grid.setFocus();
        QApplication::processEvents();
        return grid;
    }
    // The open editor over the grid's cells; a closed one is hidden, then deleted.
    QLineEdit* editorOf(Grid& grid) const
    {
        // A closed editor may still be a child of the viewport until it is deleted, hence the
        // check for visibility. Null means no editor is open. Look it up again after a key that
        // may close it instead of keeping the pointer.
        for (QLineEdit* editor : grid.viewport()->findChildren<QLineEdit*>(QStringLiteral("cellEditor"))) {
            if (editor->isVisible())
                return editor;
        }
        return nullptr;
    }
    // Each character as the keyboard sends it, umlauts included.
    static void typeText(QWidget* widget, const QString& text)
    {
        // The character travels only as the event's text, with no key code, so this suits plain
        // typing but not keys such as Home or Enter.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // The stack's count includes undone commands, so an undo does not lower it. Tests note it
    // before an edit and compare it right after.
    QUndoStack& history() const { return fixture.window->undoHistory().stack(); }
    // Fills the schedule from the list, payment first and then the expansion. It types no extras
    // itself; the tests do that afterwards.
    void expandWithExtras()
    {
        fixture.click("cmdCalcPay");
        fixture.click("cmdExpand");
    }

    WindowFixture fixture{kList};
};

TEST_F(CellEditorTest, F2EditsInTheMiddleWithAnyCharacterAndEnterCommitsOneStep)
{
    Grid& info = focus(fixture.info(), 1, InfoCol::Name);
    const int steps = history().count();

    QTest::keyClick(&info, Qt::Key_F2);
    QLineEdit* editor = editorOf(info);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->hasFocus());
    // The editor opens with the whole text selected, so typing straight away would replace it.
    // Home drops the selection first.
    EXPECT_EQ(editor->selectedText(), QStringLiteral("Harbour View Flat"));
    // "Harbour View Flat" to "Müller's Harbour-View Flat": a caret in the middle, an umlaut, an apostrophe, a
    // hyphen.
    QTest::keyClick(editor, Qt::Key_Home);
    // After this the caret stands before "Harbour". One Right and six more pass its seven letters,
    // Delete removes the space behind it and the hyphen takes its place.
    typeText(editor, QStringLiteral("Müller's "));
    QTest::keyClick(editor, Qt::Key_Right, Qt::NoModifier);
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(editor, Qt::Key_Right);
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, QStringLiteral("-"));
    EXPECT_EQ(info.textMatrix(1, InfoCol::Name), QStringLiteral("Harbour View Flat"))
        << "nothing is written before Enter";
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();

    EXPECT_EQ(info.textMatrix(1, InfoCol::Name), QStringLiteral("Müller's Harbour-View Flat"));
    EXPECT_EQ(editorOf(info), nullptr);
    EXPECT_TRUE(info.hasFocus());
    // All the keystrokes together are one undo step, because only the commit writes to the grid.
    EXPECT_EQ(history().count(), steps + 1);
    EXPECT_TRUE(fixture.window->isWindowModified());
    EXPECT_TRUE(fixture.feedback.messages.isEmpty()) << fixture.feedback.messages.join(u'\n').toStdString();

    // Works only because focus went back to the grid; the undo then restores the text of the file,
    // which clears the modified flag.
    QTest::keyClick(&info, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(info.textMatrix(1, InfoCol::Name), QStringLiteral("Harbour View Flat"));
    EXPECT_FALSE(fixture.window->isWindowModified());
}

TEST_F(CellEditorTest, EscapeCancelsAndTabCommits)
{
    Grid& info = focus(fixture.info(), 2, InfoCol::LoanAmount);
    const int steps = history().count();
    QTest::keyClick(&info, Qt::Key_F2);
    ASSERT_NE(editorOf(info), nullptr);
    // Replaces the selected 240000, so a commit by mistake would show as 999.
    QTest::keyClicks(editorOf(info), QStringLiteral("999"));
    QTest::keyClick(editorOf(info), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(editorOf(info), nullptr);
    EXPECT_EQ(info.textMatrix(2, InfoCol::LoanAmount), QStringLiteral("240000"));
    EXPECT_EQ(history().count(), steps);
    // Escape must end the edit only and not reach the window as a request to close.
    EXPECT_TRUE(fixture.window->isVisible());

    QTest::keyClick(&info, Qt::Key_F2);
    ASSERT_NE(editorOf(info), nullptr);
    QTest::keyClicks(editorOf(info), QStringLiteral("250000"));
    QTest::keyClick(editorOf(info), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(info.textMatrix(2, InfoCol::LoanAmount), QStringLiteral("250000"));
    // Still measured from the count taken before the cancelled edit: cancel adds no step and Tab
    // adds one.
    EXPECT_EQ(history().count(), steps + 1);
}

TEST_F(CellEditorTest, DoubleClickEditsAnExtraCellOnlyAndKeepsALongText)
{
    expandWithExtras();
    Grid& results = focus(fixture.results(), 3, ResultsCol::Month);
    // Grid rows and columns count the fixed ones, the model's do not: with one fixed row, grid row
    // 3 is model row 2.
    const QRect month = results.visualRect(
        results.model()->index(3 - results.fixedRows(), ResultsCol::Month - results.fixedCols()));
    QTest::mouseClick(results.viewport(), Qt::LeftButton, Qt::NoModifier, month.center());
    QTest::mouseDClick(results.viewport(), Qt::LeftButton, Qt::NoModifier, month.center());
    EXPECT_EQ(editorOf(results), nullptr) << "a month's figures are the schedule's, not the user's";

    results.setCurrentCell(3, ResultsCol::Extra);
    const QRect extra = results.visualRect(
        results.model()->index(3 - results.fixedRows(), ResultsCol::Extra - results.fixedCols()));
    QTest::mouseClick(results.viewport(), Qt::LeftButton, Qt::NoModifier, extra.center());
    QTest::mouseDClick(results.viewport(), Qt::LeftButton, Qt::NoModifier, extra.center());
    QLineEdit* editor = editorOf(results);
    ASSERT_NE(editor, nullptr);
    // Longer than the 32,767 characters a QLineEdit accepts by default, so it is cut short unless
    // the editor raises its limit.
    const QString longText(70000, QLatin1Char('7'));
    editor->setText(longText);
    EXPECT_EQ(editor->text().size(), 70000);
    // The keypad's Enter has a key code of its own, apart from Return, and must commit as well.
    QTest::keyClick(editor, Qt::Key_Enter, Qt::KeypadModifier);
    QApplication::processEvents();
    EXPECT_EQ(results.textMatrix(3, ResultsCol::Extra), longText);
}

TEST_F(CellEditorTest, DeleteEmptiesTheSelectedEditableCellsInOneStep)
{
    expandWithExtras();
    Grid& results = fixture.results();
    for (int row = 2; row <= 4; ++row) {
        results.setCurrentCell(row, ResultsCol::Extra);
        results.setText(QStringLiteral("100"));
    }
    const QString payment = results.textMatrix(3, ResultsCol::Payment);
    focus(results, 2, ResultsCol::Payment);
    // Payment and Extra of months 2 to 4 selected: only the Extra cells are emptied.
    QTest::keyClick(&results, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&results, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&results, Qt::Key_Down, Qt::ShiftModifier);
    // Taken after the three extras were entered, so that only the deletion is counted.
    const int steps = history().count();

    QTest::keyClick(&results, Qt::Key_Delete);

    for (int row = 2; row <= 4; ++row)
        EXPECT_EQ(results.textMatrix(row, ResultsCol::Extra), QString()) << row;
    EXPECT_EQ(results.textMatrix(3, ResultsCol::Payment), payment);
    EXPECT_EQ(history().count(), steps + 1);
    QTest::keyClick(&results, Qt::Key_Z, Qt::ControlModifier);
    // A single undo has to bring back all three cells, not just the last one emptied.
    for (int row = 2; row <= 4; ++row)
        EXPECT_EQ(results.textMatrix(row, ResultsCol::Extra), QStringLiteral("100")) << row;

    Grid& info = focus(fixture.info(), 1, InfoCol::Name);
    QTest::keyClick(&info, Qt::Key_Delete);
    EXPECT_EQ(info.textMatrix(1, InfoCol::Name), QString());
    EXPECT_TRUE(fixture.window->isWindowModified());
    EXPECT_TRUE(fixture.feedback.messages.isEmpty()) << fixture.feedback.messages.join(u'\n').toStdString();
}

// A shortcut of the window while the editor is open commits the text first: Ctrl+S
// saves the edited name, Alt+E expands with the edited extra; the editor's own
// keys (Ctrl+A) stay the editor's.
TEST_F(CellEditorTest, AShortcutWhileEditingCommitsFirst)
{
    Grid& info = focus(fixture.info(), 2, InfoCol::Name);
    QTest::keyClick(&info, Qt::Key_F2);
    ASSERT_NE(editorOf(info), nullptr);
    typeText(editorOf(info), QStringLiteral("Quay"));
    // If the window took this key, the editor would close or the grid's cells would be selected
    // instead of the text.
    QTest::keyClick(editorOf(info), Qt::Key_A, Qt::ControlModifier);
    ASSERT_NE(editorOf(info), nullptr);
    EXPECT_EQ(editorOf(info)->selectedText(), QStringLiteral("Quay"));
    QTest::keyClick(editorOf(info), Qt::Key_S, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(editorOf(info), nullptr);
    EXPECT_EQ(
        fixture.dir.readProperties(),
        QByteArray("Harbour View Flat\t185000\t4.2\t25\t997.04\r\nQuay\t240000\t3.85\t20\t1,435.45\r\n"));
    EXPECT_FALSE(fixture.window->isWindowModified());

    expandWithExtras();
    Grid& results = focus(fixture.results(), 2, ResultsCol::Extra);
    QTest::keyClick(&results, Qt::Key_F2);
    ASSERT_NE(editorOf(results), nullptr);
    typeText(editorOf(results), QStringLiteral("150000"));
    // Read before Alt+E, since the wait below ends when this balance changes, or after about two
    // seconds.
    const QString balance = results.textMatrix(3, ResultsCol::Balance);
    QTest::keyClick(editorOf(results), Qt::Key_E, Qt::AltModifier);
    // Expand runs once the button has shown itself pressed.
    for (int waited = 0; results.textMatrix(3, ResultsCol::Balance) == balance && waited < 2000; waited += 20)
        QTest::qWait(20);
    EXPECT_EQ(results.textMatrix(2, ResultsCol::Extra), QStringLiteral("150000"));
    // The first property owes 185,000, so 150,000 extra leaves at most 35,000. Without the extra
    // about 184,300 would still be owed after two months.
    EXPECT_LT(CellValue(results.textMatrix(3, ResultsCol::Balance)), 40000.0)
        << "Expand ran with the extra repayment";
    EXPECT_TRUE(fixture.feedback.messages.isEmpty()) << fixture.feedback.messages.join(u'\n').toStdString();
}

} // namespace
