#pragma once

#include "common/gridlayout.h"

#include <QList>
#include <QString>

#include <array>

namespace quillmere {

// One property of the list: the texts of its five fields, as the columns
// "Property Name" to "Payment" show them and as the properties file holds them.
// The texts are kept exactly as they were read or typed; the loan commands read
// their numbers out of them.
struct PropertyRow {
    static constexpr int kFieldCount = InfoCol::Payment - InfoCol::Name + 1;

    std::array<QString, kFieldCount> fields;

    // The field of a column of the property list, InfoCol::Name to InfoCol::Payment.
    const QString& field(int infoCol) const
    {
        return fields[static_cast<std::size_t>(infoCol - InfoCol::Name)];
    }
    QString& field(int infoCol) { return fields[static_cast<std::size_t>(infoCol - InfoCol::Name)]; }
    const QString& name() const { return field(InfoCol::Name); }

    bool operator==(const PropertyRow&) const = default;
};

// The property list in its order: the first property is the one the loan commands use.
using PropertyList = QList<PropertyRow>;

} // namespace quillmere
