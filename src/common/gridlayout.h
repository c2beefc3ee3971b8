#pragma once

// Where things stand in the three grids of the main window. Rows and columns count
// from 0; row 0 of the property list and of the schedule holds the headers, and
// column 0 of every grid stays blank.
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

} // namespace quillmere
