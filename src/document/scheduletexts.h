#pragma once

#include "common/cellvalue.h"
#include "common/gridlayout.h"
#include "storage/sheetformats.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace quillmere {

class Document;
namespace loan {
struct Plan;
}
struct ScheduleSheet;

// The schedule as the window shows it, for Copy Schedule, CSV, print and PDF: the
// header row, a row for every month, and a last row "Total" with the totals. Empty
// month rows (the one blank row Clear leaves) are left out. Each text is made from
// the document's figures when its row is read: in the form the grid shows, or in
// the plain form files take, amounts as 1234.56 (a full stop, no grouping, two
// decimals, a minus when negative; a month not counted as 0.00) written straight
// from the figures, an extra as its number in that form (its text when it holds
// none). The Extra column shows what the Extra cells show (ExtraCell: a recurring
// extra's amount in the months it covers). The plain form adds a column "Extra
// applied" after it: what the schedule applied in each of its months, so that it
// adds up to the total, which stands under it and not under Extra. A text of a
// cell's own is written as it stands. It reads the document where it stands, so
// it is valid only until the document next changes, and the texts of a row only
// until the next readRow; TextTable::copyOf keeps them.
class ScheduleTexts final : public TextRows {
public:
    enum class Form { Shown, Plain };
    explicit ScheduleTexts(const Document& document, Form form = Form::Shown);
    int rows() const override { return static_cast<int>(m_rows.size()) + 1; }
    int columns() const override { return m_columns; }
    void readRow(int row, QStringView* texts) const override;
    // The rows whose extra the schedule did not apply in full (ExtraCell::notApplied), in order.
    std::vector<int> notAppliedRows() const;
    // What the mark of those rows means, for a printed schedule: the mark, then
    // the words.
    static QString notAppliedMark();
    QString notAppliedNote() const;

private:
    static constexpr int kColumns = ResultsCol::Extra - ResultsCol::Month + 1;
    static constexpr int kMostColumns = kColumns + 1;
    static constexpr int kTextRoom = kAmountRoom;

    const ScheduleSheet& m_sheet;
    const loan::Plan& m_plan;
    Form m_form;
    int m_columns;
    int m_repaid; // the month the schedule repays the loan in (repaidMonth)
    AmountTexts m_amounts;
    std::vector<int> m_rows; // the sheet's rows shown, the header row (0) first
    QStringList m_total;
    mutable std::array<QString, kMostColumns> m_made; // the texts of the row read last that were made
    // The texts of the row read last that were written from the figures, kTextRoom a column.
    mutable std::array<char16_t, static_cast<std::size_t>(kMostColumns) * kTextRoom> m_written{};
};

// How each column of ScheduleTexts in plain form is written to CSV: as it gives it.
QList<CsvColumn> scheduleCsvColumns();

// The texts of the first property that a printed schedule starts with: those of
// the loan its schedule was computed for, amounts in FormatAmount form; before an
// Expand, the row's texts as they stand.
struct PropertyTexts {
    QString name;
    QString loanAmount;
    QString rate;
    QString years;
    QString payment;
};
PropertyTexts firstPropertyTexts(const Document& document);

} // namespace quillmere
