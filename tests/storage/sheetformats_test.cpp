/*
 * Checks how a table of texts becomes tab-separated text, an HTML table or CSV, and how pasted
 * text is split back into fields. Each case builds its input with the small table helper and
 * compares the complete output or a telling part of it. The CSV cases first set a default locale,
 * because amounts are read by its separators before they are written in plain form. One CSV result
 * is also read back with a separate reader.
 */
#include "storage/sheetformats.h"

#include "support/coresupport.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace quillmere::test {
namespace {

TextTable table(int columns, const QList<QStringList>& rows)
{
    TextTable t(columns);
    for (const QStringList& row : rows)
        t.appendRow(row);
    return t;
}

TEST(SheetFormatsTest, TabSeparatedRowsEndWithCrLfAndKeepTextsAsShown)
{
    const TextTable t =
        table(3, {{"Month", "Balance", "Extra"}, {"1", "100,000.00", ""}, {"2", "-5.00", "1 000"}});
    // An empty last cell still gets its tab before the CR LF, so all three rows keep three fields.
    EXPECT_EQ(toTabSeparated(t),
              QStringLiteral("Month\tBalance\tExtra\r\n1\t100,000.00\t\r\n2\t-5.00\t1 000\r\n"));
    // A tab or line end inside a text would split a cell or a row.
    EXPECT_EQ(toTabSeparated(table(2, {{"a\tb", "c\r\nd"}})), QStringLiteral("a b\tc  d\r\n"));
    // Without rows the result is empty, not a lone line end, although the table has two columns.
    EXPECT_EQ(toTabSeparated(TextTable(2)), QString());
}

TEST(SheetFormatsTest, HtmlTableEscapesTextsAndMarksHeaderRows)
{
    // The last argument is the number of header rows: with 1, the first row gets th cells and the
    // second td cells.
    const QString html = toHtmlTable(table(2, {{"Month", "Extra"}, {"1", "<b>&"}}), 1);
    EXPECT_TRUE(html.contains(QStringLiteral("<tr><th>Month</th><th>Extra</th></tr>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<tr><td>1</td><td>&lt;b&gt;&amp;</td></tr>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<table>")));
}

struct PlainCase {
    const char* name;
    const char* locale;
    QString shown;
    // Holds no value where the shown text is not an amount and must come out unchanged.
    std::optional<QString> plain;
};

void PrintTo(const PlainCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlainAmountTest : public ::testing::TestWithParam<PlainCase> {};

TEST_P(PlainAmountTest, ReadsTheShownAmountBackInPlainForm)
{
    const PlainCase& c = GetParam();
    // Must be in place before toCsv runs, which gets no locale as an argument: "8.606,64" gives
    // 8606.64 only under de_DE.
    ScopedLocale locale(c.locale);
    // A CSV field of an amount column: the plain form, or the text as it stands.
    EXPECT_EQ(QString::fromUtf8(toCsv(table(1, {{c.shown}}), {CsvColumn::Amount})),
              c.plain.value_or(c.shown) + QStringLiteral("\r\n"));
}

// Plain form means no grouping, a point and two decimals, so "12.5" becomes 12.50. The hi_IN text
// is made by QLocale itself, so it follows the locale data of the Qt in use. The lambda's names
// become part of the test names and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Locales, PlainAmountTest,
    ::testing::Values(PlainCase{"grouped_en", "en_US", "8,606.64", "8606.64"},
                      PlainCase{"negative_en", "en_US", "-1,234,567.05", "-1234567.05"},
                      PlainCase{"small_en", "en_US", "0.17", "0.17"},
                      PlainCase{"plain_zero", "en_US", "0", "0.00"},
                      PlainCase{"typed_whole_number", "en_US", "10000", "10000.00"},
                      PlainCase{"typed_one_decimal", "en_US", "12.5", "12.50"},
                      PlainCase{"empty", "en_US", "", std::nullopt},
                      PlainCase{"not_a_number", "en_US", "ten", std::nullopt},
                      PlainCase{"grouped_de", "de_DE", "8.606,64", "8606.64"},
                      PlainCase{"negative_de", "de_DE", "-100.000,00", "-100000.00"},
                      PlainCase{"narrow_space_fr", "fr_FR", QStringLiteral("100\u202f000,00"), "100000.00"},
                      PlainCase{"apostrophe_ch", "de_CH", QStringLiteral("1\u2019234.50"), "1234.50"},
                      PlainCase{"indian_grouping", "hi_IN",
                                QLocale(QStringLiteral("hi_IN")).toString(1234567.5, 'f', 2), "1234567.50"}),
    [](const ::testing::TestParamInfo<PlainCase>& info) { return std::string(info.param.name); });

TEST(SheetFormatsTest, CsvWritesAmountsPlainAndQuotesOnlyWhatNeedsIt)
{
    ScopedLocale locale("de_DE");
    const TextTable t = table(3, {{"Monat", "Saldo", "Notiz"},
                                  {"1", "100.000,00", "a,b"},
                                  {"2", "-0,17", "say \"hi\""},
                                  {"3", "", QStringLiteral("zwei\nZeilen €")},
                                  {"Total", "kein", ""}});
    // Kinds go by column and apply to the header too: "Saldo" and "kein" stand in the amount
    // column but are not numbers, so they pass through.
    const QByteArray csv = toCsv(t, {CsvColumn::Text, CsvColumn::Amount, CsvColumn::Text});
    // A comma, a quote or a line feed brings quotes around the field, and inner quotes are
    // doubled. 100.000,00 needs none, since its comma is gone once it is plain.
    EXPECT_EQ(csv, QByteArray("Monat,Saldo,Notiz\r\n"
                              "1,100000.00,\"a,b\"\r\n"
                              "2,-0.17,\"say \"\"hi\"\"\"\r\n"
                              "3,,\"zwei\nZeilen \xe2\x82\xac\"\r\n"
                              "Total,kein,\r\n"));
    const QList<QStringList> back = readCsv(csv);
    ASSERT_EQ(back.size(), 5);
    EXPECT_EQ(back[2], (QStringList{"2", "-0.17", "say \"hi\""}));
    EXPECT_EQ(back[3][2], QStringLiteral("zwei\nZeilen €"));
}

TEST(SheetFormatsTest, PastedTextSplitsIntoLinesAndFields)
{
    const auto split = [](const QString& text) {
        QList<QStringList> lines;
        for (const QList<QStringView>& fields : splitTabSeparated(text)) {
            QStringList& line = lines.emplaceBack();
            for (const QStringView field : fields)
                line.append(field.toString());
        }
        return lines;
    };
    // CR LF, LF and CR each end one line. The empty line gives one empty field, and the tab after
    // 5 opens a second, empty one.
    EXPECT_EQ(split(QStringLiteral("1\t2\r\n3\n\n4\r5\t")),
              (QList<QStringList>{{"1", "2"}, {"3"}, {""}, {"4"}, {"5", ""}}));
    // A line end at the very end does not start another line.
    EXPECT_EQ(split(QStringLiteral("100\r\n")), (QList<QStringList>{{"100"}}));
    EXPECT_TRUE(split(QString()).isEmpty());
}

} // namespace
} // namespace quillmere::test
