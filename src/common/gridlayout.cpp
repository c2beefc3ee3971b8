/*
 * Picks a column's header from the constant tables and translates it on each call, so the text
 * follows the translators installed at that moment, not those at start-up.
 */
#include "common/gridlayout.h"

#include "common/texts.h"

#include <QCoreApplication>

namespace quillmere {

namespace {

template <std::size_t N> QString header(const std::array<Column, N>& columns, int col)
{
    if (col < 0 || col >= static_cast<int>(N)) {
        return common::tr("column %1").arg(col);
    }
    return common::tr(columns[static_cast<std::size_t>(col)].header);
}

} // namespace

QString infoColumnHeader(int infoCol)
{
    return header(kInfoColumns, infoCol);
}

QString resultsColumnHeader(int resultsCol)
{
    return header(kResultsColumns, resultsCol);
}

} // namespace quillmere
