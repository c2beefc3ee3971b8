/*
 * Puts messages and questions to the user in modal message boxes, and gives the base class answers
 * that need no box of their own. message() and ask() take the same path: build the box, give its
 * buttons mnemonics, widen it for its title, then block in exec() until it is closed. ask() also
 * keeps each button beside its answer, to turn the clicked button back into an answer.
 */
#include "mainwindow/feedback.h"

#include "common/units.h"
#include "mainwindow/mnemonics.h"
#include "mainwindow/texts.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

#include <algorithm>

namespace quillmere {

namespace {

// A box as narrow as its text ("44") and its OK button leaves a window manager no
// room for the title between its own buttons, and it cuts "Quillmere" to "...". An
// empty spacer across the layout's width gives the box the width the title needs.
void widenForTitle(QMessageBox& box)
{
    // A box laid out by anything but a grid keeps its own width.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) {
        return;
    }
    // The row at rowCount() is a new one below the others, and with a height of 0 the spacer adds
    // only width. The layout takes ownership of it.
    grid->addItem(new QSpacerItem(messageBoxMinimumWidth(box.windowTitle(), box.font()), 0,
                                  QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

class StandardFeedback final : public UserFeedback {
public:
    void message(QWidget* parent, const QString& text) override
    {
        QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kApplicationTitle), text, QMessageBox::Ok,
                        parent);
        // By default Qt guesses the format, and a text that looks like HTML would lose its tags.
        box.setTextFormat(Qt::PlainText);
        giveMnemonics(box, box.buttons());
        widenForTitle(box);
        box.exec();
    }
    void beep() override { QApplication::beep(); }

    Answer ask(QWidget* parent, const QString& text, const QList<Answer>& answers) override
    {
        QMessageBox box(QMessageBox::Question, QString::fromLatin1(kApplicationTitle), text,
                        QMessageBox::NoButton, parent);
        box.setTextFormat(Qt::PlainText);
        QList<std::pair<QAbstractButton*, Answer>> buttons;
        for (const Answer answer : answers) {
            QAbstractButton* button = nullptr;
            // Without a default label a compiler can warn of an Answer that has no case here.
            switch (answer) {
            case Answer::Save:
                button = box.addButton(QMessageBox::Save);
                break;
            case Answer::Discard:
                button = box.addButton(QMessageBox::Discard);
                break;
            case Answer::Overwrite:
                button = box.addButton(mainwindow::tr("Overwrite"), QMessageBox::AcceptRole);
                break;
            case Answer::Cancel:
                button = box.addButton(QMessageBox::Cancel);
                break;
            case Answer::Restore:
                button = box.addButton(mainwindow::tr("Put the Copy Back"), QMessageBox::AcceptRole);
                break;
            case Answer::Keep:
                button = box.addButton(mainwindow::tr("Keep Both"), QMessageBox::RejectRole);
                break;
            case Answer::Delete:
                button = box.addButton(mainwindow::tr("Delete"), QMessageBox::DestructiveRole);
                break;
            case Answer::ReadOnly:
                button = box.addButton(mainwindow::tr("Open Read-Only"), QMessageBox::AcceptRole);
                break;
            case Answer::OpenAnyway:
                button = box.addButton(mainwindow::tr("Open Anyway"), QMessageBox::DestructiveRole);
                break;
            }
            buttons.append({button, answer});
        }
        // front() needs a first entry. With no answers given Qt adds an OK button itself, which
        // matches no entry below, so the result is Cancel.
        if (!buttons.isEmpty()) {
            box.setDefaultButton(qobject_cast<QPushButton*>(buttons.front().first));
        }
        giveMnemonics(box, box.buttons());
        widenForTitle(box);
        box.exec();
        // The buttons are compared because exec() returns a standard button's value, which the
        // buttons added with their own text do not have.
        for (const auto& [button, answer] : buttons) {
            if (box.clickedButton() == button) {
                return answer;
            }
        }
        return Answer::Cancel;
    }

    // Unlike message(), this leaves the text's format to Qt, so markup in it is shown formatted.
    void about(QWidget* parent, const QString& text) override
    {
        QMessageBox::about(parent, mainwindow::tr("About Quillmere"), text);
    }
    void aboutQt(QWidget* parent) override { QMessageBox::aboutQt(parent); }
};

} // namespace

int messageBoxMinimumWidth(const QString& title, const QFont& font)
{
    // Room for the title in a bold title-bar font, and for the icon, minimise,
    // maximise and close buttons that window managers put beside it.
    QFont titleFont = font;
    titleFont.setBold(true);
    // Whole numbers, worked from left to right: a title 90 pixels wide gives 450 / 4 = 112, where
    // 5 / 4 taken first would be 1 and add no room. The 2400 twips are 1 2/3 inches for the icon
    // and buttons.
    const int titleRoom = QFontMetrics(titleFont).horizontalAdvance(title) * 5 / 4 + twipsToPixels(2400);
    return std::max(titleRoom, twipsToPixels(kMessageBoxMinimumWidthTwips));
}

UserFeedback::Answer UserFeedback::ask(QWidget*, const QString&, const QList<Answer>&)
{
    return Answer::Cancel;
}

// Goes through the virtual message(), so a feedback that implements only message() and beep()
// still receives the text.
void UserFeedback::about(QWidget* parent, const QString& text)
{
    message(parent, text);
}

void UserFeedback::aboutQt(QWidget*) {}

UserFeedback& UserFeedback::standard()
{
    // Built at the first call and kept until the program ends, so callers may hold the reference
    // and must not delete it. It has no fields, so nothing carries over from one caller to
    // another.
    static StandardFeedback feedback;
    return feedback;
}

} // namespace quillmere
