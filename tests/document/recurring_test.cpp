// Recurring extras in the document: Fill Extra makes one, the Extra cells show
// it and what the schedule did not apply, Clear Extras and Clear take what they
// take, and the exports write it.

#include "common/celltable.h"
#include "common/gridlayout.h"
#include "document/scheduletexts.h"
#include "documentfixture.h"
#include "storage/sheetformats.h"
#include "support/coresupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace quillmere::test {
namespace {

loan::RecurringExtra months(int from, int every, std::optional<int> to = std::nullopt, int calendarMonth = 0)
{
    loan::RecurringExtra rule;
    rule.from = from;
    rule.every = every;
    rule.to = to;
    rule.calendarMonth = calendarMonth;
    return rule;
}

const loan::RecurringExtra kEveryDecember = months(1, 1, std::nullopt, 12);

// 100,000 at 4.1 % over 25 years, payment 500.00, month 1 January 2025.
struct ExampleFixture {
    ExampleFixture()
    {
        f.addProperty(QStringLiteral("A"), QStringLiteral("100000"), QStringLiteral("4.1"),
                      QStringLiteral("25"), QStringLiteral("500.00"));
        setPlanChoices(f.document, loan::AfterExtra::ShorterTerm, QDate(2025, 1, 1), {});
    }
    QVariant extraData(int month, int role) const
    {
        return f.results.index(month - 1, ResultsCol::Extra - 1).data(role);
    }
    QString shown(int month) const { return extraData(month, Qt::DisplayRole).toString(); }
    int marks(int month) const { return extraData(month, CellTable::MarkRole).toInt(); }
    QString tip(int month) const { return extraData(month, Qt::ToolTipRole).toString(); }

    DocumentFixture f;
};

// The example of a yearly bonus: 5,000 every December gives the months and totals of the
// same loan with 5,000 typed into each December month by hand. (The figures
// themselves are worked out in the loan tests: repaid in month 144, 26,709.24 of
// interest, 55,000.00 of extras.)
TEST(RecurringExample, EqualsTheSameExtrasTypedByHand)
{
    ExampleFixture byRule;
    fillExtras(byRule.f.document, QStringLiteral("5000"), kEveryDecember);
    byRule.f.expand();
    ExampleFixture byHand;
    for (int month = 12; month <= 300; month += 12)
        byHand.f.typeExtra(month, QStringLiteral("5000"));
    byHand.f.expand();

    ASSERT_EQ(byRule.f.results.rows(), 301);
    ASSERT_EQ(byHand.f.results.rows(), 301);
    for (int month = 1; month <= 300; ++month)
        ASSERT_EQ(byRule.f.month(month), byHand.f.month(month)) << "month " << month;
    EXPECT_EQ(byRule.f.totalTexts(), byHand.f.totalTexts());
    EXPECT_EQ(byRule.f.totalTexts(), (QStringList{"26,709.24", "45,000.00", "126,709.24", "55,000.00"}));

    // Each December shows the amount, marked as the recurring extra's, up to the
    // month the loan is repaid in; that month's own extra finds nothing to repay.
    for (int month = 1; month <= 300; ++month) {
        const bool december = month % 12 == 0 && month <= 144;
        ASSERT_EQ(byRule.shown(month), december ? QStringLiteral("5,000.00") : QString())
            << "month " << month;
        ASSERT_TRUE(byRule.f.results.text(month, ResultsCol::Extra).isEmpty()) << "month " << month;
        const int marks = december ? CellTable::Derived : CellTable::NoMark;
        ASSERT_EQ(byRule.marks(month), month == 144 ? marks | CellTable::NotApplied : marks)
            << "month " << month;
    }
    EXPECT_EQ(byRule.tip(12), QStringLiteral("Recurring extra: 5,000.00 every December until repaid"));
    EXPECT_EQ(byRule.tip(144), QStringLiteral("Recurring extra: 5,000.00 every December until repaid\n"
                                              "not applied: the loan is repaid in month 144"));
    // The printed schedule marks that one month.
    EXPECT_EQ(ScheduleTexts(byRule.f.document).notAppliedRows(), std::vector<int>{144});
    // Typed by hand, the Decembers after it show what was typed, greyed.
    EXPECT_EQ(byHand.shown(156), QStringLiteral("5000"));
    EXPECT_EQ(byHand.marks(156), CellTable::NotApplied);
    EXPECT_EQ(byHand.tip(156), QStringLiteral("not applied: the loan is repaid in month 144"));
}

// Fill Extra checks the amount and the months before it writes anything.
struct FillFault {
    const char* name;
    const char* amount;
    loan::RecurringExtra months;
    bool start;
    const char* message;
};

void PrintTo(const FillFault& c, std::ostream* os)
{
    *os << c.name;
}

class FillFaultTest : public ::testing::TestWithParam<FillFault> {};

TEST_P(FillFaultTest, WritesNothing)
{
    const FillFault& c = GetParam();
    ExampleFixture example;
    if (!c.start)
        setPlanChoices(example.f.document, loan::AfterExtra::ShorterTerm, {}, {});
    example.f.expand();
    EXPECT_EQ(example.f
                  .failsWithoutWriting(
                      ErrorKind::CellValue,
                      [&] { fillExtras(example.f.document, QString::fromUtf8(c.amount), c.months); })
                  .toStdString(),
              c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FillFaultTest,
    ::testing::Values(
        FillFault{"NotANumber", "lots", months(1, 1), true,
                  "Nothing was filled: the amount holds \u201clots\u201d, which is not a number."},
        FillFault{"BelowZero", "-5", months(1, 1), true,
                  "Nothing was filled: the amount \u201c-5\u201d is below 0, and an extra repayment cannot "
                  "be negative."},
        FillFault{"FromZero", "5", months(0, 1), true,
                  "Nothing was filled: the first month, 0, is not a month from 1 to 32,767."},
        FillFault{"ToBeforeFrom", "5", months(20, 1, 10), true,
                  "Nothing was filled: the last month, 10, comes before the first month, 20."},
        FillFault{"EveryZero", "5", months(1, 0), true,
                  "Nothing was filled: every 0 months is not a step from 1 to 32,767 months."},
        FillFault{"DecemberWithoutAStart", "5000", kEveryDecember, false,
                  "Nothing was filled: an extra every December needs the calendar month of month 1: choose "
                  "it under \u201cMonth 1 is\u201d in Loan Plan."}),
    [](const ::testing::TestParamInfo<FillFault>& info) { return std::string(info.param.name); });

// A recurring extra covers its months whether they are on screen or not: made
// on a cleared schedule, Expand applies it.
TEST(FillExtra, MakesARuleThatExpandAppliesBeyondTheRowsOnScreen)
{
    ExampleFixture example;
    ASSERT_EQ(example.f.results.rows(), 1);
    DocumentStep step =
        example.f.step([&] { fillExtras(example.f.document, QStringLiteral(" 200 "), months(37, 1, 120)); });
    ASSERT_EQ(step.changes().size(), 1u) << "one change of the plan";
    const loan::Plan& plan = example.f.document.planOf(example.f.document.firstId());
    ASSERT_EQ(plan.recurring.size(), 1u);
    EXPECT_EQ(plan.recurring[0], (loan::RecurringExtra{200.0, 37, 1, 120, 0, {}}));
    EXPECT_TRUE(plan.extras.empty());
    example.f.expand();
    // 84 months of 200 from month 37 to month 120.
    EXPECT_EQ(example.f.totalTexts()[3], QStringLiteral("16,800.00"));
}

// Clear Extras takes the one-off extras of the months on screen and every
// recurring extra, in one change; Clear takes the one-off extras and keeps the
// recurring ones.
TEST(ClearExtras, TakeOneOffsAndRulesClearKeepsTheRules)
{
    ExampleFixture example;
    DocumentFixture& f = example.f;
    f.expand();
    fillExtras(f.document, QStringLiteral("5000"), kEveryDecember);
    fillExtras(f.document, QStringLiteral("100"), months(2, 3));
    f.typeExtra(5, QStringLiteral("700"));
    f.typeExtra(12, QStringLiteral("0"));
    const loan::Plan before = f.document.planOf(f.document.firstId());

    DocumentStep step = f.step([&] { clearExtras(f.document); });
    ASSERT_EQ(step.changes().size(), 1u);
    EXPECT_TRUE(f.document.planOf(f.document.firstId()).extras.empty());
    EXPECT_TRUE(f.document.planOf(f.document.firstId()).recurring.empty());
    for (int month = 1; month <= 300; ++month)
        ASSERT_TRUE(example.shown(month).isEmpty()) << "month " << month;
    f.document.undo(step);
    EXPECT_EQ(f.document.planOf(f.document.firstId()), before);
    EXPECT_EQ(example.shown(12), QStringLiteral("0"));
    EXPECT_EQ(example.shown(24), QStringLiteral("5,000.00"));

    f.clear();
    const loan::Plan& cleared = f.document.planOf(f.document.firstId());
    EXPECT_TRUE(cleared.extras.empty());
    EXPECT_EQ(cleared.recurring, before.recurring);
    EXPECT_EQ(example.shown(1), QString()) << "the one row left, month 1, has no extra";
    f.expand();
    EXPECT_EQ(example.shown(12), QStringLiteral("5,000.00")) << "its own 0 went with Clear";
    EXPECT_EQ(example.shown(5), QStringLiteral("100.00"));
}

// The start month cannot be taken away while a recurring extra needs it.
TEST(PlanChoices, KeepTheStartARecurringExtraForACalendarMonthNeeds)
{
    ExampleFixture example;
    example.f.expand();
    fillExtras(example.f.document, QStringLiteral("5000"), kEveryDecember);
    EXPECT_EQ(
        example.f
            .failsWithoutWriting(
                ErrorKind::CellValue,
                [&] { setPlanChoices(example.f.document, loan::AfterExtra::ShorterTerm, {}, {}); })
            .toStdString(),
        "The plan was not changed: the recurring extra 5,000.00 every December until repaid cannot be "
        "kept: an extra every December needs the calendar month of month 1: choose it under \u201cMonth "
        "1 is\u201d in Loan Plan.");
    // Another start keeps meaning December: March 2025 makes December month 10.
    setPlanChoices(example.f.document, loan::AfterExtra::ShorterTerm, QDate(2025, 3, 1), {});
    EXPECT_EQ(example.shown(10), QStringLiteral("5,000.00"));
    EXPECT_TRUE(example.shown(12).isEmpty());
}

// Recurring extras in words, as Loan Plan lists them and the tooltips name them.
TEST(RecurringSummary, SaysTheAmountAndTheMonths)
{
    const auto said = [](double amount, loan::RecurringExtra rule) {
        rule.amount = amount;
        return recurringSummary(rule).toStdString();
    };
    EXPECT_EQ(said(200, months(37, 1, 120)), "200.00 every month from month 37 to month 120");
    EXPECT_EQ(said(200, months(1, 1)), "200.00 every month from month 1 until repaid");
    EXPECT_EQ(said(1000, months(12, 12)), "1,000.00 every 12 months from month 12 until repaid");
    EXPECT_EQ(said(1000, months(12, 3, 60)), "1,000.00 every 3 months from month 12 to month 60");
    EXPECT_EQ(said(5000, kEveryDecember), "5,000.00 every December until repaid");
    EXPECT_EQ(said(5000, months(1, 1, 100, 6)), "5,000.00 every June up to month 100");
    EXPECT_EQ(said(5000, months(13, 1, std::nullopt, 6)), "5,000.00 every June from month 13 until repaid");
    EXPECT_EQ(said(5000, months(13, 1, 60, 6)), "5,000.00 every June from month 13 to month 60");
    EXPECT_EQ(said(0.125, months(1, 1)), "0.125 every month from month 1 until repaid");
}

// The plain form for CSV: the Extra column as the cells show it (a recurring
// extra's amount too), and after it what each month applied, which adds up to
// the total standing under it.
TEST(RecurringTexts, CsvHasTheExtrasAndWhatWasApplied)
{
    ScopedLocale locale("en_US");
    ExampleFixture example;
    fillExtras(example.f.document, QStringLiteral("5000"), kEveryDecember);
    example.f.typeExtra(3, QStringLiteral("1,000"));
    example.f.expand();
    const ScheduleTexts plain(example.f.document, ScheduleTexts::Form::Plain);
    const TextTable table = TextTable::copyOf(plain);
    ASSERT_EQ(table.columns(), 7);
    ASSERT_EQ(table.rows(), 302);
    EXPECT_EQ(table.at(0, 6), QStringLiteral("Extra applied"));
    EXPECT_EQ(table.at(3, 5), QStringLiteral("1000.00"));
    EXPECT_EQ(table.at(3, 6), QStringLiteral("1000.00"));
    EXPECT_EQ(table.at(1, 5), QString());
    EXPECT_EQ(table.at(1, 6), QStringLiteral("0.00"));
    EXPECT_EQ(table.at(12, 5), QStringLiteral("5000.00"));
    EXPECT_EQ(table.at(12, 6), QStringLiteral("5000.00"));
    double applied = 0.0;
    int last = 0;
    for (int r = 1; r <= 300; ++r) {
        applied += table.at(r, 6).toDouble();
        if (!table.at(r, 5).isEmpty())
            last = r;
    }
    // With the 1,000 of month 3 the loan is repaid in month 141, which its payment
    // clears (worked out month by month as in the loan tests): the last December
    // before it is month 132, the last month that shows an extra.
    EXPECT_EQ(last, 132);
    EXPECT_EQ(table.at(301, 0), QStringLiteral("Total"));
    EXPECT_EQ(table.at(301, 5), QString()) << "the total is what was applied";
    EXPECT_NEAR(table.at(301, 6).toDouble(), applied, 0.005);
    EXPECT_EQ(table.at(301, 6), QString::number(applied, 'f', 2));

    // The shown form, for Copy Schedule and print: the columns as the window shows them.
    const ScheduleTexts shown(example.f.document);
    EXPECT_EQ(shown.columns(), 6);
    EXPECT_EQ(TextTable::copyOf(shown).at(12, 5), QStringLiteral("5,000.00"));
    EXPECT_TRUE(shown.notAppliedRows().empty()) << "every extra shown was applied in full";
}

} // namespace
} // namespace quillmere::test
