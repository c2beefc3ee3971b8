// The main window as a place to work in: grown larger, its grids share the room by
// fixed rules and the size is kept for the next start; Expand leaves the schedule's
// view where the user was looking.

#include "common/gridlayout.h"
#include "grid/grid.h"
#include "loan/loanmath.h"
#include "loan/plan.h"
#include "mainwindow/form1.h"
#include "mainwindow/windowundo.h"
#include "report/exportdialogs.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

namespace quillmere::test {
namespace {

const QByteArray kThreeProperties = "Harbour View\t185000\t4.2\t25\t997.04\r\n"
                                    "Mill Lane\t240000\t3.85\t20\t1,435.45\r\n"
                                    "Station Road\t320000\t5.1\t15\t2,547.24\r\n";

// The window's size is kept in the settings of the test program's run: each test
// starts from none and leaves none for the next.
class WindowSizeTest : public ::testing::Test {
protected:
    WindowSizeTest() { forget(); }
    ~WindowSizeTest() override { forget(); }
    static void forget()
    {
        QSettings(QStringLiteral("Quillmere"), QStringLiteral("Quillmere")).remove("mainWindow");
    }
    void SetUp() override { showWindow(*fixture.window); }
    QWidget& control(const char* name) const
    {
        return *fixture.window->findChild<QWidget*>(QLatin1String(name));
    }

    WindowFixture fixture{kThreeProperties};
};

// Each control at its design place (the design's twips at 15 a pixel, as
// Form1LayoutTest has them), moved down by the height the list gains and
// widened by the width the window gains.
struct Grown {
    const char* name;
    QRect design;
    bool wider;   // takes the extra width
    int downBy;   // 0, the list's share of the extra height, or all of it
    int tallerBy; // the same for the control's own height
};

// The schedule's columns stand over the totals' alike: each as wide, at the same x.
void expectTotalsUnderTheirColumns(const Grid& results, const Grid& totals, int width)
{
    const QWidget* window = results.window();
    for (int c = ResultsCol::Month; c < ResultsCol::Count; ++c) {
        const QHeaderView* header = results.horizontalHeader();
        EXPECT_EQ(header->sectionSize(c - 1), width) << "column " << c;
        EXPECT_EQ(totals.columnWidth(c - 1), width) << "column " << c;
        EXPECT_EQ(totals.viewport()->mapTo(window, QPoint(totals.columnViewportPosition(c - 1), 0)).x(),
                  header->viewport()->mapTo(window, QPoint(header->sectionViewportPosition(c - 1), 0)).x())
            << "column " << c;
    }
}

TEST_F(WindowSizeTest, ExtraWidthWidensTheGridsAndExtraHeightGoesAThirdToTheListTwoThirdsToTheSchedule)
{
    Form1& window = *fixture.window;
    const QSize design = window.size();
    // 120 pixels wider: the list's names take them all, each of the schedule's six
    // columns 120 / 6 = 20. 90 higher: the list 90 / 3 = 30, the schedule 60.
    window.resize(design + QSize(120, 90));
    QApplication::processEvents();
    EXPECT_EQ(window.size(), design + QSize(120, 90));
    const Grown controls[] = {
        {"grdInfo", QRect(8, 8, 385, 41), true, 0, 30},
        {"cmdSave", QRect(440, 56, 73, 17), false, 30, 0},
        {"cmdExpand", QRect(168, 56, 73, 17), false, 30, 0},
        {"cmdCalcPay", QRect(8, 56, 129, 17), false, 30, 0},
        {"cmdHelp", QRect(264, 56, 81, 17), false, 30, 0},
        {"cmdClear", QRect(360, 56, 73, 17), false, 30, 0},
        {"GrdResults", QRect(0, 80, 529, 417), true, 30, 60},
        {"grdTotals", QRect(0, 496, 529, 25), true, 90, 0},
    };
    for (const Grown& c : controls) {
        EXPECT_EQ(control(c.name).geometry(),
                  c.design.translated(0, c.downBy).adjusted(0, 0, c.wider ? 120 : 0, c.tallerBy))
            << c.name;
    }
    // Property Name: 1150 twips, 77 pixels, and the 120; the other columns as designed.
    const QHeaderView* list = fixture.info().horizontalHeader();
    EXPECT_EQ(list->sectionSize(InfoCol::Name - 1), 77 + 120);
    EXPECT_EQ(list->sectionSize(InfoCol::LoanAmount - 1), 83);
    // The schedule's columns: 1250 twips, 83 pixels, and 20 each.
    expectTotalsUnderTheirColumns(fixture.results(), fixture.totals(), 83 + 20);

    // A width the six columns do not share evenly leaves the rest unused: 125
    // pixels give each 20, as 120 did.
    window.resize(design + QSize(125, 0));
    QApplication::processEvents();
    expectTotalsUnderTheirColumns(fixture.results(), fixture.totals(), 83 + 20);
    EXPECT_EQ(control("grdTotals").geometry(), QRect(0, 496, 529 + 125, 25));

    // Back to the design size, and every control is where it was.
    window.resize(design);
    QApplication::processEvents();
    for (const Grown& c : controls)
        EXPECT_EQ(control(c.name).geometry(), c.design) << c.name;
    expectTotalsUnderTheirColumns(fixture.results(), fixture.totals(), 83);
}

TEST_F(WindowSizeTest, TheWindowIsNeverSmallerThanItsDesign)
{
    Form1& window = *fixture.window;
    const QSize design = window.size();
    window.resize(400, 300);
    QApplication::processEvents();
    EXPECT_EQ(window.size(), design);
    window.resize(design.width() + 50, 300);
    QApplication::processEvents();
    EXPECT_EQ(window.size(), QSize(design.width() + 50, design.height()));
    EXPECT_EQ(control("grdTotals").geometry(), QRect(0, 496, 529 + 50, 25));
}

TEST_F(WindowSizeTest, TheSizeItClosesAtIsTheSizeItOpensAtNextTime)
{
    const QSize design = fixture.window->size();
    fixture.window->resize(design + QSize(200, 150));
    QApplication::processEvents();
    ASSERT_TRUE(fixture.window->close());

    Form1 next(fixture.dir.path(), fixture.feedback);
    showWindow(next);
    EXPECT_EQ(next.size(), design + QSize(200, 150));
    // Laid out for that size: 150 / 3 = 50 to the list, 100 to the schedule.
    EXPECT_EQ(next.findChild<QWidget*>(QStringLiteral("GrdResults"))->geometry(), QRect(0, 130, 729, 517));
    EXPECT_EQ(next.findChild<QWidget*>(QStringLiteral("grdTotals"))->geometry(), QRect(0, 646, 729, 25));

    // A window closed at its design size opens at it again.
    next.resize(design);
    QApplication::processEvents();
    ASSERT_TRUE(next.close());
    Form1 third(fixture.dir.path(), fixture.feedback);
    showWindow(third);
    EXPECT_EQ(third.size(), design);
}

// The file dialogs start in the folder of the list, not in the folder the program
// was started from, until a file is written elsewhere.
TEST(ExportFolderTest, TheFileDialogsStartInTheListsFolder)
{
    QSettings(QStringLiteral("Quillmere"), QStringLiteral("Quillmere")).remove("export");
    WindowFixture fixture(kThreeProperties);
    EXPECT_EQ(exportStartPath(QStringLiteral("a.csv")), fixture.dir.filePath(QStringLiteral("a.csv")));
    ProgramDir elsewhere;
    rememberExportFolder(elsewhere.filePath(QStringLiteral("b.pdf")));
    EXPECT_EQ(exportStartPath(QStringLiteral("a.csv")), elsewhere.filePath(QStringLiteral("a.csv")));
    QSettings(QStringLiteral("Quillmere"), QStringLiteral("Quillmere")).remove("export");
}

// ---------------------------------------------------------------------------
// The schedule's view while Expand moves its current cell

class ExpandViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        showWindow(*fixture.window);
        fixture.window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(fixture.window.get()));
        fixture.click("cmdExpand");
        ASSERT_EQ(fixture.results().rows(), 301);
    }
    // Whether a cell of the schedule shows whole in its viewport.
    bool inView(int row, int col) const
    {
        const Grid& results = fixture.results();
        const QRect cell = results.visualRect(results.model()->index(row - 1, col - 1));
        return results.viewport()->rect().contains(cell);
    }
    // Presses Expand with its key from the schedule, and waits until it ran: the
    // button shows itself pressed for a moment first.
    void expandByKey() const
    {
        const QUndoStack& history = fixture.window->undoHistory().stack();
        const int steps = history.count();
        QTest::keyClick(&fixture.results(), Qt::Key_E, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return history.count() > steps; }, 2000)) << "Expand did not run";
    }

    // 185,000 at 4.2 % over 25 years: 300 months.
    WindowFixture fixture{"Harbour View\t185000\t4.2\t25\t997.04\r\n"};
};

TEST_F(ExpandViewTest, ExpandKeepsTheMonthsInViewAndTheFirstKeyBringsTheCurrentCellIntoView)
{
    Grid& results = fixture.results();
    // The user scrolls down to month 100 and types an extra there.
    results.setFocus();
    results.verticalScrollBar()->setValue(results.verticalScrollBar()->value() + 99);
    const int firstShown = results.firstVisibleRow();
    ASSERT_GT(firstShown, 90);
    ASSERT_LT(firstShown, 101);
    const QRect month100 = results.visualRect(results.model()->index(99, ResultsCol::Extra - 1));
    QTest::mouseClick(results.viewport(), Qt::LeftButton, {}, month100.center());
    ASSERT_EQ(results.row(), 100);
    typeKeys(&results, QStringLiteral("5"));
    ASSERT_EQ(results.firstVisibleRow(), firstShown);

    expandByKey();

    // The current cell goes to the last month rewritten, as always, and the view stays.
    EXPECT_EQ(results.row(), 300);
    EXPECT_EQ(results.col(), ResultsCol::Payment);
    EXPECT_EQ(results.firstVisibleRow(), firstShown);
    EXPECT_TRUE(inView(100, ResultsCol::Extra));
    EXPECT_FALSE(inView(300, ResultsCol::Payment));

    // The first key typed goes into the current cell, which comes into view with it.
    const QString payment = results.textMatrix(300, ResultsCol::Payment);
    typeKeys(&results, QStringLiteral("0"));
    EXPECT_EQ(results.textMatrix(300, ResultsCol::Payment), payment + u'0');
    EXPECT_TRUE(inView(300, ResultsCol::Payment));
    EXPECT_TRUE(fixture.feedback.messages.isEmpty()) << fixture.feedback.messages.join(u'\n').toStdString();
}

// A run that stops part-way moves the current cell to the last month it rewrote
// too; the view stays while the message tells why.
TEST_F(ExpandViewTest, AnExpandThatStopsKeepsTheViewToo)
{
    Grid& results = fixture.results();
    results.setFocus();
    results.verticalScrollBar()->setValue(results.verticalScrollBar()->value() + 49);
    const int firstShown = results.firstVisibleRow();
    // From month 200 at 20 % the payment of 997.04 no longer covers the interest
    // (about 20 % / 12 of some 79,000 owed, some 1,300), so the run stops there.
    loan::RateChange change;
    change.fromMonth = 200;
    change.rate = 20.0;
    change.payment = 997.04;
    fixture.window->setPlanChoices(loan::AfterExtra::ShorterTerm, QDate(), {change});

    expandByKey();

    ASSERT_EQ(fixture.feedback.messages.size(), 1);
    EXPECT_TRUE(fixture.feedback.messages[0].contains(QStringLiteral("month 200")))
        << fixture.feedback.messages[0].toStdString();
    EXPECT_GE(results.row(), 199);
    EXPECT_EQ(results.firstVisibleRow(), firstShown);
}

} // namespace
} // namespace quillmere::test
