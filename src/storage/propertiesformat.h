#pragma once

#include "common/error.h"
#include "storage/propertiesfile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace quillmere {

class Grid;

// The lines of a properties file. A line ends at CR LF or at a lone CR, and the
// line end is not part of the line; a lone LF stays in the text. The last line
// needs no line end, and a line end at the very end starts no further line: no
// bytes give no line, a lone CR LF gives one empty line.
QList<QByteArrayView> splitLines(QByteArrayView bytes);

// Where the last line end of the bytes ends (0 when there is none): the bytes
// before it are whole lines, those after it may be a line cut short.
qsizetype endOfLastLineEnd(QByteArrayView bytes);

// Appends one row to the property list for each line of a file's bytes, the row's
// text being a tab followed by the line, in the encoding that the bytes show.
LoadResult appendPropertyRows(Grid& info, QByteArrayView bytes);

// A character of the property list that the file's encoding cannot hold.
class UnencodableTextError : public StorageError {
public:
    using StorageError::StorageError;
};

// The bytes that Save writes: for each row from 1 to the last, as rows() was
// before the loop, whose column-1 text is not empty, the texts of columns 1 to 5
// joined by tabs, then CR LF. Throws UnencodableTextError, saying which cell and
// which character, when the encoding cannot hold a character.
QByteArray encodePropertyList(const Grid& info, TextEncoding encoding);

} // namespace quillmere
