#include "report/scheduletable.h"

#include "common/cellvalue.h"
#include "grid/grid.h"

#include <QCoreApplication>
#include <QLocale>

#include <charconv>
#include <cmath>

namespace quillmere {

namespace {

constexpr int kFirstCol = ResultsCol::Month;
constexpr int kLastCol = ResultsCol::Extra;

// An amount in plain form: the digits FormatAmount shows, without its locale's
// signs. An amount exactly halfway between two cents (a fraction of odd eighths)
// is rounded away from zero, as QLocale, and so FormatAmount, rounds it; every
// other is rounded from its exact binary value, as std::to_chars does. An amount
// that rounds to zero has no sign.
QString plainAmount(double amount)
{
    const double eighths = std::fabs(amount) * 8.0;
    QString text;
    if (!std::isfinite(amount) || (eighths == std::trunc(eighths) && std::fmod(eighths, 2.0) != 0.0)) {
        text = QLocale::c().toString(amount, 'f', 2);
    } else {
        char digits[400];
        const auto end =
            std::to_chars(digits, digits + sizeof digits, amount, std::chars_format::fixed, 2).ptr;
        text = QString::fromLatin1(digits, end - digits);
    }
    if (text.startsWith(u'-') && text.count(u'0') == text.size() - 2) {
        text.remove(0, 1); // "-0.00"
    }
    return text;
}

bool blankRow(const Grid& grid, int row)
{
    int index = 0;
    for (int c = kFirstCol; c <= kLastCol; ++c) {
        if (grid.sharedRow(row, c, &index) || !grid.cellText(row, c).isEmpty()) {
            return false;
        }
    }
    return true;
}

} // namespace

ScheduleRows::ScheduleRows(std::shared_ptr<const loan::Schedule> record) : m_record(std::move(record)) {}

bool ScheduleRows::amountOf(int index, int col, double* amount, bool* counted) const
{
    *counted = true;
    if (index == kTotals) {
        const loan::ScheduleTotals& totals = m_record->totals;
        switch (col) {
        case ResultsCol::Interest:
            *amount = totals.interest;
            return true;
        case ResultsCol::Capital:
            *amount = totals.capital;
            return true;
        case ResultsCol::Payment:
            *amount = totals.payments;
            return true;
        case ResultsCol::Extra:
            *amount = totals.extra;
            return true;
        default:
            return false;
        }
    }
    const loan::MonthFigures& month = m_record->months[static_cast<std::size_t>(index)];
    *counted = month.counted();
    switch (col) {
    case ResultsCol::Balance:
        *amount = month.balance;
        return true;
    case ResultsCol::Interest:
        *amount = month.interest;
        return true;
    case ResultsCol::Capital:
        *amount = month.capital;
        return true;
    case ResultsCol::Payment:
        *amount = month.payment;
        return true;
    default:
        return false;
    }
}

QString ScheduleRows::text(int index, int col) const
{
    double amount = 0.0;
    bool counted = true;
    if (amountOf(index, col, &amount, &counted)) {
        // A month outside the loan shows plain zeros, not amounts.
        return counted ? FormatAmount(amount) : QStringLiteral("0");
    }
    if (index != kTotals && col == ResultsCol::Month) {
        return QString::number(m_record->months[static_cast<std::size_t>(index)].month);
    }
    return {};
}

QString ScheduleRows::plainText(int index, int col) const
{
    double amount = 0.0;
    bool counted = true;
    if (amountOf(index, col, &amount, &counted)) {
        return counted ? plainAmount(amount) : QStringLiteral("0.00");
    }
    return text(index, col);
}

bool ScheduleRows::sameRow(int index, const SharedRows& other, int otherIndex) const
{
    const auto* rows = dynamic_cast<const ScheduleRows*>(&other);
    if (!rows || (index == kTotals) != (otherIndex == kTotals)) {
        return false;
    }
    if (index == kTotals) {
        const loan::ScheduleTotals& a = m_record->totals;
        const loan::ScheduleTotals& b = rows->m_record->totals;
        return a.interest == b.interest && a.capital == b.capital && a.payments == b.payments &&
               a.extra == b.extra;
    }
    const loan::MonthFigures& a = m_record->months[static_cast<std::size_t>(index)];
    const loan::MonthFigures& b = rows->m_record->months[static_cast<std::size_t>(otherIndex)];
    if (a.month != b.month || a.counted() != b.counted()) {
        return false;
    }
    return !a.counted() || (a.balance == b.balance && a.interest == b.interest && a.capital == b.capital &&
                            a.payment == b.payment);
}

ScheduleTexts::ScheduleTexts(const Grid& results, const Grid& totals, Form form)
    : m_results(results), m_form(form)
{
    m_rows.reserve(static_cast<std::size_t>(results.rows()));
    for (int r = 0; r < results.rows(); ++r) {
        // Every month row has its month; only a row without one can be blank.
        int index = 0;
        if (r != kHeaderRow && !results.sharedRow(r, ResultsCol::Month, &index) &&
            results.cellText(r, ResultsCol::Month).isEmpty() && blankRow(results, r)) {
            continue;
        }
        m_rows.push_back(r);
    }
    m_total.append(QCoreApplication::translate("quillmere", "Total"));
    for (int c = kFirstCol + 1; c <= kLastCol; ++c) {
        QString made;
        m_total.append(totals.rows() > kTotalsRow ? cellText(totals, kTotalsRow, c, made).toString()
                                                  : QString());
    }
}

int ScheduleTexts::columns() const
{
    return kColumns;
}

QStringView ScheduleTexts::cellText(const Grid& grid, int row, int col, QString& made) const
{
    int index = 0;
    if (const SharedRows* shared = grid.sharedRow(row, col, &index)) {
        const auto* record = m_form == Form::Plain ? dynamic_cast<const ScheduleRows*>(shared) : nullptr;
        made = record ? record->plainText(index, col) : shared->text(index, col);
        return made;
    }
    const QStringView own = grid.cellText(row, col);
    if (m_form == Form::Shown || col == ResultsCol::Month || own.isEmpty() || row == kHeaderRow) {
        return own;
    }
    // A text typed into an amount column is written as its value when it holds a number.
    double value = 0.0;
    if (!tryCellValue(own.toString(), &value)) {
        return own;
    }
    made = QString::number(value == 0.0 ? 0.0 : value, 'f', 2);
    return made;
}

void ScheduleTexts::readRow(int row, QStringView* texts) const
{
    if (row == static_cast<int>(m_rows.size())) {
        for (int c = 0; c < kColumns; ++c) {
            texts[c] = m_total[c];
        }
        return;
    }
    const int gridRow = m_rows[static_cast<std::size_t>(row)];
    for (int c = 0; c < kColumns; ++c) {
        texts[c] = cellText(m_results, gridRow, kFirstCol + c, m_made[static_cast<std::size_t>(c)]);
    }
}

QList<CsvColumn> scheduleCsvColumns()
{
    return QList<CsvColumn>(kLastCol - kFirstCol + 1, CsvColumn::Text);
}

PropertyTexts firstPropertyTexts(const Grid& info)
{
    PropertyTexts texts;
    if (info.rows() <= kFirstPropertyRow) {
        return texts;
    }
    texts.name = QStringView(info.cellText(kFirstPropertyRow, InfoCol::Name)).toString();
    texts.loanAmount = QStringView(info.cellText(kFirstPropertyRow, InfoCol::LoanAmount)).toString();
    texts.rate = QStringView(info.cellText(kFirstPropertyRow, InfoCol::Rate)).toString();
    texts.years = QStringView(info.cellText(kFirstPropertyRow, InfoCol::Years)).toString();
    texts.payment = QStringView(info.cellText(kFirstPropertyRow, InfoCol::Payment)).toString();
    return texts;
}

TextTable cellTexts(const Grid& grid, int firstRow, int lastRow, int firstCol, int lastCol)
{
    TextTable table(lastCol - firstCol + 1);
    table.reserveRows(lastRow - firstRow + 1);
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int c = firstCol; c <= lastCol; ++c) {
            table.append(grid.textMatrix(r, c));
        }
    }
    return table;
}

} // namespace quillmere
