// The bytes Save writes for a list, pinned against a plain encoder that sends every
// cell through TextEncoder: random lists of every kind of text, in every encoding.

#include "common/error.h"
#include "common/gridlayout.h"
#include "storage/propertiesformat.h"
#include "storage/textcodec.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <vector>

namespace quillmere {
namespace {

// Where the plain encoder refused a character: the cell's row in the list (from
// 1), its column, and the character's code point.
struct Refusal {
    int row;
    int col;
    char32_t code;
};

struct Encoded {
    QByteArray bytes;
    std::optional<Refusal> refusal;
};

char32_t codeAt(const QString& text, qsizetype index)
{
    if (index + 1 < text.size() && text[index].isHighSurrogate() && text[index + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(text[index], text[index + 1]);
    return text[index].unicode();
}

// Each row with a name, its five fields through TextEncoder and joined by tabs,
// then CR LF; the byte order mark first, unless no row is written at all.
Encoded plainEncode(const PropertyList& list, TextEncoding encoding)
{
    Encoded result;
    TextEncoder encoder(encoding);
    int row = kFirstPropertyRow - 1;
    for (const PropertyRow& property : list) {
        ++row;
        if (property.name().isEmpty())
            continue;
        for (int col = InfoCol::Name; col <= InfoCol::Payment; ++col) {
            if (const std::optional<qsizetype> bad = encoder.append(result.bytes, property.field(col))) {
                result.refusal = Refusal{row, col, codeAt(property.field(col), *bad)};
                return result;
            }
            result.bytes += col < InfoCol::Payment ? "\t" : "\r\n";
        }
    }
    if (!result.bytes.isEmpty())
        result.bytes.prepend(byteOrderMark(encoding).toByteArray());
    return result;
}

// What encodeForSave makes of the plain bytes: Windows-1252 bytes that read as
// UTF-8 or begin like UTF-16 are written in UTF-8; UTF-8 whose first name begins with U+FEFF gets a
// byte order mark.
EncodedList plainEncodeForSave(const PropertyList& list, TextEncoding encoding)
{
    const QByteArray bytes = plainEncode(list, encoding).bytes;
    const QByteArrayView bom = byteOrderMark(TextEncoding::Utf8Bom);
    const bool ascii = std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return (c & 0x80) == 0; });
    const bool utf16Start = bytes.startsWith("\xFE\xFF") || bytes.startsWith("\xFF\xFE");
    if (encoding == TextEncoding::Windows1252 && ((!ascii && bytes.isValidUtf8()) || utf16Start))
        return {plainEncode(list, TextEncoding::Utf8).bytes, TextEncoding::Utf8};
    if ((encoding == TextEncoding::Utf8 || encoding == TextEncoding::Locale) && bytes.startsWith(bom) &&
        bytes.isValidUtf8())
        return {bom.toByteArray() + bytes, TextEncoding::Utf8Bom};
    return {bytes, encoding};
}

// Characters a list may hold, from the plainest to the most awkward.
const std::vector<QString>& palettes()
{
    static const std::vector<QString> all = [] {
        const QString ascii = QStringLiteral("abcXYZ 019.,-'/()#&");
        // Latin-1 letters and signs, the no-break space among them.
        const QString latin1 =
            ascii + QStringLiteral("\u00E9\u00FC\u00DF\u00A3\u00A4\u00A0\u00BF\u00FF\u00C0");
        // What only Windows-1252 holds of the rest (euro, quotes, S and Z with caron,
        // its five undefined bytes as C1 controls), and the stand-ins of amounts.
        const QString windows1252 =
            latin1 + QStringLiteral("\u20AC\u201A\u201C\u0160\u017D\u0178\u2026\u0081\u008D\u202F\u2212");
        // Characters that Windows-1252 cannot hold: C1 controls it maps to letters,
        // other scripts, a byte order mark, a pair of surrogates.
        const QString any =
            windows1252 + QStringLiteral("\u0080\u009F\u0141\u65E5\uFEFF\U0001F600\U0001F3E0");
        return std::vector<QString>{ascii, latin1, windows1252, any};
    }();
    return all;
}

PropertyList randomList(std::mt19937& random)
{
    const QString& palette =
        palettes()[std::uniform_int_distribution<std::size_t>(0, palettes().size() - 1)(random)];
    std::uniform_int_distribution<qsizetype> pick(0, palette.size() - 1);
    std::uniform_int_distribution<int> length(0, 12);
    std::uniform_int_distribution<int> percent(0, 99);
    PropertyList list(std::uniform_int_distribution<int>(0, 30)(random));
    for (PropertyRow& property : list) {
        for (QString& field : property.fields) {
            for (int n = length(random); n > 0; --n)
                field += palette[pick(random)];
        }
        if (percent(random) < 10)
            property.fields[0].clear(); // a row without a name is not written
        if (percent(random) < 3)
            property.fields[0].prepend(QChar(0xFEFF));
        if (percent(random) < 2)
            property.fields[std::uniform_int_distribution<std::size_t>(0, 4)(random)] += QChar(0xD800);
    }
    return list;
}

QString listText(const PropertyList& list)
{
    QString text;
    for (const PropertyRow& property : list) {
        for (const QString& field : property.fields) {
            for (const QChar c : field)
                text += c.unicode() < 0x7F && c.unicode() >= 0x20
                            ? QString(c)
                            : QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            text += u'|';
        }
        text += u'\n';
    }
    return text;
}

QString codeText(char32_t code)
{
    return QStringLiteral("U+%1").arg(static_cast<uint>(code), 4, 16, QLatin1Char('0')).toUpper();
}

class SavedBytes : public ::testing::TestWithParam<TextEncoding> {};

TEST_P(SavedBytes, RandomListsAreWrittenAsEveryCellThroughTheEncoder)
{
    const TextEncoding encoding = GetParam();
    std::mt19937 random(20261218u + static_cast<unsigned>(encoding));
    int written = 0;
    int refused = 0;
    for (int i = 0; i < 600; ++i) {
        const PropertyList list = randomList(random);
        SCOPED_TRACE(listText(list).toStdString());
        const Encoded expected = plainEncode(list, encoding);
        if (!expected.refusal) {
            ++written;
            ASSERT_EQ(escapedBytes(encodePropertyList(list, encoding)), escapedBytes(expected.bytes));
            const EncodedList saved = encodeForSave(rowsOf(list), encoding);
            const EncodedList plain = plainEncodeForSave(list, encoding);
            ASSERT_EQ(escapedBytes(saved.bytes), escapedBytes(plain.bytes));
            ASSERT_EQ(saved.encoding, plain.encoding);
            continue;
        }
        ++refused;
        // The same cell and character are refused, and named in the message.
        try {
            encodePropertyList(list, encoding);
            FAIL() << "nothing refused; expected row " << expected.refusal->row;
        } catch (const UnencodableTextError& error) {
            const QString where = QStringLiteral("Row %1, column \u201c%2\u201d, holds the character ")
                                      .arg(expected.refusal->row)
                                      .arg(infoColumnHeader(expected.refusal->col));
            ASSERT_TRUE(error.message().startsWith(where)) << error.message().toStdString();
            ASSERT_TRUE(error.message().contains(codeText(expected.refusal->code)))
                << error.message().toStdString();
        }
    }
    // Both kinds of list came up, in every encoding but UTF-8's refusals of lone surrogates alone.
    EXPECT_GT(written, 100);
    EXPECT_GT(refused, encoding == TextEncoding::Windows1252 ? 100 : 3);
}

INSTANTIATE_TEST_SUITE_P(Encodings, SavedBytes,
                         ::testing::Values(TextEncoding::Utf8, TextEncoding::Utf8Bom,
                                           TextEncoding::Windows1252, TextEncoding::Locale),
                         [](const ::testing::TestParamInfo<TextEncoding>& info) {
                             switch (info.param) {
                             case TextEncoding::Utf8:
                                 return "Utf8";
                             case TextEncoding::Utf8Bom:
                                 return "Utf8Bom";
                             case TextEncoding::Windows1252:
                                 return "Windows1252";
                             case TextEncoding::Locale:
                             case TextEncoding::Utf16Le:
                             case TextEncoding::Utf16Be:
                                 break;
                             }
                             return "Locale";
                         });

// Lists at the edges of encodeForSave's choice of encoding.
struct ChoiceCase {
    const char* name;
    QString text; // the first property's fields, joined by tabs
    TextEncoding encoding;
    QByteArray bytes;
    TextEncoding kept;
};

class EncodingChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(EncodingChoice, KeepsTheEncodingUnlessTheNextStartWouldReadAnother)
{
    const ChoiceCase& c = GetParam();
    PropertyList list(1);
    const QStringList fields = c.text.split(u'\t');
    for (int i = 0; i < fields.size(); ++i)
        list[0].fields[static_cast<std::size_t>(i)] = fields[i];
    const EncodedList saved = encodeForSave(rowsOf(list), c.encoding);
    EXPECT_EQ(escapedBytes(saved.bytes), escapedBytes(c.bytes));
    EXPECT_EQ(saved.encoding, c.kept);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, EncodingChoice,
    ::testing::Values(
        ChoiceCase{"LatinLetterStaysWindows1252", QStringLiteral("Caf\u00E9\t1"), TextEncoding::Windows1252,
                   "Caf\xE9\t1\t\t\t\r\n", TextEncoding::Windows1252},
        // The minus sign's stand-in is plain ASCII: nothing could be read as UTF-8.
        ChoiceCase{"StandInAloneStaysWindows1252", QStringLiteral("Flat\t\u22125"), TextEncoding::Windows1252,
                   "Flat\t-5\t\t\t\r\n", TextEncoding::Windows1252},
        ChoiceCase{"BytesThatReadAsUtf8GoToUtf8", QStringLiteral("\u00C3\u00A9"), TextEncoding::Windows1252,
                   "\xC3\x83\xC2\xA9\t\t\t\t\r\n", TextEncoding::Utf8},
        // A first name "þÿ..." in Windows-1252 begins with UTF-16's byte order mark.
        ChoiceCase{"BytesThatBeginLikeUtf16BigEndianGoToUtf8", QStringLiteral("\u00FE\u00FF\u0001"),
                   TextEncoding::Windows1252, "\xC3\xBE\xC3\xBF\x01\t\t\t\t\r\n", TextEncoding::Utf8},
        ChoiceCase{"BytesThatBeginLikeUtf16LittleEndianGoToUtf8", QStringLiteral("\u00FF\u00FEFlat"),
                   TextEncoding::Windows1252,
                   "\xC3\xBF\xC3\xBE"
                   "Flat\t\t\t\t\r\n",
                   TextEncoding::Utf8},
        ChoiceCase{"LeadingFeffGetsAByteOrderMark", QStringLiteral("\uFEFFFlat"), TextEncoding::Utf8,
                   "\xEF\xBB\xBF\xEF\xBB\xBF"
                   "Flat\t\t\t\t\r\n",
                   TextEncoding::Utf8Bom},
        ChoiceCase{"NoNamedRowIsNoByteEvenWithAByteOrderMark", QStringLiteral("\t250000"),
                   TextEncoding::Utf8Bom, "", TextEncoding::Utf8Bom}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

// A first name that begins with U+FEFF, saved in each encoding and read back as the
// next start reads the file: the character is the name's, never taken for a byte
// order mark and dropped (UTF-16 lists among them).
TEST(SavedBytes, ANameThatBeginsWithFeffReadsBackWhole)
{
    PropertyList list(1);
    list[0].fields = {QStringLiteral("\uFEFFFlat"), QStringLiteral("1000"), QString(), QString(), QString()};
    for (const TextEncoding encoding :
         {TextEncoding::Utf8, TextEncoding::Utf8Bom, TextEncoding::Utf16Le, TextEncoding::Utf16Be}) {
        const EncodedList saved = encodeForSave(rowsOf(list), encoding);
        const LoadResult read = parsePropertyList(saved.bytes);
        ASSERT_EQ(read.properties.size(), 1) << escapedBytes(saved.bytes);
        EXPECT_EQ(read.properties[0].name(), list[0].name()) << escapedBytes(saved.bytes);
        EXPECT_EQ(read.encoding, saved.encoding);
    }
}

// A row too long for the room the writer guessed, and a list of many rows: the
// buffer grows and keeps every byte.
TEST(SavedBytes, LongRowsAndLongListsAreWrittenWhole)
{
    PropertyList list(3000);
    for (int i = 0; i < list.size(); ++i) {
        PropertyRow& property = list[i];
        property.fields = {QStringLiteral("Street %1 ").arg(i).repeated(1 + i % 40), QStringLiteral("250000"),
                           QStringLiteral("4.5"), QStringLiteral("30"), QStringLiteral("1\u202F266,71")};
    }
    for (const TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Windows1252}) {
        const Encoded expected = plainEncode(list, encoding);
        ASSERT_FALSE(expected.refusal);
        EXPECT_EQ(encodePropertyList(list, encoding), expected.bytes);
    }
}

// A list long enough to be written in pieces at once: the pieces join into the
// same bytes, and of two characters that cannot be written, in different pieces,
// the one in the earlier row is named.
TEST(SavedBytes, AListWrittenInPiecesIsOneList)
{
    std::mt19937 random(1218u);
    PropertyList list;
    while (list.size() < 60000)
        list += randomList(random);
    for (PropertyRow& property : list) {
        for (QString& field : property.fields) {
            // Texts Windows-1252 can hold, so that every piece is written.
            field.removeIf([](QChar c) {
                const char16_t u = c.unicode();
                return u == 0x0080 || u == 0x009F || u == 0x0141 || u == 0x65E5 || u == 0xFEFF ||
                       c.isSurrogate();
            });
        }
    }
    for (const TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Windows1252}) {
        const Encoded expected = plainEncode(list, encoding);
        ASSERT_FALSE(expected.refusal);
        EXPECT_EQ(encodePropertyList(list, encoding), expected.bytes);
    }

    list[50000].field(InfoCol::Name) = QStringLiteral("Flat \u0141");
    list[30000].field(InfoCol::Years) = QStringLiteral("\u65E5");
    list[30000].field(InfoCol::Name) = QStringLiteral("Flat");
    try {
        encodePropertyList(list, TextEncoding::Windows1252);
        FAIL() << "nothing refused";
    } catch (const UnencodableTextError& error) {
        EXPECT_TRUE(error.message().startsWith(
            QStringLiteral("Row 30001, column \u201c%1\u201d").arg(infoColumnHeader(InfoCol::Years))))
            << error.message().toStdString();
    }
}

} // namespace
} // namespace quillmere
