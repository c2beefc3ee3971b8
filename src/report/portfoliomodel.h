#pragma once

#include "loan/portfolio.h"
#include "storage/sheetformats.h"

#include <QAbstractTableModel>

#include <vector>

namespace quillmere {

// The portfolio as a table: a row for every named property, in list order or
// sorted by a column, and a totals row that always stays last. A property whose
// inputs do not read shows its message in place of its figures.
class PortfolioModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column {
        Property,
        LoanAmount,
        Rate,
        Payment,
        PaidOff,
        Interest,
        InterestSaved,
        OwedNow,
        ColumnCount,
    };
    // The value a column sorts by, for the view and the tests.
    static constexpr int SortRole = Qt::UserRole;

    explicit PortfolioModel(QObject* parent = nullptr);

    void setPortfolio(loan::Portfolio portfolio);
    const loan::Portfolio& portfolio() const { return m_portfolio; }
    // The portfolio row shown in a table row, or -1 for the totals row.
    int portfolioRow(int row) const;
    int totalsRow() const { return static_cast<int>(m_order.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // The table as the view shows it, the header row first, for CSV.
    TextTable texts() const;
    static QList<CsvColumn> csvColumns();

private:
    QString text(const loan::PortfolioRow& row, int column) const;
    QString totalText(int column) const;
    QVariant sortKey(const loan::PortfolioRow& row, int column) const;
    void applySort();

    loan::Portfolio m_portfolio;
    std::vector<int> m_order; // portfolio rows in the order shown
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

// "month 172 of 300" (with its calendar month, "month 172 of 300, Apr 2040", when
// given), "nothing to repay", or what is still owed after the term.
QString paidOffText(int paidOffMonth, int termMonths, double stillOwed, const QDate& paidOffDate = {});

// A calendar month as the portfolio shows it: "Apr 2040".
QString monthYearText(const QDate& month);

} // namespace quillmere
