// What a CSV file holds for cells that a spreadsheet would run as formulas or
// that hold control characters: a property named "=HYPERLINK(...)" or "@SUM(...)"
// exported from the portfolio must open as that text, not as a formula.

#include "storage/sheetformats.h"
#include "support/coresupport.h"

#include <gtest/gtest.h>

#include <string_view>

namespace quillmere::test {
namespace {

using namespace std::string_view_literals;

struct CsvCellCase {
    const char* name;
    CsvColumn column;
    std::u16string_view text;
    const char* field; // as the file holds it, UTF-8
};

void PrintTo(const CsvCellCase& c, std::ostream* os)
{
    *os << c.name;
}

class CsvCellTest : public ::testing::TestWithParam<CsvCellCase> {};

TEST_P(CsvCellTest, NoCellRunsAsAFormulaOrCarriesAControlCharacter)
{
    const ScopedLocale locale("en_US");
    const CsvCellCase& c = GetParam();
    TextTable table(1);
    table.append(QString::fromUtf16(c.text.data(), static_cast<qsizetype>(c.text.size())));
    EXPECT_EQ(toCsv(table, {c.column}), QByteArray(c.field) + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cells, CsvCellTest,
    ::testing::Values(
        // The characters that begin a formula, each shown as text behind an apostrophe.
        CsvCellCase{"Equals", CsvColumn::Text, u"=1+1", "'=1+1"},
        CsvCellCase{"Hyperlink", CsvColumn::Text, u"=HYPERLINK(\"http://x\",\"y\")",
                    "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
        CsvCellCase{"Plus", CsvColumn::Text, u"+1+cmd|' /C calc'!A0", "'+1+cmd|' /C calc'!A0"},
        CsvCellCase{"Minus", CsvColumn::Text, u"-2+3", "'-2+3"},
        CsvCellCase{"At", CsvColumn::Text, u"@SUM(A1:A9)", "'@SUM(A1:A9)"},
        CsvCellCase{"Tab", CsvColumn::Text, u"\t=1", "'\t=1"},
        CsvCellCase{"CarriageReturn", CsvColumn::Text, u"\r=1", "\"'\r=1\""},
        // A control character before the formula goes, and the formula is still shown as text.
        CsvCellCase{"EscapeThenEquals", CsvColumn::Text, u"\x1B=1+1", "'=1+1"},
        CsvCellCase{"NulThenAt", CsvColumn::Text, u"\0@A1"sv, "'@A1"},
        // Control characters are left out: ESC's colour sequence, NUL, BEL, DEL and
        // a C1 control (U+009B, the one-character CSI).
        CsvCellCase{"Escape", CsvColumn::Text, u"\x1B[31mRed", "[31mRed"},
        CsvCellCase{"Controls", CsvColumn::Text,
                    u"A\0B\aC\x7F"
                    u"D\x9B"
                    u"E"sv,
                    "ABCDE"},
        CsvCellCase{"ControlsBesideAComma", CsvColumn::Text,
                    u"a,\x1B"
                    u"b",
                    "\"a,b\""},
        // The tab and line ends inside a cell stay, quoted where they must be.
        CsvCellCase{"LineEndInside", CsvColumn::Text, u"two\nlines", "\"two\nlines\""},
        CsvCellCase{"TabInside", CsvColumn::Text, u"a\tb", "a\tb"},
        // Direction characters are text, not controls: a Hebrew or Arabic name keeps them.
        CsvCellCase{"RightToLeftOverride", CsvColumn::Text, u"\u202Eabc",
                    "\xE2\x80\xAE"
                    "abc"},
        CsvCellCase{"NotAtTheStart", CsvColumn::Text, u"Flat =1", "Flat =1"},
        // Numbers stay numbers: an amount column's, a negative one too, and a plain
        // number in a text column (it runs nothing).
        CsvCellCase{"NegativeAmount", CsvColumn::Amount, u"-1,234.56", "-1234.56"},
        CsvCellCase{"NegativeNumberAsText", CsvColumn::Text, u"-716.43", "-716.43"},
        CsvCellCase{"NegativeWholeNumber", CsvColumn::Text, u"-5", "-5"},
        // An amount column's cell that holds no number is a text like any other.
        CsvCellCase{"AmountColumnFormula", CsvColumn::Amount, u"=1+1", "'=1+1"},
        CsvCellCase{"AmountColumnDash", CsvColumn::Amount, u"-", "'-"},
        CsvCellCase{"NotQuiteANumber", CsvColumn::Text, u"-1.", "'-1."},
        CsvCellCase{"Umlaut", CsvColumn::Text, u"=M\u00FChle", "'=M\xC3\xBChle"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quillmere::test
