/*
 * Packs the texts of a row into one string and swaps that string whole on a change. Both
 * constructors and setFields hand pack a function that gives the text of a field by index, and
 * pack writes the layout that field and endOf read back. The row's id takes no part in this.
 */
#include "document/listrow.h"

#include <algorithm>

namespace quillmere {

// Builds the row afresh from textOf(field) for each field; the one place that
// lays the texts out.
template <typename TextOf> void ListRow::pack(TextOf&& textOf)
{
    // textOf is asked twice for a field, first for the length and then for the copy, so it must
    // give the same text both times. Ends are running totals: first texts of 4 and 3 units give
    // ends 4 and 7, and an end of 70000 is stored as 4464 and 1.
    qsizetype length = 0;
    for (int f = 0; f < kFields; ++f) {
        length += textOf(f).size();
    }
    QString data;
    if (length > 0) {
        // Made at its size: resize would leave room to grow, which a row never does in place.
        data = QString(2 * static_cast<qsizetype>(kFields) + length, Qt::Uninitialized);
        char16_t* ends = reinterpret_cast<char16_t*>(data.data());
        char16_t* chars = ends + 2 * static_cast<std::size_t>(kFields);
        std::size_t end = 0;
        for (int f = 0; f < kFields; ++f) {
            const QStringView text = textOf(f);
            std::copy_n(text.utf16(), text.size(), chars + end);
            end += static_cast<std::size_t>(text.size());
            *ends++ = static_cast<char16_t>(end & 0xffff);
            *ends++ = static_cast<char16_t>(end >> 16);
        }
    }
    m_data = std::move(data);
}

ListRow::ListRow(std::span<const QStringView, kFields> fields)
{
    pack([&](int f) { return fields[static_cast<std::size_t>(f)]; });
}

ListRow::ListRow(const PropertyRow& property)
{
    pack([&](int f) { return QStringView(property.fields[static_cast<std::size_t>(f)]); });
}

PropertyRow ListRow::toPropertyRow() const
{
    PropertyRow row;
    for (int c = InfoCol::Name; c <= InfoCol::Payment; ++c) {
        row.field(c) = field(c).toString();
    }
    return row;
}

bool ListRow::setFields(int infoCol, std::span<const QString> texts)
{
    const int first = infoCol - InfoCol::Name;
    const auto written = [&](int f) {
        return f >= first && f - first < static_cast<int>(texts.size());
    };
    bool same = true;
    for (int f = first; same && written(f); ++f) {
        same = field(InfoCol::Name + f) == texts[static_cast<std::size_t>(f - first)];
    }
    if (same) {
        return false;
    }
    // Shares the present string, so the views of the fields not written stay valid while pack
    // builds the new one.
    const ListRow old = *this;
    pack([&](int f) {
        return written(f) ? QStringView(texts[static_cast<std::size_t>(f - first)])
                          : old.field(InfoCol::Name + f);
    });
    return true;
}

} // namespace quillmere
