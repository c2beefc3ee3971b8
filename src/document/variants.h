#pragma once

#include "document/document.h"
#include "loan/plan.h"

#include <cstddef>
#include <vector>

namespace quillmere {

// The variants kept with a property's plan, written through the document's
// writers, so that each command run in an undo step is undone whole.

// The property's plan with these variants in place of its own.
void setVariants(Document& document, quint64 id, std::vector<loan::PlanVariant> variants);

// Use This Variant: the cells the variant names (loan amount, rate, years,
// payment) written into the property's row, and the fields it names into its
// plan (loan::variantLoan), the variants kept. Throws CellValueError as
// variantLoan does, before anything is written; a property or variant that is
// not there writes nothing.
void useVariant(Document& document, quint64 id, std::size_t variant);

} // namespace quillmere
