#pragma once

#include "common/property.h"
#include "loan/portfolio.h"
#include "storage/safefile.h"

#include <QDate>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>

class QAction;
class QChart;
class QCheckBox;
class QChartView;
class QComboBox;
class QDoubleSpinBox;
class QHBoxLayout;
class QLabel;
class QStandardItemModel;
class QTableView;
class QVBoxLayout;

namespace quillmere {

class Document;
class ExportDialogs;
class PortfolioModel;
class YearStatementView;

// All the properties at a glance: each named property's loan from its own row,
// the totals, the balances stacked over the months and the total paid each
// month, and a monthly extra budget with the strategy that saves the most. A
// top-level window of its own, modeless; it follows the document's list and
// plans, recomputed once after each run of changes, and closes when the main
// window it belongs to closes.
class PortfolioWindow : public QWidget {
    Q_OBJECT

public:
    // Today, for what "now" means: the rate in force and what is owed.
    using Clock = std::function<QDate()>;
    PortfolioWindow(QWidget& mainWindow, ExportDialogs& dialogs, const Document& document);
    ~PortfolioWindow() override;

    void setClock(Clock clock);
    // The property list's file: an export that makes a new file gives it the
    // list's mode (a 0600 list, 0600 exports), as every file beside the list.
    void setListFile(const QString& path);

    // Shows the window modeless and brings it to the front.
    void showPortfolio();
    // The list changed: the figures are computed again once control returns to
    // the event loop, however many changes come before that.
    void propertiesChanged();
    // Computes everything now (the coalesced recompute ends here).
    void recompute();

    void exportCsv();
    void exportPdf();

    PortfolioModel* model() const { return m_model; }
    QTableView* table() const { return m_table; }
    QTableView* budgetTable() const { return m_budgetTable; }
    QTableView* rankingTable() const { return m_rankingTable; }
    QDoubleSpinBox* budgetAmount() const { return m_amount; }
    QComboBox* strategyBox() const { return m_strategy; }
    QCheckBox* addRepaidBox() const { return m_addRepaid; }
    // What Apply to Plans applied last, shown until it is undone.
    QLabel* appliedNote() const { return m_appliedNote; }
    QChartView* balanceChart() const { return m_balanceView; }
    QChartView* paidChart() const { return m_paidView; }
    // Each property's years and all of them added up, with Copy Years and the exports of the years.
    YearStatementView* yearStatement() const { return m_years; }
    const loan::BudgetComparison& comparison() const { return m_comparison; }
    QAction* exportCsvAction() const { return m_exportCsv; }
    QAction* exportPdfAction() const { return m_exportPdf; }
    QAction* applyToPlansAction() const { return m_applyToPlans; }
    // The budget's extras of the chosen strategy, as Apply to Plans hands them on.
    std::vector<loan::PlanAddition> budgetAdditions() const;
    // Times the figures were computed, for the tests of the coalescing.
    int recomputeCount() const { return m_recomputes; }
    // The ranking of the strategies is shown: it is computed once its table has
    // been painted with "Working…" in it, which stands there meanwhile.
    bool rankingReady() const { return !m_rankingPending; }
    // Computes the ranking now, when it is still to come.
    void finishRanking();

    // Properties drawn one by one in the stacked chart; the rest are one area.
    static constexpr int kMaxStacked = 8;
    static constexpr int kMaxPoints = 800;
    // The height of the table of years.
    static constexpr int kYearTableHeight = 170;

signals:
    // An export failed; the text says why.
    void failed(const QString& message);
    // Apply to Plans: the main window adds these extras to the plans of the
    // properties (by their ids), as one undo step.
    void applyToPlansRequested(const std::vector<loan::PlanAddition>& additions);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    // The portfolio's table, its rows that could not be read spanning the figures' columns.
    void createTable(QVBoxLayout* layout);
    // The extra budget: its amount, strategy and summary, the months it pays and the ranking.
    void createBudgetControls(QVBoxLayout* layout);
    // The balance and paid charts side by side.
    void createCharts(QVBoxLayout* layout);
    // The years of every property and in total, with the row of their commands.
    void createYearStatement(QVBoxLayout* layout);
    // Each property's schedule from its plan, as Expand computes it, year by year.
    void updateYearStatement();
    // The window's own commands, Apply to Plans, the exports and Close, with a row of their buttons.
    void createCommands(QVBoxLayout* layout);
    QAction* addCommand(const char* name, const QString& text, const QList<QKeySequence>& keys);
    loan::Budget budget() const;
    void updateBudget();
    // The budget's table and the ranking side by side, each as wide as its texts.
    void fitBudgetTables();
    void showBudgetFailure();
    void updateCharts();
    // The first properties one by one, the rest as one group; names gets each group's name.
    std::vector<std::vector<std::size_t>> balanceGroups(std::size_t loans, QStringList* names) const;
    // Each property's balance stacked over the months.
    QChart* newBalanceChart(const loan::PortfolioRun& run) const;
    // The total paid each month, payments and extras.
    QChart* newPaidChart(const loan::PortfolioRun& run) const;
    void applyToPlans();
    // Undo and redo of Apply to Plans in the main window: once the plans are back
    // as they were before it, the budget it applied is back; once they are as it
    // left them, the budget is 0.00 again.
    void followAppliedBudget();
    void setBudgetControls(double amount, int strategy, bool addRepaid);
    // "With 500.00 more each month and the payments of repaid loans, highest rate first".
    QString budgetText(const loan::Budget& budget) const;
    QString loanMonthText(std::size_t loan, int month) const;
    QString runMonthText(const loan::PortfolioRun& run, int month) const;
    QByteArray pdfBytes();
    SaveFileOptions exportOptions() const;
    // Every table: the portfolio's, the budget's summary and table, and the ranking.
    QByteArray csvBytes();
    // A month of a loan (loan past the end: a month of the run) as CSV holds it.
    QString csvMonthText(const loan::PortfolioRun& run, std::size_t loan, int month) const;

    QWidget& m_mainWindow;
    ExportDialogs& m_dialogs;
    const Document& m_document;
    Clock m_clock;
    QString m_listFile;
    QTimer m_recomputeTimer;
    QTimer m_rankingTimer;
    bool m_rankingPending = false;
    bool m_stale = true;
    int m_recomputes = 0;

    loan::Portfolio m_portfolio;
    loan::BudgetComparison m_comparison;
    std::vector<loan::StrategyRank> m_ranks;
    QString m_failure;

    // The last Apply to Plans: the budget's controls as it found them, what it
    // applied, and the plans before and after it.
    struct AppliedBudget {
        double amount = 0.0;
        int strategy = 0;
        bool addRepaid = true;
        QString note;
        std::map<quint64, loan::Plan> before;
        std::map<quint64, loan::Plan> after;
        bool undone = false;
    };
    std::optional<AppliedBudget> m_applied;

    PortfolioModel* m_model = nullptr;
    QTableView* m_table = nullptr;
    QDoubleSpinBox* m_amount = nullptr;
    QComboBox* m_strategy = nullptr;
    QCheckBox* m_addRepaid = nullptr;
    QLabel* m_budgetSummary = nullptr;
    QLabel* m_appliedNote = nullptr;
    QStandardItemModel* m_budgetModel = nullptr;
    QTableView* m_budgetTable = nullptr;
    QStandardItemModel* m_rankingModel = nullptr;
    QTableView* m_rankingTable = nullptr;
    QHBoxLayout* m_budgetRow = nullptr;
    QChartView* m_balanceView = nullptr;
    QChartView* m_paidView = nullptr;
    YearStatementView* m_years = nullptr;
    QAction* m_exportCsv = nullptr;
    QAction* m_exportPdf = nullptr;
    QAction* m_applyToPlans = nullptr;
};

} // namespace quillmere
