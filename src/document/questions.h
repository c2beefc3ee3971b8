#pragma once

#include <QList>
#include <QString>

namespace quillmere {

// The answers a question to the user can offer, each a button of its box.
enum class Answer {
    Save,
    Discard,
    Overwrite,
    Cancel,
    Restore,    // put a copy kept by an unfinished Save back
    Keep,       // keep the file as it is, and the copy beside it
    Delete,     // delete what a Save that did not finish left
    ReadOnly,   // open a list another window has open, without saving it
    OpenAnyway, // open it all the same
};

// How the document tells the user something and asks before it does what cannot
// be taken back: the window shows a message box, a test records the text.
class Questions {
public:
    virtual ~Questions() = default;
    virtual void tell(const QString& text) = 0;
    // The first answer is the default; one that cannot be asked is Cancel, which
    // changes nothing.
    virtual Answer ask(const QString& text, const QList<Answer>& answers) = 0;
};

} // namespace quillmere
