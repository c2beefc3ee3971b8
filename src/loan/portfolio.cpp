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
    if (tryCellValue(text, value))
        return true;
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
        !readField(row, InfoCol::Years, &years, message))
        return false;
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
    if (extras.empty())
        return 0.0;
    const auto found = extras.find(month);
    return found == extras.end() ? 0.0 : found->second;
}

// What a run still owes in the month begun last after its own payment and an
// extra of the month, as ScheduleRun::applyExtra counts it.
double owedAfter(const ScheduleRun& run, double extra)
{
    const MonthFigures& m = run.month();
    if (!m.counted())
        return 0.0;
    const double stillOwed = m.balance - m.capital;
    if (stillOwed <= 0.0)
        return 0.0;
    if (extra == 0.0)
        return stillOwed;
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
    if (!(cents > 0.0))
        return 0;
    return cents >= 9.0e18 ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(cents);
}

// One loan after the other by rank, each taking at most its cap. better(a, b)
// says whether loan a comes before loan b; ties go by list order.
template <typename Better>
void shareInTurn(std::int64_t cents, const std::vector<std::int64_t>& caps, std::vector<std::int64_t>& shares,
                 Better better)
{
    const std::size_t n = caps.size();
    std::vector<bool> served(n, false);
    while (cents > 0) {
        std::size_t best = n;
        for (std::size_t i = 0; i < n; ++i) {
            if (served[i] || caps[i] <= 0)
                continue;
            if (best == n || better(i, best))
                best = i;
        }
        if (best == n)
            return;
        served[best] = true;
        const std::int64_t take = std::min(cents, caps[best]);
        shares[best] = take;
        cents -= take;
    }
}

// In proportion to what each owes: shares rounded down to the cent, the cents
// left one each in list order; what a loan's cap leaves over goes to the others
// in the same way.
void shareInProportion(std::int64_t cents, const std::vector<double>& owed,
                       const std::vector<std::int64_t>& caps, std::vector<std::int64_t>& shares)
{
    const std::size_t n = caps.size();
    std::vector<bool> open(n, false);
    for (std::size_t i = 0; i < n; ++i)
        open[i] = caps[i] > 0;
    while (cents > 0) {
        double total = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            if (open[i])
                total += owed[i];
        }
        if (!(total > 0.0))
            return;
        std::int64_t given = 0;
        std::vector<std::int64_t> part(n, 0);
        for (std::size_t i = 0; i < n; ++i) {
            if (!open[i])
                continue;
            part[i] = static_cast<std::int64_t>(std::floor(static_cast<double>(cents) * (owed[i] / total)));
            given += part[i];
        }
        for (std::size_t i = 0; i < n && given < cents; ++i) {
            if (open[i]) {
                ++part[i];
                ++given;
            }
        }
        std::int64_t over = cents - given;
        for (std::size_t i = 0; i < n; ++i) {
            if (!open[i])
                continue;
            const std::int64_t room = caps[i] - shares[i];
            if (part[i] >= room) {
                over += part[i] - room;
                shares[i] = caps[i];
                open[i] = false;
            } else {
                shares[i] += part[i];
            }
        }
        cents = over;
    }
}

} // namespace

Portfolio readPortfolio(const PropertyList& list, const std::vector<MonthExtras>& plans)
{
    Portfolio portfolio;
    std::vector<std::size_t> rowOfLoan;
    for (int i = 0; i < list.size(); ++i) {
        const PropertyRow& property = list[i];
        if (property.name().isEmpty())
            continue;
        PortfolioRow row;
        row.listIndex = i;
        row.name = property.name();
        PortfolioLoan loan;
        if (readLoan(property, i, &loan, &row.message)) {
            if (static_cast<std::size_t>(i) < plans.size())
                loan.extras = plans[static_cast<std::size_t>(i)];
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
        if (row.paidOffMonth > 0)
            totals.lastPaidOffMonth = std::max(totals.lastPaidOffMonth, row.paidOffMonth);
        else if (row.stillOwed > 0.0)
            allRepaid = false;
    }
    if (!allRepaid)
        totals.lastPaidOffMonth = 0;
    return portfolio;
}

std::vector<std::int64_t> shareBudget(std::int64_t cents, BudgetStrategy strategy,
                                      const std::vector<double>& owed,
                                      const std::vector<double>& monthlyRates)
{
    const std::size_t n = owed.size();
    std::vector<std::int64_t> caps(n, 0);
    for (std::size_t i = 0; i < n; ++i)
        caps[i] = owed[i] > 0.0 ? centsUp(owed[i]) : 0;
    std::vector<std::int64_t> shares(n, 0);
    switch (strategy) {
    case BudgetStrategy::HighestRateFirst:
        shareInTurn(cents, caps, shares,
                    [&](std::size_t a, std::size_t b) { return monthlyRates[a] > monthlyRates[b]; });
        break;
    case BudgetStrategy::SmallestBalanceFirst:
        shareInTurn(cents, caps, shares, [&](std::size_t a, std::size_t b) { return owed[a] < owed[b]; });
        break;
    case BudgetStrategy::InProportion:
        shareInProportion(cents, owed, caps, shares);
        break;
    }
    return shares;
}

PortfolioRun runPortfolio(const std::vector<PortfolioLoan>& loans, const Budget* budget, bool keepMonths)
{
    const std::size_t n = loans.size();
    PortfolioRun result;
    result.loans.resize(n);
    std::vector<ScheduleRun> runs;
    runs.reserve(n);
    int horizon = 0;
    for (const PortfolioLoan& loan : loans) {
        runs.emplace_back(loan.loanAmount, loan.monthlyRate, loan.payment, loan.termMonths);
        horizon = std::max(horizon, loan.termMonths);
    }
    result.months = horizon;
    if (keepMonths) {
        result.balances.assign(n, std::vector<double>(static_cast<std::size_t>(std::max(horizon, 0)), 0.0));
        result.paidEachMonth.assign(static_cast<std::size_t>(std::max(horizon, 0)), 0.0);
    }

    const bool spread = budget && (budget->centsPerMonth > 0 || budget->addRepaidPayments);
    std::vector<bool> active(n, true);
    // Each loan's payment as it stood before a last month lowered it.
    std::vector<double> regular(n, 0.0);
    for (std::size_t i = 0; i < n; ++i)
        regular[i] = loans[i].payment;
    std::vector<double> planExtra(n, 0.0);
    std::vector<double> owed(n, 0.0);
    std::vector<double> rates(n, 0.0);
    std::int64_t carried = 0; // the regular payments of the loans repaid in earlier months, in cents

    for (int month = 1; month <= horizon; ++month) {
        bool anyOwes = false;
        for (std::size_t i = 0; i < n; ++i) {
            owed[i] = 0.0;
            if (!active[i])
                continue;
            if (month > loans[i].termMonths) {
                active[i] = false;
                continue;
            }
            runs[i].beginMonth();
            planExtra[i] = extraOf(loans[i].extras, month);
            if (spread) {
                owed[i] = owedAfter(runs[i], planExtra[i]);
                rates[i] = loans[i].monthlyRate;
                anyOwes = anyOwes || owed[i] > 0.0;
            }
        }

        std::vector<std::int64_t> shares;
        if (spread && anyOwes) {
            const std::int64_t cents = budget->centsPerMonth + (budget->addRepaidPayments ? carried : 0);
            if (cents > 0)
                shares = shareBudget(cents, budget->strategy, owed, rates);
        }

        for (std::size_t i = 0; i < n; ++i) {
            if (!active[i])
                continue;
            ScheduleRun& run = runs[i];
            double extra = planExtra[i];
            if (!shares.empty() && shares[i] > 0) {
                extra += static_cast<double>(shares[i]) / 100.0;
                result.loans[i].budgetCents[month] = shares[i];
            }
            if (extra != 0.0)
                run.applyExtra(extra);
            const MonthFigures& m = run.month();
            if (keepMonths && m.counted()) {
                result.balances[i][static_cast<std::size_t>(month - 1)] = m.balance;
                result.paidEachMonth[static_cast<std::size_t>(month - 1)] += m.payment + m.extra;
            }
            const bool repaid = m.counted() && m.balance - m.capital <= 0.0;
            run.endMonth();
            if (repaid) {
                result.loans[i].paidOffMonth = month;
                active[i] = false;
                carried += centsNearest(regular[i]);
            } else {
                regular[i] = m.payment;
                if (month >= loans[i].termMonths)
                    active[i] = false;
            }
        }
    }

    bool allRepaid = true;
    for (std::size_t i = 0; i < n; ++i) {
        LoanOutcome& outcome = result.loans[i];
        outcome.interest = runs[i].totals().interest;
        outcome.paid = runs[i].totals().payments;
        outcome.stillOwed = outcome.paidOffMonth > 0 ? 0.0 : runs[i].balance();
        result.interest += outcome.interest;
        if (outcome.paidOffMonth > 0)
            result.lastPaidOffMonth = std::max(result.lastPaidOffMonth, outcome.paidOffMonth);
        else if (outcome.stillOwed > 0.0)
            allRepaid = false;
    }
    if (!allRepaid)
        result.lastPaidOffMonth = 0;
    return result;
}

std::vector<StrategyRank> rankStrategies(const std::vector<PortfolioLoan>& loans, std::int64_t centsPerMonth,
                                         bool addRepaidPayments, const PortfolioRun& withoutBudget)
{
    std::vector<StrategyRank> ranks;
    for (const BudgetStrategy strategy :
         {BudgetStrategy::HighestRateFirst, BudgetStrategy::SmallestBalanceFirst,
          BudgetStrategy::InProportion}) {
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
