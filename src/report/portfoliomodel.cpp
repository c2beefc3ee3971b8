/*
 * Presents a portfolio of loans as a table that can be sorted, closed by a row of totals, and also
 * gives it as plain text for export. The loans stay where they are in the portfolio: sorting only
 * rearranges m_order, which maps a shown row to its loan. portfolioRow does this lookup and
 * answers -1 for the totals row, and data and texts branch on that. A new portfolio and a new sort
 * order both rebuild the mapping within a model reset, so views never see one without the other.
 */
#include "report/portfoliomodel.h"

#include "common/plainamount.h"
#include "loan/contract.h"
#include "report/texts.h"

#include "common/cellvalue.h"

#include <QDate>
#include <QFont>
#include <QLocale>

#include <algorithm>

namespace quillmere {

// Month names follow the default locale; in English this gives a text like "Mar 2031".
QString monthYearText(const QDate& month)
{
    return QLocale().toString(month, QStringLiteral("MMM yyyy"));
}

// A month above 0 means the loan is repaid, and the date is added only if valid: 212 and 360
// without a date give "month 212 of 360". Otherwise the debt decides between "nothing to repay"
// and the amount owed after the term, where a negative term is written as 0.
QString paidOffText(int paidOffMonth, int termMonths, double stillOwed, const QDate& paidOffDate)
{
    const QLocale locale;
    if (paidOffMonth > 0) {
        if (paidOffDate.isValid()) {
            return report::tr("month %1 of %2, %3")
                .arg(locale.toString(paidOffMonth), locale.toString(termMonths), monthYearText(paidOffDate));
        }
        return report::tr("month %1 of %2").arg(locale.toString(paidOffMonth), locale.toString(termMonths));
    }
    if (stillOwed <= 0.0) {
        return report::tr("nothing to repay");
    }
    return report::tr("%1 still owed after month %2")
        .arg(FormatAmount(stillOwed), locale.toString(std::max(termMonths, 0)));
}

PortfolioModel::PortfolioModel(QObject* parent) : QAbstractTableModel(parent) {}

// The sort must be redone here, since m_order holds indexes into the former rows. The column and
// direction last chosen are kept.
void PortfolioModel::setPortfolio(loan::Portfolio portfolio)
{
    beginResetModel();
    m_portfolio = std::move(portfolio);
    applySort();
    endResetModel();
}

// Also answers -1 for a row outside the table, so a caller that takes -1 for the totals must have
// checked the row first.
int PortfolioModel::portfolioRow(int row) const
{
    return row >= 0 && row < totalsRow() ? m_order[static_cast<std::size_t>(row)] : -1;
}

// The totals row is counted too. A valid parent has no rows, as the table has no tree below its
// cells.
int PortfolioModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : totalsRow() + 1;
}

int PortfolioModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString PortfolioModel::text(const loan::PortfolioRow& row, int column) const
{
    if (column == Property) {
        return shortenedName(row.name); // the CSV file has the whole name
    }
    // A loan that could not be worked out shows its message in the loan amount column and leaves
    // the other figures blank, so no meaningless numbers appear.
    if (!row.ok()) {
        return column == LoanAmount ? row.message : QString();
    }
    switch (column) {
    case LoanAmount:
        return FormatAmount(row.loanAmount);
    case Rate:
        // The shortest form that still reads back as the same number, so a rate of 5.1 is not
        // filled up with digits.
        return QLocale().toString(row.rateNow, 'f', QLocale::FloatingPointShortest);
    case Payment:
        return row.paymentCalculated ? report::tr("%1 (calculated)").arg(FormatAmount(row.payment))
                                     : FormatAmount(row.payment);
    case PaidOff:
        // The date is asked for only when there is a month of repayment; otherwise an invalid one
        // is passed, which paidOffText leaves out.
        return paidOffText(row.paidOffMonth, row.termMonths, row.stillOwed,
                           row.paidOffMonth > 0 ? row.monthDate(row.paidOffMonth) : QDate());
    case Interest:
        return FormatAmount(row.interest);
    case InterestSaved:
        return FormatAmount(row.interestSaved);
    case OwedNow:
        return row.owedNowKnown ? FormatAmount(row.owedNow) : QString();
    default:
        return {};
    }
}

QString PortfolioModel::totalText(int column) const
{
    const loan::PortfolioTotals& totals = m_portfolio.totals;
    switch (column) {
    case Property:
        return report::tr("Total");
    case Payment:
        return FormatAmount(totals.payments);
    case PaidOff:
        // Three cases before a month is named: no loans counted leaves the cell blank, a last
        // month of 0 says that not all are repaid, and a valid date is preferred to the month's
        // number.
        if (totals.rowsCounted == 0) {
            return {};
        }
        if (totals.lastPaidOffMonth == 0) {
            return report::tr("not all repaid");
        }
        return totals.lastPaidOffDate.isValid()
                   ? report::tr("all by %1").arg(monthYearText(totals.lastPaidOffDate))
                   : report::tr("all by month %1").arg(QLocale().toString(totals.lastPaidOffMonth));
    case Interest:
        return FormatAmount(totals.interest);
    case InterestSaved:
        return FormatAmount(totals.interestSaved);
    case OwedNow:
        return totals.rowsOwedNow > 0 ? FormatAmount(totals.owedNow) : QString();
    default:
        return {};
    }
}

// Gives raw values, so amounts sort as numbers and names by their whole text. An empty variant
// marks a row without a figure, which applySort puts last. Rows with a message still have a name
// and take part in sorting by it.
QVariant PortfolioModel::sortKey(const loan::PortfolioRow& row, int column) const
{
    if (column == Property) {
        return row.name;
    }
    if (!row.ok()) {
        return {};
    }
    switch (column) {
    case LoanAmount:
        return row.loanAmount;
    case Rate:
        return row.rateNow;
    case Payment:
        return row.payment;
    case PaidOff:
        // A loan not repaid counts as one month past its term: with 120 months it gets 121 and so
        // comes after one repaid in month 120.
        return row.paidOffMonth > 0 ? row.paidOffMonth : row.termMonths + 1;
    case Interest:
        return row.interest;
    case InterestSaved:
        return row.interestSaved;
    case OwedNow:
        return row.owedNowKnown ? QVariant(row.owedNow) : QVariant();
    default:
        return {};
    }
}

QVariant PortfolioModel::data(const QModelIndex& index, int role) const
{
    // Rejects indexes of another model or outside the table, so -1 from portfolioRow can only mean
    // the totals row from here on.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    const int column = index.column();
    const int r = portfolioRow(index.row());
    if (role == Qt::DisplayRole) {
        if (r < 0) {
            return totalText(column);
        }
        return text(m_portfolio.rows[static_cast<std::size_t>(r)], column);
    }
    if (role == SortRole && r >= 0) {
        return sortKey(m_portfolio.rows[static_cast<std::size_t>(r)], column);
    }
    if (role == Qt::TextAlignmentRole && column != Property) {
        // In a row with a message the cells are aligned left, so that it reads as text; figures
        // and totals stand on the right.
        const bool message = r >= 0 && !m_portfolio.rows[static_cast<std::size_t>(r)].ok();
        return QVariant::fromValue(message ? Qt::AlignLeft | Qt::AlignVCenter
                                           : Qt::AlignRight | Qt::AlignVCenter);
    }
    if (role == Qt::ToolTipRole && r >= 0) {
        const loan::PortfolioRow& row = m_portfolio.rows[static_cast<std::size_t>(r)];
        // The message is repeated as a tooltip on every cell of the row, as the column may be too
        // narrow to show it whole.
        if (!row.ok()) {
            return row.message;
        }
        if (column == Rate) {
            // The contract's fixed rate and effective rate, as the overview gives them.
            if (QString note = loan::portfolioContractNote(row); !note.isEmpty()) {
                return note;
            }
        }
        if (column == Payment && row.paymentCalculated) {
            return report::tr(
                "The row holds no payment: this is the level payment Calculate Payment would write.");
        }
    }
    if (role == Qt::FontRole && r < 0) {
        QFont font;
        font.setBold(true);
        return font;
    }
    return {};
}

QVariant PortfolioModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Has to come before the general test below, which hands every role but the display role to
    // the base class.
    if (orientation == Qt::Horizontal && role == Qt::ToolTipRole && section == OwedNow &&
        m_portfolio.today.isValid()) {
        return report::tr(
                   "What each loan owes at the start of %1, with its plan; only a plan with a start month "
                   "says.")
            .arg(QLocale().toString(m_portfolio.today, QStringLiteral("MMMM yyyy")));
    }
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    switch (section) {
    case Property:
        return report::tr("Property");
    case LoanAmount:
        return report::tr("Loan amount");
    case Rate:
        return report::tr("Rate (%)");
    case Payment:
        return report::tr("Payment");
    case PaidOff:
        return report::tr("Paid off");
    case Interest:
        return report::tr("Interest");
    case InterestSaved:
        return report::tr("Interest saved by the extras");
    case OwedNow:
        // The month the clock says, whose start the balances are of.
        return m_portfolio.today.isValid() ? report::tr("Owed now (%1)").arg(monthYearText(m_portfolio.today))
                                           : report::tr("Owed now");
    default:
        return {};
    }
}

// The choice is stored so that setPortfolio can apply it again. A column outside the table, such
// as -1, brings back the list order. The reset makes views drop their selection.
void PortfolioModel::sort(int column, Qt::SortOrder order)
{
    m_sortColumn = column;
    m_sortOrder = order;
    beginResetModel();
    applySort();
    endResetModel();
}

// Begins from the list order each time, not from the order last shown; together with the stable
// sort this is what keeps equal keys in list order.
void PortfolioModel::applySort()
{
    m_order.resize(m_portfolio.rows.size());
    for (std::size_t i = 0; i < m_order.size(); ++i) {
        m_order[i] = static_cast<int>(i);
    }
    if (m_sortColumn < 0 || m_sortColumn >= ColumnCount) {
        return;
    }
    // Rows without figures go last either way; the others by their key, equal keys
    // in list order.
    const auto key = [this](int r) {
        return sortKey(m_portfolio.rows[static_cast<std::size_t>(r)], m_sortColumn);
    };
    std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
        const QVariant ka = key(a);
        const QVariant kb = key(b);
        // A row with a key comes before one without, and two without count as equal. This is
        // decided before the direction is looked at, so a descending sort leaves them last too.
        if (!ka.isValid() || !kb.isValid()) {
            return ka.isValid() && !kb.isValid();
        }
        const QPartialOrdering c = QVariant::compare(ka, kb);
        // Descending asks for Greater rather than reversing an ascending result, which would also
        // turn equal keys round.
        return m_sortOrder == Qt::AscendingOrder ? c == QPartialOrdering::Less
                                                 : c == QPartialOrdering::Greater;
    });
}

// Rows come out in the order shown, totals last, with one column more than the view for the
// messages. The lists below are filled by position, so a change to the columns must be made in
// each of them as well as in the header.
TextTable PortfolioModel::texts() const
{
    // Amounts in the plain form files take, written from the figures.
    const auto plain = [](double amount) {
        return plainAmountText(amount);
    };
    TextTable table(ColumnCount + 1);
    QStringList header;
    for (int c = 0; c < ColumnCount; ++c) {
        header.append(headerData(c, Qt::Horizontal).toString());
    }
    header.append(report::tr("Message"));
    table.appendRow(header);
    const loan::PortfolioTotals& totals = m_portfolio.totals;
    for (int row = 0; row < rowCount(); ++row) {
        const int r = portfolioRow(row);
        QStringList texts;
        if (r < 0) {
            // The month by which all loans are repaid is written as a bare number; when there is
            // none, the words of the view, or its blank, take its place.
            texts = QStringList{totalText(Property),
                                {},
                                {},
                                plain(totals.payments),
                                totals.lastPaidOffMonth > 0 ? QString::number(totals.lastPaidOffMonth)
                                                            : totalText(PaidOff),
                                plain(totals.interest),
                                plain(totals.interestSaved),
                                totals.rowsOwedNow > 0 ? plain(totals.owedNow) : QString()};
            table.appendRow(texts);
            continue;
        }
        // The whole name is written, unlike in the view. The rate gets up to 15 significant
        // digits, so 5.1 comes out as 5.1 and not as its nearest binary value.
        const loan::PortfolioRow& p = m_portfolio.rows[static_cast<std::size_t>(r)];
        if (!p.ok()) {
            texts = QStringList{p.name, {}, {}, {}, {}, {}, {}, {}, p.message};
        } else {
            // Plain figures: the month a loan is repaid as a number, the payment
            // without its mark.
            texts = QStringList{p.name,
                                plain(p.loanAmount),
                                QString::number(p.rateNow, 'g', 15),
                                plain(p.payment),
                                p.paidOffMonth > 0 ? QString::number(p.paidOffMonth) : QString(),
                                plain(p.interest),
                                plain(p.interestSaved),
                                p.owedNowKnown ? plain(p.owedNow) : QString(),
                                {}};
        }
        table.appendRow(texts);
    }
    return table;
}

// One entry for each column of texts(), the message included, so the two counts must change
// together.
QList<CsvColumn> PortfolioModel::csvColumns()
{
    return QList<CsvColumn>(ColumnCount + 1, CsvColumn::Text);
}

} // namespace quillmere
