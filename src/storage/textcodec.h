#pragma once

#include "storage/propertiesfile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringConverter>
#include <QStringView>

#include <memory>
#include <optional>

namespace quillmere {

// The encoding of a properties file's bytes: UTF-8 when they are valid UTF-8
// (Utf8Bom when they begin with a byte order mark), otherwise Windows-1252, in
// which every byte is a character. A file without any bytes tells nothing and is
// taken as Locale.
TextEncoding detectEncoding(QByteArrayView bytes);

// The bytes an encoding puts before the text: EF BB BF for Utf8Bom, none otherwise.
QByteArrayView byteOrderMark(TextEncoding encoding);

// The encoding's name for a message: "UTF-8", "Windows-1252", "the system's text encoding".
QString encodingName(TextEncoding encoding);

// The name of the Windows-1252 code page for QStringDecoder and QStringEncoder.
// Qt finds it through ICU, which reads every byte as a character (the five that
// the code page leaves undefined, 81, 8D, 8F, 90 and 9D, as the control
// characters of the same number) and writes each back as itself.
inline constexpr char kWindows1252CodecName[] = "windows-1252";

// Turns the bytes of a line or a field into text, through Qt's codecs. The bytes
// must be in the encoding, as detectEncoding found it; a byte order mark belongs
// to the file, not to a line, so a U+FEFF at the start of a line is kept as a
// character. Throws StorageError when Qt has no codec for the encoding.
class TextDecoder {
public:
    explicit TextDecoder(TextEncoding encoding);
    // The prefix followed by the text of the bytes, in one allocation.
    QString decode(QByteArrayView bytes, QStringView prefix = {});
    // The text of the bytes written into buffer, which grows as needed: no
    // allocation once it is large enough. Valid until buffer next changes.
    QStringView decodeInto(QString& buffer, QByteArrayView bytes);

private:
    QStringDecoder m_decoder;
};

// The character written in place of c when an encoding has no byte for c, where
// both mean the same in an amount that FormatAmount wrote: the narrow no-break
// space (fr_FR's digit grouping) becomes the no-break space, byte A0 in
// Windows-1252, which CellValue reads back as the same group separator; the minus
// sign U+2212 (sv_SE's) becomes the hyphen-minus. Nothing for any other character.
std::optional<char16_t> amountStandIn(char16_t c);

// Whether a list in the encoding can hold the text as TextEncoder writes it (its
// amounts' characters by their stand-ins): "8٫76" fits UTF-8 but not
// Windows-1252, "8,76" fits both. Throws StorageError when Qt has no codec for the
// encoding.
bool encodingHolds(TextEncoding encoding, QStringView text);

// Turns text into the bytes of an encoding through Qt's codecs, refusing any
// character that the encoding cannot hold (never a silent '?'), but for the
// characters of amounts that have a stand-in (amountStandIn), which are written
// as their stand-in. Throws StorageError when Qt has no codec for the encoding.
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
    std::unique_ptr<QStringEncoder> m_encoder;
};

} // namespace quillmere
