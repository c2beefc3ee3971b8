#pragma once

#include "loan/plan.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace quillmere {

// The plans of the property list as plans.json holds them, beside properties.txt:
//
//   {"plans": [{"property": "Harbour View Flat", "afterExtra": "shorterTerm",
//               "extras": {"12": 5000, "24": 5000.5}, "start": "2025-03",
//               "recurring": [{"amount": 200, "from": 37, "every": 1, "to": 120},
//                             {"amount": 5000, "calendarMonth": 12}],
//               "rates": [{"fromMonth": 121, "rate": 5.5, "payment": 997.04}]}]}
//
// A plan names its property; when names repeat, the n-th plan of a name belongs
// to the n-th property of that name in the list. An extra is a JSON number in
// plain form, whatever the locale, or the text typed when it holds no number. A
// recurring extra (loan::RecurringExtra) has its amount, its first month
// ("from", 1 when left out), the months between ("every", 1 when left out) or a
// calendar month ("calendarMonth", 1 to 12), and its last month ("to", none:
// until the loan is repaid).
//
// The contract's terms, each only when the plan has it: "rounding": "cent"
// (interest rounded to the cent each month), "repaymentRate": 3 (the initial
// repayment rate, % a year), "fixedUntil": 120 (the last month at the
// contract's rate), "allowance": {"percent": 5, "year": "calendar"} (or
// "contract"), "interestOnly" and "holidays": [{"from": 37, "to": 39}] (months
// counted inclusively; no month in two ranges), "fees": [{"month": 0, "amount":
// 1500}], the bank's "statements": {"120": 176700} (or {"balance": 176700,
// "follow": false}) and the payments as made, "paid": {"5": 600}. A rate change
// may name, instead of a payment, a "repaymentRate" or what to "keep": "term",
// "end" or "payment".
// A plan may keep variants to compare with it (loan::PlanVariant, at most
// loan::kMaxVariants):
//
//   "variants": [{"name": "10,000 after a year", "extras": {"12": 10000}},
//                {"name": "Refinanced", "rate": 3.5, "fixedUntil": 120,
//                 "followUp": {"keep": "payment"},
//                 "forward": {"rate": 6.0, "months": 30, "surcharge": 0.03}}]
//
// each its "name" and only what it changes: the row's "amount", "rate", "years"
// and "payment", and the plan's "extras", "recurring" and "afterExtra" as the
// plan writes them, "fixedUntil" (the fixed rate's last month), a "followUp"
// (its "rate", and at most one of "payment", "repaymentRate" and "keep": "term",
// "end" or "payment") and a "forward" loan.
// Fields that the program does not read, at every level (the file's, a plan's, a
// rate change's), are kept and written back.
struct NamedPlan {
    QString property;
    loan::Plan plan;
    bool operator==(const NamedPlan&) const = default;
};

// What reading a plans file gave: every plan that could be read, the file's
// fields besides the plans, and a message naming the file and each place that
// could not be read.
struct PlansRead {
    std::vector<NamedPlan> plans;
    QJsonObject otherFields;
    QString fault;
    bool ok() const { return fault.isEmpty(); }
};

// Reads the bytes of a plans file; fileName names it in the message. An extra that
// is a number is that number, shown in FormatAmount form (loan::Extra::of); one
// that is a text is the text as typed, and an empty text no extra. What the Loan
// Plan dialog would refuse is refused here too: a month that is not a plain
// number from 1 to 32,767 (no sign, blank or leading zero), a start month outside
// January 1900 to December 2200, an amount, rate or payment below 0, a
// recurring extra whose "to" comes before its "from", that has both "every" and
// "calendarMonth", or a calendar month in a plan without a start; a rate outside
// 0 to 100 %, a fee or statement below 0, a range whose "to" comes before its
// "from" or that overlaps one before it, a rate change within the fixed-rate
// period or naming more than one of "payment", "repaymentRate" and "keep". A field that
// is wrong is left out of its plan and named in the message; the rest of the plan
// is read. A plan that names no property is not read (and named).
PlansRead readPlans(const QByteArray& bytes, const QString& fileName);

// The bytes of a plans file holding the plans in order (UTF-8, indented). An extra
// is written as its number, in plain form; one that holds no number as its text.
QByteArray writePlans(const std::vector<NamedPlan>& plans, const QJsonObject& otherFields = {});

// The plans of the list's properties, given in list order by name (nameOf(i) for
// the property at index i, from 0 to count - 1): the n-th plan of a name goes to
// the n-th property of that name. Gives the index and the plan of each property
// that has one, in list order; a list of a million properties with a few plans
// costs a few entries, not one a property. The plans that go to no property
// (their name is not in the list, or there are more of a name than properties of
// it) are given in unmatched, in file order, when asked for.
std::vector<std::pair<qsizetype, loan::Plan>> matchPlans(qsizetype count,
                                                         const std::function<QString(qsizetype)>& nameOf,
                                                         const std::vector<NamedPlan>& plans,
                                                         std::vector<NamedPlan>* unmatched = nullptr);

} // namespace quillmere
