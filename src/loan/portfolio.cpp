#include "loan/portfolio.h"

#include "common/cellvalue.h"
#include "common/error.h"
#include "common/gridlayout.h"
#include "loan/bankterms.h"
#include "loan/cellinputs.h"
#include "loan/effectiverate.h"
#include "loan/loancommands.h"
#include "loan/loanmath.h"
#include "loan/texts.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillmere::loan {

namespace {

// A number of a property row; false with the message the loan commands give,
// naming the property in place of "the first property row".
bool readField(const PropertyRow& row, int infoCol, double* value, QString* message)
{
    const QString& text = row.field(infoCol);
    if (tryCellValue(text, value)) {
        return true;
    }
    const QString place =
        loan::tr("The \u201c%1\u201d of \u201c%2\u201d").arg(propertyColumnName(infoCol), row.name());
    *message = notANumberMessage(place, text);
    return false;
}

// Reads a row's loan, or gives the message that says why it does not read.
bool readLoan(const PropertyRow& row, int listIndex, const Plan& plan, PortfolioLoan* loan, QString* message)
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
            // What Calculate Payment writes into the cell, to the cent, as Expand reads it.
            loan->payment = roundToCents(monthlyPayment(row, plan));
            loan->paymentCalculated = true;
        }
        loan->termMonths = termMonths(row);
    } catch (const Error& error) {
        *message = error.message();
        return false;
    }
    return true;
}

// A plan as the run takes it, or the message Expand would give.
bool readPlan(const Plan& plan, int termMonths, LoanPlan* loanPlan, QString* message)
{
    loanPlan->afterExtra = plan.afterExtra;
    loanPlan->start = plan.start;
    loanPlan->rates = plan.rates;
    loanPlan->terms = runTerms(plan);
    try {
        checkPlan(plan, termMonths);
        // Each month's extra as Expand applies it: without recurring extras the
        // one-off extras are all there is, and only their months are looked at.
        const auto take = [&](int month) {
            if (const MonthExtra extra = extraOfMonth(plan, month); extra.any()) {
                if (const double amount = extra.amount(month); amount != 0.0) {
                    loanPlan->extras.emplace_hint(loanPlan->extras.end(), month, amount);
                }
            }
        };
        if (plan.recurring.empty()) {
            for (const auto& [month, extra] : plan.extras) {
                if (month >= 1 && month <= termMonths) {
                    take(month);
                }
            }
        } else {
            for (int month = 1; month <= termMonths; ++month) {
                take(month);
            }
        }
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

// What a loan owes and pays in one month of its run.
struct MonthNow {
    double balance = 0.0; // at the start of the month, 0 once repaid
    double payment = 0.0; // the month's regular payment, 0 once repaid
};

// A loan run alone with its plan, as runPortfolio runs it without a budget; at
// and now, when given, take the figures of month at.
LoanOutcome runAlone(const PortfolioLoan& loan, int at = 0, MonthNow* now = nullptr)
{
    ScheduleRun run(loan.loanAmount, loan.monthlyRate, loan.payment, loan.termMonths,
                    loan.plan.afterExtra == AfterExtra::LowerPayment, loan.plan.rates, loan.plan.terms);
    LoanOutcome outcome;
    if (now) {
        *now = {};
    }
    for (int month = 1; month <= loan.termMonths; ++month) {
        run.beginMonth();
        const double extra = extraOf(loan.plan.extras, month);
        if (extra != 0.0) {
            run.applyExtra(extra);
        }
        const MonthFigures& m = run.month();
        if (now && month == at && m.counted()) {
            *now = {m.balance, m.payment};
        }
        const bool repaid = m.counted() && m.balance - m.capital <= 0.0;
        run.endMonth();
        if (repaid) {
            outcome.paidOffMonth = month;
            break;
        }
    }
    outcome.interest = run.totals().interest;
    outcome.paid = run.totals().payments;
    outcome.stillOwed = outcome.paidOffMonth > 0 ? 0.0 : run.balance();
    return outcome;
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
    const double cents = amount * 100.0;
    if (cents >= 9.0e18) {
        return std::numeric_limits<std::int64_t>::max();
    }
    // Rounded up as std::ceil does, without its library call, which a month of
    // the budget would make for every loan: the conversion drops the fraction
    // towards 0, exactly.
    const auto whole = static_cast<std::int64_t>(cents);
    return static_cast<double>(whole) < cents ? whole + 1 : whole;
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
    std::vector<char> done;             // the loans that are repaid or past their terms; empty: not known
    std::vector<std::size_t> rest;      // smallest balance first: the loans not yet given, in order
    // Smallest balance first: the loan that owes least, first in list order, when
    // the run knows it; past the end when not.
    std::size_t smallest = std::numeric_limits<std::size_t>::max();
    // In proportion: what the loans owing owe, added up in list order; below 0 when not known.
    double totalOwed = -1.0;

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
    // A loan that is done (or, without that record, owes nothing after its own
    // payment) takes nothing again: the loans ahead of the first still running are
    // passed by. A loan whose month 1 is still to come owes nothing yet but is not done.
    const auto finished = [&](std::size_t i) {
        return space.done.empty() ? owed[i] <= 0.0 : space.done[i] != 0;
    };
    while (space.rateStart < space.rateOrder.size() && finished(space.rateOrder[space.rateStart])) {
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
    // A month's budget mostly goes to one or two loans: those are found by a look
    // over the loans each; when it reaches further, the rest are put in order once.
    constexpr int kLooks = 4;
    const std::size_t none = owed.size();
    for (int look = 0; look < kLooks && cents > 0; ++look) {
        // The first, when the run found it as it worked out what each owes.
        std::size_t best = look == 0 ? space.smallest : none;
        if (best >= none) {
            best = none;
            for (const std::size_t i : space.owing) {
                if (space.shares[i] == 0 && (best == none || owed[i] < owed[best])) {
                    best = i;
                }
            }
        }
        if (best == none) {
            return;
        }
        const std::int64_t take = std::min(cents, centsUp(owed[best]));
        space.give(best, take);
        cents -= take;
    }
    if (cents <= 0) {
        return;
    }
    // space.owing is in list order, so equal balances stay in list order.
    space.rest.clear();
    for (const std::size_t i : space.owing) {
        if (space.shares[i] == 0) {
            space.rest.push_back(i);
        }
    }
    std::stable_sort(space.rest.begin(), space.rest.end(),
                     [&](std::size_t a, std::size_t b) { return owed[a] < owed[b]; });
    for (std::size_t k = 0; k < space.rest.size() && cents > 0; ++k) {
        const std::int64_t take = std::min(cents, centsUp(owed[space.rest[k]]));
        space.give(space.rest[k], take);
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
    bool first = true;
    while (cents > 0) {
        // The first total is the run's, when it added up what each owes as it went.
        double total = first && space.totalOwed >= 0.0 ? space.totalOwed : 0.0;
        if (!(first && space.totalOwed >= 0.0)) {
            for (std::size_t k = 0; k < m; ++k) {
                if (space.open[k]) {
                    total += owed[space.owing[k]];
                }
            }
        }
        first = false;
        if (!(total > 0.0)) {
            return;
        }
        std::int64_t given = 0;
        for (std::size_t k = 0; k < m; ++k) {
            space.part[k] = 0;
            if (!space.open[k]) {
                continue;
            }
            // The share is at least 0, so the conversion rounds it down as std::floor would.
            space.part[k] =
                static_cast<std::int64_t>(static_cast<double>(cents) * (owed[space.owing[k]] / total));
            given += space.part[k];
        }
        // The cents left by rounding, one each to the first loans, in the same
        // pass as the caps.
        std::int64_t left = cents - given;
        std::int64_t over = 0;
        for (std::size_t k = 0; k < m; ++k) {
            if (!space.open[k]) {
                continue;
            }
            if (left > 0) {
                ++space.part[k];
                --left;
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
        cents = over + left;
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

// The month of the run each loan's month 1 is, less one: all 0 unless every
// plan has a start, then calendar months from the earliest, whose first day goes
// into firstMonth.
std::vector<int> monthOffsets(const std::vector<PortfolioLoan>& loans, QDate* firstMonth)
{
    const std::size_t n = loans.size();
    bool calendar = n > 0;
    int first = std::numeric_limits<int>::max();
    for (const PortfolioLoan& loan : loans) {
        calendar = calendar && loan.plan.start.isValid();
        if (calendar) {
            first = std::min(first, monthIndex(loan.plan.start));
        }
    }
    std::vector<int> offset(n, 0);
    *firstMonth = QDate();
    if (calendar) {
        for (std::size_t i = 0; i < n; ++i) {
            offset[i] = monthIndex(loans[i].plan.start) - first;
        }
        *firstMonth = QDate(first / 12, first % 12 + 1, 1);
    }
    return offset;
}

// A run's totals from its loans' outcomes, in list order.
void addUp(PortfolioRun& run, const std::vector<int>& offset)
{
    bool allRepaid = true;
    run.interest = 0.0;
    run.lastPaidOffMonth = 0;
    for (std::size_t i = 0; i < run.loans.size(); ++i) {
        const LoanOutcome& outcome = run.loans[i];
        run.interest = addShown(run.interest, outcome.interest);
        if (outcome.paidOffMonth > 0) {
            run.lastPaidOffMonth = std::max(run.lastPaidOffMonth, outcome.paidOffMonth + offset[i]);
        } else if (outcome.stillOwed > 0.0) {
            allRepaid = false;
        }
    }
    if (!allRepaid) {
        run.lastPaidOffMonth = 0;
    }
}

// A row's figures from its loan run alone: what the loan costs and what its
// plan's extras save, and, where the plan has a start and today is known, what
// is owed and paid now and at what rate. The outcome of the run is returned.
LoanOutcome rowFigures(const PortfolioLoan& loan, const QDate& today, PortfolioRow& row)
{
    const int now =
        row.start.isValid() && today.isValid() ? monthIndex(today) - monthIndex(row.start) + 1 : 0;
    MonthNow figuresNow;
    LoanOutcome outcome = runAlone(loan, now, &figuresNow);
    row.paidOffMonth = outcome.paidOffMonth;
    row.stillOwed = outcome.stillOwed;
    row.interest = outcome.interest;
    if (!loan.plan.extras.empty()) {
        PortfolioLoan plain = loan;
        plain.plan.extras.clear();
        row.interestSaved = shownDifference(runAlone(plain).interest, row.interest);
    }
    if (row.start.isValid() && today.isValid()) {
        row.owedNowKnown = true;
        // Before month 1 the whole loan is owed and its payment is the one it
        // will make; past the term only what the run left, and nothing is paid
        // any more.
        if (now <= 1) {
            row.owedNow = loan.loanAmount;
        } else if (now <= loan.termMonths) {
            row.owedNow = figuresNow.balance;
            row.payment = figuresNow.payment;
        } else {
            row.owedNow = outcome.stillOwed;
            row.payment = 0.0;
        }
        for (const RateChange& change : loan.plan.rates) {
            if (change.fromMonth <= now) {
                row.rateNow = change.rate;
            }
        }
    }
    return outcome;
}

// The totals over the rows whose loans run, rowOfLoan giving each loan's row.
PortfolioTotals totalsOf(const std::vector<PortfolioRow>& rows, const std::vector<std::size_t>& rowOfLoan)
{
    PortfolioTotals totals;
    bool allRepaid = true;
    bool allStart = !rowOfLoan.empty();
    QDate lastDate;
    for (const std::size_t r : rowOfLoan) {
        const PortfolioRow& row = rows[r];
        totals.payments = addShown(totals.payments, row.payment);
        totals.interest = addShown(totals.interest, row.interest);
        totals.interestSaved = addShown(totals.interestSaved, row.interestSaved);
        if (row.owedNowKnown) {
            totals.owedNow = addShown(totals.owedNow, row.owedNow);
            ++totals.rowsOwedNow;
        }
        ++totals.rowsCounted;
        allStart = allStart && row.start.isValid();
        if (row.paidOffMonth > 0) {
            totals.lastPaidOffMonth = std::max(totals.lastPaidOffMonth, row.paidOffMonth);
            if (row.start.isValid()) {
                lastDate = std::max(lastDate, row.monthDate(row.paidOffMonth));
            }
        } else if (row.stillOwed > 0.0) {
            allRepaid = false;
        }
    }
    if (!allRepaid) {
        totals.lastPaidOffMonth = 0;
    } else if (allStart) {
        totals.lastPaidOffDate = lastDate;
    }
    return totals;
}

} // namespace

namespace {

// The row's contract figures, as the overview's Contract block gives them.
void contractOfRow(const PortfolioLoan& loan, const Plan& plan, PortfolioRow& row)
{
    if (!plan.hasContractTerms()) {
        return;
    }
    const LoanPlan& run = loan.plan;
    const ScheduleRun contract(loan.loanAmount, loan.monthlyRate, loan.payment, loan.termMonths, false,
                               run.rates, run.terms.contract());
    try {
        if (plan.fixedUntil > 0) {
            row.fixedUntil = plan.fixedUntil;
            row.owedAtFixedEnd =
                owedAfterMonth(ScheduleRun(loan.loanAmount, loan.monthlyRate, loan.payment, loan.termMonths,
                                           run.afterExtra == AfterExtra::LowerPayment, run.rates, run.terms),
                               plan.fixedUntil, run.extras);
        }
    } catch (const Error&) {
        row.owedAtFixedEnd.reset();
    }
    try {
        if (loan.termMonths >= 1) {
            row.effectiveRate = effectiveAnnualRate(contract, feesOf(plan));
        }
    } catch (const Error&) {
        row.effectiveRate.reset();
    }
}

} // namespace

Portfolio readPortfolio(const PropertyList& list, const std::vector<Plan>& plans, const QDate& today,
                        const std::vector<quint64>& ids)
{
    Portfolio portfolio;
    portfolio.today = today;
    std::vector<std::size_t> rowOfLoan;
    for (int i = 0; i < list.size(); ++i) {
        const PropertyRow& property = list[i];
        if (property.name().isEmpty()) {
            continue;
        }
        PortfolioRow row;
        row.listIndex = i;
        row.id = static_cast<std::size_t>(i) < ids.size() ? ids[static_cast<std::size_t>(i)] : 0;
        row.name = property.name();
        PortfolioLoan loan;
        loan.id = row.id;
        static const Plan none;
        const Plan& plan =
            static_cast<std::size_t>(i) < plans.size() ? plans[static_cast<std::size_t>(i)] : none;
        if (readLoan(property, i, plan, &loan, &row.message) &&
            (static_cast<std::size_t>(i) >= plans.size() ||
             readPlan(plans[static_cast<std::size_t>(i)], loan.termMonths, &loan.plan, &row.message))) {
            row.loanAmount = loan.loanAmount;
            row.ratePercent = loan.ratePercent;
            row.rateNow = loan.ratePercent;
            row.payment = loan.payment;
            row.paymentCalculated = loan.paymentCalculated;
            row.termMonths = loan.termMonths;
            row.start = loan.plan.start;
            // Each loan alone first: one whose figures overflow shows why and
            // takes no part in the rest.
            try {
                contractOfRow(loan, plan, row);
                const LoanOutcome outcome = rowFigures(loan, today, row);
                rowOfLoan.push_back(portfolio.rows.size());
                portfolio.loans.push_back(std::move(loan));
                portfolio.withoutBudget.loans.push_back(outcome);
            } catch (const Error& error) {
                row.message = error.message();
            }
        }
        portfolio.rows.push_back(std::move(row));
    }

    // The loans each alone, as runPortfolio runs them without a budget.
    PortfolioRun& alone = portfolio.withoutBudget;
    const std::vector<int> offset = monthOffsets(portfolio.loans, &alone.firstMonth);
    for (std::size_t i = 0; i < portfolio.loans.size(); ++i) {
        alone.months = std::max(alone.months, offset[i] + portfolio.loans[i].termMonths);
    }
    addUp(alone, offset);
    portfolio.totals = totalsOf(portfolio.rows, rowOfLoan);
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

// Each loan alone, as a run without a budget that keeps no month has them: the
// loans do not meet.
PortfolioRun runEachAlone(const std::vector<PortfolioLoan>& loans)
{
    PortfolioRun result;
    result.loans.resize(loans.size());
    const std::vector<int> offset = monthOffsets(loans, &result.firstMonth);
    for (std::size_t i = 0; i < loans.size(); ++i) {
        result.loans[i] = runAlone(loans[i]);
        result.months = std::max(result.months, offset[i] + loans[i].termMonths);
    }
    addUp(result, offset);
    return result;
}

// The loans' months side by side: each loan's own schedule run, whether it still
// runs, what the budget adds to it, and what the run keeps of its months.
class PortfolioRunner {
public:
    PortfolioRunner(const std::vector<PortfolioLoan>& loans, bool keepMonths);

    // Without a budget the loans do not meet: each runs alone, one after the
    // other, its months kept.
    void runInTurn()
    {
        for (std::size_t i = 0; i < m_lanes.size(); ++i) {
            Lane& lane = m_lanes[i];
            for (int month = 1; month <= lane.term && lane.active; ++month) {
                lane.run.beginMonth();
                endMonth(i, lane, month, extraOf(*lane.extras, month));
            }
        }
    }

    // Month by month over the loans not yet done, the budget shared among those
    // that still owe after their plan's extras.
    void runWithBudget(const Budget& budget);

    // The loans' outcomes and the run's totals.
    PortfolioRun finish();

private:
    // One loan in the run: its schedule and what the run follows of it, kept
    // together, so that a loan's month reads and writes one place.
    struct Lane {
        Lane(const PortfolioLoan& loan, int monthOffset)
            : run(loan.loanAmount, loan.monthlyRate, loan.payment, loan.termMonths,
                  loan.plan.afterExtra == AfterExtra::LowerPayment, loan.plan.rates, loan.plan.terms),
              extras(&loan.plan.extras), offset(monthOffset), term(loan.termMonths), regular(loan.payment),
              hasPlan(!loan.plan.extras.empty())
        {
        }
        ScheduleRun run;
        const MonthExtras* extras; // the plan's
        int offset;                // the month of the run before the loan's month 1
        int term;
        // The loan's month begun and not yet ended (0: none), and the extra it
        // ends with, its plan's and the budget's: a loan's month is ended when its
        // next begins, in the same pass over the loans.
        int begun = 0;
        double pending = 0.0;
        // The payment as it stood before a last month lowered it.
        double regular;
        // The payment made before a plan's extra first lowered it.
        double beforeLowering = 0.0;
        bool hasPlan;
        bool active = true;
        bool lowered = false;
        // Where the run keeps the loan's balances, when it keeps its months.
        double* balances = nullptr;
    };

    // The rest of a loan's month once its payment is made: the extra applied, the
    // month ended, and the loan done once repaid or at the end of its term. month
    // is the loan's own.
    void endMonth(std::size_t i, Lane& lane, int month, double extra)
    {
        ScheduleRun& run = lane.run;
        if (extra != 0.0) {
            run.applyExtra(extra);
        }
        const MonthFigures& m = run.month();
        if (lane.balances && m.counted()) {
            const auto at = static_cast<std::size_t>(month + lane.offset - 1);
            lane.balances[at] = m.balance;
            m_result.paidEachMonth[at] += m.payment + m.extra;
        }
        const bool repaid = m.counted() && m.balance - m.capital <= 0.0;
        const double payment = m.payment;
        const double inForce = run.payment();
        run.endMonth();
        if (repaid) {
            m_result.loans[i].paidOffMonth = month;
            done(i, lane);
            // A lowered loan hands on the payment it made before its first
            // lowering, the rest of which it has handed on month by month.
            m_carried += centsNearest(lane.lowered ? lane.beforeLowering : lane.regular);
        } else {
            lane.regular = payment;
            if (!lane.lowered && run.payment() != inForce) {
                // The plan's lower payment after an extra, for the first time.
                lane.lowered = true;
                lane.beforeLowering = inForce;
            }
            if (month >= lane.term) {
                done(i, lane);
            }
        }
    }

    // A loan repaid or at the end of its term takes no part in the months after.
    void done(std::size_t i, Lane& lane)
    {
        lane.active = false;
        if (!m_space.done.empty()) {
            m_space.done[i] = 1;
        }
    }

    void endBegun(std::size_t i, Lane& lane)
    {
        if (lane.begun > 0) {
            endMonth(i, lane, lane.begun, lane.pending);
            lane.begun = 0;
        }
    }

    void prepareBudget(const Budget& budget);
    // Ends each live loan's month before at and begins its month at: what it
    // still owes after its plan's extra, the loans that owe, and those done
    // counted out of m_liveCount.
    void beginMonths(int at);
    // The month's budget shared among the loans that still owe.
    void shareMonth(const Budget& budget);

    const bool m_keepMonths;
    PortfolioRun m_result;
    std::vector<int> m_offset;
    std::vector<Lane> m_lanes;
    bool m_rateChanges = false;
    std::int64_t m_carried = 0; // the regular payments of the loans repaid in earlier months, in cents
    std::int64_t m_freed = 0;   // what the lowered payments free in the month begun, in cents
    ShareSpace m_space;

    // The budget's run.
    std::vector<double> m_owed;
    std::vector<double> m_rates;
    std::size_t m_liveCount = 0; // the loans not yet done
    bool m_followRates = false;  // highest rate first over loans whose rates change
    bool m_bySmallest = false;
    bool m_inProportion = false;
};

PortfolioRunner::PortfolioRunner(const std::vector<PortfolioLoan>& loans, bool keepMonths)
    : m_keepMonths(keepMonths)
{
    const std::size_t n = loans.size();
    m_result.loans.resize(n);
    m_offset = monthOffsets(loans, &m_result.firstMonth);
    m_lanes.reserve(n);
    int horizon = 0;
    for (std::size_t i = 0; i < n; ++i) {
        m_lanes.emplace_back(loans[i], m_offset[i]);
        horizon = std::max(horizon, m_offset[i] + loans[i].termMonths);
        m_rateChanges = m_rateChanges || !loans[i].plan.rates.empty();
    }
    m_result.months = horizon;
    if (keepMonths) {
        const auto months = static_cast<std::size_t>(std::max(horizon, 0));
        m_result.balances.assign(n, std::vector<double>(months, 0.0));
        m_result.paidEachMonth.assign(months, 0.0);
        for (std::size_t i = 0; i < n; ++i) {
            m_lanes[i].balances = m_result.balances[i].data();
        }
    }
}

void PortfolioRunner::prepareBudget(const Budget& budget)
{
    const std::size_t n = m_lanes.size();
    m_owed.assign(n, 0.0);
    m_rates.assign(n, 0.0);
    const bool byRates = budget.strategy == BudgetStrategy::HighestRateFirst;
    if (byRates) {
        for (std::size_t i = 0; i < n; ++i) {
            m_rates[i] = m_lanes[i].run.monthlyRate();
        }
        m_space.rateOrder = byRate(m_rates);
        m_space.done.assign(n, 0);
    }
    m_followRates = byRates && m_rateChanges;
    m_liveCount = n;
    m_bySmallest = budget.strategy == BudgetStrategy::SmallestBalanceFirst;
    m_inProportion = budget.strategy == BudgetStrategy::InProportion;
}

void PortfolioRunner::runWithBudget(const Budget& budget)
{
    prepareBudget(budget);
    for (int at = 1; at <= m_result.months && m_liveCount > 0; ++at) {
        beginMonths(at);
        shareMonth(budget);
    }
    for (std::size_t i = 0; i < m_lanes.size(); ++i) {
        endBegun(i, m_lanes[i]);
    }
}

void PortfolioRunner::beginMonths(int at)
{
    const std::size_t n = m_lanes.size();
    // What the pass reads and writes for every loan, held here: the loans' own
    // months in between may not move it.
    const bool followRates = m_followRates;
    const bool bySmallest = m_bySmallest;
    const bool inProportion = m_inProportion;
    double* const owed = m_owed.data();
    m_space.owing.resize(n); // at most every loan owes
    std::size_t* const owing = m_space.owing.data();
    std::size_t owingCount = 0;
    std::size_t smallest = n;
    double totalOwed = 0.0;
    bool ratesMoved = false;
    m_freed = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Lane& lane = m_lanes[i];
        if (!lane.active) {
            continue; // done in an earlier month: it owes nothing, and no month of it is begun
        }
        endBegun(i, lane);
        const int month = at - lane.offset;
        if (!lane.active || month > lane.term) {
            lane.active = false;
            owed[i] = 0.0;
            --m_liveCount;
            continue;
        }
        if (month < 1) {
            owed[i] = 0.0; // not started yet
            continue;
        }
        ScheduleRun& run = lane.run;
        const double inForce = run.payment();
        run.beginMonth();
        lane.begun = month;
        if (lane.lowered) {
            // What the lower payment frees this month: the payment before the
            // first lowering less the one in force now (in the month whose payment
            // clears the loan, the one in force before it was cut to what is left).
            const MonthFigures& m = run.month();
            const bool clears = m.counted() && m.balance - m.capital <= 0.0;
            const std::int64_t now = centsNearest(clears ? inForce : run.payment());
            m_freed += std::max<std::int64_t>(0, centsNearest(lane.beforeLowering) - now);
        }
        if (followRates && run.monthlyRate() != m_rates[i]) {
            m_rates[i] = run.monthlyRate();
            ratesMoved = true;
        }
        const double planned = lane.hasPlan ? extraOf(*lane.extras, month) : 0.0;
        lane.pending = planned;
        const double stillOwed = owedAfter(run, planned);
        owed[i] = stillOwed;
        if (stillOwed > 0.0) {
            owing[owingCount++] = i;
            if (bySmallest && (smallest >= n || stillOwed < owed[smallest])) {
                smallest = i;
            }
            if (inProportion) {
                totalOwed += stillOwed;
            }
        }
    }
    m_space.owing.resize(owingCount);
    m_space.smallest = smallest;
    m_space.totalOwed = inProportion ? totalOwed : -1.0;
    if (ratesMoved) {
        // Highest rate first goes by the rates in force this month.
        m_space.rateOrder = byRate(m_rates);
        m_space.rateStart = 0;
    }
}

void PortfolioRunner::shareMonth(const Budget& budget)
{
    const std::int64_t cents = budget.centsPerMonth + (budget.addRepaidPayments ? m_carried + m_freed : 0);
    if (m_space.owing.empty() || cents <= 0) {
        return;
    }
    shareInto(cents, budget.strategy, m_owed, m_space);
    for (const std::size_t i : m_space.given) {
        const std::int64_t share = m_space.shares[i];
        Lane& lane = m_lanes[i];
        // Most months no plan extra is pending: the share alone, as addCents gives it.
        lane.pending =
            lane.pending == 0.0 ? static_cast<double>(share) / 100.0 : addCents(lane.pending, share);
        if (m_keepMonths) {
            MonthCents& kept = m_result.loans[i].budgetCents;
            if (kept.empty()) {
                // A loan the budget reaches mostly gets some every month from
                // then on: room for the rest of its term at once.
                const int monthsLeft = lane.term - lane.begun + 1;
                kept.reserve(static_cast<std::size_t>(monthsLeft));
            }
            kept.emplace_back(lane.begun, share);
        }
    }
}

PortfolioRun PortfolioRunner::finish()
{
    for (std::size_t i = 0; i < m_lanes.size(); ++i) {
        LoanOutcome& outcome = m_result.loans[i];
        const ScheduleRun& run = m_lanes[i].run;
        outcome.interest = run.totals().interest;
        outcome.paid = run.totals().payments;
        outcome.stillOwed = outcome.paidOffMonth > 0 ? 0.0 : run.balance();
    }
    addUp(m_result, m_offset);
    return std::move(m_result);
}

} // namespace

PortfolioRun runPortfolio(const std::vector<PortfolioLoan>& loans, const Budget* budget, bool keepMonths)
{
    const bool spread = budget && (budget->centsPerMonth > 0 || budget->addRepaidPayments);
    if (!spread && !keepMonths) {
        return runEachAlone(loans);
    }
    PortfolioRunner runner(loans, keepMonths);
    if (spread) {
        runner.runWithBudget(*budget);
    } else {
        runner.runInTurn();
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
                             shownDifference(withoutBudget.interest, known.run->interest)});
            continue;
        }
        const Budget budget{centsPerMonth, strategy, addRepaidPayments};
        const PortfolioRun run = runPortfolio(loans, &budget);
        ranks.push_back({strategy, run.lastPaidOffMonth, run.interest,
                         shownDifference(withoutBudget.interest, run.interest)});
    }
    std::stable_sort(ranks.begin(), ranks.end(), [](const StrategyRank& a, const StrategyRank& b) {
        return a.interestSaved > b.interestSaved;
    });
    return ranks;
}

double addCents(double extra, std::int64_t cents)
{
    if (cents == 0) {
        return extra;
    }
    if (extra == 0.0) {
        return static_cast<double>(cents) / 100.0;
    }
    const double whole = std::round(extra * 100.0);
    if (whole / 100.0 == extra) {
        return (whole + static_cast<double>(cents)) / 100.0;
    }
    return extra + static_cast<double>(cents) / 100.0;
}

std::vector<PlanAddition> planAdditions(const std::vector<PortfolioLoan>& loans, const PortfolioRun& run)
{
    std::vector<PlanAddition> additions;
    for (std::size_t i = 0; i < loans.size() && i < run.loans.size(); ++i) {
        if (!run.loans[i].budgetCents.empty()) {
            additions.push_back({loans[i].id, run.loans[i].budgetCents});
        }
    }
    return additions;
}

std::int64_t centsOf(const MonthCents& cents, int month)
{
    const auto found =
        std::lower_bound(cents.begin(), cents.end(), month,
                         [](const std::pair<int, std::int64_t>& c, int m) { return c.first < m; });
    return found != cents.end() && found->first == month ? found->second : 0;
}

Plan withBudgetExtras(Plan plan, const MonthCents& cents)
{
    for (const auto& [month, added] : cents) {
        if (added <= 0) {
            continue;
        }
        // On top of the month's extra as the run had it, a recurring extra's
        // amount included: the sum is the month's one-off extra from now on.
        const MonthExtra kept = extraOfMonth(plan, month);
        if (kept.oneOff && !kept.oneOff->value) {
            // Not a number: such a plan's loan is not run (the row says why), so
            // no budget reaches it; the text stays as typed.
            continue;
        }
        const double extra = kept.value().value_or(0.0);
        plan.extras[month] = Extra::of(addCents(extra, added));
    }
    return plan;
}

QString strategyName(BudgetStrategy strategy)
{
    switch (strategy) {
    case BudgetStrategy::HighestRateFirst:
        return loan::tr("Highest rate first");
    case BudgetStrategy::SmallestBalanceFirst:
        return loan::tr("Smallest balance first");
    case BudgetStrategy::InProportion:
        return loan::tr("In proportion to the balances");
    }
    return {};
}

} // namespace quillmere::loan
