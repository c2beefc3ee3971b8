#pragma once

#include "common/celltable.h"
#include "document/schedulesheet.h"
#include "loan/contract.h"

#include <QStringList>

#include <memory>

namespace quillmere {

class Document;
struct ScheduleSheet;

// The document as the three grids of the main window show it, counted as the
// grids count (row 0 the header row, column 0 blank). Each writes what the user
// types or pastes into the document, and follows every change of the document;
// none holds a text of the document's itself. The header texts are the tables'
// own, set once by the window; column 0 takes no text.

// What the property list and the schedule share: their header row, whose texts
// are the table's own, and column 0, which takes no text.
class HeadedTable : public CellTable {
    Q_OBJECT

public:
    HeadedTable(int cols, QObject* parent);

protected:
    // The header texts of the block written, when it starts in the header row; the
    // block then goes on from row 1 (texts and row moved on). False, with nothing
    // written, for a block that writes a text into column 0.
    bool writeHeaderRow(int& row, int col, int width, std::span<const QString>& texts);

    QStringList m_headers;
};

// The property list: a row for each property, its five fields in columns 1 to 5.
class PropertyTable final : public HeadedTable {
    Q_OBJECT

public:
    PropertyTable(Document& document, QObject* parent = nullptr);

    int rows() const override;
    int cols() const override;
    QString text(int row, int col) const override;
    bool setTexts(int row, int col, int width, std::span<const QString> texts) override;
    bool insertTextRows(int row, const QList<QStringList>& rows) override;
    bool removeTextRows(int row, int count) override;
    bool moveTextRow(int from, int to) override;
    quint64 rowId(int row) const override;
    int rowOfId(quint64 id) const override;

private:
    Document& m_document;
};

// The schedule: a row for each month of the schedule sheet, its figures in columns
// 1 to 5 and, in column 6, the extra of its month in the first property's plan:
// the one-off extra as its text; the amount of the recurring extras that cover
// the month as its shown text, marked Derived; an extra the schedule shown did
// not apply in full marked NotApplied (ExtraCell), each with a tooltip that says
// why. Rows are added and taken away at its end only.
class ScheduleTable final : public HeadedTable {
    Q_OBJECT

public:
    ScheduleTable(Document& document, QObject* parent = nullptr);

    int rows() const override;
    int cols() const override;
    QString text(int row, int col) const override;
    bool setTexts(int row, int col, int width, std::span<const QString> texts) override;
    bool insertTextRows(int row, const QList<QStringList>& rows) override;
    bool removeTextRows(int row, int count) override;
    QString shownText(int row, int col) const override;
    int cellMarks(int row, int col) const override;
    QString cellTip(int row, int col) const override;

private:
    void sheetChanged();
    void extrasChanged(int firstMonth, int lastMonth);

    Document& m_document;
    // The schedule as the table has told its views so far: it follows the
    // document's a step at a time, so that the rows both have change before rows
    // are put in, and after rows are taken out.
    std::shared_ptr<const ScheduleSheet> m_sheet;
    int m_repaid = 0; // the month m_sheet's record repays the loan in (repaidMonth)
    static loan::ContractMarks marksOf(const ScheduleSheet& sheet);
    loan::ContractMarks m_marks; // the contract's tooltips of m_sheet's record (marksOf)
    loan::BankMarks m_bankMarks; // the bank's statements and payments as made of m_sheet's record
};

// The totals row under the schedule: one row without a header, the totals of the
// schedule's record in columns 3 to 6. It takes no text.
class TotalsTable final : public CellTable {
    Q_OBJECT

public:
    TotalsTable(Document& document, QObject* parent = nullptr);

    int rows() const override { return 1; }
    int cols() const override;
    QString text(int row, int col) const override;
    bool setTexts(int row, int col, int width, std::span<const QString> texts) override;
    bool insertTextRows(int row, const QList<QStringList>& rows) override;
    bool removeTextRows(int row, int count) override;

private:
    Document& m_document;
};

} // namespace quillmere
