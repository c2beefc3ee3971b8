#pragma once

#include "loan/plan.h"

#include <QByteArray>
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
//               "rates": [{"fromMonth": 121, "rate": 5.5, "payment": 997.04}]}]}
//
// A plan names its property; when names repeat, the n-th plan of a name belongs
// to the n-th property of that name in the list. An extra is a JSON number in
// plain form, whatever the locale, or the text typed when it holds no number.
// Fields that the program does not read, in a plan or in a rate change, are kept
// and written back with it.
struct NamedPlan {
    QString property;
    loan::Plan plan;
    bool operator==(const NamedPlan&) const = default;
};

// What reading a plans file gave: every plan that could be read, and a message
// naming the file and the place of the first fault when part of it could not.
struct PlansRead {
    std::vector<NamedPlan> plans;
    QString fault;
    bool ok() const { return fault.isEmpty(); }
};

// Reads the bytes of a plans file; fileName names it in the message. An extra that
// is a number is that number, shown in FormatAmount form (loan::Extra::of); one
// that is a text is the text as typed, and an empty text no extra.
PlansRead readPlans(const QByteArray& bytes, const QString& fileName);

// The bytes of a plans file holding the plans in order (UTF-8, indented). An extra
// is written as its number, in plain form; one that holds no number as its text.
QByteArray writePlans(const std::vector<NamedPlan>& plans);

// The plans of the list's properties, given in list order by name (nameOf(i) for
// the property at index i, from 0 to count - 1): the n-th plan of a name goes to
// the n-th property of that name. Gives the index and the plan of each property
// that has one, in list order; a list of a million properties with a few plans
// costs a few entries, not one a property.
std::vector<std::pair<qsizetype, loan::Plan>> matchPlans(qsizetype count,
                                                         const std::function<QString(qsizetype)>& nameOf,
                                                         const std::vector<NamedPlan>& plans);

} // namespace quillmere
