#include "common/cellvalue.h"
#include "common/error.h"
#include "support/coresupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string_view>

using namespace quillmere;
using quillmere::test::ScopedLocale;
using namespace std::string_view_literals;

namespace {

struct FormatCase {
    const char* locale;
    double amount;
    const char* text;
};

void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << c.locale << " " << c.amount << " -> " << c.text;
}

class FormatAmountTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatAmountTest, WritesTwoDecimalsGroupedAsTheLocaleDoes)
{
    const FormatCase& c = GetParam();
    ScopedLocale locale(c.locale);
    EXPECT_EQ(FormatAmount(c.amount), QString::fromUtf8(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Locales, FormatAmountTest,
    ::testing::Values(FormatCase{"en_US", 8606.642970708237, "8,606.64"}, FormatCase{"en_US", 0.0, "0.00"},
                      FormatCase{"en_US", 0.5, "0.50"}, FormatCase{"en_US", -716.4310584781728, "-716.43"},
                      FormatCase{"en_US", 1234567.891, "1,234,567.89"}, FormatCase{"en_US", -0.0, "0.00"},
                      FormatCase{"en_US", -0.004, "0.00"}, FormatCase{"en_US", 42.8192867928, "42.82"},
                      FormatCase{"de_DE", 8606.642970708237, "8.606,64"}, FormatCase{"de_DE", -0.001, "0,00"},
                      FormatCase{"de_DE", -1912.483222033658, "-1.912,48"},
                      FormatCase{"C", 8606.642970708237, "8606.64"},
                      FormatCase{"C", 1234567.891, "1234567.89"}, FormatCase{"C", -0.0, "0.00"}));

// Locales whose own digits are not ASCII digits: the figures keep the locale's
// separators (ar_EG: U+066B decimal, U+066C thousands, U+061C before the minus;
// bn_BD groups as hi_IN does) with ASCII digits, so a Windows-1252 list holds them
// wherever the separators fit. 8.76 is written 8٫76; -1234.5 as ALM, "-", 1٬234٫50.
INSTANTIATE_TEST_SUITE_P(AsciiDigits, FormatAmountTest,
                         ::testing::Values(FormatCase{"ar_EG", 8.76, "8\u066B76"},
                                           FormatCase{"ar_EG", -1234.5, "\u061C-1\u066C234\u066B50"},
                                           FormatCase{"ar_EG", -0.001, "0\u066B00"},
                                           FormatCase{"fa_IR", 1234567.891, "1\u066C234\u066C567\u066B89"},
                                           FormatCase{"bn_BD", 1234567.891, "12,34,567.89"},
                                           FormatCase{"mr_IN", 0.125, "0.13"},
                                           FormatCase{"my_MM", 1000.0, "1,000.00"}));

// Every locale Qt knows: FormatAmount writes only ASCII digits (besides its
// separators and signs), and CellValue reads what it wrote in that locale back as
// the amount at two decimals, the minus signs with direction marks (ur_PK's LRM
// and "-") included.
TEST(FormatAmountTest, EveryLocaleWritesAsciiDigitsThatReadBack)
{
    int failures = 0;
    for (const QLocale& each :
         QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        ScopedLocale locale(each);
        for (const double amount : {8.76, -1234.5, 1234567.891, -0.004, 999.995}) {
            const QString text = FormatAmount(amount);
            bool otherDigits = false;
            for (const QChar c : text)
                otherDigits = otherDigits || (c.isDigit() && c.unicode() > 0x7F) || c.isSurrogate();
            double value = 0;
            const bool read = tryCellValue(text, &value);
            if ((otherDigits || !read || FormatAmount(value) != text) && ++failures <= 10) {
                ADD_FAILURE() << each.name().toStdString() << ": FormatAmount(" << amount << ") wrote "
                              << text.toStdString() << (read ? ", read back as " : ", which does not read")
                              << value;
            }
        }
    }
    EXPECT_EQ(failures, 0);
}

struct ValueCase {
    const char* locale;
    const char* text;
    double value;
};

void PrintTo(const ValueCase& c, std::ostream* os)
{
    *os << c.locale << " \"" << c.text << "\"";
}

class CellValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(CellValueTest, ReadsNumbersInTheLocale)
{
    const ValueCase& c = GetParam();
    ScopedLocale locale(c.locale);
    EXPECT_DOUBLE_EQ(CellValue(QString::fromUtf8(c.text)), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, CellValueTest,
    ::testing::Values(ValueCase{"en_US", "100000", 100000}, ValueCase{"en_US", "8.75", 8.75},
                      ValueCase{"en_US", "8,606.64", 8606.64}, ValueCase{"en_US", "-716.43", -716.43},
                      ValueCase{"en_US", "12.5", 12.5}, ValueCase{"en_US", "1,234,567.89", 1234567.89},
                      ValueCase{"de_DE", "8.606,64", 8606.64}, ValueCase{"de_DE", "8,75", 8.75},
                      ValueCase{"C", "8606.64", 8606.64}, ValueCase{"C", "0.00", 0.0}));

// Where the decimal separator is not the full stop, a text without it is read with
// the full stop as the decimal point, and in the locale's form only when that fails.
INSTANTIATE_TEST_SUITE_P(
    DecimalComma, CellValueTest,
    ::testing::Values(ValueCase{"de_DE", "4.125", 4.125}, ValueCase{"de_DE", "997.04", 997.04},
                      ValueCase{"de_DE", "0.125", 0.125}, ValueCase{"de_DE", "4.5", 4.5},
                      ValueCase{"de_DE", "4.2", 4.2}, ValueCase{"de_DE", "185000", 185000},
                      ValueCase{"de_DE", "1.500", 1.5}, ValueCase{"de_DE", "1.500.000", 1500000},
                      ValueCase{"de_DE", "1.500,25", 1500.25}, ValueCase{"de_DE", "1500,25", 1500.25},
                      ValueCase{"de_DE", "-1.912,48", -1912.48}, ValueCase{"de_DE", "1e5", 100000},
                      ValueCase{"it_IT", "3.85", 3.85}, ValueCase{"pt_BR", "1435.45", 1435.45},
                      ValueCase{"fr_FR", "1435.45", 1435.45}, ValueCase{"fr_FR", "4,2", 4.2},
                      ValueCase{"fr_FR", "1\u202F435,45", 1435.45},
                      // As a file in an 8-bit code page holds the narrow no-break space.
                      ValueCase{"fr_FR", "1\u00A0435,45", 1435.45},
                      ValueCase{"sv_SE", "1\u202F435,45", 1435.45},
                      // A locale with the full stop as decimal point reads as before.
                      ValueCase{"de_CH", "1\u2019435.45", 1435.45}, ValueCase{"en_US", "1.500", 1.5}));

class CellValueRejectsTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(CellValueRejectsTest, AnythingThatIsNotAFiniteNumber)
{
    const ValueCase& c = GetParam();
    ScopedLocale locale(c.locale);
    EXPECT_THROW(CellValue(QString::fromUtf8(c.text)), CellValueError) << c.text;
    EXPECT_FALSE(tryCellValue(QString::fromUtf8(c.text), nullptr));
}

INSTANTIATE_TEST_SUITE_P(Texts, CellValueRejectsTest,
                         ::testing::Values(ValueCase{"en_US", "", 0}, ValueCase{"en_US", "   ", 0},
                                           ValueCase{"en_US", "abc", 0}, ValueCase{"en_US", "12..5", 0},
                                           ValueCase{"en_US", "inf", 0}, ValueCase{"en_US", "nan", 0},
                                           ValueCase{"en_US", "-inf", 0}, ValueCase{"en_US", "1e400", 0},
                                           ValueCase{"de_DE", "", 0}, ValueCase{"de_DE", "abc", 0},
                                           ValueCase{"de_DE", "12..5", 0}, ValueCase{"de_DE", "1,2,3", 0},
                                           ValueCase{"de_DE", "4.2,5.1", 0}, ValueCase{"de_DE", "inf", 0},
                                           ValueCase{"de_DE", "nan", 0}, ValueCase{"de_DE", "1e400", 0},
                                           ValueCase{"de_DE", "1.2.3", 0}));

// A list written under another language setting: a text that the locale's own
// forms do not read is read in the decimal point form with comma grouping or the
// decimal comma form with full-stop grouping, whichever of the two reads it.
INSTANTIATE_TEST_SUITE_P(
    OtherForms, CellValueTest,
    ::testing::Values(
        // Every text of both forms, under each of the three settings.
        ValueCase{"en_US", "3,5", 3.5}, ValueCase{"en_US", "8,75", 8.75},
        ValueCase{"en_US", "1.449,90", 1449.9}, ValueCase{"en_US", "1449,90", 1449.9},
        ValueCase{"en_US", "-1.912,48", -1912.48}, ValueCase{"en_US", "1.500.000,25", 1500000.25},
        ValueCase{"en_US", "1,449.90", 1449.9}, ValueCase{"en_US", "3.5", 3.5},
        ValueCase{"en_US", "-1,912.48", -1912.48}, ValueCase{"en_US", "1,500,000.25", 1500000.25},
        ValueCase{"de_DE", "3,5", 3.5}, ValueCase{"de_DE", "1.449,90", 1449.9},
        ValueCase{"de_DE", "1449,90", 1449.9}, ValueCase{"de_DE", "-1.912,48", -1912.48},
        ValueCase{"de_DE", "1.500.000,25", 1500000.25}, ValueCase{"de_DE", "1,449.90", 1449.9},
        ValueCase{"de_DE", "3.5", 3.5}, ValueCase{"de_DE", "-1,912.48", -1912.48},
        ValueCase{"de_DE", "1,500,000.25", 1500000.25}, ValueCase{"fr_FR", "3,5", 3.5},
        ValueCase{"fr_FR", "1.449,90", 1449.9}, ValueCase{"fr_FR", "1449,90", 1449.9},
        ValueCase{"fr_FR", "-1.912,48", -1912.48}, ValueCase{"fr_FR", "1.500.000,25", 1500000.25},
        ValueCase{"fr_FR", "1,449.90", 1449.9}, ValueCase{"fr_FR", "3.5", 3.5},
        ValueCase{"fr_FR", "1,435.45", 1435.45}, ValueCase{"fr_FR", "-1,912.48", -1912.48},
        ValueCase{"fr_FR", "1,500,000.25", 1500000.25},
        // Texts both forms read keep the reading of the locale's own rules.
        ValueCase{"en_US", "3,125", 3125}, ValueCase{"en_US", "1.500", 1.5},
        ValueCase{"de_DE", "3,125", 3.125}, ValueCase{"de_DE", "1.500", 1.5},
        ValueCase{"de_DE", "1.500.000", 1500000}, ValueCase{"fr_FR", "3,125", 3.125},
        ValueCase{"fr_FR", "1.500", 1.5}, ValueCase{"de_CH", "1\u2019449.90", 1449.9},
        ValueCase{"de_CH", "1.449,90", 1449.9}));

// A figure an older version wrote in a locale's own digits, and one written in the
// Arabic separators (8٫76, 1٬234٫56), read as the same number in every locale; a
// minus sign with direction marks reads as a minus sign.
INSTANTIATE_TEST_SUITE_P(
    OtherScripts, CellValueTest,
    ::testing::Values(
        ValueCase{"ar_EG", "\u0668\u066B\u0667\u0666", 8.76}, ValueCase{"ar_EG", "8\u066B76", 8.76},
        ValueCase{"ar_EG", "\u061C-1\u066C234\u066B50", -1234.5},
        ValueCase{"en_US", "\u0668\u066B\u0667\u0666", 8.76}, ValueCase{"en_US", "8\u066B76", 8.76},
        ValueCase{"de_DE", "1\u066C234\u066B56", 1234.56},
        ValueCase{"de_DE", "\u061C-1\u066C234\u066B50", -1234.5}, ValueCase{"ur_PK", "\u200E-8.76", -8.76},
        ValueCase{"en_US", "\u200E-8.76", -8.76}, ValueCase{"hi_IN", "\u096E.\u096D\u096C", 8.76},
        ValueCase{"fa_IR", "\u200E\u2212\u06F8\u066B\u06F7\u06F6", -8.76}));

// Texts neither form reads stay errors, and so does one that both read with
// different values where the locale's own rules do not decide.
INSTANTIATE_TEST_SUITE_P(
    OtherForms, CellValueRejectsTest,
    ::testing::Values(ValueCase{"en_US", "1,2,3", 0}, ValueCase{"en_US", "1.2.3", 0},
                      ValueCase{"en_US", "1,449,90", 0}, ValueCase{"en_US", "1.449.90", 0},
                      ValueCase{"en_US", "4.2,5.1", 0}, ValueCase{"en_US", "1,449.90,5", 0},
                      ValueCase{"de_DE", "1,449,90", 0}, ValueCase{"de_DE", "1.449.90", 0},
                      ValueCase{"de_DE", "1,2.5", 0}, ValueCase{"fr_FR", "1,2,3", 0},
                      ValueCase{"fr_FR", "1.2.3", 0}, ValueCase{"fr_FR", "1,449,90", 0},
                      ValueCase{"fr_FR", "12..5", 0}, ValueCase{"fr_FR", "abc", 0},
                      ValueCase{"de_CH", "1,500", 0}, ValueCase{"de_CH", "3,125", 0}));

TEST(CellValueTest, EveryFormattedAmountReadsBackAtTwoDecimals)
{
    for (const char* name :
         {"en_US", "de_DE", "C", "fr_FR", "de_CH", "hi_IN", "it_IT", "pt_BR", "sv_SE", "es_ES"}) {
        ScopedLocale locale(name);
        for (double amount : {0.0, 0.004, 0.005, 1.0, -1.0, 999.995, 1000.0, 8606.642970708237,
                              -123456789.126, 1e12 + 0.25, 42.8192867928}) {
            const QString text = FormatAmount(amount);
            double value = 0;
            ASSERT_TRUE(tryCellValue(text, &value)) << name << " " << text.toStdString();
            EXPECT_NEAR(value, amount, 0.005 + std::abs(amount) * 1e-15) << name << " " << text.toStdString();
            EXPECT_EQ(FormatAmount(value), text) << name;
            // As a file in an 8-bit code page gives it back.
            QString saved = text;
            saved.replace(QChar(0x202F), QChar(0x00A0));
            ASSERT_TRUE(tryCellValue(saved, &value)) << name << " " << saved.toStdString();
            EXPECT_EQ(FormatAmount(value), text) << name;
        }
    }
}

// Names as charts, legends and captions show them: at most 200 characters, the
// last "…", cut between whole characters.
TEST(ShortenedNameTest, LongNamesAreCutToTwoHundredCharactersAtAWholeCharacter)
{
    const QString ellipsis(QChar(0x2026));
    EXPECT_EQ(shortenedName(QString()), QString());
    EXPECT_EQ(shortenedName(QString(200, u'a')), QString(200, u'a'));
    EXPECT_EQ(shortenedName(QString(201, u'a')), QString(199, u'a') + ellipsis);
    EXPECT_EQ(shortenedName(QString(100 * 1024, u'n')), QString(199, u'n') + ellipsis);
    // 198 letters, then U+1F3E0 (a house, a surrogate pair) at 198 and 199: no half pair.
    const QString house = QString::fromUcs4(U"\U0001F3E0");
    EXPECT_EQ(shortenedName(QString(198, u'a') + house + QStringLiteral("bbb")),
              QString(198, u'a') + ellipsis);
    // An e and its combining acute accent (U+0301) at 198 and 199 stay together.
    EXPECT_EQ(shortenedName(QString(198, u'a') + QStringLiteral("e\u0301cc")), QString(198, u'a') + ellipsis);
    EXPECT_EQ(shortenedName(QString(197, u'a') + QStringLiteral("e\u0301cc")),
              QString(197, u'a') + QStringLiteral("e\u0301") + ellipsis);
}

struct FileNameCase {
    const char* name;
    std::u16string_view given;
    std::u16string_view fileName;
};

void PrintTo(const FileNameCase& c, std::ostream* os)
{
    *os << c.name;
}

class FileNameOfPropertyTest : public ::testing::TestWithParam<FileNameCase> {};

TEST_P(FileNameOfPropertyTest, HoldsNoControlNorDirectionCharacter)
{
    const auto text = [](std::u16string_view chars) {
        return QString::fromUtf16(chars.data(), static_cast<qsizetype>(chars.size()));
    };
    EXPECT_EQ(fileNameOfProperty(text(GetParam().given)), text(GetParam().fileName));
}

INSTANTIATE_TEST_SUITE_P(
    Names, FileNameOfPropertyTest,
    ::testing::Values(
        FileNameCase{"Plain", u"Harbour View Flat", u"Harbour View Flat"},
        FileNameCase{"Umlaut", u"Gro\u00DFe M\u00FChle", u"Gro\u00DFe M\u00FChle"},
        FileNameCase{"Slash", u"Flat 3/4", u"Flat 3-4"},
        FileNameCase{"Escape", u"\x1B[31mRed\x1B[0m", u"[31mRed[0m"},
        FileNameCase{"NulAndDelete", u"A\0B\x7F\u0085C"sv, u"AB C"},
        FileNameCase{"TabsAndLineEnds", u"North\tWing\r\nFlat\u2028Two", u"North Wing  Flat Two"},
        // "Invoice\u202Efdp.exe" would show as "Invoiceexe.pdf".
        FileNameCase{"RightToLeftOverride", u"Invoice\u202Efdp.exe", u"Invoicefdp.exe"},
        FileNameCase{"Isolates",
                     u"\u2066a\u2067b\u2068c\u2069\u202Ad\u202Be\u202Cf\u202Dg\u200Eh\u200Fi\u061Cj",
                     u"abcdefghij"},
        FileNameCase{"HalfASurrogatePair", u"A\xD83C B", u"A B"},
        FileNameCase{"OnlyControls", u"\x1B\u202E\x01", u""},
        FileNameCase{"BlanksAtTheEnds", u"\t Mill Lane \n", u"Mill Lane"},
        FileNameCase{"Arabic", u"\u0634\u0642\u0629", u"\u0634\u0642\u0629"}),
    [](const auto& info) { return std::string(info.param.name); });

// A name of any length gives a file name of at most 200 characters and 200 bytes
// in UTF-8 (with " schedule.pdf" well inside the 255 bytes a file name may have):
// 300 letters give 197 and "…" (3 bytes), 200 bytes; 100 CJK characters of three
// bytes each give 65 of them (195 bytes) and "…", 198 bytes.
TEST(FileNameOfPropertyTest, ALongNameFitsAFileName)
{
    const QString ellipsis(QChar(0x2026));
    EXPECT_EQ(fileNameOfProperty(QString(300, u'x')), QString(197, u'x') + ellipsis);
    EXPECT_EQ(fileNameOfProperty(QString(100 * 1024, u'x')), QString(197, u'x') + ellipsis);
    const QString cjk(100, QChar(0x5B85));
    EXPECT_EQ(fileNameOfProperty(cjk), QString(65, QChar(0x5B85)) + ellipsis);
    EXPECT_LE(fileNameOfProperty(cjk).toUtf8().size(), 200);
    // Controls dropped from a long name leave the rest to be shortened.
    EXPECT_EQ(fileNameOfProperty(QString(1000, QChar(0x1B)) + QString(300, u'y')),
              QString(197, u'y') + ellipsis);
}

TEST(CellValueTest, MessagesSayWhatTheCellHeld)
{
    try {
        CellValue(QStringLiteral("12..5"));
        FAIL();
    } catch (const CellValueError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("12..5"))) << e.what();
    }
    try {
        CellValue(QString());
        FAIL();
    } catch (const CellValueError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("The cell is empty."));
    }
}

} // namespace
