/*
 * Times the least work of filling and painting a long schedule, using a table whose texts are made
 * on demand. scheduleLook takes size, font and widths from a real main window, and
 * LazyScheduleView builds an empty table of that look and lets it paint. lazyExpandAndPaint then
 * computes the months with expandMonths, hands them to the model and waits for the paint, during
 * which the view asks data for the cells it needs.
 */
#include "lazyview.h"

#include "benchsupport.h"

#include "common/cellvalue.h"
#include "common/units.h"
#include "grid/grid.h"
#include "mainwindow/form1.h"

#include <QHeaderView>

namespace quillmere::bench {

ScheduleMonths expandMonths(const Loan& loan, double payment)
{
    ScheduleMonths out;
    out.months.reserve(static_cast<std::size_t>(loan.months));
    loan::ScheduleRun run(loan.amount, loan::scheduleMonthlyRate(loan.ratePercent), payment, loan.months);
    for (int month = 1; month <= loan.months; ++month) {
        const loan::MonthFigures& figures = run.step();
        // Months left out here make the vector shorter than the term, which lazyExpandAndPaint
        // reports as -1.
        if (figures.counted())
            out.months.push_back(figures);
    }
    out.totals = run.totals();
    return out;
}

ViewLook scheduleLook()
{
    ProgramDir dir;
    dir.writeProperties(propertiesLine(QStringLiteral("Bench Street 1"), longestTerm()));
    RecordingFeedback feedback;
    auto window = openWindow(dir, feedback);
    const Grid& results = gridOf(*window, "GrdResults");
    // The look holds values of its own, so it can be used after the window is gone.
    ViewLook look{results.size(), results.font(), results.verticalHeader()->defaultSectionSize(), {}};
    // The grid's column 0 is its vertical header; the view's columns are Month to Extra.
    for (int c = 0; c < results.model()->columnCount(); ++c)
        look.colWidths.push_back(results.columnWidth(c));
    return look;
}

void LazyScheduleModel::show(std::vector<loan::MonthFigures> months)
{
    // Without months the last row would be -1, a range beginInsertRows does not accept.
    if (months.empty())
        return;
    beginInsertRows({}, 0, static_cast<int>(months.size()) - 1);
    // The vector replaces the old one while views hear of rows added from 0, so the model must
    // still be empty. The change has to lie between the begin and end calls.
    m_months = std::move(months);
    endInsertRows();
}

int LazyScheduleModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a table have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_months.size());
}

int LazyScheduleModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 6;
}

QVariant LazyScheduleModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::TextAlignmentRole)
        return index.column() < 5 ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    // An empty QVariant leaves fonts, colours and the like to the view's defaults.
    if (role != Qt::DisplayRole)
        return {};
    const loan::MonthFigures& m = m_months[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
    case 0:
        return QString::number(m.month);
    case 1:
        return FormatAmount(m.balance);
    case 2:
        return FormatAmount(m.interest);
    case 3:
        return FormatAmount(m.capital);
    case 4:
        return FormatAmount(m.payment);
    default:
        return QString();
    }
}

QVariant LazyScheduleModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    static const char* const headers[] = {"Month", "Balance", "Interest", "Capital", "Payment", "Extra"};
    return section >= 0 && section < 6 ? QString::fromLatin1(headers[section]) : QString();
}

LazyScheduleView::LazyScheduleView(const ViewLook& look)
{
    m_view.setModel(&m_model);
    m_view.resize(look.size);
    m_view.setFont(look.font);
    m_view.setWordWrap(false);
    m_view.verticalHeader()->hide();
    // Sections of fixed sizes, as the schedule grid has them: nothing is measured.
    for (QHeaderView* header : {m_view.horizontalHeader(), m_view.verticalHeader()})
        header->setSectionResizeMode(QHeaderView::Fixed);
    // The vertical header sets the row height even while hidden.
    m_view.verticalHeader()->setDefaultSectionSize(look.rowHeight);
    m_view.horizontalHeader()->setFixedHeight(look.rowHeight);
    for (std::size_t c = 0; c < look.colWidths.size(); ++c)
        m_view.setColumnWidth(static_cast<int>(c), look.colWidths[c]);
    // Watching starts before show, so that the first paint is not missed.
    PaintWatch shown(m_view.viewport());
    m_view.show();
    waitForPaint(shown);
    settle();
}

double lazyExpandAndPaint(const ViewLook& look, const Loan& loan, double payment)
{
    LazyScheduleView lazy(look);
    // The empty table has been built and shown by now, so the time covers only arithmetic,
    // insertion and repaint.
    PaintWatch painted(lazy.view().viewport());
    const auto start = Clock::now();
    lazy.model().show(expandMonths(loan, payment).months);
    if (!waitForPaint(painted))
        return -1;
    const double ms = secondsBetween(start, Clock::now()) * 1e3;
    // A row count other than the full term also gives -1, so a shortened schedule never passes for
    // a fast one.
    return lazy.model().rowCount() == loan.months ? ms : -1;
}

} // namespace quillmere::bench
