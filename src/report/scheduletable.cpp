#include "report/scheduletable.h"

#include "common/cellvalue.h"
#include "grid/grid.h"
#include "loan/plan.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace quillmere {

namespace {

constexpr int kFirstCol = ResultsCol::Month;
constexpr int kLastCol = ResultsCol::Extra;

// Whether an amount is written here in plain form: one below 10^15, whose cents
// fit a 64-bit integer with room to spare.
bool plainByCents(double amount)
{
    return std::fabs(amount) < 1e15;
}

// Writes a whole number at to and returns the end.
Q_ALWAYS_INLINE char16_t* writeWhole(char16_t* to, std::uint32_t number)
{
    constexpr std::uint32_t kPowers[] = {10U,      100U,      1000U,      10000U,     100000U,
                                         1000000U, 10000000U, 100000000U, 1000000000U};
    int length = 1;
    while (length < 10 && number >= kPowers[length - 1]) {
        ++length;
    }
    char16_t* const end = to + length;
    char16_t* at = end;
    // Two digits a step.
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    while (number >= 100) {
        const std::uint32_t pair = (number % 100) * 2;
        number /= 100;
        *--at = static_cast<char16_t>(kPairs[pair + 1]);
        *--at = static_cast<char16_t>(kPairs[pair]);
    }
    if (number >= 10) {
        const std::uint32_t pair = number * 2;
        *--at = static_cast<char16_t>(kPairs[pair + 1]);
        *--at = static_cast<char16_t>(kPairs[pair]);
    } else {
        *--at = static_cast<char16_t>(u'0' + number);
    }
    return end;
}

// Writes such an amount in plain form at to and returns the end: its whole
// cents rounded from its exact binary value, as FormatAmount rounds them (an
// exact half cent away from zero), a minus when negative and not zero. At most
// 20 characters.
Q_ALWAYS_INLINE char16_t* writePlainAmount(char16_t* to, double amount)
{
    const double magnitude = std::fabs(amount);
    // Below 10^15, so within the signed 64-bit range.
    const auto whole = static_cast<std::int64_t>(magnitude);
    const double fraction = magnitude - static_cast<double>(whole); // exact
    const double product = fraction * 100.0;
    const auto below = static_cast<std::int64_t>(product);
    const double rest = product - static_cast<double>(below); // exact
    // A product that looks like a half is decided by its rounding error; an amount
    // exactly halfway between two cents goes away from zero, as QLocale rounds it.
    const bool up = rest > 0.5 || (rest == 0.5 && std::fma(fraction, 100.0, -product) >= 0.0);
    auto integral = static_cast<std::uint64_t>(whole);
    auto decimals = static_cast<std::uint32_t>(below) + (up ? 1U : 0U);
    if (decimals == 100) {
        ++integral;
        decimals = 0;
    }
    if (amount < 0 && (integral != 0 || decimals != 0)) {
        *to++ = u'-';
    }
    // The whole part, in 32 bits where it fits (every amount below 4,294,967,296),
    // then the two decimals.
    if (integral <= 0xffffffffU) {
        to = writeWhole(to, static_cast<std::uint32_t>(integral));
    } else {
        char16_t digits[20];
        char16_t* first = digits + 20;
        for (std::uint64_t left = integral; left > 0; left /= 10) {
            *--first = static_cast<char16_t>(u'0' + left % 10);
        }
        to = std::copy(first, digits + 20, to);
    }
    *to++ = u'.';
    *to++ = static_cast<char16_t>(u'0' + decimals / 10);
    *to++ = static_cast<char16_t>(u'0' + decimals % 10);
    return to;
}

// An amount in plain form: as writePlainAmount writes it, or through QLocale's C
// locale for the others, without the sign of an amount that rounds to zero.
QString plainAmount(double amount)
{
    if (plainByCents(amount)) {
        char16_t text[24];
        return QString::fromUtf16(text, writePlainAmount(text, amount) - text);
    }
    QString text = QLocale::c().toString(amount, 'f', 2);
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
        m_total.append(totals.rows() > kTotalsRow
                           ? cellText(totals, kTotalsRow, c, made, m_plain.data()).toString()
                           : QString());
    }
}

int ScheduleTexts::columns() const
{
    return kColumns;
}

QStringView ScheduleTexts::cellText(const Grid& grid, int row, int col, QString& made, char16_t* buffer) const
{
    int index = 0;
    if (const SharedRows* shared = grid.sharedRow(row, col, &index)) {
        if (m_form == Form::Shown) {
            made = shared->text(index, col);
            return made;
        }
        if (shared != m_lastShared) {
            m_lastShared = shared;
            m_lastRecord = dynamic_cast<const ScheduleRows*>(shared);
        }
        double amount = 0.0;
        bool counted = true;
        if (m_lastRecord && m_lastRecord->amountOf(index, col, &amount, &counted) && counted &&
            plainByCents(amount)) {
            return {buffer, writePlainAmount(buffer, amount) - buffer};
        }
        made = m_lastRecord ? m_lastRecord->plainText(index, col) : shared->text(index, col);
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
    // The plain form of a month the record shows is written straight from its figures.
    const GridRow& cells = m_results.allRows()[gridRow];
    if (m_form == Form::Plain && cells.shared() && cells.sharedIndex() != ScheduleRows::kTotals) {
        if (cells.shared() != m_lastShared) {
            m_lastShared = cells.shared();
            m_lastRecord = dynamic_cast<const ScheduleRows*>(m_lastShared);
        }
    }
    const loan::MonthFigures* month =
        m_form == Form::Plain && cells.shared() && cells.shared() == m_lastShared && m_lastRecord &&
                cells.sharedIndex() != ScheduleRows::kTotals
            ? &m_lastRecord->record().months[static_cast<std::size_t>(cells.sharedIndex())]
            : nullptr;
    const std::array<double, 4> amounts =
        month ? std::array<double, 4>{month->balance, month->interest, month->capital, month->payment}
              : std::array<double, 4>{};
    for (int c = 0; c < kColumns; ++c) {
        const int col = kFirstCol + c;
        char16_t* buffer = m_plain.data() + static_cast<std::size_t>(c) * kPlainRoom;
        if (!cells.shows(col) && cells.cell(col).isEmpty()) {
            texts[c] = QStringView(); // an empty cell of its own, in either form
            continue;
        }
        if (month && cells.shows(col)) {
            if (col == ResultsCol::Month) {
                texts[c] = QStringView(buffer,
                                       writeWhole(buffer, static_cast<std::uint32_t>(month->month)) - buffer);
                continue;
            }
            if (month->counted() && col >= ResultsCol::Balance && col <= ResultsCol::Payment) {
                const double amount = amounts[static_cast<std::size_t>(col - ResultsCol::Balance)];
                if (plainByCents(amount)) {
                    texts[c] = QStringView(buffer, writePlainAmount(buffer, amount) - buffer);
                    continue;
                }
            }
        }
        texts[c] = cellText(m_results, gridRow, col, m_made[static_cast<std::size_t>(c)], buffer);
    }
}

QList<CsvColumn> scheduleCsvColumns()
{
    return QList<CsvColumn>(kLastCol - kFirstCol + 1, CsvColumn::Text);
}

DatedRows::DatedRows(const TextRows& schedule, const QDate& start, DateForm form)
    : m_schedule(schedule), m_dated(start.isValid() && schedule.columns() >= 1)
{
    if (!m_dated) {
        return;
    }
    // A long schedule has thousands of months but only twelve month names and a
    // year for every twelve: those are formatted once each.
    const QLocale locale;
    std::array<QString, 12> monthNames;
    for (int m = 1; m <= 12; ++m) {
        const QDate first(2000, m, 1);
        monthNames[static_cast<std::size_t>(m - 1)] = form == DateForm::Plain
                                                          ? first.toString(QStringLiteral("MM"))
                                                          : locale.toString(first, QStringLiteral("MMM"));
    }
    const int firstMonth = start.year() * 12 + (start.month() - 1);
    int shownYear = 0;
    QString yearText;
    const int rowCount = schedule.rows();
    const int columnCount = schedule.columns();
    m_offsets.reserve(static_cast<std::size_t>(rowCount) + 1);
    m_dates.reserve(static_cast<qsizetype>(rowCount) * 9);
    std::vector<QStringView> texts(static_cast<std::size_t>(columnCount));
    for (int r = 0; r < rowCount; ++r) {
        m_offsets.push_back(m_dates.size());
        if (r == 0) {
            m_dates += QCoreApplication::translate("quillmere", "Date");
            continue;
        }
        schedule.readRow(r, texts.data());
        bool isMonth = false;
        const int month = texts[0].toInt(&isMonth);
        if (!isMonth || month < 1) {
            continue;
        }
        // Counted in months from the start of year 0, as loan::calendarMonth counts,
        // without a QDate a row: each would work out its year and month anew.
        const int index = firstMonth + (month - 1);
        const int year = index / 12;
        if (year != shownYear || yearText.isEmpty()) {
            shownYear = year;
            const QDate january(year, 1, 1);
            yearText = form == DateForm::Plain ? january.toString(QStringLiteral("yyyy"))
                                               : locale.toString(january, QStringLiteral("yyyy"));
        }
        const QString& name = monthNames[static_cast<std::size_t>(index % 12)];
        // "2025-03" in a file, "Mar 2025" (QLocale's "MMM yyyy") for a person.
        if (form == DateForm::Plain) {
            m_dates += yearText;
            m_dates += u'-';
            m_dates += name;
        } else {
            m_dates += name;
            m_dates += u' ';
            m_dates += yearText;
        }
    }
    m_offsets.push_back(m_dates.size());
}

void DatedRows::readRow(int row, QStringView* texts) const
{
    if (!m_dated) {
        m_schedule.readRow(row, texts);
        return;
    }
    // The schedule's texts one place on, Month back in front of the date.
    m_schedule.readRow(row, texts + 1);
    texts[0] = texts[1];
    const auto r = static_cast<std::size_t>(row);
    texts[1] = QStringView(m_dates).mid(m_offsets[r], m_offsets[r + 1] - m_offsets[r]);
}

QList<CsvColumn> DatedRows::csvColumns(QList<CsvColumn> columns) const
{
    if (m_dated) {
        columns.insert(columns.isEmpty() ? 0 : 1, CsvColumn::Text);
    }
    return columns;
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
