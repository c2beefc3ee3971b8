#pragma once

#include "common/application.h"
#include "document/questions.h"

#include <QList>
#include <QString>

class QFont;
class QWidget;

namespace quillmere {

// The least width of a message box's contents, in pixels: a window manager shows
// the whole title above it (2.5 inches at the least).
inline constexpr int kMessageBoxMinimumWidthTwips = 3600;
int messageBoxMinimumWidth(const QString& title, const QFont& font);

// How the program tells the user something: a modal message box with a single
// OK button, and the system's beep. Windows reach both through this one seam,
// so tests can record them instead of blocking on a modal dialog.
class UserFeedback {
public:
    virtual ~UserFeedback() = default;
    virtual void message(QWidget* parent, const QString& text) = 0;
    virtual void beep() = 0;

    // The answers a question can offer, each a button of its box.
    using Answer = quillmere::Answer;
    // A modal question with the given answers, the first of them the default;
    // Escape and closing the box answer Cancel. A feedback that cannot ask answers
    // Cancel, which changes nothing.
    virtual Answer ask(QWidget* parent, const QString& text, const QList<Answer>& answers);

    // The program's About box, with the text given, and Qt's own. A feedback that
    // has no About box tells the program's text as a message, and shows no Qt box.
    virtual void about(QWidget* parent, const QString& text);
    virtual void aboutQt(QWidget* parent);

    // Message boxes titled "Quillmere" and the system's beep.
    static UserFeedback& standard();
};

} // namespace quillmere
