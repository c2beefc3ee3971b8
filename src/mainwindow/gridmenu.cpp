#include "mainwindow/gridmenu.h"

#include "grid/grid.h"

#include <QAction>

#include <array>

namespace quillmere {

namespace {

constexpr std::array<const char*, 3> kSeparatorNames{"gridMenuClipboard", "gridMenuRows", "gridMenuOther"};

// The line that opens a section after the first; the menu hides lines at its
// start and end and shows two in a row as one, so empty sections leave no trace.
QAction* separatorBefore(Grid& grid, std::size_t section)
{
    const QString name = QLatin1String(kSeparatorNames[section - 1]);
    for (QAction* action : grid.actions()) {
        if (action->isSeparator() && action->objectName() == name) {
            return action;
        }
    }
    auto* separator = new QAction(&grid);
    separator->setSeparator(true);
    separator->setObjectName(name);
    grid.addAction(separator);
    return separator;
}

} // namespace

void addToGridMenu(Grid& grid, GridMenuSection section, QAction* action)
{
    const auto index = static_cast<std::size_t>(section);
    for (std::size_t s = 1; s <= kSeparatorNames.size(); ++s) {
        separatorBefore(grid, s);
    }
    if (index + 1 <= kSeparatorNames.size()) {
        grid.insertAction(separatorBefore(grid, index + 1), action);
    } else {
        grid.addAction(action);
    }
}

} // namespace quillmere
