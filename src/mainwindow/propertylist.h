#pragma once

namespace quillmere {

class Document;
class Grid;

// The commands that manage the rows of the property list (grdInfo). Each acts on
// the row of the current cell and leaves the current cell on the row it acted on,
// in the column it was in. Calculate Payment and Expand work on the first
// property, so Move to Top is how any property gets worked on.

// Whether the command can act on the current row (a property row for Delete; a
// row with one above it for Move Up and Move to Top; one below for Move Down).
bool canDeleteProperty(const Grid& info);
bool canMovePropertyUp(const Grid& info);
bool canMovePropertyDown(const Grid& info);

// Appends an empty property; its name becomes the current cell.
void newProperty(Grid& info);
// Removes the current property and its plan. The current cell stays in its row
// number, on the property that moved up, or on the last one when it was the last;
// with no property left it is on the header row, where typing changes nothing.
void deleteCurrentProperty(Grid& info, Document& document);
// Swaps the current property with the one above or below.
void movePropertyUp(Grid& info);
void movePropertyDown(Grid& info);
// Makes the current property the first one; those above it move down by one.
void movePropertyToTop(Grid& info);

} // namespace quillmere
