#pragma once

#include <QList>

class QAbstractButton;
class QWidget;

namespace quillmere {

// Alt with the underlined letter presses a button, in every language: each of
// buttons whose caption has no mnemonic gets the first of its letters that no
// control of window uses yet as its own (a button, or a label that names a
// control), nor a button before it.
void giveMnemonics(QWidget& window, const QList<QAbstractButton*>& buttons);

} // namespace quillmere
