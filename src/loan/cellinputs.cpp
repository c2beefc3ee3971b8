#include "loan/cellinputs.h"

#include "common/cellvalue.h"
#include "common/error.h"
#include "common/gridlayout.h"

#include <QCoreApplication>

namespace quillmere {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("quillmere", text);
}

// "<place> is empty.", "<place> holds only blanks, not a number.", "<place> holds “abc”,
// which is not a number."
[[noreturn]] void failNotANumber(const QString& place, const QString& text)
{
    if (text.isEmpty())
        throw CellValueError(tr("%1 is empty.").arg(place));
    if (text.trimmed().isEmpty())
        throw CellValueError(tr("%1 holds only blanks, not a number.").arg(place));
    throw CellValueError(tr("%1 holds %2, which is not a number.").arg(place, quotedCellText(text)));
}

QString firstPropertyPlace(int infoCol)
{
    return tr("The \u201c%1\u201d of the first property row").arg(propertyColumnName(infoCol));
}

} // namespace

QString propertyColumnName(int infoCol)
{
    return infoColumnHeader(infoCol);
}

double firstPropertyNumber(const PropertyRow& first, int infoCol)
{
    const QString& text = first.field(infoCol);
    double value = 0.0;
    if (!tryCellValue(text, &value))
        failNotANumber(firstPropertyPlace(infoCol), text);
    return value;
}

double extraRepayment(const QString& text, int month)
{
    double value = 0.0;
    if (!tryCellValue(text, &value))
        failNotANumber(tr("The \u201cExtra\u201d of month %1").arg(month), text);
    return value;
}

QString shownNumber(const QString& text)
{
    return text.trimmed();
}

} // namespace quillmere
