#include "floors.h"

#include "benchsupport.h"
#include "common/cellvalue.h"

#include <QFile>

namespace quillmere::bench {

namespace {

struct Month {
    double balance, interest, capital, payment;
};

// The months of the loan on a fresh window, as Expand computes them: the cap
// lowers the payment to the balance, and a month whose balance is below zero
// adds nothing to the totals and keeps the previous month's capital.
template <typename Visit> void forEachMonth(const Loan& loan, int months, Visit&& visit, double* totals)
{
    double balance = loan.amount;
    const double rate = loan.ratePercent / 100.0 / 12.0;
    double payment = CellValue(paymentText(loan));
    double capital = 0.0;
    double totalInterest = 0.0, totalCapital = 0.0, totalPayments = 0.0;
    for (int month = 1; month <= months; ++month) {
        const double interest = balance * rate;
        if (payment > balance)
            payment = balance;
        if (balance >= 0.0) {
            totalInterest += interest;
            capital = payment - interest;
            totalCapital += capital;
            totalPayments += payment;
            visit(month, Month{balance, interest, capital, payment});
        }
        balance -= capital;
    }
    totals[0] = totalInterest;
    totals[1] = totalCapital;
    totals[2] = totalPayments;
    totals[3] = 0.0;
}

} // namespace

std::vector<QString> expandArithmetic(const Loan& loan, int months)
{
    std::vector<QString> texts;
    texts.reserve(static_cast<std::size_t>(months) * 4 + 4);
    double totals[4];
    forEachMonth(
        loan, months,
        [&texts](int, const Month& m) {
            texts.push_back(FormatAmount(m.balance));
            texts.push_back(FormatAmount(m.interest));
            texts.push_back(FormatAmount(m.capital));
            texts.push_back(FormatAmount(m.payment));
        },
        totals);
    for (const double total : totals)
        texts.push_back(FormatAmount(total));
    return texts;
}

std::vector<QString> scheduleCells(const Loan& loan)
{
    std::vector<QString> cells;
    double totals[4];
    forEachMonth(
        loan, loan.months,
        [&cells](int month, const Month& m) {
            cells.push_back(QString::number(month));
            cells.push_back(FormatAmount(m.balance));
            cells.push_back(FormatAmount(m.interest));
            cells.push_back(FormatAmount(m.capital));
            cells.push_back(FormatAmount(m.payment));
            cells.push_back(QString());
        },
        totals);
    return cells;
}

std::vector<QString> scheduleRowTexts(const Loan& loan)
{
    std::vector<QString> rows;
    double totals[4];
    forEachMonth(
        loan, loan.months,
        [&rows](int month, const Month& m) {
            rows.push_back(QLatin1Char('\t') + QString::number(month) + QLatin1Char('\t') +
                           FormatAmount(m.balance) + QLatin1Char('\t') + FormatAmount(m.interest) +
                           QLatin1Char('\t') + FormatAmount(m.capital) + QLatin1Char('\t') +
                           FormatAmount(m.payment));
        },
        totals);
    return rows;
}

std::vector<QString> readAndSplit(const QString& path)
{
    std::vector<QString> fields;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fields;
    const QString text = QString::fromUtf8(file.readAll());
    const qsizetype size = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i <= size; ++i) {
        const bool atEnd = i == size;
        const QChar c = atEnd ? QChar() : text.at(i);
        if (atEnd || c == u'\t' || c == u'\r') {
            if (!atEnd || i > start)
                fields.push_back(text.mid(start, i - start));
            if (!atEnd && c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
    }
    return fields;
}

bool writeOnce(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

} // namespace quillmere::bench
