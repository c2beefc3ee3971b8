#pragma once

#include "common/property.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <span>

namespace quillmere {

// One property of the list as the document keeps it: the texts of its five
// fields, "Property Name" to "Payment", exactly as typed or read, and the id the
// document gave it.
//
// The texts are a plain value, kept side by side in one implicitly shared QString
// with where each ends in front of them, so a row costs about its characters, and
// a copy (what undo keeps, the list as last saved) costs nothing until one of the
// two is written. A row of empty fields holds no string at all.
class ListRow {
public:
    static constexpr int kFields = PropertyRow::kFieldCount;

    ListRow() = default;
    explicit ListRow(std::span<const QStringView, kFields> fields);
    explicit ListRow(const PropertyRow& property);

    // The field of a column of the property list, InfoCol::Name to InfoCol::Payment,
    // valid until the row next changes.
    QStringView field(int infoCol) const
    {
        if (m_data.isNull()) {
            return {};
        }
        const int f = infoCol - InfoCol::Name;
        const std::size_t start = f > 0 ? endOf(f - 1) : 0;
        return QStringView(m_data).sliced(2 * static_cast<qsizetype>(kFields) + static_cast<qsizetype>(start),
                                          static_cast<qsizetype>(endOf(f) - start));
    }
    QStringView name() const { return field(InfoCol::Name); }
    PropertyRow toPropertyRow() const;

    // Writes the texts into the fields from column infoCol on; returns false,
    // changing nothing, when they held them already.
    bool setFields(int infoCol, std::span<const QString> texts);

    // Whether both hold the same texts, ids aside. Copies that still share their
    // texts compare at once.
    bool sameTexts(const ListRow& other) const
    {
        return m_data.constData() == other.m_data.constData() || m_data == other.m_data;
    }

    // 0 until the row is in a document.
    quint64 id() const { return m_id; }
    void setId(quint64 id) { m_id = id; }

private:
    // Each end is two UTF-16 units, low and high, counted from the start of the texts.
    std::size_t endOf(int field) const
    {
        return static_cast<std::size_t>(m_data[2 * static_cast<qsizetype>(field)].unicode()) |
               static_cast<std::size_t>(m_data[2 * static_cast<qsizetype>(field) + 1].unicode()) << 16;
    }
    template <typename TextOf> void pack(TextOf&& textOf);

    QString m_data; // the fields' ends, then their texts; null when every field is empty
    quint64 m_id = 0;
};

} // namespace quillmere

Q_DECLARE_TYPEINFO(quillmere::ListRow, Q_RELOCATABLE_TYPE);
