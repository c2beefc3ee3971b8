#pragma once

#include "loan/contract.h"
#include "loan/overview.h"

#include <QList>
#include <QPointF>
#include <QWidget>

#include <memory>

class QAction;
class QLabel;
class QChart;
class QChartView;
class QValueAxis;
class QFormLayout;
class QVBoxLayout;

namespace quillmere {

class ExportDialogs;
class YearStatementView;

// The loan overview: when the loan is paid off and what the extra repayments
// save, the balance with and without the extras, and the interest and capital of
// each year. A top-level window of its own, modeless, like the help window; it
// shows the schedule it was last given.
class OverviewWindow : public QWidget {
    Q_OBJECT

public:
    explicit OverviewWindow(ExportDialogs& dialogs);
    ~OverviewWindow() override;

    // The schedule to show; an empty one shows that there is none. A hidden
    // window draws its charts when it is next shown.
    void setSchedule(std::shared_ptr<const loan::Schedule> schedule);
    // The name of the property whose schedule it shows, in its caption
    // ("Loan Overview — Harbour View Flat"); none for a schedule of no property.
    void setPropertyName(const QString& name);
    // The property list's file: a chart saved as a new file gets the list's mode.
    void setListFile(const QString& path);
    // Whether the schedule's inputs changed since the last Expand: the window says
    // so at its top.
    void setOutOfDate(bool outOfDate);
    QLabel* notice() const { return m_notice; }
    // Shows the window modeless and brings it to the front.
    void showOverview();

    const loan::OverviewFigures& figures() const { return m_figures; }
    QChartView* balanceChart() const { return m_balanceView; }
    QChartView* yearChart() const { return m_yearView; }
    // The years as a table, with Copy Years and the exports of the years.
    YearStatementView* yearStatement() const { return m_years; }
    // Saves a chart as a PNG file, asking for the path; throws StorageError when
    // the file cannot be written.
    void saveChartAsPng(QChartView* view);

    // Points drawn at most per line: long schedules are thinned for the screen.
    static constexpr int kLineBuckets = 800;
    static constexpr int kMaxBars = 30;
    // Years written under the bars at most: under every bar, or every 2, 5 or 10.
    static constexpr int kMaxYearLabels = 13;
    // Extras marked on the balance: as many as the line can show apart.
    static constexpr int kMaxExtraMarks = 40;
    static constexpr int kMaxRateMarks = 60;
    // The window's size with a schedule, and its width before there is one.
    static constexpr int kWidth = 760;
    static constexpr int kHeight = 960;
    static constexpr int kCompactWidth = 460;
    static constexpr int kBalanceChartHeight = 260;
    static constexpr int kYearChartHeight = 230;
    static constexpr int kYearTableHeight = 160;

signals:
    // A chart could not be saved; the text says why.
    void failed(const QString& message);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void updateFigures();
    // Small with no schedule, full size once the first one comes.
    void fitToContents();
    void updateCharts();
    // Where a month lies on the balance chart's x axis: its number, or with a start
    // month its calendar month's first day.
    double monthX(double month) const;
    QList<QPointF> onMonthAxis(QList<QPointF> points) const;
    // The balance over the months, with and without the extras, the extras and the rate changes marked.
    QChart* newBalanceChart(const std::vector<loan::MonthFigures>& months) const;
    // Each rate change: a dotted line up to the top of the balance chart and a labelled mark.
    void addRateMarks(QChart* balance, const std::vector<loan::MonthFigures>& months, double top) const;
    // The months from 0 to lastMonth, ticked on whole years.
    static QValueAxis* newMonthAxis(double lastMonth);
    // The interest and capital of each year (or span of years) as stacked bars.
    QChart* newYearChart(const std::vector<loan::MonthFigures>& months) const;
    QChartView* makeChartView(const char* name);
    // The table of the years under their chart, and the row of its commands.
    void createYearStatement(QVBoxLayout* layout);
    // The years of the schedule shown, named after its property.
    void updateYearStatement();

    ExportDialogs& m_dialogs;
    QString m_propertyName;
    QString m_listFile;
    std::shared_ptr<const loan::Schedule> m_schedule;
    loan::OverviewFigures m_figures;
    loan::ContractFigures m_contract;
    bool m_chartsStale = true;
    bool m_compact = false;
    QFormLayout* m_figureLayout = nullptr;
    QLabel* m_notice = nullptr;
    bool m_outOfDate = false;
    QChartView* m_balanceView = nullptr;
    QChartView* m_yearView = nullptr;
    YearStatementView* m_years = nullptr;
    QWidget* m_yearCommands = nullptr;
};

} // namespace quillmere
