/*
 * Words how a bank's statement differs from the run's own balance, choosing between less, more and
 * the same.
 */
#include "loan/statements.h"

#include "common/cellvalue.h"
#include "loan/texts.h"

namespace quillmere::loan {

QString statementNote(const StatementCheck& check)
{
    const double bank = roundToCents(check.bank);
    const double here = roundToCents(check.own);
    // Rounded again because subtracting cent amounts leaves binary remnants: 0.30 - 0.10 gives
    // 0.19999999999999998.
    const double difference = roundToCents(bank - here);
    if (difference < 0.0) {
        return loan::tr("bank: %1, here %2, %3 less")
            .arg(FormatAmount(bank), FormatAmount(here), FormatAmount(-difference));
    }
    if (difference > 0.0) {
        return loan::tr("bank: %1, here %2, %3 more")
            .arg(FormatAmount(bank), FormatAmount(here), FormatAmount(difference));
    }
    return loan::tr("bank: %1, the same here").arg(FormatAmount(bank));
}

} // namespace quillmere::loan
