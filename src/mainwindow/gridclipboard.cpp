#include "mainwindow/gridclipboard.h"

#include "common/cellvalue.h"
#include "common/error.h"
#include "common/gridlayout.h"
#include "grid/grid.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMimeData>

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
qsizetype refusedCharacter(const QString& field)
{
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char16_t c = field[i].unicode();
        if (c < 0x20 || (c >= 0x7f && c <= 0x9f)) {
            return i;
        }
    }
    return -1;
}

[[noreturn]] void refuseCharacter(int line, const QString& field, qsizetype at)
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
    const QList<QStringList> lines = splitTabSeparated(text);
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
        const QStringList& fields = lines[i];
        if (fields.size() > 1) {
            throw CellValueError(
                tr("Nothing was pasted: line %1 (%2) holds more than one cell; the Extra column "
                   "takes one number to a line.")
                    .arg(lineNumber(i), quotedCellText(fields.join(u' '))));
        }
        const QString& field = fields.front();
        if (const qsizetype at = refusedCharacter(field); at >= 0) {
            refuseCharacter(i, field, at);
        }
        double value = 0.0;
        if (!field.isEmpty() && !tryCellValue(field, &value)) {
            throw CellValueError(tr("Nothing was pasted: line %1 (%2) is not a number.")
                                     .arg(lineNumber(i), quotedCellText(field)));
        }
    }
    const int row = results.row();
    const int col = results.col();
    for (int i = 0; i < lines.size(); ++i) {
        results.setRow(firstMonth + i);
        results.setCol(ResultsCol::Extra);
        results.setText(lines[i].front());
    }
    results.setRow(row);
    results.setCol(col);
}

void pasteProperties(Grid& info, int row, int col, const QString& text)
{
    const QList<QStringList> lines = splitTabSeparated(text);
    if (lines.isEmpty()) {
        return;
    }
    const int columns = InfoCol::Payment - col + 1;
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList& fields = lines[i];
        if (fields.size() > columns) {
            throw CellValueError(
                tr("Nothing was pasted: line %1 has %2 fields, and the property list has %3 "
                   "columns from the current one on.")
                    .arg(lineNumber(i), QLocale().toString(fields.size()), QLocale().toString(columns)));
        }
        for (const QString& field : fields) {
            if (const qsizetype at = refusedCharacter(field); at >= 0) {
                refuseCharacter(i, field, at);
            }
        }
    }
    const int currentRow = info.row();
    const int currentCol = info.col();
    while (info.rows() < row + lines.size()) {
        info.addItem(QString());
    }
    for (int i = 0; i < lines.size(); ++i) {
        info.setRow(row + i);
        for (int j = 0; j < lines[i].size(); ++j) {
            info.setCol(col + j);
            info.setText(lines[i][j]);
        }
    }
    info.setRow(currentRow);
    info.setCol(currentCol);
}

} // namespace quillmere
