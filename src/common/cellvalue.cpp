#include "common/cellvalue.h"

#include "common/error.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>

namespace quillmere {

bool tryCellValue(const QString& text, double* value)
{
    bool ok = false;
    const double parsed = QLocale().toDouble(text, &ok);
    // Qt reads "inf" and "nan" as numbers; a cell never holds one.
    if (!ok || !std::isfinite(parsed))
        return false;
    if (value)
        *value = parsed;
    return true;
}

double CellValue(const QString& text)
{
    double value = 0.0;
    if (!tryCellValue(text, &value)) {
        if (text.isEmpty())
            throw CellValueError(QCoreApplication::translate("quillmere", "The cell is empty."));
        if (text.trimmed().isEmpty())
            throw CellValueError(QCoreApplication::translate("quillmere", "The cell holds only blanks."));
        throw CellValueError(
            QCoreApplication::translate("quillmere", "%1 is not a number.").arg(quotedCellText(text)));
    }
    return value;
}

QString FormatAmount(double amount)
{
    const QLocale locale;
    QString text = locale.toString(amount, 'f', 2);
    if (std::signbit(amount)) {
        // -0.004 rounds to zero: show it without a sign.
        const QChar zero = locale.zeroDigit().front();
        bool allZero = true;
        for (const QChar c : text) {
            if (c.isDigit() && c != zero) {
                allZero = false;
                break;
            }
        }
        if (allZero)
            text = locale.toString(0.0, 'f', 2);
    }
    return text;
}

QString quotedCellText(const QString& text)
{
    if (text.isEmpty())
        return QCoreApplication::translate("quillmere", "the empty text");
    constexpr qsizetype kShown = 40;
    const QString shown = text.size() > kShown ? text.left(kShown) + QChar(0x2026) : text;
    return QStringLiteral("\u201c%1\u201d").arg(shown);
}

} // namespace quillmere
