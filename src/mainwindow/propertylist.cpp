/*
 * Changes the property rows of a grid and keeps the current cell in step with them. The checks
 * compare the current row with the header and the last row. Delete and the moves ask them first,
 * so they do nothing where the row does not qualify; the moves then share one helper.
 */
#include "mainwindow/propertylist.h"

#include "common/gridlayout.h"
#include "document/commands.h"
#include "grid/grid.h"

#include <algorithm>

namespace quillmere {

namespace {

bool onPropertyRow(const Grid& info)
{
    return info.row() >= kFirstPropertyRow && info.row() < info.rows();
}

void moveCurrentProperty(Grid& info, int to)
{
    // The column is noted before the row moves, so that it can be put back after setRow.
    const int col = info.col();
    info.moveItem(info.row(), to);
    info.setRow(to);
    info.setCol(col);
}

} // namespace

bool canDeleteProperty(const Grid& info)
{
    return onPropertyRow(info);
}

bool canMovePropertyUp(const Grid& info)
{
    return onPropertyRow(info) && info.row() > kFirstPropertyRow;
}

bool canMovePropertyDown(const Grid& info)
{
    return onPropertyRow(info) && info.row() < info.rows() - 1;
}

void newProperty(Grid& info)
{
    info.addItem(QString());
    info.setRow(info.rows() - 1);
    info.setCol(InfoCol::Name);
}

void deleteCurrentProperty(Grid& info, Document& document)
{
    if (!canDeleteProperty(info)) {
        return;
    }
    const int row = info.row();
    const int col = info.col();
    // The document counts properties from 0, the grid from kFirstPropertyRow.
    deleteProperty(document, row - kFirstPropertyRow);
    // The row count is read after the deletion: with rows 0 to 4, deleting row 4 gives min(4, 3) =
    // 3.
    info.setRow(std::min(row, info.rows() - 1));
    info.setCol(col);
}

void movePropertyUp(Grid& info)
{
    if (canMovePropertyUp(info)) {
        moveCurrentProperty(info, info.row() - 1);
    }
}

void movePropertyDown(Grid& info)
{
    if (canMovePropertyDown(info)) {
        moveCurrentProperty(info, info.row() + 1);
    }
}

void movePropertyToTop(Grid& info)
{
    if (canMovePropertyUp(info)) {
        moveCurrentProperty(info, kFirstPropertyRow);
    }
}

} // namespace quillmere
