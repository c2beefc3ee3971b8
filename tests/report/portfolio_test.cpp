// The portfolio window (Ctrl+F9) over the main window's property list.

#include "common/cellvalue.h"
#include "common/gridlayout.h"
#include "grid/grid.h"
#include "mainwindow/form1.h"
#include "mainwindow/windowcommands.h"
#include "report/portfoliomodel.h"
#include "report/portfoliowindow.h"
#include "reportfixture.h"
#include "support/testsupport.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLineSeries>
#include <QTableView>

#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace quillmere::test {
namespace {

const QByteArray kSampleList = "Harbour View Flat\t185000\t4.2\t25\t997.04\r\n"
                               "Mill Lane Cottage\t240000\t3.85\t20\t1435.45\r\n"
                               "Station Road Shop\t320000\t5.1\t15\t2547.24\r\n";

QStringList column(const QAbstractItemModel& model, int col)
{
    QStringList texts;
    for (int r = 0; r < model.rowCount(); ++r)
        texts.append(model.data(model.index(r, col)).toString());
    return texts;
}

struct PortfolioFixture {
    explicit PortfolioFixture(const QByteArray& list = kSampleList) : fixture(list)
    {
        fixture.window->setExportDialogs(dialogs);
        showWindow(*fixture.window);
        fixture.info().setFocus();
        QTest::keyClick(&fixture.info(), Qt::Key_F9, Qt::ControlModifier);
        window = fixture.window->portfolioWindow();
    }

    WindowFixture fixture;
    FakeExportDialogs dialogs;
    PortfolioWindow* window = nullptr;
};

TEST(PortfolioWindow, CtrlF9ShowsEveryPropertyAndTheTotals)
{
    PortfolioFixture f;
    ASSERT_NE(f.window, nullptr);
    EXPECT_TRUE(f.window->isVisible());
    EXPECT_EQ(f.window->windowTitle(), QStringLiteral("Portfolio"));
    const PortfolioModel& model = *f.window->model();
    EXPECT_EQ(column(model, PortfolioModel::Property),
              (QStringList{"Harbour View Flat", "Mill Lane Cottage", "Station Road Shop", "Total"}));
    EXPECT_EQ(column(model, PortfolioModel::PaidOff),
              (QStringList{"month 300 of 300", "month 240 of 240", "month 180 of 180", "all by month 300"}));
    EXPECT_EQ(model.data(model.index(3, PortfolioModel::Interest)).toString(), QStringLiteral("357,126.27"));
    EXPECT_EQ(model.data(model.index(3, PortfolioModel::Payment)).toString(), QStringLiteral("4,979.73"));
    EXPECT_EQ(model.data(model.index(1, PortfolioModel::Rate)).toString(), QStringLiteral("3.85"));
    EXPECT_TRUE(f.fixture.feedback.events.isEmpty());
}

TEST(PortfolioWindow, TheBudgetShowsEachStrategyAndRanksThem)
{
    PortfolioFixture f;
    f.window->budgetAmount()->setValue(500.0);
    QTest::qWait(0);
    const QAbstractItemModel& budget = *f.window->budgetTable()->model();
    EXPECT_EQ(column(budget, 1), (QStringList{"300", "240", "180", "300"}));
    EXPECT_EQ(column(budget, 2), (QStringList{"172", "189", "140", "189"}));
    EXPECT_EQ(budget.data(budget.index(3, 4)).toString(), QStringLiteral("285,318.68"));
    const QAbstractItemModel& ranking = *f.window->rankingTable()->model();
    EXPECT_EQ(column(ranking, 0),
              (QStringList{"Highest rate first", "In proportion to the balances", "Smallest balance first"}));
    EXPECT_EQ(column(ranking, 3), (QStringList{"71,807.59", "66,484.77", "64,182.91"}));

    f.window->strategyBox()->setCurrentIndex(1);
    QTest::qWait(0);
    EXPECT_EQ(column(budget, 2), (QStringList{"163", "190", "174", "190"}));
    f.window->strategyBox()->setCurrentIndex(0);
    f.window->addRepaidBox()->setChecked(false);
    QTest::qWait(0);
    EXPECT_EQ(column(budget, 2), (QStringList{"236", "239", "140", "239"}));
    EXPECT_EQ(FormatAmount(f.window->comparison().interestSaved()), QStringLiteral("49,630.02"));

    // The charts: a stacked area for each property, the total paid as one step line.
    const QList<QAbstractSeries*> areas = f.window->balanceChart()->chart()->series();
    ASSERT_EQ(areas.size(), 3);
    EXPECT_EQ(areas[0]->name(), QStringLiteral("Harbour View Flat"));
    auto* top = qobject_cast<QAreaSeries*>(areas[2]);
    ASSERT_NE(top, nullptr);
    EXPECT_DOUBLE_EQ(top->upperSeries()->at(0).y(), 185000.0 + 240000.0 + 320000.0);
    auto* paid = qobject_cast<QLineSeries*>(f.window->paidChart()->chart()->series().value(0));
    ASSERT_NE(paid, nullptr);
    EXPECT_DOUBLE_EQ(paid->at(0).y(), 997.04 + 1435.45 + 2547.24 + 500.0);
}

TEST(PortfolioWindow, TheModelSortsWithTheTotalsLastAndPassesTheTester)
{
    PortfolioFixture f;
    PortfolioModel& model = *f.window->model();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    f.window->table()->sortByColumn(PortfolioModel::Interest, Qt::DescendingOrder);
    EXPECT_EQ(column(model, PortfolioModel::Property),
              (QStringList{"Station Road Shop", "Harbour View Flat", "Mill Lane Cottage", "Total"}));
    f.window->table()->sortByColumn(PortfolioModel::Rate, Qt::AscendingOrder);
    EXPECT_EQ(column(model, PortfolioModel::Property),
              (QStringList{"Mill Lane Cottage", "Harbour View Flat", "Station Road Shop", "Total"}));
    f.window->table()->sortByColumn(PortfolioModel::Property, Qt::DescendingOrder);
    EXPECT_EQ(column(model, PortfolioModel::Property).last(), QStringLiteral("Total"));
    // The sort stays as the list changes.
    f.window->recompute();
    EXPECT_EQ(column(model, PortfolioModel::Property),
              (QStringList{"Station Road Shop", "Mill Lane Cottage", "Harbour View Flat", "Total"}));
}

TEST(PortfolioWindow, FollowsEditsOfTheListOnceForEachRunOfChanges)
{
    PortfolioFixture f;
    Grid& info = f.fixture.info();
    const int before = f.window->recomputeCount();
    // Typed into the rate of the second property: "3.85" becomes "3.851".
    info.setFocus();
    info.setCurrentCell(2, InfoCol::Rate);
    QTest::keyClicks(&info, QStringLiteral("1"));
    QTest::keyClick(&info, Qt::Key_Backspace);
    QTest::keyClicks(&info, QStringLiteral("1"));
    EXPECT_EQ(f.window->recomputeCount(), before);
    QTest::qWait(0);
    EXPECT_EQ(f.window->recomputeCount(), before + 1);
    const PortfolioModel& model = *f.window->model();
    EXPECT_EQ(model.data(model.index(1, PortfolioModel::Rate)).toString(), QStringLiteral("3.851"));

    // A row that does not read says why and counts in no total.
    info.setCurrentCell(3, InfoCol::LoanAmount);
    QTest::keyClicks(&info, QStringLiteral("x"));
    QTest::qWait(0);
    EXPECT_EQ(model.data(model.index(2, PortfolioModel::LoanAmount)).toString(),
              QStringLiteral("The \u201cLoan amount\u201d of \u201cStation Road Shop\u201d holds "
                             "\u201c320000x\u201d, which is not a number."));
    EXPECT_EQ(model.data(model.index(3, PortfolioModel::Payment)).toString(), QStringLiteral("2,432.49"));

    // Undo is an edit of the list as well.
    f.fixture.window->commands().undo()->trigger();
    QTest::qWait(0);
    EXPECT_EQ(model.data(model.index(3, PortfolioModel::Payment)).toString(), QStringLiteral("4,979.73"));
}

TEST(PortfolioWindow, EscapeCtrlWAndTheMainWindowCloseIt)
{
    PortfolioFixture f;
    const auto activate = [&] {
        f.fixture.window->showPortfolio();
        f.window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.window));
    };
    activate();
    QTest::keyClick(f.window, Qt::Key_Escape);
    EXPECT_FALSE(f.window->isVisible());
    activate();
    QTest::keyClick(f.window, Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(f.window->isVisible());
    f.fixture.window->showPortfolio();
    f.fixture.window->close();
    EXPECT_FALSE(f.window->isVisible());
}

TEST(PortfolioWindow, ExportsTheTableAsCsvOfPlainNumbersAndTheWindowAsPdf)
{
    PortfolioFixture f;
    ProgramDir out;
    f.dialogs.answer = out.filePath(QStringLiteral("p.csv"));
    f.window->exportCsvAction()->trigger();
    EXPECT_EQ(f.dialogs.suggestions.value(0), QStringLiteral("Portfolio.csv"));
    const QList<QStringList> records = readCsv(out.read(QStringLiteral("p.csv")));
    ASSERT_EQ(records.size(), 5);
    EXPECT_EQ(records[0], (QStringList{"Property", "Loan amount", "Rate (%)", "Payment", "Paid off",
                                       "Interest", "Interest saved by the extras", "Owed now", "Message"}));
    EXPECT_EQ(records[1].mid(0, 5), (QStringList{"Harbour View Flat", "185000.00", "4.2", "997.04", "300"}));
    EXPECT_EQ(records[4].mid(0, 6), (QStringList{"Total", "", "", "4979.73", "300", "357126.27"}));

    f.dialogs.answer = out.filePath(QStringLiteral("p.pdf"));
    f.window->exportPdfAction()->trigger();
    EXPECT_EQ(f.dialogs.suggestions.value(1), QStringLiteral("Portfolio.pdf"));
    const QString text = pdfPages(f.dialogs.answer).join(u'\n');
    EXPECT_TRUE(text.contains(QStringLiteral("Mill Lane Cottage"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("357,126.27"))) << text.toStdString();

    // A folder that cannot be written: the user is told.
    f.dialogs.answer = out.filePath(QStringLiteral("missing/p.csv"));
    f.window->exportCsvAction()->trigger();
    ASSERT_EQ(f.fixture.feedback.messages.size(), 1);
    EXPECT_TRUE(f.fixture.feedback.messages[0].contains(QStringLiteral("could not be written")));
}

} // namespace
} // namespace quillmere::test
