// Calculate Payment and Expand under any cell texts.
//
// Input: UTF-8 text, cut at line feeds: the loan amount, rate, years and payment
// of the first property row, then the "Extra" texts of months 1, 2, ... for a
// second Expand.
//
// Properties: each command either completes or stops with a quillmere::Error
// that has a message (no other exception, no sanitizer report). Calculate Payment
// writes nothing when it stops, and when it completes writes only the "Payment"
// cell, a text that CellValue reads. Expand writes months in order, each row
// holding its month number and amounts that CellValue reads (or the plain zeros
// of a month past a negative balance); it never removes a row, never writes an
// "Extra" cell, and writes the totals only when it completes. Once it has
// completed, Expand again on the same inputs writes the same grids.

#include "common/cellvalue.h"
#include "common/error.h"
#include "fuzzsupport.h"
#include "grid/grid.h"
#include "mainwindow/gridcommands.h"

#include <QCoreApplication>
#include <QStringList>

#include <vector>

using namespace quillmere;
using quillmere::fuzz::check;
using quillmere::fuzz::fail;
using quillmere::fuzz::shown;

namespace {

constexpr int kMaxExtras = 24;

Grid* info = nullptr;
Grid* results = nullptr;
Grid* totals = nullptr;

std::vector<QStringList> cellsOf(const Grid& grid)
{
    std::vector<QStringList> cells;
    for (int r = 0; r < grid.rows(); ++r) {
        QStringList row;
        for (int c = 0; c < grid.cols(); ++c)
            row << grid.textMatrix(r, c);
        cells.push_back(row);
    }
    return cells;
}

void layOut(Grid& grid, int cols, const QStringList& headers)
{
    grid.setCols(cols);
    grid.setRows(1);
    grid.setRow(0);
    for (int c = 0; c < headers.size(); ++c) {
        grid.setCol(c);
        grid.setText(headers.at(c));
    }
    grid.setCol(cols - 1);
}

// Runs a command; true when it completed, false when it stopped with an Error.
template <typename Command> bool run(const char* name, const QStringList& inputs, Command&& command)
{
    try {
        command();
        return true;
    } catch (const Error& error) {
        check(!error.message().trimmed().isEmpty(),
              QStringLiteral("%1 stops without a message on %2").arg(QLatin1String(name), inputs.join(u'|')));
        return false;
    } catch (const std::exception& other) {
        fail(QStringLiteral("%1 throws %2 on %3")
                 .arg(QLatin1String(name), QString::fromLocal8Bit(other.what()), inputs.join(u'|')));
    }
}

bool readable(const QString& text)
{
    return tryCellValue(text, nullptr);
}

// The schedule rows after an Expand, against those before it.
void checkSchedule(const std::vector<QStringList>& before, const QStringList& inputs)
{
    const std::vector<QStringList> after = cellsOf(*results);
    check(after.size() >= before.size(), QStringLiteral("Expand removed rows on %1").arg(inputs.join(u'|')));
    check(after.size() <= 32768, QStringLiteral("Expand made %1 rows").arg(after.size()));
    check(after[0] == before[0], QStringLiteral("Expand changed the header row"));
    for (std::size_t r = 1; r < after.size(); ++r) {
        const QStringList& row = after[r];
        if (r < before.size()) {
            check(row.at(6) == before[r].at(6),
                  QStringLiteral("Expand wrote the Extra cell of month %1").arg(r));
            if (row == before[r])
                continue; // not reached before the command stopped, or rewritten with the same texts
        }
        const QString where =
            QStringLiteral("row %1 (%2) on %3").arg(r).arg(row.join(u'|'), inputs.join(u'|'));
        check(row.at(0).isEmpty(), where + QStringLiteral(": column 0 written"));
        check(row.at(1) == QString::number(r), where + QStringLiteral(": wrong month number"));
        const bool zeros = row.at(2) == u"0" && row.at(3) == u"0" && row.at(4) == u"0" && row.at(5) == u"0";
        if (!zeros) {
            for (int c = 2; c <= 5; ++c)
                check(readable(row.at(c)), where + QStringLiteral(": column %1 is no amount").arg(c));
        }
    }
}

bool expand(const QStringList& inputs)
{
    const std::vector<QStringList> before = cellsOf(*results);
    const std::vector<QStringList> totalsBefore = cellsOf(*totals);
    const bool completed = run("Expand", inputs, [] { expandSchedule(*info, *results, *totals); });
    checkSchedule(before, inputs);
    if (completed) {
        for (int c = 3; c <= 6; ++c)
            check(readable(totals->textMatrix(0, c)),
                  QStringLiteral("total %1 is %2 on %3")
                      .arg(c)
                      .arg(shown(totals->textMatrix(0, c)), inputs.join(u'|')));
        check(totals->row() == 0 && totals->col() == 6,
              QStringLiteral("the totals' current cell is elsewhere"));
    } else {
        check(cellsOf(*totals) == totalsBefore,
              QStringLiteral("a stopped Expand wrote totals on %1").arg(inputs.join(u'|')));
    }
    return completed;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    quillmere::fuzz::startApplication();
    info = new Grid;
    results = new Grid;
    totals = new Grid;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QStringList texts = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)).split(u'\n');
    for (QString& text : texts)
        text.remove(u'\t'); // a cell text holds no tab
    while (texts.size() < 4)
        texts << QString();
    const QStringList inputs = texts.mid(0, 4);
    const QStringList extras = texts.mid(4, kMaxExtras);

    layOut(*info, 6,
           {QString(), QStringLiteral("Property Name"), QStringLiteral("Loan amount"),
            QStringLiteral("Rate (%)"), QStringLiteral("Years"), QStringLiteral("Payment")});
    info->addItem(QStringLiteral("\tFuzz Row\t") + inputs.join(u'\t'));
    info->setCol(1);
    info->setRow(1);
    layOut(*results, 7,
           {QString(), QStringLiteral("Month"), QStringLiteral("Balance"), QStringLiteral("Interest"),
            QStringLiteral("Capital"), QStringLiteral("Payment"), QStringLiteral("Extra")});
    layOut(*totals, 7, {});
    totals->setRows(1);

    // Calculate Payment: all or nothing, into the "Payment" cell alone.
    const std::vector<QStringList> infoBefore = cellsOf(*info);
    const bool calculated = run("Calculate Payment", inputs, [] { calculatePayment(*info); });
    std::vector<QStringList> infoAfter = cellsOf(*info);
    if (calculated) {
        const QString payment = info->textMatrix(1, 5);
        check(readable(payment),
              QStringLiteral("Calculate Payment wrote %1 on %2").arg(shown(payment), inputs.join(u'|')));
        check(info->row() == 1 && info->col() == 5,
              QStringLiteral("Calculate Payment left the current cell elsewhere"));
        infoAfter[1][5] = infoBefore[1][5];
    } else {
        check(info->row() == 1 && info->col() == 1,
              QStringLiteral("a stopped Calculate Payment moved the current cell"));
    }
    check(infoAfter == infoBefore,
          QStringLiteral("Calculate Payment wrote another cell on %1").arg(inputs.join(u'|')));

    // Put the typed payment back, so that Expand runs on the input as given.
    info->setCol(5);
    info->setRow(1);
    info->setText(inputs.at(3));

    expand(inputs);
    for (int month = 1; month <= extras.size() && month < results->rows(); ++month) {
        results->setRow(month);
        results->setCol(6);
        results->setText(extras.at(month - 1));
    }
    if (expand(inputs + extras)) {
        const std::vector<QStringList> schedule = cellsOf(*results);
        const std::vector<QStringList> sums = cellsOf(*totals);
        expand(inputs + extras);
        check(cellsOf(*results) == schedule && cellsOf(*totals) == sums,
              QStringLiteral("Expand again changed the grids on %1").arg((inputs + extras).join(u'|')));
    }

    QCoreApplication::sendPostedEvents();
    return 0;
}
