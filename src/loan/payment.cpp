/*
 * Works out a loan's monthly payment from the amount, rate and years of a property row and the
 * terms of its plan. A plan with an initial repayment rate sets the payment directly; otherwise it
 * is an annuity that allows for interest-only months at the start. The test for a term shorter
 * than one month comes before the two ways part, so it holds for both. A result that cannot be
 * used is thrown as an error, with a message for the user.
 */
#include "loan/loancommands.h"

#include "common/cellvalue.h"
#include "common/error.h"
#include "common/gridlayout.h"
#include "loan/bankterms.h"
#include "loan/cellinputs.h"
#include "loan/loanmath.h"
#include "loan/texts.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>

namespace quillmere {

namespace {

// The figures are taken from the row's cells, not from the numbers computed with. The switch has
// no default: None, and a fault without a case of its own, end at the general message after it.
QString paymentFaultMessage(loan::PaymentFault fault, const PropertyRow& first)
{
    const QString amount = shownNumber(first.field(InfoCol::LoanAmount));
    const QString rate = shownNumber(first.field(InfoCol::Rate));
    const QString years = shownNumber(first.field(InfoCol::Years));
    switch (fault) {
    case loan::PaymentFault::None:
        break;
    case loan::PaymentFault::RateOutOfRange:
        return loan::tr("The payment cannot be computed: the rate of %1 % is out of range.").arg(rate);
    case loan::PaymentFault::TermOutOfRange:
        return loan::tr("The payment cannot be computed: the term of %1 years is too long.").arg(years);
    case loan::PaymentFault::ZeroTerm:
        return loan::tr("The payment cannot be computed: the term is 0 years.");
    case loan::PaymentFault::TermTooShort:
        return loan::tr("The payment cannot be computed: the term of %1 years is too short.").arg(years);
    case loan::PaymentFault::PowerOverflow:
        return loan::tr(
                   "The payment cannot be computed: a rate of %1 % over %2 years makes the loan grow too "
                   "large "
                   "to calculate.")
            .arg(rate, years);
    case loan::PaymentFault::PowerUndefined:
        return loan::tr("The payment cannot be computed: a rate of %1 % cannot be compounded over %2 years.")
            .arg(rate, years);
    case loan::PaymentFault::NoFinitePayment:
        return loan::
            tr("The payment cannot be computed: a rate of %1 % over %2 years gives no payment that can be "
               "calculated.")
                .arg(rate, years);
    case loan::PaymentFault::AmountTooLarge:
        return loan::tr("The payment cannot be computed: the loan amount of %1 is too large.").arg(amount);
    }
    return loan::tr("The payment cannot be computed.");
}

} // namespace

// Callers that need whole cents round the result themselves, as readLoan does.
double loan::monthlyPayment(const PropertyRow& first, const Plan& plan)
{
    // The monthly rate cannot overflow once a finite rate has been read, so reading
    // the term before the rate is tested changes nothing the user can see.
    const double amount = firstPropertyNumber(first, InfoCol::LoanAmount);
    const double rate = firstPropertyNumber(first, InfoCol::Rate);
    const double years = firstPropertyNumber(first, InfoCol::Years);
    if (loan::termOfYears(years).fault == loan::TermFault::ShorterThanOneMonth) {
        throw ArithmeticError(loan::tr("The payment cannot be computed: the term of %1 years is shorter "
                                       "than one month.")
                                  .arg(shownNumber(first.field(InfoCol::Years))));
    }

    if (plan.repaymentRate) {
        // Written as a negated range test so that NaN, which fails both comparisons, is refused
        // too.
        if (!(*plan.repaymentRate >= 0.0 && *plan.repaymentRate <= 100.0)) {
            throw CellValueError(
                loan::tr("The payment cannot be computed: the initial repayment rate of %1 % "
                         "is not from 0 to 100 %.")
                    .arg(QLocale().toString(*plan.repaymentRate)));
        }
        // The years play no part in this payment: 200,000 at 3 % with 2 % repayment gives 200,000
        // × 5 / 1200, about 833.33 a month.
        const double payment = loan::paymentFromRepaymentRate(amount, rate, *plan.repaymentRate);
        if (!std::isfinite(payment)) {
            throw ArithmeticError(
                loan::tr("The payment cannot be computed: the loan amount of %1 at a rate of %2 % is out of "
                         "range for a payment to the cent.")
                    .arg(shownNumber(first.field(InfoCol::LoanAmount)),
                         shownNumber(first.field(InfoCol::Rate))));
        }
        return payment;
    }
    const int interestOnly = loan::interestOnlyStartMonths(plan);
    // With a term of 12 months, 12 interest-only months are refused and 11 still leave one month
    // to repay in. The test above 0 keeps a plan without such months out of this message, whatever
    // the term.
    if (interestOnly > 0 && interestOnly >= loan::termOfYears(years).months) {
        throw ArithmeticError(
            loan::tr("The payment cannot be computed: the interest-only months 1 to %1 take "
                     "the whole term, and no month is left to repay the loan.")
                .arg(QLocale().toString(interestOnly)));
    }
    const loan::PaymentResult result =
        loan::annuityPaymentAfterInterestOnly(amount, rate, years, interestOnly);
    // The annuity reports a fault in its result instead of throwing, so this test must come before
    // the payment is used.
    if (!result.ok()) {
        throw ArithmeticError(paymentFaultMessage(result.fault, first));
    }
    // A payment whose nearest cent does not exceed the first month's interest
    // would never repay the loan: it is rounded up instead.
    return loan::paymentAboveFirstInterest(result.payment, amount, rate);
}

} // namespace quillmere
