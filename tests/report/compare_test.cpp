// The Compare window (Ctrl+Shift+C) over the main window's first property: its
// plan beside the variants typed into the window's own editors.

#include "common/cellvalue.h"
#include "common/gridlayout.h"
#include "document/document.h"
#include "grid/grid.h"
#include "loan/compare.h"
#include "mainwindow/form1.h"
#include "mainwindow/windowcommands.h"
#include "mainwindow/windowundo.h"
#include "report/comparewindow.h"
#include "reportfixture.h"
#include "support/testsupport.h"

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QUndoStack>
#include <QWheelEvent>

#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace quillmere::test {
namespace {

// A loan a person follows by hand: 1,000 at 12 % (1 % a month) paying 300,
// Years 1. Months 1 to 4 pay interest 10.00, 7.10, 4.171 and 1.21271 on
// 1,000.00, 710.00, 417.10 and 121.271: 22.48 in all, paid off in month 4.
const QByteArray kList = "Flat\t1000\t12\t1\t300\r\n"
                         "House\t300000\t4\t30\t1432.25\r\n";

struct CompareFixture {
    CompareFixture() : fixture(kList)
    {
        fixture.window->setExportDialogs(dialogs);
        showWindow(*fixture.window);
        fixture.info().setFocus();
        QTest::keyClick(&fixture.info(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        window = fixture.window->compareWindow();
    }

    template <typename T> T* child(const char* name) const
    {
        return window->findChild<T*>(QLatin1String(name));
    }
    // Types into one of the window's editors, what was there selected away first,
    // and ends with Return.
    void typeInto(const char* editor, const QString& keys) const
    {
        auto* edit = child<QLineEdit>(editor);
        ASSERT_NE(edit, nullptr) << editor;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, keys);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // Ticks a check box from the keyboard.
    void check(const char* box) const
    {
        auto* checkBox = child<QCheckBox>(box);
        ASSERT_NE(checkBox, nullptr) << box;
        checkBox->setFocus();
        QTest::keyClick(checkBox, Qt::Key_Space);
    }
    // The text of a figure of a column (0: the plan's).
    QString figure(int row, int column) const
    {
        const QAbstractItemModel& model = *window->table()->model();
        return model.data(model.index(row, column)).toString();
    }
    QStringList headers() const
    {
        const QAbstractItemModel& model = *window->table()->model();
        QStringList names;
        for (int c = 0; c < model.columnCount(); ++c) {
            names << model.headerData(c, Qt::Horizontal).toString();
        }
        return names;
    }
    const loan::Plan& plan() const
    {
        Document& document = fixture.window->document();
        return document.planOf(document.firstId());
    }
    void undo() const { fixture.window->commands().undo()->trigger(); }

    WindowFixture fixture;
    FakeExportDialogs dialogs;
    CompareWindow* window = nullptr;
};

enum Row { Payment, PaidOff, Interest, Saved, FixedEnd, Effective };

TEST(CompareWindow, CtrlShiftCShowsThePlanAndTheViewMenuAndListMenuHoldIt)
{
    CompareFixture f;
    ASSERT_NE(f.window, nullptr);
    EXPECT_TRUE(f.window->isVisible());
    EXPECT_EQ(f.headers(), QStringList{"Plan"});
    EXPECT_EQ(f.figure(Payment, 0), "300.00");
    EXPECT_EQ(f.figure(PaidOff, 0), "4");
    EXPECT_EQ(f.figure(Interest, 0), "22.48");
    EXPECT_EQ(f.figure(Saved, 0), "");
    EXPECT_EQ(f.figure(FixedEnd, 0), "");
    // Without a variant there is nothing to change, use or delete.
    EXPECT_FALSE(f.window->useVariantAction()->isEnabled());
    EXPECT_FALSE(f.window->deleteVariantAction()->isEnabled());

    auto* compare = f.fixture.window->findChild<QAction*>(QStringLiteral("actionCompare"));
    ASSERT_NE(compare, nullptr);
    auto* view = f.fixture.window->menuBar()->findChild<QMenu*>(QStringLiteral("menuView"));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->actions().contains(compare));
    const QStringList entries = openContextMenu([&] { QTest::keyClick(&f.fixture.info(), Qt::Key_Menu); });
    EXPECT_TRUE(entries.contains(QStringLiteral("Compare\u2026"))) << entries.join(", ").toStdString();
    EXPECT_TRUE(f.fixture.feedback.events.isEmpty());
}

// A variant added, named and given an extra through the editors shows its own
// column, each change one undo step of the main window.
TEST(CompareWindow, AVariantTypedInShowsItsColumnAndLine)
{
    CompareFixture f;
    QUndoStack& stack = f.fixture.window->undoHistory().stack();
    const int steps = stack.count();
    f.window->addVariantAction()->trigger();
    ASSERT_EQ(f.plan().variants.size(), 1u);
    EXPECT_EQ(f.plan().variants[0].name, "Variant 1");
    f.typeInto("variantName", "100 at once");
    f.check("variantOwnExtras");
    EXPECT_TRUE(f.child<QCheckBox>("variantOwnExtras")->isChecked());
    f.typeInto("variantExtras", "1: 100");
    ASSERT_EQ(f.plan().variants.size(), 1u);
    const loan::PlanVariant& variant = f.plan().variants[0];
    EXPECT_EQ(variant.name, "100 at once");
    ASSERT_TRUE(variant.extras);
    EXPECT_EQ(*variant.extras, (std::map<int, loan::Extra>{{1, loan::Extra::typed("100")}}));
    EXPECT_FALSE(variant.amount || variant.rate || variant.years || variant.payment);
    EXPECT_GE(stack.count(), steps + 3); // added, renamed, its own extras, its extra

    // 100 more in month 1: 1,000.00 − 290.00 − 100.00 = 610.00 owed; month 2
    // interest 6.10 and 316.10 owed; month 3 3.161 and 19.261 owed; month 4
    // 0.19261 and pays the 19.261 left with it: 10.00 + 6.10 + 3.16 + 0.19 =
    // 19.45 interest, 22.48 − 19.45 = 3.03 saved.
    EXPECT_EQ(f.headers(), (QStringList{"Plan", "100 at once"}));
    EXPECT_EQ(f.figure(Payment, 1), "300.00");
    EXPECT_EQ(f.figure(PaidOff, 1), "4");
    EXPECT_EQ(f.figure(Interest, 1), "19.45");
    EXPECT_EQ(f.figure(Saved, 1), "3.03");
    const QList<QAbstractSeries*> lines = f.window->balanceChart()->chart()->series();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1]->name(), "100 at once");
    // The line starts at the loan amount and reaches 19.261 in month 4.
    const QList<QPointF> points = static_cast<QLineSeries*>(lines[1])->points();
    ASSERT_FALSE(points.isEmpty());
    EXPECT_EQ(points.front(), QPointF(1, 1000));

    // Undo (Ctrl+Z here too) takes the extra back, and the column follows.
    f.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window));
    f.window->table()->setFocus();
    QTest::keyClick(f.window->table(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.figure(Interest, 1), "22.48");
    EXPECT_FALSE(f.plan().variants[0].extras->count(1));
    // Delete, then undo brings the variant back.
    f.window->setCurrentVariant(0);
    f.window->deleteVariantAction()->trigger();
    EXPECT_TRUE(f.plan().variants.empty());
    EXPECT_EQ(f.headers(), QStringList{"Plan"});
    f.undo();
    ASSERT_EQ(f.plan().variants.size(), 1u);
    EXPECT_EQ(f.headers(), (QStringList{"Plan", "100 at once"}));
    EXPECT_TRUE(f.fixture.feedback.events.isEmpty());
}

// Use This Variant writes the variant's row cells into the property row and its
// fields into the plan as one step, which undo takes back whole.
TEST(CompareWindow, UseThisVariantIsOneUndoStep)
{
    CompareFixture f;
    f.window->addVariantAction()->trigger();
    f.typeInto("variantRate", "6");
    f.typeInto("variantYears", "2");
    f.check("variantOwnExtras");
    f.typeInto("variantExtras", "12: 50; 3: 100");
    QUndoStack& stack = f.fixture.window->undoHistory().stack();
    const int steps = stack.count();
    f.window->useVariantAction()->trigger();
    EXPECT_EQ(stack.count(), steps + 1);
    EXPECT_EQ(rowTexts(f.fixture.info(), 1, InfoCol::Name, InfoCol::Payment),
              (QStringList{"Flat", "1000", "6", "2", "300"}));
    EXPECT_EQ(f.plan().extras,
              (std::map<int, loan::Extra>{{3, loan::Extra::typed("100")}, {12, loan::Extra::typed("50")}}));
    EXPECT_EQ(f.plan().variants.size(), 1u); // kept, to compare again
    f.undo();
    EXPECT_EQ(rowTexts(f.fixture.info(), 1, InfoCol::Name, InfoCol::Payment),
              (QStringList{"Flat", "1000", "12", "1", "300"}));
    EXPECT_TRUE(f.plan().extras.empty());
    EXPECT_EQ(f.plan().variants.size(), 1u);
}

// What does not read is told in the window, and nothing changes.
TEST(CompareWindow, ATypingThatDoesNotReadChangesNothing)
{
    CompareFixture f;
    f.window->addVariantAction()->trigger();
    const loan::Plan before = f.plan();
    struct Case {
        const char* editor;
        const char* keys;
        const char* told;
    };
    const Case cases[] = {
        {"variantRate", "abc", "abc"}, {"variantRate", "101", "101"},
        {"variantAmount", "-5", "-5"}, {"variantFixedUntil", "0", "0"},
        {"variantName", "", "name"},   {"variantForwardRate", "6", "forward"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.editor);
        f.typeInto(c.editor, QString::fromUtf8(c.keys));
        EXPECT_TRUE(f.window->messageLabel()->text().contains(QString::fromUtf8(c.told)))
            << f.window->messageLabel()->text().toStdString();
        EXPECT_EQ(f.plan(), before);
        f.typeInto(c.editor, c.editor == std::string("variantName") ? "Variant 1" : "");
    }
    EXPECT_TRUE(f.window->messageLabel()->text().isEmpty());
}

// The list's changes reach the window at once, and the export holds what it shows.
TEST(CompareWindow, FollowsTheListAndExportsWhatItShows)
{
    CompareFixture f;
    f.window->addVariantAction()->trigger();
    f.typeInto("variantPayment", "600");
    // 600 a month: month 1 interest 10.00, 410.00 owed; month 2 interest 4.10
    // and pays the 410.00 left with it: 14.10 interest, 22.48 − 14.10 = 8.38 saved.
    EXPECT_EQ(f.figure(PaidOff, 1), "2");
    EXPECT_EQ(f.figure(Interest, 1), "14.10");
    EXPECT_EQ(f.figure(Saved, 1), "8.38");
    // Typed into the list: 1,200 at 12 % paying 300: interest 12.00, 9.12,
    // 6.2112 (621.12 owed), 3.273312 (327.3312), 0.30606 on 30.6045…: the plan's
    // five months come to 12.00 + 9.12 + 6.21 + 3.27 + 0.31 = 30.91.
    retypeInto(f.fixture.info(), 1, InfoCol::LoanAmount, "1200");
    EXPECT_EQ(f.figure(PaidOff, 0), "5");
    EXPECT_EQ(f.figure(Interest, 0), "30.91");

    f.dialogs.answer = f.fixture.dir.filePath(QStringLiteral("compare.csv"));
    f.window->exportCsvAction()->trigger();
    QFile file(f.dialogs.answer);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString csv = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(csv.contains("Flat: the plan and its variants"));
    // The variant names no loan amount: it follows the row's 1,200, paying 600:
    // interest 12.00 (612.00 owed), 6.12 (18.12 owed), 0.1812 with the rest:
    // 12.00 + 6.12 + 0.18 = 18.30, paid off in month 3.
    EXPECT_EQ(f.figure(PaidOff, 1), "3");
    EXPECT_EQ(f.figure(Interest, 1), "18.30");
    // Plain figures in the file, whatever the locale.
    EXPECT_TRUE(csv.contains(",Plan,Variant 1\r\n")) << csv.toStdString();
    EXPECT_TRUE(csv.contains("Payment,300.00,600.00\r\n")) << csv.toStdString();
    EXPECT_TRUE(csv.contains("Paid off in month,5,3\r\n")) << csv.toStdString();
    EXPECT_TRUE(csv.contains("Interest,30.91,18.30\r\n")) << csv.toStdString();
    // 30.91 − 18.30 = 12.61 saved.
    EXPECT_TRUE(csv.contains("Interest saved,,12.61\r\n")) << csv.toStdString();
    EXPECT_TRUE(f.fixture.feedback.events.isEmpty()) << f.fixture.feedback.events.join('\n').toStdString();

    f.dialogs.answer = f.fixture.dir.filePath(QStringLiteral("compare.pdf"));
    f.window->exportPdfAction()->trigger();
    const QString pdf = pdfPages(f.dialogs.answer).join(u'\n');
    EXPECT_TRUE(pdf.contains("Variant 1")) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains("30.91"));
}

// Refinancing typed in: the variant's own fixed-rate period, a follow-up rate
// with the payment kept, then a forward loan's rate in its place. On a term of
// 4 months (Years 0.3334: 4.0008 months, 4), fixed for 2: months 1 and 2 at 1 %
// pay interest 10.00 and 7.10, and 417.10 is owed after month 2.
TEST(CompareWindow, ARefinancingTypedIntoTheEditors)
{
    CompareFixture f;
    retypeInto(f.fixture.info(), 1, InfoCol::Years, "0.3334");
    f.window->addVariantAction()->trigger();
    f.typeInto("variantFixedUntil", "2");
    f.typeInto("variantFollowUpRate", "24");
    auto* payment = f.child<QComboBox>("variantFollowUpPayment");
    payment->setFocus();
    // "Level over the term left", "Ending when it would have", "Payment kept".
    QTest::keyClick(payment, Qt::Key_Down);
    QTest::keyClick(payment, Qt::Key_Down);
    ASSERT_EQ(f.plan().variants.size(), 1u);
    const loan::PlanVariant& variant = f.plan().variants[0];
    EXPECT_EQ(variant.fixedUntil, std::optional<int>(2));
    ASSERT_TRUE(variant.followUp);
    EXPECT_EQ(variant.followUp->rate, std::optional<double>(24));
    EXPECT_EQ(variant.followUp->keep, std::optional<loan::KeepOnChange>(loan::KeepOnChange::Payment));
    // At 24 % (2 % a month) with the payment kept: month 3 interest 417.10 × 2 %
    // = 8.342, 125.442 owed; month 4 interest 2.50884 and pays the rest:
    // 10.00 + 7.10 + 8.34 + 2.51 = 27.95, 22.48 − 27.95 = −5.47 saved.
    EXPECT_EQ(f.figure(Interest, 1), "27.95");
    EXPECT_EQ(f.figure(Saved, 1), "-5.47");
    EXPECT_EQ(f.figure(FixedEnd, 1), "417.10");
    EXPECT_EQ(f.figure(FixedEnd, 0), "");
    EXPECT_EQ(f.window->table()->model()->headerData(FixedEnd, Qt::Vertical).toString(),
              "Owed after month 2");

    // A forward loan at 6.00 % + 30 × 0.03 % = 6.90 % (0.575 % a month): month
    // 3 interest 417.10 × 0.575 % = 2.398…, 119.498… owed; month 4 interest
    // 0.687… and pays the rest: 10.00 + 7.10 + 2.40 + 0.69 = 20.19.
    f.typeInto("variantFollowUpRate", "");
    f.typeInto("variantForwardRate", "6");
    f.typeInto("variantForwardMonths", "30");
    EXPECT_EQ(f.plan().variants[0].forward, std::nullopt); // not yet: it needs its surcharge
    f.typeInto("variantForwardSurcharge", "0.03");
    ASSERT_TRUE(f.plan().variants[0].forward);
    EXPECT_EQ(f.plan().variants[0].forward->months, 30);
    EXPECT_EQ(f.figure(Interest, 1), "20.19");

    // Used, the follow-up is the plan's rate change of month 3.
    f.window->useVariantAction()->trigger();
    ASSERT_EQ(f.plan().rates.size(), 1u);
    EXPECT_EQ(f.plan().rates[0].fromMonth, 3);
    EXPECT_DOUBLE_EQ(f.plan().rates[0].rate, 6.9);
    EXPECT_EQ(loan::fixedRateEnd(f.plan()), std::optional<int>(2));
    EXPECT_TRUE(f.fixture.feedback.events.isEmpty()) << f.fixture.feedback.events.join('\n').toStdString();
}

// A recurring extra of the variant's own: 100 a month from month 2. Month 2
// repays 292.90 and 100 of the 710.00, leaving 317.10; month 3 interest 3.171
// and the payment's 296.829 leave 20.271, which the extra clears: paid off in
// month 3 with 10.00 + 7.10 + 3.17 = 20.27 interest.
TEST(CompareWindow, ARecurringExtraOfTheVariantsOwn)
{
    CompareFixture f;
    f.window->addVariantAction()->trigger();
    f.check("variantOwnRecurring");
    f.typeInto("variantRecurringAmount", "100");
    f.typeInto("variantRecurringFrom", "2");
    ASSERT_TRUE(f.plan().variants[0].recurring);
    ASSERT_EQ(f.plan().variants[0].recurring->size(), 1u);
    const loan::RecurringExtra& rule = f.plan().variants[0].recurring->front();
    EXPECT_EQ(rule.amount, 100.0);
    EXPECT_EQ(rule.from, 2);
    EXPECT_EQ(rule.every, 1);
    EXPECT_FALSE(rule.to);
    EXPECT_EQ(f.figure(PaidOff, 1), "3");
    EXPECT_EQ(f.figure(Interest, 1), "20.27");
}

// The recurring extras one at a time: a variant's own start as a copy of the
// plan's, the box picks the one the editors change, its last entry a new one,
// and an emptied amount takes one away.
TEST(CompareWindow, EachRecurringExtraOfTheVariantIsEditedInTurn)
{
    CompareFixture f;
    Document& document = f.fixture.window->document();
    f.fixture.window->undoHistory().run(QStringLiteral("Rules"), [&] {
        loan::Plan plan;
        plan.recurring = {loan::RecurringExtra{10.0, 1}, loan::RecurringExtra{20.0, 2, 2}};
        document.setPlan(document.firstId(), plan);
    });
    f.window->addVariantAction()->trigger();
    f.check("variantOwnRecurring");
    ASSERT_TRUE(f.plan().variants[0].recurring);
    EXPECT_EQ(*f.plan().variants[0].recurring, f.plan().recurring);
    auto* rule = f.child<QComboBox>("variantRecurringRule");
    ASSERT_EQ(rule->count(), 3); // two, and a new one
    const auto pick = [&](int index) {
        rule->setFocus();
        while (rule->currentIndex() < index) {
            QTest::keyClick(rule, Qt::Key_Down);
        }
        while (rule->currentIndex() > index) {
            QTest::keyClick(rule, Qt::Key_Up);
        }
    };
    pick(1);
    EXPECT_EQ(f.child<QLineEdit>("variantRecurringAmount")->text(), "20.00");
    EXPECT_EQ(f.child<QLineEdit>("variantRecurringEvery")->text(), "2");
    f.typeInto("variantRecurringAmount", "25");
    pick(2);
    f.typeInto("variantRecurringAmount", "5");
    f.typeInto("variantRecurringFrom", "3");
    pick(0);
    f.typeInto("variantRecurringAmount", "");
    const std::vector<loan::RecurringExtra>& rules = *f.plan().variants[0].recurring;
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0], (loan::RecurringExtra{25.0, 2, 2}));
    EXPECT_EQ(rules[1], (loan::RecurringExtra{5.0, 3, 1}));
    // The plan keeps its own.
    EXPECT_EQ(f.plan().recurring.size(), 2u);
    EXPECT_EQ(f.plan().recurring[0].amount, 10.0);
}

// A variant that cannot be used says why, and the row and plan stay as they were.
TEST(CompareWindow, AVariantThatCannotBeUsedIsRefusedWithItsReason)
{
    CompareFixture f;
    f.window->addVariantAction()->trigger();
    f.typeInto("variantFollowUpRate", "5");
    EXPECT_EQ(f.figure(Payment, 1), "cannot be computed");
    EXPECT_TRUE(f.window->messageLabel()->text().contains("fixed rate"));
    const loan::Plan before = f.plan();
    f.window->useVariantAction()->trigger();
    EXPECT_EQ(f.plan(), before);
    EXPECT_EQ(rowTexts(f.fixture.info(), 1, InfoCol::Name, InfoCol::Payment),
              (QStringList{"Flat", "1000", "12", "1", "300"}));
    ASSERT_EQ(f.fixture.feedback.events.size(), 1);
    EXPECT_TRUE(f.fixture.feedback.events[0].contains("Variant 1"));
}

// The plan's column shows what Expand shows for the same loan and plan: the
// totals' interest and the month the schedule repays the loan, with extras
// typed into the schedule and a rate change in the plan.
TEST(CompareWindow, ThePlansColumnIsWhatExpandShows)
{
    CompareFixture f;
    retypeInto(f.fixture.info(), 1, InfoCol::LoanAmount, "200000");
    retypeInto(f.fixture.info(), 1, InfoCol::Rate, "3");
    retypeInto(f.fixture.info(), 1, InfoCol::Years, "25");
    retypeInto(f.fixture.info(), 1, InfoCol::Payment, "1200");
    f.fixture.click("cmdExpand");
    typeInto(f.fixture.results(), 12, ResultsCol::Extra, "10000");
    typeInto(f.fixture.results(), 30, ResultsCol::Extra, "2500");
    Document& document = f.fixture.window->document();
    f.fixture.window->undoHistory().run(QStringLiteral("Rate"), [&] {
        loan::Plan plan = document.planOf(document.firstId());
        plan.rates = {loan::RateChange{61, 4.5}};
        document.setPlan(document.firstId(), plan);
    });
    f.fixture.click("cmdExpand");
    ASSERT_EQ(f.plan().extras.size(), 2u);
    EXPECT_TRUE(f.fixture.feedback.events.isEmpty()) << f.fixture.feedback.events.join('\n').toStdString();
    const Grid& results = f.fixture.results();
    int lastOwing = 0;
    for (int row = 1; row < results.rows(); ++row) {
        if (CellValue(results.textMatrix(row, ResultsCol::Balance)) > 0.0) {
            lastOwing = row;
        }
    }
    ASSERT_GT(lastOwing, 0);
    EXPECT_EQ(f.figure(PaidOff, 0), QString::number(lastOwing));
    EXPECT_EQ(f.figure(Interest, 0), f.fixture.totals().textMatrix(0, ResultsCol::Interest));
    EXPECT_EQ(f.figure(Payment, 0), "1,200.00");
}

// Save writes the variants into plans.json under the plan, each with only what it
// changes.
TEST(CompareWindow, SaveKeepsTheVariantsInThePlansFile)
{
    CompareFixture f;
    f.window->addVariantAction()->trigger();
    f.typeInto("variantName", "Shorter");
    f.typeInto("variantYears", "0.5");
    f.fixture.click("cmdSave");
    QFile file(f.fixture.dir.filePath(QStringLiteral("plans.json")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject plan = QJsonDocument::fromJson(file.readAll())["plans"][0].toObject();
    EXPECT_EQ(plan["property"].toString(), "Flat");
    EXPECT_EQ(plan["variants"].toArray(), QJsonArray({QJsonObject{{"name", "Shorter"}, {"years", 0.5}}}));
    EXPECT_TRUE(f.fixture.feedback.events.isEmpty()) << f.fixture.feedback.events.join('\n').toStdString();
}

// Scrolling the editors with the mouse wheel over a choice box changes no
// variant; the box takes the wheel once it has the focus.
TEST(CompareWindow, TheWheelOverAChoiceBoxChangesNothingUntilItHasTheFocus)
{
    CompareFixture f;
    f.window->addVariantAction()->trigger();
    f.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window));
    auto* afterExtra = f.child<QComboBox>("variantAfterExtra");
    const auto wheel = [&] {
        const QPointF at(afterExtra->width() / 2.0, afterExtra->height() / 2.0);
        QWheelEvent event(at, afterExtra->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(afterExtra, &event);
    };
    f.child<QLineEdit>("variantName")->setFocus();
    wheel();
    EXPECT_EQ(afterExtra->currentIndex(), 0);
    EXPECT_FALSE(f.plan().variants[0].afterExtra);
    afterExtra->setFocus();
    ASSERT_TRUE(afterExtra->hasFocus());
    wheel();
    EXPECT_EQ(afterExtra->currentIndex(), 1);
    EXPECT_EQ(f.plan().variants[0].afterExtra,
              std::optional<loan::AfterExtra>(loan::AfterExtra::ShorterTerm));
}

} // namespace
} // namespace quillmere::test
