#include "loan/portfolio.h"

#include "common/cellvalue.h"
#include "common/error.h"
#include "common/gridlayout.h"
#include "loan/cellinputs.h"
#include "loan/loancommands.h"
#include "loan/loanmath.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillmere::loan {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("quillmere", text);
}

// A number of a property row; false with the message the loan commands give,
// naming the property in place of "the first property row".
bool readField(const PropertyRow& row, int infoCol, double* value, QString* message)
{
    const QString& text = row.field(infoCol);
    if (tryCellValue(text, value)) {
        return true;
    }
    const QString place =
        tr("The \u201c%1\u201d of \u201c%2\u201d").arg(propertyColumnName(infoCol), row.name());
    *message = notANumberMessage(place, text);
    return false;
}

// Reads a row's loan, or gives the message that says why it does not read.
bool readLoan(const PropertyRow& row, int listIndex, PortfolioLoan* loan, QString* message)
{
    loan->listIndex = listIndex;
    loan->name = row.name();
    double years = 0.0;
    if (!readField(row, InfoCol::LoanAmount, &loan->loanAmount, message) ||
        !readField(row, InfoCol::Rate, &loan->ratePercent, message) ||
        !readField(row, InfoCol::Years, &years, message)) {
        return false;
    }
    loan->monthlyRate = scheduleMonthlyRate(loan->ratePercent);
    try {
        double payment = 0.0;
        if (tryCellValue(row.field(InfoCol::Payment), &payment)) {
            loan->payment = payment;
        } else {
            // What Calculate Payment writes into the cell, read back as Expand reads it.
            loan->payment = CellValue(FormatAmount(monthlyPayment(row)));
            loan->paymentCalculated = true;
        }
        loan->termMonths = termMonths(row);
    } catch (const Error& error) {
        *message = error.message();
        return false;
    }
    return true;
}

double extraOf(const MonthExtras& extras, int month)
{
    if (extras.empty()) {
        return 0.0;
    }
    const auto found = extras.find(month);
    return found == extras.end() ? 0.0 : found->second;
}

// What a run still owes in the month begun last after its own payment and an
// extra of the month, as ScheduleRun::applyExtra counts it.
double owedAfter(const ScheduleRun& run, double extra)
{
    const MonthFigures& m = run.month();
    if (!m.counted()) {
        return 0.0;
    }
    const double stillOwed = m.balance - m.capital;
    if (stillOwed <= 0.0) {
        return 0.0;
    }
    if (extra == 0.0) {
        return stillOwed;
    }
    return extra >= stillOwed ? 0.0 : stillOwed - extra;
}

std::int64_t centsUp(double amount)
{
    const double cents = std::ceil(amount * 100.0);
    return cents >= 9.0e18 ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(cents);
}

std::int64_t centsNearest(double amount)
{
    const double cents = roundHalfToEven(amount * 100.0);
    if (!(cents > 0.0)) {
        return 0;
    }
    return cents >= 9.0e18 ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(cents);
}

// What the sharing of a month's budget works in, kept from month to month:
// shares holds a loan's cents (0 for most), given the loans that got any.
struct ShareSpace {
    std::vector<std::int64_t> shares;
    std::vector<std::size_t> given;
    std::vector<std::int64_t> part;
    std::vector<char> open;
    std::vector<std::size_t> owing;     // the loans that owe something this month, in list order
    std::vector<std::size_t> rateOrder; // the loans by rate, highest first, ties in list order
    std::size_t rateStart = 0;          // the loans before it in rateOrder owe nothing any more

    void reset(std::size_t n)
    {
        if (shares.size() != n) {
            shares.assign(n, 0);
        }
        for (const std::size_t i : given) {
            shares[i] = 0;
        }
        given.clear();
    }
    void give(std::size_t i, std::int64_t cents)
    {
        if (shares[i] == 0) {
            given.push_back(i);
        }
        shares[i] += cents;
    }
};

std::vector<std::size_t> byRate(const std::vector<double>& monthlyRates)
{
    std::vector<std::size_t> order(monthlyRates.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return monthlyRates[a] > monthlyRates[b]; });
    return order;
}

// Highest rate first: down the loans by rate, each taking at most what it owes
// rounded up to the cent.
void shareByRate(std::int64_t cents, const std::vector<double>& owed, ShareSpace& space)
{
    // A loan that owes nothing after its own payment is repaid for good (or never
    // owed anything): the loans ahead of the first that still owes are passed by.
    while (space.rateStart < space.rateOrder.size() && owed[space.rateOrder[space.rateStart]] <= 0.0) {
        ++space.rateStart;
    }
    for (std::size_t k = space.rateStart; k < space.rateOrder.size() && cents > 0; ++k) {
        const std::size_t i = space.rateOrder[k];
        if (owed[i] <= 0.0) {
            continue;
        }
        const std::int64_t take = std::min(cents, centsUp(owed[i]));
        space.give(i, take);
        cents -= take;
    }
}

// Smallest balance first: the loan that owes least, then the next; equal
// balances in list order.
void shareBySmallestBalance(std::int64_t cents, const std::vector<double>& owed, ShareSpace& space)
{
    const std::size_t none = owed.size();
    while (cents > 0) {
        std::size_t best = none;
        for (const std::size_t i : space.owing) {
            if (space.shares[i] == 0 && (best == none || owed[i] < owed[best])) {
                best = i;
            }
        }
        if (best == none) {
            return;
        }
        const std::int64_t take = std::min(cents, centsUp(owed[best]));
        space.give(best, take);
        cents -= take;
    }
}

// In proportion to what each owes: shares rounded down to the cent, the cents
// left one each in list order; what a loan's cap leaves over goes to the others
// in the same way.
void shareInProportion(std::int64_t cents, const std::vector<double>& owed, ShareSpace& space)
{
    const std::size_t m = space.owing.size();
    space.open.assign(m, 1);
    space.part.assign(m, 0);
    while (cents > 0) {
        double total = 0.0;
        for (std::size_t k = 0; k < m; ++k) {
            if (space.open[k]) {
                total += owed[space.owing[k]];
            }
        }
        if (!(total > 0.0)) {
            return;
        }
        std::int64_t given = 0;
        for (std::size_t k = 0; k < m; ++k) {
            space.part[k] = 0;
            if (!space.open[k]) {
                continue;
            }
            space.part[k] = static_cast<std::int64_t>(
                std::floor(static_cast<double>(cents) * (owed[space.owing[k]] / total)));
            given += space.part[k];
        }
        for (std::size_t k = 0; k < m && given < cents; ++k) {
            if (space.open[k]) {
                ++space.part[k];
                ++given;
            }
        }
        std::int64_t over = cents - given;
        for (std::size_t k = 0; k < m; ++k) {
            if (!space.open[k]) {
                continue;
            }
            const std::size_t i = space.owing[k];
            const std::int64_t room = centsUp(owed[i]) - space.shares[i];
            if (space.part[k] >= room) {
                over += space.part[k] - room;
                if (room > 0) {
                    space.give(i, room);
                }
                space.open[k] = 0;
            } else if (space.part[k] > 0) {
                space.give(i, space.part[k]);
            }
        }
        cents = over;
    }
}

// Shares out a month's budget into space.shares.
void shareInto(std::int64_t cents, BudgetStrategy strategy, const std::vector<double>& owed,
               ShareSpace& space)
{
    space.reset(owed.size());
    switch (strategy) {
    case BudgetStrategy::HighestRateFirst:
        shareByRate(cents, owed, space);
        break;
    case BudgetStrategy::SmallestBalanceFirst:
        shareBySmallestBalance(cents, owed, space);
        break;
    case BudgetStrategy::InProportion:
        shareInProportion(cents, owed, space);
        break;
    }
}

} // namespace

Portfolio readPortfolio(const PropertyList& list, const std::vector<MonthExtras>& plans)
{
    Portfolio portfolio;
    std::vector<std::size_t> rowOfLoan;
    for (int i = 0; i < list.size(); ++i) {
        const PropertyRow& property = list[i];
        if (property.name().isEmpty()) {
            continue;
        }
        PortfolioRow row;
        row.listIndex = i;
        row.name = property.name();
        PortfolioLoan loan;
        if (readLoan(property, i, &loan, &row.message)) {
            if (static_cast<std::size_t>(i) < plans.size()) {
                loan.extras = plans[static_cast<std::size_t>(i)];
            }
            row.loanAmount = loan.loanAmount;
            row.ratePercent = loan.ratePercent;
            row.payment = loan.payment;
            row.paymentCalculated = loan.paymentCalculated;
            row.termMonths = loan.termMonths;
            // Each loan alone first: one whose figures overflow shows why and
            // takes no part in the rest.
            try {
                const PortfolioRun alone = runPortfolio({loan});
                const LoanOutcome& outcome = alone.loans.front();
                row.paidOffMonth = outcome.paidOffMonth;
                row.stillOwed = outcome.stillOwed;
                row.interest = outcome.interest;
                if (!loan.extras.empty()) {
                    PortfolioLoan plain = loan;
                    plain.extras.clear();
                    row.interestSaved = runPortfolio({plain}).loans.front().interest - row.interest;
                }
                rowOfLoan.push_back(portfolio.rows.size());
                portfolio.loans.push_back(std::move(loan));
            } catch (const Error& error) {
                row.message = error.message();
            }
        }
        portfolio.rows.push_back(std::move(row));
    }

    PortfolioTotals& totals = portfolio.totals;
    bool allRepaid = true;
    for (const std::size_t r : rowOfLoan) {
        const PortfolioRow& row = portfolio.rows[r];
        totals.payments += row.payment;
        totals.interest += row.interest;
        totals.interestSaved += row.interestSaved;
        ++totals.rowsCounted;
        if (row.paidOffMonth > 0) {
            totals.lastPaidOffMonth = std::max(totals.lastPaidOffMonth, row.paidOffMonth);
        } else if (row.stillOwed > 0.0) {
            allRepaid = false;
        }
    }
    if (!allRepaid) {
        totals.lastPaidOffMonth = 0;
    }
    return portfolio;
}

std::vector<std::int64_t> shareBudget(std::int64_t cents, BudgetStrategy strategy,
                                      const std::vector<double>& owed,
                                      const std::vector<double>& monthlyRates)
{
    ShareSpace space;
    space.rateOrder = byRate(monthlyRates);
    for (std::size_t i = 0; i < owed.size(); ++i) {
        if (owed[i] > 0.0) {
            space.owing.push_back(i);
        }
    }
    shareInto(cents, strategy, owed, space);
    space.shares.resize(owed.size());
    return space.shares;
}

namespace {

// The loans' months side by side: each loan's own schedule run, whether it still
// runs, and what the run records.
class PortfolioRunner {
public:
    PortfolioRunner(const std::vector<PortfolioLoan>& loans, bool keepMonths)
        : m_loans(loans), m_keepMonths(keepMonths), m_active(loans.size(), 1), m_regular(loans.size(), 0.0)
    {
        const std::size_t n = loans.size();
        m_result.loans.resize(n);
        m_runs.reserve(n);
        int horizon = 0;
        for (std::size_t i = 0; i < n; ++i) {
            m_runs.emplace_back(loans[i].loanAmount, loans[i].monthlyRate, loans[i].payment,
                                loans[i].termMonths);
            m_regular[i] = loans[i].payment;
            horizon = std::max(horizon, loans[i].termMonths);
        }
        m_result.months = horizon;
        if (keepMonths) {
            const auto months = static_cast<std::size_t>(std::max(horizon, 0));
            m_result.balances.assign(n, std::vector<double>(months, 0.0));
            m_result.paidEachMonth.assign(months, 0.0);
        }
    }

    // Without a budget the loans do not meet: each runs alone, one after the other.
    void runAlone()
    {
        for (std::size_t i = 0; i < m_loans.size(); ++i) {
            for (int month = 1; month <= m_loans[i].termMonths && m_active[i]; ++month) {
                m_runs[i].beginMonth();
                endMonth(i, month, extraOf(m_loans[i].extras, month));
            }
        }
    }

    // Month by month over every loan still running, the budget shared among those
    // that still owe after their plan's extras.
    void runWithBudget(const Budget& budget);

    // The outcomes and totals of the finished run.
    PortfolioRun finish();

private:
    // The rest of a loan's month once its payment is made: the extra applied, the
    // month ended, and the loan done once repaid or at the end of its term.
    void endMonth(std::size_t i, int month, double extra)
    {
        ScheduleRun& run = m_runs[i];
        if (extra != 0.0) {
            run.applyExtra(extra);
        }
        const MonthFigures& m = run.month();
        if (m_keepMonths && m.counted()) {
            m_result.balances[i][static_cast<std::size_t>(month - 1)] = m.balance;
            m_result.paidEachMonth[static_cast<std::size_t>(month - 1)] += m.payment + m.extra;
        }
        const bool repaid = m.counted() && m.balance - m.capital <= 0.0;
        const double payment = m.payment;
        run.endMonth();
        if (repaid) {
            m_result.loans[i].paidOffMonth = month;
            m_active[i] = 0;
            m_carried += centsNearest(m_regular[i]);
        } else {
            m_regular[i] = payment;
            if (month >= m_loans[i].termMonths) {
                m_active[i] = 0;
            }
        }
    }

    const std::vector<PortfolioLoan>& m_loans;
    const bool m_keepMonths;
    PortfolioRun m_result;
    std::vector<ScheduleRun> m_runs;
    std::vector<char> m_active;
    // Each loan's payment as it stood before a last month lowered it.
    std::vector<double> m_regular;
    std::int64_t m_carried = 0; // the regular payments of the loans repaid in earlier months, in cents
};

void PortfolioRunner::runWithBudget(const Budget& budget)
{
    const std::size_t n = m_loans.size();
    std::vector<double> planExtra(n, 0.0);
    std::vector<double> owed(n, 0.0);
    ShareSpace space;
    if (budget.strategy == BudgetStrategy::HighestRateFirst) {
        std::vector<double> rates(n, 0.0);
        for (std::size_t i = 0; i < n; ++i) {
            rates[i] = m_loans[i].monthlyRate;
        }
        space.rateOrder = byRate(rates);
    }
    std::vector<char> hasPlan(n, 0);
    std::vector<std::size_t> live; // the loans not yet done, in list order
    live.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        hasPlan[i] = !m_loans[i].extras.empty();
        live.push_back(i);
    }
    for (int month = 1; month <= m_result.months && !live.empty(); ++month) {
        space.owing.clear();
        for (const std::size_t i : live) {
            if (month > m_loans[i].termMonths) {
                m_active[i] = 0;
                owed[i] = 0.0;
                continue;
            }
            m_runs[i].beginMonth();
            planExtra[i] = hasPlan[i] ? extraOf(m_loans[i].extras, month) : 0.0;
            owed[i] = owedAfter(m_runs[i], planExtra[i]);
            if (owed[i] > 0.0) {
                space.owing.push_back(i);
            }
        }
        const std::int64_t cents = budget.centsPerMonth + (budget.addRepaidPayments ? m_carried : 0);
        const bool shared = !space.owing.empty() && cents > 0;
        if (shared) {
            shareInto(cents, budget.strategy, owed, space);
        }
        std::size_t kept = 0;
        for (const std::size_t i : live) {
            if (m_active[i]) {
                double extra = planExtra[i];
                if (shared && space.shares[i] > 0) {
                    extra += static_cast<double>(space.shares[i]) / 100.0;
                    if (m_keepMonths) {
                        m_result.loans[i].budgetCents[month] = space.shares[i];
                    }
                }
                endMonth(i, month, extra);
            }
            if (m_active[i]) {
                live[kept++] = i;
            } else {
                owed[i] = 0.0;
            }
        }
        live.resize(kept);
    }
}

PortfolioRun PortfolioRunner::finish()
{
    bool allRepaid = true;
    for (std::size_t i = 0; i < m_loans.size(); ++i) {
        LoanOutcome& outcome = m_result.loans[i];
        outcome.interest = m_runs[i].totals().interest;
        outcome.paid = m_runs[i].totals().payments;
        outcome.stillOwed = outcome.paidOffMonth > 0 ? 0.0 : m_runs[i].balance();
        m_result.interest += outcome.interest;
        if (outcome.paidOffMonth > 0) {
            m_result.lastPaidOffMonth = std::max(m_result.lastPaidOffMonth, outcome.paidOffMonth);
        } else if (outcome.stillOwed > 0.0) {
            allRepaid = false;
        }
    }
    if (!allRepaid) {
        m_result.lastPaidOffMonth = 0;
    }
    return std::move(m_result);
}

} // namespace

PortfolioRun runPortfolio(const std::vector<PortfolioLoan>& loans, const Budget* budget, bool keepMonths)
{
    PortfolioRunner runner(loans, keepMonths);
    if (budget && (budget->centsPerMonth > 0 || budget->addRepaidPayments)) {
        runner.runWithBudget(*budget);
    } else {
        runner.runAlone();
    }
    return runner.finish();
}

std::vector<StrategyRank> rankStrategies(const std::vector<PortfolioLoan>& loans, std::int64_t centsPerMonth,
                                         bool addRepaidPayments, const PortfolioRun& withoutBudget,
                                         KnownRun known)
{
    std::vector<StrategyRank> ranks;
    for (const BudgetStrategy strategy :
         {BudgetStrategy::HighestRateFirst, BudgetStrategy::SmallestBalanceFirst,
          BudgetStrategy::InProportion}) {
        if (known.run && known.strategy == strategy) {
            ranks.push_back({strategy, known.run->lastPaidOffMonth, known.run->interest,
                             withoutBudget.interest - known.run->interest});
            continue;
        }
        const Budget budget{centsPerMonth, strategy, addRepaidPayments};
        const PortfolioRun run = runPortfolio(loans, &budget);
        ranks.push_back(
            {strategy, run.lastPaidOffMonth, run.interest, withoutBudget.interest - run.interest});
    }
    std::stable_sort(ranks.begin(), ranks.end(), [](const StrategyRank& a, const StrategyRank& b) {
        return a.interestSaved > b.interestSaved;
    });
    return ranks;
}

QString strategyName(BudgetStrategy strategy)
{
    switch (strategy) {
    case BudgetStrategy::HighestRateFirst:
        return tr("Highest rate first");
    case BudgetStrategy::SmallestBalanceFirst:
        return tr("Smallest balance first");
    case BudgetStrategy::InProportion:
        return tr("In proportion to the balances");
    }
    return {};
}

} // namespace quillmere::loan
