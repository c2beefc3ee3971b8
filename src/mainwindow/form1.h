#pragma once

#include "loan/plan.h"
#include "storage/propertiesfile.h"

#include <QKeySequence>
#include <QList>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QInputDialog;
class QMenu;
class QMenuBar;
class QPrinter;
class QPushButton;

namespace quillmere {

namespace loan {
struct PlanAddition;
enum class AfterExtra;
} // namespace loan

class CellEditor;
class Document;
class FocusMarks;
class ExportDialogs;
class FillExtraDialog;
class LoanPlanDialog;
class OrphanPlansDialog;
class Grid;
class OverviewWindow;
class PortfolioWindow;
class CompareWindow;
class PropertiesDocument;
class PropertyTable;
class Questions;
struct ScheduleDocument;
class ScheduleTable;
class TotalsTable;
class UserFeedback;
class WebView;
class WindowCommands;
class WindowUndo;

// The main window: a menu bar with every command, and under it the property list,
// the buttons of the commands, the repayment schedule and its totals, which show
// the document (Document) through its tables. Constructing it lays out the grids
// and reads the property list from properties.txt in the program's directory, and
// the plans from plans.json.
//
// Each command is one QAction of the window (its child, added to it), with an
// object name of its own ("actionExpand"): the menu bar, the grids' context menus,
// the buttons and the shortcuts all run that one action. The commands of cells
// (Cut, Copy, Paste, Edit Cell, Delete Contents) act on the grid that has the
// focus, or had it last while a menu has it.
//
// The window opens at its design size (the controls' area under the menu bar) or
// at the size it had when it was last closed, and is never smaller than its design
// size. Extra width widens the three grids, extra height goes one third to the
// property list and two thirds to the schedule; the buttons keep their row under
// the list and the totals stay under the schedule, each under its column.
class Form1 : public QWidget {
    Q_OBJECT

public:
    // The program's directory is the executable's.
    explicit Form1(QWidget* parent = nullptr);
    // A window whose program directory and feedback are given, for tests and tools;
    // the feedback must outlive the window.
    Form1(const QString& programDir, UserFeedback& feedback, QWidget* parent = nullptr);
    // The same with the read of properties.txt given, for tests that make it fail;
    // an empty reader reads it straight into the document (loadPropertiesInto).
    using PropertiesReader = std::function<LoadResult(const QString& path)>;
    Form1(const QString& programDir, UserFeedback& feedback, PropertiesReader read,
          QWidget* parent = nullptr);
    ~Form1() override;

    const QString& programDir() const { return m_programDir; }
    // The folder of the property list in use (listFolder): the program folder, or
    // the user's data folder when the program folder may not be written.
    const QString& listDir() const { return m_listDir; }

    // The command handlers, as the buttons run them.
    void cmdCalcPay_Click();
    void cmdExpand_Click();
    void cmdHelp_Click();
    void cmdClear_Click();
    void cmdSave_Click();

    // Key press handlers of the two grids that take typing.
    void grdInfo_KeyPress(qint16& KeyAscii);
    void GrdResults_KeyPress(qint16& KeyAscii);

    // The help window, once Help has been clicked.
    WebView* helpWindow() const { return m_webView.get(); }

    // The menu bar: File, Edit, Property, Loan, View, Help.
    QMenuBar* menuBar() const { return m_menuBar; }
    // The grid the commands of cells act on: the one that has the focus, or had it last.
    Grid& activeGrid() const { return *m_activeGrid; }

    // The undo history: every change of the document runs through it as one step
    // (WindowUndo::run).
    WindowUndo& undoHistory() const { return *m_undo; }
    // The commands without a button (Undo, Redo, Save's shortcut, the property list's).
    WindowCommands& commands() const { return *m_commands; }
    // The data the window shows: the property list, the plans, the schedule.
    Document& document() const { return *m_data; }
    // The list and the plans as files: changed or not, Save and its questions.
    PropertiesDocument& propertiesDocument() const { return *m_document; }

    // The commands of the schedule's context menu: the loan overview window, and
    // the schedule on screen written to CSV, printed (through the print dialog, or
    // the preview) or written to PDF.
    void showOverview();
    void exportCsv();
    void printSchedule();
    void previewSchedule();
    void exportPdf();
    // Prints the document on the printer the preview gives; to a PDF file through saveFile.
    void printOn(QPrinter& target, const ScheduleDocument& document);
    // Copy: the selected cells of a grid (or its current cell) for a spreadsheet.
    // Cut: Copy, then Delete Contents of the cells that take typing, as one step.
    // Copy Schedule: the whole schedule with its header row and a "Total" row.
    // Paste: numbers into the schedule's Extra column, rows into the property list.
    void copyCells(const Grid& grid);
    void cutCells(Grid& grid);
    void copySchedule();
    void pasteInto(Grid& grid);
    // The commands of the first property's plan: Loan Plan… (the dialog, applied
    // as one step when accepted), Fill Extra… (a recurring extra of the amount
    // over the months of `months`) and Clear Extras.
    void showLoanPlan();
    void showFillExtra();
    void fillExtra(const QString& amount, const loan::RecurringExtra& months);
    void clearExtrasOnScreen();
    void setPlanChoices(loan::AfterExtra afterExtra, const QDate& start,
                        const std::vector<loan::RateChange>& rates);
    // Plans Without a Property…: the plans of plans.json that go to no property,
    // each given to one or deleted, one undo step each.
    void showOrphanPlans();
    // Bank Says Owed… and Paid This Month… for the month of the schedule's current
    // row: the amount asked in a dialog of the window's own (monthAmountDialog),
    // one undo step when accepted; an empty amount takes the month's entry away.
    void askStatement();
    void askPaidAsMade();
    QInputDialog* monthAmountDialog() const { return m_monthAmountDialog; }
    OrphanPlansDialog* orphanPlansDialog() const { return m_orphanPlansDialog; }
    LoanPlanDialog* loanPlanDialog() const { return m_loanPlanDialog; }
    FillExtraDialog* fillExtraDialog() const { return m_fillExtraDialog; }
    // The overview window, once it has been opened.
    OverviewWindow* overviewWindow() const { return m_overview.get(); }
    // Portfolio (Ctrl+F9): every property of the list in a window of its own.
    void showPortfolio();
    PortfolioWindow* portfolioWindow() const { return m_portfolio.get(); }
    // Compare… (Ctrl+Shift+C): the first property's plan beside its variants, in
    // a window of its own; its changes are undo steps here.
    void showCompare();
    CompareWindow* compareWindow() const { return m_compare.get(); }
    // Apply to Plans of the portfolio window: the budget's extras added to the
    // plans of the properties they name, as one undo step.
    void applyToPlans(const std::vector<loan::PlanAddition>& additions);
    // The file and print dialogs of those commands; the dialogs must outlive the window.
    void setExportDialogs(ExportDialogs& dialogs) { m_exportDialogs = &dialogs; }
    // About: the program's name, version and licence.
    void showAbout();

protected:
    // Closing with a changed list or plans asks whether to save them first; a window
    // that closes remembers its size.
    void closeEvent(QCloseEvent* event) override;
    // The controls follow the size of the area under the menu bar.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A start-up message waits until the window is on screen.
    void showEvent(QShowEvent* event) override;

private:
    // Asks an amount for the month of the schedule's current row, then hands the
    // month and the amount (none for an empty text) to apply.
    void askMonthAmount(const QString& title, const QString& label, const QString& shown,
                        const std::function<void(int, std::optional<double>)>& apply);
    void Form_Load();
    void InitGrids();
    void LoadProperties();
    void createControls();
    void showError(const QString& text);
    template <typename Command> void runCommand(Command&& command);
    // A command of the window: a QAction, its child, added to it.
    QAction* addCommand(const char* name, const QString& text, const QList<QKeySequence>& keys = {},
                        Qt::ShortcutContext context = Qt::WindowShortcut);
    void createButtonCommands();
    void createReportActions();
    void createEditCommands();
    void createPlanActions();
    void createPortfolioAction();
    void createCompareAction();
    void createMenuBar();
    // The editor of a grid's cells; none for the totals.
    CellEditor* editorOf(const Grid& grid) const;
    void setActiveGrid(Grid* grid);
    // The controls at the client area's size (see the class comment).
    void layOutControls(const QSize& client);
    void restoreSize();
    void rememberSize() const;
    // The document printed and exported as PDF: the first property, the overview's
    // figures and the schedule.
    ScheduleDocument printedSchedule() const;
    // The views follow the document: the totals greyed while the schedule is out
    // of date (scheduleOutOfDate), the overview's schedule and caption.
    void documentChanged();
    void showOutOfDate();
    // The calendar month of the schedule's month 1: the start month of the first
    // property's plan; none without one. The exports add a Date column with it.
    QDate scheduleStart() const;
    // A default file name for an export: "Harbour View Flat schedule.csv".
    QString exportFileName(const QString& suffix) const;
    SaveFileOptions newExportOptions() const;
    // Reads plans.json beside the list once the list is in the document.
    void loadPlans();

    QString m_programDir;
    QString m_listDir;
    UserFeedback& m_feedback;
    PropertiesReader m_read;
    QString m_startupMessage;
    Document* m_data = nullptr;
    std::unique_ptr<Questions> m_questions;
    PropertiesDocument* m_document = nullptr;
    PropertyTable* m_propertyTable = nullptr;
    ScheduleTable* m_scheduleTable = nullptr;
    TotalsTable* m_totalsTable = nullptr;
    std::unique_ptr<WebView> m_webView;
    WindowUndo* m_undo = nullptr;
    WindowCommands* m_commands = nullptr;

    QMenuBar* m_menuBar = nullptr;
    QMenu* m_viewMenu = nullptr;
    QWidget* m_client = nullptr;
    FocusMarks* m_focusMarks = nullptr;
    Grid* m_activeGrid = nullptr;
    CellEditor* m_infoEditor = nullptr;
    CellEditor* m_resultsEditor = nullptr;
    QAction* m_cut = nullptr;
    QAction* m_paste = nullptr;
    QAction* m_editCell = nullptr;
    QAction* m_deleteContents = nullptr;

    ExportDialogs* m_exportDialogs;
    const void* m_shownRecord = nullptr; // the record the overview shows
    std::unique_ptr<OverviewWindow> m_overview;
    LoanPlanDialog* m_loanPlanDialog = nullptr;
    FillExtraDialog* m_fillExtraDialog = nullptr;
    OrphanPlansDialog* m_orphanPlansDialog = nullptr;
    QInputDialog* m_monthAmountDialog = nullptr;
    std::unique_ptr<PortfolioWindow> m_portfolio;
    std::unique_ptr<CompareWindow> m_compare;

    Grid* grdInfo = nullptr;
    Grid* GrdResults = nullptr;
    Grid* grdTotals = nullptr;
    QPushButton* cmdCalcPay = nullptr;
    QPushButton* cmdExpand = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdSave = nullptr;
};

} // namespace quillmere
