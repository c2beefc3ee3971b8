#include "storage/textcodec.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>

namespace quillmere {

namespace {

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

// Bytes 80 to 9F of Windows-1252; the five undefined ones keep their own number.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QStringConverter::Encoding qtEncoding(TextEncoding encoding)
{
    return encoding == TextEncoding::Locale ? QStringConverter::System : QStringConverter::Utf8;
}

} // namespace

bool isValidUtf8(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    while (p < end) {
        const unsigned char lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        int continuation;
        char32_t code;
        char32_t smallest;
        if ((lead & 0xE0) == 0xC0) {
            continuation = 1;
            code = lead & 0x1F;
            smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            continuation = 2;
            code = lead & 0x0F;
            smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            continuation = 3;
            code = lead & 0x07;
            smallest = 0x10000;
        } else {
            return false;
        }
        if (end - p <= continuation)
            return false;
        for (int i = 1; i <= continuation; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (p[i] & 0x3F);
        }
        if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        p += continuation + 1;
    }
    return true;
}

TextEncoding detectEncoding(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return TextEncoding::Locale;
    const QByteArrayView bom(kUtf8Bom);
    if (bytes.startsWith(bom))
        return isValidUtf8(bytes.sliced(bom.size())) ? TextEncoding::Utf8Bom : TextEncoding::Windows1252;
    return isValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1252;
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

char16_t windows1252ToUnicode(unsigned char byte)
{
    return byte >= 0x80 && byte <= 0x9F ? kHighControls[byte - 0x80] : char16_t(byte);
}

std::optional<unsigned char> unicodeToWindows1252(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<unsigned char>(c);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == c)
            return static_cast<unsigned char>(0x80 + i);
    }
    return std::nullopt;
}

TextDecoder::TextDecoder(TextEncoding encoding)
    : m_encoding(encoding), m_decoder(qtEncoding(encoding), QStringConverter::Flag::Stateless |
                                                                QStringConverter::Flag::ConvertInitialBom)
{
}

QString TextDecoder::decode(QByteArrayView bytes, QStringView prefix)
{
    const qsizetype room =
        m_encoding == TextEncoding::Windows1252 ? bytes.size() : m_decoder.requiredSpace(bytes.size());
    QString text(prefix.size() + room, Qt::Uninitialized);
    QChar* out = text.data();
    std::copy(prefix.begin(), prefix.end(), out);
    out += prefix.size();
    if (m_encoding == TextEncoding::Windows1252) {
        for (const char byte : bytes)
            *out++ = QChar(windows1252ToUnicode(static_cast<unsigned char>(byte)));
    } else {
        out = m_decoder.appendToBuffer(out, bytes);
    }
    text.truncate(out - text.constData());
    return text;
}

TextEncoder::TextEncoder(TextEncoding encoding)
    : m_encoding(encoding), m_encoder(qtEncoding(encoding), QStringConverter::Flag::Stateless)
{
}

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

std::optional<qsizetype> TextEncoder::append(QByteArray& out, QStringView text)
{
    const qsizetype start = out.size();
    const std::optional<qsizetype> refused = appendExactly(out, text);
    if (!refused)
        return refused;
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
    if (!changed)
        return refused;
    out.truncate(start);
    return appendExactly(out, standIns);
}

std::optional<qsizetype> TextEncoder::appendExactly(QByteArray& out, QStringView text)
{
    const qsizetype start = out.size();
    if (m_encoding == TextEncoding::Windows1252) {
        out.resize(start + text.size());
        char* p = out.data() + start;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const std::optional<unsigned char> byte = unicodeToWindows1252(text[i].unicode());
            if (!byte)
                return i;
            *p++ = static_cast<char>(*byte);
        }
        return std::nullopt;
    }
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
        QStringEncoder single(qtEncoding(m_encoding), QStringConverter::Flag::Stateless);
        const QByteArray ignored = single.encode(text.sliced(i, length));
        if (single.hasError())
            return i;
        i += length;
    }
    return 0;
}

} // namespace quillmere
