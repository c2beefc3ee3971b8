#include "storage/textcodec.h"

#include "common/error.h"
#include "storage/texts.h"

#include <QCoreApplication>

#include <memory>

namespace quillmere {

namespace {

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";
constexpr char kUtf16LeBom[] = "\xFF\xFE";
constexpr char kUtf16BeBom[] = "\xFE\xFF";

QStringConverter::Encoding qtEncoding(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Locale:
        return QStringConverter::System;
    case TextEncoding::Utf16Le:
        return QStringConverter::Utf16LE;
    case TextEncoding::Utf16Be:
        return QStringConverter::Utf16BE;
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Bom:
    case TextEncoding::Windows1252:
        break;
    }
    return QStringConverter::Utf8;
}

// A converter of Qt's for the encoding, or a StorageError that says which one is
// missing: a Qt built without ICU has no Windows-1252, and reading or writing a
// list in it must fail loudly rather than turn its texts into something else.
[[noreturn]] void throwNoConverter(TextEncoding encoding)
{
    throw StorageError(
        storage::tr("This build of Qt cannot convert text in %1.").arg(encodingName(encoding)));
}

template <typename Converter> Converter makeConverter(TextEncoding encoding, QStringConverter::Flags flags)
{
    Converter converter = encoding == TextEncoding::Windows1252 ? Converter(kWindows1252CodecName, flags)
                                                                : Converter(qtEncoding(encoding), flags);
    if (!converter.isValid()) {
        throwNoConverter(encoding);
    }
    return converter;
}

// An encoder made in place. Qt 6.4's ICU converters (Windows-1252) keep their
// error through resetState(), and one that has been moved reports no error at
// all: after a refusal the encoder is made anew, and never moved.
std::unique_ptr<QStringEncoder> newEncoder(TextEncoding encoding)
{
    constexpr auto flags = QStringConverter::Flag::Stateless;
    auto encoder = encoding == TextEncoding::Windows1252
                       ? std::make_unique<QStringEncoder>(kWindows1252CodecName, flags)
                       : std::make_unique<QStringEncoder>(qtEncoding(encoding), flags);
    if (!encoder->isValid()) {
        throwNoConverter(encoding);
    }
    return encoder;
}

} // namespace

TextEncoding detectEncoding(QByteArrayView bytes)
{
    if (bytes.isEmpty()) {
        return TextEncoding::Locale;
    }
    if (bytes.startsWith(QByteArrayView(kUtf16LeBom))) {
        return TextEncoding::Utf16Le;
    }
    if (bytes.startsWith(QByteArrayView(kUtf16BeBom))) {
        return TextEncoding::Utf16Be;
    }
    const QByteArrayView bom(kUtf8Bom);
    if (bytes.startsWith(bom)) {
        return bytes.sliced(bom.size()).isValidUtf8() ? TextEncoding::Utf8Bom : TextEncoding::Windows1252;
    }
    return bytes.isValidUtf8() ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

QByteArrayView byteOrderMark(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8Bom:
        return QByteArrayView(kUtf8Bom);
    case TextEncoding::Utf16Le:
        return QByteArrayView(kUtf16LeBom);
    case TextEncoding::Utf16Be:
        return QByteArrayView(kUtf16BeBom);
    case TextEncoding::Locale:
    case TextEncoding::Utf8:
    case TextEncoding::Windows1252:
        break;
    }
    return {};
}

QString encodingName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Bom:
        return QStringLiteral("UTF-8");
    case TextEncoding::Windows1252:
        return QStringLiteral("Windows-1252");
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be:
        return QStringLiteral("UTF-16");
    case TextEncoding::Locale:
        break;
    }
    return storage::tr("the system's text encoding");
}

TextDecoder::TextDecoder(TextEncoding encoding)
    : m_decoder(makeConverter<QStringDecoder>(encoding, QStringConverter::Flag::Stateless |
                                                            QStringConverter::Flag::ConvertInitialBom))
{
}

QString TextDecoder::decode(QByteArrayView bytes, QStringView prefix)
{
    QString text(prefix.size() + m_decoder.requiredSpace(bytes.size()), Qt::Uninitialized);
    QChar* out = std::copy(prefix.begin(), prefix.end(), text.data());
    out = m_decoder.appendToBuffer(out, bytes);
    text.truncate(out - text.constData());
    return text;
}

QStringView TextDecoder::decodeInto(QString& buffer, QByteArrayView bytes)
{
    const qsizetype needed = m_decoder.requiredSpace(bytes.size());
    if (buffer.size() < needed) {
        buffer.resize(needed);
    }
    const QChar* end = m_decoder.appendToBuffer(buffer.data(), bytes);
    return QStringView(buffer.constData(), end - buffer.constData());
}

TextEncoder::TextEncoder(TextEncoding encoding) : m_encoding(encoding), m_encoder(newEncoder(encoding)) {}

std::optional<char16_t> amountStandIn(char16_t c)
{
    switch (c) {
    case 0x202F: // narrow no-break space
        return char16_t(0x00A0);
    case 0x2212: // minus sign
        return u'-';
    default:
        return std::nullopt;
    }
}

bool encodingHolds(TextEncoding encoding, QStringView text)
{
    QByteArray bytes;
    return !TextEncoder(encoding).append(bytes, text).has_value();
}

std::optional<qsizetype> TextEncoder::append(QByteArray& out, QStringView text)
{
    const qsizetype start = out.size();
    const std::optional<qsizetype> refused = appendExactly(out, text);
    if (!refused) {
        return refused;
    }
    // The encoding cannot hold the text as it is: it is written again with the
    // stand-ins for the characters of amounts, one character for one, so that the
    // index of a character still refused is its index in the text.
    QString standIns = text.toString();
    bool changed = false;
    for (QChar& c : standIns) {
        if (const std::optional<char16_t> standIn = amountStandIn(c.unicode())) {
            c = QChar(*standIn);
            changed = true;
        }
    }
    if (!changed) {
        return refused;
    }
    out.truncate(start);
    return appendExactly(out, standIns);
}

std::optional<qsizetype> TextEncoder::appendExactly(QByteArray& out, QStringView text)
{
    const qsizetype start = out.size();
    out.resize(start + m_encoder->requiredSpace(text.size()));
    char* const end = m_encoder->appendToBuffer(out.data() + start, text);
    out.truncate(end - out.constData());
    if (m_encoder->hasError()) {
        m_encoder = newEncoder(m_encoding);
        return firstUnencodable(text);
    }
    return std::nullopt;
}

// Encodes one character (a surrogate pair as one) at a time until one fails.
qsizetype TextEncoder::firstUnencodable(QStringView text) const
{
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length =
            i + 1 < text.size() && text[i].isHighSurrogate() && text[i + 1].isLowSurrogate() ? 2 : 1;
        const std::unique_ptr<QStringEncoder> single = newEncoder(m_encoding);
        const QByteArray ignored = single->encode(text.sliced(i, length));
        if (single->hasError()) {
            return i;
        }
        i += length;
    }
    return 0;
}

} // namespace quillmere
