#pragma once

#include <QtGlobal>

class QWidget;

namespace quillmere {

class Grid;
class UserFeedback;

// One typed character for the current cell of a grid. Letters, digits, the space,
// the full stop and the locale's decimal separator are added at the end of the
// cell's text; backspace removes its last character (an empty text stays empty);
// any other key code is refused: a message box shows the code in decimal, the key
// is discarded (set to 0), then the beep sounds. The cell is read and written
// through the grid's current cell alone, which never moves.
//
// A header cell that happens to be current (the grid's first rows and columns)
// takes no typing: the key changes nothing and shows nothing.
void typeIntoCell(Grid& grid, qint16& keyAscii, UserFeedback& feedback, QWidget* parent);

} // namespace quillmere
