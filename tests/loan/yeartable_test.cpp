// A schedule year by year: each year's interest (and of it what was added to what
// is owed), capital without the extras, extras, payments and what is owed at its
// end, in calendar years or contract years; the years against the run's totals;
// several properties' years added up; and a run with statements, payments as
// made, extras, holidays and rate changes at once, whose every row chains to the
// cent.
//
// The figures are in cents (interest = balance × rate / 1200 rounded half up to
// the cent), worked out month by month in exact decimals; each year's figures
// follow from the balances at its ends and its payments as the comments say.

#include "loan/loanmath.h"
#include "loan/yeartable.h"
#include "randomloans.h"
#include "runmonths.h"

#include <gtest/gtest.h>

#include <QDate>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <ostream>
#include <vector>

namespace quillmere::loan {

// A year in test output.
inline void PrintTo(const YearRow& row, std::ostream* os)
{
    *os << "{" << row.year << ", months " << row.firstMonth << "-" << row.lastMonth << ", interest "
        << FormatAmount(row.interest).toStdString() << " (added "
        << FormatAmount(row.interestAdded).toStdString() << "), capital "
        << FormatAmount(row.capital).toStdString() << ", extras " << FormatAmount(row.extras).toStdString()
        << ", payments " << FormatAmount(row.payments).toStdString() << ", owed "
        << FormatAmount(row.owedAtEnd).toStdString() << "}";
}

} // namespace quillmere::loan

namespace quillmere::test {
namespace {

using loan::YearRow;

loan::YearTable tableOf(const Ran& ran, QDate start = {})
{
    return loan::yearTable(ran.months, ran.balance, start);
}

// 200,000 at 2 % paying 833.33 (2 % interest, 3 % initial repayment), Years 30, the
// first ten years: a bank's published table owes 133,640.67 after month 120.
Ran publishedTenYears()
{
    return runFor(loanAt(200000, 2, 833.33, 360), 120);
}

TEST(YearTable, ContractYearsOfAPublishedLoan)
{
    const Ran ran = publishedTenYears();
    const loan::YearTable table = tableOf(ran);
    EXPECT_FALSE(table.calendar);
    ASSERT_EQ(table.years.size(), 10U);
    // Year 1: 194,453.97 is owed at the start of month 12, whose interest is
    // 194,453.97 × 2 / 1200 = 324.0899 → 324.09 and capital 833.33 − 324.09 = 509.24,
    // so 193,944.73 is owed at the year's end. Its capital is 200,000 − 193,944.73 =
    // 6,055.27 of the 12 × 833.33 = 9,999.96 paid, and the rest is interest, 3,944.69.
    EXPECT_EQ(table.years.front(), (YearRow{1, 1, 12, 3944.69, 0.0, 6055.27, 0.0, 9999.96, 193944.73}));
    // Year 10 ends with the published 133,640.67; it starts from the 140,889.04 owed
    // after year 9, so its capital is 7,248.37 and its interest 9,999.96 − 7,248.37.
    EXPECT_EQ(table.years.back(), (YearRow{10, 109, 120, 2751.59, 0.0, 7248.37, 0.0, 9999.96, 133640.67}));
    // Ten years' interest: 120 × 833.33 − (200,000 − 133,640.67) = 99,999.60 − 66,359.33.
    std::int64_t interest = 0;
    for (const YearRow& year : table.years) {
        interest += cents(year.interest);
    }
    EXPECT_EQ(interest, cents(33640.27));
    EXPECT_EQ(interest, cents(ran.totals.interest));
}

TEST(YearTable, CalendarYearsFromTheStartMonth)
{
    // Month 1 is April 2025: 2025 holds months 1 to 9, 2035 months 118 to 120 (January
    // to March, the end of the fixed rate).
    const loan::YearTable table = tableOf(publishedTenYears(), QDate(2025, 4, 1));
    EXPECT_TRUE(table.calendar);
    ASSERT_EQ(table.years.size(), 11U);
    // 2025: 9 × 833.33 = 7,499.97 paid; 195,469.91 owed after month 9, so the capital is
    // 200,000 − 195,469.91 = 4,530.09 and the interest 7,499.97 − 4,530.09 = 2,969.88.
    EXPECT_EQ(table.years.front(), (YearRow{2025, 1, 9, 2969.88, 0.0, 4530.09, 0.0, 7499.97, 195469.91}));
    EXPECT_EQ(table.years[1].year, 2026);
    EXPECT_EQ(table.years[1].firstMonth, 10);
    EXPECT_EQ(table.years[1].lastMonth, 21);
    // 2035: 3 × 833.33 = 2,499.99 paid; from 135,466.37 to 133,640.67 is 1,825.70 of capital.
    EXPECT_EQ(table.years.back(), (YearRow{2035, 118, 120, 674.29, 0.0, 1825.70, 0.0, 2499.99, 133640.67}));
    // Its day does not count.
    EXPECT_EQ(loan::yearTable(publishedTenYears().months, 133640.67, QDate(2025, 4, 17)).years, table.years);
}

// 10,000 at 12 % (1 % a month) paying 1,000, months 2 and 3 a payment holiday, Years 2:
//   month 1: interest 100.00, capital 900.00, 9,100.00 owed;
//   month 2: interest 91.00 added, 9,191.00 owed; month 3: 91.91 added, 9,282.91 owed;
//   months 4 to 12 pay 1,000 each, and month 13 the 784.05 left with its 7.84.
// In all 10 × 1,000 + 791.89 = 10,791.89 paid, 10,000 capital, 791.89 interest.
TEST(YearTable, InterestAddedInHolidaysIsCountedAndMarked)
{
    loan::RunTerms terms = inCents();
    terms.holidays = {{2, 3}};
    // Run past the term: the months after the loan is repaid have no year.
    const Ran ran = runFor(loanAt(10000, 12, 1000, 24, terms), 36);

    // Contract years: year 2 is month 13 alone, 7.84 interest on 784.05, so year 1's
    // payments are 10 × 1,000, its capital 10,000 − 784.05 = 9,215.95 and its interest
    // 10,000 − 9,215.95 = 784.05, of which 91.00 + 91.91 = 182.91 added, not paid.
    EXPECT_EQ(tableOf(ran).years, (std::vector<YearRow>{
                                      {1, 1, 12, 784.05, 182.91, 9215.95, 0.0, 10000.00, 784.05},
                                      {2, 13, 13, 7.84, 0.0, 784.05, 0.0, 791.89, 0.0},
                                  }));

    // Month 1 is December 2025: 2025 is month 1; 2026 pays 9 × 1,000 + 791.89 = 9,791.89,
    // repays the 9,100.00 owed after December and its interest is the difference.
    EXPECT_EQ(tableOf(ran, QDate(2025, 12, 1)).years,
              (std::vector<YearRow>{
                  {2025, 1, 1, 100.00, 0.0, 900.00, 0.0, 1000.00, 9100.00},
                  {2026, 2, 13, 691.89, 182.91, 9100.00, 0.0, 9791.89, 0.0},
              }));
}

TEST(YearTable, ExtrasAndPaymentsAsMade)
{
    // 1,000 at 12 % paying 300, Years 1, month 1 in December 2025, 200 extra in month 2:
    // month 1 interest 10.00, capital 290.00, 710.00 owed; month 2 interest 7.10, capital
    // 292.90 and the 200, 217.10 owed; month 3 pays the 217.10 and its 2.17.
    const Ran extra = runFor(loanAt(1000, 12, 300, 12), 12, {{2, 200}});
    EXPECT_EQ(tableOf(extra, QDate(2025, 12, 1)).years,
              (std::vector<YearRow>{
                  {2025, 1, 1, 10.00, 0.0, 290.00, 0.0, 300.00, 710.00},
                  // 710.00 repaid, 200 of it by the extra: capital 510.00; paid 300 + 200 +
                  // 219.27 = 719.27; interest 7.10 + 2.17 = 9.27.
                  {2026, 2, 3, 9.27, 0.0, 510.00, 200.00, 719.27, 0.0},
              }));

    // 5 paid in month 2 against its 7.10 of interest: 2.10 of it added to what is owed
    // (712.10); month 3 interest 7.12, 419.22 owed; month 4 4.19, 123.41 owed; month 5
    // pays 123.41 and its 1.23. Interest 10.00 + 7.10 + 7.12 + 4.19 + 1.23 = 29.64; paid
    // 300 + 5 + 300 + 300 + 124.64 = 1,029.64.
    loan::RunTerms paid = inCents();
    paid.paid = {{2, 5}};
    const Ran less = runFor(loanAt(1000, 12, 300, 12, paid), 12);
    EXPECT_EQ(tableOf(less).years,
              (std::vector<YearRow>{{1, 1, 5, 29.64, 2.10, 1000.00, 0.0, 1029.64, 0.0}}));
}

TEST(YearTable, OwedAtAYearsEndIsTheBanksFigureWhenItWasFollowed)
{
    // 200,000 at 3 % paying 666.67: the run owes 176,709.30 after month 120, the end of
    // contract year 10; the bank says 176,700.00.
    for (const bool follow : {true, false}) {
        SCOPED_TRACE(follow);
        loan::RunTerms terms = inCents();
        terms.statements = {{120, {176700.00, follow}}};
        const loan::YearTable table = tableOf(runFor(loanAt(200000, 3, 666.67, 600, terms), 600));
        ASSERT_GE(table.years.size(), 11U);
        EXPECT_EQ(FormatAmount(table.years[9].owedAtEnd), follow ? "176,700.00" : "176,709.30");
        // Year 11 repays from there: its capital is the difference of the two years' ends.
        EXPECT_EQ(cents(table.years[9].owedAtEnd) - cents(table.years[10].capital),
                  cents(table.years[10].owedAtEnd));
    }
}

TEST(YearTable, MonthsThatAreNoPartOfTheLoanHaveNoYear)
{
    // A month that starts with a negative balance, and months that owe and pay nothing;
    // month 14 owes nothing either, but 100.00 is owed after it (as when the bank said
    // so), which makes it part of the loan.
    std::vector<loan::MonthFigures> months(30);
    for (std::size_t i = 0; i < months.size(); ++i) {
        months[i].month = static_cast<int>(i) + 1;
    }
    months[0].balance = -5.0;
    months[0].capital = -5.0;
    months[14] = loan::MonthFigures{15, 100.00, 1.00, 100.00, 101.00, 0.0};
    EXPECT_EQ(loan::yearTable(months, 0.0, {}).years,
              (std::vector<YearRow>{{2, 14, 15, 1.00, 0.0, 100.00, 0.0, 101.00, 0.0}}));
    // What is owed after the last month is the run's.
    const std::vector<loan::MonthFigures> last{loan::MonthFigures{1, 100.00, 1.00, 50.00, 51.00, 0.0}};
    EXPECT_EQ(loan::yearTable(last, 50.00, {}).years.front().owedAtEnd, 50.00);
    EXPECT_TRUE(loan::yearTable({}, 0.0, QDate(2025, 1, 1)).years.empty());
}

// --- The years against the totals ---------------------------------------------------------

std::int64_t yearSum(const loan::YearTable& table, double YearRow::*field)
{
    std::int64_t sum = 0;
    for (const YearRow& year : table.years) {
        sum += cents(year.*field);
    }
    return sum;
}

TEST(YearTable, CarriedInterestMayDifferFromTheTotalsByHalfACentAYear)
{
    // Each year's figure is its months' sum rounded once, by up to half a cent, and so
    // is the total: n years add up to within n / 2 + 1 / 2 cents of it, in whole cents
    // (n + 1) / 2.
    struct Case {
        int years;
        int cents;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 1}, Case{3, 2}, Case{30, 15}, Case{31, 16}}) {
        EXPECT_EQ(loan::yearsMayDifferByCents(c.years), c.cents) << c.years;
    }
    EXPECT_EQ(loan::yearRoundingNote(0), QString());
    EXPECT_EQ(
        loan::yearRoundingNote(2),
        "Each year is rounded to the cent: added up, the years may differ from the schedule's totals by "
        "up to a cent.");
    EXPECT_EQ(
        loan::yearRoundingNote(30),
        "Each year is rounded to the cent: added up, the years may differ from the schedule's totals by "
        "up to 15 cents.");

    // Random loans with the interest carried unrounded stay within the bound, and some
    // do differ, so the note is needed.
    RandomLoans loans(7207);
    int differing = 0;
    for (int index = 0; index < 300; ++index) {
        SCOPED_TRACE(index);
        const auto [amount, rate, years] = loans.next({1000, 900000, 12, 35, false});
        const int term = static_cast<int>(years) * 12;
        const loan::PaymentResult payment = loan::annuityPayment(amount, rate, years);
        ASSERT_TRUE(payment.ok());
        std::map<int, double> extras;
        for (int e = loans.pick(0, 3); e > 0; --e) {
            extras[loans.pick(1, term)] = std::round(loans.uniform(1, amount / 5) * 100) / 100;
        }
        const Ran ran = runFor(loanAt(amount, rate, payment.payment, term, loan::RunTerms{}), term, extras);
        const loan::YearTable table = tableOf(ran, QDate(2025, loans.pick(1, 12), 1));
        const std::int64_t bound = loan::yearsMayDifferByCents(static_cast<int>(table.years.size()));
        const std::int64_t off[] = {
            yearSum(table, &YearRow::interest) - cents(loan::roundToCents(ran.totals.interest)),
            yearSum(table, &YearRow::capital) - cents(loan::roundToCents(ran.totals.capital)),
            yearSum(table, &YearRow::extras) - cents(loan::roundToCents(ran.totals.extra)),
            yearSum(table, &YearRow::payments) - cents(loan::roundToCents(ran.totals.payments)),
        };
        for (const std::int64_t o : off) {
            ASSERT_LE(std::llabs(o), bound);
            differing += o != 0 ? 1 : 0;
        }
    }
    EXPECT_GT(differing, 0);
}

// --- Several properties -----------------------------------------------------------------

TEST(YearTotals, AddThePropertiesYearByYear)
{
    // A: the holiday loan above from December 2025 (2025: 100.00 interest, 900.00
    // capital, 1,000.00 paid, 9,100.00 owed; 2026: 691.89 interest, 182.91 added,
    // 9,100.00 capital, 9,791.89 paid, nothing owed).
    loan::RunTerms terms = inCents();
    terms.holidays = {{2, 3}};
    const loan::YearTable a = tableOf(runFor(loanAt(10000, 12, 1000, 24, terms), 24), QDate(2025, 12, 1));
    // B: 1,000 at 12 % paying 300 from March 2026, repaid in June: 22.48 interest, 1,022.48 paid.
    const loan::YearTable b = tableOf(runFor(loanAt(1000, 12, 300, 12), 12), QDate(2026, 3, 1));
    // C: a loan that stopped in 2025 still owing 50.00; D: one from 2027.
    const loan::YearTable c{true, {{2025, 1, 6, 5.00, 0.0, 950.00, 0.0, 955.00, 50.00}}};
    const loan::YearTable d{true, {{2027, 1, 12, 5.00, 0.0, 95.00, 0.0, 100.00, 905.00}}};

    EXPECT_EQ(loan::yearTotals({a, b, c, d, loan::YearTable{}}),
              (std::vector<YearRow>{
                  // A and C: 100.00 + 5.00, 900.00 + 950.00, 1,000.00 + 955.00; owed 9,100.00 + 50.00.
                  {2025, 0, 0, 105.00, 0.0, 1850.00, 0.0, 1955.00, 9150.00},
                  // A and B: 691.89 + 22.48 = 714.37, 9,100.00 + 1,000.00, 9,791.89 + 1,022.48;
                  // C still owes its 50.00.
                  {2026, 0, 0, 714.37, 182.91, 10100.00, 0.0, 10814.37, 50.00},
                  // D, and C's 50.00: 905.00 + 50.00.
                  {2027, 0, 0, 5.00, 0.0, 95.00, 0.0, 100.00, 955.00},
              }));
    EXPECT_TRUE(loan::yearTotals({}).empty());
}

// --- Everything at once -------------------------------------------------------------------

TEST(BanksFiguresAtOnce, EveryRowChainsToTheCentAndTheYearsAddUpToTheTotals)
{
    RandomLoans loans(4409);
    for (int index = 0; index < 300; ++index) {
        SCOPED_TRACE(index);
        const auto [amount, rate, years] = loans.next({1000, 900000, 10, 30, false});
        const int term = static_cast<int>(years) * 12;
        const loan::PaymentResult level = loan::annuityPayment(amount, rate, years);
        ASSERT_TRUE(level.ok());
        const double payment = loan::roundToCents(level.payment);

        loan::RunTerms terms = inCents();
        if (loans.pick(0, 2) == 0) {
            terms.interestOnly = {{1, loans.pick(1, std::min(24, term))}};
        }
        if (loans.pick(0, 2) == 0) {
            const int from = loans.pick(1, term);
            const int to = std::min(term, from + loans.pick(0, 5));
            if (terms.interestOnly.empty() || from > terms.interestOnly.front().to) {
                terms.holidays = {{from, to}};
            }
        }
        for (int p = loans.pick(0, 4); p > 0; --p) {
            terms.paid[loans.pick(1, term)] = std::round(loans.uniform(0, 2 * payment) * 100) / 100;
        }
        std::map<int, double> extras;
        for (int e = loans.pick(0, 3); e > 0; --e) {
            extras[loans.pick(1, term)] = std::round(loans.uniform(1, amount / 5) * 100) / 100;
        }
        std::vector<loan::RateChange> changes;
        if (loans.pick(0, 2) == 0) {
            loan::RateChange change{loans.pick(2, term), std::round(loans.uniform(0, 10) * 100) / 100};
            const int keep = loans.pick(0, 3);
            if (keep < 3) {
                change.keep = static_cast<loan::KeepOnChange>(keep);
            }
            changes.push_back(change);
        }
        const bool lower = loans.pick(0, 1) == 0;

        // The bank's statements: the run's own figure a little off, followed or not.
        const Ran own = runFor(loanAt(amount, rate, payment, term, terms, changes, lower), term, extras);
        for (int s = loans.pick(0, 3); s > 0; --s) {
            const int month = loans.pick(1, term - 1);
            const double owed = own.month(month + 1).balance;
            terms.statements[month] = {std::max(0.0, std::round((owed + loans.uniform(-50, 50)) * 100) / 100),
                                       loans.pick(0, 3) != 0};
        }
        const Ran ran = runFor(loanAt(amount, rate, payment, term, terms, changes, lower), term + 2, extras);

        std::map<int, std::int64_t> drift; // by month, where the run followed the bank
        for (const loan::StatementCheck& check : ran.checks) {
            if (check.followed) {
                drift[check.month] = cents(check.drift);
            }
        }
        std::int64_t interest = 0;
        std::int64_t capital = 0;
        std::int64_t paid = 0;
        std::int64_t extra = 0;
        for (std::size_t i = 0; i < ran.months.size(); ++i) {
            const loan::MonthFigures& m = ran.months[i];
            for (const double figure : {m.balance, m.interest, m.capital, m.payment, m.extra, m.paidOver}) {
                ASSERT_EQ(figure, static_cast<double>(cents(figure)) / 100.0) << "month " << m.month;
            }
            const double next = i + 1 < ran.months.size() ? ran.months[i + 1].balance : ran.balance;
            // Balance − capital (the extra in it) is the next balance, the drift apart.
            ASSERT_EQ(cents(m.balance) - cents(m.capital) + drift[m.month], cents(next))
                << "month " << m.month;
            ASSERT_EQ(cents(m.payment), cents(m.interest) + cents(m.capital) - cents(m.extra))
                << "month " << m.month;
            if (m.paidAsMade()) {
                ASSERT_EQ(cents(m.paidOver), std::max<std::int64_t>(0, cents(m.payment) - cents(*m.planned)))
                    << "month " << m.month;
            }
            interest += cents(m.interest);
            capital += cents(m.capital) - cents(m.extra);
            paid += cents(m.payment) + cents(m.extra);
            extra += cents(m.extra);
        }
        ASSERT_EQ(cents(ran.totals.interest), interest);
        ASSERT_EQ(cents(ran.totals.capital), capital);
        ASSERT_EQ(cents(ran.totals.payments), paid);
        ASSERT_EQ(cents(ran.totals.extra), extra);
        std::int64_t drifts = 0;
        for (const auto& [month, difference] : drift) {
            drifts += difference;
        }
        ASSERT_EQ(capital + extra, cents(amount) + drifts - cents(ran.balance));

        // The years add up to the totals exactly, and each ends owing what the one
        // before it did less its capital and extras, its drifts apart.
        const loan::YearTable table = tableOf(ran, QDate(2025, loans.pick(1, 12), 1));
        ASSERT_EQ(yearSum(table, &YearRow::interest), interest);
        ASSERT_EQ(yearSum(table, &YearRow::capital), capital);
        ASSERT_EQ(yearSum(table, &YearRow::extras), extra);
        ASSERT_EQ(yearSum(table, &YearRow::payments), paid);
        std::int64_t owed = cents(amount);
        for (const YearRow& year : table.years) {
            std::int64_t yearDrift = 0;
            for (const auto& [month, difference] : drift) {
                yearDrift += month >= year.firstMonth && month <= year.lastMonth ? difference : 0;
            }
            ASSERT_EQ(owed - cents(year.capital) - cents(year.extras) + yearDrift, cents(year.owedAtEnd))
                << "year " << year.year;
            owed = cents(year.owedAtEnd);
        }
        ASSERT_EQ(owed, cents(ran.balance));
    }
}

} // namespace
} // namespace quillmere::test
