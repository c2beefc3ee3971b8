#include "mainwindow/gridclipboard.h"

#include "common/cellvalue.h"
#include "common/error.h"
#include "common/gridlayout.h"
#include "grid/grid.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMimeData>

#include <algorithm>
#include <array>
#include <vector>

namespace quillmere {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("quillmere", text);
}

QString lineNumber(int index)
{
    return QLocale().toString(index + 1);
}

// The first character no cell takes: control characters (a tab or a line break
// only separates cells and lines); -1 when there is none.
qsizetype refusedCharacter(QStringView field)
{
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char16_t c = field[i].unicode();
        if (c < 0x20 || (c >= 0x7f && c <= 0x9f)) {
            return i;
        }
    }
    return -1;
}

[[noreturn]] void refuseCharacter(int line, QStringView field, qsizetype at)
{
    throw CellValueError(
        tr("Nothing was pasted: line %1 holds the control character U+%2, which no cell takes.")
            .arg(lineNumber(line),
                 QStringLiteral("%1").arg(field[at].unicode(), 4, 16, QLatin1Char('0')).toUpper()));
}

} // namespace

QMimeData* cellsMimeData(const TextRows& texts, int headerRows)
{
    SheetTexts sheet = toSheetTexts(texts, headerRows);
    auto* data = new QMimeData;
    data->setText(sheet.plain);
    data->setHtml(sheet.html);
    return data;
}

void pasteExtras(Grid& results, int firstMonth, const QString& text)
{
    const QList<QList<QStringView>> lines = splitTabSeparated(text);
    if (lines.isEmpty()) {
        return;
    }
    const int lastMonth = results.rows() - 1;
    const int available = std::max(lastMonth - firstMonth + 1, 0);
    if (lines.size() > available) {
        throw CellValueError(tr("Nothing was pasted: the clipboard holds %1 lines, and the schedule has %2 "
                                "months from month %3 on.")
                                 .arg(QLocale().toString(lines.size()), QLocale().toString(available),
                                      QLocale().toString(firstMonth)));
    }
    for (int i = 0; i < lines.size(); ++i) {
        const QList<QStringView>& fields = lines[i];
        if (fields.size() > 1) {
            QStringList texts;
            for (const QStringView text : fields) {
                texts.append(text.toString());
            }
            throw CellValueError(
                tr("Nothing was pasted: line %1 (%2) holds more than one cell; the Extra column "
                   "takes one number to a line.")
                    .arg(lineNumber(i), quotedCellText(texts.join(u' '))));
        }
        const QString field = fields.front().toString();
        if (const qsizetype at = refusedCharacter(field); at >= 0) {
            refuseCharacter(i, field, at);
        }
        double value = 0.0;
        if (!field.isEmpty() && !tryCellValue(field, &value)) {
            throw CellValueError(tr("Nothing was pasted: line %1 (%2) is not a number.")
                                     .arg(lineNumber(i), quotedCellText(field)));
        }
        if (value < 0.0) {
            throw CellValueError(tr("Nothing was pasted: line %1 (%2) is below 0, and an extra repayment "
                                    "cannot be negative.")
                                     .arg(lineNumber(i), quotedCellText(field)));
        }
    }
    const int row = results.row();
    const int col = results.col();
    for (int i = 0; i < lines.size(); ++i) {
        results.setRow(firstMonth + i);
        results.setCol(ResultsCol::Extra);
        results.setText(lines[i].front().toString());
    }
    results.setRow(row);
    results.setCol(col);
}

void fillExtras(Grid& results, const QString& amount, int from, int to, int every)
{
    double value = 0.0;
    if (!tryCellValue(amount, &value)) {
        throw CellValueError(notANumberMessage(tr("Nothing was filled: the amount"), amount));
    }
    if (value < 0.0) {
        throw CellValueError(
            tr("Nothing was filled: the amount %1 is below 0, and an extra repayment cannot be "
               "negative.")
                .arg(quotedCellText(amount)));
    }
    const int lastMonth = results.rows() - 1;
    if (from < 1 || to > lastMonth || from > to || every < 1) {
        throw CellValueError(
            tr("Nothing was filled: the months %1 to %2 are not on screen; the schedule shows "
               "months 1 to %3.")
                .arg(QLocale().toString(from), QLocale().toString(to),
                     QLocale().toString(std::max(lastMonth, 0))));
    }
    // One block from the first month to the last filled, the months in between as they are.
    const int last = from + (to - from) / every * every;
    std::vector<QString> texts;
    const int count = last - from + 1;
    texts.reserve(static_cast<std::size_t>(count));
    for (int month = from; month <= last; ++month) {
        texts.push_back((month - from) % every == 0 ? amount.trimmed()
                                                    : results.cellText(month, ResultsCol::Extra).toString());
    }
    results.setCells(from, ResultsCol::Extra, 1, texts);
}

void clearExtras(Grid& results)
{
    const int months = results.rows() - 1;
    if (months < 1) {
        return;
    }
    const std::vector<QString> blanks(static_cast<std::size_t>(months));
    results.setCells(1, ResultsCol::Extra, 1, blanks);
}

void pasteProperties(Grid& info, int row, int col, const QString& text)
{
    const QList<QList<QStringView>> lines = splitTabSeparated(text);
    if (lines.isEmpty()) {
        return;
    }
    const int columns = InfoCol::Payment - col + 1;
    for (int i = 0; i < lines.size(); ++i) {
        const QList<QStringView>& fields = lines[i];
        if (fields.size() > columns) {
            throw CellValueError(
                tr("Nothing was pasted: line %1 has %2 fields, and the property list has %3 "
                   "columns from the current one on.")
                    .arg(lineNumber(i), QLocale().toString(fields.size()), QLocale().toString(columns)));
        }
        for (const QStringView field : fields) {
            if (const qsizetype at = refusedCharacter(field); at >= 0) {
                refuseCharacter(i, field, at);
            }
        }
    }
    // The lines over rows the list has are written into them, lines of as many
    // fields one after the other as one block; the lines past its last row become
    // rows of their own, added in one step. So a paste costs in proportion to its
    // lines, and the current cell does not move.
    const qsizetype overwritten = std::clamp<qsizetype>(info.rows() - row, 0, lines.size());
    std::vector<QString> block;
    for (qsizetype first = 0, end = 0; first < overwritten; first = end) {
        const qsizetype width = lines[first].size();
        block.clear();
        for (end = first; end < overwritten && lines[end].size() == width; ++end) {
            for (const QStringView field : lines[end]) {
                block.push_back(field.toString());
            }
        }
        info.setCells(row + static_cast<int>(first), col, static_cast<int>(width), block);
    }
    QList<GridRow> added;
    added.reserve(lines.size() - overwritten);
    std::array<QStringView, InfoCol::Count> cells{}; // the columns before col stay blank
    for (qsizetype i = overwritten; i < lines.size(); ++i) {
        const QList<QStringView>& fields = lines[i];
        std::copy(fields.cbegin(), fields.cend(), cells.begin() + col);
        added.append(GridRow(
            std::span<const QStringView>(cells.data(), static_cast<std::size_t>(col + fields.size()))));
    }
    info.addRows(std::move(added));
}

} // namespace quillmere
