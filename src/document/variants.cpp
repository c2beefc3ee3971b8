#include "document/variants.h"

#include "common/gridlayout.h"
#include "loan/compare.h"

#include <array>

namespace quillmere {

void setVariants(Document& document, quint64 id, std::vector<loan::PlanVariant> variants)
{
    loan::Plan plan = document.planOf(id);
    plan.variants = std::move(variants);
    document.setPlan(id, std::move(plan));
}

void useVariant(Document& document, quint64 id, std::size_t variant)
{
    const int index = document.indexOfId(id);
    const loan::Plan& plan = document.planOf(id);
    if (index < 0 || variant >= plan.variants.size()) {
        return;
    }
    const PropertyRow row = document.property(index);
    const loan::VariantLoan loan = loan::variantLoan(row, plan, plan.variants[variant]);
    loan::Plan used = loan.plan;
    used.variants = plan.variants;
    const std::array<QString, 4> cells{loan.row.field(InfoCol::LoanAmount), loan.row.field(InfoCol::Rate),
                                       loan.row.field(InfoCol::Years), loan.row.field(InfoCol::Payment)};
    if (loan.row != row) {
        document.setFields(index, InfoCol::LoanAmount, static_cast<int>(cells.size()), cells);
    }
    document.setPlan(id, std::move(used));
}

} // namespace quillmere
