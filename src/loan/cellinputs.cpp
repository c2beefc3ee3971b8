/*
 * Turns the texts of loan cells into numbers, and turns a text that gives none into a
 * CellValueError whose message names the cell and quotes what it holds. A property field is parsed
 * here on each call, while a month's extra arrives with its number already parsed and its text
 * kept for the message. Column names come from infoColumnHeader, so a message uses the header's
 * wording.
 */
#include "loan/cellinputs.h"

#include "common/cellvalue.h"
#include "common/error.h"
#include "common/gridlayout.h"
#include "loan/plan.h"
#include "loan/texts.h"

#include <QCoreApplication>

namespace quillmere {

namespace {

QString firstPropertyPlace(int infoCol)
{
    return loan::tr("The \u201c%1\u201d of the first property row").arg(propertyColumnName(infoCol));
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
    if (!tryCellValue(text, &value)) {
        throw CellValueError(notANumberMessage(firstPropertyPlace(infoCol), text));
    }
    return value;
}

double extraAmount(const loan::Extra& extra, int month)
{
    const QString& text = extra.text;
    if (!extra.value) {
        throw CellValueError(notANumberMessage(loan::tr("The \u201c"
                                                        "Extra\u201d of month %1")
                                                   .arg(month),
                                               text));
    }
    const double value = *extra.value;
    // Exactly 0 passes, so a month can carry an extra of nothing; -50 is refused with its text
    // quoted.
    if (value < 0.0) {
        throw CellValueError(loan::tr("The \u201c"
                                      "Extra\u201d of month %1 is %2: an extra repayment cannot be below 0.")
                                 .arg(month)
                                 .arg(quotedCellText(text)));
    }
    return value;
}

QString shownNumber(const QString& text)
{
    return text.trimmed();
}

} // namespace quillmere
