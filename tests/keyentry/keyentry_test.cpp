// Typing into the cells of the main window's grids: real key events and input
// method commits sent to the grids of a Form1.

#include "common/gridlayout.h"
#include "grid/grid.h"
#include "mainwindow/feedback.h"
#include "mainwindow/form1.h"
#include "mainwindow/keyentry.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <tuple>

namespace quillmere::test {
namespace {

// Tab-separated fields with CRLF line ends. They fill rows 1 and 2 of grdInfo from column 1 on:
// name, loan amount, rate, a fourth value and payment.
const QByteArray kProperties = "Prop A\t100000\t6\t1\t8,606.64\r\n"
                               "Prop B\t250000\t4.5\t20\t1,581.62\r\n";

// One month of a schedule, as an expand leaves it, for the tests that type into GrdResults.
const QString kScheduleRow = QStringLiteral("\t1\t100,000.00\t500.00\t8,106.64\t8,606.64\t");

// Delivers text without any key event, as an input method does. sendEvent returns only after the
// widget has handled it, so the event may live on the stack and the result can be checked at once.
void commitText(QWidget* widget, const QString& text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(widget, &event);
}

// A shown main window whose grids take the keys.
class KeyEntryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixture.window->show();
        // Keyboard focus needs an active window; the wait below lets the window appear before any
        // key is sent.
        fixture.window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fixture.window.get()));
    }

    // Makes a data cell of the named grid current, gives it the text and the grid the focus.
    Grid& cell(const char* gridName, int col, const QString& text)
    {
        Grid& grid = fixture.grid(gridName);
        // GrdResults starts with its header row only, while grdInfo already holds the properties.
        // The added row has seven fields, the first and last empty, which leaves the blank column
        // 0 and Extra without text.
        if (grid.rows() < 2)
            grid.addItem(kScheduleRow);
        // Row and column come before setText, which writes to whichever cell is current.
        grid.setRow(1);
        grid.setCol(col);
        grid.setText(text);
        grid.setFocus();
        return grid;
    }

    // GoogleTest builds a new fixture object for each test, so text typed in one test never shows
    // up in another.
    WindowFixture fixture{kProperties};
};

// The column of a grid that a case types into: an amount, or a text such as a name.
enum class Column { Amount, Name };

// Any name other than "grdInfo" is taken to mean GrdResults.
int columnOf(const std::string& gridName, Column column)
{
    if (gridName == "grdInfo")
        return column == Column::Amount ? InfoCol::LoanAmount : InfoCol::Name;
    return column == Column::Amount ? ResultsCol::Extra : ResultsCol::Month;
}

// ---------------------------------------------------------------------------
// Keys that edit the cell

struct TypingCase {
    const char* name;
    Column column;
    QString before;
    QString keys; // '\b' is the backspace key
    // The whole text of the cell afterwards, not just the part that was typed.
    QString after;
};

// Lets a failure name the case instead of dumping the bytes of the struct.
void PrintTo(const TypingCase& c, std::ostream* os)
{
    *os << c.name;
}

// Typing works on the text as it stands, neither parsing nor reformatting it. "8,606.64" less
// three characters is "8,606", with the comma kept; less two and with "75" added it is "8,606.75".
// A second full stop is accepted too, so "1.2" followed by ".3." becomes "1.2.3.".
const TypingCase kTypingCases[] = {
    {"DigitsAndFullStopMakeAnAmount", Column::Amount, "", "12.5", "12.5"},
    {"BackspaceDropsTheLastDigit", Column::Amount, "7200", "\b", "720"},
    {"BackspaceOnOneCharacterLeavesItEmpty", Column::Amount, "7", "\b", ""},
    {"BackspaceOnEmptyTextDoesNothing", Column::Amount, "", "\b\b", ""},
    {"BackspacesThenNewDigits", Column::Amount, "7200", "\b\b\b\b9500", "9500"},
    {"LettersInAnAmountColumn", Column::Amount, "100000", "abcXYZ", "100000abcXYZ"},
    {"DigitsInATextColumn", Column::Name, "Prop A", " 12", "Prop A 12"},
    {"EveryAcceptedKind", Column::Name, "", "AZaz09 .", "AZaz09 ."},
    {"TwoFullStops", Column::Amount, "1.2", ".3.", "1.2.3."},
    {"FormattedAmountShortened", Column::Amount, "8,606.64", "\b\b\b", "8,606"},
    {"FormattedAmountExtended", Column::Amount, "8,606.64", "1", "8,606.641"},
    {"FormattedAmountRetyped", Column::Amount, "8,606.64", "\b\b75", "8,606.75"},
};

// Combine pairs each typing case with each grid, so both grids are held to the same editing rules.
class TypingTest : public KeyEntryTest,
                   public ::testing::WithParamInterface<std::tuple<TypingCase, std::string>> {};

TEST_P(TypingTest, EditsOnlyTheEndOfTheCurrentCell)
{
    const auto& [c, gridName] = GetParam();
    const int col = columnOf(gridName, c.column);
    Grid& grid = cell(gridName.c_str(), col, c.before);
    // Read from column 0 on, so an index into the list is also a column number; the update of
    // rowBefore[col] below relies on that.
    QStringList rowBefore = rowTexts(grid, 1, 0, grid.cols() - 1);

    typeKeys(&grid, c.keys);

    EXPECT_EQ(grid.textMatrix(1, col), c.after);
    EXPECT_EQ(grid.row(), 1);
    EXPECT_EQ(grid.col(), col);
    rowBefore[col] = c.after;
    EXPECT_EQ(rowTexts(grid, 1, 0, grid.cols() - 1), rowBefore) << "another cell of the row changed";
    // Accepted keys and backspaces are silent, even a backspace on an empty cell.
    EXPECT_TRUE(fixture.feedback.events.isEmpty()) << fixture.feedback.events.join(u' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(BothGrids, TypingTest,
                         ::testing::Combine(::testing::ValuesIn(kTypingCases),
                                            ::testing::Values(std::string("grdInfo"),
                                                              std::string("GrdResults"))),
                         [](const auto& info) {
                             // Gives names such as "TwoFullStops_grdInfo".
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param);
                         });

// ---------------------------------------------------------------------------
// Keys that are refused

struct RejectedKey {
    const char* name;
    // A function rather than a key code, because the cases arrive by different routes: plain
    // clicks, key events with a given text, and input method commits.
    std::function<void(QWidget*)> send;
    // The character code in decimal, which is the whole text of the message.
    QString message;
};

void PrintTo(const RejectedKey& key, std::ostream* os)
{
    *os << key.name;
}

// This helper and the ones below only prepare the action. It runs later, once the test has a grid
// to send it to.
std::function<void(QWidget*)> click(char key)
{
    return [key](QWidget* w) {
        QTest::keyClick(w, key);
    };
}

// For keys without a printable character and for combinations with modifiers; QTest chooses the
// event's text.
std::function<void(QWidget*)> click(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return [key, modifiers](QWidget* w) {
        QTest::keyClick(w, key, modifiers);
    };
}

// A key press whose text is given, as a keyboard layout produces it.
std::function<void(QWidget*)> press(Qt::Key key, char16_t text,
                                    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Captures by value, since the arguments are long gone when the table entry is used.
    return [=](QWidget* w) {
        QTest::sendKeyEvent(QTest::Click, w, key, QString(QChar(text)), modifiers);
    };
}

// The input method route, with no key event involved.
std::function<void(QWidget*)> commit(char16_t text)
{
    return [text](QWidget* w) {
        commitText(w, QString(QChar(text)));
    };
}

// The punctuation sits directly beside the accepted ranges: "/" is 47 and "0" is 48, "9" is 57 and
// ":" is 58. Ctrl with a letter reports its place in the alphabet, B as 2 and X as 24, whatever
// text the event carries. Codes are signed 16-bit numbers, so 0x7FFF stays 32767, while 0x8000
// becomes 32768 - 65536 = -32768 and 0xFFFF becomes -1. The comma entry relies on a locale whose
// decimal separator is not the comma.
const RejectedKey kRejectedKeys[] = {
    {"Comma", click(','), "44"},
    {"Minus", click('-'), "45"},
    {"Plus", click('+'), "43"},
    {"Return", click(Qt::Key_Return), "13"},
    {"KeypadEnter", click(Qt::Key_Enter), "13"},
    {"Escape", click(Qt::Key_Escape), "27"},
    // Ctrl+V is Paste, a command of the grids that never reaches typing.
    {"CtrlB", click(Qt::Key_B, Qt::ControlModifier), "2"},
    {"CtrlBWithControlCode", press(Qt::Key_B, 0x02, Qt::ControlModifier), "2"},
    {"CtrlA", click(Qt::Key_A, Qt::ControlModifier), "1"},
    {"CtrlShiftX", click(Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier), "24"},
    {"SlashBelowDigits", click('/'), "47"},
    {"ColonAboveDigits", click(':'), "58"},
    {"AtBelowCapitals", click('@'), "64"},
    {"BracketAboveCapitals", click('['), "91"},
    {"GraveBelowSmallLetters", click('`'), "96"},
    {"BraceAboveSmallLetters", click('{'), "123"},
    {"EAcute", press(Qt::Key_Eacute, 0xE9), "233"},
    {"YDiaeresis", commit(0xFF), "255"},
    {"AMacron", commit(0x100), "256"},
    {"HighestPositiveCode", commit(0x7FFF), "32767"},
    {"LowestNegativeCode", commit(0x8000), "-32768"},
    {"MinusOne", commit(0xFFFF), "-1"},
};

class RejectedKeyTest : public KeyEntryTest,
                        public ::testing::WithParamInterface<std::tuple<RejectedKey, std::string>> {};

TEST_P(RejectedKeyTest, ShowsTheCodeThenBeepsAndLeavesTheCell)
{
    const auto& [key, gridName] = GetParam();
    const int col = columnOf(gridName, Column::Amount);
    // Starts with text in the cell, so that both a stray append and a stray deletion would show.
    Grid& grid = cell(gridName.c_str(), col, QStringLiteral("12"));

    key.send(&grid);

    // Checks order and number together: one message, then one beep, and nothing else.
    EXPECT_EQ(fixture.feedback.events, QStringList({key.message, QStringLiteral("<beep>")}));
    EXPECT_EQ(grid.textMatrix(1, col), QStringLiteral("12"));
    EXPECT_EQ(grid.row(), 1);
    EXPECT_EQ(grid.col(), col);
}

INSTANTIATE_TEST_SUITE_P(BothGrids, RejectedKeyTest,
                         ::testing::Combine(::testing::ValuesIn(kRejectedKeys),
                                            ::testing::Values(std::string("grdInfo"),
                                                              std::string("GrdResults"))),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param);
                         });

// ---------------------------------------------------------------------------
// The handler itself

// Notes the key code as it stands when the message is shown and when the beep sounds.
class KeyWatchingFeedback : public UserFeedback {
public:
    // Keeps a reference to the caller's key, so each event records the value at that moment. A
    // copy would report the original code even after typeIntoCell has changed it. The key must
    // outlive this object.
    explicit KeyWatchingFeedback(const qint16& key) : m_key(key) {}
    void message(QWidget*, const QString& text) override
    {
        events << QStringLiteral("message %1 with key %2").arg(text).arg(m_key);
    }
    void beep() override { events << QStringLiteral("beep with key %1").arg(m_key); }
    QStringList events;

private:
    const qint16& m_key;
};

// Calls typeIntoCell directly on a bare Grid, because the change to the key variable cannot be
// observed through a window.
class TypeIntoCellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid.setCols(3);
        grid.setRows(2);
        // Picks cell (1, 2), away from row 0 and column 0, which take no typing in the window's
        // grids.
        grid.setRow(1);
        grid.setCol(2);
    }
    Grid grid;
    // Declared before feedback, which binds a reference to it.
    qint16 key = 0;
    KeyWatchingFeedback feedback{key};
};

TEST_F(TypeIntoCellTest, RefusedKeyIsDiscardedAfterTheMessageAndBeforeTheBeep)
{
    key = 44;
    typeIntoCell(grid, key, feedback, nullptr);
    EXPECT_EQ(key, 0);
    // The key still reads 44 during the message, is then set to 0, and the beep already sees the
    // 0.
    EXPECT_EQ(feedback.events, QStringList({"message 44 with key 44", "beep with key 0"}));
    EXPECT_EQ(grid.text(), QString());
}

TEST_F(TypeIntoCellTest, AcceptedKeyAndBackspaceKeepTheirCode)
{
    key = 'a';
    typeIntoCell(grid, key, feedback, nullptr);
    EXPECT_EQ(key, 'a');
    // 8 is the backspace code. The first call removes the "a", the second finds nothing to remove,
    // and neither counts as a refusal.
    key = 8;
    typeIntoCell(grid, key, feedback, nullptr);
    EXPECT_EQ(key, 8);
    typeIntoCell(grid, key, feedback, nullptr); // on the now empty text
    EXPECT_EQ(key, 8);
    EXPECT_EQ(grid.text(), QString());
    EXPECT_TRUE(feedback.events.isEmpty());
}

// ---------------------------------------------------------------------------
// Cells and grids that take no typing

TEST_F(KeyEntryTest, TotalsGridTakesNoTyping)
{
    // The totals of an Expand, which typing leaves as they are.
    fixture.click("cmdCalcPay");
    fixture.click("cmdExpand");
    Grid& totals = fixture.totals();
    const QStringList shown = rowTexts(totals, kTotalsRow, 0, 6);
    // The last column must hold text, or an unwanted backspace there would go unnoticed.
    ASSERT_FALSE(shown.last().isEmpty());
    // Extra takes typing in GrdResults, so it is the grid and not the column that refuses here.
    totals.setCol(ResultsCol::Extra);
    totals.setFocus();

    // Tries three routes in turn: keys, paste and input method. The comma and the minus would
    // bring a message and a beep in an editable cell, but here they have to stay silent.
    typeKeys(&totals, QStringLiteral("12.5\b,"));
    QTest::keyClick(&totals, Qt::Key_V, Qt::ControlModifier);
    commitText(&totals, QStringLiteral("7-"));

    EXPECT_EQ(rowTexts(totals, kTotalsRow, 0, 6), shown);
    EXPECT_TRUE(fixture.feedback.events.isEmpty()) << fixture.feedback.events.join(u' ').toStdString();
}

TEST_F(KeyEntryTest, ScheduleHeaderCurrentAtStartUpTakesNoTyping)
{
    Grid& results = fixture.results();
    ASSERT_EQ(results.row(), 0);
    ASSERT_EQ(results.col(), ResultsCol::Extra);
    results.setFocus();

    // Six backspaces outnumber the five letters of "Extra", so a header open to deletion would
    // visibly lose text.
    typeKeys(&results, QStringLiteral("12\b\b\b\b\b\b,"));
    commitText(&results, QStringLiteral("5\u00e9"));

    EXPECT_EQ(rowTexts(results, 0, 1, 6),
              QStringList({"Month", "Balance", "Interest", "Capital", "Payment", "Extra"}));
    // Typing must not create a schedule row either.
    EXPECT_EQ(results.rows(), 1);
    EXPECT_TRUE(fixture.feedback.events.isEmpty()) << fixture.feedback.events.join(u' ').toStdString();
}

// A cell in row 0 or column 0 of one of the two grids.
struct HeaderCell {
    const char* name;
    const char* grid;
    int row;
    int col;
};

void PrintTo(const HeaderCell& c, std::ostream* os)
{
    *os << c.name;
}

class HeaderCellTest : public KeyEntryTest, public ::testing::WithParamInterface<HeaderCell> {};

TEST_P(HeaderCellTest, TakesNoTyping)
{
    const HeaderCell& c = GetParam();
    Grid& grid = fixture.grid(c.grid);
    // The blank column case needs a row 1, which GrdResults lacks at start-up.
    if (grid.rows() < 2)
        grid.addItem(kScheduleRow);
    grid.setRow(c.row);
    grid.setCol(c.col);
    const QString before = grid.text();
    grid.setFocus();

    // The first backspace only cancels the 7; the second would bite into the header, turning
    // "Payment" into "Paymen". In an empty cell the comma is the telling key, since an editable
    // cell would answer it with a message and a beep.
    typeKeys(&grid, QStringLiteral("7\b\b,"));

    EXPECT_EQ(grid.textMatrix(c.row, c.col), before);
    EXPECT_TRUE(fixture.feedback.events.isEmpty()) << fixture.feedback.events.join(u' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Headers, HeaderCellTest,
    ::testing::Values(HeaderCell{"PropertyListPaymentHeader", "grdInfo", 0, InfoCol::Payment},
                      HeaderCell{"PropertyListBlankColumn", "grdInfo", 1, 0},
                      HeaderCell{"ScheduleExtraHeader", "GrdResults", 0, ResultsCol::Extra},
                      HeaderCell{"ScheduleBlankColumn", "GrdResults", 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Keys without a character

TEST_F(KeyEntryTest, ArrowKeysMoveTheCurrentCellAndTypeNothing)
{
    Grid& info = fixture.info();
    ASSERT_EQ(info.row(), 1);
    ASSERT_EQ(info.col(), InfoCol::Name);
    info.setFocus();
    const QStringList row1 = rowTexts(info, 1, 0, 5);
    const QStringList row2 = rowTexts(info, 2, 0, 5);

    QTest::keyClick(&info, Qt::Key_Right);
    EXPECT_EQ(info.col(), InfoCol::LoanAmount);
    QTest::keyClick(&info, Qt::Key_Down);
    EXPECT_EQ(info.row(), 2);
    // Where these keys lead is not checked, only that none of them changes text or gives feedback.
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End,
                        Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_F2, Qt::Key_Insert})
        QTest::keyClick(&info, key);
    // Delete as X11 reports it, with the DEL character as its text.
    QTest::sendKeyEvent(QTest::Click, &info, Qt::Key_Delete, QString(QChar(0x7f)), Qt::NoModifier);

    EXPECT_EQ(rowTexts(info, 1, 0, 5), row1);
    EXPECT_EQ(rowTexts(info, 2, 0, 5), row2);
    EXPECT_TRUE(fixture.feedback.events.isEmpty()) << fixture.feedback.events.join(u' ').toStdString();

    // The cell the keys moved to is the one that takes the next typed key.
    info.setRow(1);
    // The loop above may have left any cell current, so the start is set again before moving to
    // the loan amount in row 2.
    info.setCol(InfoCol::Name);
    QTest::keyClick(&info, Qt::Key_Right);
    QTest::keyClick(&info, Qt::Key_Down);
    // "250000" loses its last zero and gains a 9, which shows that typing follows the cell reached
    // by the arrow keys.
    typeKeys(&info, QStringLiteral("\b9"));
    EXPECT_EQ(info.textMatrix(2, InfoCol::LoanAmount), QStringLiteral("250009"));
}

TEST_F(KeyEntryTest, TabMovesTheFocusToTheNextControl)
{
    // QApplication::focusWidget returns null unless a window of the application is active.
    QApplication::setActiveWindow(fixture.window.get());
    Grid& info = fixture.info();
    info.setFocus();
    ASSERT_EQ(QApplication::focusWidget(), &info);

    QTest::keyClick(&info, Qt::Key_Tab);
    // Tab has to leave the grid rather than be reported as a refused character.
    EXPECT_EQ(QApplication::focusWidget(), fixture.window->findChild<QPushButton*>("cmdSave"));

    Grid& results = fixture.results();
    results.setFocus();
    QTest::keyClick(&results, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), fixture.window->findChild<QPushButton*>("cmdExpand"));

    results.setFocus();
    // Qt reports Shift+Tab as Key_Backtab. Together with the checks above this fixes the order
    // grdInfo, cmdSave, GrdResults, cmdExpand.
    QTest::keyClick(&results, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), fixture.window->findChild<QPushButton*>("cmdSave"));

    EXPECT_EQ(rowTexts(info, 1, 1, 5), QStringList({"Prop A", "100000", "6", "1", "8,606.64"}));
    EXPECT_TRUE(fixture.feedback.events.isEmpty()) << fixture.feedback.events.join(u' ').toStdString();
}

// ---------------------------------------------------------------------------
// Text committed by an input method

TEST_F(KeyEntryTest, CommittedTextIsTypedCharacterByCharacter)
{
    Grid& info = cell("grdInfo", InfoCol::Rate, QString());

    commitText(&info, QStringLiteral("4,75"));

    // The refused comma is skipped and the rest still goes in: "4", then "7" and "5" make "475",
    // with one message and one beep.
    EXPECT_EQ(info.textMatrix(1, InfoCol::Rate), QStringLiteral("475"));
    EXPECT_EQ(fixture.feedback.events, QStringList({"44", "<beep>"}));
}

// ---------------------------------------------------------------------------
// The locale's decimal separator

TEST_F(KeyEntryTest, CommaIsTheDecimalSeparatorWhereTheLocaleSaysSo)
{
    // The window was built before the locale changes, so the separator cannot be fixed at
    // construction.
    ScopedLocale german("de_DE");
    Grid& results = cell("GrdResults", ResultsCol::Extra, QString());

    typeKeys(&results, QStringLiteral("12,5"));
    EXPECT_EQ(results.text(), QStringLiteral("12,5"));
    // Two backspaces turn "12,5" into "12", and ".5" completes "12.5": the full stop stays
    // accepted beside the comma.
    typeKeys(&results, QStringLiteral("\b\b.5"));
    EXPECT_EQ(results.text(), QStringLiteral("12.5"));
    EXPECT_TRUE(fixture.feedback.events.isEmpty()) << fixture.feedback.events.join(u' ').toStdString();

    // The locale admits the comma only; a minus is still refused.
    typeKeys(&results, QStringLiteral("-"));
    EXPECT_EQ(fixture.feedback.events, QStringList({"45", "<beep>"}));
}

TEST_F(KeyEntryTest, CommaIsRefusedWhereTheFullStopIsTheDecimalSeparator)
{
    ScopedLocale american("en_US");
    Grid& info = cell("grdInfo", InfoCol::LoanAmount, QStringLiteral("100"));

    // The leading comma is refused without touching "100", and the remaining "5.5" is appended to
    // give "1005.5".
    typeKeys(&info, QStringLiteral(",5.5"));

    EXPECT_EQ(info.text(), QStringLiteral("1005.5"));
    EXPECT_EQ(fixture.feedback.events, QStringList({"44", "<beep>"}));
}

} // namespace
} // namespace quillmere::test
