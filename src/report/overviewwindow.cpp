#include "report/overviewwindow.h"

#include "common/error.h"
#include "report/chartdata.h"
#include "report/exportdialogs.h"

#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFormLayout>
#include <QIcon>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QSaveFile>
#include <QScatterSeries>
#include <QStackedBarSeries>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

namespace quillmere {

namespace {

QChart* newChart(const QString& title)
{
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->setLocalizeNumbers(true);
    chart->setLocale(QLocale());
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setAnimationOptions(QChart::NoAnimation);
    return chart;
}

QValueAxis* amountAxis(double top)
{
    auto* axis = new QValueAxis;
    axis->setLabelFormat(QStringLiteral("%.0f"));
    axis->setRange(0.0, top > 0.0 ? top : 1.0);
    axis->applyNiceNumbers();
    return axis;
}

} // namespace

OverviewWindow::OverviewWindow(ExportDialogs& dialogs) : m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("OverviewWindow"));
    setWindowTitle(tr("Loan Overview"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/quillmere.png")));
    resize(760, 720);

    auto* layout = new QVBoxLayout(this);
    m_figureLayout = new QFormLayout;
    m_figureLayout->setObjectName(QStringLiteral("figures"));
    layout->addLayout(m_figureLayout);
    m_balanceView = makeChartView("balanceChart");
    m_yearView = makeChartView("yearChart");
    layout->addWidget(m_balanceView, 3);
    layout->addWidget(m_yearView, 2);
    updateFigures();
}

OverviewWindow::~OverviewWindow() = default;

QChartView* OverviewWindow::makeChartView(const char* name)
{
    auto* view = new QChartView(this);
    view->setObjectName(QLatin1String(name));
    view->setRenderHint(QPainter::Antialiasing);
    view->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* save = new QAction(tr("Save Chart as PNG\u2026"), view);
    save->setObjectName(QStringLiteral("saveChartAction"));
    connect(save, &QAction::triggered, this, [this, view] {
        try {
            saveChartAsPng(view);
        } catch (const Error& error) {
            emit failed(error.message());
        }
    });
    view->addAction(save);
    return view;
}

void OverviewWindow::setSchedule(std::shared_ptr<const loan::Schedule> schedule)
{
    m_schedule = std::move(schedule);
    m_figures = m_schedule ? loan::overviewFigures(*m_schedule) : loan::OverviewFigures{};
    updateFigures();
    m_chartsStale = true;
    if (isVisible()) {
        updateCharts();
    }
}

void OverviewWindow::showOverview()
{
    show();
    raise();
    activateWindow();
}

void OverviewWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_chartsStale) {
        updateCharts();
    }
}

void OverviewWindow::updateFigures()
{
    while (m_figureLayout->rowCount() > 0) {
        m_figureLayout->removeRow(0);
    }
    int line = 0;
    for (const loan::OverviewLine& l : loan::overviewLines(m_figures)) {
        auto* value = new QLabel(l.value);
        value->setObjectName(QStringLiteral("figure%1").arg(line++));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_figureLayout->addRow(l.label + QLatin1Char(':'), value);
    }
}

void OverviewWindow::updateCharts()
{
    m_chartsStale = false;
    static const std::vector<loan::MonthFigures> noMonths;
    const std::vector<loan::MonthFigures>& months = m_schedule ? m_schedule->months : noMonths;

    QChart* balance = newChart(tr("Balance"));
    auto* withExtras = new QLineSeries;
    withExtras->setName(tr("With the extras"));
    const QList<QPointF> points = balancePoints(months);
    withExtras->replace(decimated(points, kLineBuckets));
    double top = 0.0;
    for (const QPointF& p : points) {
        top = std::max(top, p.y());
    }
    balance->addSeries(withExtras);
    if (m_schedule && m_figures.baseline) {
        auto* without = new QLineSeries;
        without->setName(tr("Without extras"));
        try {
            const QList<QPointF> basePoints = balancePoints(loan::baselineMonths(*m_schedule));
            for (const QPointF& p : basePoints) {
                top = std::max(top, p.y());
            }
            without->replace(decimated(basePoints, kLineBuckets));
        } catch (const Error&) {
        }
        QPen pen = without->pen();
        pen.setStyle(Qt::DashLine);
        without->setPen(pen);
        balance->addSeries(without);
    }
    const QList<QPointF> extras = extraPoints(months, kMaxExtraMarks);
    if (!extras.isEmpty()) {
        auto* marks = new QScatterSeries;
        marks->setName(tr("Extra repayments"));
        marks->setMarkerSize(8.0);
        marks->replace(extras);
        balance->addSeries(marks);
    }
    auto* monthAxis = new QValueAxis;
    monthAxis->setTitleText(tr("Month"));
    monthAxis->setLabelFormat(QStringLiteral("%.0f"));
    const double lastMonth = std::max<double>(12.0, static_cast<double>(months.size()));
    monthAxis->setRange(0.0, lastMonth);
    // Ticks on whole years, about eight of them.
    double tickYears = 1.0;
    for (const double step : {1.0, 2.0, 5.0, 10.0, 20.0, 50.0, 100.0, 200.0, 500.0, 1000.0}) {
        tickYears = step;
        if (lastMonth / 12.0 / step <= 8.0) {
            break;
        }
    }
    monthAxis->setTickType(QValueAxis::TicksDynamic);
    monthAxis->setTickAnchor(0.0);
    monthAxis->setTickInterval(tickYears * 12.0);
    balance->addAxis(monthAxis, Qt::AlignBottom);
    QValueAxis* balanceAxis = amountAxis(top);
    balance->addAxis(balanceAxis, Qt::AlignLeft);
    for (QAbstractSeries* series : balance->series()) {
        series->attachAxis(monthAxis);
        series->attachAxis(balanceAxis);
    }

    QChart* yearly = newChart(tr("Interest and capital of each year"));
    auto* interest = new QBarSet(tr("Interest"));
    auto* capital = new QBarSet(tr("Capital"));
    QStringList labels;
    double highest = 0.0;
    const QList<YearBar> spans = yearBars(loan::yearlyFigures(months), kMaxBars);
    for (const YearBar& bar : spans) {
        interest->append(bar.interest);
        capital->append(bar.capital);
        labels.append(bar.label);
        highest = std::max(highest, bar.interest + bar.capital);
    }
    const int span = spans.isEmpty() ? 1 : spans.front().years;
    auto* bars = new QStackedBarSeries;
    bars->append(interest);
    bars->append(capital);
    yearly->addSeries(bars);
    auto* yearAxis = new QBarCategoryAxis;
    yearAxis->setTitleText(span == 1 ? tr("Year")
                                     : tr("Year (a bar for every %1 years)").arg(QLocale().toString(span)));
    yearAxis->setTruncateLabels(false);
    yearAxis->append(labels);
    yearly->addAxis(yearAxis, Qt::AlignBottom);
    QValueAxis* sumAxis = amountAxis(highest);
    yearly->addAxis(sumAxis, Qt::AlignLeft);
    bars->attachAxis(yearAxis);
    bars->attachAxis(sumAxis);

    // The views own their charts and delete the old ones.
    QChart* oldBalance = m_balanceView->chart();
    QChart* oldYearly = m_yearView->chart();
    m_balanceView->setChart(balance);
    m_yearView->setChart(yearly);
    delete oldBalance;
    delete oldYearly;
}

void OverviewWindow::saveChartAsPng(QChartView* view)
{
    const QString suggested =
        view == m_yearView ? QStringLiteral("yearly.png") : QStringLiteral("balance.png");
    const QString path =
        m_dialogs.saveFileName(this, tr("Save Chart as PNG"), suggested, tr("PNG images (*.png)"));
    if (path.isEmpty()) {
        return;
    }
    const QPixmap pixmap = view->grab();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !pixmap.save(&file, "PNG") || !file.commit()) {
        throw StorageError(tr("The chart could not be saved as %1: %2").arg(path, file.errorString()));
    }
}

} // namespace quillmere
