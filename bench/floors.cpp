#include "floors.h"

#include "benchsupport.h"
#include "common/cellvalue.h"
#include "loan/loanmath.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

#include <unistd.h>

namespace quillmere::bench {

namespace {

// The months of the loan on a fresh window, with Expand's own arithmetic: every
// month of the term, those that start with a balance of zero or more shown.
template <typename Visit> loan::ScheduleTotals forEachMonth(const Loan& loan, int months, Visit&& visit)
{
    loan::ScheduleRun run(loan.amount, loan::scheduleMonthlyRate(loan.ratePercent),
                          CellValue(paymentText(loan)), loan.months);
    for (int month = 1; month <= months; ++month) {
        const loan::MonthFigures& figures = run.step();
        if (figures.counted())
            visit(figures);
    }
    return run.totals();
}

} // namespace

std::vector<QString> expandArithmetic(const Loan& loan, int months)
{
    std::vector<QString> texts;
    texts.reserve(static_cast<std::size_t>(months) * 4 + 4);
    const loan::ScheduleTotals totals = forEachMonth(loan, months, [&texts](const loan::MonthFigures& m) {
        texts.push_back(FormatAmount(m.balance));
        texts.push_back(FormatAmount(m.interest));
        texts.push_back(FormatAmount(m.capital));
        texts.push_back(FormatAmount(m.payment));
    });
    for (const double total : {totals.interest, totals.capital, totals.payments, totals.extra})
        texts.push_back(FormatAmount(total));
    return texts;
}

std::vector<QString> scheduleCells(const Loan& loan)
{
    std::vector<QString> cells;
    forEachMonth(loan, loan.months, [&cells](const loan::MonthFigures& m) {
        cells.push_back(QString::number(m.month));
        cells.push_back(FormatAmount(m.balance));
        cells.push_back(FormatAmount(m.interest));
        cells.push_back(FormatAmount(m.capital));
        cells.push_back(FormatAmount(m.payment));
        cells.emplace_back();
    });
    return cells;
}

std::vector<QString> scheduleRowTexts(const Loan& loan)
{
    std::vector<QString> rows;
    forEachMonth(loan, loan.months, [&rows](const loan::MonthFigures& m) {
        const QChar tab = u'\t';
        rows.push_back(tab + QString::number(m.month) + tab + FormatAmount(m.balance) + tab +
                       FormatAmount(m.interest) + tab + FormatAmount(m.capital) + tab +
                       FormatAmount(m.payment));
    });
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

bool writeOnce(const QString& path, const QByteArray& bytes, bool durable)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    bool written = file.write(bytes) == bytes.size();
    if (durable)
        written = written && file.flush() && ::fdatasync(file.handle()) == 0;
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

void writeRowTextsPdf(const QStringList& rows, const QString& path)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    QPainter painter(&printer);
    QFont font(QStringLiteral("Sans Serif"));
    font.setPointSizeF(9.0);
    painter.setFont(font);
    const double step = QFontMetricsF(font, &printer).height() * 1.35;
    const int perPage = static_cast<int>(printer.height() / step) - 3;
    for (int r = 0; r < rows.size(); ++r) {
        if (r > 0 && r % perPage == 0)
            printer.newPage();
        painter.drawText(QPointF(0, step * (r % perPage + 1)), rows[r]);
    }
}

} // namespace quillmere::bench
