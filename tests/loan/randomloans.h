#pragma once

// Random loans for the tests that check what must hold for every loan: an amount
// to the cent, a rate to a hundredth of a percent (one loan in ten without
// interest), a term in whole years (or, where asked, one in five to an eighth of
// a year), and extra repayments, a few of them negative.

#include <cmath>
#include <cstdint>
#include <random>

namespace quillmere::test {

struct LoanRanges {
    double minAmount;
    double maxAmount;
    double maxRate; // percent
    int maxYears;
    bool fractionalYears;
};

struct RandomLoan {
    double amount;
    double rate; // percent
    double years;
};

class RandomLoans {
public:
    explicit RandomLoans(std::uint32_t seed) : m_random(seed) {}

    double uniform(double low, double high)
    {
        return std::uniform_real_distribution<double>(low, high)(m_random);
    }
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

    RandomLoan next(const LoanRanges& r)
    {
        RandomLoan loan{};
        loan.amount = std::round(uniform(r.minAmount, r.maxAmount) * 100) / 100;
        loan.rate = pick(0, 9) == 0 ? 0.0 : std::round(uniform(0.01, r.maxRate) * 100) / 100;
        if (r.fractionalYears && pick(0, 4) == 0)
            loan.years = std::round(uniform(0.5, r.maxYears) * 8) / 8;
        else
            loan.years = pick(1, r.maxYears);
        return loan;
    }

    // An extra repayment: one in negativeOneIn is negative, down to -negativeMax;
    // the others up to positiveMax.
    double extra(int negativeOneIn, double negativeMax, double positiveMax)
    {
        return pick(0, negativeOneIn - 1) == 0 ? -uniform(1, negativeMax) : uniform(1, positiveMax);
    }

private:
    std::mt19937 m_random;
};

} // namespace quillmere::test
