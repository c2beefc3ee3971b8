#pragma once

#include <QtGlobal>

class QWidget;

namespace quillmere {

class Grid;
class UserFeedback;

// One typed character for the current cell of a grid: letters, digits, the space
// and the decimal point are added at the end of its text, backspace removes the
// last character, and any other key is refused with a message and a beep.
void typeIntoCell(Grid& grid, qint16& keyAscii, UserFeedback& feedback, QWidget* parent);

} // namespace quillmere
