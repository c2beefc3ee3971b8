#pragma once

#include "loan/plan.h"
#include "storage/propertiesfile.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QPrinter;
class QPushButton;

namespace quillmere {

namespace loan {
struct Schedule;
struct PlanAddition;
enum class AfterExtra;
} // namespace loan

class ExportDialogs;
class FillExtraDialog;
class LoanPlanDialog;
class Grid;
class OverviewWindow;
class PortfolioWindow;
class GridUndo;
class PlansDocument;
class PropertiesDocument;
struct ScheduleDocument;
class UserFeedback;
class WebView;
class WindowCommands;

// The main window: the property list, the buttons of the commands, the repayment
// schedule and its totals. Constructing it lays out the grids and reads the
// property list from properties.txt in the program's directory.
class Form1 : public QWidget {
    Q_OBJECT

public:
    // The program's directory is the executable's.
    explicit Form1(QWidget* parent = nullptr);
    // A window whose program directory and feedback are given, for tests and tools;
    // the feedback must outlive the window.
    Form1(const QString& programDir, UserFeedback& feedback, QWidget* parent = nullptr);
    // The same with the read of properties.txt given, for tests that make it fail;
    // an empty reader reads it straight into grdInfo (loadPropertiesInto).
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

    // The undo history of the three grids: every change of them runs through it
    // as one step (GridUndo::run).
    GridUndo& undoHistory() const { return *m_undo; }
    // The commands without a button (Undo, Redo, Save's shortcut, the property list's).
    WindowCommands& commands() const { return *m_commands; }
    // The property list as a document: changed or not, Save and its questions.
    PropertiesDocument& document() const { return *m_document; }

    // The commands of the schedule's context menu: the loan overview window, and
    // the schedule on screen written to CSV, printed or written to PDF.
    void showOverview();
    void exportCsv();
    void printSchedule();
    void exportPdf();
    // Prints the document on the printer the preview gives; to a PDF file through saveFile.
    void printOn(QPrinter& target, const ScheduleDocument& document);
    // Copy: the selected cells of a grid (or its current cell) for a spreadsheet.
    // Copy Schedule: the whole schedule with its header row and a "Total" row.
    // Paste: numbers into the schedule's Extra column, rows into the property list.
    void copyCells(const Grid& grid);
    void copySchedule();
    void pasteInto(Grid& grid);
    // The commands of the first property's plan: Loan Plan… (the dialog, applied
    // as one step when accepted), Fill Extra… and Clear Extras.
    void showLoanPlan();
    void showFillExtra();
    void fillExtra(const QString& amount, int from, int to, int every);
    void clearExtrasOnScreen();
    void setPlanChoices(loan::AfterExtra afterExtra, const QDate& start,
                        const std::vector<loan::RateChange>& rates);
    LoanPlanDialog* loanPlanDialog() const { return m_loanPlanDialog; }
    FillExtraDialog* fillExtraDialog() const { return m_fillExtraDialog; }
    // The overview window, once it has been opened.
    OverviewWindow* overviewWindow() const { return m_overview.get(); }
    // Portfolio (Ctrl+F9): every property of the list in a window of its own.
    void showPortfolio();
    PortfolioWindow* portfolioWindow() const { return m_portfolio.get(); }
    // Apply to Plans of the portfolio window: the budget's extras added to the
    // plans of the properties at those places in the list, as one undo step. The
    // schedule on screen goes back to its start when the first property's plan
    // changes, its Extra texts kept in the plan.
    void applyToPlans(const std::vector<loan::PlanAddition>& additions);
    // The file and print dialogs of those commands; the dialogs must outlive the window.
    void setExportDialogs(ExportDialogs& dialogs) { m_exportDialogs = &dialogs; }

protected:
    // Closing with a changed list asks whether to save it first.
    void closeEvent(QCloseEvent* event) override;
    // A start-up message waits until the window is on screen.
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    void InitGrids();
    void LoadProperties();
    void createControls();
    void showError(const QString& text);
    template <typename Command> void runCommand(Command&& command);
    void createReportActions();
    void createCellEditors();
    void createPlanActions();
    void createPortfolioAction();
    // The record of the schedule on screen, kept with its step of the undo history.
    const std::shared_ptr<const loan::Schedule>& schedule() const;
    // The views follow the schedule on screen.
    void scheduleChanged();
    // Whether the schedule's inputs (the first row's loan, rate, years and payment,
    // an Extra text, the plan's choice, start month or rate changes) differ from
    // those of the last Expand; the totals are then drawn greyed, and the overview
    // says so.
    bool scheduleOutOfDate() const;
    void showOutOfDate();
    // The name of the property the schedule on screen belongs to; none before Expand.
    QString scheduleName() const;
    // The calendar month of the schedule's month 1: the start month of the first
    // property's plan; none without one. The exports add a Date column with it.
    QDate scheduleStart() const;
    // A default file name for an export: "Harbour View Flat schedule.csv".
    QString exportFileName(const QString& suffix) const;
    // At the end of every step: when the first property row holds another property
    // than the schedule's, the schedule's extras go into its plan and the schedule
    // and totals are put back to their start-up state, in the same step.
    void settleSchedule();
    // Reads plans.json beside the list once the list is in grdInfo.
    void loadPlans();

    QString m_programDir;
    QString m_listDir;
    UserFeedback& m_feedback;
    PropertiesReader m_read;
    QString m_startupMessage;
    PropertiesDocument* m_document = nullptr;
    std::unique_ptr<PlansDocument> m_plans;
    std::unique_ptr<WebView> m_webView;
    GridUndo* m_undo = nullptr;
    WindowCommands* m_commands = nullptr;

    ExportDialogs* m_exportDialogs;
    std::shared_ptr<const loan::Schedule> m_shownSchedule; // the one the views show
    std::unique_ptr<OverviewWindow> m_overview;
    LoanPlanDialog* m_loanPlanDialog = nullptr;
    FillExtraDialog* m_fillExtraDialog = nullptr;
    std::unique_ptr<PortfolioWindow> m_portfolio;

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
