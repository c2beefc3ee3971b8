// The property list under locales that write decimals with a comma: the shipped
// list reads in each, and the amounts the program writes save and read back in a
// file's own encoding.

#include "common/cellvalue.h"
#include "common/gridlayout.h"
#include "grid/grid.h"
#include "support/testsupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <string>

namespace quillmere {
namespace {

using test::rowTexts;
using test::ScopedLocale;
using test::WindowFixture;

QByteArray shippedList()
{
    QFile file(QStringLiteral(QUILLMERE_SAMPLE_PROPERTIES));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << QUILLMERE_SAMPLE_PROPERTIES;
        return {};
    }
    return file.readAll();
}

// Amounts in the plain form of the shipped list, shown as the locale shows them.
QStringList shown(std::initializer_list<double> amounts)
{
    QStringList texts;
    for (const double amount : amounts)
        texts << FormatAmount(amount);
    return texts;
}

class ShippedListTest : public ::testing::TestWithParam<const char*> {};

// Every number of the list reads as written, Expand takes the first property's
// loan with the payment the list holds, and Calculate Payment gives that payment.
TEST_P(ShippedListTest, ReadsInTheLocaleAndExpandsItsFirstProperty)
{
    ScopedLocale locale(GetParam());
    WindowFixture fixture(shippedList());
    const Grid& info = fixture.info();
    ASSERT_EQ(info.rows(), 4);
    for (int row = 1; row < info.rows(); ++row) {
        for (int col = InfoCol::LoanAmount; col <= InfoCol::Payment; ++col) {
            const QString text = info.textMatrix(row, col);
            double value = 0;
            ASSERT_TRUE(tryCellValue(text, &value)) << "row " << row << ": " << text.toStdString();
            EXPECT_EQ(value, QLocale::c().toDouble(text)) << "row " << row << ": " << text.toStdString();
        }
    }

    fixture.click("cmdExpand");
    EXPECT_EQ(fixture.feedback.messages, QStringList());
    const Grid& results = fixture.results();
    ASSERT_EQ(results.rows(), 301);
    EXPECT_EQ(rowTexts(results, 300, ResultsCol::Month, ResultsCol::Month), QStringList{"300"});
    EXPECT_EQ(rowTexts(results, 300, ResultsCol::Balance, ResultsCol::Payment),
              shown({995.30, 3.48, 995.30, 998.78}));
    EXPECT_EQ(rowTexts(fixture.totals(), 0, ResultsCol::Interest, ResultsCol::Extra),
              shown({114113.74, 185000.00, 299113.74, 0.00}));

    fixture.click("cmdCalcPay");
    EXPECT_EQ(fixture.feedback.messages, QStringList());
    EXPECT_EQ(info.textMatrix(1, InfoCol::Payment), FormatAmount(997.04));
}

INSTANTIATE_TEST_SUITE_P(Locales, ShippedListTest, ::testing::Values("en_US", "de_DE", "fr_FR"),
                         [](const auto& info) { return std::string(info.param); });

// A list read as Windows-1252 (its names hold bytes that are no UTF-8) whose first
// payment Calculate Payment writes in the locale's own characters.
struct LegacySaveCase {
    const char* locale;
    const char* amount;
    QByteArray savedPayment; // the payment's bytes in the saved file
    double payment;
};

void PrintTo(const LegacySaveCase& c, std::ostream* os)
{
    *os << c.locale;
}

class LegacyFileSaveTest : public ::testing::TestWithParam<LegacySaveCase> {};

TEST_P(LegacyFileSaveTest, SavesTheWrittenPaymentAndReadsItBack)
{
    const LegacySaveCase& c = GetParam();
    ScopedLocale locale(c.locale);
    const QByteArray otherRow = "R\xE9sidence du Port\t185000\t4.2\t25\t997.04\r\n";
    WindowFixture fixture("Ch\xE2teau Mill\t" + QByteArray(c.amount) + "\t3.85\t20\t\r\n" + otherRow);
    fixture.click("cmdCalcPay");
    const QString written = fixture.info().textMatrix(1, InfoCol::Payment);
    EXPECT_EQ(written, FormatAmount(c.payment));
    fixture.click("cmdSave");
    EXPECT_EQ(fixture.feedback.messages, QStringList());
    const QByteArray saved = fixture.dir.readProperties();
    EXPECT_EQ(saved, "Ch\xE2teau Mill\t" + QByteArray(c.amount) + "\t3.85\t20\t" + c.savedPayment + "\r\n" +
                         otherRow);

    // The next start reads the payment back as the same amount, and saves it as it was.
    WindowFixture next(saved);
    double payment = 0;
    ASSERT_TRUE(tryCellValue(next.info().textMatrix(1, InfoCol::Payment), &payment));
    EXPECT_EQ(FormatAmount(payment), written);
    next.click("cmdExpand");
    next.click("cmdSave");
    EXPECT_EQ(next.feedback.messages, QStringList());
    EXPECT_EQ(next.dir.readProperties(), saved);
}

INSTANTIATE_TEST_SUITE_P(Locales, LegacyFileSaveTest,
                         ::testing::Values(
                             // Grouped with the narrow no-break space, written as the no-break space.
                             LegacySaveCase{"fr_FR", "240000",
                                            "1\xA0"
                                            "435,45",
                                            1435.45},
                             // The minus sign written as the hyphen-minus, the no-break space as itself.
                             LegacySaveCase{"sv_SE", "-240000",
                                            "-1\xA0"
                                            "435,45",
                                            -1435.45}),
                         [](const auto& info) { return std::string(info.param.locale); });

} // namespace
} // namespace quillmere
