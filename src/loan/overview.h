#pragma once

#include "loan/loancommands.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace quillmere::loan {

// The figures of a schedule in one view: when the loan is paid off, and what the
// extra repayments save against the same loan run without any extra.
struct OverviewFigures {
    // The regular payments of some months: the first one's, the lowest and the
    // highest. The month whose payment clears the loan pays what is left and
    // counts only when it is the only month.
    struct Payments {
        double first = 0.0;
        double lowest = 0.0;
        double highest = 0.0;
        bool vary() const { return lowest != highest; }
    };

    int termMonths = 0;
    int monthsRun = 0;      // months the schedule went through
    int paidOffMonth = 0;   // the month whose repayment clears the loan; 0 when none does
    double stillOwed = 0.0; // owed after the last month, when no month clears the loan
    double totalInterest = 0.0;
    double extrasTotal = 0.0;
    double totalPaid = 0.0; // regular payments and extras together

    // The same loan over the same months without any extra. Empty when that run
    // cannot be computed (its balance overflows where the extras kept it in range).
    struct Baseline {
        int paidOffMonth = 0; // 0 when no month clears the loan
        double stillOwed = 0.0;
        double totalInterest = 0.0;
    };
    std::optional<Baseline> baseline;

    // The calendar month of month 1, or none.
    QDate start;
    // Each rate the schedule ran at, when a rate change came within its months:
    // its months, its payment and what is owed when it ends, with the extras and
    // without them (none when the run without extras cannot be computed).
    struct RatePeriod {
        int fromMonth = 0;
        int toMonth = 0;
        double rate = 0.0;    // percent
        double payment = 0.0; // of its first month
        double owedAfter = 0.0;
        std::optional<double> owedAfterWithoutExtras;
        Payments payments = {};
    };
    std::vector<RatePeriod> ratePeriods;
    // The payments of the whole run: a lower payment after each extra makes them vary.
    Payments payments;
    // The last month, when it pays more than the month before by more than the
    // rounding of the payment to cents can leave (a cent a month): the payment did
    // not repay the loan within its term. Month 0: none.
    int finalMonth = 0;
    double finalPayment = 0.0;

    bool paidOff() const { return paidOffMonth > 0; }
    // Months the extras save: the baseline's last month less the schedule's. A
    // baseline that is not paid off within the months run saves at least that many.
    std::optional<int> monthsSaved() const;
    bool monthsSavedIsLowerBound() const { return baseline && baseline->paidOffMonth == 0; }
    // The baseline's interest less the schedule's, each to the cent as shown.
    std::optional<double> interestSaved() const;
};

// The month whose repayment clears the loan, or 0.
int paidOffMonth(const std::vector<MonthFigures>& months);

// The same loan as the record's, over as many months, without any extra, computed
// with the same arithmetic. Throws ArithmeticError when that run overflows.
std::vector<MonthFigures> baselineMonths(const Schedule& record, ScheduleTotals* totals = nullptr,
                                         double* balanceAfter = nullptr);

OverviewFigures overviewFigures(const Schedule& record);

// Interest and capital (extras included) of each year of the schedule, each the
// sum of its months' figures as the schedule shows them, to the cent. Without a
// start month, years count from 1, twelve months to a year, the last year possibly
// shorter. With one (the calendar month of month 1), they are calendar years: the
// first runs from the start month to December, the last ends with the last month
// that owes something: the months after the loan is repaid have no year.
struct YearFigures {
    int year = 0; // 1, 2, … or the calendar year
    double interest = 0.0;
    double capital = 0.0;
};
std::vector<YearFigures> yearlyFigures(const std::vector<MonthFigures>& months, const QDate& start = {});

// The figures as the overview window and the printed schedule show them, one
// label and its value to a line, amounts in the user's locale.
struct OverviewLine {
    QString label;
    QString value;
};
QList<OverviewLine> overviewLines(const OverviewFigures& figures);

} // namespace quillmere::loan
