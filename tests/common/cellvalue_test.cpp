#include "common/cellvalue.h"
#include "common/error.h"
#include "support/coresupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace quillmere;
using quillmere::test::ScopedLocale;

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
