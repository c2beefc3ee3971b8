#include "mainwindow/keyentry.h"

#include "grid/grid.h"
#include "mainwindow/feedback.h"

namespace quillmere {

void typeIntoCell(Grid& grid, qint16& keyAscii, UserFeedback& feedback, QWidget* parent)
{
    // Placeholder until cell typing is built.
    Q_UNUSED(grid);
    Q_UNUSED(feedback);
    Q_UNUSED(parent);
    keyAscii = 0;
}

} // namespace quillmere
