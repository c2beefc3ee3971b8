#pragma once

// The portfolio of the budgets: 1,000 properties of 360 months, each strategy of
// the extra budget as the portfolio window runs it, against the plain schedules
// of the same loans, and the window's first paint.

#include "loan/portfolio.h"

#include <QByteArray>

#include <vector>

namespace quillmere::bench {

class ProgramDir;

// The property list of 1,000 loans of 30 years, amounts and rates spread out,
// each with its level payment as Calculate Payment writes it.
QByteArray portfolioList();
// Its loans as the portfolio reads them.
std::vector<loan::PortfolioLoan> portfolioLoans();

// The budget of 500.00 a month, the repaid loans' payments added, run with the
// strategy as the window runs it (runPortfolio keeping its months), in ms.
double budgetStrategyOnce(const std::vector<loan::PortfolioLoan>& loans, loan::BudgetStrategy strategy);
// The floor: each loan's plain schedule run alone with ScheduleRun, in ms.
double plainSchedulesOnce(const std::vector<loan::PortfolioLoan>& loans);

// Portfolio… on a window over the list in dir until its table and both charts
// are painted, and the overview's first paint after Expand of 32,767 months on a
// window over dir, in ms; negative when no paint came.
double portfolioPaintOnce(const ProgramDir& dir);
double overviewPaintOnce(const ProgramDir& dir);

} // namespace quillmere::bench
