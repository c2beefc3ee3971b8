#pragma once

// A loan run month by month on plain numbers for the tests of the bank's figures:
// every month's figures, the totals and the statements' checks kept.

#include "common/cellvalue.h"
#include "loan/loanmath.h"

#include <QStringList>

#include <cmath>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace quillmere::test {

inline loan::RunTerms inCents()
{
    loan::RunTerms terms;
    terms.cents = true;
    return terms;
}

inline loan::ScheduleRun loanAt(double amount, double ratePercent, double payment, int termMonths,
                                loan::RunTerms terms = inCents(), std::vector<loan::RateChange> changes = {},
                                bool lowerPayment = false)
{
    return loan::ScheduleRun(amount, loan::scheduleMonthlyRate(ratePercent), payment, termMonths,
                             lowerPayment, std::move(changes), std::move(terms));
}

struct Ran {
    std::vector<loan::MonthFigures> months; // months[0] is month 1
    loan::ScheduleTotals totals;
    double balance = 0.0; // after the last month run
    std::vector<loan::StatementCheck> checks;

    const loan::MonthFigures& month(int m) const { return months.at(static_cast<std::size_t>(m - 1)); }
    // The last month that paid anything.
    int lastPaying() const
    {
        int last = 0;
        for (const loan::MonthFigures& m : months) {
            if (m.payment > 0.0) {
                last = m.month;
            }
        }
        return last;
    }
};

inline Ran runFor(loan::ScheduleRun run, int months, const std::map<int, double>& extras = {})
{
    Ran ran;
    for (int m = 1; m <= months; ++m) {
        run.beginMonth();
        if (const auto extra = extras.find(m); extra != extras.end()) {
            run.applyExtra(extra->second);
        }
        ran.months.push_back(run.month());
        run.endMonth();
    }
    ran.totals = run.totals();
    ran.balance = run.balance();
    ran.checks = run.statementChecks();
    return ran;
}

// A month as the schedule shows it: balance, interest, capital, payment.
inline QStringList shown(const loan::MonthFigures& month)
{
    return {FormatAmount(month.balance), FormatAmount(month.interest), FormatAmount(month.capital),
            FormatAmount(month.payment)};
}

inline std::int64_t cents(double amount)
{
    return std::llround(amount * 100.0);
}

} // namespace quillmere::test
