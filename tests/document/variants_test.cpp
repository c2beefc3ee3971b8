// The variants of a plan changed, and one of them used, as undo steps of the
// document.

#include "document/variants.h"
#include "documentfixture.h"
#include "loan/compare.h"

#include <gtest/gtest.h>

namespace quillmere::test {
namespace {

using loan::PlanVariant;

// Flat has a plan with an extra payment and a start date, so a test can see which plan fields a
// variant replaces and which it leaves. House has no plan and shows that other rows stay
// untouched.
struct VariantsFixture : DocumentFixture {
    VariantsFixture()
    {
        addProperty("Flat", "200,000.00", "3", "50", "666.67");
        addProperty("House", "300,000.00", "4", "30", "1,432.25");
        loan::Plan plan;
        plan.extras = {{6, loan::Extra::of(500)}};
        plan.start = QDate(2025, 4, 1);
        document.setPlan(document.idOf(0), plan);
        // Properties are counted from 0 here, while rowTexts below finds the same property in row
        // 1.
        first = document.idOf(0);
    }
    quint64 first = 0;
};

TEST(PlanVariants, SettingVariantsIsOneStepThatUndoes)
{
    VariantsFixture f;
    // A copy, because the document's own plan changes in the step below and this one is needed for
    // the comparison after undo.
    const loan::Plan before = f.document.planOf(f.first);
    PlanVariant variant;
    variant.name = "Shorter";
    variant.years = 20;
    DocumentStep step = f.step([&] { setVariants(f.document, f.first, {variant}); });
    ASSERT_EQ(f.document.planOf(f.first).variants.size(), 1u);
    // Setting variants must not disturb the plan they hang on.
    EXPECT_EQ(f.document.planOf(f.first).extras, before.extras);
    f.document.undo(step);
    EXPECT_EQ(f.document.planOf(f.first), before);
    f.document.redo(step);
    EXPECT_EQ(f.document.planOf(f.first).variants, std::vector<PlanVariant>{variant});
}

// Use This Variant writes the row cells it names and its plan fields at once;
// undo takes both back, and the variants stay to be compared again.
TEST(PlanVariants, UsingAVariantWritesRowAndPlanAsOneStep)
{
    VariantsFixture f;
    PlanVariant variant;
    variant.name = "Refinanced";
    variant.rate = 3.5;
    variant.payment = 1000;
    variant.extras = std::map<int, loan::Extra>{{12, loan::Extra::of(10000)}};
    variant.afterExtra = loan::AfterExtra::LowerPayment;
    variant.fixedUntil = 120;
    variant.followUp = loan::FollowUp{4.5};
    setVariants(f.document, f.first, {variant});
    // Taken after the variant was set, so undoing its use has to lead back to a plan that still
    // has the variant.
    const auto snapshot = f.snapshot();

    DocumentStep step = f.step([&] { useVariant(f.document, f.first, 0); });
    // The variant names rate and payment, so those two cells change. Amount and years are not
    // named and keep their old text.
    EXPECT_EQ(f.rowTexts(f.info, 1, InfoCol::Name, InfoCol::Payment),
              (QStringList{"Flat", "200,000.00", "3.5", "50", "1,000.00"}));
    const loan::Plan& plan = f.document.planOf(f.first);
    EXPECT_EQ(plan.extras, (std::map<int, loan::Extra>{{12, loan::Extra::of(10000)}}));
    EXPECT_EQ(plan.afterExtra, loan::AfterExtra::LowerPayment);
    // The variant has no start date of its own, so the plan's stays.
    EXPECT_EQ(plan.start, QDate(2025, 4, 1));
    EXPECT_EQ(loan::fixedRateEnd(plan), std::optional<int>(120));
    ASSERT_EQ(plan.rates.size(), 1u);
    // The variant's fixed rate ends with month 120, so its follow-up rate is written as a rate
    // change from 120 + 1 = 121.
    EXPECT_EQ(plan.rates[0].fromMonth, 121);
    EXPECT_EQ(plan.rates[0].rate, 4.5);
    EXPECT_EQ(plan.variants.size(), 1u);
    // The other property is left alone.
    EXPECT_EQ(f.rowTexts(f.info, 2, InfoCol::Name, InfoCol::Payment),
              (QStringList{"House", "300,000.00", "4", "30", "1,432.25"}));

    f.document.undo(step);
    EXPECT_EQ(f.snapshot(), snapshot);
}

TEST(PlanVariants, AVariantThatCannotBeUsedWritesNothing)
{
    VariantsFixture f;
    PlanVariant variant;
    variant.name = "No fixed rate";
    variant.rate = 3.5;
    variant.followUp = loan::FollowUp{4.5};
    setVariants(f.document, f.first, {variant});
    // The follow-up rate needs a month to start from, but neither the variant nor the plan has a
    // fixed period. The rate of 3.5 alone could be written, yet nothing may be, as half a variant
    // would be a different loan.
    const QString message =
        f.failsWithoutWriting(ErrorKind::CellValue, [&] { useVariant(f.document, f.first, 0); });
    EXPECT_TRUE(message.contains("No fixed rate"));
    // A variant that is not there does nothing.
    const auto snapshot = f.snapshot();
    // The only variant has index 0, so 3 is past the end.
    useVariant(f.document, f.first, 3);
    EXPECT_EQ(f.snapshot(), snapshot);
}

} // namespace
} // namespace quillmere::test
