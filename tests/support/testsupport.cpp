/*
 * Stands in for the user in window tests: it records what the program reports or asks, builds a
 * main window over its own program directory, and drives buttons, grids and context menus with
 * synthetic input. Replies to questions are queued in answers before the action that asks. The
 * typing helpers build on each other: typeInto and retypeInto make a cell current through
 * focusCell, then send characters to the grid through typeKeys.
 */
#include "support/testsupport.h"

#include "grid/grid.h"
#include "mainwindow/form1.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace quillmere::test {

void RecordingFeedback::message(QWidget* parent, const QString& text)
{
    messages << text;
    events << text;
    // A null parent counts as not shown; an entry is added either way, so index i here belongs to
    // messages[i].
    overShownWindow << (parent && parent->window()->isVisible());
}

UserFeedback::Answer RecordingFeedback::ask(QWidget*, const QString& text, const QList<Answer>& choices)
{
    questions << text;
    events << u'?' + text;
    offered << choices;
    return answers.isEmpty() ? Answer::Cancel : answers.takeFirst();
}

void RecordingFeedback::aboutQt(QWidget*)
{
    events << QStringLiteral("<about Qt>");
}

void showWindow(QWidget& window)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        ADD_FAILURE() << "the window was not shown";
    QApplication::processEvents();
}

void RecordingFeedback::beep()
{
    ++beeps;
    events << QStringLiteral("<beep>");
}

WindowFixture::WindowFixture(const QByteArray& properties)
{
    // The file is written first because the window is given just the directory's path and the
    // feedback.
    dir.writeProperties(properties);
    window = std::make_unique<Form1>(dir.path(), feedback);
}

// Defaulted here, where Form1 is complete, as the unique_ptr's deleter needs. Members die in
// reverse order, so the window goes before the feedback and directory it was built on.
WindowFixture::~WindowFixture() = default;

Grid& WindowFixture::grid(const char* name) const
{
    auto* grid = window->findChild<Grid*>(QLatin1String(name));
    if (!grid)
        throw std::logic_error(std::string("no grid named ") + name);
    return *grid;
}

void WindowFixture::click(const char* buttonName) const
{
    auto* button = window->findChild<QPushButton*>(QLatin1String(buttonName));
    if (!button)
        throw std::logic_error(std::string("no button named ") + buttonName);
    QTest::mouseClick(button, Qt::LeftButton);
}

QStringList openContextMenu(const std::function<void()>& gesture, const QString& pick)
{
    QStringList listed;
    bool shown = false;
    // Queued before the gesture: a menu with an event loop of its own keeps gesture() from
    // returning, and the timer then fires inside that loop. Otherwise processEvents() below runs
    // it.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        shown = true;
        QAction* chosen = nullptr;
        for (QAction* a : menu->actions()) {
            if (!a->isVisible())
                continue;
            const QString text = a->text();
            listed << (a->isSeparator() ? QStringLiteral("-") : a->isEnabled() ? text : u'[' + text + u']');
            // Compared with the whole text, & marks included; of several equal entries the last is
            // taken.
            if (!pick.isEmpty() && text == pick)
                chosen = a;
        }
        if (chosen)
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
        else
            menu->close();
    });
    gesture();
    QApplication::processEvents();
    EXPECT_TRUE(shown) << "no menu opened";
    return listed;
}

void type(Grid& grid, int row, int col, const QString& text)
{
    grid.setRow(row);
    grid.setCol(col);
    grid.setText(text);
}

void typeKeys(QWidget* widget, const QString& keys)
{
    for (const QChar c : keys) {
        if (c == u'\b') {
            QTest::keyClick(widget, Qt::Key_Backspace);
        } else {
            QTest::keyClick(widget, c.toLatin1());
        }
    }
}

void focusCell(Grid& grid, int row, int col)
{
    grid.setRow(row);
    grid.setCol(col);
    grid.setFocus();
}

void typeInto(Grid& grid, int row, int col, const QString& keys)
{
    focusCell(grid, row, col);
    typeKeys(&grid, keys);
}

void retypeInto(Grid& grid, int row, int col, const QString& keys)
{
    focusCell(grid, row, col);
    // text() is the current cell's, hence focusCell first: "185000" gives six backspaces, then the
    // keys.
    typeKeys(&grid, QString(grid.text().size(), u'\b') + keys);
}

QStringList rowTexts(const Grid& grid, int row, int first, int last)
{
    QStringList texts;
    for (int c = first; c <= last; ++c)
        texts << grid.textMatrix(row, c);
    return texts;
}

} // namespace quillmere::test
