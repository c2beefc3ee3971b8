#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

namespace quillmere::bench {

// A plain table model over a vector of texts: the least a view can be shown.
class PlainModel : public QAbstractTableModel {
public:
    explicit PlainModel(QStringList headers) : m_headers(std::move(headers)) {}

    // Stores rows without telling the view, as the grid stores what a command writes.
    void store(std::vector<QString> cells) { m_pending = std::move(cells); }
    // Announces the stored rows to the view in one insertion.
    void announce()
    {
        const int cols = static_cast<int>(m_headers.size());
        const int added = static_cast<int>(m_pending.size()) / cols;
        beginInsertRows({}, m_rows, m_rows + added - 1);
        m_cells = std::move(m_pending);
        m_rows += added;
        endInsertRows();
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_headers.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return m_cells[static_cast<std::size_t>(index.row()) * m_headers.size() +
                       static_cast<std::size_t>(index.column())];
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
            return {};
        return m_headers.value(section);
    }

private:
    QStringList m_headers;
    std::vector<QString> m_cells;
    std::vector<QString> m_pending;
    int m_rows = 0;
};

} // namespace quillmere::bench
