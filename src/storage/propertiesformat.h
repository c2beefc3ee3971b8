#pragma once

#include "common/error.h"
#include "common/property.h"
#include "storage/propertiesfile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QStringView>

#include <array>
#include <functional>

namespace quillmere {

// The lines of a properties file. A line ends at CR LF or at a lone CR, and the
// line end is not part of the line; a lone LF stays in the text. The last line
// needs no line end, and a line end at the very end starts no further line: no
// bytes give no line, a lone CR LF gives one empty line.
QList<QByteArrayView> splitLines(QByteArrayView bytes);

// Where the last line end of the bytes ends (0 when there is none): the bytes
// before it are whole lines, those after it may be a line cut short.
qsizetype endOfLastLineEnd(QByteArrayView bytes);

// The property list of a file's bytes, read in the encoding that the bytes show:
// one property for each line, its fields the line's tab-separated pieces in
// order. A line with fewer than five pieces leaves the last fields empty; pieces
// after the fifth have no field and are dropped.
LoadResult parsePropertyList(QByteArrayView bytes);
// The same with the properties handed to sink one by one (LoadResult::sentLines
// counts them) instead of kept in the result; with no sink, the same as above.
LoadResult parsePropertyList(QByteArrayView bytes, const PropertySink& sink);

// A character of the property list that the file's encoding cannot hold.
class UnencodableTextError : public StorageError {
public:
    using StorageError::StorageError;
};

// The texts of one property's five fields, "Property Name" to "Payment".
using PropertyFields = std::array<QStringView, PropertyRow::kFieldCount>;

// A property list read where it is kept, without a copy of its texts: how many
// properties it has, and a reader of a run of them. read(from, to, each) hands
// each property from index `from` up to `to` (counted from 0), in order, to each;
// the texts stay valid until each returns.
struct PropertyRows {
    using Each = std::function<void(const PropertyFields& fields)>;
    qsizetype count = 0;
    std::function<void(qsizetype from, qsizetype to, const Each& each)> read;
};

// The properties of a list, read in place.
PropertyRows rowsOf(const PropertyList& properties);

// The bytes that Save writes: for each property in order whose name is not empty,
// its five fields joined by tabs, then CR LF. Throws UnencodableTextError, saying
// which cell (the property's row in the list, counted from 1) and which character,
// when the encoding cannot hold a character.
QByteArray encodePropertyList(const PropertyRows& properties, TextEncoding encoding);
QByteArray encodePropertyList(const PropertyList& properties, TextEncoding encoding);

// The bytes that Save writes for a list kept in an encoding, and the encoding the
// list is kept in from then on: the one the next start reads those bytes in, so
// that it reads back every text as it was saved. That is the list's own encoding
// and its bytes (encodePropertyList), but in two cases where the next start would
// take the bytes for another encoding:
// - Windows-1252 bytes that hold a byte above 127 and are valid UTF-8 would be read
//   as UTF-8, and those that begin with FE FF or FF FE (a first name that begins
//   with "þÿ" or "ÿþ") as UTF-16: the list is written, and kept from then on, in
//   UTF-8.
// - UTF-8 without a byte order mark (or the system's encoding, when the bytes are
//   UTF-8) whose first name begins with U+FEFF would begin with the bytes of a
//   byte order mark, which the next start strips: a byte order mark is written
//   before them, and the list is kept in UTF-8 with a byte order mark.
EncodedList encodeForSave(const PropertyRows& properties, TextEncoding encoding);

} // namespace quillmere
