#include "mainwindow/monthtips.h"

#include "common/gridlayout.h"
#include "grid/grid.h"
#include "loan/plan.h"

#include <QHelpEvent>
#include <QLocale>
#include <QToolTip>

namespace quillmere {

MonthTips::MonthTips(Grid& results, StartMonth start)
    : QObject(&results), m_results(results), m_viewport(results.viewport()), m_start(std::move(start))
{
    // Installed after the view's own handling of its viewport, so it is asked first.
    m_viewport->installEventFilter(this);
}

bool MonthTips::eventFilter(QObject* watched, QEvent* event)
{
    // The viewport's events come in while the grid is taken down too, when the
    // grid is no longer one: only the tooltip of a grid that stands is looked at.
    if (event->type() != QEvent::ToolTip || watched != m_viewport) {
        return QObject::eventFilter(watched, event);
    }
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = m_results.indexAt(help->pos());
    if (!index.isValid() || index.column() + m_results.fixedCols() != ResultsCol::Month) {
        return false;
    }
    // Row r of the schedule is month r, when its Month cell shows one.
    const QDate start = m_start ? m_start() : QDate();
    const int month = index.row() + m_results.fixedRows();
    if (!start.isValid() || month < 1 || m_results.textMatrix(month, ResultsCol::Month).isEmpty()) {
        return false;
    }
    QToolTip::showText(help->globalPos(),
                       QLocale().toString(loan::calendarMonth(start, month), QStringLiteral("MMMM yyyy")),
                       m_results.viewport(), m_results.visualRect(index));
    return true;
}

} // namespace quillmere
