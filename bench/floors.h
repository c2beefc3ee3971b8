#pragma once

// The floors: the least work each command cannot avoid, done on plain vectors
// with no grid, no view and no window. Each figure is measured against its floor
// in the same run.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace quillmere::bench {

struct Loan;

// Expand's arithmetic month by month for the first `months` months of the loan,
// with FormatAmount of the balance, interest, capital and payment of every month
// (four texts a month) and of the four totals, into a plain vector.
std::vector<QString> expandArithmetic(const Loan& loan, int months);

// The cells of the schedule Expand shows for the loan on a fresh window, six texts
// a row (month, balance, interest, capital, payment and an empty extra).
std::vector<QString> scheduleCells(const Loan& loan);

// The row texts Expand appends for the loan: a tab, then the month and the four
// amounts, tab-separated.
std::vector<QString> scheduleRowTexts(const Loan& loan);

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
