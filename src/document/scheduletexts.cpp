#include "document/scheduletexts.h"

#include "common/cellvalue.h"
#include "document/document.h"
#include "document/texts.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quillmere {

namespace {

constexpr int kFirstCol = ResultsCol::Month;
constexpr int kLastCol = ResultsCol::Extra;

// Whether an amount is written here in plain form from its cents: one below
// 10^15, whose cents fit a 64-bit integer with room to spare.
bool plainByCents(double amount)
{
    return std::fabs(amount) < 1e15;
}

// Writes a whole number at to and returns the end.
Q_ALWAYS_INLINE char16_t* writeWhole(char16_t* to, std::uint64_t number)
{
    char16_t digits[20];
    char16_t* first = digits + 20;
    do {
        *--first = static_cast<char16_t>(u'0' + number % 10);
        number /= 10;
    } while (number > 0);
    return std::copy(first, digits + 20, to);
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
    to = writeWhole(to, integral);
    *to++ = u'.';
    *to++ = static_cast<char16_t>(u'0' + decimals / 10);
    *to++ = static_cast<char16_t>(u'0' + decimals % 10);
    return to;
}

// An amount in plain form into buffer, or, past the range written from cents,
// through QLocale's C locale into made, without the sign of an amount that rounds to zero.
QStringView plainAmount(double amount, char16_t* buffer, QString& made)
{
    if (plainByCents(amount)) {
        return {buffer, writePlainAmount(buffer, amount) - buffer};
    }
    made = QLocale::c().toString(amount, 'f', 2);
    if (made.startsWith(u'-') && made.count(u'0') == made.size() - 2) {
        made.remove(0, 1); // "-0.00"
    }
    return made;
}

} // namespace

ScheduleTexts::ScheduleTexts(const Document& document, Form form)
    : m_sheet(document.sheet()), m_plan(document.planOf(document.firstId())), m_form(form)
{
    m_rows.reserve(static_cast<std::size_t>(m_sheet.rows) + 1);
    m_rows.push_back(kHeaderRow);
    const int recordMonths = m_sheet.recordMonths();
    for (int r = 1; r <= m_sheet.rows; ++r) {
        // Every month of the record has its month; only a row without one can be blank.
        if (r > recordMonths && !m_plan.extras.contains(r)) {
            bool blank = true;
            for (int c = kFirstCol; c < kLastCol && blank; ++c) {
                blank = m_sheet.text(r, c).isEmpty();
            }
            if (blank) {
                continue;
            }
        }
        m_rows.push_back(r);
    }
    m_total.append(document::tr("Total"));
    for (int c = kFirstCol + 1; c <= kLastCol; ++c) {
        QString text;
        if (m_form == Form::Plain && m_sheet.totals && c >= ResultsCol::Interest) {
            const loan::ScheduleTotals& sums = m_sheet.totals->schedule.totals;
            const double amount = c == ResultsCol::Interest  ? sums.interest
                                  : c == ResultsCol::Capital ? sums.capital
                                  : c == ResultsCol::Payment ? sums.payments
                                                             : sums.extra;
            QString made;
            text = plainAmount(amount, m_plain.data(), made).toString();
        } else {
            text = m_sheet.totalText(c);
        }
        m_total.append(text);
    }
}

void ScheduleTexts::readRow(int row, QStringView* texts) const
{
    if (row == static_cast<int>(m_rows.size())) {
        for (int c = 0; c < kColumns; ++c) {
            texts[c] = m_total[c];
        }
        return;
    }
    const int sheetRow = m_rows[static_cast<std::size_t>(row)];
    if (sheetRow == kHeaderRow) {
        for (int c = 0; c < kColumns; ++c) {
            m_made[static_cast<std::size_t>(c)] = resultsColumnHeader(kFirstCol + c);
            texts[c] = m_made[static_cast<std::size_t>(c)];
        }
        return;
    }
    const loan::MonthFigures* month =
        m_form == Form::Plain && sheetRow <= m_sheet.recordMonths()
            ? &m_sheet.shown->schedule.months[static_cast<std::size_t>(sheetRow - 1)]
            : nullptr;
    for (int c = 0; c < kColumns; ++c) {
        const int col = kFirstCol + c;
        QString& made = m_made[static_cast<std::size_t>(c)];
        char16_t* buffer = m_plain.data() + static_cast<std::size_t>(c) * kPlainRoom;
        if (col == ResultsCol::Extra) {
            const auto extra = m_plan.extras.find(sheetRow);
            if (extra == m_plan.extras.end()) {
                texts[c] = QStringView();
            } else if (m_form == Form::Plain && extra->second.value) {
                texts[c] = plainAmount(*extra->second.value, buffer, made);
            } else {
                texts[c] = extra->second.text;
            }
            continue;
        }
        const bool own = !m_sheet.own.empty() && m_sheet.own.contains({sheetRow, col});
        if (month && !own) {
            if (col == ResultsCol::Month) {
                texts[c] = QStringView(buffer,
                                       writeWhole(buffer, static_cast<std::uint64_t>(month->month)) - buffer);
                continue;
            }
            if (!month->counted()) {
                texts[c] = u"0.00";
                continue;
            }
            const double amount = col == ResultsCol::Balance    ? month->balance
                                  : col == ResultsCol::Interest ? month->interest
                                  : col == ResultsCol::Capital  ? month->capital
                                                                : month->payment;
            texts[c] = plainAmount(amount, buffer, made);
            continue;
        }
        made = m_sheet.text(sheetRow, col);
        texts[c] = made;
    }
}

QList<CsvColumn> scheduleCsvColumns()
{
    return QList<CsvColumn>(kLastCol - kFirstCol + 1, CsvColumn::Text);
}

PropertyTexts firstPropertyTexts(const Document& document)
{
    PropertyTexts texts;
    if (document.propertyCount() == 0) {
        return texts;
    }
    const ListRow& first = document.properties().front();
    texts.name = first.field(InfoCol::Name).toString();
    texts.loanAmount = first.field(InfoCol::LoanAmount).toString();
    texts.rate = first.field(InfoCol::Rate).toString();
    texts.years = first.field(InfoCol::Years).toString();
    texts.payment = first.field(InfoCol::Payment).toString();
    return texts;
}

} // namespace quillmere
