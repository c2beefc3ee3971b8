// The portfolio: 1,000 properties of 360 months, each strategy of the extra
// budget as the window runs it, against their level-payment schedules alone, and
// the window's first paint of 1,000 rows.

#include "portfoliocase.h"

#include "benchsupport.h"
#include "figures.h"

#include "loan/loanmath.h"
#include "loan/portfolio.h"
#include "mainwindow/form1.h"
#include "report/overviewwindow.h"
#include "report/portfoliowindow.h"

#include <QChartView>
#include <QTableView>

#include <benchmark/benchmark.h>

namespace quillmere::bench {

namespace {

// The floor and the budget runs both work on the loans portfolioList writes, so a change here
// moves both sides of their ratios. The labels in verdicts.cpp spell out 1,000 and have to change
// with it.
constexpr int kProperties = 1000;

// With manual time the library reads no clock of its own: it adds up what each iteration passes to
// SetIterationTime. Opening and closing windows can therefore happen inside an iteration without
// being counted.
benchmark::internal::Benchmark* timed(benchmark::internal::Benchmark* b)
{
    return b->UseManualTime()->Unit(benchmark::kMillisecond);
}

// Gives milliseconds, the unit the Once functions return; SetIterationTime takes seconds, hence
// the division by 1e3 in its callers.
double msSince(Clock::time_point start)
{
    return secondsBetween(start, Clock::now()) * 1e3;
}

// The floor, in the suite.
void levelSchedules(benchmark::State& state)
{
    // The list is built and parsed once, before the loop, and the runs take it by const reference,
    // so every iteration starts from the same loans.
    const std::vector<loan::PortfolioLoan> loans = portfolioLoans();
    for (auto _ : state)
        state.SetIterationTime(plainSchedulesOnce(loans) / 1e3);
}

// Each strategy as the window runs it, in the suite.
void budget(benchmark::State& state, loan::BudgetStrategy strategy)
{
    const std::vector<loan::PortfolioLoan> loans = portfolioLoans();
    for (auto _ : state)
        state.SetIterationTime(budgetStrategyOnce(loans, strategy) / 1e3);
}

// Portfolio… over 1,000 properties: from the command until the table and both
// charts are painted.
void firstPaint(benchmark::State& state)
{
    // The list on disk outlives all iterations, while portfolioPaintOnce opens and closes a window
    // of its own each time, so each paint is a first one.
    ProgramDir dir;
    dir.writeProperties(portfolioList());
    for (auto _ : state) {
        const double ms = portfolioPaintOnce(dir);
        // A negative time means no paint came. The error ends up in this figure's row of the
        // closing table in place of a time.
        if (ms < 0) {
            state.SkipWithError("the portfolio was never painted");
            break;
        }
        state.SetIterationTime(ms / 1e3);
    }
}

} // namespace

QByteArray portfolioList()
{
    QByteArray bytes;
    for (int i = 0; i < kProperties; ++i) {
        // Amounts rise by 750 and never repeat; rates cycle through 50 steps. Property 1 is
        // 100,000 at 2.0 %, property 1,000 is 849,250 at 2.0 + 49 * 0.1 = 6.9 %.
        const Loan loan{100000.0 + 750.0 * i, 2.0 + (i % 50) * 0.1, QStringLiteral("30"), 360};
        bytes += propertiesLine(QStringLiteral("Property %1").arg(i + 1), loan);
    }
    return bytes;
}

std::vector<loan::PortfolioLoan> portfolioLoans()
{
    PropertyList list;
    for (const QByteArray& line : portfolioList().split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split('\t');
        // An empty piece left by a closing line break splits into a single empty field and is
        // dropped here. The check also covers the indexing below, as long as kFieldCount is no
        // more than five.
        if (fields.size() < 5)
            continue;
        PropertyRow row;
        for (int f = 0; f < PropertyRow::kFieldCount; ++f)
            row.fields[static_cast<std::size_t>(f)] = QString::fromUtf8(fields[f]);
        list.append(row);
    }
    return loan::readPortfolio(list).loans;
}

double plainSchedulesOnce(const std::vector<loan::PortfolioLoan>& loans)
{
    const auto start = Clock::now();
    double interest = 0.0;
    for (const loan::PortfolioLoan& l : loans) {
        loan::ScheduleRun run(l.loanAmount, l.monthlyRate, l.payment, l.termMonths);
        for (int m = 0; m < l.termMonths; ++m)
            run.step();
        interest += run.totals().interest;
    }
    // The summed interest is the only result of the loops; handing it over here keeps the compiler
    // from dropping the schedules as unused work.
    benchmark::DoNotOptimize(interest);
    return msSince(start);
}

double budgetStrategyOnce(const std::vector<loan::PortfolioLoan>& loans, loan::BudgetStrategy strategy)
{
    const loan::Budget b{50000, strategy, true};
    const auto start = Clock::now();
    const loan::PortfolioRun run = loan::runPortfolio(loans, &b, true);
    // The clock is read before the result is looked at, so only runPortfolio is timed.
    const double ms = msSince(start);
    benchmark::DoNotOptimize(run.interest);
    return run.loans.size() == loans.size() ? ms : -1;
}

double portfolioPaintOnce(const ProgramDir& dir)
{
    RecordingFeedback feedback;
    std::unique_ptr<Form1> window = openWindow(dir, feedback);
    const auto start = Clock::now();
    window->showPortfolio();
    PortfolioWindow* portfolio = window->portfolioWindow();
    PaintWatch table(portfolio->table()->viewport());
    PaintWatch balance(portfolio->balanceChart()->viewport());
    PaintWatch paid(portfolio->paidChart()->viewport());
    // Waiting for one view runs the event loop, in which the others may be painted too. Asking
    // painted() first avoids waiting for a second paint that may not come. The first wait that
    // fails ends the chain.
    const bool painted = (table.painted() || waitForPaint(table)) &&
                         (balance.painted() || waitForPaint(balance)) &&
                         (paid.painted() || waitForPaint(paid));
    // Taken before the window is torn down, so closing it and settling stay out of the figure.
    const double ms = msSince(start);
    window.reset();
    settle();
    return painted ? ms : -1;
}

double overviewPaintOnce(const ProgramDir& dir)
{
    RecordingFeedback feedback;
    std::unique_ptr<Form1> window = openWindow(dir, feedback);
    window->cmdExpand_Click();
    // Lets the events that Expand left behind run out before the clock starts, so that they do not
    // count towards the overview.
    settle();
    const auto start = Clock::now();
    window->showOverview();
    OverviewWindow* overview = window->overviewWindow();
    PaintWatch balance(overview->balanceChart()->viewport());
    PaintWatch years(overview->yearChart()->viewport());
    const bool painted = waitForPaint(balance) && (years.painted() || waitForPaint(years));
    const double ms = msSince(start);
    window.reset();
    settle();
    return painted && feedback.firstComplaint().empty() ? ms : -1;
}

// printVerdicts finds results by these same name constants, so a figure registered under another
// name shows as not run. The iteration counts are fixed, which keeps the library from choosing its
// own.
void registerPortfolioFigures()
{
    timed(benchmark::RegisterBenchmark(name::kPortfolioFloor, levelSchedules))->Iterations(10);
    timed(benchmark::RegisterBenchmark(name::kPortfolioBudget, [](benchmark::State& s) {
        budget(s, loan::BudgetStrategy::HighestRateFirst);
    }))->Iterations(10);
    timed(benchmark::RegisterBenchmark(name::kPortfolioBudgetBalance, [](benchmark::State& s) {
        budget(s, loan::BudgetStrategy::SmallestBalanceFirst);
    }))->Iterations(10);
    timed(benchmark::RegisterBenchmark(name::kPortfolioBudgetProportion, [](benchmark::State& s) {
        budget(s, loan::BudgetStrategy::InProportion);
    }))->Iterations(10);
    timed(benchmark::RegisterBenchmark(name::kPortfolioPaint, firstPaint))->Iterations(5);
}

} // namespace quillmere::bench
