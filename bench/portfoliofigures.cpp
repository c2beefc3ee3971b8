// The portfolio: 1,000 properties of 360 months with an extra budget against
// their level-payment schedules alone, and the window's first paint of 1,000 rows.

#include "benchsupport.h"
#include "figures.h"

#include "common/cellvalue.h"
#include "loan/loancommands.h"
#include "loan/loanmath.h"
#include "loan/portfolio.h"
#include "mainwindow/form1.h"
#include "report/overviewwindow.h"
#include "report/portfoliowindow.h"

#include <QChartView>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iostream>
#include <string>

namespace quillmere::bench {

namespace {

constexpr int kProperties = 1000;

benchmark::internal::Benchmark* timed(benchmark::internal::Benchmark* b)
{
    return b->UseManualTime()->Unit(benchmark::kMillisecond);
}

// 1,000 loans of 30 years, amounts and rates spread out, each with its level
// payment as Calculate Payment writes it.
QByteArray portfolioList()
{
    QByteArray bytes;
    for (int i = 0; i < kProperties; ++i) {
        const Loan loan{100000.0 + 750.0 * i, 2.0 + (i % 50) * 0.1, QStringLiteral("30"), 360};
        bytes += propertiesLine(QStringLiteral("Property %1").arg(i + 1), loan);
    }
    return bytes;
}

std::vector<loan::PortfolioLoan> portfolioLoans()
{
    ProgramDir dir;
    PropertyList list;
    for (const QByteArray& line : portfolioList().split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split('\t');
        if (fields.size() < 5)
            continue;
        PropertyRow row;
        for (int f = 0; f < PropertyRow::kFieldCount; ++f)
            row.fields[static_cast<std::size_t>(f)] = QString::fromUtf8(fields[f]);
        list.append(row);
    }
    return loan::readPortfolio(list).loans;
}

// Each loan's level-payment schedule run alone, month by month.
void levelSchedules(benchmark::State& state)
{
    const std::vector<loan::PortfolioLoan> loans = portfolioLoans();
    for (auto _ : state) {
        const auto start = Clock::now();
        double interest = 0.0;
        for (const loan::PortfolioLoan& l : loans) {
            loan::ScheduleRun run(l.loanAmount, l.monthlyRate, l.payment, l.termMonths);
            for (int m = 0; m < l.termMonths; ++m)
                run.step();
            interest += run.totals().interest;
        }
        benchmark::DoNotOptimize(interest);
        state.SetIterationTime(secondsBetween(start, Clock::now()));
    }
}

// The budget's figures: the loans without the budget and with 500.00 a month,
// the repaid loans' payments added, for each strategy.
void budget(benchmark::State& state, loan::BudgetStrategy strategy)
{
    const std::vector<loan::PortfolioLoan> loans = portfolioLoans();
    const loan::Budget b{50000, strategy, true};
    for (auto _ : state) {
        const auto start = Clock::now();
        loan::BudgetComparison comparison;
        comparison.withoutBudget = loan::runPortfolio(loans);
        comparison.withBudget = loan::runPortfolio(loans, &b);
        benchmark::DoNotOptimize(comparison.interestSaved());
        state.SetIterationTime(secondsBetween(start, Clock::now()));
    }
}

// Portfolio… over 1,000 properties: from the command until the table and both
// charts are painted.
void firstPaint(benchmark::State& state)
{
    for (auto _ : state) {
        ProgramDir dir;
        RecordingFeedback feedback;
        dir.writeProperties(portfolioList());
        std::unique_ptr<Form1> window = openWindow(dir, feedback);
        const auto start = Clock::now();
        window->showPortfolio();
        PortfolioWindow* portfolio = window->portfolioWindow();
        PaintWatch table(portfolio->table()->viewport());
        PaintWatch balance(portfolio->balanceChart()->viewport());
        PaintWatch paid(portfolio->paidChart()->viewport());
        const bool painted = (table.painted() || waitForPaint(table)) &&
                             (balance.painted() || waitForPaint(balance)) &&
                             (paid.painted() || waitForPaint(paid));
        state.SetIterationTime(secondsBetween(start, Clock::now()));
        if (!painted) {
            state.SkipWithError("the portfolio was never painted");
            break;
        }
        settle();
    }
}

// ---- Paired rounds ----

double msSince(Clock::time_point start)
{
    return secondsBetween(start, Clock::now()) * 1e3;
}

double floorOnce(const std::vector<loan::PortfolioLoan>& loans)
{
    const auto start = Clock::now();
    double interest = 0.0;
    for (const loan::PortfolioLoan& l : loans) {
        loan::ScheduleRun run(l.loanAmount, l.monthlyRate, l.payment, l.termMonths);
        for (int m = 0; m < l.termMonths; ++m)
            run.step();
        interest += run.totals().interest;
    }
    benchmark::DoNotOptimize(interest);
    return msSince(start);
}

double budgetOnce(const std::vector<loan::PortfolioLoan>& loans, loan::BudgetStrategy strategy)
{
    const loan::Budget b{50000, strategy, true};
    const auto start = Clock::now();
    loan::BudgetComparison comparison;
    comparison.withoutBudget = loan::runPortfolio(loans);
    comparison.withBudget = loan::runPortfolio(loans, &b);
    benchmark::DoNotOptimize(comparison.interestSaved());
    return msSince(start);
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
    const bool painted = (table.painted() || waitForPaint(table)) &&
                         (balance.painted() || waitForPaint(balance)) &&
                         (paid.painted() || waitForPaint(paid));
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

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

} // namespace

int runPortfolioBudgets(int rounds)
{
    constexpr int kPairs = 9;
    const std::vector<loan::PortfolioLoan> loans = portfolioLoans();
    ProgramDir listDir;
    listDir.writeProperties(portfolioList());
    ProgramDir expandDir;
    expandDir.writeProperties(propertiesLine(QStringLiteral("Bench Street 1"), longestTerm()));
    struct Pair {
        const char* figure;
        const char* floor;
        std::function<double()> a;
        std::function<double()> b;
    };
    const std::vector<Pair> pairs{
        {"Portfolio budget, highest rate first", "level-payment schedules",
         [&] { return budgetOnce(loans, loan::BudgetStrategy::HighestRateFirst); },
         [&] {
             return floorOnce(loans);
         }},
        {"Portfolio budget, smallest balance first", "level-payment schedules",
         [&] { return budgetOnce(loans, loan::BudgetStrategy::SmallestBalanceFirst); },
         [&] {
             return floorOnce(loans);
         }},
        {"Portfolio budget, in proportion", "level-payment schedules",
         [&] { return budgetOnce(loans, loan::BudgetStrategy::InProportion); },
         [&] {
             return floorOnce(loans);
         }},
        {"Portfolio first paint, 1,000 rows", "overview first paint, 32,767 months",
         [&] { return portfolioPaintOnce(listDir); },
         [&] {
             return overviewPaintOnce(expandDir);
         }},
    };
    int missed = 0;
    for (int r = 1; r <= rounds; ++r) {
        std::cout << "\nPortfolio round " << r << ": " << kPairs
                  << " interleaved pairs each, medians in ms\n\n| figure | time | floor | floor time | ratio "
                     "(median "
                     "of pairs) | budget |\n|---|---:|---|---:|---:|---:|\n";
        for (const Pair& p : pairs) {
            p.a();
            p.b();
            std::vector<double> fa, fb, ratio;
            for (int i = 0; i < kPairs; ++i) {
                const double x = p.a();
                const double y = p.b();
                if (x < 0 || y <= 0) {
                    std::cout << "| " << p.figure << " | a run failed |\n";
                    ++missed;
                    break;
                }
                fa.push_back(x);
                fb.push_back(y);
                ratio.push_back(x / y);
            }
            if (ratio.size() != kPairs)
                continue;
            const double m = median(ratio);
            missed += m <= 3.0 ? 0 : 1;
            char line[256];
            std::snprintf(line, sizeof line, "| %s | %.2f | %s | %.2f | %.2fx | <= 3x %s |\n", p.figure,
                          median(fa), p.floor, median(fb), m, m <= 3.0 ? "met" : "MISSED");
            std::cout << line;
        }
    }
    return missed;
}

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
