// A property's repayment plan on plain data: its extras in the months Expand
// appends, the lower payment after an extra, and plans.json read and written.

#include "common/cellvalue.h"
#include "common/error.h"
#include "loan/loancommands.h"
#include "loan/plansfile.h"
#include "loanrows.h"
#include "randomloans.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>

namespace quillmere::test {
namespace {

// The sample list's first property with 5,000 kept for month 12, expanded over a
// schedule without month rows: the kept extra is applied in the month it names.
TEST(PlanExtras, AreAppliedInTheMonthsExpandAppends)
{
    loan::Plan plan;
    plan.extras[12] = QStringLiteral("5,000.00");
    const loan::Schedule schedule =
        loan::computeSchedule(propertyRow("Harbour View Flat", "185000", "4.2", "25", "997.04"), 1, {}, plan);
    ASSERT_FALSE(schedule.failure);
    ASSERT_EQ(schedule.months.size(), 300u);
    EXPECT_EQ(monthTexts(schedule.months[11]),
              (QStringList{"12", "181,087.06", "633.80", "5,363.24", "997.04"}));
    EXPECT_EQ(FormatAmount(schedule.months[11].extra), QStringLiteral("5,000.00"));
    EXPECT_EQ(totalTexts(schedule.totals),
              (QStringList{"105,732.40", "180,000.00", "290,732.40", "5,000.00"}));

    // Without a plan, Expand gives the figures it always gave.
    const loan::Schedule plain =
        loan::computeSchedule(propertyRow("Harbour View Flat", "185000", "4.2", "25", "997.04"), 1, {});
    EXPECT_EQ(plain.totals.extra, 0.0);
    EXPECT_EQ(monthTexts(plain.months[11]), (QStringList{"12", "181,087.06", "633.80", "363.24", "997.04"}));
}

// A month on screen takes the extra of its cell, not one the plan keeps for it.
TEST(PlanExtras, TheCellOfAMonthOnScreenWins)
{
    loan::Plan plan;
    plan.extras[2] = QStringLiteral("100");
    plan.extras[5] = QStringLiteral("200");
    QList<QString> extras(3);
    extras[2] = QStringLiteral("300");
    const loan::Schedule schedule =
        loan::computeSchedule(propertyRow("A", "100000", "6", "1", "8,606.64"), 4, extras, plan);
    EXPECT_EQ(schedule.months[1].extra, 0.0);
    EXPECT_EQ(schedule.months[2].extra, 300.0);
    EXPECT_EQ(schedule.months[4].extra, 200.0);
    EXPECT_EQ(schedule.totals.extra, 500.0);
}

// 100,000 at 6 % over a year, 20,000 extra in month 3: the payment of months 4 to
// 11 is the level payment of what is owed then over the nine months left.
TEST(LowerPayment, RepaysTheBalanceOverTheMonthsLeft)
{
    loan::Plan plan;
    plan.afterExtra = loan::AfterExtra::LowerPayment;
    QList<QString> extras(12);
    extras[2] = QStringLiteral("20000");
    const loan::Schedule schedule =
        loan::computeSchedule(propertyRow("A", "100000", "6", "1", "8,606.64"), 13, extras, plan);
    ASSERT_FALSE(schedule.failure);
    ASSERT_EQ(schedule.months.size(), 12u);
    for (int m = 0; m < 3; ++m)
        EXPECT_EQ(FormatAmount(schedule.months[m].payment), QStringLiteral("8,606.64")) << "month " << m + 1;
    EXPECT_EQ(FormatAmount(schedule.months[3].balance), QStringLiteral("55,558.28"));
    for (int m = 3; m < 11; ++m)
        EXPECT_EQ(FormatAmount(schedule.months[m].payment), QStringLiteral("6,328.50")) << "month " << m + 1;
    EXPECT_EQ(monthTexts(schedule.months[11]),
              (QStringList{"12", "6,296.99", "31.48", "6,296.99", "6,328.47"}));
    EXPECT_EQ(totalTexts(schedule.totals), (QStringList{"2,776.39", "80,000.00", "102,776.39", "20,000.00"}));
}

// The level payment against figures worked out by hand, and the rounding to cents.
TEST(LowerPayment, LevelPaymentAndCents)
{
    EXPECT_EQ(FormatAmount(loan::levelPayment(55558.28, 0.005, 9)), QStringLiteral("6,328.50"));
    EXPECT_EQ(loan::levelPayment(900.0, 0.0, 9), 100.0); // without interest: balance / months left
    EXPECT_EQ(loan::roundToCents(0.125), 0.13);          // an exact half cent goes away from zero
    EXPECT_EQ(loan::roundToCents(-0.125), -0.13);
    EXPECT_EQ(loan::roundToCents(1.005), 1.0); // 1.005 is 1.00499999... in binary
    EXPECT_EQ(loan::roundToCents(6328.4999), 6328.5);
}

// For random loans and extras in both modes: the loan ends at or before its
// term, the totals reconcile with the months and the loan, and the same inputs
// give the same schedule again.
TEST(PlanProperty, EveryLoanEndsWithItsTermAndItsTotalsReconcile)
{
    RandomLoans loans(20261218);
    const LoanRanges ranges{1000, 2000000, 15, 40, true};
    for (int i = 0; i < 300; ++i) {
        const RandomLoan loan = loans.next(ranges);
        const PropertyRow first = propertyRow("A", QByteArray::number(loan.amount, 'f', 2).constData(),
                                              QByteArray::number(loan.rate, 'f', 2).constData(),
                                              QByteArray::number(loan.years, 'f', 3).constData(), "");
        PropertyRow withPayment = first;
        withPayment.field(InfoCol::Payment) = FormatAmount(loan::monthlyPayment(first));
        loan::Plan plan;
        plan.afterExtra = i % 2 ? loan::AfterExtra::LowerPayment : loan::AfterExtra::ShorterTerm;
        const int term = static_cast<int>(loan::roundHalfToEven(loan.years * 12));
        for (int e = loans.pick(0, 4); e > 0; --e)
            plan.extras[loans.pick(1, term)] = FormatAmount(loans.uniform(1, loan.amount / 3));
        const loan::Schedule schedule = loan::computeSchedule(withPayment, 1, {}, plan);
        ASSERT_FALSE(schedule.failure) << i;
        const int paidOff = static_cast<int>(schedule.months.size());
        ASSERT_LE(paidOff, term) << i;
        EXPECT_EQ(schedule.balanceAfter, 0.0) << i;
        double interest = 0, capital = 0, extra = 0;
        for (const loan::MonthFigures& month : schedule.months) {
            interest += month.interest;
            capital += month.capital;
            extra += month.extra;
            ASSERT_GE(month.payment, 0.0) << i << " month " << month.month;
        }
        EXPECT_NEAR(capital, loan.amount, 1e-6 * loan.amount) << i;
        EXPECT_NEAR(schedule.totals.extra, extra, 1e-6 * loan.amount) << i;
        EXPECT_NEAR(schedule.totals.interest, interest, 1e-6 * loan.amount) << i;
        EXPECT_NEAR(schedule.totals.payments, schedule.totals.interest + capital, 1e-6 * loan.amount) << i;
        const loan::Schedule again = loan::computeSchedule(withPayment, 1, {}, plan);
        ASSERT_EQ(again.months.size(), schedule.months.size());
        EXPECT_EQ(again.totals.payments, schedule.totals.payments);
    }
}

TEST(PlanExtras, BelowZeroAreRefusedNamingTheMonth)
{
    loan::Plan plan;
    plan.extras[7] = QStringLiteral("-50000");
    EXPECT_THROW(
        {
            try {
                loan::computeSchedule(propertyRow("A", "100000", "6", "1", "8,606.64"), 1, {}, plan);
            } catch (const CellValueError& error) {
                EXPECT_EQ(error.message(),
                          QStringLiteral("The \u201cExtra\u201d of month 7 is \u201c-50000\u201d: "
                                         "an extra repayment cannot be below 0."));
                throw;
            }
        },
        CellValueError);
    QList<QString> extras(3);
    extras[1] = QStringLiteral("-1");
    EXPECT_THROW(loan::computeSchedule(propertyRow("A", "100000", "6", "1", "8,606.64"), 4, extras),
                 CellValueError);
}

// --- plans.json ------------------------------------------------------------------------

TEST(PlansFile, RoundTripsRepeatedNamesUnknownFieldsAndTexts)
{
    const QByteArray file = R"({"version": 3, "plans": [
        {"property": "Harbour View Flat", "afterExtra": "shorterTerm", "extras": {"12": 5000, "24": 5000.5},
         "startMonth": "2027-01", "notes": [{"month": 13, "rate": 4.5}]},
        {"property": "Flat", "afterExtra": "lowerPayment", "extras": {"3": "soon"}},
        {"property": "Flat", "extras": {"1": 0.125}}]})";
    const loan::PlansRead read = loan::readPlans(file, QStringLiteral("plans.json"));
    ASSERT_TRUE(read.ok()) << read.fault.toStdString();
    ASSERT_EQ(read.plans.size(), 3u);
    EXPECT_EQ(read.plans[0].plan.extras.at(12), QStringLiteral("5,000.00"));
    EXPECT_EQ(read.plans[0].plan.extras.at(24), QStringLiteral("5,000.50"));
    EXPECT_EQ(read.plans[0].plan.otherFields.value("startMonth").toString(), QStringLiteral("2027-01"));
    EXPECT_EQ(read.plans[1].plan.afterExtra, loan::AfterExtra::LowerPayment);
    EXPECT_EQ(read.plans[1].plan.extras.at(3), QStringLiteral("soon"));
    EXPECT_EQ(read.plans[2].plan.afterExtra, loan::AfterExtra::ShorterTerm); // missing: a shorter term
    EXPECT_EQ(read.plans[2].plan.extras.at(1), QStringLiteral("0.125"));     // every digit kept

    const QByteArray written = loan::writePlans(read.plans);
    const QJsonObject first = QJsonDocument::fromJson(written)["plans"][0].toObject();
    EXPECT_EQ(first["extras"]["24"].toDouble(), 5000.5); // a plain number, whatever the locale
    EXPECT_EQ(first["notes"][0]["rate"].toDouble(), 4.5);
    const loan::PlansRead again = loan::readPlans(written, QStringLiteral("plans.json"));
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.plans, read.plans);
    EXPECT_EQ(loan::writePlans({}), QByteArray("{\n    \"plans\": [\n    ]\n}\n"));

    // The n-th plan of a name is the n-th property's of that name.
    const QList<QString> names = {"Flat", "Harbour View Flat", "Other", "Flat", "Flat"};
    const auto matched = loan::matchPlans(
        names.size(), [&names](qsizetype i) { return names[i]; }, read.plans);
    ASSERT_EQ(matched.size(), 3u); // "Other" has no plan, nor has the third "Flat"
    EXPECT_EQ(matched[0].first, 0);
    EXPECT_EQ(matched[0].second, read.plans[1].plan);
    EXPECT_EQ(matched[1].first, 1);
    EXPECT_EQ(matched[1].second, read.plans[0].plan);
    EXPECT_EQ(matched[2].first, 3);
    EXPECT_EQ(matched[2].second, read.plans[2].plan);
}

// A rate change's fields that the program does not read come back on saving, with
// its own change, whatever order the file holds the changes in.
struct RateFieldsCase {
    const char* name;
    const char* rates;   // the "rates" of a plan as the file holds them
    const char* written; // as writing them back gives them
};

void PrintTo(const RateFieldsCase& c, std::ostream* os)
{
    *os << c.name;
}

class RateFieldsTest : public ::testing::TestWithParam<RateFieldsCase> {};

TEST_P(RateFieldsTest, UnknownFieldsOfAChangeAreKept)
{
    const RateFieldsCase& c = GetParam();
    const QByteArray file = QByteArray(R"({"plans": [{"property": "A", "rates": )") + c.rates + "}]}";
    const loan::PlansRead read = loan::readPlans(file, QStringLiteral("plans.json"));
    ASSERT_EQ(read.plans.size(), 1u) << read.fault.toStdString();
    const QJsonArray written =
        QJsonDocument::fromJson(loan::writePlans(read.plans))["plans"][0]["rates"].toArray();
    const QJsonArray expected = QJsonDocument::fromJson(c.written).array();
    EXPECT_EQ(written, expected) << QJsonDocument(written).toJson().toStdString();
    const loan::PlansRead again = loan::readPlans(loan::writePlans(read.plans), QStringLiteral("plans.json"));
    EXPECT_EQ(again.plans, read.plans);
}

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
    std::size_t plansRead;
    const char* fault; // after "...could not be read whole: " up to ". The plans"
};

void PrintTo(const BadPlansCase& c, std::ostream* os)
{
    *os << c.name;
}

class BadPlansTest : public ::testing::TestWithParam<BadPlansCase> {};

TEST_P(BadPlansTest, NamesTheFileAndThePlaceAndKeepsWhatCouldBeRead)
{
    const BadPlansCase& c = GetParam();
    const loan::PlansRead read = loan::readPlans(c.file, QStringLiteral("/home/a/plans.json"));
    EXPECT_EQ(read.plans.size(), c.plansRead);
    EXPECT_EQ(
        read.fault.toStdString(),
        QStringLiteral("The repayment plans in /home/a/plans.json could not be read whole: %1. The plans "
                       "that could be read are used; Save asks before it replaces the file.")
            .arg(QString::fromUtf8(c.fault))
            .toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadPlansTest,
    ::testing::Values(
        BadPlansCase{"NotJson", "{\"plans\": [\n  {\"property\": \"A\",}\n]}", 0,
                     "object is missing after a comma at line 2, column 21"},
        BadPlansCase{"NoList", "{\"plan\": []}", 0, "it holds no list \u201cplans\u201d"},
        BadPlansCase{
            "MonthOutOfRange", R"({"plans": [{"property": "A", "extras": {"32768": 1}}, {"property": "B"}]})",
            1, "plan 1: the month \u201c32768\u201d of \u201cextras\u201d is not a month from 1 to 32,767"},
        BadPlansCase{"MonthZero", R"({"plans": [{"property": "A", "extras": {"0": 1}}]})", 0,
                     "plan 1: the month \u201c0\u201d of \u201cextras\u201d is not a month from 1 to 32,767"},
        BadPlansCase{"WrongAmount",
                     R"({"plans": [{"property": "B"}, {"property": "A", "extras": {"2": [1]}}]})", 1,
                     "plan 2: the extra of month 2 is neither a number nor a text"},
        BadPlansCase{
            "WrongChoice", R"({"plans": [{"property": "A", "afterExtra": "later"}]})", 0,
            "plan 1: \u201cafterExtra\u201d is neither \u201cshorterTerm\u201d nor \u201clowerPayment\u201d"},
        BadPlansCase{"NameNotText", R"({"plans": [{"property": 7}]})", 0,
                     "plan 1: \u201cproperty\u201d is not a text"},
        BadPlansCase{"NoName", R"({"plans": [{"extras": {}}]})", 0,
                     "plan 1: it names no \u201cproperty\u201d"},
        BadPlansCase{"PlanNotObject", R"({"plans": [3]})", 0, "plan 1 is not an object"}),
    [](const ::testing::TestParamInfo<BadPlansCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace quillmere::test
