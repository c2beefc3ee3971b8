#pragma once

#include "storage/sheetformats.h"

class QMimeData;

namespace quillmere {

// The texts as the clipboard carries them to a spreadsheet: text/plain,
// tab-separated with CR LF rows, and text/html, a table whose first headerRows
// rows are header cells.
QMimeData* cellsMimeData(const TextRows& texts, int headerRows);

} // namespace quillmere
