#pragma once

// The figures of the benchmark and their floors, registered in the order in which
// they run and print: each floor right before the figures measured against it.

namespace quillmere::bench {

void registerCommandFigures();   // Expand, Clear, Load, Save and their floors
void registerWindowFigures();    // Paint and Start-up and their floors
void registerGridFigures();      // what the grid itself costs per row written, appended or removed
void registerExportFigures();    // CSV, PDF, the clipboard and the overview, and their floors
void registerPortfolioFigures(); // the portfolio's budget and first paint, and their floors

// Registered names, shared with the closing table.
namespace name {
inline constexpr char kExpandFloor360[] = "Floor/ExpandArithmetic/360";
inline constexpr char kExpand360[] = "Expand/360";
inline constexpr char kExpandFloor32767[] = "Floor/ExpandArithmetic/32767";
inline constexpr char kExpand32767[] = "Expand/32767";
inline constexpr char kExpandFull[] = "ExpandFullSchedule/32767";
inline constexpr char kClear[] = "Clear/32767";
inline constexpr char kPaintFloor[] = "Floor/PaintBareTableView/32767";
inline constexpr char kPaint[] = "Paint/GrdResults/32767";
inline constexpr char kLoadFloor[] = "Floor/ReadAndSplit/100000";
inline constexpr char kLoad[] = "Load/100000";
inline constexpr char kSaveFloor[] = "Floor/WriteOnce/100000";
inline constexpr char kSave[] = "Save/100000";
inline constexpr char kSaveDurableFloor[] = "Floor/WriteOnceAndSync/100000";
inline constexpr char kSaveEncoding[] = "SaveEncodingAlone/100000";
inline constexpr char kStartupFloor[] = "Floor/StartupBareWidget";
inline constexpr char kStartup[] = "Startup/Form1";
inline constexpr char kStartupStock[] = "Startup/StockWidgets";
inline constexpr char kGridAppendFloor[] = "Floor/SplitRowTexts/32767";
inline constexpr char kGridAppend[] = "Grid/AddItem/32767";
inline constexpr char kGridRewriteFloor[] = "Floor/AssignCells/32766";
inline constexpr char kGridRewrite[] = "Grid/SetCells/32766";
inline constexpr char kGridRemoveBulk[] = "Grid/RemoveItems/32766";
inline constexpr char kGridRemoveBulkShort[] = "Grid/RemoveItems/8191";
inline constexpr char kGridRemoveEach[] = "Grid/RemoveItemRow1/8191";
inline constexpr char kCopyFloor[] = "Floor/ClipboardTakesTexts/32767";
inline constexpr char kCopy[] = "CopySchedule/32767";
inline constexpr char kCsvFloor[] = "Floor/SaveFileCsvBytes/32767";
inline constexpr char kCsvFloorInPlace[] = "Floor/WriteCsvBytesAndSync/32767";
inline constexpr char kCsv[] = "ExportCsv/32767";
// The same two with a start month, so with a Date column (for insight, no budget).
inline constexpr char kCopyDated[] = "CopySchedule/Dated/32767";
inline constexpr char kCsvDated[] = "ExportCsv/Dated/32767";
inline constexpr char kPdfFloor[] = "Floor/PdfRowTexts/32767";
inline constexpr char kPdf[] = "ExportPdf/32767";
inline constexpr char kChartFloor[] = "Floor/BareChartView/32767";
inline constexpr char kOverview[] = "Overview/FirstPaint/32767";
inline constexpr char kPortfolioFloor[] = "Floor/LevelSchedules/1000x360";
inline constexpr char kPortfolioBudget[] = "Portfolio/BudgetHighestRate/1000x360";
inline constexpr char kPortfolioBudgetBalance[] = "Portfolio/BudgetSmallestBalance/1000x360";
inline constexpr char kPortfolioBudgetProportion[] = "Portfolio/BudgetInProportion/1000x360";
inline constexpr char kPortfolioPaint[] = "Portfolio/FirstPaint/1000";
} // namespace name

} // namespace quillmere::bench
