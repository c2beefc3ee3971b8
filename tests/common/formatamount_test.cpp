// FormatAmount writes exactly the text of QLocale's formatter, in every locale,
// for every double: random amounts, random bit patterns and the edges.

#include "common/cellvalue.h"
#include "support/coresupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace quillmere::test {
namespace {

// Two generators supply the amounts: a fixed list of edge cases and a seeded random list. The
// parameterized test sets one locale for its scope, formats each amount with both formatters and
// compares the texts. A second test repeats the random amounts in a locale whose group separators
// are turned off. The locale has to be in place before either formatter runs, since both are given
// only the amount.
std::vector<double> edgeAmounts()
{
    // 0.125 and 2.375 are exact in binary, so they are true ties at two decimals; 0.005 and 0.995
    // are stored slightly off the tie.
    std::vector<double> values{0.0,
                               -0.0,
                               0.004,
                               -0.004,
                               0.005,
                               -0.005,
                               0.125,
                               -0.125,
                               2.375,
                               0.995,
                               999.995,
                               1000.0,
                               -1000.0,
                               8606.642970708237,
                               99999.995,
                               123456.785,
                               1234567.891,
                               9.99999999999999e14,
                               1e15,
                               -1e15,
                               1e21,
                               1e300,
                               std::numeric_limits<double>::denorm_min(),
                               -std::numeric_limits<double>::denorm_min(),
                               std::numeric_limits<double>::min(),
                               std::numeric_limits<double>::max(),
                               std::numeric_limits<double>::lowest(),
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN()};
    // Powers of ten, every length of the digits before the point, and their neighbours.
    for (double p = 1; p < 1e16; p *= 10) {
        // At p = 1000, p - 0.005 is 999.995, where rounding can add a digit and with it a group
        // separator. 2e16 lies above every v, so the second nextafter steps upwards.
        for (const double v : {p, p - 0.005, p + 0.005, p * 1.5, -p})
            values.insert(values.end(), {v, std::nextafter(v, 0.0), std::nextafter(v, 2e16)});
    }
    return values;
}

std::vector<double> randomAmounts()
{
    // The fixed seed makes a failure repeatable with the same build.
    std::mt19937_64 random(20261218);
    std::vector<double> values;
    std::uniform_int_distribution<std::int64_t> cents(-100'000'000'000, 100'000'000'000);
    std::uniform_real_distribution<double> real(-1e7, 1e7);
    // Less 8, this gives exponents from -8 to 7, so the scaled amounts reach from below 0.1 up to
    // 1e14.
    std::uniform_int_distribution<int> digits(0, 15);
    std::uniform_int_distribution<std::uint64_t> bits;
    for (int i = 0; i < 4000; ++i) {
        const double cent = static_cast<double>(cents(random)) / 100.0;
        // Exact cents, the half cents next to them and amounts of every size.
        values.insert(values.end(),
                      {cent, cent + 0.005, real(random), real(random) * std::pow(10.0, digits(random) - 8)});
        // Uniform bits spread the values over all exponents, NaN and infinities included: about 2
        // of 4000 patterns have the exponent of those.
        const double pattern = std::bit_cast<double>(bits(random));
        values.push_back(pattern);
    }
    return values;
}

class FormatAmountEqualsQLocale : public ::testing::TestWithParam<const char*> {};

TEST_P(FormatAmountEqualsQLocale, ForRandomAndEdgeAmounts)
{
    const ScopedLocale locale(GetParam());
    int differences = 0;
    for (const std::vector<double>& amounts : {edgeAmounts(), randomAmounts()}) {
        for (const double amount : amounts) {
            const QString fast = FormatAmount(amount);
            const QString reference = formatAmountByQLocale(amount);
            // The count goes on rising after the tenth difference; only the messages stop there.
            if (fast != reference && ++differences <= 10) {
                // 17 significant digits identify a double exactly, so the failing amount can be
                // typed back in.
                ADD_FAILURE() << "FormatAmount(" << QString::number(amount, 'g', 17).toStdString() << ") in "
                              << GetParam() << " writes \"" << fast.toStdString() << "\", QLocale \""
                              << reference.toStdString() << '"';
            }
        }
    }
    EXPECT_EQ(differences, 0);
}

// A locale that groups digits differently from the rest (hi_IN), one that leaves
// four-digit amounts ungrouped (es_ES), separators beyond ASCII (fr_FR, de_CH,
// sv_SE's minus sign), digits of another script (ar_EG), and no grouping (C).
INSTANTIATE_TEST_SUITE_P(Locales, FormatAmountEqualsQLocale,
                         ::testing::Values("en_US", "de_DE", "fr_FR", "de_CH", "hi_IN", "C", "es_ES", "sv_SE",
                                           "ar_EG"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // The name becomes part of the test's name, where googletest accepts
                             // only letters, digits and underscores.
                             return std::string(info.param);
                         });

TEST(FormatAmountEqualsQLocale, WithoutGroupSeparators)
{
    QLocale ungrouped(QLocale::German, QLocale::Germany);
    ungrouped.setNumberOptions(QLocale::OmitGroupSeparator);
    const ScopedLocale locale(ungrouped);
    // The written-out text proves that grouping is really off; comparing the two formatters would
    // also pass if both grouped.
    EXPECT_EQ(FormatAmount(1234567.891), QStringLiteral("1234567,89"));
    // ASSERT_EQ ends the test at the first of the 20,000 amounts that differs.
    for (const double amount : randomAmounts())
        ASSERT_EQ(FormatAmount(amount), formatAmountByQLocale(amount)) << amount;
}

} // namespace
} // namespace quillmere::test
