#pragma once

class QAction;
class QWidget;

namespace quillmere {

// The Close command of a window of ours other than the main window (help, the
// overview, the portfolio): Escape, Ctrl+W and the platform's Close keys close
// the window, as its title bar does. The action is the window's, added to it,
// named "closeWindowAction".
QAction* addCloseAction(QWidget& window);

} // namespace quillmere
