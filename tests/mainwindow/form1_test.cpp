#include "grid/grid.h"
#include "mainwindow/form1.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QStyleOptionHeader>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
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

// Where each control stands in the area under the menu bar.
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
        // The caption reads as the design's once the mnemonic's mark is taken out.
        EXPECT_EQ(button->text().remove(QLatin1Char('&')), QString::fromLatin1(c.caption));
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

// The window opens at its design size: the controls' area of 531 by 525 pixels
// (7965 by 7875 twips at 15 a pixel) under the menu bar, and is never smaller.
TEST(Form1Test, WindowHasItsCaptionIconAndDesignSize)
{
    WindowFixture fixture(kThreeProperties);
    Form1& window = *fixture.window;
    showWindow(window);
    EXPECT_EQ(window.windowHandle()->title(), QStringLiteral("Quillmere"));
    EXPECT_FALSE(window.isWindowModified());
    const int menuBar = window.menuBar()->height();
    EXPECT_GT(menuBar, 10);
    EXPECT_EQ(window.menuBar()->geometry(), QRect(0, 0, 531, menuBar));
    EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("clientArea"))->geometry(),
              QRect(0, menuBar, 531, 525));
    EXPECT_EQ(window.size(), QSize(531, 525 + menuBar));
    EXPECT_EQ(window.minimumSize(), window.size());
    EXPECT_GT(window.maximumWidth(), 531);
    ASSERT_FALSE(window.windowIcon().isNull());
    EXPECT_TRUE(window.windowIcon().availableSizes().contains(QSize(32, 32)));
    // The icon is the program's PNG as QIcon reads it from the file, pixel for pixel.
    EXPECT_EQ(window.windowIcon().pixmap(QSize(32, 32)).toImage(),
              QIcon(QStringLiteral(":/icons/quillmere.png")).pixmap(QSize(32, 32)).toImage());
}

// Tab takes the focus through the controls in their tab order and from the last
// back to the first; Shift+Tab goes the other way.
TEST(Form1Test, TabMovesTheFocusThroughTheControlsInTabOrder)
{
    WindowFixture fixture(kThreeProperties);
    showWindow(*fixture.window);
    fixture.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fixture.window.get()));
    const QStringList expected{QStringLiteral("cmdSave"),   QStringLiteral("GrdResults"),
                               QStringLiteral("cmdExpand"), QStringLiteral("cmdCalcPay"),
                               QStringLiteral("cmdHelp"),   QStringLiteral("grdTotals"),
                               QStringLiteral("cmdClear"),  QStringLiteral("grdInfo")};
    const auto focusAfter = [](Qt::KeyboardModifiers modifiers, int presses) {
        QStringList order;
        for (int i = 0; i < presses; ++i) {
            QWidget* focus = QApplication::focusWidget();
            if (!focus)
                return order << QStringLiteral("(no focus)");
            QTest::keyClick(focus, modifiers ? Qt::Key_Backtab : Qt::Key_Tab, modifiers);
            order << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
        }
        return order;
    };
    fixture.info().setFocus();
    EXPECT_EQ(focusAfter(Qt::NoModifier, 8), expected);
    QStringList backwards(expected.rbegin() + 1, expected.rend());
    backwards << QStringLiteral("grdInfo");
    EXPECT_EQ(focusAfter(Qt::ShiftModifier, 8), backwards);
}

// The tooltip a hovered cell of a shown grid gives, as plain text; empty when none
// shows. Row 0 stands for the header row.
QString tipOver(Grid& grid, int row, int col)
{
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000))
        ADD_FAILURE() << "an old tooltip stays";
    QWidget* area = grid.viewport();
    QPoint at;
    if (row == 0) {
        QHeaderView* header = grid.horizontalHeader();
        area = header->viewport();
        const int section = col - grid.fixedCols();
        at = QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                    header->height() / 2);
    } else {
        at = grid.visualRect(grid.model()->index(row - grid.fixedRows(), col - grid.fixedCols())).center();
    }
    QHelpEvent help(QEvent::ToolTip, at, area->mapToGlobal(at));
    QCoreApplication::sendEvent(area, &help);
    if (!QToolTip::isVisible())
        return {};
    QTextDocument shown;
    shown.setHtml(QToolTip::text());
    return shown.toPlainText();
}

// One header cell of a grid as the user sees it on screen.
struct HeaderCase {
    const char* grid;
    int col;
    const char* caption;
    int pixels;         // the design width, at 15 twips to a pixel
    bool fitsAtTheFont; // the caption fits the design width at the grids' default font
};

void PrintTo(const HeaderCase& c, std::ostream* os)
{
    *os << c.grid << " column " << c.col;
}

class Form1HeaderTest : public ::testing::TestWithParam<HeaderCase> {};

// The header shows the caption exactly; where the design width is too narrow for it
// at the font in use, the header shows it whole in its tooltip, and only there.
TEST_P(Form1HeaderTest, ShowsItsCaptionWholeAtTheDesignWidth)
{
    const HeaderCase& c = GetParam();
    WindowFixture fixture(kThreeProperties);
    showWindow(*fixture.window);
    Grid& grid = fixture.grid(c.grid);
    QHeaderView* header = grid.horizontalHeader();
    const int section = c.col - grid.fixedCols();
    const QString caption = QString::fromLatin1(c.caption);

    EXPECT_EQ(header->model()->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString(), caption);
    EXPECT_EQ(header->sectionSize(section), c.pixels);
    // The room the style gives the caption inside its section, and what the caption takes.
    QStyleOptionHeader option;
    option.initFrom(header);
    option.section = section;
    option.text = caption;
    option.rect = QRect(0, 0, header->sectionSize(section), header->height());
    const int room = header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header).width();
    const bool fits = header->fontMetrics().horizontalAdvance(caption) <= room;
    EXPECT_EQ(fits, c.fitsAtTheFont) << header->fontMetrics().horizontalAdvance(caption)
                                     << " pixels of text in " << room << " at "
                                     << header->font().family().toStdString();
    EXPECT_EQ(tipOver(grid, 0, c.col), fits ? QString() : caption);
}

// Column 0 of each grid is the narrow blank column left of the others; the totals
// row has no header. "Property Name" is wider than its 1150 twips in the default
// sans-serif font at 8.25 points (DejaVu Sans on Debian), so its tooltip shows it.
INSTANTIATE_TEST_SUITE_P(Captions, Form1HeaderTest,
                         ::testing::Values(HeaderCase{"grdInfo", 1, "Property Name", 77, false},
                                           HeaderCase{"grdInfo", 2, "Loan amount", 83, true},
                                           HeaderCase{"grdInfo", 3, "Rate (%)", 83, true},
                                           HeaderCase{"grdInfo", 4, "Years", 53, true},
                                           // No width of its own: the grid's default of 855 twips.
                                           HeaderCase{"grdInfo", 5, "Payment", 57, true},
                                           HeaderCase{"GrdResults", 1, "Month", 83, true},
                                           HeaderCase{"GrdResults", 2, "Balance", 83, true},
                                           HeaderCase{"GrdResults", 3, "Interest", 83, true},
                                           HeaderCase{"GrdResults", 4, "Capital", 83, true},
                                           HeaderCase{"GrdResults", 5, "Payment", 83, true},
                                           HeaderCase{"GrdResults", 6, "Extra", 83, true}),
                         [](const auto& info) {
                             return std::string(info.param.grid) + "_" + std::to_string(info.param.col);
                         });

TEST(Form1Test, GridsHaveTheirBlankColumnAndTheTotalsStandUnderTheSchedule)
{
    WindowFixture fixture(kThreeProperties);
    showWindow(*fixture.window);
    Grid& info = fixture.info();
    Grid& results = fixture.results();
    Grid& totals = fixture.totals();
    ASSERT_EQ(info.cols(), 6);
    ASSERT_EQ(results.cols(), 7);
    ASSERT_EQ(totals.cols(), 7);
    // Column 0, blank: 200 twips in the property list, 100 in the schedule and totals.
    EXPECT_EQ(rowTexts(info, 0, 0, 0), QStringList{QString()});
    EXPECT_EQ(rowTexts(results, 0, 0, 0), QStringList{QString()});
    EXPECT_EQ(info.verticalHeader()->width(), 13);
    EXPECT_EQ(results.verticalHeader()->width(), 7);
    EXPECT_EQ(totals.verticalHeader()->width(), 7);
    // Each totals cell stands under the schedule column of the same number, as wide.
    for (int c = 1; c < 7; ++c) {
        const QRect above = results.horizontalHeader()->geometry();
        const int resultsLeft = results.mapTo(fixture.window.get(), above.topLeft()).x() +
                                results.horizontalHeader()->sectionViewportPosition(c - 1);
        const int totalsLeft =
            totals.mapTo(fixture.window.get(), totals.viewport()->geometry().topLeft()).x() +
            totals.columnViewportPosition(c - 1);
        EXPECT_EQ(totalsLeft, resultsLeft) << "column " << c;
        EXPECT_EQ(totals.columnWidth(c - 1), results.horizontalHeader()->sectionSize(c - 1))
            << "column " << c;
    }
}

// The payment column keeps the grid's default width: wide enough for the payments
// of the list, which show whole, with no tooltip.
TEST(Form1Test, ThePaymentColumnShowsThePaymentsWhole)
{
    WindowFixture fixture(kThreeProperties);
    showWindow(*fixture.window);
    Grid& info = fixture.info();
    for (int row = 1; row < info.rows(); ++row)
        EXPECT_EQ(tipOver(info, row, 5), QString()) << info.textMatrix(row, 5).toStdString();
    // A payment too wide for it shows whole in its tooltip.
    info.setRow(1);
    info.setCol(5);
    info.setText(QStringLiteral("1,234,567.89"));
    EXPECT_EQ(tipOver(info, 1, 5), QStringLiteral("1,234,567.89"));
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
    // A first start is no failure: the message says so plainly, and names the file Save makes.
    EXPECT_EQ(feedback.messages,
              QStringList{QStringLiteral("No property list yet: it is made when you save.\n\n"
                                         "Save writes it to %1.")
                              .arg(dir.filePath(QStringLiteral("properties.txt")))});
}

} // namespace
