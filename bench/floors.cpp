/*
 * Does the bare work behind the benchmark's commands on vectors, strings and files, so that a
 * command's time can be set against it. forEachMonth runs the loan arithmetic for scheduleCells
 * and scheduleRowTexts, which format the shown months with FormatAmount. sheetFromCents and
 * csvFromCents take months already computed and write through put, putWhole and putCents, each of
 * which takes a write position and returns the one after its last character. The other functions
 * read, write or print what the caller names; no state is kept between calls.
 */
#include "floors.h"

#include "benchsupport.h"
#include "common/cellvalue.h"
#include "loan/loanmath.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

namespace quillmere::bench {

namespace {

// The months of the loan on a fresh window, with Expand's own arithmetic: every
// month of the term, those that start with a balance of zero or more shown.
template <typename Visit> loan::ScheduleTotals forEachMonth(const Loan& loan, int months, Visit&& visit)
{
    // The payment is the number CellValue reads from its text, not a separately computed one.
    loan::ScheduleRun run(loan.amount, loan::scheduleMonthlyRate(loan.ratePercent),
                          CellValue(paymentText(loan)), loan.months);
    for (int month = 1; month <= months; ++month) {
        // The run is stepped for a month that visit does not get, too.
        const loan::MonthFigures& figures = run.step();
        if (figures.counted())
            visit(figures);
    }
    return run.totals();
}

// Each UTF-16 unit is cast to Char, so for a char target the text has to be ASCII. The caller
// provides the room.
template <typename Char> Char* put(Char* to, std::u16string_view text)
{
    for (const char16_t c : text)
        *to++ = static_cast<Char>(c);
    return to;
}

// A whole number's digits at to; returns the end.
template <typename Char> Char* putWhole(Char* to, std::uint64_t number)
{
    Char digits[20];
    // Digits come out last first, so they fill the buffer from its end; 20 places hold the largest
    // 64-bit number. The test follows the body, so 0 still gives one digit.
    Char* first = digits + 20;
    do {
        *--first = static_cast<Char>('0' + number % 10);
        number /= 10;
    } while (number > 0);
    return std::copy(first, digits + 20, to);
}

// An amount's whole cents at to, as 8,606.64 (grouped) or 8606.64 (plain), a
// minus when negative; returns the end.
template <typename Char> Char* putCents(Char* to, double amount, bool grouped)
{
    // Rounding once, before the split, keeps units and decimals in step: 1.999 becomes 200 cents,
    // so 2.00. An amount of -0.004 rounds to 0 cents and gets no minus.
    const std::int64_t cents = std::llround(amount * 100.0);
    std::uint64_t magnitude = static_cast<std::uint64_t>(cents < 0 ? -cents : cents);
    if (cents < 0)
        *to++ = static_cast<Char>('-');
    const std::uint64_t whole = magnitude / 100;
    // For 8606.64 whole is 8606: 6, 0 and 6 are stored from the right, then n is 3 and a comma
    // goes in before the 8. Below 1000 no comma is needed, and putWhole also writes the 0 that
    // this loop would leave out.
    if (grouped && whole >= 1000) {
        Char digits[32];
        Char* first = digits + 32;
        std::uint64_t rest = whole;
        for (int n = 0; rest > 0; ++n) {
            if (n > 0 && n % 3 == 0)
                *--first = static_cast<Char>(',');
            *--first = static_cast<Char>('0' + rest % 10);
            rest /= 10;
        }
        to = std::copy(first, digits + 32, to);
    } else {
        to = putWhole(to, whole);
    }
    // The remainder, 0 to 99, always takes two digits: 5 cents give .05.
    magnitude %= 100;
    *to++ = static_cast<Char>('.');
    *to++ = static_cast<Char>('0' + magnitude / 10);
    *to++ = static_cast<Char>('0' + magnitude % 10);
    return to;
}

} // namespace

SheetFloor sheetFromCents(const std::vector<loan::MonthFigures>& months, const loan::ScheduleTotals& totals)
{
    // Room for the longest rows, written through plain pointers with no checks.
    const auto rows = static_cast<qsizetype>(months.size()) + 2;
    // The strings start too long and with undefined contents; the truncate calls at the end cut
    // them to what was written. The two rows added are the header and the total. Longer cells or
    // more markup need more room here.
    SheetFloor out{QString(rows * 160, Qt::Uninitialized), QString(rows * 260 + 128, Qt::Uninitialized)};
    char16_t* const plainStart = reinterpret_cast<char16_t*>(out.plain.data());
    char16_t* const htmlStart = reinterpret_cast<char16_t*>(out.html.data());
    char16_t* p = plainStart;
    char16_t* h = htmlStart;
    h = put(h, u"<html><head><meta charset=\"utf-8\"></head><body><table>\n");
    h = put(h, u"<tr><th>Month</th><th>Balance</th><th>Interest</th><th>Capital</th><th>Payment</th>"
               u"<th>Extra</th></tr>\n");
    p = put(p, u"Month\tBalance\tInterest\tCapital\tPayment\tExtra\r\n");
    // A cell's text goes to the plain text once, and is copied from there into the HTML.
    const auto cell = [&](char16_t* end, char16_t* begin, bool last) {
        // The cell's text already stands in the plain buffer from begin to end. h moves on through
        // the capture, but the new p is only returned, so the caller has to assign it.
        h = put(h, u"<td>");
        h = std::copy(begin, end, h);
        h = put(h, u"</td>");
        return last ? put(end, u"\r\n") : put(end, u"\t");
    };
    for (const loan::MonthFigures& m : months) {
        h = put(h, u"<tr>");
        // Both arguments use the old p, which changes only after cell returns: putWhole gives the
        // end of the text, p its start.
        p = cell(putWhole(p, static_cast<std::uint64_t>(m.month)), p, false);
        for (const double amount : {m.balance, m.interest, m.capital, m.payment})
            p = cell(putCents(p, amount, true), p, false);
        // Equal ends make an empty cell, here the extra.
        p = cell(p, p, true);
        h = put(h, u"</tr>\n");
    }
    h = put(h, u"<tr>");
    p = cell(put(p, u"Total"), p, false);
    // The total has no balance; the empty cell keeps the sums under their own headers.
    p = cell(p, p, false);
    p = cell(putCents(p, totals.interest, true), p, false);
    p = cell(putCents(p, totals.capital, true), p, false);
    p = cell(putCents(p, totals.payments, true), p, false);
    p = cell(putCents(p, totals.extra, true), p, true);
    h = put(h, u"</tr>\n</table></body></html>\n");
    out.plain.truncate(p - plainStart);
    out.html.truncate(h - htmlStart);
    return out;
}

QByteArray csvFromCents(const std::vector<loan::MonthFigures>& months, const loan::ScheduleTotals& totals)
{
    QByteArray bytes(static_cast<qsizetype>(months.size() + 2) * 120, Qt::Uninitialized);
    char* const start = bytes.data();
    char* to = put(start, u"Month,Balance,Interest,Capital,Payment,Extra\r\n");
    for (const loan::MonthFigures& m : months) {
        to = putWhole(to, static_cast<std::uint64_t>(m.month));
        for (const double amount : {m.balance, m.interest, m.capital, m.payment}) {
            *to++ = ',';
            // Ungrouped, since a comma within the amount would split it into two fields.
            to = putCents(to, amount, false);
        }
        // The comma opens the empty Extra field, so a month has six fields like the header.
        to = put(to, u",\r\n");
    }
    to = put(to, u"Total,,");
    to = putCents(to, totals.interest, false);
    *to++ = ',';
    to = putCents(to, totals.capital, false);
    *to++ = ',';
    to = putCents(to, totals.payments, false);
    *to++ = ',';
    to = putCents(to, totals.extra, false);
    to = put(to, u"\r\n");
    bytes.truncate(to - start);
    return bytes;
}

bool durableWrite(const QString& path, const QByteArray& bytes)
{
    const QByteArray target = QFile::encodeName(path);
    // Being in the target's folder, the new file can be renamed over it within one file system.
    // Until then an earlier file at path stays whole.
    const QByteArray temp = target + ".saving";
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = ::write(fd, bytes.constData(), static_cast<std::size_t>(bytes.size())) == bytes.size();
    // The call stands before ok so that it runs after a failed write too, as close must to free
    // the descriptor. The rename has ok first: the name may move only once the bytes are on the
    // disk.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.constData(), target.constData()) == 0;
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash > 0 ? target.left(slash) : QByteArray(".");
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        // The rename changes the folder, which the fsync of the file does not cover.
        ok = ::fsync(dir) == 0 && ok;
        ::close(dir);
    }
    return ok;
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
        // rewriteCells finds row r at r * 6, so the empty extra must be stored as well.
        cells.emplace_back();
    });
    return cells;
}

std::vector<QString> scheduleRowTexts(const Loan& loan)
{
    std::vector<QString> rows;
    forEachMonth(loan, loan.months, [&rows](const loan::MonthFigures& m) {
        const QChar tab = u'\t';
        // The leading tab leaves the grid's column 0 empty. No tab follows the payment, so the
        // text has no field for the extra.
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
    // The loop goes one past the last character, so that a last field without a separator is
    // stored too.
    for (qsizetype i = 0; i <= size; ++i) {
        const bool atEnd = i == size;
        const QChar c = atEnd ? QChar() : text.at(i);
        if (atEnd || c == u'\t' || c == u'\r') {
            // Empty fields between separators are kept, but a text ending in CR LF adds no empty
            // field after it.
            if (!atEnd || i > start)
                fields.push_back(text.mid(start, i - start));
            // CR LF is one separator: skipping the LF keeps it out of the next field.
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
    // flush comes first, because fdatasync does not reach bytes still in QFile's own buffer.
    if (durable)
        written = written && file.flush() && ::fdatasync(file.handle()) == 0;
    // Closing writes out what is still buffered, so the error is looked at only afterwards.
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
    // Measured for the printer, so the step is in the same units as printer.height().
    const double step = QFontMetricsF(font, &printer).height() * 1.35;
    const int perPage = static_cast<int>(printer.height() / step) - 3;
    for (int r = 0; r < rows.size(); ++r) {
        // With 60 rows a page, row 60 opens the second page and is drawn one step down, as
        // drawText takes the baseline.
        if (r > 0 && r % perPage == 0)
            printer.newPage();
        painter.drawText(QPointF(0, step * (r % perPage + 1)), rows[r]);
    }
}

} // namespace quillmere::bench
