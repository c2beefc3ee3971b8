// The repayment plan of each property in the main window: the schedule on screen
// belongs to the property that was first when Expand ran, and a list command that
// puts another property first puts the schedule back to its start in the same
// undo step, keeping its extras in the plan of the property they were typed for.

#include "common/cellvalue.h"
#include "common/gridlayout.h"
#include "grid/grid.h"
#include "mainwindow/form1.h"
#include "mainwindow/plandialogs.h"
#include "mainwindow/windowcommands.h"
#include "mainwindow/windowundo.h"
#include "report/overviewwindow.h"
#include "support/testsupport.h"

#include <QAction>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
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

// The issue's example through the real window: Calculate Payment, Expand, 20,000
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
    EXPECT_EQ(dialog->startMonth()->text(), QStringLiteral("none"));
    EXPECT_EQ(dialog->rateTable()->rowCount(), 0);
    dialog->startMonth()->setDate(QDate(2025, 3, 1));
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
    EXPECT_EQ(dialog->startMonth()->text(), QStringLiteral("none"));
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

struct FillCase {
    const char* name;
    const char* amount;
    int from, to, every;
    const char* message; // empty: filled
};

void PrintTo(const FillCase& c, std::ostream* os)
{
    *os << c.name;
}

class FillExtraTest : public PlanWindowTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillExtraTest, FillsEveryKthMonthOrSaysWhyNot)
{
    const FillCase& c = GetParam();
    fixture.click("cmdExpand");
    retypeInto(fixture.results(), 2, ResultsCol::Extra, QStringLiteral("50"));
    const int steps = stack().index();
    fixture.results().setFocus();
    QTest::keyClick(fixture.window.get(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    FillExtraDialog* dialog = fixture.window->fillExtraDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->toMonth()->value(), 300) << "up to the last month on screen";
    dialog->amount()->setText(QString::fromUtf8(c.amount));
    dialog->fromMonth()->setValue(c.from);
    dialog->toMonth()->setValue(c.to);
    dialog->every()->setValue(c.every);
    dialog->accept();
    if (*c.message) {
        ASSERT_EQ(fixture.feedback.messages.size(), 1);
        EXPECT_EQ(fixture.feedback.messages[0].toStdString(), c.message);
        EXPECT_EQ(stack().index(), steps);
        EXPECT_EQ(extra(2), QStringLiteral("50"));
        return;
    }
    EXPECT_TRUE(fixture.feedback.messages.isEmpty());
    EXPECT_EQ(stack().index(), steps + 1);
    for (int month = 1; month <= 300; ++month) {
        const bool filled = month >= c.from && month <= c.to && (month - c.from) % c.every == 0;
        const QString expected = filled       ? QString::fromUtf8(c.amount)
                                 : month == 2 ? QStringLiteral("50")
                                              : QString();
        ASSERT_EQ(extra(month), expected) << "month " << month;
    }
    EXPECT_EQ(fixture.totals().textMatrix(0, ResultsCol::Extra), QStringLiteral("0.00")) << "no Expand";
    stack().undo();
    EXPECT_EQ(extra(2), QStringLiteral("50"));
    EXPECT_TRUE(extra(c.from).isEmpty() || c.from == 2);

    // Clear Extras empties the column in one step.
    windowAction(*fixture.window, "actionClearExtras")->trigger();
    EXPECT_TRUE(extra(2).isEmpty());
    stack().undo();
    EXPECT_EQ(extra(2), QStringLiteral("50"));
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, FillExtraTest,
    ::testing::Values(
        FillCase{"EveryMonth", "200", 1, 300, 1, ""}, FillCase{"EveryYear", "1000", 12, 300, 12, ""},
        FillCase{"OverAnExtra", "75", 2, 5, 3, ""},
        FillCase{"NotANumber", "lots", 1, 300, 1,
                 "Nothing was filled: the amount holds \u201clots\u201d, which is not a number."},
        FillCase{"Negative", "-5", 1, 300, 1,
                 "Nothing was filled: the amount \u201c-5\u201d is below 0, and an extra repayment "
                 "cannot be negative."},
        FillCase{"PastTheLastMonth", "5", 250, 301, 1,
                 "Nothing was filled: the months 250 to 301 are not on screen; the schedule shows "
                 "months 1 to 300."},
        FillCase{"Backwards", "5", 20, 10, 1,
                 "Nothing was filled: the months 20 to 10 are not on screen; the schedule shows "
                 "months 1 to 300."}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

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

} // namespace
} // namespace quillmere::test
