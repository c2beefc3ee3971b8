#pragma once

#include <QJsonObject>
#include <QString>

#include <map>

namespace quillmere::loan {

// What the schedule does with the months after an extra repayment: keep the
// payment and end sooner (a shorter term), or keep the term and pay less.
enum class AfterExtra { ShorterTerm, LowerPayment };

// A property's repayment plan: its extra repayments by month and what follows an
// extra. The extras are the texts of the schedule's "Extra" cells, month 1 the
// first month; a month without an extra has no entry. Fields of a plans file that
// this program does not read are kept, so that saving gives them back.
struct Plan {
    std::map<int, QString> extras;
    AfterExtra afterExtra = AfterExtra::ShorterTerm;
    QJsonObject otherFields;

    // A plan that holds nothing is no plan: it is not written.
    bool isEmpty() const
    {
        return extras.empty() && afterExtra == AfterExtra::ShorterTerm && otherFields.isEmpty();
    }
    bool operator==(const Plan& other) const
    {
        return extras == other.extras && afterExtra == other.afterExtra && otherFields == other.otherFields;
    }
};

} // namespace quillmere::loan
