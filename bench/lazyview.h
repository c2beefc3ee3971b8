#pragma once

// The least a view of a long schedule needs: the months as the arithmetic left
// them in a vector, and a plain table model that makes a cell's text only when a
// view asks for it, shown in a QTableView of the schedule's size and font.

#include "loan/loanmath.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QSize>
#include <QTableView>

#include <vector>

namespace quillmere::bench {

struct Loan;

// Expand's arithmetic alone: every month of the loan's term computed by
// ScheduleRun into a vector, those that start with a balance of zero or more
// kept, and the totals; nothing formatted.
struct ScheduleMonths {
    std::vector<loan::MonthFigures> months;
    loan::ScheduleTotals totals;
};
ScheduleMonths expandMonths(const Loan& loan, double payment);

// What the schedule grid of a fresh main window looks like: its size, font, row
// height and the widths of its columns Month to Extra, in pixels.
struct ViewLook {
    QSize size;
    QFont font;
    int rowHeight = 0;
    std::vector<int> colWidths;
};
ViewLook scheduleLook();

// The months in six columns, Month to Extra (the extra empty): a cell's text is
// made (FormatAmount) when a view asks for it, and for no other cell.
class LazyScheduleModel final : public QAbstractTableModel {
public:
    // Takes the months, telling the views of the rows in one insertion.
    void show(std::vector<loan::MonthFigures> months);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<loan::MonthFigures> m_months;
};

// A QTableView of the look over a LazyScheduleModel without rows, shown and
// painted once.
class LazyScheduleView {
public:
    explicit LazyScheduleView(const ViewLook& look);
    QTableView& view() { return m_view; }
    LazyScheduleModel& model() { return m_model; }

private:
    LazyScheduleModel m_model;
    QTableView m_view;
};

// The floor of Expand and its repaint, in ms: the months computed into a
// vector, handed to a lazy view of the look shown empty, until its paint has run;
// negative when no paint came.
double lazyExpandAndPaint(const ViewLook& look, const Loan& loan, double payment);

} // namespace quillmere::bench
