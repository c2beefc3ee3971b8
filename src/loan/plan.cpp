#include "loan/plan.h"

#include "common/cellvalue.h"
#include "common/error.h"
#include "loan/cellinputs.h"
#include "loan/texts.h"

#include <QCoreApplication>
#include <QLocale>

namespace quillmere::loan {

Extra Extra::typed(const QString& text)
{
    Extra extra{std::nullopt, text};
    double value = 0.0;
    if (tryCellValue(text, &value)) {
        extra.value = value;
    }
    return extra;
}

Extra Extra::of(double value)
{
    QString amount = FormatAmount(value);
    double back = 0.0;
    if (!tryCellValue(amount, &back) || back != value) {
        amount = QLocale().toString(value, 'f', QLocale::FloatingPointShortest);
    }
    return {value, amount};
}

RunTerms runTerms(const Plan&)
{
    RunTerms terms;
    terms.refusePaymentNotAboveInterest = true;
    return terms;
}

QDate firstStartMonth()
{
    return QDate(1900, 1, 1);
}

QDate lastStartMonth()
{
    return QDate(2200, 12, 1);
}

bool isStartMonthInRange(const QDate& start)
{
    return start.isValid() && start >= firstStartMonth() && start <= lastStartMonth();
}

void checkPlan(const Plan& plan, int lastMonth)
{
    // An extra below 0 would borrow more instead of repaying.
    for (const auto& [month, extra] : plan.extras) {
        if (month > lastMonth) {
            break;
        }
        if (extra.value && *extra.value < 0.0) {
            extraAmount(extra, month); // throws the message naming the month
        }
    }
    for (const RateChange& change : plan.rates) {
        if (!(change.rate >= 0.0)) {
            throw ArithmeticError(
                loan::tr("The rate change of month %1 is %2 %: a rate cannot be below 0.")
                    .arg(QLocale().toString(change.fromMonth), QLocale().toString(change.rate)));
        }
    }
}

} // namespace quillmere::loan
