#pragma once

#include <QDate>
#include <QObject>

#include <functional>

namespace quillmere {

class Grid;

// The calendar month of each month of the schedule as the tooltip of its Month
// cell ("March 2025"), when the plan gives month 1 a calendar month; the Month
// cells keep their numbers. Over any other cell, or with no start month, the
// grid's own tooltips show.
class MonthTips : public QObject {
    Q_OBJECT

public:
    // The calendar month of month 1, asked for each tooltip; an invalid date: none.
    using StartMonth = std::function<QDate()>;
    MonthTips(Grid& results, StartMonth start);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Grid& m_results;
    QObject* m_viewport; // the grid's viewport, watched: compared, never called
    StartMonth m_start;
};

} // namespace quillmere
