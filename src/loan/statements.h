#pragma once

#include "loan/loanmath.h"

#include <QString>

// The bank's statements against the program's own figures, as a person reads
// them beside the schedule.

namespace quillmere::loan {

// What the Balance of the month after a statement says of it, both figures to the
// cent in the user's locale: "bank: 176,700.00, here 176,709.30, 9.30 less" (the
// bank says less is owed), "... 9.30 more", or "bank: 176,700.00, the same here".
// The difference is the bank's figure less the run's own as shown, so that it is
// the difference of the two amounts the text names.
QString statementNote(const StatementCheck& check);

} // namespace quillmere::loan
