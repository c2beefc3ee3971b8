// The encodings of the properties file.

#include "propertylist.h"

#include "storage/textcodec.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

// The program reads and writes Windows-1252 through Qt's codec; a Qt built
// without ICU has none, and must fail here rather than in a user's hands.
TEST(Windows1252, QtHasTheCodec)
{
    EXPECT_TRUE(QStringDecoder(kWindows1252CodecName).isValid());
    EXPECT_TRUE(QStringEncoder(kWindows1252CodecName).isValid());
}

QString decoded1252(unsigned char byte)
{
    const char bytes[] = {static_cast<char>(byte)};
    return TextDecoder(TextEncoding::Windows1252).decode(QByteArrayView(bytes, 1));
}

TEST(Windows1252, EveryByteReadsAsACharacterAndWritesBackAsItself)
{
    TextEncoder encoder(TextEncoding::Windows1252);
    for (int b = 0; b < 256; ++b) {
        const QString text = decoded1252(static_cast<unsigned char>(b));
        ASSERT_EQ(text.size(), 1) << "byte " << b;
        QByteArray out;
        EXPECT_EQ(encoder.append(out, text), std::nullopt) << "byte " << b;
        EXPECT_EQ(out, QByteArray(1, static_cast<char>(b))) << "byte " << b;
    }
}

TEST(Windows1252, MapsTheCodePageAndKeepsItsUndefinedBytes)
{
    EXPECT_EQ(decoded1252(0x41), QStringLiteral("A"));
    EXPECT_EQ(decoded1252(0x80), QStringLiteral("\u20AC"));
    EXPECT_EQ(decoded1252(0x8A), QStringLiteral("\u0160"));
    EXPECT_EQ(decoded1252(0x93), QStringLiteral("\u201C"));
    EXPECT_EQ(decoded1252(0x9F), QStringLiteral("\u0178"));
    EXPECT_EQ(decoded1252(0xA0), QStringLiteral("\u00A0"));
    EXPECT_EQ(decoded1252(0xE9), QStringLiteral("\u00E9"));
    for (const unsigned char undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_EQ(decoded1252(undefined), QString(QChar(char16_t(undefined))));
}

TEST(Windows1252, HasNoByteForOtherCharacters)
{
    TextEncoder encoder(TextEncoding::Windows1252);
    for (const char16_t c :
         {u'\u0080', u'\u0085', u'\u009F', u'\u0100', u'\u0141', u'\u20AD', u'\uFFFD', char16_t(0xD83D)}) {
        QByteArray out;
        EXPECT_EQ(encoder.append(out, QStringView(&c, 1)), 0) << "U+" << std::hex << int(c);
    }
}

struct Utf8Case {
    const char* name;
    QByteArray bytes;
    bool valid;
};

void PrintTo(const Utf8Case& c, std::ostream* os)
{
    *os << c.name;
}

class Utf8Validity : public ::testing::TestWithParam<Utf8Case> {};

// A file is read as UTF-8 only when all of it is well-formed UTF-8.
TEST_P(Utf8Validity, IsStrict)
{
    EXPECT_EQ(detectEncoding("Flat " + GetParam().bytes),
              GetParam().valid ? TextEncoding::Utf8 : TextEncoding::Windows1252);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8Validity,
    ::testing::Values(
        Utf8Case{"Empty", "", true}, Utf8Case{"Ascii", "Flat\t1\r\n", true},
        Utf8Case{"TwoBytes", "Caf\xC3\xA9", true}, Utf8Case{"ThreeBytes", "\xE2\x82\xAC", true},
        Utf8Case{"FourBytes", "\xF0\x9F\x8F\xA0", true}, Utf8Case{"Highest", "\xF4\x8F\xBF\xBF", true},
        Utf8Case{"NonCharacter", "\xEF\xBF\xBF", true}, Utf8Case{"LoneContinuation", "a\x80", false},
        Utf8Case{"Latin1", "Caf\xE9", false}, Utf8Case{"OverlongTwo", "\xC0\xAF", false},
        Utf8Case{"OverlongThree", "\xE0\x80\xAF", false}, Utf8Case{"OverlongFour", "\xF0\x8F\xBF\xBF", false},
        Utf8Case{"Surrogate", "\xED\xA0\x80", false}, Utf8Case{"AboveMaximum", "\xF4\x90\x80\x80", false},
        Utf8Case{"CutAtTheEnd", "ab\xE2\x82", false},
        Utf8Case{"CutInTheMiddle",
                 "\xE2\x82"
                 "a",
                 false},
        Utf8Case{"FiveBytes", "\xF8\x88\x80\x80\x80", false}, Utf8Case{"ByteFF", "\xFF", false}),
    [](const ::testing::TestParamInfo<Utf8Case>& info) { return std::string(info.param.name); });

TEST(TextEncoding, DetectsTheFilesEncoding)
{
    EXPECT_EQ(detectEncoding(""), TextEncoding::Locale);
    EXPECT_EQ(detectEncoding("Flat\r\n"), TextEncoding::Utf8);
    EXPECT_EQ(detectEncoding("Caf\xC3\xA9\r\n"), TextEncoding::Utf8);
    EXPECT_EQ(detectEncoding("\xEF\xBB\xBF"), TextEncoding::Utf8Bom);
    EXPECT_EQ(detectEncoding("\xEF\xBB\xBF"
                             "Caf\xC3\xA9"),
              TextEncoding::Utf8Bom);
    EXPECT_EQ(detectEncoding("\xEF\xBB\xBF"
                             "Caf\xE9"),
              TextEncoding::Windows1252);
    EXPECT_EQ(detectEncoding("Caf\xC3\xA9\r\nM\xFChle"), TextEncoding::Windows1252);
}

TEST(TextEncoding, EncoderPointsAtTheFirstCharacterItCannotHold)
{
    QByteArray out;
    TextEncoder legacy(TextEncoding::Windows1252);
    EXPECT_EQ(legacy.append(out, u"Caf\u00E9 \u20AC"), std::nullopt);
    EXPECT_EQ(out, QByteArray("Caf\xE9 \x80"));
    EXPECT_EQ(legacy.append(out, u"\u0141\u00F3d\u017A"), 0);

    TextEncoder utf8(TextEncoding::Utf8);
    out.clear();
    const QString trailingHalf = QStringLiteral("ab") + QChar(0xD83D);
    EXPECT_EQ(utf8.append(out, trailingHalf), 2);
    // After a refusal the encoder goes on as new.
    out.clear();
    EXPECT_EQ(utf8.append(out, u"\U0001F3E0 \uFEFF"), std::nullopt);
    EXPECT_EQ(out, QByteArray("\xF0\x9F\x8F\xA0 \xEF\xBB\xBF"));
}

// The characters of amounts in fr_FR and sv_SE that Windows-1252 has no byte for
// are written as their stand-ins; any other such character is still refused.
TEST(TextEncoding, AmountsOfEveryLocaleFitWindows1252)
{
    TextEncoder legacy(TextEncoding::Windows1252);
    QByteArray out;
    EXPECT_EQ(legacy.append(out, u"1\u202F435,45"), std::nullopt);
    EXPECT_EQ(out, QByteArray("1\xA0"
                              "435,45"));
    out.clear();
    EXPECT_EQ(legacy.append(out, u"\u22121\u00A0435,45"), std::nullopt);
    EXPECT_EQ(out, QByteArray("-1\xA0"
                              "435,45"));
    out.clear();
    EXPECT_EQ(legacy.append(out, u"1\u202F435 \u0141"), 6);
    out.clear();
    EXPECT_EQ(legacy.append(out, u"\u0141 1\u202F435"), 0);
    // After a refusal the encoder goes on as new.
    out.clear();
    EXPECT_EQ(legacy.append(out, u"Caf\u00E9"), std::nullopt);
    EXPECT_EQ(out, QByteArray("Caf\xE9"));

    // UTF-8 holds them as they are.
    TextEncoder utf8(TextEncoding::Utf8);
    out.clear();
    EXPECT_EQ(utf8.append(out, u"1\u202F435 \u2212"), std::nullopt);
    EXPECT_EQ(out, QByteArray("1\xE2\x80\xAF"
                              "435 \xE2\x88\x92"));

    EXPECT_EQ(amountStandIn(u'a'), std::nullopt);
    EXPECT_EQ(amountStandIn(u'\u00A0'), std::nullopt);
    EXPECT_EQ(amountStandIn(u'\u2019'), std::nullopt);
}

// Whether a figure fits the list's encoding, so that one whose separators do not
// can be written in the plain form: ar_EG's decimal separator U+066B and the
// direction mark U+061C of its minus sign have no byte in Windows-1252; fr_FR's
// narrow no-break space and sv_SE's minus sign do through their stand-ins.
TEST(TextEncoding, TellsWhetherAnEncodingHoldsAFigure)
{
    struct Case {
        TextEncoding encoding;
        const char16_t* text;
        bool holds;
    };
    for (const Case& c :
         {Case{TextEncoding::Windows1252, u"8\u066B76", false},
          Case{TextEncoding::Windows1252, u"\u061C-8.76", false},
          Case{TextEncoding::Windows1252, u"8.76", true},
          Case{TextEncoding::Windows1252, u"1\u202F435,45", true},
          Case{TextEncoding::Windows1252, u"\u22121\u00A0435,45", true},
          Case{TextEncoding::Windows1252, u"1\u2019435.45", true}, Case{TextEncoding::Windows1252, u"", true},
          Case{TextEncoding::Utf8, u"\u061C-1\u066C234\u066B50", true},
          Case{TextEncoding::Utf8Bom, u"8\u066B76", true}, Case{TextEncoding::Utf16Le, u"8\u066B76", true},
          Case{TextEncoding::Utf8, u"\xD800", false}}) {
        EXPECT_EQ(encodingHolds(c.encoding, QStringView(c.text)), c.holds)
            << encodingName(c.encoding).toStdString() << " " << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(TextEncoding, DecoderKeepsAByteOrderMarkInsideTheText)
{
    TextDecoder utf8(TextEncoding::Utf8);
    EXPECT_EQ(utf8.decode("\xEF\xBB\xBFx", u"\t"), QStringLiteral("\t\uFEFFx"));
    EXPECT_EQ(utf8.decode("\xEF\xBB\xBFy"), QStringLiteral("\uFEFFy"));
    TextDecoder legacy(TextEncoding::Windows1252);
    EXPECT_EQ(legacy.decode("\x80\x81 \xE9", u"\t"), QStringLiteral("\t\u20AC\u0081 \u00E9"));
}

} // namespace
} // namespace quillmere
