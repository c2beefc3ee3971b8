#pragma once

#include "mainwindow/feedback.h"
#include "support/coresupport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace quillmere {
class Form1;
class Grid;
} // namespace quillmere

namespace quillmere::test {

// Records what the program would have shown or sounded, in order, instead of
// opening a modal box: a message as its text, a beep as "<beep>".
//
// A question is recorded as its text (in questions, and in events after "?") and
// answered with the next of the given answers, or Cancel when none is left.
class RecordingFeedback : public UserFeedback {
public:
    void message(QWidget* parent, const QString& text) override;
    void beep() override;
    Answer ask(QWidget* parent, const QString& text, const QList<Answer>& offered) override;
    // Qt's About box, recorded as "<about Qt>".
    void aboutQt(QWidget* parent) override;

    QStringList messages;
    int beeps = 0;
    QStringList events;
    // For each message: whether the window it stands over was on screen.
    QList<bool> overShownWindow;

    QList<Answer> answers;
    QStringList questions;
    QList<QList<Answer>> offered;
};

// Shows a window and lets it handle what waits for it being on screen.
void showWindow(QWidget& window);

// A main window over a program directory of its own, its messages recorded.
struct WindowFixture {
    explicit WindowFixture(const QByteArray& properties);
    ~WindowFixture();

    Grid& grid(const char* name) const;
    Grid& info() const { return grid("grdInfo"); }
    Grid& results() const { return grid("GrdResults"); }
    Grid& totals() const { return grid("grdTotals"); }
    // Clicks a button of the window with the mouse.
    void click(const char* buttonName) const;

    ProgramDir dir;
    RecordingFeedback feedback;
    std::unique_ptr<Form1> window;
};

// Opens a context menu with the gesture given (the menu key, a right click) as the
// user would, and returns what it lists: separators as "-", disabled entries in
// brackets. Picks the entry whose text is pick with the mouse, if there is one,
// and closes the menu otherwise. A gesture that opens no menu fails the test.
QStringList openContextMenu(const std::function<void()>& gesture, const QString& pick = {});

// Writes a cell through the current cell, which it leaves there, as typing into it would.
void type(Grid& grid, int row, int col, const QString& text);
// Sends the keys to the widget one at a time, a backspace for "\b".
void typeKeys(QWidget* widget, const QString& keys);
// Makes the cell current and gives its grid the focus, as a click on the cell would.
void focusCell(Grid& grid, int row, int col);
// Types the keys into the cell from the keyboard after focusCell ("\b" a backspace);
// retypeInto first sends as many backspaces as empty the cell.
void typeInto(Grid& grid, int row, int col, const QString& keys);
void retypeInto(Grid& grid, int row, int col, const QString& keys);

// All texts of one grid row from column first to column last.
QStringList rowTexts(const Grid& grid, int row, int first, int last);

} // namespace quillmere::test
