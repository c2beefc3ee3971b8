#pragma once

#include <QString>

#include <array>

// Where things stand in the three grids of the main window, and what each column
// holds. Rows and columns count from 0; row 0 of the property list and of the
// schedule holds the headers, and column 0 of every grid stays blank.
namespace quillmere {

inline constexpr int kHeaderRow = 0;
inline constexpr int kFirstPropertyRow = 1;
inline constexpr int kTotalsRow = 0;

// Columns of the property list (grdInfo).
namespace InfoCol {
inline constexpr int Name = 1;
inline constexpr int LoanAmount = 2;
inline constexpr int Rate = 3;
inline constexpr int Years = 4;
inline constexpr int Payment = 5;
inline constexpr int Count = 6;
} // namespace InfoCol

// Columns of the schedule (GrdResults) and of the totals row (grdTotals), which
// stands under it column for column.
namespace ResultsCol {
inline constexpr int Month = 1;
inline constexpr int Balance = 2;
inline constexpr int Interest = 3;
inline constexpr int Capital = 4;
inline constexpr int Payment = 5;
inline constexpr int Extra = 6;
inline constexpr int Count = 7;
} // namespace ResultsCol

// What a column's cells hold.
enum class ColumnKind {
    Blank,  // column 0: never written
    Text,   // any text the user types ("Property Name")
    Number, // a number the user types and the commands read ("Rate (%)", "Years", "Extra")
    Amount, // an amount, typed or written by a command in FormatAmount form
    Month,  // the month number the schedule writes
};

// One column of a grid: its header text (untranslated; see columnHeader), its
// width in twips (-1: the grid's default width) and what it holds.
struct Column {
    const char* header;
    int widthTwips;
    ColumnKind kind;
};

// The columns of the property list and of the schedule, in column order. The
// totals row has the schedule's columns and widths but no header row.
inline constexpr std::array<Column, InfoCol::Count> kInfoColumns{{
    {"", 200, ColumnKind::Blank},
    {QT_TRANSLATE_NOOP("quillmere::common", "Property Name"), 1150, ColumnKind::Text},
    {QT_TRANSLATE_NOOP("quillmere::common", "Loan amount"), 1250, ColumnKind::Amount},
    {QT_TRANSLATE_NOOP("quillmere::common", "Rate (%)"), 1250, ColumnKind::Number},
    {QT_TRANSLATE_NOOP("quillmere::common", "Years"), 800, ColumnKind::Number},
    {QT_TRANSLATE_NOOP("quillmere::common", "Payment"), -1, ColumnKind::Amount},
}};
inline constexpr std::array<Column, ResultsCol::Count> kResultsColumns{{
    {"", 100, ColumnKind::Blank},
    {QT_TRANSLATE_NOOP("quillmere::common", "Month"), 1250, ColumnKind::Month},
    {QT_TRANSLATE_NOOP("quillmere::common", "Balance"), 1250, ColumnKind::Amount},
    {QT_TRANSLATE_NOOP("quillmere::common", "Interest"), 1250, ColumnKind::Amount},
    {QT_TRANSLATE_NOOP("quillmere::common", "Capital"), 1250, ColumnKind::Amount},
    {QT_TRANSLATE_NOOP("quillmere::common", "Payment"), 1250, ColumnKind::Amount},
    {QT_TRANSLATE_NOOP("quillmere::common", "Extra"), 1250, ColumnKind::Number},
}};

// The header text of a column, translated; "column N" for a column outside the table.
QString infoColumnHeader(int infoCol);
QString resultsColumnHeader(int resultsCol);

} // namespace quillmere
