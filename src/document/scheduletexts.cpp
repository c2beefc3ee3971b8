#include "document/scheduletexts.h"

#include "common/cellvalue.h"
#include "common/plainamount.h"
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

// An amount in plain form into buffer, or, past the range written from cents,
// through QLocale's C locale into made, without the sign of an amount that rounds to zero.
QStringView plainAmount(double amount, char16_t* buffer, QString& made)
{
    if (plainByCents(amount)) {
        return {buffer, writePlainAmount(buffer, amount) - buffer};
    }
    made = plainAmountText(amount);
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
            text = plainAmount(amount, m_written.data(), made).toString();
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
    // The cells that show the record are written from its figures, with no string made for them.
    const loan::MonthFigures* month =
        sheetRow <= m_sheet.recordMonths()
            ? &m_sheet.shown->schedule.months[static_cast<std::size_t>(sheetRow - 1)]
            : nullptr;
    const bool plain = m_form == Form::Plain;
    for (int c = 0; c < kColumns; ++c) {
        const int col = kFirstCol + c;
        QString& made = m_made[static_cast<std::size_t>(c)];
        char16_t* buffer = m_written.data() + static_cast<std::size_t>(c) * kTextRoom;
        if (col == ResultsCol::Extra) {
            const auto extra = m_plan.extras.find(sheetRow);
            if (extra == m_plan.extras.end()) {
                texts[c] = QStringView();
            } else if (plain && extra->second.value) {
                texts[c] = plainAmount(*extra->second.value, buffer, made);
            } else {
                texts[c] = extra->second.text;
            }
            continue;
        }
        const bool own = !m_sheet.own.empty() && m_sheet.own.contains({sheetRow, col});
        if (month && !own) {
            if (col == ResultsCol::Month) {
                texts[c] = QStringView(
                    buffer, writeWhole(buffer, static_cast<unsigned long long>(month->month)) - buffer);
                continue;
            }
            // A month outside the loan shows plain zeros, not amounts.
            if (!month->counted()) {
                texts[c] = plain ? QStringView(u"0.00") : QStringView(u"0");
                continue;
            }
            const double amount = col == ResultsCol::Balance    ? month->balance
                                  : col == ResultsCol::Interest ? month->interest
                                  : col == ResultsCol::Capital  ? month->capital
                                                                : month->payment;
            texts[c] = plain ? plainAmount(amount, buffer, made) : m_amounts.text(amount, buffer, made);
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
    // The loan the schedule was computed for, its amounts as the schedule shows
    // amounts; before an Expand, the texts of the row as they stand.
    if (const ScheduleRecord* record = document.sheet().record()) {
        texts.loanAmount = FormatAmount(record->schedule.loanAmount);
        texts.rate = record->inputs.field(InfoCol::Rate);
        texts.years = record->inputs.field(InfoCol::Years);
        texts.payment = FormatAmount(record->schedule.payment);
        return texts;
    }
    texts.loanAmount = first.field(InfoCol::LoanAmount).toString();
    texts.rate = first.field(InfoCol::Rate).toString();
    texts.years = first.field(InfoCol::Years).toString();
    texts.payment = first.field(InfoCol::Payment).toString();
    return texts;
}

} // namespace quillmere
