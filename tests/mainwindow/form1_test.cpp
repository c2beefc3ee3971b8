#include "grid/grid.h"
#include "mainwindow/form1.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QWindow>

#include <gtest/gtest.h>

using namespace quillmere;
using namespace quillmere::test;

namespace {

const QByteArray kThreeProperties = "Harbour View\t185000\t4.2\t25\t997.04\r\n"
                                    "Mill Lane\t240000\t3.85\t20\t1,435.45\r\n"
                                    "Station Road\t320000\t5.1\t15\t2,547.24\r\n";

struct ControlCase {
    const char* name;
    const char* caption; // nullptr for a grid
    QRect pixels;        // the twips of the window's design at 15 to a pixel
};

void PrintTo(const ControlCase& c, std::ostream* os)
{
    *os << c.name;
}

class Form1LayoutTest : public ::testing::TestWithParam<ControlCase> {};

TEST_P(Form1LayoutTest, ControlStandsWhereTheDesignPutsIt)
{
    WindowFixture fixture(kThreeProperties);
    const ControlCase& c = GetParam();
    auto* widget = fixture.window->findChild<QWidget*>(QLatin1String(c.name));
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->geometry(), c.pixels);
    if (c.caption) {
        auto* button = qobject_cast<QPushButton*>(widget);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromLatin1(c.caption));
    } else {
        auto* grid = qobject_cast<Grid*>(widget);
        ASSERT_NE(grid, nullptr);
        EXPECT_DOUBLE_EQ(grid->font().pointSizeF(), 8.25);
        EXPECT_EQ(grid->font().weight(), QFont::Normal);
    }
}

INSTANTIATE_TEST_SUITE_P(Controls, Form1LayoutTest,
                         ::testing::Values(ControlCase{"grdInfo", nullptr, QRect(8, 8, 385, 41)},
                                           ControlCase{"cmdSave", "Save", QRect(440, 56, 73, 17)},
                                           ControlCase{"GrdResults", nullptr, QRect(0, 80, 529, 417)},
                                           ControlCase{"cmdExpand", "Expand", QRect(168, 56, 73, 17)},
                                           ControlCase{"cmdCalcPay", "Calculate Payment",
                                                       QRect(8, 56, 129, 17)},
                                           ControlCase{"cmdHelp", "Help", QRect(264, 56, 81, 17)},
                                           ControlCase{"grdTotals", nullptr, QRect(0, 496, 529, 25)},
                                           ControlCase{"cmdClear", "Clear", QRect(360, 56, 73, 17)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Form1Test, WindowHasItsCaptionIconAndFixedClientSize)
{
    WindowFixture fixture(kThreeProperties);
    Form1& window = *fixture.window;
    showWindow(window);
    EXPECT_EQ(window.windowHandle()->title(), QStringLiteral("Quillmere"));
    EXPECT_FALSE(window.isWindowModified());
    EXPECT_EQ(window.size(), QSize(531, 525));
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    ASSERT_FALSE(window.windowIcon().isNull());
    EXPECT_TRUE(window.windowIcon().availableSizes().contains(QSize(32, 32)));
}

TEST(Form1Test, FocusMovesThroughTheControlsInTabOrder)
{
    WindowFixture fixture(kThreeProperties);
    const QStringList expected{QStringLiteral("grdInfo"),    QStringLiteral("cmdSave"),
                               QStringLiteral("GrdResults"), QStringLiteral("cmdExpand"),
                               QStringLiteral("cmdCalcPay"), QStringLiteral("cmdHelp"),
                               QStringLiteral("grdTotals"),  QStringLiteral("cmdClear")};
    QStringList order;
    QWidget* widget = &fixture.info();
    for (int i = 0; i < expected.size(); ++i) {
        order << widget->objectName();
        widget = widget->nextInFocusChain();
        while (widget->focusPolicy() == Qt::NoFocus || !widget->parentWidget() ||
               widget->parentWidget() != fixture.window.get())
            widget = widget->nextInFocusChain();
    }
    EXPECT_EQ(order, expected);
}

TEST(Form1Test, GridsHaveTheirColumnsHeadersAndWidths)
{
    WindowFixture fixture(kThreeProperties);
    Grid& info = fixture.info();
    ASSERT_EQ(info.cols(), 6);
    EXPECT_EQ(rowTexts(info, 0, 0, 5),
              (QStringList{QString(), QStringLiteral("Property Name"), QStringLiteral("Loan amount"),
                           QStringLiteral("Rate (%)"), QStringLiteral("Years"), QStringLiteral("Payment")}));
    const std::vector<int> infoWidths{200, 1150, 1250, 1250, 800, Grid::kDefaultColWidthTwips};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(info.colWidth(c), infoWidths[static_cast<std::size_t>(c)]) << "column " << c;

    Grid& results = fixture.results();
    Grid& totals = fixture.totals();
    ASSERT_EQ(results.cols(), 7);
    ASSERT_EQ(totals.cols(), 7);
    EXPECT_EQ(rowTexts(results, 0, 0, 6),
              (QStringList{QString(), QStringLiteral("Month"), QStringLiteral("Balance"),
                           QStringLiteral("Interest"), QStringLiteral("Capital"), QStringLiteral("Payment"),
                           QStringLiteral("Extra")}));
    for (int c = 0; c < 7; ++c) {
        const int width = c == 0 ? 100 : 1250;
        EXPECT_EQ(results.colWidth(c), width) << "column " << c;
        EXPECT_EQ(totals.colWidth(c), width) << "column " << c;
    }
    // Each totals cell stands under the schedule column of the same number.
    fixture.window->show();
    QApplication::processEvents();
    for (int c = 1; c < 7; ++c) {
        const QRect above = results.horizontalHeader()->geometry();
        const int resultsLeft = results.mapTo(fixture.window.get(), above.topLeft()).x() +
                                results.horizontalHeader()->sectionViewportPosition(c - 1);
        const int totalsLeft =
            totals.mapTo(fixture.window.get(), totals.viewport()->geometry().topLeft()).x() +
            totals.columnViewportPosition(c - 1);
        EXPECT_EQ(totalsLeft, resultsLeft) << "column " << c;
    }
}

TEST(Form1Test, StartsWithThePropertyListAnEmptyScheduleAndEmptyTotals)
{
    WindowFixture fixture(kThreeProperties);
    Grid& info = fixture.info();
    ASSERT_EQ(info.rows(), 4);
    EXPECT_EQ(rowTexts(info, 2, 0, 5),
              (QStringList{QString(), QStringLiteral("Mill Lane"), QStringLiteral("240000"),
                           QStringLiteral("3.85"), QStringLiteral("20"), QStringLiteral("1,435.45")}));
    EXPECT_EQ(info.row(), 1);
    EXPECT_EQ(info.col(), 1);

    Grid& results = fixture.results();
    EXPECT_EQ(results.rows(), 1);
    EXPECT_EQ(results.row(), 0); // the "Extra" header
    EXPECT_EQ(results.col(), 6);

    Grid& totals = fixture.totals();
    ASSERT_EQ(totals.rows(), 1);
    EXPECT_EQ(rowTexts(totals, 0, 0, 6), QStringList(7, QString()));
    EXPECT_TRUE(fixture.feedback.events.isEmpty());
}

TEST(Form1Test, AnEmptyFileGivesTheDefaultRow)
{
    WindowFixture fixture(QByteArray{});
    Grid& info = fixture.info();
    ASSERT_EQ(info.rows(), 2);
    EXPECT_EQ(rowTexts(info, 1, 0, 5),
              (QStringList{QString(), QStringLiteral("Prop 1"), QStringLiteral("850000"),
                           QStringLiteral("750000"), QStringLiteral("8.75"), QStringLiteral("7200")}));
    EXPECT_EQ(info.row(), 1);
    EXPECT_EQ(info.col(), 1);
}

TEST(Form1Test, AMissingFileLeavesTheHeaderRowAndSaysWhichFile)
{
    ProgramDir dir;
    RecordingFeedback feedback;
    Form1 window(dir.path(), feedback);
    auto* info = window.findChild<Grid*>(QStringLiteral("grdInfo"));
    // The message waits until the window is on screen, then stands over it.
    EXPECT_TRUE(feedback.messages.isEmpty());
    showWindow(window);
    EXPECT_EQ(feedback.overShownWindow, QList<bool>{true});
    EXPECT_EQ(info->rows(), 1);
    EXPECT_EQ(info->row(), 0);
    EXPECT_EQ(info->col(), 5);
    ASSERT_EQ(feedback.messages.size(), 1);
    EXPECT_TRUE(feedback.messages.front().contains(dir.filePath(QStringLiteral("properties.txt"))))
        << feedback.messages.front().toStdString();
}

} // namespace
