/*
 * Answers three loan commands by throwing an Error whose text names the command, so no grid is
 * read or changed.
 */
#include "loan/loancommands.h"

#include "common/error.h"

namespace quillmere {

void calculatePayment(Grid&)
{
    throw Error(QStringLiteral("Calculate Payment is not available yet."));
}

void expandSchedule(const Grid&, Grid&, Grid&)
{
    throw Error(QStringLiteral("Expand is not available yet."));
}

void clearSchedule(Grid&, Grid&)
{
    throw Error(QStringLiteral("Clear is not available yet."));
}

} // namespace quillmere
