#pragma once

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
} // namespace loan

class ExportDialogs;
class Grid;
class OverviewWindow;
class PortfolioWindow;
class GridUndo;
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
    // The overview window, once it has been opened.
    OverviewWindow* overviewWindow() const { return m_overview.get(); }
    // Portfolio (Ctrl+F9): every property of the list in a window of its own.
    void showPortfolio();
    PortfolioWindow* portfolioWindow() const { return m_portfolio.get(); }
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
    void createPortfolioAction();
    void setSchedule(std::shared_ptr<const loan::Schedule> schedule);
    // Runs Expand or Clear as one step of the undo history; command gives the
    // schedule it left on screen (none after Clear or a failure).
    void runScheduleStep(const std::function<std::shared_ptr<const loan::Schedule>()>& command);
    void followUndoHistory(int index);

    QString m_programDir;
    UserFeedback& m_feedback;
    PropertiesReader m_read;
    QString m_startupMessage;
    PropertiesDocument* m_document = nullptr;
    std::unique_ptr<WebView> m_webView;
    GridUndo* m_undo = nullptr;
    WindowCommands* m_commands = nullptr;

    ExportDialogs* m_exportDialogs;
    std::shared_ptr<const loan::Schedule> m_schedule;
    std::unique_ptr<OverviewWindow> m_overview;
    std::unique_ptr<PortfolioWindow> m_portfolio;
    // The schedule each Expand or Clear step of the undo history left on screen, by
    // the step's place in the history, so that the overview follows Undo and Redo.
    struct ScheduleStep {
        bool recorded = false;
        std::shared_ptr<const loan::Schedule> schedule;
    };
    std::vector<ScheduleStep> m_scheduleSteps;
    bool m_inScheduleStep = false;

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
