#pragma once

#include "storage/propertiesfile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringConverter>
#include <QStringView>

#include <optional>

namespace quillmere {

// True when the bytes are well-formed UTF-8: no stray or missing continuation
// bytes, no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(QByteArrayView bytes);

// The encoding of a properties file's bytes: UTF-8 when they are valid UTF-8
// (Utf8Bom when they begin with a byte order mark), otherwise Windows-1252, in
// which every byte is a character. A file without any bytes tells nothing and is
// taken as Locale.
TextEncoding detectEncoding(QByteArrayView bytes);

// The bytes an encoding puts before the text: EF BB BF for Utf8Bom, none otherwise.
QByteArrayView byteOrderMark(TextEncoding encoding);

// The encoding's name for a message: "UTF-8", "Windows-1252", "the system's text encoding".
QString encodingName(TextEncoding encoding);

// Windows-1252, one character per byte. The five bytes that the code page leaves
// undefined (81, 8D, 8F, 90, 9D) stand for the control characters of the same
// number, so that every byte reads as a character and writes back as itself.
char16_t windows1252ToUnicode(unsigned char byte);
// The byte that holds the character, or nothing when Windows-1252 has no byte for it.
std::optional<unsigned char> unicodeToWindows1252(char16_t c);

// Turns the bytes of one line into text. The bytes must be in the encoding, as
// detectEncoding found it; a byte order mark belongs to the file, not to a line,
// so a U+FEFF at the start of a line is kept as a character.
class TextDecoder {
public:
    explicit TextDecoder(TextEncoding encoding);
    // The prefix followed by the text of the bytes, in one allocation.
    QString decode(QByteArrayView bytes, QStringView prefix = {});

private:
    TextEncoding m_encoding;
    QStringDecoder m_decoder;
};

// The character written in place of c when an encoding has no byte for c, where
// both mean the same in an amount that FormatAmount wrote: the narrow no-break
// space (fr_FR's digit grouping) becomes the no-break space, byte A0 in
// Windows-1252, which CellValue reads back as the same group separator; the minus
// sign U+2212 (sv_SE's) becomes the hyphen-minus. Nothing for any other character.
std::optional<char16_t> amountStandIn(char16_t c);

// Turns text into the bytes of an encoding, refusing any character that the
// encoding cannot hold (never a silent '?'), but for the characters of amounts
// that have a stand-in (amountStandIn), which are written as their stand-in.
class TextEncoder {
public:
    explicit TextEncoder(TextEncoding encoding);
    // Appends the text's bytes to out. Returns the index in text of the first
    // character that the encoding cannot hold, or nothing when all of it was
    // appended; after a refusal, out may also hold the bytes of part of the text.
    std::optional<qsizetype> append(QByteArray& out, QStringView text);

private:
    std::optional<qsizetype> appendExactly(QByteArray& out, QStringView text);
    qsizetype firstUnencodable(QStringView text) const;

    TextEncoding m_encoding;
    QStringEncoder m_encoder;
};

} // namespace quillmere
