#include "storage/textcodec.h"

#include "common/error.h"

#include <QCoreApplication>

namespace quillmere {

namespace {

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

// A converter of Qt's for the encoding, or a StorageError that says which one is
// missing: a Qt built without ICU has no Windows-1252, and reading or writing a
// list in it must fail loudly rather than turn its texts into something else.
template <typename Converter> Converter makeConverter(TextEncoding encoding, QStringConverter::Flags flags)
{
    Converter converter = encoding == TextEncoding::Windows1252 ? Converter(kWindows1252CodecName, flags)
                          : encoding == TextEncoding::Locale    ? Converter(QStringConverter::System, flags)
                                                                : Converter(QStringConverter::Utf8, flags);
    if (!converter.isValid()) {
        throw StorageError(
            QCoreApplication::translate("quillmere", "This build of Qt cannot convert text in %1.")
                .arg(encodingName(encoding)));
    }
    return converter;
}

} // namespace

TextEncoding detectEncoding(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return TextEncoding::Locale;
    const QByteArrayView bom(kUtf8Bom);
    if (bytes.startsWith(bom))
        return bytes.sliced(bom.size()).isValidUtf8() ? TextEncoding::Utf8Bom : TextEncoding::Windows1252;
    return bytes.isValidUtf8() ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

QByteArrayView byteOrderMark(TextEncoding encoding)
{
    return encoding == TextEncoding::Utf8Bom ? QByteArrayView(kUtf8Bom) : QByteArrayView();
}

QString encodingName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Bom:
        return QStringLiteral("UTF-8");
    case TextEncoding::Windows1252:
        return QStringLiteral("Windows-1252");
    case TextEncoding::Locale:
        break;
    }
    return QCoreApplication::translate("quillmere", "the system's text encoding");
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

TextEncoder::TextEncoder(TextEncoding encoding)
    : m_encoding(encoding),
      m_encoder(makeConverter<QStringEncoder>(encoding, QStringConverter::Flag::Stateless))
{
}

std::optional<qsizetype> TextEncoder::append(QByteArray& out, QStringView text)
{
    const qsizetype start = out.size();
    out.resize(start + m_encoder.requiredSpace(text.size()));
    char* const end = m_encoder.appendToBuffer(out.data() + start, text);
    out.truncate(end - out.constData());
    if (m_encoder.hasError()) {
        m_encoder.resetState();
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
        auto single = makeConverter<QStringEncoder>(m_encoding, QStringConverter::Flag::Stateless);
        const QByteArray ignored = single.encode(text.sliced(i, length));
        if (single.hasError())
            return i;
        i += length;
    }
    return 0;
}

} // namespace quillmere
