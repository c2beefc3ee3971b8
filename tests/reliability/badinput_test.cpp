// Cell texts that are not numbers, in every cell that Calculate Payment and Expand
// read: each command stops with a message that names the cell, and the grids hold
// exactly what the command had written before it met the text.

#include "common/cellvalue.h"
#include "common/gridlayout.h"
#include "grid/grid.h"
#include "reliabilitysupport.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using namespace quillmere;
using namespace quillmere::test;

namespace {

struct BadText {
    const char* name;
    QString text;
};

void PrintTo(const BadText& bad, std::ostream* os)
{
    *os << bad.name;
}

// The texts, in en_US. QLocale in en_US checks the digit grouping, so "1,2,3"
// (groups of one digit) is not a number there, while "1,234" is.
const std::vector<BadText>& badTexts()
{
    static const std::vector<BadText> texts{
        {"Empty", QString()},
        {"Blanks", QStringLiteral("   ")},
        {"Overflowing", QStringLiteral("1e400")},
        {"Infinity", QStringLiteral("inf")},
        {"NotANumber", QStringLiteral("nan")},
        {"BadGrouping", QStringLiteral("1,2,3")},
        {"TwoPoints", QStringLiteral("12..5")},
        {"TenThousandDigits", QString(10000, u'9')},
        {"Letters", QStringLiteral("abc")},
    };
    return texts;
}

// Every cell text of a grid and its current cell.
struct GridState {
    explicit GridState(const Grid& grid) : row(grid.row()), col(grid.col())
    {
        for (int r = 0; r < grid.rows(); ++r)
            cells.push_back(rowTexts(grid, r, 0, grid.cols() - 1));
    }
    bool operator==(const GridState&) const = default;
    std::vector<QStringList> cells;
    int row;
    int col;
};

void PrintTo(const GridState& state, std::ostream* os)
{
    *os << state.cells.size() << " rows, current cell (" << state.row << ", " << state.col << ")";
    for (std::size_t r = 0; r < state.cells.size() && r < 16; ++r)
        *os << "\n  " << state.cells[r].join(QStringLiteral(" | ")).toStdString().substr(0, 120);
}

// A property file line whose first row holds a loan of 100000 at 6 % over one
// year with its payment, and the given text in one of its cells.
QByteArray listWith(int col, const QString& text)
{
    QStringList fields{QStringLiteral("Harbour View"), QStringLiteral("100000"), QStringLiteral("6"),
                       QStringLiteral("1"), QStringLiteral("8,606.64")};
    fields[col - 1] = text;
    return fields.join(u'\t').toUtf8() + "\r\nMill Lane\t240000\t3.85\t20\t1,435.38\r\n";
}

// The message names the cell, quotes what it holds (shortened) and stays short.
void expectMessageNamesTheCell(const RecordingFeedback& feedback, const QString& place, const QString& text)
{
    ASSERT_EQ(feedback.messages.size(), 1) << feedback.messages.join(u'|').toStdString();
    const QString message = feedback.messages.front();
    EXPECT_TRUE(message.contains(place)) << message.toStdString();
    if (!text.trimmed().isEmpty()) {
        EXPECT_TRUE(message.contains(quotedCellText(text))) << message.toStdString();
    }
    EXPECT_LT(message.size(), 300) << message.toStdString();
}

struct InputCell {
    const char* name;
    int col;
    const char* button;
};

void PrintTo(const InputCell& cell, std::ostream* os)
{
    *os << cell.name << " for " << cell.button;
}

const InputCell kCalculateInputs[] = {{"LoanAmount", InfoCol::LoanAmount, "cmdCalcPay"},
                                      {"Rate", InfoCol::Rate, "cmdCalcPay"},
                                      {"Years", InfoCol::Years, "cmdCalcPay"}};
const InputCell kExpandInputs[] = {{"LoanAmount", InfoCol::LoanAmount, "cmdExpand"},
                                   {"Rate", InfoCol::Rate, "cmdExpand"},
                                   {"Years", InfoCol::Years, "cmdExpand"},
                                   {"Payment", InfoCol::Payment, "cmdExpand"}};

const char* const kColumnHeaders[] = {"", "Property Name", "Loan amount", "Rate (%)", "Years", "Payment"};

class BadInputCellTest : public ::testing::TestWithParam<std::tuple<InputCell, BadText>> {};

// An input of the first property row that is not a number stops the command
// before it writes anything: no payment, no schedule row, no total, and no
// current cell moved.
TEST_P(BadInputCellTest, StopsBeforeWritingAnythingAndNamesTheCell)
{
    const auto& [cell, bad] = GetParam();
    WindowFixture fixture(listWith(cell.col, bad.text));
    ASSERT_EQ(fixture.info().textMatrix(1, cell.col), bad.text);
    fixture.info().setRow(2);
    fixture.info().setCol(InfoCol::Years);
    const GridState info(fixture.info());
    const GridState results(fixture.results());
    const GridState totals(fixture.totals());

    fixture.click(cell.button);

    expectMessageNamesTheCell(fixture.feedback,
                              QStringLiteral("\u201c%1\u201d").arg(QLatin1String(kColumnHeaders[cell.col])),
                              bad.text);
    EXPECT_EQ(GridState(fixture.info()), info);
    EXPECT_EQ(GridState(fixture.results()), results);
    EXPECT_EQ(GridState(fixture.totals()), totals);
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<InputCell, BadText>>& info)
{
    const auto& [cell, bad] = info.param;
    return std::string(cell.button == std::string("cmdCalcPay") ? "CalculatePayment_" : "Expand_") +
           cell.name + "_" + bad.name;
}

INSTANTIATE_TEST_SUITE_P(CalculatePayment, BadInputCellTest,
                         ::testing::Combine(::testing::ValuesIn(kCalculateInputs),
                                            ::testing::ValuesIn(badTexts())),
                         caseName);
INSTANTIATE_TEST_SUITE_P(Expand, BadInputCellTest,
                         ::testing::Combine(::testing::ValuesIn(kExpandInputs),
                                            ::testing::ValuesIn(badTexts())),
                         caseName);

class BadExtraTest : public ::testing::TestWithParam<BadText> {};

// An "Extra" that is not a number, in month 5 of a schedule expanded before: the
// second Expand, over a loan of 90000 now, rewrites months 1 to 4 as a run over
// that loan writes them, stops at month 5, leaves months 5 to 12 and the totals
// of the first run, appends nothing, and the current cell stays on the last row
// it wrote. The "Extra" text stays as the user left it.
TEST_P(BadExtraTest, KeepsTheMonthsBeforeItAndTheOldTotals)
{
    const BadText& bad = GetParam();
    constexpr int kBadMonth = 5;
    WindowFixture fixture(listWith(InfoCol::LoanAmount, QStringLiteral("100000")));
    fixture.click("cmdExpand");
    ASSERT_TRUE(fixture.feedback.messages.isEmpty()) << fixture.feedback.messages.join(u'|').toStdString();
    Grid& results = fixture.results();
    ASSERT_EQ(results.rows(), 13);
    const GridState firstRun(results);
    const GridState firstTotals(fixture.totals());

    // The same schedule over 90000 on a window of its own, for the rows the second run rewrites.
    WindowFixture reference(listWith(InfoCol::LoanAmount, QStringLiteral("90000")));
    reference.click("cmdExpand");
    ASSERT_EQ(reference.results().rows(), 13);

    Grid& info = fixture.info();
    info.setRow(1);
    info.setCol(InfoCol::LoanAmount);
    info.setText(QStringLiteral("90000"));
    results.setRow(kBadMonth);
    results.setCol(ResultsCol::Extra);
    results.setText(bad.text);
    const GridState infoBefore(info);

    fixture.click("cmdExpand");

    expectMessageNamesTheCell(fixture.feedback,
                              QStringLiteral("\u201cExtra\u201d of month %1").arg(kBadMonth), bad.text);
    ASSERT_EQ(results.rows(), 13) << "a row was appended";
    for (int month = 1; month < kBadMonth; ++month)
        EXPECT_EQ(rowTexts(results, month, 0, 5), rowTexts(reference.results(), month, 0, 5))
            << "month " << month;
    for (int month = kBadMonth; month <= 12; ++month)
        EXPECT_EQ(rowTexts(results, month, 0, 5), firstRun.cells[std::size_t(month)].mid(0, 6))
            << "month " << month;
    EXPECT_EQ(results.textMatrix(kBadMonth, ResultsCol::Extra), bad.text);
    EXPECT_EQ(results.row(), kBadMonth - 1);
    EXPECT_EQ(results.col(), ResultsCol::Payment);
    EXPECT_EQ(GridState(fixture.totals()), firstTotals);
    EXPECT_EQ(GridState(info), infoBefore);
}

// An empty "Extra" is no extra at all, so the texts that end the command leave
// the empty one out.
INSTANTIATE_TEST_SUITE_P(Texts, BadExtraTest, ::testing::ValuesIn(badTexts().begin() + 1, badTexts().end()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
