/*
 * Gives a window one action that closes it from the keyboard, merging fixed shortcuts with the
 * platform's own.
 */
#include "widgets/windowactions.h"

#include "widgets/texts.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QWidget>

namespace quillmere {

QAction* addCloseAction(QWidget& window)
{
    auto* close = new QAction(widgets::tr("Close"), &window);
    close->setObjectName(QStringLiteral("closeWindowAction"));
    QList<QKeySequence> keys{QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)};
    for (const QKeySequence& platformClose : QKeySequence::keyBindings(QKeySequence::Close)) {
        // Where the platform's Close keys include Ctrl+W, it is not listed twice.
        if (!keys.contains(platformClose)) {
            keys << platformClose;
        }
    }
    close->setShortcuts(keys);
    QObject::connect(close, &QAction::triggered, &window, &QWidget::close);
    // Parenting alone leaves the shortcuts dead: they work only once the action is added to a
    // widget.
    window.addAction(close);
    return close;
}

} // namespace quillmere
