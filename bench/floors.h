#pragma once

// The floors: the least work each command cannot avoid, done on plain vectors
// with no grid, no view and no window. Each figure is measured against its floor
// in the same run.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace quillmere::loan {
struct MonthFigures;
struct ScheduleTotals;
} // namespace quillmere::loan

namespace quillmere::bench {

struct Loan;

// The cells of the schedule Expand shows for the loan on a fresh window, six texts
// a row (month, balance, interest, capital, payment and an empty extra).
std::vector<QString> scheduleCells(const Loan& loan);

// The row texts Expand appends for the loan: a tab, then the month and the four
// amounts, tab-separated.
std::vector<QString> scheduleRowTexts(const Loan& loan);

// The texts Copy Schedule hands the clipboard for the months and totals of a
// schedule without extras, in en_US: the plain text and the HTML table, written
// in one pass from each amount's whole cents (digits, groups of three, two
// decimals), with no string made for a cell and no text looked at again.
struct SheetFloor {
    QString plain;
    QString html;
};
SheetFloor sheetFromCents(const std::vector<loan::MonthFigures>& months, const loan::ScheduleTotals& totals);

// The bytes Export CSV writes for the same schedule, amounts in plain form
// (1234.56), written from whole cents in one pass.
QByteArray csvFromCents(const std::vector<loan::MonthFigures>& months, const loan::ScheduleTotals& totals);

// The floor of a durable write: the bytes written to a new file beside path, put
// on the disk with fsync, renamed over path, and the rename put on the disk too.
bool durableWrite(const QString& path, const QByteArray& bytes);

// Reads the file, decodes it as UTF-8 and splits it into lines (at CR LF or a lone
// CR) and the lines into fields (at tabs), every field one element of the vector.
std::vector<QString> readAndSplit(const QString& path);

// Writes the bytes to the file in one write; false when that fails. With durable,
// waits until the bytes are on the disk (fdatasync), as Save does before it
// replaces the list.
bool writeOnce(const QString& path, const QByteArray& bytes, bool durable = false);

// The rows as text on as many PDF pages (A4 at 1200 dpi, the body font of the
// schedule's export), one drawText of a whole row at a point: what any PDF of the
// schedule costs.
void writeRowTextsPdf(const QStringList& rows, const QString& path);

} // namespace quillmere::bench
