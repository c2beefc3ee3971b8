#include "loan/loanmath.h"

#include <gtest/gtest.h>

namespace quillmere::test {
namespace {

// The payments before they are rounded to the cent, as Calculate Payment shows
// them (8,606.64, 716.43, 1,912.48, 3,353.55 and 1,000.00): amount × r / (1 − (1 + r)^−n),
// r the yearly rate / 1200 and n the years × 12; without interest amount / n.
TEST(AnnuityPaymentTest, MatchesTheUnroundedPayments)
{
    EXPECT_NEAR(loan::annuityPayment(100000, 6, 1).payment, 8606.642970708237, 1e-9);
    EXPECT_NEAR(loan::annuityPayment(100000, 6, 20).payment, 716.4310584781728, 1e-9);
    EXPECT_NEAR(loan::annuityPayment(250000, 4.5, 15).payment, 1912.483222033658, 1e-9);
    EXPECT_NEAR(loan::annuityPayment(250000, 4.5, 7.3).payment, 3353.549248048148, 1e-9);
    EXPECT_EQ(loan::annuityPayment(120000, 0, 10).payment, 1000.0);
}

} // namespace
} // namespace quillmere::test
