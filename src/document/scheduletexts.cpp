/*
 * Turns the document's schedule into rows of text views for copying, printing and files. The
 * constructor settles which sheet rows appear and makes the totals once; readRow then makes one
 * row at a time, reusing the same per-column storage, so a const read still overwrites the row
 * read before. Row numbers given to callers index m_rows, not the sheet, with the totals row one
 * past its end. The functions after the class supply the matching CSV columns and the first
 * property's heading texts.
 */
#include "document/scheduletexts.h"

#include "common/cellvalue.h"
#include "common/plainamount.h"
#include "document/document.h"
#include "document/extracells.h"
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
    // The view returned points into buffer or made and lasts only until that one is written again.
    // writePlainAmount returns the end of what it wrote, so 1234.56 gives a view of 7 characters.
    if (plainByCents(amount)) {
        return {buffer, writePlainAmount(buffer, amount) - buffer};
    }
    made = plainAmountText(amount);
    return made;
}

} // namespace

// m_repaid is computed from m_sheet, so m_sheet must stay declared ahead of it: members are
// initialised in declaration order, whatever the order here.
ScheduleTexts::ScheduleTexts(const Document& document, Form form)
    : m_sheet(document.sheet()), m_plan(document.planOf(document.firstId())), m_form(form),
      m_columns(form == Form::Plain ? kMostColumns : kColumns), m_repaid(repaidMonth(m_sheet))
{
    m_rows.reserve(static_cast<std::size_t>(m_sheet.rows) + 1);
    m_rows.push_back(kHeaderRow);
    const int recordMonths = m_sheet.recordMonths();
    for (int r = 1; r <= m_sheet.rows; ++r) {
        // Every month of the record has its month; only a row without one can be blank.
        if (r > recordMonths && extraCell(m_plan, m_sheet, m_repaid, r).text.isEmpty()) {
            // Past the record, text gives only a cell's own text, so one such text keeps the row.
            // With 3 sheet rows, no record, no extras and a text in row 2, m_rows becomes 0, 2 and
            // rows() returns 3 with the total.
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
    // m_total must end up with exactly m_columns entries, because readRow copies that many; plain
    // form therefore runs one column further, and columns without a total append an empty text.
    for (int c = kFirstCol + 1; c <= kLastCol + (m_form == Form::Plain ? 1 : 0); ++c) {
        QString text;
        if (m_form == Form::Plain && c == ResultsCol::Extra) {
            // The extras' total is what was applied: it stands under "Extra applied".
        } else if (m_form == Form::Plain && m_sheet.totals && c >= ResultsCol::Interest) {
            const loan::ScheduleTotals& sums = m_sheet.totals->schedule.totals;
            const double amount = c == ResultsCol::Interest  ? sums.interest
                                  : c == ResultsCol::Capital ? sums.capital
                                  : c == ResultsCol::Payment ? sums.payments
                                                             : sums.extra;
            QString made;
            // toString copies the characters at once, since the next column writes over the same
            // start of m_written.
            text = plainAmount(amount, m_written.data(), made).toString();
        } else {
            text = m_sheet.totalText(c);
        }
        m_total.append(text);
    }
}

void ScheduleTexts::readRow(int row, QStringView* texts) const
{
    // The totals row has no entry in m_rows, so it must be answered before the lookup below, which
    // would read past the end.
    if (row == static_cast<int>(m_rows.size())) {
        for (int c = 0; c < m_columns; ++c) {
            texts[c] = m_total[c];
        }
        return;
    }
    const int sheetRow = m_rows[static_cast<std::size_t>(row)];
    if (sheetRow == kHeaderRow) {
        for (int c = 0; c < m_columns; ++c) {
            // The header texts are kept in m_made because a view owns nothing and would outlive a
            // temporary string.
            m_made[static_cast<std::size_t>(c)] =
                c < kColumns ? resultsColumnHeader(kFirstCol + c) : document::tr("Extra applied");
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
    for (int c = 0; c < m_columns; ++c) {
        const int col = kFirstCol + c;
        QString& made = m_made[static_cast<std::size_t>(c)];
        // Each column writes to its own stretch, column 2 from 2 * kTextRoom, so all views of a
        // row stay readable together.
        char16_t* buffer = m_written.data() + static_cast<std::size_t>(c) * kTextRoom;
        if (col > ResultsCol::Extra) {
            // Extra applied: what the month's run applied, in every month it ran.
            texts[c] = month ? plainAmount(month->extra, buffer, made) : QStringView();
            continue;
        }
        // The order of the cases matters: no extra gives an empty cell, plain form prefers the
        // number, and a one-off's text comes before the recurring amount. A one-off without a
        // number thus keeps its text in plain form too.
        if (col == ResultsCol::Extra) {
            const loan::MonthExtra extra = loan::extraOfMonth(m_plan, sheetRow, m_repaid);
            const std::optional<double> value = extra.value();
            if (!extra.any()) {
                texts[c] = QStringView();
            } else if (plain && value) {
                texts[c] = plainAmount(*value, buffer, made);
            } else if (extra.oneOff) {
                texts[c] = extra.oneOff->text;
            } else {
                made = loan::Extra::of(extra.recurring).text;
                texts[c] = made;
            }
            continue;
        }
        // The same precedence as in ScheduleSheet::text, which the shortcut below bypasses;
        // without this test a typed text would be lost behind the record's figure. Checking for an
        // empty map first spares a lookup for every cell.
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
        // Reached for a cell's own text, or for a row past the record, where a cell without one
        // comes out empty.
        made = m_sheet.text(sheetRow, col);
        texts[c] = made;
    }
}

std::vector<int> ScheduleTexts::notAppliedRows() const
{
    std::vector<int> rows;
    // Starts after the header and returns positions in m_rows: if sheet row 1 was left out as
    // blank, sheet row 2 is reported as 1.
    for (std::size_t i = 1; i < m_rows.size(); ++i) {
        if (extraCell(m_plan, m_sheet, m_repaid, m_rows[i]).notApplied) {
            rows.push_back(static_cast<int>(i));
        }
    }
    return rows;
}

QString ScheduleTexts::notAppliedMark()
{
    return QStringLiteral("*");
}

QString ScheduleTexts::notAppliedNote() const
{
    // Without a month of repayment above 0 there is none to name, so the shorter wording is used.
    return m_repaid > 0
               ? document::tr(
                     "%1 The extra of a month so marked was not applied, or only in part: the loan is "
                     "repaid in month %2, and no month repays more than it owes. The totals count what "
                     "was applied.")
                     .arg(notAppliedMark(), QLocale().toString(m_repaid))
               : document::tr("%1 The extra of a month so marked was not applied, or only in part: no month "
                              "repays more than it owes. The totals count what was applied.")
                     .arg(notAppliedMark());
}

QList<CsvColumn> scheduleCsvColumns()
{
    // One entry for each column of the plain form, the added last one included; this count must
    // change together with kMostColumns.
    return QList<CsvColumn>(kLastCol - kFirstCol + 2, CsvColumn::Text);
}

PropertyTexts firstPropertyTexts(const Document& document)
{
    PropertyTexts texts;
    // An empty list gives five empty texts; front() below needs at least one row.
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
