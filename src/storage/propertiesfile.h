#pragma once

#include "common/error.h"
#include "common/property.h"
#include "storage/filereading.h"
#include "storage/safefile.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <exception>
#include <functional>
#include <span>
#include <utility>

class QIODevice;

namespace quillmere {

struct PropertyRows; // a property list read where it is kept (propertiesformat.h)

// The text encoding a properties file was read in; Save writes the list back in it,
// so the fields the user did not edit come back byte for byte, unless the next
// start would read those bytes in another encoding (encodeForSave).
enum class TextEncoding {
    Locale,      // a list that was never read from a file: the locale's encoding (UTF-8 on current systems)
    Utf8,        // UTF-8 without a byte order mark
    Utf8Bom,     // UTF-8 that began with a byte order mark, kept on Save
    Windows1252, // any file that is not valid UTF-8: the 8-bit code page of older systems
    Utf16Le,     // UTF-16 that began with the byte order mark FF FE, kept on Save
    Utf16Be,     // UTF-16 that began with FE FF
};

// properties.txt in the given program directory.
QString propertiesFilePath(const QString& programDir);

// The property list read from a file, one property for each of its lines, and the
// encoding it was read in.
struct LoadResult {
    PropertyList properties;
    TextEncoding encoding = TextEncoding::Locale;
    QByteArray bytes;  // the bytes read: Save checks that the file still holds them
    int sentLines = 0; // properties handed to a PropertySink instead of kept in the list
    // The first line with more than five fields (counted from 1; 0: none) and how
    // many it has: a Save writes five, so what follows the fifth would go.
    int firstLongLine = 0;
    int firstLongLineFields = 0;
    int lineCount() const { return static_cast<int>(properties.size()) + sentLines; }
};

// Receives the properties of a list one at a time as they are read: the texts of
// a property's five fields, valid during the call. A reader given one keeps no
// list of its own, so a long list is never held twice.
using PropertySink = std::function<void(std::span<const QStringView, PropertyRow::kFieldCount> fields)>;

// The bytes of a property list in an encoding.
struct EncodedList {
    QByteArray bytes;
    TextEncoding encoding = TextEncoding::Locale;
};

// Reading stopped part-way. The error holds the properties of the whole lines read
// before the failure, read in their encoding, so that the window can keep them and
// a later Save writes them back the same way.
class PartialReadError : public StorageError {
public:
    PartialReadError(const QString& message, LoadResult partial)
        : StorageError(message), m_partial(std::move(partial))
    {
    }
    const LoadResult& partial() const noexcept { return m_partial; }
    TextEncoding encoding() const noexcept { return m_partial.encoding; }

private:
    LoadResult m_partial;
};

// Reads the property list from a file, one property for each line. A line ends at
// CR LF or a lone CR; a lone LF stays in the text, and a line end at the very end
// starts no further line. Throws StorageError, naming the path and the reason,
// when the file cannot be opened, or PartialReadError when reading fails
// part-way. Only an ordinary file is read: a folder, a pipe, a socket or a
// device is refused before anything could wait on it, and a file larger than a
// list can be (kMostListBytes) is refused rather than read without end.
// With a sink, the properties go to it instead of into the result's list, the
// whole lines before a failure included.
LoadResult loadProperties(const QString& path, const PropertySink& sink = {});

// The same from a device that is open for reading; path names the file in messages.
LoadResult readProperties(QIODevice& device, const QString& path, const PropertySink& sink = {});

// Writes the five fields of every property whose name is not empty, one line
// each, tab-separated, CR LF after each line, in the given encoding, through
// saveFile (safefile.h): the file is replaced whole and only once every line is on
// the disk, so a failed Save leaves the previous file as it was; links lead to the
// file written, which keeps its owner, group, mode, extended attributes and every
// hard link. A file that is not an ordinary file, a read-only one and one the user
// may not write are refused, as is a character that the encoding cannot hold. The
// list is written as encodeForSave writes it, which may change its encoding so
// that the next start reads back the same texts. Returns the bytes written and the
// encoding the list is kept in from then on. Throws StorageError.
EncodedList saveProperties(const PropertyList& properties, const QString& path, TextEncoding encoding,
                           const WriteFaults& faults = {});
// The same for a list read where it is kept; options.lastCheck runs just before
// the new file replaces the old one.
EncodedList savePropertyRows(const PropertyRows& properties, const QString& path, TextEncoding encoding,
                             const SaveFileOptions& options = {});

// Why Save refuses the file at path, its links followed, before anything is asked
// or written (a folder, a pipe, a device: settled without opening it), as a
// message, or nothing. A link that leads nowhere is resolveSaveTarget's to refuse.
QString saveRefusalBeforeAsking(const QString& path);

} // namespace quillmere
