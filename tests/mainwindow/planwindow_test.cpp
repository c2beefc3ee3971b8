// The repayment plan of each property in the main window: the schedule on screen
// belongs to the property that was first when Expand ran, and a list command that
// puts another property first puts the schedule back to its start in the same
// undo step, keeping its extras in the plan of the property they were typed for.

#include "common/celltable.h"
#include "common/cellvalue.h"
#include "common/gridlayout.h"
#include "document/document.h"
#include "grid/grid.h"
#include "mainwindow/form1.h"
#include "mainwindow/plandialogs.h"
#include "mainwindow/windowcommands.h"
#include "mainwindow/windowundo.h"
#include "report/overviewwindow.h"
#include "report/scheduleexport.h"
#include "support/testsupport.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFile>
#include <QInputDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

namespace quillmere::test {
namespace {

const QByteArray kList = "Harbour View Flat\t185000\t4.2\t25\t997.04\r\n"
                         "Mill Lane Cottage\t240000\t3.85\t20\t1435.45\r\n"
                         "Station Road Shop\t320000\t5.1\t15\t2547.24\r\n";

class PlanWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        showWindow(*fixture.window);
        fixture.window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(fixture.window.get()));
    }
    // Runs a command of the property list on the given row.
    void onRow(int row, QAction* command)
    {
        fixture.info().setRow(row);
        fixture.window->commands().updateListCommands();
        command->trigger();
    }
    QString firstName() const { return fixture.info().textMatrix(1, InfoCol::Name); }
    QString extra(int month) const { return fixture.results().textMatrix(month, ResultsCol::Extra); }
    // The Extra cell of a month as the grid draws it: its text, its marks, its tooltip.
    QVariant extraData(int month, int role) const
    {
        const Grid& grid = fixture.results();
        return grid.model()->index(month - grid.fixedRows(), ResultsCol::Extra - grid.fixedCols()).data(role);
    }
    QString shown(int month) const { return extraData(month, Qt::DisplayRole).toString(); }
    int marks(int month) const { return extraData(month, CellTable::MarkRole).toInt(); }
    QString tip(int month) const { return extraData(month, Qt::ToolTipRole).toString(); }
    bool scheduleAtStart() const
    {
        return fixture.results().rows() == 1 && fixture.totals().textMatrix(0, ResultsCol::Payment).isEmpty();
    }
    QUndoStack& stack() const { return fixture.window->undoHistory().stack(); }
    // Closes the window (Discard) and starts it again over the same folder, with
    // plans.json holding the given bytes, or as it is when none are given.
    void restart(const QByteArray& plans = {})
    {
        fixture.feedback.answers = {UserFeedback::Answer::Discard};
        fixture.window->close();
        if (!plans.isEmpty())
            fixture.dir.write(QStringLiteral("plans.json"), plans);
        fixture.feedback.messages.clear();
        fixture.window.reset(); // its hold on the list goes with it
        fixture.window = std::make_unique<Form1>(fixture.dir.path(), fixture.feedback);
        SetUp();
    }
    bool plansFileExists() const { return QFile::exists(fixture.dir.filePath(QStringLiteral("plans.json"))); }
    QJsonDocument plansFile() const
    {
        return QJsonDocument::fromJson(fixture.dir.read(QStringLiteral("plans.json")));
    }

    WindowFixture fixture{kList};
};

struct Switch {
    const char* name;
    int row; // the row the command runs on
    QAction* (WindowCommands::*command)() const;
    const char* firstAfter; // the first property after it
};

void PrintTo(const Switch& s, std::ostream* os)
{
    *os << s.name;
}

class ScheduleSwitchTest : public PlanWindowTest, public ::testing::WithParamInterface<Switch> {};

TEST_P(ScheduleSwitchTest, PutsTheScheduleBackAndKeepsEachPropertysExtras)
{
    const Switch& s = GetParam();
    fixture.click("cmdExpand");
    ASSERT_EQ(fixture.results().rows(), 301);
    retypeInto(fixture.results(), 3, ResultsCol::Extra, QStringLiteral("1000"));
    fixture.click("cmdExpand");
    const QString totalExtra = fixture.totals().textMatrix(0, ResultsCol::Extra);
    ASSERT_EQ(totalExtra, QStringLiteral("1,000.00"));
    const int steps = stack().index();

    onRow(s.row, (fixture.window->commands().*s.command)());
    ASSERT_EQ(firstName(), QString::fromUtf8(s.firstAfter));
    EXPECT_TRUE(scheduleAtStart()) << "one step: the command and the reset";
    EXPECT_EQ(stack().index(), steps + 1);

    // The new first property's Expand has none of the other's extras.
    fixture.click("cmdExpand");
    EXPECT_GT(fixture.results().rows(), 1);
    EXPECT_TRUE(extra(3).isEmpty());
    EXPECT_EQ(fixture.totals().textMatrix(0, ResultsCol::Extra), QStringLiteral("0.00"));

    // Undo gives back the first property's schedule with its extra; redo the reset.
    stack().undo();
    stack().undo();
    EXPECT_EQ(firstName(), QStringLiteral("Harbour View Flat"));
    EXPECT_EQ(fixture.results().rows(), 301);
    EXPECT_EQ(extra(3), QStringLiteral("1000"));
    EXPECT_EQ(fixture.totals().textMatrix(0, ResultsCol::Extra), totalExtra);
    stack().redo();
    EXPECT_TRUE(scheduleAtStart());

    // Harbour View Flat's extra comes back with its next Expand, wherever it stands
    // now, as it was typed.
    Grid& info = fixture.info();
    int harbour = 1;
    while (harbour < info.rows() &&
           info.textMatrix(harbour, InfoCol::Name) != QStringLiteral("Harbour View Flat"))
        ++harbour;
    if (harbour == info.rows()) {
        // Deleted: undo brings it back with its schedule.
        stack().undo();
    } else if (harbour != 1) {
        onRow(harbour, fixture.window->commands().moveToTop());
    }
    ASSERT_EQ(firstName(), QStringLiteral("Harbour View Flat"));
    fixture.click("cmdExpand");
    EXPECT_EQ(extra(3), QStringLiteral("1000"));
    EXPECT_EQ(fixture.totals().textMatrix(0, ResultsCol::Extra), totalExtra);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ScheduleSwitchTest,
    ::testing::Values(Switch{"MoveToTop", 3, &WindowCommands::moveToTop, "Station Road Shop"},
                      Switch{"MoveUp", 2, &WindowCommands::moveUp, "Mill Lane Cottage"},
                      Switch{"MoveDown", 1, &WindowCommands::moveDown, "Mill Lane Cottage"},
                      Switch{"DeleteProperty", 1, &WindowCommands::deleteProperty, "Mill Lane Cottage"}),
    [](const ::testing::TestParamInfo<Switch>& info) { return std::string(info.param.name); });

// Renaming the property, editing its loan and adding another keep its schedule.
TEST_F(PlanWindowTest, EditsThatKeepTheFirstPropertyKeepItsSchedule)
{
    fixture.click("cmdExpand");
    retypeInto(fixture.info(), 1, InfoCol::Name, QStringLiteral("Quay"));
    retypeInto(fixture.info(), 1, InfoCol::Rate, QStringLiteral("5"));
    onRow(2, fixture.window->commands().newProperty());
    onRow(3, fixture.window->commands().moveDown());
    EXPECT_EQ(fixture.results().rows(), 301);
    EXPECT_FALSE(fixture.totals().textMatrix(0, ResultsCol::Payment).isEmpty());
}

// The sample list with 5,000 kept for month 12 of Harbour View Flat, expanded
// without Calculate Payment.
TEST_F(PlanWindowTest, ExpandAppliesTheExtrasKeptInThePlan)
{
    restart(R"({"plans": [{"property": "Harbour View Flat", "extras": {"12": 5000}}]})");
    EXPECT_TRUE(fixture.feedback.messages.isEmpty());
    EXPECT_FALSE(fixture.window->isWindowModified());
    fixture.click("cmdExpand");
    EXPECT_EQ(fixture.results().rows(), 301);
    EXPECT_EQ(rowTexts(fixture.results(), 12, 1, 6),
              (QStringList{"12", "181,087.06", "633.80", "5,363.24", "997.04", "5,000.00"}));
    EXPECT_EQ(rowTexts(fixture.totals(), 0, 3, 6),
              (QStringList{"105,732.40", "180,000.00", "290,732.40", "5,000.00"}));
    EXPECT_FALSE(fixture.window->isWindowModified()) << "Expand shows the plan, it changes nothing";
}

// Harbour View Flat's rate from month 121 on, read from plans.json: the real
// window's Expand (without Calculate Payment) gives the bank's figures.
struct RateChangeCase {
    const char* name;
    const char* plan;     // the fields after "property"
    QStringList month121; // balance, interest, capital, payment
    QStringList month300;
    QStringList totals;            // interest, capital, payments, extra
    const char* owedWhenFixedEnds; // the overview's
};

void PrintTo(const RateChangeCase& c, std::ostream* os)
{
    *os << c.name;
}

class RateChangeWindowTest : public PlanWindowTest, public ::testing::WithParamInterface<RateChangeCase> {};

TEST_P(RateChangeWindowTest, ExpandGivesTheBanksFigures)
{
    const RateChangeCase& c = GetParam();
    restart(QByteArray(R"({"plans": [{"property": "Harbour View Flat", )") + c.plan + "}]}");
    EXPECT_TRUE(fixture.feedback.messages.isEmpty()) << fixture.feedback.messages.join(' ').toStdString();
    fixture.click("cmdExpand");
    ASSERT_EQ(fixture.results().rows(), 301);
    EXPECT_EQ(rowTexts(fixture.results(), 121, 2, 5), c.month121);
    EXPECT_EQ(rowTexts(fixture.results(), 300, 2, 5), c.month300);
    EXPECT_EQ(rowTexts(fixture.totals(), 0, 3, 6), c.totals);

    // The overview tells what is owed when the fixed rate ends.
    fixture.window->showOverview();
    OverviewWindow* overview = fixture.window->overviewWindow();
    ASSERT_NE(overview, nullptr);
    QStringList shown;
    for (const QLabel* label : overview->findChildren<QLabel*>())
        shown.append(label->text());
    EXPECT_TRUE(shown.contains(QStringLiteral("Owed when 4.2 % ends after month 120:")))
        << shown.join('|').toStdString();
    EXPECT_TRUE(shown.contains(QString::fromUtf8(c.owedWhenFixedEnds))) << shown.join('|').toStdString();
    overview->close();

    // Save gives the rate change back as it was read.
    retypeInto(fixture.results(), 2, ResultsCol::Extra, QStringLiteral("1"));
    fixture.click("cmdSave");
    const QJsonObject rate = plansFile()["plans"][0]["rates"][0].toObject();
    EXPECT_EQ(rate["fromMonth"].toInt(), 121);
    EXPECT_EQ(rate["rate"].toDouble(), 5.5);
}

INSTANTIATE_TEST_SUITE_P(
    HarbourViewFlat, RateChangeWindowTest,
    ::testing::Values(RateChangeCase{"LevelPayment",
                                     R"("rates": [{"fromMonth": 121, "rate": 5.5}])",
                                     {"132,983.86", "609.51", "477.08", "1,086.59"},
                                     {"1,081.39", "4.96", "1,081.39", "1,086.35"},
                                     {"130,230.76", "185,000.00", "315,230.76", "0.00"},
                                     "132,983.86"},
                      RateChangeCase{"WithAnExtra",
                                     R"("rates": [{"fromMonth": 121, "rate": 5.5}], "extras": {"12": 5000})",
                                     {"125,691.86", "576.09", "450.92", "1,027.01"},
                                     {"1,021.60", "4.68", "1,021.60", "1,026.28"},
                                     {"124,505.87", "180,000.00", "309,505.87", "5,000.00"},
                                     "125,691.86; without the extras 132,983.86"},
                      RateChangeCase{
                          "OwnPayment",
                          R"("rates": [{"fromMonth": 121, "rate": 5.5, "payment": 997.04}])",
                          {"132,983.86", "609.51", "387.53", "997.04"},
                          {"25,840.03", "118.43", "25,840.03", "25,958.46"},
                          {"139,073.42", "185,000.00", "324,073.42", "0.00"},
                          "Month 300 pays 25,958.46: the payment no longer repays the loan within its term"}),
    [](const ::testing::TestParamInfo<RateChangeCase>& info) { return std::string(info.param.name); });

// Save writes each property's plan beside the list; a restart gives every one back.
TEST_F(PlanWindowTest, SaveAndARestartGiveBackEveryPropertysExtras)
{
    fixture.click("cmdSave");
    EXPECT_FALSE(plansFileExists()) << "no file while no property has a plan";

    fixture.click("cmdExpand");
    retypeInto(fixture.results(), 24, ResultsCol::Extra, QStringLiteral("2500.5"));
    EXPECT_TRUE(fixture.window->isWindowModified()) << "an extra is a change of the plan";
    onRow(2, fixture.window->commands().moveToTop());
    fixture.click("cmdExpand");
    retypeInto(fixture.results(), 6, ResultsCol::Extra, QStringLiteral("soon"));
    fixture.click("cmdSave");
    EXPECT_FALSE(fixture.window->isWindowModified());
    const QJsonDocument saved = plansFile();
    EXPECT_EQ(saved["plans"][0]["property"].toString(), QStringLiteral("Mill Lane Cottage"));
    EXPECT_EQ(saved["plans"][0]["extras"]["6"].toString(), QStringLiteral("soon"));
    EXPECT_EQ(saved["plans"][1]["property"].toString(), QStringLiteral("Harbour View Flat"));
    EXPECT_EQ(saved["plans"][1]["extras"]["24"].toDouble(), 2500.5);

    restart();
    EXPECT_FALSE(fixture.window->isWindowModified());
    EXPECT_EQ(fixture.results().rows(), 1);
    // The text that is no number stops Expand at its month, as a typed one does.
    fixture.click("cmdExpand");
    EXPECT_EQ(fixture.results().rows(), 6);
    ASSERT_EQ(fixture.feedback.messages.size(), 1);
    EXPECT_TRUE(fixture.feedback.messages[0].contains(QStringLiteral("month 6")))
        << fixture.feedback.messages[0].toStdString();
    onRow(2, fixture.window->commands().moveToTop());
    fixture.click("cmdExpand");
    EXPECT_EQ(extra(24), QStringLiteral("2,500.50"));

    // Clearing every extra writes an empty list, so that none comes back.
    fixture.click("cmdClear");
    onRow(2, fixture.window->commands().moveToTop());
    fixture.click("cmdExpand");
    fixture.click("cmdClear");
    fixture.click("cmdSave");
    EXPECT_EQ(plansFile()["plans"].toArray().size(), 0);
    EXPECT_TRUE(plansFile()["plans"].isArray());
}

// Repeated names: the n-th plan of a name is the n-th property's; fields the
// program does not read come back on Save; a deleted property's plan is not saved.
TEST_F(PlanWindowTest, RepeatedNamesUnknownFieldsAndDeletedProperties)
{
    fixture.dir.writeProperties("Flat\t100000\t6\t1\t8,606.64\r\nFlat\t100000\t6\t1\t8,606.64\r\n"
                                "Shop\t100000\t6\t1\t8,606.64\r\n");
    restart(R"({"plans": [{"property": "Flat", "extras": {"2": 100}, "startMonth": "2027-01"},
                          {"property": "Flat", "extras": {"3": 300}, "afterExtra": "lowerPayment"},
                          {"property": "Shop", "extras": {"4": 400}}]})");
    fixture.click("cmdExpand");
    EXPECT_EQ(extra(2), QStringLiteral("100.00"));
    EXPECT_TRUE(extra(3).isEmpty());
    onRow(2, fixture.window->commands().moveToTop());
    fixture.click("cmdExpand");
    EXPECT_EQ(extra(3), QStringLiteral("300.00"));
    EXPECT_EQ(fixture.results().textMatrix(3, ResultsCol::Payment), QStringLiteral("8,606.64"));
    EXPECT_LT(CellValue(fixture.results().textMatrix(4, ResultsCol::Payment)), 8606.64)
        << "a lower payment after the extra";

    onRow(3, fixture.window->commands().deleteProperty());
    EXPECT_TRUE(fixture.window->isWindowModified());
    fixture.click("cmdSave");
    const QJsonDocument saved = plansFile();
    ASSERT_EQ(saved["plans"].toArray().size(), 2);
    EXPECT_EQ(saved["plans"][0]["afterExtra"].toString(), QStringLiteral("lowerPayment"));
    EXPECT_EQ(saved["plans"][1]["startMonth"].toString(), QStringLiteral("2027-01"));
    EXPECT_EQ(saved["plans"][1]["extras"]["2"].toDouble(), 100.0);
}

// A plans file that cannot be read: one message naming it and the place, the list
// and the plans that could be read are there, and Save asks before replacing it.
TEST_F(PlanWindowTest, ABadPlansFileIsToldAndNotReplacedWithoutAQuestion)
{
    const QByteArray bad = R"({"plans": [{"property": "Harbour View Flat", "extras": {"12": 5000}},
                                         {"property": "Mill Lane Cottage", "extras": {"0": 1}}]})";
    restart(bad);
    ASSERT_EQ(fixture.feedback.messages.size(), 1);
    EXPECT_TRUE(
        fixture.feedback.messages[0].contains(QStringLiteral("plans.json could not be read whole: plan 2: "
                                                             "the month \u201c0\u201d")));
    EXPECT_EQ(fixture.info().rows(), 4);
    fixture.click("cmdExpand");
    EXPECT_EQ(extra(12), QStringLiteral("5,000.00"));

    fixture.feedback.answers = {UserFeedback::Answer::Cancel};
    retypeInto(fixture.info(), 1, InfoCol::Name, QStringLiteral("Quay"));
    fixture.click("cmdSave");
    ASSERT_EQ(fixture.feedback.questions.size(), 1);
    EXPECT_TRUE(
        fixture.feedback.questions[0].startsWith(QStringLiteral("plans.json could not be read whole")));
    EXPECT_EQ(fixture.dir.read(QStringLiteral("plans.json")), bad);
    EXPECT_EQ(fixture.dir.readProperties(), kList) << "nothing is written before the answer";
}

// A change of the plans alone is a change: closing asks, and Cancel keeps the window.
TEST_F(PlanWindowTest, ClosingAfterAPlanOnlyChangeAsks)
{
    fixture.click("cmdExpand");
    EXPECT_FALSE(fixture.window->isWindowModified());
    retypeInto(fixture.results(), 5, ResultsCol::Extra, QStringLiteral("700"));
    EXPECT_TRUE(fixture.window->isWindowModified());
    fixture.feedback.answers = {UserFeedback::Answer::Cancel};
    EXPECT_FALSE(fixture.window->close());
    ASSERT_EQ(fixture.feedback.questions.size(), 1);
    fixture.feedback.answers = {UserFeedback::Answer::Save};
    EXPECT_TRUE(fixture.window->close());
    EXPECT_EQ(plansFile()["plans"][0]["extras"]["5"].toDouble(), 700.0);
}

// The overview is named after the schedule's property and closes with the main
// window; Cancel keeps both open.
TEST_F(PlanWindowTest, TheOverviewIsNamedAndClosesWithTheMainWindow)
{
    fixture.click("cmdExpand");
    fixture.window->showOverview();
    OverviewWindow* overview = fixture.window->overviewWindow();
    ASSERT_NE(overview, nullptr);
    EXPECT_EQ(overview->windowTitle(), QStringLiteral("Loan Overview \u2014 Harbour View Flat"));
    onRow(2, fixture.window->commands().moveToTop());
    EXPECT_EQ(overview->windowTitle(), QStringLiteral("Loan Overview"));

    fixture.feedback.answers = {UserFeedback::Answer::Cancel};
    EXPECT_FALSE(fixture.window->close());
    EXPECT_TRUE(overview->isVisible());
    fixture.feedback.answers = {UserFeedback::Answer::Discard};
    EXPECT_TRUE(fixture.window->close());
    EXPECT_FALSE(overview->isVisible());
}

QAction* windowAction(const Form1& window, const char* name)
{
    auto* action = window.findChild<QAction*>(QLatin1String(name));
    if (!action)
        throw std::logic_error(std::string("no action ") + name);
    return action;
}

// The lower payment's example through the real window: Calculate Payment, Expand, 20,000
// typed into month 3, the lower payment chosen in Loan Plan…, Expand.
TEST_F(PlanWindowTest, LoanPlanChoosesTheLowerPaymentAsOneUndoStep)
{
    fixture.dir.writeProperties("A\t100000\t6\t1\t\r\n");
    restart();
    fixture.click("cmdCalcPay");
    fixture.click("cmdExpand");
    retypeInto(fixture.results(), 3, ResultsCol::Extra, QStringLiteral("20000"));
    fixture.info().setFocus();
    QTest::keyClick(fixture.window.get(), Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    LoanPlanDialog* dialog = fixture.window->loanPlanDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Loan Plan \u2014 A"));
    EXPECT_TRUE(dialog->shorterTerm()->isChecked());
    QTest::mouseClick(dialog->lowerPayment(), Qt::LeftButton);
    const int steps = stack().index();
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(stack().index(), steps + 1);
    EXPECT_TRUE(fixture.window->isWindowModified());
    fixture.click("cmdExpand");
    for (int month = 1; month <= 3; ++month)
        EXPECT_EQ(fixture.results().textMatrix(month, ResultsCol::Payment), QStringLiteral("8,606.64"));
    for (int month = 4; month <= 11; ++month)
        EXPECT_EQ(fixture.results().textMatrix(month, ResultsCol::Payment), QStringLiteral("6,328.50"));
    EXPECT_EQ(rowTexts(fixture.results(), 12, 1, 5),
              (QStringList{"12", "6,296.99", "31.48", "6,296.99", "6,328.47"}));
    EXPECT_EQ(rowTexts(fixture.totals(), 0, 3, 6),
              (QStringList{"2,776.39", "80,000.00", "102,776.39", "20,000.00"}));

    stack().undo(); // the Expand
    stack().undo(); // the choice
    fixture.info().setFocus();
    QTest::keyClick(fixture.window.get(), Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(dialog->shorterTerm()->isChecked());
    dialog->reject();
}

// Alt with a letter presses OK or Cancel in both plan dialogs: each has a
// letter of its own, which no other control of the dialog uses.
TEST_F(PlanWindowTest, ThePlanDialogsOkAndCancelHaveLettersOfTheirOwn)
{
    fixture.click("cmdExpand");
    for (const bool fill : {false, true}) {
        (fill ? static_cast<QWidget&>(fixture.results()) : fixture.info()).setFocus();
        QTest::keyClick(fixture.window.get(), fill ? Qt::Key_F : Qt::Key_L,
                        Qt::ControlModifier | Qt::ShiftModifier);
        QDialog* dialog = fill ? static_cast<QDialog*>(fixture.window->fillExtraDialog())
                               : static_cast<QDialog*>(fixture.window->loanPlanDialog());
        ASSERT_NE(dialog, nullptr);
        QStringList letters;
        for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
            letters << button->text();
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            if (label->buddy())
                letters << label->text();
        QString taken;
        for (const QString& text : letters) {
            const qsizetype at = text.indexOf(u'&');
            if (at < 0)
                continue;
            const QChar letter = text.at(at + 1).toLower();
            EXPECT_FALSE(taken.contains(letter))
                << text.toStdString() << " in " << dialog->objectName().toStdString();
            taken += letter;
        }
        const auto* box = dialog->findChild<QDialogButtonBox*>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->button(QDialogButtonBox::Ok)->text(), QStringLiteral("&OK"));
        EXPECT_TRUE(box->button(QDialogButtonBox::Cancel)->text().contains(u'&'));
        dialog->reject();
    }
}

// Loan Plan… edits the start month and the rate changes in place, checks the
// table on OK (staying open with the reason), and applies the plan as one step.
TEST_F(PlanWindowTest, LoanPlanEditsTheStartMonthAndTheRateChanges)
{
    const auto openDialog = [&] {
        fixture.info().setFocus();
        QTest::keyClick(fixture.window.get(), Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        LoanPlanDialog* dialog = fixture.window->loanPlanDialog();
        EXPECT_TRUE(dialog && dialog->isVisible());
        if (dialog)
            dialog->activateWindow();
        return dialog;
    };
    // Types into the cell being edited, then Tab to the next one.
    const auto typeCell = [&](const char* keys) {
        QLineEdit* editor = nullptr;
        for (QLineEdit* open :
             fixture.window->loanPlanDialog()->rateTable()->viewport()->findChildren<QLineEdit*>())
            if (open->isVisible())
                editor = open;
        ASSERT_NE(editor, nullptr) << "no cell is being edited";
        QTest::keyClicks(editor, QString::fromLatin1(keys));
        QTest::keyClick(editor, Qt::Key_Tab);
    };
    LoanPlanDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->startMonth()->currentText(), QStringLiteral("none"));
    EXPECT_EQ(dialog->rateTable()->rowCount(), 0);
    QTest::keyClicks(dialog->startMonth(), QStringLiteral("Mar"));
    QTest::keyClick(dialog->startYear(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(dialog->startYear(), QStringLiteral("2025"));
    QTest::mouseClick(dialog->addRate(), Qt::LeftButton);
    typeCell("12x1"); // a letter is not taken in a month
    typeCell("5a.5"); // nor in a rate
    typeCell("");     // no payment: the level payment over the months left
    QTableWidget* table = dialog->rateTable();
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("121"));
    EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("5.5"));

    // Two changes for one month: OK says so and keeps the window open.
    QTest::mouseClick(dialog->addRate(), Qt::LeftButton);
    typeCell("121");
    typeCell("6");
    const int steps = stack().index();
    QPushButton* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    ok->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->problem()->isHidden());
    EXPECT_EQ(dialog->problem()->text(),
              QStringLiteral("Two rate changes are for month 121: a month has one rate."));
    EXPECT_EQ(stack().index(), steps);
    table->setCurrentCell(1, 0);
    QTest::mouseClick(dialog->removeRate(), Qt::LeftButton);
    ASSERT_EQ(table->rowCount(), 1);
    ok->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(stack().index(), steps + 1);
    EXPECT_TRUE(fixture.window->isWindowModified());

    fixture.click("cmdExpand");
    EXPECT_EQ(rowTexts(fixture.results(), 121, 2, 5),
              (QStringList{"132,983.86", "609.51", "477.08", "1,086.59"}));
    EXPECT_EQ(rowTexts(fixture.totals(), 0, 3, 6),
              (QStringList{"130,230.76", "185,000.00", "315,230.76", "0.00"}));
    fixture.click("cmdSave");
    EXPECT_EQ(plansFile()["plans"][0]["start"].toString(), QStringLiteral("2025-03"));
    EXPECT_EQ(plansFile()["plans"][0]["rates"][0]["rate"].toDouble(), 5.5);

    // The window shows the plan again; undo of the step takes it all back.
    dialog = openDialog();
    EXPECT_EQ(dialog->start(), QDate(2025, 3, 1));
    ASSERT_EQ(dialog->rateTable()->rowCount(), 1);
    EXPECT_EQ(dialog->rateTable()->item(0, 1)->text(), QStringLiteral("5.5"));
    EXPECT_TRUE(dialog->rateTable()->item(0, 2)->text().isEmpty());
    dialog->reject();
    stack().undo(); // the Expand
    stack().undo(); // the plan
    dialog = openDialog();
    EXPECT_EQ(dialog->startMonth()->currentText(), QStringLiteral("none"));
    EXPECT_EQ(dialog->rateTable()->rowCount(), 0);
    dialog->reject();
}

// A rate change edited in the Loan Plan window keeps the fields of plans.json that
// the program does not read; a change added there has none.
TEST_F(PlanWindowTest, LoanPlanKeepsTheUnknownFieldsOfARateChange)
{
    restart(R"({"plans": [{"property": "Harbour View Flat", "rates": [
                  {"fromMonth": 121, "rate": 5.5, "note": "fixed rate ends", "bank": {"ref": "A-7"}}]}]})");
    ASSERT_TRUE(fixture.feedback.messages.isEmpty()) << fixture.feedback.messages.join('\n').toStdString();
    fixture.window->showLoanPlan();
    LoanPlanDialog* dialog = fixture.window->loanPlanDialog();
    ASSERT_NE(dialog, nullptr);
    QTableWidget* table = dialog->rateTable();
    ASSERT_EQ(table->rowCount(), 1);
    table->item(0, 1)->setText(QStringLiteral("6"));
    table->insertRow(1);
    table->setItem(1, 0, new QTableWidgetItem(QStringLiteral("61")));
    table->setItem(1, 1, new QTableWidgetItem(QStringLiteral("4")));
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    ASSERT_FALSE(dialog->isVisible()) << dialog->problem()->text().toStdString();
    fixture.click("cmdSave");
    const QJsonArray rates = plansFile()["plans"][0]["rates"].toArray();
    ASSERT_EQ(rates.size(), 2);
    EXPECT_EQ(rates[0].toObject(), (QJsonObject{{"fromMonth", 61}, {"rate", 4}}));
    EXPECT_EQ(rates[1]["rate"].toDouble(), 6.0);
    EXPECT_EQ(rates[1]["note"].toString(), QStringLiteral("fixed rate ends"));
    EXPECT_EQ(rates[1]["bank"]["ref"].toString(), QStringLiteral("A-7"));
}

// A plan edited after Expand leaves the schedule on screen out of date when the
// edit changes what Expand computes or the overview's dates; the next Expand brings
// it up to date.
struct PlanEditCase {
    const char* name;
    QDate start;
    std::vector<loan::RateChange> rates;
    bool outOfDate;
    loan::AfterExtra afterExtra = loan::AfterExtra::ShorterTerm;
};

void PrintTo(const PlanEditCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlanEditTest : public PlanWindowTest, public ::testing::WithParamInterface<PlanEditCase> {};

TEST_P(PlanEditTest, MarksTheScheduleOutOfDateUntilTheNextExpand)
{
    const PlanEditCase& c = GetParam();
    const QString outOfDate = QStringLiteral("Press Expand to bring the schedule up to date");
    fixture.window->setPlanChoices(loan::AfterExtra::ShorterTerm, QDate(2025, 3, 1),
                                   {{121, 5.5, std::nullopt}});
    fixture.click("cmdExpand");
    ASSERT_TRUE(fixture.totals().toolTip().isEmpty());
    fixture.window->setPlanChoices(c.afterExtra, c.start, c.rates);
    EXPECT_EQ(fixture.totals().toolTip(), c.outOfDate ? outOfDate : QString());
    fixture.click("cmdExpand");
    EXPECT_TRUE(fixture.totals().toolTip().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Edits, PlanEditTest,
    ::testing::Values(PlanEditCase{"TheSamePlan", QDate(2025, 3, 1), {{121, 5.5, std::nullopt}}, false},
                      PlanEditCase{"AnotherStartMonth", QDate(2026, 1, 1), {{121, 5.5, std::nullopt}}, true},
                      PlanEditCase{"NoStartMonth", QDate(), {{121, 5.5, std::nullopt}}, true},
                      PlanEditCase{"AnotherRate", QDate(2025, 3, 1), {{121, 5.25, std::nullopt}}, true},
                      PlanEditCase{"AChangeAdded",
                                   QDate(2025, 3, 1),
                                   {{121, 5.5, std::nullopt}, {241, 6.0, std::nullopt}},
                                   true},
                      PlanEditCase{"AChangeAfterTheTerm",
                                   QDate(2025, 3, 1),
                                   {{121, 5.5, std::nullopt}, {400, 6.0, std::nullopt}},
                                   true},
                      PlanEditCase{"TheLowerPaymentWithoutExtras",
                                   QDate(2025, 3, 1),
                                   {{121, 5.5, std::nullopt}},
                                   true,
                                   loan::AfterExtra::LowerPayment},
                      PlanEditCase{"APaymentOfItsOwn", QDate(2025, 3, 1), {{121, 5.5, 997.04}}, true}),
    [](const ::testing::TestParamInfo<PlanEditCase>& info) { return std::string(info.param.name); });

// Types a number into a spin box as a person does: all of it selected, then the digits.
void typeNumber(QSpinBox* box, int value)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QString::number(value));
}

// Fill Extra makes a recurring extra: the months it covers are on screen too.
struct FillCase {
    const char* name;
    const char* start; // the plan's month 1, "" for none
    const char* amount;
    int from;
    int every;           // 0: each year in calendarMonth
    int calendarMonth;   // 1 to 12
    int to;              // 0: until the loan is repaid
    const char* message; // empty: made
    const char* shownAmount = "";

    bool covers(int month) const
    {
        if (month < from || (to > 0 && month > to))
            return false;
        if (every > 0)
            return (month - from) % every == 0;
        // Month 1 is March: month m is calendar month (2 + m - 1) % 12 + 1.
        return (2 + month - 1) % 12 + 1 == calendarMonth;
    }
};

void PrintTo(const FillCase& c, std::ostream* os)
{
    *os << c.name;
}

class FillExtraTest : public PlanWindowTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillExtraTest, MakesARecurringExtraOrSaysWhyNot)
{
    const FillCase& c = GetParam();
    if (*c.start)
        restart(QByteArray(R"({"plans": [{"property": "Harbour View Flat", "start": ")") + c.start + "\"}]}");
    fixture.click("cmdExpand");
    retypeInto(fixture.results(), 2, ResultsCol::Extra, QStringLiteral("50"));
    const int steps = stack().index();
    fixture.results().setFocus();
    QTest::keyClick(fixture.window.get(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    FillExtraDialog* dialog = fixture.window->fillExtraDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->toMonth()->value(), 300) << "up to the last month on screen";
    EXPECT_TRUE(dialog->untilRepaid()->isChecked());
    EXPECT_FALSE(dialog->toMonth()->isEnabled());
    EXPECT_EQ(dialog->byCalendar()->isEnabled(), *c.start != 0) << "a calendar month needs a start";

    QTest::keyClicks(dialog->amount(), QString::fromUtf8(c.amount));
    typeNumber(dialog->fromMonth(), c.from);
    if (c.every > 0) {
        typeNumber(dialog->every(), c.every);
    } else {
        QTest::mouseClick(dialog->byCalendar(), Qt::LeftButton);
        QTest::keyClicks(dialog->calendarMonth(), QLocale().standaloneMonthName(c.calendarMonth).left(3));
        EXPECT_EQ(dialog->calendarMonth()->currentIndex(), c.calendarMonth - 1);
    }
    if (c.to > 0) {
        QTest::mouseClick(dialog->untilRepaid(), Qt::LeftButton);
        typeNumber(dialog->toMonth(), c.to);
    }
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    if (*c.message) {
        EXPECT_TRUE(dialog->isVisible()) << "it stays open with the reason";
        EXPECT_EQ(dialog->problem()->text().toStdString(), c.message);
        EXPECT_EQ(stack().index(), steps);
        EXPECT_EQ(shown(2), QStringLiteral("50"));
        dialog->reject();
        return;
    }
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(fixture.feedback.messages.isEmpty()) << fixture.feedback.messages.join(' ').toStdString();
    EXPECT_EQ(stack().index(), steps + 1);
    // Each month it covers shows its amount in italics; the extra typed for month
    // 2 stands in its place there. No cell holds a text of its own for it.
    for (int month = 1; month <= 300; ++month) {
        const bool covered = c.covers(month) && month != 2;
        const QString expected = month == 2 ? QStringLiteral("50")
                                 : covered  ? QString::fromUtf8(c.shownAmount)
                                            : QString();
        ASSERT_EQ(shown(month), expected) << "month " << month;
        ASSERT_EQ(marks(month), covered ? CellTable::Derived : CellTable::NoMark) << "month " << month;
        ASSERT_EQ(extra(month), month == 2 ? QStringLiteral("50") : QString()) << "month " << month;
    }
    EXPECT_EQ(fixture.totals().textMatrix(0, ResultsCol::Extra), QStringLiteral("0.00")) << "no Expand";
    fixture.click("cmdSave");
    const QJsonObject saved = plansFile()["plans"][0]["recurring"][0].toObject();
    EXPECT_EQ(saved["from"].toInt(1), c.from);
    EXPECT_EQ(saved["every"].toInt(), c.every > 0 ? c.every : 0);
    EXPECT_EQ(saved["calendarMonth"].toInt(), c.every > 0 ? 0 : c.calendarMonth);
    EXPECT_EQ(saved["to"].toInt(), c.to);

    stack().undo();
    EXPECT_EQ(shown(2), QStringLiteral("50"));
    EXPECT_TRUE(shown(c.from).isEmpty() || c.from == 2);
    stack().redo();

    // Clear Extras takes the extra typed and the recurring one in one step.
    windowAction(*fixture.window, "actionClearExtras")->trigger();
    EXPECT_EQ(stack().index(), steps + 2);
    for (int month = 1; month <= 300; ++month)
        ASSERT_TRUE(shown(month).isEmpty()) << "month " << month;
    stack().undo();
    EXPECT_EQ(shown(2), QStringLiteral("50"));
    EXPECT_FALSE(shown(c.from == 2 ? 5 : c.from).isEmpty() && c.covers(c.from));
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, FillExtraTest,
    ::testing::Values(
        FillCase{"EveryMonthUntilRepaid", "", "200", 1, 1, 0, 0, "", "200.00"},
        FillCase{"EveryYearToMonth300", "", "1000", 12, 12, 0, 300, "", "1,000.00"},
        FillCase{"OverAnExtra", "", "75", 2, 3, 0, 5, "", "75.00"},
        FillCase{"EveryDecember", "2025-03", "5000", 1, 0, 12, 0, "", "5,000.00"},
        FillCase{"DecembersFromMonth13ToMonth100", "2025-03", "5000", 13, 0, 12, 100, "", "5,000.00"},
        FillCase{"NotANumber", "", "lots", 1, 1, 0, 0,
                 "The amount holds \u201clots\u201d, which is not a number."},
        FillCase{"Negative", "", "-5", 1, 1, 0, 0,
                 "This recurring extra cannot be used: the amount -5.00 is below 0, and an extra repayment "
                 "cannot be negative."},
        FillCase{"Backwards", "", "5", 20, 1, 0, 10,
                 "This recurring extra cannot be used: the last month, 10, comes before the first month, "
                 "20."}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

// A month a recurring extra covers takes an extra typed there in place of its
// amount, 0 skipping the month; emptying the cell gives the amount back.
TEST_F(PlanWindowTest, AnExtraTypedInARecurringExtrasMonthStandsInItsPlace)
{
    restart(R"({"plans": [{"property": "Harbour View Flat", "recurring": [{"amount": 200, "from": 1}]}]})");
    ASSERT_TRUE(fixture.feedback.messages.isEmpty()) << fixture.feedback.messages.join(' ').toStdString();
    fixture.click("cmdExpand");
    const QString rule = QStringLiteral("Recurring extra: 200.00 every month from month 1 until repaid");
    EXPECT_EQ(shown(5), QStringLiteral("200.00"));
    EXPECT_EQ(marks(5), CellTable::Derived);
    EXPECT_EQ(tip(5), rule);
    EXPECT_TRUE(extra(5).isEmpty()) << "the cell holds no text of its own";

    // The first key typed starts the month's own extra: it is not added to 200.00.
    typeInto(fixture.results(), 5, ResultsCol::Extra, QStringLiteral("0"));
    EXPECT_EQ(shown(5), QStringLiteral("0"));
    EXPECT_EQ(marks(5), CellTable::NoMark);
    EXPECT_EQ(tip(5), QStringLiteral("Typed in place of the recurring extra: 200.00 every month from month 1 "
                                     "until repaid"));
    typeInto(fixture.results(), 6, ResultsCol::Extra, QStringLiteral("350"));
    EXPECT_EQ(shown(6), QStringLiteral("350"));
    fixture.click("cmdExpand");
    // Month 5 repays no extra: its capital is its payment less its interest.
    const QStringList month5 = rowTexts(fixture.results(), 5, ResultsCol::Interest, ResultsCol::Payment);
    EXPECT_NEAR(CellValue(month5[1]), CellValue(month5[2]) - CellValue(month5[0]), 0.005);
    // Month 6 repays 350 on top of it, month 7 the recurring 200.
    const QStringList month6 = rowTexts(fixture.results(), 6, ResultsCol::Interest, ResultsCol::Payment);
    EXPECT_NEAR(CellValue(month6[1]), CellValue(month6[2]) - CellValue(month6[0]) + 350.0, 0.005);
    const QStringList month7 = rowTexts(fixture.results(), 7, ResultsCol::Interest, ResultsCol::Payment);
    EXPECT_NEAR(CellValue(month7[1]), CellValue(month7[2]) - CellValue(month7[0]) + 200.0, 0.005);

    // Emptying the cell gives the recurring amount back.
    typeInto(fixture.results(), 5, ResultsCol::Extra, QStringLiteral("\b"));
    EXPECT_TRUE(extra(5).isEmpty());
    EXPECT_EQ(shown(5), QStringLiteral("200.00"));
    EXPECT_EQ(marks(5), CellTable::Derived);

    // Clear keeps the recurring extra and takes the extra typed for month 6.
    fixture.click("cmdClear");
    fixture.click("cmdExpand");
    EXPECT_EQ(shown(6), QStringLiteral("200.00"));
    EXPECT_EQ(marks(6), CellTable::Derived);
}

// An extra the schedule does not take in full is greyed, and its tooltip says why.
// 10,000.00 at 6 % over one year, payment 860.66, 100 in month 3: month 11 owes
// less than the 5,000.00 typed there, so it applies what is left after the
// payment and repays the loan, and month 12 has nothing left to repay.
TEST_F(PlanWindowTest, AnExtraTheLoanDoesNotTakeIsMarked)
{
    fixture.dir.writeProperties("A\t10000\t6\t1\t860.66\r\n");
    restart();
    fixture.click("cmdExpand");
    typeInto(fixture.results(), 11, ResultsCol::Extra, QStringLiteral("5000"));
    typeInto(fixture.results(), 12, ResultsCol::Extra, QStringLiteral("200"));
    typeInto(fixture.results(), 3, ResultsCol::Extra, QStringLiteral("100"));
    EXPECT_EQ(marks(11), CellTable::NoMark) << "not before Expand";
    fixture.click("cmdExpand");
    // Owed at the start of month 11, with r = 0.5 % a month: 10,000 × 1.005^10 − 860.66 ×
    // (1.005^10 − 1) / 0.005 − 100 × 1.005^7 = 10,511.4013 − 8,802.8532 − 103.5529 =
    // 1,604.9952 (shown 1,605.00). Month 11: interest 1,604.9952 × 0.005 = 8.0250, regular
    // capital 860.66 − 8.0250 = 852.6350, so 1,604.9952 − 852.6350 = 752.3602 of the 5,000
    // is owed and applied: 752.36.
    EXPECT_EQ(fixture.results().textMatrix(11, ResultsCol::Balance), QStringLiteral("1,605.00"));
    EXPECT_EQ(marks(11), CellTable::NotApplied);
    EXPECT_EQ(tip(11), QStringLiteral("5,000.00 typed, 752.36 applied"));
    EXPECT_EQ(marks(12), CellTable::NotApplied);
    EXPECT_EQ(tip(12), QStringLiteral("not applied: the loan is repaid in month 11"));
    EXPECT_EQ(marks(3), CellTable::NoMark);
    EXPECT_TRUE(tip(3).isEmpty());
    // 100 + 752.36 (752.3601…, the run's figure) = 852.36.
    EXPECT_EQ(fixture.totals().textMatrix(0, ResultsCol::Extra), QStringLiteral("852.36"));

    // Print and PDF mark those two months and say why under the table.
    const ScheduleDocument printed = scheduleDocument(fixture.window->document());
    EXPECT_EQ(printed.markedRows, (std::vector<int>{11, 12}));
    EXPECT_EQ(printed.mark, QStringLiteral("*"));
    EXPECT_TRUE(
        printed.markNote.startsWith(QStringLiteral("* The extra of a month so marked was not applied")));
    EXPECT_TRUE(printed.markNote.contains(QStringLiteral("repaid in month 11")))
        << printed.markNote.toStdString();

    // Another amount typed is not marked until Expand has run with it.
    typeInto(fixture.results(), 12, ResultsCol::Extra, QStringLiteral("5"));
    EXPECT_EQ(marks(12), CellTable::NoMark);
    fixture.click("cmdExpand");
    EXPECT_EQ(marks(12), CellTable::NotApplied);
}

// Loan Plan lists the recurring extras in words; each is added and edited in the
// Recurring Extra dialog, removed in place, and the plan is applied as one step.
TEST_F(PlanWindowTest, LoanPlanAddsEditsAndRemovesRecurringExtras)
{
    restart(R"({"plans": [{"property": "Harbour View Flat", "start": "2025-01", "recurring": [
                  {"amount": 200, "from": 37, "every": 1, "to": 120, "note": "bonus"}]}]})");
    ASSERT_TRUE(fixture.feedback.messages.isEmpty()) << fixture.feedback.messages.join(' ').toStdString();
    fixture.info().setFocus();
    QTest::keyClick(fixture.window.get(), Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    LoanPlanDialog* dialog = fixture.window->loanPlanDialog();
    ASSERT_TRUE(dialog && dialog->isVisible());
    QTableWidget* table = dialog->recurringTable();
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("200.00 every month from month 37 to month 120"));

    // Added: 5,000 each December until repaid.
    QTest::mouseClick(dialog->addRecurring(), Qt::LeftButton);
    FillExtraDialog* rule = dialog->recurringDialog();
    ASSERT_TRUE(rule && rule->isVisible());
    EXPECT_EQ(rule->windowTitle(), QStringLiteral("Recurring Extra"));
    QTest::keyClicks(rule->amount(), QStringLiteral("5000"));
    QTest::mouseClick(rule->byCalendar(), Qt::LeftButton);
    QTest::keyClicks(rule->calendarMonth(), QStringLiteral("Dec"));
    rule->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_FALSE(rule->isVisible());
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(1, 0)->text(), QStringLiteral("5,000.00 every December until repaid"));

    // Edited: the first one every second month, until repaid.
    table->setCurrentCell(0, 0);
    QTest::mouseClick(dialog->editRecurring(), Qt::LeftButton);
    ASSERT_TRUE(rule->isVisible());
    EXPECT_EQ(rule->amount()->text(), QStringLiteral("200.00"));
    EXPECT_EQ(rule->fromMonth()->value(), 37);
    EXPECT_EQ(rule->toMonth()->value(), 120);
    typeNumber(rule->every(), 2);
    QTest::mouseClick(rule->untilRepaid(), Qt::LeftButton);
    rule->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("200.00 every 2 months from month 37 until repaid"));

    // The start taken away while a December extra needs it: OK says so and stays open.
    const int steps = stack().index();
    QTest::keyClick(dialog->startMonth(), Qt::Key_Home);
    QPushButton* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    ok->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->problem()->text(),
              QStringLiteral("The recurring extra 5,000.00 every December until repaid cannot be kept: an "
                             "extra every December needs the calendar month of month 1: choose it under "
                             "\u201cMonth 1 is\u201d in Loan Plan."));
    EXPECT_EQ(stack().index(), steps);
    QTest::keyClicks(dialog->startMonth(), QStringLiteral("Jan"));
    ok->click();
    EXPECT_FALSE(dialog->isVisible()) << dialog->problem()->text().toStdString();
    EXPECT_EQ(stack().index(), steps + 1);

    // Saved as rules, the unknown field kept with the extra edited.
    fixture.click("cmdSave");
    const QJsonArray saved = plansFile()["plans"][0]["recurring"].toArray();
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(saved[0].toObject(),
              (QJsonObject{{"amount", 200}, {"from", 37}, {"every", 2}, {"note", "bonus"}}));
    EXPECT_EQ(saved[1].toObject(), (QJsonObject{{"amount", 5000}, {"calendarMonth", 12}}));

    // Removed in place; undo of the step brings the plan back as it was.
    fixture.info().setFocus();
    QTest::keyClick(fixture.window.get(), Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(table->rowCount(), 2);
    table->setCurrentCell(1, 0);
    QTest::mouseClick(dialog->removeRecurring(), Qt::LeftButton);
    ASSERT_EQ(table->rowCount(), 1);
    ok->click();
    EXPECT_EQ(fixture.window->document().planOf(fixture.window->document().firstId()).recurring.size(), 1u);
    stack().undo();
    stack().undo();
    QTest::keyClick(fixture.window.get(), Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("200.00 every month from month 37 to month 120"));
    dialog->reject();
}

// Month 1 is set from "none" with the keyboard (the month's first letters, the
// year typed, the arrow keys) and with the mouse (the list, the year's arrow),
// and back to none; the range is the plans file's, 1900 to 2200.
TEST_F(PlanWindowTest, TheStartMonthIsSetFromNoneByKeyboardAndMouse)
{
    const auto openDialog = [&] {
        fixture.info().setFocus();
        QTest::keyClick(fixture.window.get(), Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        LoanPlanDialog* dialog = fixture.window->loanPlanDialog();
        EXPECT_TRUE(dialog && dialog->isVisible());
        if (dialog)
            dialog->activateWindow();
        return dialog;
    };
    const auto accept = [&](LoanPlanDialog* dialog) {
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        EXPECT_FALSE(dialog->isVisible()) << dialog->problem()->text().toStdString();
    };
    const auto start = [&] {
        return fixture.window->document().planOf(fixture.window->document().firstId()).start;
    };

    LoanPlanDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    QComboBox* month = dialog->startMonth();
    QSpinBox* year = dialog->startYear();
    EXPECT_EQ(month->currentText(), QStringLiteral("none"));
    EXPECT_FALSE(year->isEnabled());
    EXPECT_EQ(year->minimum(), 1900);
    EXPECT_EQ(year->maximum(), 2200);

    // The keyboard: the month's first letters choose it, Tab goes on to the
    // year, which is typed, and the arrow keys step both.
    month->setFocus();
    QTest::keyClicks(month, QStringLiteral("Apr"));
    EXPECT_EQ(month->currentText(), QStringLiteral("April"));
    EXPECT_TRUE(year->isEnabled());
    QTest::keyClick(month, Qt::Key_Tab);
    EXPECT_EQ(dialog->focusWidget(), year);
    QTest::keyClick(year, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(year, QStringLiteral("2021"));
    EXPECT_EQ(dialog->start(), QDate(2021, 4, 1));
    QTest::keyClick(year, Qt::Key_Up);
    QTest::keyClick(month, Qt::Key_Down);
    EXPECT_EQ(dialog->start(), QDate(2022, 5, 1));
    const int steps = stack().index();
    accept(dialog);
    EXPECT_EQ(start(), QDate(2022, 5, 1));
    EXPECT_EQ(stack().index(), steps + 1);

    // Back to none with the keyboard.
    dialog = openDialog();
    EXPECT_EQ(month->currentText(), QStringLiteral("May"));
    EXPECT_EQ(year->value(), 2022);
    QTest::keyClick(month, Qt::Key_Home);
    EXPECT_EQ(month->currentText(), QStringLiteral("none"));
    EXPECT_FALSE(year->isEnabled());
    accept(dialog);
    EXPECT_FALSE(start().isValid());

    // The mouse: the month picked from the list, the year stepped by its arrow.
    dialog = openDialog();
    QTest::mouseClick(month, Qt::LeftButton);
    QAbstractItemView* list = month->view();
    ASSERT_TRUE(list->window()->isVisible());
    const QRect march = list->visualRect(list->model()->index(3, 0));
    QTest::mouseMove(list->viewport(), march.center());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, march.center());
    EXPECT_FALSE(list->window()->isVisible());
    EXPECT_EQ(month->currentText(), QStringLiteral("March"));
    const int before = year->value();
    QStyleOptionSpinBox option;
    option.initFrom(year);
    option.subControls = QStyle::SC_SpinBoxUp;
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    const QRect up = year->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, year);
    QTest::mouseClick(year, Qt::LeftButton, {}, up.center());
    EXPECT_EQ(year->value(), before + 1);
    accept(dialog);
    EXPECT_EQ(start(), QDate(before + 1, 3, 1));
    stack().undo();
    EXPECT_FALSE(start().isValid());
    stack().undo();
    EXPECT_EQ(start(), QDate(2022, 5, 1));
}

// The commands are in the grids' context menus.
TEST_F(PlanWindowTest, ThePlanCommandsAreInTheContextMenus)
{
    fixture.click("cmdExpand");
    Grid& results = fixture.results();
    results.setRow(1);
    results.setFocus();
    const QStringList listed = openContextMenu([&] { QTest::keyClick(&results, Qt::Key_Menu); });
    for (const char* text : {"Fill Extra\u2026", "Clear Extras", "Loan Plan\u2026"})
        EXPECT_TRUE(listed.contains(QString::fromUtf8(text)))
            << text << " not in " << listed.join(u'|').toStdString();
    Grid& info = fixture.info();
    info.setFocus();
    EXPECT_TRUE(openContextMenu([&] {
                    QTest::keyClick(&info, Qt::Key_Menu);
                }).contains(QStringLiteral("Loan Plan\u2026")));
}

// Loan Plan… takes the contract's terms as a person types them from the bank's
// papers, as one undo step: 200,000 at 2 % with a 3 % initial repayment, the
// interest rounded to the cent, the rate fixed for 120 months from April 2025.
// Calculate Payment then writes 200,000 × 5 / 1200 = 833.33, Expand gives the
// bank's published month 1 (interest 333.33, capital 500.00) and 133,640.67
// owed after month 120 (March 2035), which the overview's contract block shows.
TEST_F(PlanWindowTest, LoanPlanTakesTheContractsTermsTypedAsOneUndoStep)
{
    fixture.dir.writeProperties("Home\t200000\t2\t30\t\r\n");
    restart();
    const auto openDialog = [&] {
        fixture.info().setFocus();
        QTest::keyClick(fixture.window.get(), Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        LoanPlanDialog* dialog = fixture.window->loanPlanDialog();
        EXPECT_TRUE(dialog && dialog->isVisible());
        return dialog;
    };
    LoanPlanDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->centRounding()->isChecked());
    EXPECT_TRUE(dialog->repaymentRate()->text().isEmpty());
    QTest::keyClicks(dialog->startMonth(), QStringLiteral("Apr"));
    QTest::keyClick(dialog->startYear(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(dialog->startYear(), QStringLiteral("2025"));
    QTest::mouseClick(dialog->centRounding(), Qt::LeftButton);
    QTest::keyClicks(dialog->repaymentRate(), QStringLiteral("3"));
    QTest::keyClicks(dialog->fixedUntil(), QStringLiteral("120"));
    QTest::keyClicks(dialog->allowance(), QStringLiteral("5"));
    QTest::keyClicks(dialog->fees(), QStringLiteral("0: 1,500.00"));
    const int steps = stack().index();
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    ASSERT_FALSE(dialog->isVisible()) << dialog->problem()->text().toStdString();
    EXPECT_EQ(stack().index(), steps + 1);

    fixture.click("cmdCalcPay");
    EXPECT_EQ(fixture.info().textMatrix(1, InfoCol::Payment), QStringLiteral("833.33"));
    fixture.click("cmdExpand");
    EXPECT_EQ(rowTexts(fixture.results(), 1, 2, 5),
              (QStringList{"200,000.00", "333.33", "500.00", "833.33"}));
    EXPECT_EQ(rowTexts(fixture.results(), 120, 3, 5), (QStringList{"223.75", "609.58", "833.33"}));
    EXPECT_EQ(fixture.results().textMatrix(121, ResultsCol::Balance), QStringLiteral("133,640.67"));
    const QModelIndex fixedEnd = fixture.results().model()->index(
        120 - fixture.results().fixedRows(), ResultsCol::Balance - fixture.results().fixedCols());
    EXPECT_EQ(fixedEnd.data(Qt::ToolTipRole).toString(),
              QStringLiteral("The fixed rate ends with this month: then 133,640.67 owed."));

    fixture.window->showOverview();
    OverviewWindow* overview = fixture.window->overviewWindow();
    ASSERT_NE(overview, nullptr);
    EXPECT_NE(overview->findChild<QLabel*>(QStringLiteral("contractHeading")), nullptr);
    QStringList values;
    for (const QLabel* label : overview->findChildren<QLabel*>())
        if (label->objectName().startsWith(QStringLiteral("figure")))
            values << label->text();
    EXPECT_TRUE(values.contains(QStringLiteral("Mar 2035: then 133,640.67 owed")))
        << values.join('|').toStdString();
    EXPECT_TRUE(values.contains(QStringLiteral("5 % of the loan: 10,000.00 a calendar year")));
    // The balance chart marks the fixed rate's last month.
    const auto* chart = overview->findChild<QChartView*>(QStringLiteral("balanceChart"));
    ASSERT_NE(chart, nullptr);
    const QLineSeries* fixedLine = nullptr;
    for (QAbstractSeries* series : chart->chart()->series())
        if (series->objectName() == QStringLiteral("fixedRateEnd"))
            fixedLine = qobject_cast<QLineSeries*>(series);
    ASSERT_NE(fixedLine, nullptr);
    EXPECT_EQ(fixedLine->name(), QStringLiteral("End of the fixed rate"));
    // Month 120 is March 2035 (month 1 April 2025), where the calendar axis puts it.
    ASSERT_EQ(fixedLine->count(), 2);
    EXPECT_EQ(fixedLine->at(0).x(), static_cast<double>(QDate(2035, 3, 1).startOfDay().toMSecsSinceEpoch()));
    EXPECT_EQ(fixedLine->at(1).x(), fixedLine->at(0).x());
    overview->close();

    fixture.click("cmdSave");
    const QJsonObject saved = plansFile()["plans"][0].toObject();
    EXPECT_EQ(saved["rounding"].toString(), QStringLiteral("cent"));
    EXPECT_EQ(saved["repaymentRate"].toDouble(), 3.0);
    EXPECT_EQ(saved["fixedUntil"].toInt(), 120);
    EXPECT_EQ(saved["allowance"].toObject(), (QJsonObject{{"percent", 5}, {"year", "calendar"}}));
    EXPECT_EQ(saved["fees"].toArray(), (QJsonArray{QJsonObject{{"month", 0}, {"amount", 1500}}}));

    // The dialog shows them again; undoing the step takes them all back.
    dialog = openDialog();
    EXPECT_TRUE(dialog->centRounding()->isChecked());
    EXPECT_EQ(dialog->repaymentRate()->text(), QStringLiteral("3"));
    EXPECT_EQ(dialog->fixedUntil()->text(), QStringLiteral("120"));
    EXPECT_EQ(dialog->fees()->text(), QStringLiteral("0: 1,500.00"));
    dialog->reject();
    while (stack().index() > steps)
        stack().undo();
    dialog = openDialog();
    EXPECT_FALSE(dialog->centRounding()->isChecked());
    EXPECT_TRUE(dialog->repaymentRate()->text().isEmpty());
    EXPECT_TRUE(dialog->fixedUntil()->text().isEmpty());
    EXPECT_TRUE(dialog->allowance()->text().isEmpty());
    EXPECT_TRUE(dialog->fees()->text().isEmpty());
    dialog->reject();
}

struct TypedTermCase {
    const char* name;
    // Each field typed into, by the dialog's accessor, and the text typed.
    std::vector<std::pair<QLineEdit* (LoanPlanDialog::*)() const, const char*>> typed;
    const char* problem;
};

void PrintTo(const TypedTermCase& c, std::ostream* os)
{
    *os << c.name;
}

class TypedTermTest : public PlanWindowTest, public ::testing::WithParamInterface<TypedTermCase> {};

// A value the file would refuse is refused by the dialog, which stays open and
// says why, changing nothing. The first property's term is 25 years: 300 months.
TEST_P(TypedTermTest, IsRefusedAndTheDialogStaysOpen)
{
    const TypedTermCase& c = GetParam();
    fixture.info().setFocus();
    QTest::keyClick(fixture.window.get(), Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    LoanPlanDialog* dialog = fixture.window->loanPlanDialog();
    ASSERT_TRUE(dialog && dialog->isVisible());
    for (const auto& [field, text] : c.typed)
        QTest::keyClicks((dialog->*field)(), QString::fromUtf8(text));
    const int steps = stack().index();
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->problem()->text().toStdString(), c.problem);
    EXPECT_EQ(stack().index(), steps);
    EXPECT_TRUE(fixture.window->document().planOf(fixture.window->document().firstId()).isEmpty());
    dialog->reject();
}

INSTANTIATE_TEST_SUITE_P(
    Dialog, TypedTermTest,
    ::testing::Values(
        TypedTermCase{"RepaymentRateAboveHundred",
                      {{&LoanPlanDialog::repaymentRate, "101"}},
                      "The initial repayment rate is 101 %: it must be from 0 to 100 %."},
        TypedTermCase{"RepaymentRateNotANumber",
                      {{&LoanPlanDialog::repaymentRate, "three"}},
                      "The initial repayment \u201cthree\u201d is not a number."},
        TypedTermCase{
            "FixedRateAfterTheTerm",
            {{&LoanPlanDialog::fixedUntil, "301"}},
            "The fixed rate ends with month 301: it must be a month from 1 to 300, the term's last."},
        TypedTermCase{"FixedRateMonthZero",
                      {{&LoanPlanDialog::fixedUntil, "0"}},
                      "The fixed rate's last month \u201c0\u201d is not a month from 1 to 300."},
        TypedTermCase{"AllowanceBelowZero",
                      {{&LoanPlanDialog::allowance, "-5"}},
                      "The yearly allowance for extras is -5 %: it must be from 0 to 100 %."},
        TypedTermCase{
            "RangeBackwards",
            {{&LoanPlanDialog::interestOnly, "12-1"}},
            "Interest-only months: \u201c12-1\u201d is not a month, nor months from and to such as 1-12."},
        TypedTermCase{
            "HolidayPastTheTerm",
            {{&LoanPlanDialog::holidays, "290-310"}},
            "Months outside the term (payment holiday, months 290 to 310): every month must be from 1 "
            "to 300."},
        TypedTermCase{
            "HolidayInsideInterestOnly",
            {{&LoanPlanDialog::interestOnly, "1-12"}, {&LoanPlanDialog::holidays, "10-14"}},
            "Months that overlap: interest-only months 1 to 12 and payment holiday, months 10 to 14. A "
            "month can be in one of them only."},
        TypedTermCase{"FeeBelowZero",
                      {{&LoanPlanDialog::fees, "0: -5"}},
                      "The fee of month 0 is -5.00: a fee cannot be below 0."},
        TypedTermCase{
            "StatementWithoutItsMonth",
            {{&LoanPlanDialog::statements, "120 176700"}},
            "Bank statements: \u201c120 176700\u201d is not a month and an amount such as 13: 25.00."},
        TypedTermCase{"PaidTwiceInAMonth",
                      {{&LoanPlanDialog::paid, "5: 600; 5: 700"}},
                      "Payments as made: month 5 is given twice."}),
    [](const ::testing::TestParamInfo<TypedTermCase>& info) { return std::string(info.param.name); });

// A rate change's own repayment rate or what it keeps is chosen in its row; one
// that names two is refused, and a change within the fixed rate too.
TEST_F(PlanWindowTest, LoanPlanTakesWhatARateChangeKeeps)
{
    fixture.info().setFocus();
    QTest::keyClick(fixture.window.get(), Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    LoanPlanDialog* dialog = fixture.window->loanPlanDialog();
    ASSERT_TRUE(dialog && dialog->isVisible());
    const auto typeCell = [&](const char* keys) {
        QLineEdit* editor = nullptr;
        for (QLineEdit* open : dialog->rateTable()->viewport()->findChildren<QLineEdit*>())
            if (open->isVisible())
                editor = open;
        ASSERT_NE(editor, nullptr) << "no cell is being edited";
        QTest::keyClicks(editor, QString::fromLatin1(keys));
        QTest::keyClick(editor, Qt::Key_Tab);
    };
    QTest::mouseClick(dialog->addRate(), Qt::LeftButton);
    typeCell("121");
    typeCell("5");
    typeCell("900"); // a payment of its own
    QComboBox* keep = dialog->keepOf(0);
    ASSERT_NE(keep, nullptr);
    keep->setFocus();
    QTest::keyClick(keep, Qt::Key_Down); // the months left
    QTest::keyClick(keep, Qt::Key_Down); // the end month
    EXPECT_EQ(keep->currentText(), QStringLiteral("the end month"));
    QPushButton* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    ok->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(
        dialog->problem()->text(),
        QStringLiteral("Rate change 1 names more than one of a payment, a repayment rate and what it keeps: "
                       "it can name one of them."));
    // Without the payment, the end month is kept; a fixed rate up to month 121 refuses the change.
    dialog->rateTable()->setCurrentCell(0, 2);
    dialog->rateTable()->editItem(dialog->rateTable()->item(0, 2));
    QLineEdit* editor = nullptr;
    for (QLineEdit* open : dialog->rateTable()->viewport()->findChildren<QLineEdit*>())
        if (open->isVisible())
            editor = open;
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_TRUE(dialog->rateTable()->item(0, 2)->text().isEmpty()) << "a payment can be emptied again";
    QTest::keyClicks(dialog->fixedUntil(), QStringLiteral("121"));
    ok->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(
        dialog->problem()->text(),
        QStringLiteral("The rate change of month 121 falls within the fixed-rate period, which ends with "
                       "month 121: the rate can change from month 122 on."));
    QTest::keyClick(dialog->fixedUntil(), Qt::Key_Backspace);
    QTest::keyClicks(dialog->fixedUntil(), QStringLiteral("0"));
    ok->click();
    ASSERT_FALSE(dialog->isVisible()) << dialog->problem()->text().toStdString();
    const loan::Plan& plan = fixture.window->document().planOf(fixture.window->document().firstId());
    EXPECT_EQ(plan.fixedUntil, 120);
    ASSERT_EQ(plan.rates.size(), 1u);
    EXPECT_EQ(plan.rates[0].keep, loan::KeepOnChange::End);
    EXPECT_FALSE(plan.rates[0].payment);
    fixture.click("cmdSave");
    EXPECT_EQ(plansFile()["plans"][0]["rates"][0]["keep"].toString(), QStringLiteral("end"));
}

// Fill Extra says so before a recurring extra takes a year over the contract's
// allowance, and takes it on a second OK: Harbour View Flat's 185,000 × 5 % =
// 9,250.00 a year; 1,000 a month in months 1 to 12 (2027) make 12,000.00,
// 2,750.00 over (12,000.00 − 9,250.00).
TEST_F(PlanWindowTest, FillExtraWarnsBeforeTheAllowanceIsPassed)
{
    restart(R"({"plans": [{"property": "Harbour View Flat", "start": "2027-01",
                           "allowance": {"percent": 5, "year": "calendar"}}]})");
    fixture.click("cmdExpand");
    const int steps = stack().index();
    fixture.results().setFocus();
    QTest::keyClick(fixture.window.get(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    FillExtraDialog* dialog = fixture.window->fillExtraDialog();
    ASSERT_TRUE(dialog && dialog->isVisible());
    QTest::keyClicks(dialog->amount(), QStringLiteral("1000"));
    QTest::mouseClick(dialog->untilRepaid(), Qt::LeftButton);
    typeNumber(dialog->toMonth(), 12);
    QPushButton* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    ok->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(
        dialog->problem()->text(),
        QStringLiteral("This extra goes over the contract's yearly allowance: 2027: 12,000.00 of 9,250.00 "
                       "allowed, 2,750.00 over. Click OK again to take it all the same."));
    EXPECT_EQ(stack().index(), steps);
    ok->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(stack().index(), steps + 1);
    EXPECT_EQ(shown(12), QStringLiteral("1,000.00"));
    // The running sum passes 9,250.00 in month 10 (10 × 1,000.00), whose Extra says so.
    fixture.click("cmdExpand");
    EXPECT_TRUE(tip(10).endsWith(QStringLiteral("2027: 12,000.00 of 9,250.00 allowed, 2,750.00 over")))
        << tip(10).toStdString();
    EXPECT_FALSE(tip(9).contains(QStringLiteral("allowed")));
}

// The contract's terms read from plans.json come back through the Loan Plan
// window with the fields Quillmere does not read, and a statement that only
// compares stays one, when another term is typed.
TEST_F(PlanWindowTest, LoanPlanKeepsWhatTheFileSaysOfTheTerms)
{
    restart(R"({"plans": [{"property": "Harbour View Flat", "start": "2027-01",
        "allowance": {"percent": 5, "year": "contract", "note": "clause 7"},
        "holidays": [{"from": 37, "to": 39, "why": "parental leave"}],
        "fees": [{"month": 0, "amount": 1500, "what": "arrangement"}],
        "statements": {"120": {"balance": 140000, "follow": false, "ref": "Q4"}},
        "paid": {"5": 600}}]})");
    ASSERT_TRUE(fixture.feedback.messages.isEmpty()) << fixture.feedback.messages.join('\n').toStdString();
    fixture.info().setFocus();
    QTest::keyClick(fixture.window.get(), Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    LoanPlanDialog* dialog = fixture.window->loanPlanDialog();
    ASSERT_TRUE(dialog && dialog->isVisible());
    EXPECT_EQ(dialog->allowance()->text(), QStringLiteral("5"));
    EXPECT_EQ(dialog->allowanceYear()->currentIndex(), 1);
    EXPECT_EQ(dialog->holidays()->text(), QStringLiteral("37-39"));
    EXPECT_EQ(dialog->fees()->text(), QStringLiteral("0: 1,500.00"));
    EXPECT_EQ(dialog->statements()->text(), QStringLiteral("120: 140,000.00"));
    EXPECT_EQ(dialog->paid()->text(), QStringLiteral("5: 600.00"));
    QTest::keyClicks(dialog->repaymentRate(), QStringLiteral("2.5"));
    QTest::keyClicks(dialog->interestOnly(), QStringLiteral("1-12"));
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    ASSERT_FALSE(dialog->isVisible()) << dialog->problem()->text().toStdString();
    fixture.click("cmdSave");
    const QJsonObject saved = plansFile()["plans"][0].toObject();
    EXPECT_EQ(saved["repaymentRate"].toDouble(), 2.5);
    EXPECT_EQ(saved["interestOnly"].toArray(), (QJsonArray{QJsonObject{{"from", 1}, {"to", 12}}}));
    EXPECT_EQ(saved["allowance"].toObject(),
              (QJsonObject{{"percent", 5}, {"year", "contract"}, {"note", "clause 7"}}));
    EXPECT_EQ(saved["holidays"][0]["why"].toString(), QStringLiteral("parental leave"));
    EXPECT_EQ(saved["fees"][0]["what"].toString(), QStringLiteral("arrangement"));
    EXPECT_EQ(saved["statements"]["120"].toObject(),
              (QJsonObject{{"balance", 140000}, {"follow", false}, {"ref", "Q4"}}));
    EXPECT_EQ(saved["paid"].toObject(), (QJsonObject{{"5", 600}}));
}

// The Recurring Extra dialog of Loan Plan warns as Fill Extra does, against the
// plan as the window shows it: the allowance typed there, not yet applied.
// 185,000 × 5 % = 9,250.00; 1,000 a month in months 1 to 12 of 2027 make 12,000.00.
TEST_F(PlanWindowTest, LoanPlansRecurringExtraWarnsAgainstTheAllowanceTyped)
{
    restart(R"({"plans": [{"property": "Harbour View Flat", "start": "2027-01"}]})");
    fixture.info().setFocus();
    QTest::keyClick(fixture.window.get(), Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    LoanPlanDialog* dialog = fixture.window->loanPlanDialog();
    ASSERT_TRUE(dialog && dialog->isVisible());
    QTest::keyClicks(dialog->allowance(), QStringLiteral("5"));
    QTest::mouseClick(dialog->addRecurring(), Qt::LeftButton);
    FillExtraDialog* recurring = dialog->recurringDialog();
    ASSERT_TRUE(recurring && recurring->isVisible());
    QTest::keyClicks(recurring->amount(), QStringLiteral("1000"));
    QTest::mouseClick(recurring->untilRepaid(), Qt::LeftButton);
    typeNumber(recurring->toMonth(), 12);
    QPushButton* ok = recurring->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    ok->click();
    EXPECT_TRUE(recurring->isVisible());
    EXPECT_EQ(
        recurring->problem()->text(),
        QStringLiteral("This extra goes over the contract's yearly allowance: 2027: 12,000.00 of 9,250.00 "
                       "allowed, 2,750.00 over. Click OK again to take it all the same."));
    ok->click();
    EXPECT_FALSE(recurring->isVisible());
    EXPECT_EQ(dialog->recurringTable()->rowCount(), 1);
    dialog->reject();
}

// The bank's statement and a payment as made, entered on a schedule row through its
// context menu. 200,000 at 3 % over 50 years paying 666.67, interest rounded to the
// cent each month (the published comparison's loan): after month 120 it owes
// 176,709.30. The bank says 176,700.00, so month 121 starts from that figure, with
// interest 176,700.00 × 0.25 % = 441.75. Paid as made: month 5 starts owing
// 199,330.82 (months 1 to 4: interest 500.00, 499.58, 499.17, 498.75, each
// payment's capital the rest of 666.67), its interest is 498.33, and 600.00 paid
// repays 101.67, so month 6 starts owing 199,229.15.
TEST(ScheduleRowCommands, BankSaysOwedAndPaidThisMonthAreTypedForTheRowsMonth)
{
    WindowFixture fixture("Loan\t200000\t3\t50\t666.67\r\n");
    Document& document = fixture.window->document();
    loan::Plan centEachMonth;
    centEachMonth.rounding = loan::Rounding::Cent;
    document.setPlan(document.firstId(), centEachMonth);
    fixture.click("cmdExpand");
    Grid& results = fixture.results();
    ASSERT_EQ(results.textMatrix(121, ResultsCol::Balance), QStringLiteral("176,709.30"));
    QUndoStack& stack = fixture.window->undoHistory().stack();

    // Types an amount for the month of a row into the dialog the row's menu entry opens.
    const auto enter = [&](int month, const char* entry, const QString& amount) {
        focusCell(results, month, ResultsCol::Balance);
        openContextMenu([&] { QTest::keyClick(&results, Qt::Key_Menu); }, QString::fromUtf8(entry));
        QInputDialog* dialog = fixture.window->monthAmountDialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->isVisible());
        EXPECT_TRUE(dialog->labelText().contains(QStringLiteral("month %1").arg(month)))
            << dialog->labelText().toStdString();
        QLineEdit* edit = dialog->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, amount);
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_FALSE(dialog->isVisible());
    };

    const int steps = stack.index();
    enter(120, "Bank Says Owed\u2026", QStringLiteral("176,700.00"));
    EXPECT_EQ(stack.index(), steps + 1) << "one undo step";
    fixture.click("cmdExpand");
    EXPECT_EQ(results.textMatrix(121, ResultsCol::Balance), QStringLiteral("176,700.00"));
    EXPECT_EQ(results.textMatrix(121, ResultsCol::Interest), QStringLiteral("441.75"));
    EXPECT_EQ(results.textMatrix(121, ResultsCol::Payment), QStringLiteral("666.67")) << "the payment stays";

    enter(5, "Paid This Month\u2026", QStringLiteral("600"));
    fixture.click("cmdExpand");
    EXPECT_EQ(rowTexts(results, 5, ResultsCol::Balance, ResultsCol::Payment),
              (QStringList{"199,330.82", "498.33", "101.67", "600.00"}));
    EXPECT_EQ(results.textMatrix(6, ResultsCol::Balance), QStringLiteral("199,229.15"));
    EXPECT_TRUE(fixture.feedback.messages.isEmpty());

    // An amount that is none is refused with a message, and changes nothing.
    const int before = stack.index();
    enter(7, "Paid This Month\u2026", QStringLiteral("abc"));
    EXPECT_EQ(stack.index(), before);
    EXPECT_EQ(fixture.feedback.messages.size(), 1);

    // Emptied, the month's entry goes: what was planned again.
    enter(5, "Paid This Month\u2026", QString());
    EXPECT_FALSE(document.planOf(document.firstId()).paid.contains(5));
    stack.undo();
    EXPECT_EQ(document.planOf(document.firstId()).paid.at(5), 600.0);
}

} // namespace
} // namespace quillmere::test
