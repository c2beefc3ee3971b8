#pragma once

#include "common/error.h"

#include <QString>

#include <functional>
#include <memory>

class QIODevice;
class QFile;

namespace quillmere {

class Grid;

// The text encoding a properties file was read in; Save writes the list back in it,
// so the fields the user did not edit come back byte for byte.
enum class TextEncoding {
    Locale,     // a list that was never read from a file: the locale's encoding (UTF-8 on current systems)
    Utf8,       // UTF-8 without a byte order mark
    Utf8Bom,    // UTF-8 that began with a byte order mark, kept on Save
    Windows1252 // any file that is not valid UTF-8: the 8-bit code page of older systems
};

// properties.txt in the given program directory.
QString propertiesFilePath(const QString& programDir);

struct LoadResult {
    int lineCount = 0;
    TextEncoding encoding = TextEncoding::Locale;
};

// Reading stopped part-way; the rows read before the failure were appended, read
// in the given encoding, so that a later Save writes them back the same way.
class PartialReadError : public StorageError {
public:
    PartialReadError(const QString& message, TextEncoding encoding)
        : StorageError(message), m_encoding(encoding)
    {
    }
    TextEncoding encoding() const noexcept { return m_encoding; }

private:
    TextEncoding m_encoding;
};

// Appends one row to the property list for each line of the file, the row's text
// being a tab followed by the line. A line ends at CR LF or a lone CR; a lone LF
// stays in the text, and a line end at the very end starts no further line.
// Throws StorageError, naming the path and the reason, when the file cannot be
// opened (no row is added) or reading fails part-way (the rows read so far stay).
// Only an ordinary file is opened: a folder, a pipe, a socket or a device is
// refused before anything could wait on it.
LoadResult loadProperties(Grid& info, const QString& path);

// The same from a device that is open for reading; path names the file in messages.
// When a read fails, the whole lines read before it stay appended.
LoadResult readProperties(Grid& info, QIODevice& device, const QString& path);

// Makes the file that Save writes the new list to before it replaces the old one
// (properties.txt.saving beside it). Tests replace it to make a write fail.
using SaveFileFactory = std::function<std::unique_ptr<QFile>(const QString& path)>;

// Writes columns 1 to 5 of every property row whose name is not empty, one line
// each, tab-separated, CR LF after each line, in the given encoding. The file is
// replaced whole and only once every line is written: a failed Save leaves the
// previous file as it was. A read-only file is refused, as is a character that the
// encoding cannot hold. Throws StorageError.
void saveProperties(const Grid& info, const QString& path, TextEncoding encoding,
                    const SaveFileFactory& openFile = {});

} // namespace quillmere
