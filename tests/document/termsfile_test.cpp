// plans.json read and written with the contract's terms: the rounding, the
// initial repayment rate, the fixed-rate period, the yearly allowance, the
// interest-only months and holidays, the fees, what a rate change does to the
// payment, the bank's statements and the payments as made; each value the file
// may not hold refused and named with the rest of the plan kept; and a plan
// without them written as before.

#include "document/plansfile.h"
#include "loan/plan.h"
#include "support/coresupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>

namespace quillmere::test {
namespace {

// The bytes come straight from the test and no file is opened. The name is only what the reader
// puts into its fault message, and BadTermTest compares that message word for word, so changing
// "plans.json" here breaks the expected text there.
PlansRead readFile(const QByteArray& bytes)
{
    return readPlans(bytes, QStringLiteral("plans.json"));
}

// Parses what the writer produced, so plans are compared by value and not by spacing or the order
// of fields. An index past the end of the list gives an empty object, not a crash, and so shows up
// as a failed comparison.
QJsonObject writtenPlan(const std::vector<NamedPlan>& plans, int index = 0)
{
    return QJsonDocument::fromJson(writePlans(plans))["plans"][index].toObject();
}

// Every term as the file spells it, each with a field of its own that the
// program does not read, comes back as it was read, and reads as the plain
// numbers the loan is run with.
TEST(TermsFile, EveryTermRoundTripsWithItsUnknownFields)
{
    // The text covers the different spellings of one term: a statement as a bare amount and as an
    // object, a rate change with each way of setting the payment, a range of a single month, a fee
    // in month 0 and a payment of 0. Unknown fields such as "note", "why", "what", "tag" and "ref"
    // sit inside the terms, not beside them, because each term has to carry its own.
    const QByteArray file = R"({"plans": [{"property": "Harbour View Flat", "afterExtra": "lowerPayment",
        "extras": {}, "start": "2025-04",
        "rounding": "cent", "repaymentRate": 3, "fixedUntil": 120,
        "allowance": {"percent": 5, "year": "calendar", "note": "per contract 7.2"},
        "interestOnly": [{"from": 1, "to": 12, "why": "building"}],
        "holidays": [{"from": 37, "to": 39}, {"from": 50, "to": 50}],
        "fees": [{"month": 0, "amount": 1500, "what": "arrangement"}, {"month": 13, "amount": 25.5}],
        "rates": [{"fromMonth": 121, "rate": 4.25, "keep": "end", "tag": "follow-up"},
                  {"fromMonth": 181, "rate": 4, "repaymentRate": 2.5},
                  {"fromMonth": 241, "rate": 3.5, "keep": "payment"},
                  {"fromMonth": 301, "rate": 3, "keep": "term"},
                  {"fromMonth": 311, "rate": 3.25, "payment": 997.04}],
        "statements": {"12": 199000.5, "120": {"balance": 176700, "follow": false, "ref": "Q4"},
                       "60": {"balance": 180000, "follow": true}},
        "paid": {"5": 600, "6": 0}}]})";
    const PlansRead read = readFile(file);
    // Stops here when the reading failed, with the reader's own message as the explanation, since
    // everything below indexes into the plans that were read.
    ASSERT_TRUE(read.ok()) << read.fault.toStdString();
    ASSERT_EQ(read.plans.size(), 1u);
    const loan::Plan& plan = read.plans[0].plan;
    EXPECT_EQ(plan.rounding, loan::Rounding::Cent);
    EXPECT_EQ(plan.repaymentRate, 3.0);
    EXPECT_EQ(plan.fixedUntil, 120);
    // Asserted and not just expected, because the next lines reach through the allowance and must
    // not run when there is none.
    ASSERT_TRUE(plan.allowance);
    EXPECT_EQ(plan.allowance->percent, 5.0);
    EXPECT_EQ(plan.allowance->year, loan::AllowanceYear::Calendar);
    ASSERT_EQ(plan.interestOnly.size(), 1u);
    EXPECT_EQ(plan.interestOnly[0].months(), (loan::MonthRange{1, 12}));
    ASSERT_EQ(plan.holidays.size(), 2u);
    EXPECT_EQ(plan.holidays[0].months(), (loan::MonthRange{37, 39}));
    EXPECT_EQ(plan.holidays[1].months(), (loan::MonthRange{50, 50})); // one month: from and to both counted
    ASSERT_EQ(plan.fees.size(), 2u);
    EXPECT_EQ(plan.fees[0].month, 0);
    EXPECT_EQ(plan.fees[0].amount, 1500.0);
    EXPECT_EQ(plan.fees[1].amount, 25.5);
    ASSERT_EQ(plan.rates.size(), 5u);
    // The changes are checked by position, so they have to stay in the file's order: 121, 181,
    // 241, 301, 311.
    EXPECT_EQ(plan.rates[0].keep, loan::KeepOnChange::End);
    // A field the program does not know is held by the very change it stood in, which is what lets
    // the writer put it back in the right place.
    EXPECT_EQ(plan.rates[0].otherFields.value("tag").toString(), QStringLiteral("follow-up"));
    EXPECT_EQ(plan.rates[1].repaymentRate, 2.5);
    // This change sets its payment by a repayment rate, so "keep" stays unset and is not filled
    // with a default. A default filled in here would give the change two rules for its payment,
    // which the reader refuses in ChangeNamesPaymentAndKeep.
    EXPECT_FALSE(plan.rates[1].keep);
    EXPECT_EQ(plan.rates[2].keep, loan::KeepOnChange::Payment);
    EXPECT_EQ(plan.rates[3].keep, loan::KeepOnChange::Term);
    EXPECT_EQ(plan.rates[4].payment, 997.04);
    ASSERT_EQ(plan.statements.size(), 3u);
    EXPECT_EQ(plan.statements.at(12).balance, 199000.5);
    // The statement of month 12 is a bare amount, and a bare amount means the balance is followed.
    // Only an object can say otherwise, as the one of month 120 does.
    EXPECT_TRUE(plan.statements.at(12).follow);
    EXPECT_EQ(plan.statements.at(120).balance, 176700.0);
    EXPECT_FALSE(plan.statements.at(120).follow);
    EXPECT_TRUE(plan.statements.at(60).follow);
    // A payment of 0 is an entry of its own: month 6 is known to have had nothing paid, which
    // differs from a month the map does not name.
    EXPECT_EQ(plan.paid, (std::map<int, double>{{5, 600.0}, {6, 0.0}}));

    // The loan is run with them.
    const loan::RunTerms terms = loan::runTerms(plan);
    // runTerms turns the plan's choices into what the run needs: Rounding::Cent becomes a plain
    // flag, and a repayment rate that is set becomes the flag on the next line. A term that was
    // read but lost in this step would pass all the checks above, so the run terms are checked
    // separately.
    EXPECT_TRUE(terms.cents);
    EXPECT_TRUE(terms.paymentByRepaymentRate);
    EXPECT_EQ(terms.interestOnly, (std::vector<loan::MonthRange>{{1, 12}}));
    EXPECT_EQ(terms.holidays, (std::vector<loan::MonthRange>{{37, 39}, {50, 50}}));
    // The run's statement holds the balance and whether it is followed. The "ref" of the file has
    // no part in the comparison.
    EXPECT_EQ(terms.statements.at(120), (loan::Statement{176700.0, false}));
    EXPECT_EQ(terms.paid.at(5), 600.0);

    // Written back: the same terms, in plain numbers, with every unknown field.
    const QJsonObject written = writtenPlan(read.plans);
    // The same as the text read, but for one entry: the statement of month 60 went in as an object
    // with "follow" true and comes out as the bare 180000, the shorter spelling of the same thing.
    // Month 120 has to stay an object, since its "follow" is false and it carries "ref".
    const QJsonObject expected = QJsonDocument::fromJson(R"({"property": "Harbour View Flat",
        "afterExtra": "lowerPayment", "extras": {}, "start": "2025-04",
        "rounding": "cent", "repaymentRate": 3, "fixedUntil": 120,
        "allowance": {"percent": 5, "year": "calendar", "note": "per contract 7.2"},
        "interestOnly": [{"from": 1, "to": 12, "why": "building"}],
        "holidays": [{"from": 37, "to": 39}, {"from": 50, "to": 50}],
        "fees": [{"month": 0, "amount": 1500, "what": "arrangement"}, {"month": 13, "amount": 25.5}],
        "rates": [{"fromMonth": 121, "rate": 4.25, "keep": "end", "tag": "follow-up"},
                  {"fromMonth": 181, "rate": 4, "repaymentRate": 2.5},
                  {"fromMonth": 241, "rate": 3.5, "keep": "payment"},
                  {"fromMonth": 301, "rate": 3, "keep": "term"},
                  {"fromMonth": 311, "rate": 3.25, "payment": 997.04}],
        "statements": {"12": 199000.5, "120": {"balance": 176700, "follow": false, "ref": "Q4"},
                       "60": 180000},
        "paid": {"5": 600, "6": 0}})")
                                     .object();
    // Comparing objects ignores the order of fields but not the order of list entries, so a
    // swapped range, fee or rate change fails here. The written text is printed to make the
    // difference findable.
    EXPECT_EQ(written, expected) << QJsonDocument(written).toJson().toStdString();
    // Plain numbers, whatever the locale.
    EXPECT_TRUE(writePlans(read.plans).contains("\"repaymentRate\": 2.5"));
    // The comparison above works on parsed numbers and cannot tell how they were spelled, so the
    // raw bytes are searched. A digit separator, a decimal comma or an exponent would fail here.
    EXPECT_TRUE(writePlans(read.plans).contains("\"12\": 199000.5"));

    // Reading the written bytes once more shows that nothing is lost on a save and reopen. The
    // plans are equal as a whole although month 60 is spelled differently, because both spellings
    // read as a followed balance.
    const PlansRead again = readFile(writePlans(read.plans));
    ASSERT_TRUE(again.ok()) << again.fault.toStdString();
    EXPECT_EQ(again.plans, read.plans);
}

// A plan with only one of the terms is a plan (it is written), and its other
// terms stay at what runs the loan as without them.
TEST(TermsFile, OneTermAloneMakesAPlan)
{
    // A and B hold one term each, while C holds nothing but its property name and so is the
    // counterexample.
    const PlansRead read = readFile(R"({"plans": [{"property": "A", "rounding": "cent"},
        {"property": "B", "allowance": {"percent": 10, "year": "contract"}}, {"property": "C"}]})");
    ASSERT_TRUE(read.ok()) << read.fault.toStdString();
    EXPECT_FALSE(read.plans[0].plan.isEmpty());
    EXPECT_FALSE(read.plans[1].plan.isEmpty());
    EXPECT_TRUE(read.plans[2].plan.isEmpty());
    EXPECT_EQ(read.plans[1].plan.allowance->year, loan::AllowanceYear::Contract);
    const loan::RunTerms terms = loan::runTerms(read.plans[1].plan);
    // The allowance leaves these run terms alone: none of them takes a value from it, so they must
    // all stand at off or empty.
    EXPECT_FALSE(terms.cents);
    EXPECT_FALSE(terms.paymentByRepaymentRate);
    EXPECT_TRUE(terms.interestOnly.empty() && terms.holidays.empty() && terms.statements.empty() &&
                terms.paid.empty());
    const QList<QString> names = {"A", "B", "C"};
    // Each of the three names has an entry in the file, yet two matches are expected: C's plan is
    // empty and does not count. If isEmpty overlooked a term, a plan holding only that term would
    // be dropped here in the same way.
    EXPECT_EQ(matchPlans(
                  names.size(), [&](qsizetype i) { return names[i]; }, read.plans)
                  .size(),
              2u);
}

// A plan without the terms is written as it always was: no field of theirs, not
// even a default.
TEST(TermsFile, APlanWithoutTheTermsIsWrittenAsBefore)
{
    // The fields are deliberately in another order than in the expected output below, where they
    // are sorted by name.
    const QByteArray file = R"({"plans": [{"property": "A", "afterExtra": "shorterTerm",
        "extras": {"12": 5000}, "start": "2025-03", "rates": [{"fromMonth": 121, "rate": 5.5}]}]})";
    const PlansRead read = readFile(file);
    ASSERT_TRUE(read.ok()) << read.fault.toStdString();
    // Extra payments, a start month and a plain rate change are not part of the run terms, so this
    // plan must give the same ones as a plan with nothing set.
    EXPECT_EQ(loan::runTerms(read.plans[0].plan), loan::runTerms(loan::Plan{}));
    // Compared byte for byte, with the indentation, the sorted fields and the newline at the end.
    // A single default written out, such as "keep" in the rate change or an empty "fees", makes it
    // fail.
    EXPECT_EQ(writePlans(read.plans), QByteArray(R"({
    "plans": [
        {
            "afterExtra": "shorterTerm",
            "extras": {
                "12": 5000
            },
            "property": "A",
            "rates": [
                {
                    "fromMonth": 121,
                    "rate": 5.5
                }
            ],
            "start": "2025-03"
        }
    ]
}
)"));
}

// One faulty value and what must come of it. The fields are pasted into the plan's object as they
// stand, so they must be valid JSON members without a comma at the end. A case that only cares
// about the message leaves out the last member and gets a check that does nothing.
struct BadTermCase {
    const char* name;
    const char* fields; // the plan's fields besides "property" and "afterExtra"
    const char* fault;  // after "plan 2: "
    // What is read of the plan all the same.
    std::function<void(const loan::Plan&)> kept = [](const loan::Plan&) {
    };
};

// GoogleTest finds this function through the namespace of its argument, so it has to stay in the
// same namespace as BadTermCase. Without it a failure would print the bytes of the struct instead
// of the name of the case.
void PrintTo(const BadTermCase& c, std::ostream* os)
{
    *os << c.name;
}

class BadTermTest : public ::testing::TestWithParam<BadTermCase> {};

// A value out of range is left out and named with its field and plan; the rest
// of the plan is read.
TEST_P(BadTermTest, IsLeftOutAndNamedAndTheRestOfThePlanRead)
{
    const BadTermCase& c = GetParam();
    // The faulty plan comes second, after a sound one, so the message has to count plans from 1
    // and say "plan 2". The fixed part ends in a comma, and the fields of the case follow it
    // directly.
    const QByteArray file =
        QByteArray(R"({"plans": [{"property": "B"}, {"property": "A", "afterExtra": "lowerPayment", )") +
        c.fields + "}]}";
    const PlansRead read = readFile(file);
    // The plan with the fault is still in the list. Only the value goes, never the plan.
    ASSERT_EQ(read.plans.size(), 2u);
    const loan::Plan& plan = read.plans[1].plan;
    EXPECT_EQ(plan.afterExtra, loan::AfterExtra::LowerPayment) << "the rest of the plan is read";
    // An ASSERT that fails inside this function leaves only the function, so the message below is
    // checked either way.
    c.kept(plan);
    // The whole message is compared and not a part of it, so each case must cause exactly one
    // fault. A case whose value upset a second check as well would fail here.
    EXPECT_EQ(
        read.fault.toStdString(),
        QStringLiteral("The repayment plans in plans.json could not be read whole: plan 2: %1. The plans "
                       "that could be read are used; Save asks before it replaces the file.")
            .arg(QString::fromUtf8(c.fault))
            .toStdString());
}

// The names of the cases become the names of the tests, so they must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, BadTermTest,
    ::testing::Values(
        BadTermCase{"RoundingNotCent", R"("rounding": "bank", "repaymentRate": 2)",
                    "\u201crounding\u201d is not \u201c"
                    "cent\u201d",
                    [](const loan::Plan& p) {
                        // Refused rounding leaves the plan at Carried, the same as if the file had
                        // not named any.
                        EXPECT_EQ(p.rounding, loan::Rounding::Carried);
                        // The repayment rate follows the wrong value in the text, so this shows
                        // that reading goes on after a fault.
                        EXPECT_EQ(p.repaymentRate, 2.0);
                    }},
        BadTermCase{"RepaymentRateAboveHundred", R"("repaymentRate": 100.5, "rounding": "cent")",
                    "\u201crepaymentRate\u201d is not a number from 0 to 100",
                    [](const loan::Plan& p) {
                        // 100.5 is dropped and not cut down to 100: a value the file did not
                        // contain must not run the loan.
                        EXPECT_FALSE(p.repaymentRate);
                        EXPECT_EQ(p.rounding, loan::Rounding::Cent);
                    }},
        BadTermCase{"RepaymentRateBelowZero", R"("repaymentRate": -1)",
                    "\u201crepaymentRate\u201d is not a number from 0 to 100"},
        BadTermCase{"RepaymentRateAText", R"("repaymentRate": "3")",
                    "\u201crepaymentRate\u201d is not a number from 0 to 100"},
        BadTermCase{"FixedUntilZero", R"("fixedUntil": 0)",
                    "\u201c"
                    "fixedUntil\u201d is not a month from 1 to 32,767",
                    [](const loan::Plan& p) {
                        // Here 0 means that no fixed period is set. It is not the file's 0 let
                        // through, since months count from 1 and the message reports the value as
                        // refused.
                        EXPECT_EQ(p.fixedUntil, 0);
                    }},
        BadTermCase{"FixedUntilAFraction", R"("fixedUntil": 120.5)",
                    "\u201c"
                    "fixedUntil\u201d is not a month from 1 to 32,767"},
        BadTermCase{"AllowanceAboveHundred", R"("allowance": {"percent": 101, "year": "calendar"})",
                    "\u201c"
                    "allowance\u201d is not an object with a \u201cpercent\u201d from 0 to 100",
                    [](const loan::Plan& p) {
                        // The allowance goes as a whole, its valid "year" too, because a year
                        // without a percentage allows nothing to be worked out.
                        EXPECT_FALSE(p.allowance);
                    }},
        BadTermCase{"AllowanceANumber", R"("allowance": 5)",
                    "\u201c"
                    "allowance\u201d is not an object with a \u201cpercent\u201d from 0 to 100"},
        BadTermCase{"AllowanceYearOther", R"("allowance": {"percent": 5, "year": "fiscal"})",
                    "the \u201cyear\u201d of \u201c"
                    "allowance\u201d is neither \u201c"
                    "calendar\u201d nor \u201c"
                    "contract\u201d"},
        BadTermCase{"RangeBackwards", R"("interestOnly": [{"from": 12, "to": 1}, {"from": 13, "to": 14}])",
                    "the \u201cto\u201d of range 1 of \u201cinterestOnly\u201d is not a month from its \u201c"
                    "from\u201d to 32,767",
                    [](const loan::Plan& p) {
                        // The range from 12 to 1 is dropped and not turned round. The valid range
                        // after it moves up to index 0, while the message keeps counting by the
                        // place in the file.
                        ASSERT_EQ(p.interestOnly.size(), 1u);
                        EXPECT_EQ(p.interestOnly[0].months(), (loan::MonthRange{13, 14}));
                    }},
        BadTermCase{"RangeFromZero", R"("holidays": [{"from": 0, "to": 3}])",
                    "the \u201c"
                    "from\u201d of range 1 of \u201cholidays\u201d is not a month from 1 to 32,767"},
        BadTermCase{"RangeWithoutTo", R"("holidays": [{"from": 3}])",
                    "range 1 of \u201cholidays\u201d is not an object with \u201c"
                    "from\u201d and \u201cto\u201d"},
        BadTermCase{"RangesNotAList", R"("holidays": {"from": 3, "to": 4})",
                    "\u201cholidays\u201d is not a list of ranges of months"},
        // A holiday inside interest-only months: the holiday goes, the interest-only months stay.
        BadTermCase{
            "HolidayOverlapsInterestOnly",
            R"("interestOnly": [{"from": 1, "to": 12}], "holidays": [{"from": 12, "to": 14}, {"from": 37, "to": 39}])",
            "range 1 of \u201cholidays\u201d (months 12 to 14) overlaps range 1 of "
            "\u201cinterestOnly\u201d (months 1 to 12), and a month can be in one range only",
            [](const loan::Plan& p) {
                // Month 12 is in both ranges, as both ends of a range count. The interest-only
                // range stays and the holiday is the one refused.
                ASSERT_EQ(p.interestOnly.size(), 1u);
                ASSERT_EQ(p.holidays.size(), 1u);
                // Months 37 to 39 touch no other range, so one refused holiday does not take the
                // others with it.
                EXPECT_EQ(p.holidays[0].months(), (loan::MonthRange{37, 39}));
            }},
        BadTermCase{"TwoHolidaysOverlap", R"("holidays": [{"from": 37, "to": 39}, {"from": 30, "to": 37}])",
                    "range 2 of \u201cholidays\u201d (months 30 to 37) overlaps range 1 of "
                    "\u201cholidays\u201d (months 37 to 39), and a month can be in one range only",
                    [](const loan::Plan& p) {
                        // Both ranges hold month 37. The place in the list decides and not the
                        // earlier month: 37 to 39 comes first in the file, so 30 to 37 is the one
                        // reported as overlapping.
                        EXPECT_EQ(p.holidays.size(), 1u);
                    }},
        BadTermCase{"FeeBelowZero", R"("fees": [{"month": 0, "amount": -1}, {"month": 1, "amount": 9}])",
                    "the \u201c"
                    "amount\u201d of fee 1 is not a number from 0 on",
                    [](const loan::Plan& p) {
                        ASSERT_EQ(p.fees.size(), 1u);
                        // The month tells which of the two fees was kept: the one of month 0 had
                        // the negative amount.
                        EXPECT_EQ(p.fees[0].month, 1);
                    }},
        BadTermCase{"FeeMonthBelowZero", R"("fees": [{"month": -1, "amount": 10}])",
                    "the \u201cmonth\u201d of fee 1 is not a month from 0 to 32,767"},
        BadTermCase{"FeeWithoutAmount", R"("fees": [{"month": 3}])",
                    "fee 1 is not an object with a \u201cmonth\u201d and an \u201c"
                    "amount\u201d"},
        BadTermCase{"KeepOther", R"("rates": [{"fromMonth": 121, "rate": 4, "keep": "rate"}])",
                    "the \u201ckeep\u201d of rate change 1 is none of \u201cterm\u201d, \u201c"
                    "end\u201d and \u201cpayment\u201d",
                    [](const loan::Plan& p) {
                        // The whole change goes, not just its "keep". Rate 4 without the rule the
                        // file tried to name would give a payment nobody entered.
                        EXPECT_TRUE(p.rates.empty());
                    }},
        BadTermCase{"ChangeRepaymentRateAboveHundred",
                    R"("rates": [{"fromMonth": 121, "rate": 4, "repaymentRate": 120}])",
                    "the \u201crepaymentRate\u201d of rate change 1 is not a number from 0 to 100"},
        BadTermCase{"ChangeNamesPaymentAndKeep",
                    R"("rates": [{"fromMonth": 121, "rate": 4, "payment": 900, "keep": "end"},
                                 {"fromMonth": 181, "rate": 3}])",
                    "rate change 1 names more than one of \u201cpayment\u201d, \u201crepaymentRate\u201d and "
                    "\u201ckeep\u201d",
                    [](const loan::Plan& p) {
                        // A fixed payment of 900 and "keep" both decide the new payment. Neither
                        // is preferred, so the change is refused and only the one of month 181
                        // remains.
                        ASSERT_EQ(p.rates.size(), 1u);
                        EXPECT_EQ(p.rates[0].fromMonth, 181);
                    }},
        // The rate is fixed up to month 120: a change in month 120 is refused, one in 121 is the follow-up
        // rate.
        BadTermCase{
            "ChangeWithinTheFixedRate",
            R"("fixedUntil": 120, "rates": [{"fromMonth": 120, "rate": 4}, {"fromMonth": 121, "rate": 3}])",
            "the rate change of month 120 falls within \u201c"
            "fixedUntil\u201d, month 120",
            [](const loan::Plan& p) {
                // Where the two disagree, the fixed period stands and the rate change gives way.
                EXPECT_EQ(p.fixedUntil, 120);
                ASSERT_EQ(p.rates.size(), 1u);
                // With the rate fixed until month 120, that month still belongs to the fixed
                // period, so 120 + 1 = 121 is the first month a change may name.
                EXPECT_EQ(p.rates[0].fromMonth, 121);
            }},
        BadTermCase{"StatementBelowZero", R"("statements": {"120": -5, "60": 1000})",
                    "the statement of month 120 is not an amount from 0 on, nor an object with a \u201c"
                    "balance\u201d that is one",
                    [](const loan::Plan& p) {
                        ASSERT_EQ(p.statements.size(), 1u);
                        // The count alone would not tell which statement survived, so the month is
                        // looked up: 60 had the valid balance.
                        EXPECT_EQ(p.statements.count(60), 1u);
                    }},
        BadTermCase{"StatementWithoutBalance", R"("statements": {"120": {"follow": false}})",
                    "the statement of month 120 is not an amount from 0 on, nor an object with a \u201c"
                    "balance\u201d that is one"},
        BadTermCase{"StatementFollowNotABoolean", R"("statements": {"120": {"balance": 5, "follow": "no"}})",
                    "the \u201c"
                    "follow\u201d of the statement of month 120 is neither true nor false"},
        BadTermCase{
            "StatementMonthZero", R"("statements": {"0": 5})",
            "the month \u201c0\u201d of \u201cstatements\u201d is not a month from 1 to 32,767 written in "
            "plain digits"},
        BadTermCase{"PaidBelowZero", R"("paid": {"5": -600, "6": 0})",
                    "the payment made in month 5 is not an amount from 0 on",
                    [](const loan::Plan& p) {
                        // Month 5 must have no entry at all. An entry of 0 would say that nothing
                        // was paid that month.
                        EXPECT_EQ(p.paid, (std::map<int, double>{{6, 0.0}}));
                    }},
        BadTermCase{"PaidNotAnObject", R"("paid": [600])", "\u201cpaid\u201d is not an object of months"}),
    [](const ::testing::TestParamInfo<BadTermCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace quillmere::test
