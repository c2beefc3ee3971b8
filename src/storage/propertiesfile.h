#pragma once

#include "common/error.h"
#include "common/property.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <utility>

class QIODevice;
class QFile;

namespace quillmere {

struct PropertyRows; // a property list read where it is kept (propertiesformat.h)

// The text encoding a properties file was read in; Save writes the list back in it,
// so the fields the user did not edit come back byte for byte, unless the next
// start would read those bytes in another encoding (encodeForSave).
enum class TextEncoding {
    Locale,     // a list that was never read from a file: the locale's encoding (UTF-8 on current systems)
    Utf8,       // UTF-8 without a byte order mark
    Utf8Bom,    // UTF-8 that began with a byte order mark, kept on Save
    Windows1252 // any file that is not valid UTF-8: the 8-bit code page of older systems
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
// part-way. Only an ordinary file is opened: a folder, a pipe, a socket or a
// device is refused before anything could wait on it.
// With a sink, the properties go to it instead of into the result's list, the
// whole lines before a failure included.
LoadResult loadProperties(const QString& path, const PropertySink& sink = {});

// The same from a device that is open for reading; path names the file in messages.
LoadResult readProperties(QIODevice& device, const QString& path, const PropertySink& sink = {});

// Makes the file that Save writes the new list to before it replaces the old one
// (properties.txt.saving beside it). Tests replace it to make a write fail.
using SaveFileFactory = std::function<std::unique_ptr<QFile>(const QString& path)>;

// Writes the five fields of every property whose name is not empty, one line
// each, tab-separated, CR LF after each line, in the given encoding. The file is
// replaced whole and only once every line is written: a failed Save leaves the
// previous file as it was. A read-only file is refused, as is a character that the
// encoding cannot hold. A link is followed to its file (one that leads nowhere is
// refused); the file keeps its owner, group, mode and extended attributes, and a
// file with other names (hard links) is rewritten in place so that every name
// holds the new list (savesafety.h). The list is written as encodeForSave writes
// it, which may change its encoding so that the next start reads back the same
// texts. Returns the bytes written and the encoding the list is kept in from then
// on. Throws StorageError.
EncodedList saveProperties(const PropertyList& properties, const QString& path, TextEncoding encoding,
                           const SaveFileFactory& openFile = {});
// The same for a list read where it is kept.
EncodedList savePropertyRows(const PropertyRows& properties, const QString& path, TextEncoding encoding,
                             const SaveFileFactory& openFile = {});

// A list encoded for Save before it is written (encodeForSave), or what stopped
// its encoding, such as a character that the encoding cannot hold.
struct PreparedList {
    EncodedList encoded;
    std::exception_ptr failure;
};
PreparedList prepareSave(const PropertyRows& properties, TextEncoding encoding);

// Save of a list prepared before: the same checks, refusals and messages as
// saveProperties, in the same order (a failure of the encoding is told where
// saveProperties would have met it), then the same write.
EncodedList saveEncodedList(PreparedList list, const QString& path, const SaveFileFactory& openFile = {});

} // namespace quillmere
