// The variants kept with a plan in plans.json: every field read and written back
// as it was, fields the program does not read kept at every level, and what is
// wrong left out and named while the rest is read.

#include "document/plansfile.h"
#include "loan/compare.h"
#include "loan/loanrows.h"
#include "loan/plan.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace quillmere::test {
namespace {

using loan::PlanVariant;

TEST(VariantsFile, EveryFieldRoundTripsWithItsUnknownFields)
{
    // The first variant names a single field and the second names them all. The last two exist for
    // their follow-up: together with the "keep" of the second they cover the ways to set the
    // payment after the fixed rate, of which one follow-up can name only one.
    const QByteArray file = R"({"plans": [{"property": "Flat", "extras": {"6": 500},
        "variants": [
          {"name": "10,000 after a year", "extras": {"12": 10000}},
          {"name": "Everything", "amount": 250000, "rate": 3.5, "years": 25, "payment": 1251.56,
           "extras": {}, "recurring": [{"amount": 200, "from": 13, "every": 1, "note": "x"}],
           "afterExtra": "lowerPayment", "fixedUntil": 120,
           "followUp": {"rate": 4.5, "keep": "end", "bank": "B"},
           "forward": {"rate": 6.0, "months": 30, "surcharge": 0.03, "offer": 7},
           "colour": "green"},
          {"name": "Repayment rate", "followUp": {"rate": 4, "repaymentRate": 3}},
          {"name": "Own payment", "followUp": {"rate": 4, "payment": 900}}]}]})";
    const PlansRead read = readPlans(file, QStringLiteral("plans.json"));
    ASSERT_TRUE(read.ok()) << read.fault.toStdString();
    ASSERT_EQ(read.plans.size(), 1u);
    const std::vector<PlanVariant>& variants = read.plans[0].plan.variants;
    ASSERT_EQ(variants.size(), 4u);

    // A field not named is none: the plan's.
    EXPECT_EQ(variants[0].name, QStringLiteral("10,000 after a year"));
    EXPECT_EQ(variants[0].extras, (std::map<int, loan::Extra>{{12, loan::Extra::of(10000)}}));
    // A field left out has to stay unset and not become 0 or a copy of the plan's value, or the
    // variant would stop following the plan when the plan changes.
    EXPECT_FALSE(variants[0].amount || variants[0].rate || variants[0].years || variants[0].payment ||
                 variants[0].recurring || variants[0].afterExtra || variants[0].fixedUntil ||
                 variants[0].followUp || variants[0].forward);

    const PlanVariant& all = variants[1];
    EXPECT_EQ(all.amount, std::optional<double>(250000));
    EXPECT_EQ(all.rate, std::optional<double>(3.5));
    EXPECT_EQ(all.years, std::optional<double>(25));
    EXPECT_EQ(all.payment, std::optional<double>(1251.56));
    // An empty map is a variant without one-off extras, not one that keeps the plan's.
    ASSERT_TRUE(all.extras);
    // The map is there but empty, so it replaces the plan's extra payment of month 6 with none.
    // Had it been read as not named, that payment would apply.
    EXPECT_TRUE(all.extras->empty());
    ASSERT_TRUE(all.recurring);
    ASSERT_EQ(all.recurring->size(), 1u);
    EXPECT_EQ(all.recurring->front().amount, 200.0);
    // Unknown fields are held at the level they stood on: "note" by the recurring payment, "bank"
    // by the follow-up, "offer" by the forward loan and "colour" by the variant itself.
    EXPECT_EQ(all.recurring->front().otherFields.value("note").toString(), QStringLiteral("x"));
    EXPECT_EQ(all.afterExtra, loan::AfterExtra::LowerPayment);
    EXPECT_EQ(all.fixedUntil, std::optional<int>(120));
    ASSERT_TRUE(all.followUp);
    EXPECT_EQ(all.followUp->rate, std::optional<double>(4.5));
    EXPECT_EQ(all.followUp->keep, std::optional<loan::KeepOnChange>(loan::KeepOnChange::End));
    EXPECT_EQ(all.followUp->otherFields.value("bank").toString(), QStringLiteral("B"));
    ASSERT_TRUE(all.forward);
    EXPECT_EQ(all.forward->rate, 6.0);
    EXPECT_EQ(all.forward->months, 30);
    EXPECT_EQ(all.forward->surcharge, 0.03);
    EXPECT_EQ(all.forward->otherFields.value("offer").toInt(), 7);
    EXPECT_EQ(all.otherFields.value("colour").toString(), QStringLiteral("green"));
    EXPECT_EQ(variants[2].followUp->repaymentRate, std::optional<double>(3));
    EXPECT_EQ(variants[3].followUp->payment, std::optional<double>(900));

    const QByteArray written = writePlans(read.plans);
    const QJsonObject first = QJsonDocument::fromJson(written)["plans"][0]["variants"][0].toObject();
    // Only what the variant names is written.
    EXPECT_EQ(first.keys(), (QStringList{"extras", "name"}));
    const PlansRead again = readPlans(written, QStringLiteral("plans.json"));
    ASSERT_TRUE(again.ok()) << again.fault.toStdString();
    // Comparing whole plans also covers the unknown fields of the other variants, which are not
    // looked at one by one in the written text.
    EXPECT_EQ(again.plans, read.plans);
}

TEST(VariantsFile, APlanWithOnlyVariantsIsAPlan)
{
    // The plan is built in code with nothing but a variant, so the writer is tested without a
    // reading before it. If isEmpty ignored variants, such a plan would pass for one with nothing
    // in it.
    loan::Plan plan;
    PlanVariant variant;
    variant.name = "Shorter";
    variant.years = 20;
    plan.variants = {variant};
    EXPECT_FALSE(plan.isEmpty());
    const PlansRead read =
        readPlans(writePlans({{QStringLiteral("Flat"), plan}}), QStringLiteral("plans.json"));
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.plans[0].plan, plan);
}

// Each wrong field is left out and named; the variant keeps the rest, and the
// plan and its other variants are read.
struct BadVariant {
    const char* variant; // the variant's JSON
    const char* named;   // a part of the message
    bool read;           // whether the variant is read at all
    const char* leftOut; // the field it lacks
};

class BadVariantTest : public testing::TestWithParam<BadVariant> {};

TEST_P(BadVariantTest, IsNamedAndTheRestRead)
{
    const BadVariant& bad = GetParam();
    // The faulty variant comes first and a sound one after it, so a reader that gave up at the
    // first fault would lose "Fine". The JSON is pasted in as it stands and must be a complete
    // value.
    const QByteArray file =
        QByteArray(R"({"plans": [{"property": "Flat", "extras": {"6": 500}, "variants": [)") + bad.variant +
        R"(, {"name": "Fine", "years": 20}]}]})";
    const PlansRead read = readPlans(file, QStringLiteral("plans.json"));
    EXPECT_FALSE(read.ok());
    // Only a part of the message is looked for, so the cases do not depend on its full wording.
    EXPECT_TRUE(read.fault.contains(QString::fromUtf8(bad.named))) << read.fault.toStdString();
    ASSERT_EQ(read.plans.size(), 1u);
    const loan::Plan& plan = read.plans[0].plan;
    EXPECT_EQ(plan.extras.size(), 1u);
    // A variant without a usable name cannot be shown or chosen, so it is dropped and "Fine" is
    // left alone. With a name it stays and lacks only the wrong field.
    ASSERT_EQ(plan.variants.size(), bad.read ? 2u : 1u);
    // "Fine" is last whether or not the faulty variant was kept, so this holds for both kinds of
    // case.
    EXPECT_EQ(plan.variants.back().name, QStringLiteral("Fine"));
    if (bad.read) {
        const PlanVariant& variant = plan.variants.front();
        EXPECT_EQ(variant.name, QStringLiteral("Bad"));
        // Each case that is read must therefore have the name "Bad" and 30 years besides its wrong
        // field.
        EXPECT_EQ(variant.years, std::optional<double>(30)); // the field beside the wrong one
        const QString leftOut = QString::fromUtf8(bad.leftOut);
        // The name picks the member to check. A case for a further field needs a branch of its own
        // here, or its member goes unchecked.
        if (leftOut == "rate") {
            EXPECT_FALSE(variant.rate);
        } else if (leftOut == "amount") {
            EXPECT_FALSE(variant.amount);
        } else if (leftOut == "followUp") {
            // The follow-up goes whole, with its valid rate of 4, when its "keep" is unknown or
            // when it names two ways to set the payment.
            EXPECT_FALSE(variant.followUp);
        } else if (leftOut == "forward") {
            // 2.5 months are not rounded, and a missing "months" or "surcharge" is not filled in.
            // Either way the forward loan is left out.
            EXPECT_FALSE(variant.forward);
        } else if (leftOut == "fixedUntil") {
            EXPECT_FALSE(variant.fixedUntil);
        } else if (leftOut == "afterExtra") {
            EXPECT_FALSE(variant.afterExtra);
        } else if (leftOut == "extras") {
            ASSERT_TRUE(variant.extras); // the map is read without the wrong month
            // Month 12 with 100 stays and the entry "x" goes. Unlike the other fields, the map
            // survives a fault in one of its entries.
            EXPECT_EQ(variant.extras->size(), 1u);
        }
    }
}

// No names are given for the cases, so GoogleTest numbers them from 0 in this order, and a case
// put in between renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    VariantsFile, BadVariantTest,
    testing::Values(
        BadVariant{R"({"years": 30})", "variant 1 is not an object with a \u201cname\u201d", false, ""},
        BadVariant{R"("Bad")", "variant 1 is not an object", false, ""},
        BadVariant{R"({"name": "Bad", "years": 30, "rate": 101})", "\u201crate\u201d of variant 1", true,
                   "rate"},
        BadVariant{R"({"name": "Bad", "years": 30, "amount": -1})",
                   "\u201c"
                   "amount\u201d of variant 1",
                   true, "amount"},
        BadVariant{R"({"name": "Bad", "years": 30, "amount": "lots"})",
                   "\u201c"
                   "amount\u201d",
                   true, "amount"},
        BadVariant{R"({"name": "Bad", "years": 30, "fixedUntil": 0})", "fixedUntil", true, "fixedUntil"},
        BadVariant{R"({"name": "Bad", "years": 30, "afterExtra": "soon"})", "afterExtra", true, "afterExtra"},
        BadVariant{R"({"name": "Bad", "years": 30, "extras": {"12": 100, "x": 5}})", "\u201cx\u201d", true,
                   "extras"},
        BadVariant{R"({"name": "Bad", "years": 30, "followUp": {"rate": 4, "keep": "always"}})", "keep", true,
                   "followUp"},
        BadVariant{R"({"name": "Bad", "years": 30, "followUp": {"rate": 4, "keep": "end", "payment": 9}})",
                   "more than one", true, "followUp"},
        BadVariant{
            R"({"name": "Bad", "years": 30, "forward": {"rate": 6, "months": 2.5, "surcharge": 0.03}})",
            "months", true, "forward"},
        BadVariant{R"({"name": "Bad", "years": 30, "forward": {"rate": 6}})", "forward loan of variant 1",
                   true, "forward"}));

TEST(VariantsFile, APlanKeepsAtMostFourVariants)
{
    QByteArray file = R"({"plans": [{"property": "Flat", "variants": [)";
    for (int i = 1; i <= 6; ++i) {
        // Every entry but the first gets a comma in front: i = 1 adds {"name": "V1"} and i = 2
        // adds ,{"name": "V2"}. The first arg fills %1 and the second %2.
        file += QStringLiteral(R"(%1{"name": "V%2"})").arg(i > 1 ? "," : "").arg(i).toUtf8();
    }
    file += "]}]}";
    const PlansRead read = readPlans(file, QStringLiteral("plans.json"));
    // The fifth variant is the first one too many, so the message has to name it.
    EXPECT_TRUE(read.fault.contains("variant 5")) << read.fault.toStdString();
    ASSERT_EQ(read.plans[0].plan.variants.size(), static_cast<std::size_t>(loan::kMaxVariants));
    // The first four in the order of the file are kept. "V4" here and "variant 5" above are
    // written out, so both have to change along with kMaxVariants.
    EXPECT_EQ(read.plans[0].plan.variants.back().name, QStringLiteral("V4"));
}

} // namespace
} // namespace quillmere::test
