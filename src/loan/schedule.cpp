#include "loan/loancommands.h"

#include "common/cellvalue.h"
#include "common/error.h"
#include "common/gridlayout.h"
#include "grid/grid.h"
#include "loan/cellinputs.h"
#include "loan/loanmath.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace quillmere {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("quillmere", text);
}

// The term in whole months, as the schedule counts them.
int monthCount(double years, const Grid& info)
{
    const double months = years * 12.0;
    const QString shownYears = shownNumber(firstPropertyText(info, InfoCol::Years));
    if (!std::isfinite(months)) {
        throw ArithmeticError(tr("The term of %1 years is too long: a schedule holds at most %2 months.")
                                  .arg(shownYears, QLocale().toString(loan::kMaxMonths)));
    }
    const double rounded = loan::roundHalfToEven(months);
    if (rounded > loan::kMaxMonths) {
        throw ArithmeticError(
            tr("The term of %1 years is too long: it makes %2 months, and a schedule holds at "
               "most %3.")
                .arg(shownYears, QLocale().toString(rounded, 'f', 0), QLocale().toString(loan::kMaxMonths)));
    }
    if (rounded < loan::kMinMonths) {
        throw ArithmeticError(
            tr("The term of %1 years is out of range: it makes %2 months, and a schedule counts "
               "no fewer than %3.")
                .arg(shownYears, QLocale().toString(rounded, 'f', 0), QLocale().toString(loan::kMinMonths)));
    }
    return static_cast<int>(rounded);
}

// The texts of one column's amounts. A column often repeats its amount from month
// to month (the payment; every figure once the loan is repaid), and the text of an
// equal amount is the same, so the last one is kept.
class AmountColumn {
public:
    const QString& text(double amount)
    {
        if (!m_valid || amount != m_amount) {
            m_text = FormatAmount(amount);
            m_amount = amount;
            m_valid = true;
        }
        return m_text;
    }

private:
    double m_amount = 0.0;
    QString m_text;
    bool m_valid = false;
};

struct MonthTexts {
    AmountColumn balance, interest, capital, payment;
};

// The row text of a month appended to the schedule: an empty field for column 0,
// then the month and its four amounts; the "Extra" column gets no field.
QString monthRowText(const loan::MonthFigures& m, MonthTexts& texts)
{
    const QString& balance = texts.balance.text(m.balance);
    const QString& interest = texts.interest.text(m.interest);
    const QString& capital = texts.capital.text(m.capital);
    const QString& payment = texts.payment.text(m.payment);
    const QString month = QString::number(m.month);
    QString row;
    row.reserve(5 + month.size() + balance.size() + interest.size() + capital.size() + payment.size());
    const QChar tab = u'\t';
    row.append(tab).append(month).append(tab).append(balance).append(tab).append(interest).append(tab);
    row.append(capital).append(tab).append(payment);
    return row;
}

void writeMonthRow(Grid& results, const loan::MonthFigures& m, MonthTexts& texts)
{
    results.setRow(m.month);
    results.setCol(ResultsCol::Month);
    results.setText(QString::number(m.month));
    if (m.counted()) {
        results.setCol(ResultsCol::Balance);
        results.setText(texts.balance.text(m.balance));
        results.setCol(ResultsCol::Interest);
        results.setText(texts.interest.text(m.interest));
        results.setCol(ResultsCol::Capital);
        results.setText(texts.capital.text(m.capital));
        results.setCol(ResultsCol::Payment);
        results.setText(texts.payment.text(m.payment));
    } else {
        const QString zero = QStringLiteral("0");
        for (int c = ResultsCol::Balance; c <= ResultsCol::Payment; ++c) {
            results.setCol(c);
            results.setText(zero);
        }
    }
}

} // namespace

void expandSchedule(const Grid& info, Grid& results, Grid& totals)
{
    requireFirstPropertyRow(info);
    const double loanAmount = firstPropertyNumber(info, InfoCol::LoanAmount);
    const double monthlyRate = loan::scheduleMonthlyRate(firstPropertyNumber(info, InfoCol::Rate));
    if (!std::isfinite(monthlyRate)) {
        throw ArithmeticError(tr("The schedule cannot be computed: the rate of %1 % is out of range.")
                                  .arg(shownNumber(firstPropertyText(info, InfoCol::Rate))));
    }
    const double payment = firstPropertyNumber(info, InfoCol::Payment);
    const int months = monthCount(firstPropertyNumber(info, InfoCol::Years), info);

    // The schedule runs over the term, or over the month rows on screen when there
    // are more of them, and never past both: the same inputs give the same schedule
    // however often Expand is clicked.
    const int monthRows = results.rows() - 1;
    if (monthRows > loan::kMaxMonths) {
        throw ArithmeticError(tr("The schedule has %1 months, more than the %2 it can hold. Clear it "
                                 "to start again.")
                                  .arg(QLocale().toString(monthRows), QLocale().toString(loan::kMaxMonths)));
    }
    const int length = std::max(months, monthRows);

    loan::ScheduleRun run(loanAmount, monthlyRate, payment, months);
    MonthTexts texts;
    for (int month = 1; month <= length; ++month) {
        run.beginMonth();
        const bool rowExists = month < results.rows();
        if (rowExists) {
            const QString extraText = results.textMatrix(month, ResultsCol::Extra);
            if (!extraText.isEmpty())
                run.applyExtra(extraRepayment(extraText, month));
        }
        const loan::MonthFigures& figures = run.month();
        if (rowExists)
            writeMonthRow(results, figures, texts);
        else if (figures.counted())
            results.addItem(monthRowText(figures, texts));
        run.endMonth();
    }

    const loan::ScheduleTotals& sums = run.totals();
    totals.setRow(kTotalsRow);
    totals.setCol(ResultsCol::Interest);
    totals.setText(FormatAmount(sums.interest));
    totals.setCol(ResultsCol::Capital);
    totals.setText(FormatAmount(sums.capital));
    totals.setCol(ResultsCol::Payment);
    totals.setText(FormatAmount(sums.payments));
    totals.setCol(ResultsCol::Extra);
    totals.setText(FormatAmount(sums.extra));
}

} // namespace quillmere
