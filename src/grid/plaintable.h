#pragma once

#include "common/celltable.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace quillmere {

// A table of plain texts of its own, for a grid that shows no document (a tool's,
// a test's): every cell, header cells included, takes any text, and every row has
// an id of its own.
class PlainTable final : public CellTable {
    Q_OBJECT

public:
    explicit PlainTable(QObject* parent = nullptr);

    int rows() const override { return static_cast<int>(m_rows.size()); }
    int cols() const override { return m_cols; }
    QString text(int row, int col) const override;
    bool setTexts(int row, int col, int width, std::span<const QString> texts) override;
    bool insertTextRows(int row, const QList<QStringList>& rows) override;
    bool removeTextRows(int row, int count) override;
    bool moveTextRow(int from, int to) override;
    bool setColumnCount(int cols) override;
    quint64 rowId(int row) const override { return m_rows[row].id; }

private:
    struct Row {
        QStringList cells;
        quint64 id = 0;
    };
    QList<Row> m_rows;
    quint64 m_lastId = 0;
    int m_cols = 0;
};

} // namespace quillmere
