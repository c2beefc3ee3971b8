/*
 * Packs cell texts as both plain text and HTML into a new object that the caller owns.
 */
#include "mainwindow/gridclipboard.h"

#include <QMimeData>

namespace quillmere {

QMimeData* cellsMimeData(const TextRows& texts, int headerRows)
{
    SheetTexts sheet = toSheetTexts(texts, headerRows);
    auto* data = new QMimeData;
    data->setText(sheet.plain);
    data->setHtml(sheet.html);
    return data;
}

} // namespace quillmere
