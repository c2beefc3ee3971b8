/*
 * Works out the text of a schedule or totals cell on demand, and whether two sheets are equal. A
 * cell's own text wins over the figure in the shared record, and a position with neither gives an
 * empty string. Nothing is cached or changed here, so each call reads the sheet as it stands.
 */
#include "document/schedulesheet.h"

#include "common/cellvalue.h"
#include "common/gridlayout.h"

namespace quillmere {

namespace {

bool sameRecord(const std::shared_ptr<const ScheduleRecord>& a,
                const std::shared_ptr<const ScheduleRecord>& b)
{
    // The pointer test settles a shared record, and two nulls, without comparing months; one null
    // alone is unequal.
    return a == b || (a && b && *a == *b);
}

} // namespace

QString ScheduleSheet::text(int row, int col) const
{
    if (!own.empty()) {
        if (const auto found = own.find({row, col}); found != own.end()) {
            return found->second;
        }
    }
    // Row 1 is index 0, so row 0 must stop here or the unsigned index below would wrap.
    if (row < 1 || row > recordMonths()) {
        return {};
    }
    const loan::MonthFigures& month = shown->schedule.months[static_cast<std::size_t>(row - 1)];
    if (col == ResultsCol::Month) {
        return QString::number(month.month);
    }
    double amount = 0.0;
    switch (col) {
    case ResultsCol::Balance:
        amount = month.balance;
        break;
    case ResultsCol::Interest:
        amount = month.interest;
        break;
    case ResultsCol::Capital:
        amount = month.capital;
        break;
    case ResultsCol::Payment:
        amount = month.payment;
        break;
    default:
        return {};
    }
    // A month outside the loan shows plain zeros, not amounts.
    return month.counted() ? FormatAmount(amount) : QStringLiteral("0");
}

QString ScheduleSheet::totalText(int col) const
{
    if (!totals) {
        return {};
    }
    const loan::ScheduleTotals& sums = totals->schedule.totals;
    switch (col) {
    case ResultsCol::Interest:
        return FormatAmount(sums.interest);
    case ResultsCol::Capital:
        return FormatAmount(sums.capital);
    case ResultsCol::Payment:
        return FormatAmount(sums.payments);
    case ResultsCol::Extra:
        return FormatAmount(sums.extra);
    // Month and Balance have no total, so their cells stay blank.
    default:
        return {};
    }
}

bool ScheduleSheet::operator==(const ScheduleSheet& other) const
{
    return property == other.property && rows == other.rows && complete == other.complete &&
           own == other.own && sameRecord(shown, other.shown) && sameRecord(totals, other.totals);
}

} // namespace quillmere
