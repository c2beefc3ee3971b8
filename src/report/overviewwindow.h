#pragma once

#include "loan/contract.h"
#include "loan/overview.h"

#include <QWidget>

#include <memory>

class QAction;
class QLabel;
class QChart;
class QChartView;
class QValueAxis;
class QFormLayout;

namespace quillmere {

class ExportDialogs;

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
    // Saves a chart as a PNG file, asking for the path; throws StorageError when
    // the file cannot be written.
    void saveChartAsPng(QChartView* view);

    // Points drawn at most per line: long schedules are thinned for the screen.
    static constexpr int kLineBuckets = 800;
    static constexpr int kMaxBars = 30;
    static constexpr int kMaxExtraMarks = 400;
    static constexpr int kMaxRateMarks = 60;

signals:
    // A chart could not be saved; the text says why.
    void failed(const QString& message);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void updateFigures();
    void updateCharts();
    // The balance over the months, without the extras beside it where there are some.
    // The balance over the months, with and without the extras, the extras and the rate changes marked.
    QChart* newBalanceChart(const std::vector<loan::MonthFigures>& months) const;
    // Each rate change: a dotted line up to the top of the balance chart and a labelled mark.
    void addRateMarks(QChart* balance, const std::vector<loan::MonthFigures>& months, double top) const;
    // The months from 0 to lastMonth, ticked on whole years.
    static QValueAxis* newMonthAxis(double lastMonth);
    // The interest and capital of each year (or span of years) as stacked bars.
    QChart* newYearChart(const std::vector<loan::MonthFigures>& months) const;
    QChartView* makeChartView(const char* name);

    ExportDialogs& m_dialogs;
    QString m_propertyName;
    QString m_listFile;
    std::shared_ptr<const loan::Schedule> m_schedule;
    loan::OverviewFigures m_figures;
    loan::ContractFigures m_contract;
    bool m_chartsStale = true;
    QFormLayout* m_figureLayout = nullptr;
    QLabel* m_notice = nullptr;
    bool m_outOfDate = false;
    QChartView* m_balanceView = nullptr;
    QChartView* m_yearView = nullptr;
};

} // namespace quillmere
