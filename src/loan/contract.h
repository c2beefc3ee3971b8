#pragma once

#include "loan/allowance.h"
#include "loan/loancommands.h"
#include "loan/overview.h"
#include "loan/portfolio.h"

#include <QDate>
#include <QList>
#include <QString>

#include <map>
#include <optional>

// A loan's contract as the bank states it, beside its schedule: the rate and
// the initial repayment, what is owed when the fixed rate ends, the yearly
// allowance for extras and the years over it, the effective annual rate.

namespace quillmere::loan {

struct ContractFigures {
    bool any = false; // the plan states a contract term: the overview shows the block
    double ratePercent = 0.0;
    bool cents = false; // interest rounded to the cent each month
    QDate start;
    int termMonths = 0;

    // With an initial repayment rate: the payment it gives (that of the row),
    // the month in which it repays the loan without extras (0: not within the
    // longest schedule), and, when the term ends first, what its last month owes.
    std::optional<double> repaymentRate;
    double payment = 0.0;
    int repaidInMonth = 0;
    std::optional<double> owedAtTermEnd;

    // The fixed-rate period's last month (0: none) and what is owed after it,
    // with the extras and without them; none when the schedule did not reach it
    // or the run without extras cannot be computed.
    int fixedUntil = 0;
    std::optional<double> owedAtFixedEnd;
    std::optional<double> owedAtFixedEndWithoutExtras;

    // The yearly allowance: its percentage, its amount a year (of the loan
    // amount of the row), and the schedule's extras year by year against it.
    std::optional<Allowance> allowance;
    double allowanceAmount = 0.0;
    AllowanceYears allowanceYears;

    // The effective annual rate, rounded to two decimals (effectiveAnnualRate);
    // none when the contract's cash flows give none.
    std::optional<double> effectiveRate;
};

// The contract figures of a schedule as Expand made it (its plan's terms are in
// it); without withEffectiveRate the effective rate is left out, for the marks.
ContractFigures contractFigures(const Schedule& schedule, bool withEffectiveRate = true);

// The title of the overview's block of the contract's terms: "Contract".
QString contractTitle();
// The name of the balance chart's mark of the fixed rate's last month.
QString fixedRateEndName();

// The lines of the overview's "Contract" block, one label and its value to a
// line; none when the plan states no contract term.
QList<OverviewLine> contractLines(const ContractFigures& figures);

// What a year's extras make of the allowance, as the schedule's tooltip and the
// overview say it: "2027: 12,000.00 of 10,000.00 allowed, 2,000.00 over"
// (contract years: "Year 3: ...").
QString allowanceNote(const AllowanceYearFigures& year, AllowanceYear counted);

// The schedule's marks of the contract, by month, as tooltips: the month the
// fixed rate ends with, on its Balance, and each month whose extra takes its
// year over the allowance, on its Extra.
struct ContractMarks {
    int fixedUntil = 0;
    QString fixedNote;
    std::map<int, QString> allowanceNotes;
};
ContractMarks contractMarks(const ContractFigures& figures);

// The schedule's marks of the bank's figures, by month, as tooltips: on the
// Balance of the month after a statement, what the bank says against the
// schedule's own figure (statementNote); on the Payment of a month paid as
// made, that it was and what the plan would have paid.
struct BankMarks {
    std::map<int, QString> balanceNotes;
    std::map<int, QString> paymentNotes;
    bool empty() const { return balanceNotes.empty() && paymentNotes.empty(); }
};
BankMarks bankMarks(const Schedule& schedule);

// A portfolio row's contract as the overview's Contract block says it, a line
// each: "Fixed rate until: Mar 2035: then 133,640.67 owed", "Effective rate:
// 3.04 %"; the empty text when the row has neither.
QString portfolioContractNote(const PortfolioRow& row);

// The overview's lines of the bank's figures: each statement against the
// schedule's own figure ("Statement after month 120": "bank: 176,700.00, here
// 176,709.30, 9.30 less"), then each month paid as made ("Paid in month 5":
// "600.00 in place of 666.67"); none without them.
QList<OverviewLine> bankLines(const Schedule& schedule);

} // namespace quillmere::loan
