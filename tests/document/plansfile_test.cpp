// plans.json read and written: the extras, what follows an extra, the start
// month and the rate changes, the fields the program does not read, what a file
// that cannot be read whole says, and the plans given to the list's properties.

#include "document/plansfile.h"
#include "loan/loanmath.h"
#include "loan/loanrows.h"
#include "loan/plan.h"
#include "support/coresupport.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace quillmere::test {
namespace {

// A payment left out stays nullopt, which means that the change sets no payment of its own. That
// is not the same as a payment of 0, so expected values must leave it out wherever the file's
// change holds no "payment".
loan::RateChange change(int fromMonth, double rate, std::optional<double> payment = std::nullopt)
{
    return {fromMonth, rate, payment};
}

// One file goes through readPlans, writePlans and readPlans again, and the plans of the first read
// are then given to matchPlans. The checks find plans by their index in the file, so adding or
// moving a plan in the text means changing the indexes down to the end of the test.
TEST(PlansFile, RoundTripsRepeatedNamesUnknownFieldsAndTexts)
{
    // "startMonth" and "notes" are not the fields that hold a start month and rate changes, which
    // are "start" and "rates". They stand for unknown fields and must be carried along without a
    // fault. The two plans named "Flat" are there for the matching at the end.
    const QByteArray file = R"({"version": 3, "plans": [
        {"property": "Harbour View Flat", "afterExtra": "shorterTerm", "extras": {"12": 5000, "24": 5000.5},
         "startMonth": "2027-01", "notes": [{"month": 13, "rate": 4.5}]},
        {"property": "Flat", "afterExtra": "lowerPayment", "extras": {"3": "soon"}},
        {"property": "Flat", "extras": {"1": 0.125}}]})";
    const PlansRead read = readPlans(file, QStringLiteral("plans.json"));
    // The ASSERT forms end the test here on a failure, with the fault printed, before the lines
    // below index into plans that may not have been read.
    ASSERT_TRUE(read.ok()) << read.fault.toStdString();
    ASSERT_EQ(read.plans.size(), 3u);
    // A number is that number, shown as an amount.
    EXPECT_EQ(read.plans[0].plan.extras.at(12), (loan::Extra{5000.0, QStringLiteral("5,000.00")}));
    // The shown text is filled up to two decimals, so 5000.5 becomes "5,000.50", but it is not cut
    // to two: 0.125 in the third plan keeps its third decimal.
    EXPECT_EQ(read.plans[0].plan.extras.at(24), (loan::Extra{5000.5, QStringLiteral("5,000.50")}));
    EXPECT_EQ(read.plans[0].plan.otherFields.value("startMonth").toString(), QStringLiteral("2027-01"));
    EXPECT_EQ(read.plans[1].plan.afterExtra, loan::AfterExtra::LowerPayment);
    // A text that is no number is no fault of the file, as read.ok() above requires. The extra
    // then has no value but keeps its text, and the same text is written back further down.
    EXPECT_EQ(read.plans[1].plan.extras.at(3), (loan::Extra{std::nullopt, QStringLiteral("soon")}));
    EXPECT_EQ(read.plans[2].plan.afterExtra, loan::AfterExtra::ShorterTerm); // missing: a shorter term
    EXPECT_EQ(read.plans[2].plan.extras.at(1), (loan::Extra{0.125, QStringLiteral("0.125")})); // every digit

    const QByteArray written = writePlans(read.plans);
    // The output is parsed, not compared as text, so layout and field order do not matter here. A
    // field that is missing reads as 0 or as an empty text, which makes the expectation fail
    // instead of stopping the program.
    const QJsonObject first = QJsonDocument::fromJson(written)["plans"][0].toObject();
    EXPECT_EQ(first["extras"]["24"].toDouble(), 5000.5); // a plain number, whatever the locale
    EXPECT_EQ(first["notes"][0]["rate"].toDouble(), 4.5);
    EXPECT_EQ(QJsonDocument::fromJson(written)["plans"][1]["extras"]["3"].toString(), QStringLiteral("soon"));
    const PlansRead again = readPlans(written, QStringLiteral("plans.json"));
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.plans, read.plans);
    // This check is exact to the byte. With no plans the list is still written, because a file
    // without "plans" is one that readPlans reports as holding no list.
    EXPECT_EQ(writePlans({}), QByteArray("{\n    \"plans\": [\n    ]\n}\n"));

    // The n-th plan of a name is the n-th property's of that name.
    const QList<QString> names = {"Flat", "Harbour View Flat", "Other", "Flat", "Flat"};
    // matchPlans knows the properties only as a count and a function that gives the name at an
    // index. Its pairs hold the property's index and the plan, in property order: property 0 takes
    // plan 1, property 1 takes plan 0 and property 3 takes plan 2, which leaves no "Flat" plan for
    // property 4.
    const auto matched = matchPlans(
        names.size(), [&names](qsizetype i) { return names[i]; }, read.plans);
    ASSERT_EQ(matched.size(), 3u); // "Other" has no plan, nor has the third "Flat"
    EXPECT_EQ(matched[0].first, 0);
    EXPECT_EQ(matched[0].second, read.plans[1].plan);
    EXPECT_EQ(matched[1].first, 1);
    EXPECT_EQ(matched[1].second, read.plans[0].plan);
    EXPECT_EQ(matched[2].first, 3);
    EXPECT_EQ(matched[2].second, read.plans[2].plan);
}

// An extra as the user typed it is written as the number it holds, in plain
// form whatever the locale ("1.000,50" in German is 1000.5), and reads back as
// that number shown as an amount.
TEST(PlansFile, ATypedExtraIsWrittenAsItsNumber)
{
    loan::Plan plan;
    QByteArray written;
    {
        // The block limits the German locale to typing and writing. Typing needs it to take the
        // comma as the decimal sign, and writing must happen under it to show that the locale does
        // not reach the file. The reading below runs after the block has ended.
        const ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
        plan.extras[1] = loan::Extra::typed(QStringLiteral("1.000,50"));
        plan.extras[2] = loan::Extra::typed(QStringLiteral("2,5"));
        written = writePlans({{QStringLiteral("A"), plan}});
    }
    const QJsonObject extras = QJsonDocument::fromJson(written)["plans"][0]["extras"].toObject();
    // The kind of the JSON value matters as well as its amount: an extra whose text holds no
    // number is written as a string, as "soon" is in the test above, and a typed amount must not
    // end up that way.
    EXPECT_TRUE(extras["1"].isDouble());
    EXPECT_EQ(extras["1"].toDouble(), 1000.5);
    EXPECT_EQ(extras["2"].toDouble(), 2.5);
    const PlansRead read = readPlans(written, QStringLiteral("plans.json"));
    ASSERT_TRUE(read.ok()) << read.fault.toStdString();
    ASSERT_EQ(read.plans.size(), 1u);
    // The typed text does not survive the file. "1.000,50" comes back as "1,000.50", so the plan
    // that was read is checked field by field and not compared with the one that was written.
    EXPECT_EQ(read.plans[0].plan.extras.at(1), (loan::Extra{1000.5, QStringLiteral("1,000.50")}));
    EXPECT_EQ(read.plans[0].plan.extras.at(2), (loan::Extra{2.5, QStringLiteral("2.50")}));
}

// An empty text is an Extra cell left empty: no extra, which Expand runs past;
// a plan of nothing else is no plan, and no property gets it.
TEST(PlansFile, AnEmptyExtraIsNoExtra)
{
    // Plan A has an empty extra beside a real one, so that only month 3 may go. Plan B has nothing
    // but an empty extra, so that nothing is left of it.
    const PlansRead read = readPlans(R"({"plans": [{"property": "A", "extras": {"3": "", "4": 10}},
        {"property": "B", "extras": {"2": ""}}]})",
                                     QStringLiteral("plans.json"));
    ASSERT_TRUE(read.ok()) << read.fault.toStdString();
    // The reader still lists plan B although it is empty. It is matchPlans that passes it over, so
    // code that walks read.plans itself has to expect empty plans.
    ASSERT_EQ(read.plans.size(), 2u);
    EXPECT_EQ(read.plans[0].plan.extras.count(3), 0u);
    EXPECT_EQ(read.plans[0].plan.extras.at(4), (loan::Extra{10.0, QStringLiteral("10.00")}));
    EXPECT_TRUE(read.plans[1].plan.isEmpty());
    const QList<QString> names = {"A", "B"};
    const auto matched = matchPlans(
        names.size(), [&names](qsizetype i) { return names[i]; }, read.plans);
    // The list does have a property "B", so the single match comes from its plan being empty and
    // not from a name that was not found.
    ASSERT_EQ(matched.size(), 1u);
    EXPECT_EQ(matched[0].first, 0);
}

// A rate change's fields that the program does not read come back on saving, with
// its own change, whatever order the file holds the changes in.
struct RateFieldsCase {
    // This also becomes the last part of the test's name through the function at the end of the
    // suite. GoogleTest accepts only letters, digits and underscores there, and two cases of one
    // suite cannot share a name.
    const char* name;
    const char* rates;   // the "rates" of a plan as the file holds them
    const char* written; // as writing them back gives them
};

// GoogleTest finds this function through the namespace of the type, so it has to stay in the same
// namespace as the struct. A failing case is then reported by its name and not by the bytes of its
// pointers.
void PrintTo(const RateFieldsCase& c, std::ostream* os)
{
    *os << c.name;
}

// The fixture holds no state. TEST_P and the instantiation need it as the class that carries the
// parameter type.
class RateFieldsTest : public ::testing::TestWithParam<RateFieldsCase> {};

TEST_P(RateFieldsTest, UnknownFieldsOfAChangeAreKept)
{
    const RateFieldsCase& c = GetParam();
    // The raw string stops right after "rates": and the "}]}" closes the plan, the list and the
    // file, so a case must give one complete JSON value. The first part is made a QByteArray
    // because two plain literals cannot be joined with a plus sign.
    const QByteArray file = QByteArray(R"({"plans": [{"property": "A", "rates": )") + c.rates + "}]}";
    const PlansRead read = readPlans(file, QStringLiteral("plans.json"));
    // Only the number of plans is required here, not read.ok(), because the case with two changes
    // for one month does give a fault while its plan is still read.
    ASSERT_EQ(read.plans.size(), 1u) << read.fault.toStdString();
    const QJsonArray written = QJsonDocument::fromJson(writePlans(read.plans))["plans"][0]["rates"].toArray();
    // The expected text is parsed too, so its spacing and the order of fields inside a change are
    // free. The order of the changes in the list is compared and has to be by month.
    const QJsonArray expected = QJsonDocument::fromJson(c.written).array();
    EXPECT_EQ(written, expected) << QJsonDocument(written).toJson().toStdString();
    // What was written must be stable: by now the changes are sorted and a doubled month is gone,
    // and reading that must give the same plans as the user's own file did.
    const PlansRead again = readPlans(writePlans(read.plans), QStringLiteral("plans.json"));
    EXPECT_EQ(again.plans, read.plans);
}

// In the third case the tags must follow their months through the sorting: "b" moves from first to
// last with month 241, and month 181, which had no tag, must not pick one up. In the fourth the
// later change replaces the earlier one whole, so "only": 1 goes with it and is not merged into
// the change that stays.
INSTANTIATE_TEST_SUITE_P(
    Files, RateFieldsTest,
    ::testing::Values(
        RateFieldsCase{"ANoteBesideTheRate",
                       R"([{"fromMonth": 121, "rate": 5.5, "note": "fixed rate ends"}])",
                       R"([{"fromMonth": 121, "rate": 5.5, "note": "fixed rate ends"}])"},
        RateFieldsCase{"NestedFieldsBesideAPayment",
                       R"([{"bank": {"ref": "A-7", "days": [1, 2]}, "fromMonth": 121, "payment": 997.04,
                            "rate": 5.5, "confirmed": true}])",
                       R"([{"bank": {"ref": "A-7", "days": [1, 2]}, "confirmed": true, "fromMonth": 121,
                            "payment": 997.04, "rate": 5.5}])"},
        RateFieldsCase{
            "ChangesOutOfOrderKeepTheirOwnFields",
            R"([{"fromMonth": 241, "rate": 6, "tag": "b"}, {"fromMonth": 121, "rate": 5.5, "tag": "a"},
                           {"fromMonth": 181, "rate": 5}])",
            R"([{"fromMonth": 121, "rate": 5.5, "tag": "a"}, {"fromMonth": 181, "rate": 5},
                           {"fromMonth": 241, "rate": 6, "tag": "b"}])"},
        RateFieldsCase{"TwoChangesForOneMonthKeepTheLaterOnesFields",
                       R"([{"fromMonth": 121, "rate": 5, "tag": "first", "only": 1},
                           {"fromMonth": 121, "rate": 5.5, "tag": "second"}])",
                       R"([{"fromMonth": 121, "rate": 5.5, "tag": "second"}])"}),
    [](const ::testing::TestParamInfo<RateFieldsCase>& info) { return std::string(info.param.name); });

struct BadPlansCase {
    const char* name;
    const char* file;
    // A plan that loses a wrong field still counts, while one without a usable name does not: a
    // negative extra in the only plan gives 1, a "property" of 7 gives 0.
    std::size_t plansRead;
    const char* fault; // after "...could not be read whole: " up to ". The plans"
};

void PrintTo(const BadPlansCase& c, std::ostream* os)
{
    *os << c.name;
}

class BadPlansTest : public ::testing::TestWithParam<BadPlansCase> {};

// The message is compared whole, so each case may hold just one fault. A second one would add its
// own text to the message and fail the comparison.
TEST_P(BadPlansTest, NamesTheFileAndThePlaceAndKeepsWhatCouldBeRead)
{
    const BadPlansCase& c = GetParam();
    // readPlans takes the contents as its first argument. The path is only the name put into the
    // message, and no such file has to exist.
    const PlansRead read = readPlans(c.file, QStringLiteral("/home/a/plans.json"));
    EXPECT_EQ(read.plans.size(), c.plansRead);
    // Both sides are turned into std::string so that a failure prints readable text. The expected
    // fault goes through fromUtf8 because it holds curly quotation marks, which are not ASCII.
    EXPECT_EQ(
        read.fault.toStdString(),
        QStringLiteral("The repayment plans in /home/a/plans.json could not be read whole: %1. The plans "
                       "that could be read are used; Save asks before it replaces the file.")
            .arg(QString::fromUtf8(c.fault))
            .toStdString());
}

// A file that is no list of plans, and plans that name no property, are not read;
// a wrong field of a plan is left out of it, and the plan is read.
INSTANTIATE_TEST_SUITE_P(
    Files, BadPlansTest,
    ::testing::Values(
        BadPlansCase{"NotJson", "{\"plans\": [\n  {\"property\": \"A\",}\n]}", 0,
                     "object is missing after a comma at line 2, column 21"},
        BadPlansCase{"NoList", "{\"plan\": []}", 0, "it holds no list \u201cplans\u201d"},
        BadPlansCase{"MonthOutOfRange",
                     R"({"plans": [{"property": "A", "extras": {"32768": 1}}, {"property": "B"}]})", 2,
                     "plan 1: the month \u201c32768\u201d of \u201cextras\u201d is not a month from 1 to "
                     "32,767 written in plain digits"},
        BadPlansCase{"MonthZero", R"({"plans": [{"property": "A", "extras": {"0": 1}}]})", 1,
                     "plan 1: the month \u201c0\u201d of \u201cextras\u201d is not a month from 1 to 32,767 "
                     "written in plain digits"},
        BadPlansCase{"WrongAmount",
                     R"({"plans": [{"property": "B"}, {"property": "A", "extras": {"2": [1]}}]})", 2,
                     "plan 2: the extra of month 2 is neither a number nor a text"},
        BadPlansCase{"AmountBelowZero", R"({"plans": [{"property": "A", "extras": {"2": -500}}]})", 1,
                     "plan 1: the extra of month 2 is -500.00, and an extra repayment cannot be below 0"},
        BadPlansCase{"WrongChoice", R"({"plans": [{"property": "A", "afterExtra": "later"}]})", 1,
                     "plan 1: \u201c"
                     "afterExtra\u201d is neither \u201cshorterTerm\u201d nor \u201clowerPayment\u201d"},
        BadPlansCase{"NameNotText", R"({"plans": [{"property": 7}]})", 0,
                     "plan 1: \u201cproperty\u201d is not a text"},
        BadPlansCase{"NoName", R"({"plans": [{"extras": {}}]})", 0,
                     "plan 1: it names no \u201cproperty\u201d"},
        BadPlansCase{"PlanNotObject", R"({"plans": [3]})", 0, "plan 1 is not an object"}),
    [](const ::testing::TestParamInfo<BadPlansCase>& info) { return std::string(info.param.name); });

// A month is written as a plain number: the forms that would read as the same
// month another way are each named, and none merges with the plain "12".
TEST(PlansFile, AMonthIsAPlainNumberWithoutSignBlankOrLeadingZero)
{
    ScopedLocale locale("en_US");
    // Each key has an amount of its own, so a key that was taken for month 12 would show as a
    // value other than 100. "1e1" is ten as a number and would show as a second entry in extras.
    const PlansRead read = readPlans(
        R"({"plans": [{"property": "A", "extras": {"12": 100, " 12": 200, "012": 300, "+12": 400, "1e1": 5}}]})",
        QStringLiteral("plans.json"));
    ASSERT_EQ(read.plans.size(), 1u);
    const auto& extras = read.plans[0].plan.extras;
    ASSERT_EQ(extras.size(), 1u);
    EXPECT_EQ(extras.at(12), loan::Extra::of(100.0));
    // The message must quote each key as the file has it, with the leading blank of " 12" kept.
    // The user could not find the place from a month already turned into 12.
    for (const char* key : {" 12", "012", "+12", "1e1"})
        EXPECT_TRUE(read.fault.contains(QStringLiteral("the month \u201c%1\u201d").arg(QLatin1String(key))))
            << key << ": " << read.fault.toStdString();
}

// One wrong field goes, with its name; the plan's other fields are read.
TEST(PlansFile, OneWrongFieldLeavesTheRestOfThePlan)
{
    // Two of the fields are wrong in different ways: "start" is out of range, and the first rate
    // change has a negative payment. The fields around them are right and must come through.
    const PlansRead read =
        readPlans(R"({"plans": [{"property": "A", "start": "0000-01", "afterExtra": "lowerPayment",
        "extras": {"3": 50}, "rates": [{"fromMonth": 7, "rate": 4, "payment": -500}, {"fromMonth": 9, "rate": 3}],
        "note": "kept"}]})",
                  QStringLiteral("plans.json"));
    ASSERT_EQ(read.plans.size(), 1u);
    const loan::Plan& plan = read.plans[0].plan;
    // A start month that could not be read leaves the date invalid, the same as in a plan that
    // names none.
    EXPECT_FALSE(plan.start.isValid());
    EXPECT_EQ(plan.afterExtra, loan::AfterExtra::LowerPayment);
    EXPECT_EQ(plan.extras.size(), 1u);
    // The change from month 7 goes as a whole although its rate of 4 is fine. Keeping the rate
    // without the payment would give the user a change that the file does not hold.
    EXPECT_EQ(plan.rates, (std::vector<loan::RateChange>{change(9, 3.0)}));
    EXPECT_EQ(plan.otherFields.value("note").toString(), QStringLiteral("kept"));
    // Both faults share one message, so each is looked for by itself, which leaves open how the
    // two are joined.
    EXPECT_TRUE(read.fault.contains(
        "plan 1: \u201cstart\u201d is not a calendar month from 1900-01 to 2200-12 written as 2025-03"));
    EXPECT_TRUE(read.fault.contains("plan 1: the \u201cpayment\u201d of rate change 1 is -500, and a payment "
                                    "cannot be below 0"))
        << read.fault.toStdString();
}

TEST(PlansFile, TheStartMonthIsFrom1900To2200)
{
    // These are the first and last months allowed and the month just outside each of them, so a
    // limit moved by a single month fails here.
    for (const auto& [text, valid] : {std::pair{"1900-01", true}, std::pair{"2200-12", true},
                                      std::pair{"1899-12", false}, std::pair{"2201-01", false}}) {
        const PlansRead read = readPlans(QStringLiteral(R"({"plans": [{"property": "A", "start": "%1"}]})")
                                             .arg(QLatin1String(text))
                                             .toUtf8(),
                                         QStringLiteral("plans.json"));
        EXPECT_EQ(read.ok(), valid) << text;
    }
}

// Fields of the file's own that the program does not read come back with Save.
TEST(PlansFile, TheFilesOwnUnknownFieldsAreWrittenBack)
{
    // The file's own fields are kept in read.otherFields, apart from the otherFields of each plan.
    // A caller that saves must hand them to writePlans as the second argument, as is done below.
    const PlansRead read = readPlans(
        R"({"version": 2, "author": {"name": "a script"}, "plans": [{"property": "A", "start": "2025-03"}]})",
        QStringLiteral("plans.json"));
    ASSERT_TRUE(read.ok()) << read.fault.toStdString();
    const QJsonObject written = QJsonDocument::fromJson(writePlans(read.plans, read.otherFields)).object();
    EXPECT_EQ(written.value("version").toInt(), 2);
    EXPECT_EQ(written.value("author")["name"].toString(), QStringLiteral("a script"));
    EXPECT_EQ(written.value("plans")[0]["start"].toString(), QStringLiteral("2025-03"));
}

// A file with a fault in each of many plans is told in a few lines.
TEST(PlansFile, ManyFaultsAreToldInAFewLines)
{
    QByteArray file = R"({"plans": [)";
    // The comma goes before each plan but the first, since a trailing one would make the whole
    // text invalid JSON. Month 0 gives one fault for each plan, 1000 in all.
    for (int i = 0; i < 1000; ++i)
        file += QByteArray(i > 0 ? "," : "") + R"({"property": "P", "extras": {"0": 1}})";
    file += "]}";
    const PlansRead read = readPlans(file, QStringLiteral("plans.json"));
    // Each fault costs a plan only its extra, so all 1000 plans are still there. Cutting the
    // message short must not cut the reading short.
    EXPECT_EQ(read.plans.size(), 1000u);
    EXPECT_LT(read.fault.size(), 2000);
    // Eight faults are told in full and the others only counted: 1000 - 8 = 992. Changing how many
    // are told changes this number as well.
    EXPECT_TRUE(read.fault.contains(QStringLiteral("and 992 more"))) << read.fault.toStdString();
}

// The year serves as a mark that tells plans of the same name apart, and any valid start keeps the
// plan from being empty.
loan::Plan startingIn(int year)
{
    loan::Plan plan;
    plan.start = QDate(year, 1, 1);
    return plan;
}

// The plans that go to no property: a name the list does not have, and more
// plans of a name than the list has properties of it, in file order.
TEST(PlansFile, ThePlansThatGoToNoPropertyAreGiven)
{
    // One "Flat" property stands against two "Flat" plans: the first in file order, 2026, gets it
    // and 2027 is left over. "Gone" matches no name either, but its plan is empty, so it must not
    // be reported as left over.
    const std::vector<NamedPlan> plans{{QStringLiteral("Sold Cottage"), startingIn(2025)},
                                       {QStringLiteral("Flat"), startingIn(2026)},
                                       {QStringLiteral("Flat"), startingIn(2027)},
                                       {QStringLiteral("Gone"), {}}};
    const QStringList names{QStringLiteral("Flat"), QStringLiteral("House")};
    std::vector<NamedPlan> unmatched;
    // The last argument is optional, and the other tests leave it out. The plans that found no
    // property are put there with their names, ready to be shown to the user.
    const auto matched = matchPlans(
        names.size(), [&](qsizetype i) { return names[i]; }, plans, &unmatched);
    ASSERT_EQ(matched.size(), 1u);
    EXPECT_EQ(matched[0].second.start, QDate(2026, 1, 1));
    ASSERT_EQ(unmatched.size(), 2u) << "an empty plan is no plan";
    EXPECT_EQ(unmatched[0].property, QStringLiteral("Sold Cottage"));
    EXPECT_EQ(unmatched[1].plan.start, QDate(2027, 1, 1));
}

// --- the start month and the rate changes ---------------------------------------------

TEST(RatesFile, StartAndRateChangesRoundTripInMonthOrder)
{
    // The change from month 241 stands before the one from 121, so the order checked below can
    // only come from sorting.
    const QByteArray file = R"({"plans": [{"property": "Harbour View Flat", "start": "2025-03",
        "rates": [{"fromMonth": 241, "rate": 6}, {"fromMonth": 121, "rate": 5.5, "payment": 997.04}]},
        {"property": "Mill Lane Cottage", "start": "2024-12"}]})";
    const PlansRead read = readPlans(file, QStringLiteral("plans.json"));
    ASSERT_TRUE(read.ok()) << read.fault.toStdString();
    ASSERT_EQ(read.plans.size(), 2u);
    const loan::Plan& plan = read.plans[0].plan;
    EXPECT_EQ(plan.start, QDate(2025, 3, 1));
    ASSERT_EQ(plan.rates.size(), 2u);
    EXPECT_EQ(plan.rates[0], change(121, 5.5, 997.04)) << "sorted by month";
    EXPECT_EQ(plan.rates[1], change(241, 6.0));
    // A field that was read must not stay among the unknown ones as well, or the plan would hold
    // its value twice and an edit could be saved beside the old one.
    EXPECT_TRUE(plan.otherFields.isEmpty());
    // Month 1 is the start month itself, so month n lies n - 1 months later. Month 291 is 290
    // months on, which is 24 years and 2 months: from March 2025 to May 2049.
    EXPECT_EQ(loan::calendarMonth(plan.start, 291), QDate(2049, 5, 1));
    EXPECT_EQ(loan::calendarMonth(read.plans[1].plan.start, 3), QDate(2025, 2, 1)) << "across a year end";

    const QByteArray written = writePlans(read.plans);
    const QJsonObject first = QJsonDocument::fromJson(written)["plans"][0].toObject();
    EXPECT_EQ(first["start"].toString(), QStringLiteral("2025-03"));
    EXPECT_EQ(first["rates"][0]["fromMonth"].toInt(), 121);
    EXPECT_EQ(first["rates"][0]["payment"].toDouble(), 997.04);
    EXPECT_FALSE(first["rates"][1].toObject().contains("payment"));
    EXPECT_FALSE(QJsonDocument::fromJson(written)["plans"][1].toObject().contains("rates"));
    const PlansRead again = readPlans(written, QStringLiteral("plans.json"));
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.plans, read.plans);

    // A plan holding only a start month or a rate change is a plan.
    loan::Plan startOnly;
    // Whether a plan is empty decides if matchPlans gives it to a property at all. If the start
    // month did not count, a plan holding nothing else would be lost without a message.
    startOnly.start = QDate(2025, 3, 1);
    EXPECT_FALSE(startOnly.isEmpty());
    loan::Plan rateOnly;
    rateOnly.rates = {change(2, 1.0)};
    EXPECT_FALSE(rateOnly.isEmpty());
}

// Two changes for one month: the message names the month, the file's later one is
// used, and the rest of the plan is read.
TEST(RatesFile, TwoChangesForOneMonthKeepTheLaterOne)
{
    // Month 9 stands between the two changes for month 5, so the doubled month has to be found
    // even when the two are not neighbours. The 4 % with its payment of 12 replaces the 3 %.
    const PlansRead read = readPlans(
        R"({"plans": [{"property": "A", "extras": {"2": 10}, "rates": [{"fromMonth": 5, "rate": 3},
            {"fromMonth": 9, "rate": 1}, {"fromMonth": 5, "rate": 4, "payment": 12}]}]})",
        QStringLiteral("plans.json"));
    ASSERT_EQ(read.plans.size(), 1u);
    EXPECT_EQ(read.plans[0].plan.rates,
              (std::vector<loan::RateChange>{change(5, 4.0, 12.0), change(9, 1.0)}));
    EXPECT_EQ(read.plans[0].plan.extras.size(), 1u);
    EXPECT_EQ(
        read.fault.toStdString(),
        "The repayment plans in plans.json could not be read whole: plan 1: two rate changes are for "
        "month 5, and the later one is used. The plans that could be read are used; Save asks before it "
        "replaces the file.");
}

struct BadRatesCase {
    const char* name;
    // One field with its value, put at the end of plan "A" behind a comma, so it takes no comma of
    // its own.
    const char* plan;
    const char* fault;
};

void PrintTo(const BadRatesCase& c, std::ostream* os)
{
    *os << c.name;
}

class BadRatesTest : public ::testing::TestWithParam<BadRatesCase> {};

TEST_P(BadRatesTest, AreToldWithThePlaceAndThePlanIsReadWithoutThem)
{
    const BadRatesCase& c = GetParam();
    // A faultless plan "B" comes first, so the message has to say "plan 2", and a place counted
    // from 0 would show. The choice of "lowerPayment" stands ahead of the wrong field and proves
    // that the rest of the plan was kept.
    const QByteArray file =
        QByteArray(R"({"plans": [{"property": "B"}, {"property": "A", "afterExtra": "lowerPayment", )") +
        c.plan + "}]}";
    const PlansRead read = readPlans(file, QStringLiteral("plans.json"));
    ASSERT_EQ(read.plans.size(), 2u);
    EXPECT_EQ(read.plans[1].property, QStringLiteral("A"));
    EXPECT_EQ(read.plans[1].plan.afterExtra, loan::AfterExtra::LowerPayment)
        << "the rest of the plan is read";
    // Each case gives either a start or rates, and what it gives is wrong, so both must be unset
    // whichever case is running.
    EXPECT_FALSE(read.plans[1].plan.start.isValid());
    EXPECT_TRUE(read.plans[1].plan.rates.empty());
    EXPECT_EQ(
        read.fault.toStdString(),
        QStringLiteral("The repayment plans in plans.json could not be read whole: plan 2: %1. The plans "
                       "that could be read are used; Save asks before it replaces the file.")
            .arg(QString::fromUtf8(c.fault))
            .toStdString());
}

// Near misses are refused and not repaired: "2025-03-01" is not cut to its month, 1.5 is not
// rounded, and 32768 is one past the last month. A rate given as the text "5.5" is a fault,
// although an extra may be a text. In the last two cases the rate of 2 is right, yet the change
// goes because of its payment.
INSTANTIATE_TEST_SUITE_P(
    Files, BadRatesTest,
    ::testing::Values(
        BadRatesCase{"StartNotAMonth", R"("start": "2025-13")",
                     "\u201cstart\u201d is not a calendar month from 1900-01 to 2200-12 written as 2025-03"},
        BadRatesCase{"StartADay", R"("start": "2025-03-01")",
                     "\u201cstart\u201d is not a calendar month from 1900-01 to 2200-12 written as 2025-03"},
        BadRatesCase{"StartANumber", R"("start": 2025)",
                     "\u201cstart\u201d is not a calendar month from 1900-01 to 2200-12 written as 2025-03"},
        BadRatesCase{"StartYearZero", R"("start": "0000-01")",
                     "\u201cstart\u201d is not a calendar month from 1900-01 to 2200-12 written as 2025-03"},
        BadRatesCase{"RatesNotAList", R"("rates": {"fromMonth": 1, "rate": 2})",
                     "\u201crates\u201d is not a list of rate changes"},
        BadRatesCase{"ChangeWithoutRate", R"("rates": [{"fromMonth": 1}])",
                     "rate change 1 is not an object with \u201cfromMonth\u201d and \u201crate\u201d"},
        BadRatesCase{"MonthZero", R"("rates": [{"fromMonth": 0, "rate": 2}])",
                     "the \u201cfromMonth\u201d of rate change 1 is not a month from 1 to 32,767"},
        BadRatesCase{"MonthTooLate", R"("rates": [{"fromMonth": 32768, "rate": 2}])",
                     "the \u201cfromMonth\u201d of rate change 1 is not a month from 1 to 32,767"},
        BadRatesCase{"MonthFraction", R"("rates": [{"fromMonth": 1.5, "rate": 2}])",
                     "the \u201cfromMonth\u201d of rate change 1 is not a month from 1 to 32,767"},
        BadRatesCase{"RateAText", R"("rates": [{"fromMonth": 1, "rate": "5.5"}])",
                     "the \u201crate\u201d of rate change 1 is not a number"},
        BadRatesCase{"RateBelowZero", R"("rates": [{"fromMonth": 1, "rate": -0.25}])",
                     "the \u201crate\u201d of rate change 1 is -0.25 %, and a rate cannot be below 0"},
        BadRatesCase{"PaymentAText", R"("rates": [{"fromMonth": 1, "rate": 2, "payment": "x"}])",
                     "the \u201cpayment\u201d of rate change 1 is not a number"},
        BadRatesCase{"PaymentBelowZero", R"("rates": [{"fromMonth": 1, "rate": 2, "payment": -500}])",
                     "the \u201cpayment\u201d of rate change 1 is -500, and a payment cannot be below 0"}),
    [](const ::testing::TestParamInfo<BadRatesCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace quillmere::test
