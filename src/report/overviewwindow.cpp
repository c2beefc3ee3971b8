/*
 * Shows one loan schedule in a window of its own: a notice, lines of figures, two charts and a
 * table of years. A new schedule has its figures worked out once, and the table and the lines are
 * rebuilt from them at once, while the charts are only marked stale. They are drawn straight away
 * in a visible window, otherwise by the next show event. The chart builders change nothing in the
 * window: they return new charts, which updateCharts puts in the views. A null schedule is a
 * normal state, in which the window shrinks to the notice.
 */
#include "report/overviewwindow.h"

#include "report/texts.h"
#include "widgets/windowactions.h"

#include "common/cellvalue.h"
#include "common/error.h"
#include "report/chartdata.h"
#include "report/charts.h"
#include "report/exportdialogs.h"
#include "report/yearstatement.h"
#include "storage/safefile.h"

#include <QAction>
#include <QBarSet>
#include <QBuffer>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QDir>
#include <QFormLayout>
#include <QIcon>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QScatterSeries>
#include <QScreen>
#include <QStackedBarSeries>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

namespace quillmere {

// The label, the form layout and both views must exist before updateFigures runs, since it uses
// them without a null check. That call, made while there is no schedule, also gives the window its
// small first size.
OverviewWindow::OverviewWindow(ExportDialogs& dialogs) : m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("OverviewWindow"));
    setWindowTitle(report::tr("Loan Overview"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/quillmere.png")));

    auto* layout = new QVBoxLayout(this);
    m_notice = new QLabel(this);
    m_notice->setObjectName(QStringLiteral("notice"));
    m_notice->setWordWrap(true);
    QFont bold = m_notice->font();
    bold.setBold(true);
    m_notice->setFont(bold);
    layout->addWidget(m_notice);
    m_figureLayout = new QFormLayout;
    m_figureLayout->setObjectName(QStringLiteral("figures"));
    layout->addLayout(m_figureLayout);
    m_balanceView = makeChartView("balanceChart");
    m_yearView = makeChartView("yearChart");
    // Heights at which the axes keep their labels and titles whole, however many
    // lines of figures stand above them.
    m_balanceView->setMinimumHeight(kBalanceChartHeight);
    m_yearView->setMinimumHeight(kYearChartHeight);
    // The charts and the table share spare height 3 : 2 : 2. The closing stretch of 0 gets none of
    // it while they are shown, and takes it up once they are hidden.
    layout->addWidget(m_balanceView, 3);
    layout->addWidget(m_yearView, 2);
    createYearStatement(layout);
    layout->addStretch(0);
    updateFigures();

    addCloseAction(*this);
}

OverviewWindow::~OverviewWindow() = default;

// The action belongs to the view it saves and appears in that view's context menu, which the
// ActionsContextMenu policy fills from the widget's own actions.
QChartView* OverviewWindow::makeChartView(const char* name)
{
    auto* view = new QChartView(this);
    view->setObjectName(QLatin1String(name));
    view->setRenderHint(QPainter::Antialiasing);
    view->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* save = new QAction(report::tr("Save Chart as PNG\u2026"), view);
    save->setObjectName(QStringLiteral("saveChartAction"));
    connect(save, &QAction::triggered, this, [this, view] {
        // An exception must not travel through Qt's signal delivery, so an Error ends here and
        // goes on as the failed signal.
        try {
            saveChartAsPng(view);
        } catch (const Error& error) {
            emit failed(error.message());
        }
    });
    view->addAction(save);
    return view;
}

// The figures and the contract terms come first because the lines and the charts both read them.
// Without a schedule both are reset to defaults, so nothing of the former loan stays behind.
void OverviewWindow::setSchedule(std::shared_ptr<const loan::Schedule> schedule)
{
    m_schedule = std::move(schedule);
    m_figures = m_schedule ? loan::overviewFigures(*m_schedule) : loan::OverviewFigures{};
    m_contract = m_schedule ? loan::contractFigures(*m_schedule) : loan::ContractFigures{};
    updateYearStatement();
    updateFigures();
    // Set before the visibility test: a hidden window keeps the mark and showEvent acts on it,
    // while a visible one clears it in updateCharts.
    m_chartsStale = true;
    if (isVisible()) {
        updateCharts();
    }
}

// Only the notice depends on this flag, yet updateFigures builds all the lines anew. The charts
// stay as they are, since the schedule is the same.
void OverviewWindow::setOutOfDate(bool outOfDate)
{
    m_outOfDate = outOfDate;
    updateFigures();
}

void OverviewWindow::setPropertyName(const QString& name)
{
    m_propertyName = name;
    // A name of any length: the caption shows at most its first 200 characters.
    setWindowTitle(name.isEmpty() ? report::tr("Loan Overview")
                                  : report::tr("Loan Overview \u2014 %1").arg(shortenedName(name)));
    // The statement carries the property's name, so it has to be made again. It gets the whole
    // name, not the shortened one of the caption.
    updateYearStatement();
}

// Kept here for saving charts, and handed on to the table of years, which has exports of its own.
void OverviewWindow::setListFile(const QString& path)
{
    m_listFile = path;
    m_years->setListFile(path);
}

// show() alone does nothing for a window that is already open behind others; raising and
// activating bring that one to the front too.
void OverviewWindow::showOverview()
{
    show();
    raise();
    activateWindow();
}

void OverviewWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Show events come again each time the window is reopened; the flag keeps unchanged charts
    // from being rebuilt then.
    if (m_chartsStale) {
        updateCharts();
    }
}

// m_compact remembers that the window was made small, so the full size is set once, on the step
// from no schedule to the first. Later schedules leave the size the user has chosen.
void OverviewWindow::fitToContents()
{
    if (!m_schedule) {
        // Nothing but how to get a schedule: a small window around the words.
        m_compact = true;
        // The hidden charts no longer count in the window's least size.
        layout()->activate();
        const int width = kCompactWidth;
        // The notice wraps its words, so the height needed depends on the width. The plain size
        // hint serves only if the layout reports no such dependence.
        const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                                         : layout()->totalSizeHint().height();
        resize(width, height);
    } else if (m_compact) {
        // The first schedule: room for its figures and charts, within the screen.
        m_compact = false;
        // With 1024 x 768 available, 92 percent is 942 x 707, so the window opens at 760 x 707
        // instead of 760 x 960.
        resize(QSize(kWidth, kHeight).boundedTo(screen()->availableGeometry().size() * 0.92));
    }
}

// Having no schedule takes precedence over being out of date, so the notice shows one message at a
// time. Called for every change of schedule or of the out-of-date flag.
void OverviewWindow::updateFigures()
{
    // Before any Expand there is nothing to show but how to get a schedule.
    m_notice->setText(
        !m_schedule   ? report::tr("There is no schedule yet. Press Expand in the main window to list the "
                                     "first property's months; this window then shows when its loan is paid "
                                     "off, what the extras save, and its charts.")
        : m_outOfDate ? report::tr("Press Expand to bring the schedule up to date")
                      : QString());
    m_notice->setVisible(!m_notice->text().isEmpty());
    m_balanceView->setVisible(m_schedule != nullptr);
    m_yearView->setVisible(m_schedule != nullptr);
    // removeRow also deletes the labels of the row, so old lines neither pile up nor leak.
    while (m_figureLayout->rowCount() > 0) {
        m_figureLayout->removeRow(0);
    }
    // Comes after the charts are shown or hidden and the old rows are gone, because the compact
    // height is measured from what the layout still holds.
    fitToContents();
    if (!m_schedule) {
        return;
    }
    // The number runs on through both blocks below, so each value label has its own object name:
    // figure0, figure1 and so on. The heading between them takes no number.
    int line = 0;
    for (const loan::OverviewLine& l : loan::overviewLines(m_figures)) {
        auto* value = new QLabel(l.value);
        value->setObjectName(QStringLiteral("figure%1").arg(line++));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_figureLayout->addRow(l.label + QLatin1Char(':'), value);
    }
    // The contract's terms as the bank states them, in a block of their own,
    // with the bank's statements and the months paid as made.
    const QList<loan::OverviewLine> contract = loan::contractLines(m_contract) + loan::bankLines(*m_schedule);
    // A loan with neither contract terms nor bank lines gets no heading over an empty block.
    if (contract.isEmpty()) {
        return;
    }
    auto* heading = new QLabel(loan::contractTitle());
    heading->setObjectName(QStringLiteral("contractHeading"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    m_figureLayout->addRow(heading);
    for (const loan::OverviewLine& l : contract) {
        auto* value = new QLabel(l.value);
        value->setObjectName(QStringLiteral("figure%1").arg(line++));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_figureLayout->addRow(l.label + QLatin1Char(':'), value);
    }
}

// Builds both charts anew from the current schedule; no series is updated in place. The figures
// must already belong to that schedule, since the builders read m_figures and m_contract as well
// as the months.
void OverviewWindow::updateCharts()
{
    m_chartsStale = false;
    // Static, so that the reference below has an empty list to refer to when there is no schedule,
    // and the months of a real one are not copied.
    static const std::vector<loan::MonthFigures> noMonths;
    const std::vector<loan::MonthFigures>& months = m_schedule ? m_schedule->months : noMonths;
    QChart* balance = newBalanceChart(months);
    QChart* yearly = newYearChart(months);

    // The views own their charts and delete the old ones.
    QChart* oldBalance = m_balanceView->chart();
    QChart* oldYearly = m_yearView->chart();
    m_balanceView->setChart(balance);
    m_yearView->setChart(yearly);
    // setChart takes ownership of the new chart and gives the former one back to the caller, so
    // the old charts are deleted here, once the views no longer use them.
    delete oldBalance;
    delete oldYearly;
}

// Without a valid start month the month number itself is the position. With one, the number is cut
// to a whole month before it is turned into a calendar position.
double OverviewWindow::monthX(double month) const
{
    return m_figures.start.isValid() ? monthPosition(m_figures.start, static_cast<int>(month)) : month;
}

// Works on its own copy of the points, so the caller's list keeps its month numbers. Lines and
// marks must all pass through the same conversion, or they would not line up on the shared axis.
QList<QPointF> OverviewWindow::onMonthAxis(QList<QPointF> points) const
{
    if (m_figures.start.isValid()) {
        for (QPointF& p : points) {
            p.setX(monthX(p.x()));
        }
    }
    return points;
}

// The series are added first, then the axes, and last every series is attached to both. A series
// added after that final loop would not follow the axes. The highest balance is gathered on the
// way, for the vertical lines and for the amount axis.
QChart* OverviewWindow::newBalanceChart(const std::vector<loan::MonthFigures>& months) const
{
    QChart* balance = newChart(report::tr("Balance"));
    auto* withExtras = new QLineSeries;
    // "With the extras" only where there are extras to tell apart.
    withExtras->setName(m_figures.extrasTotal > 0.0 ? report::tr("With the extras") : report::tr("Balance"));
    const QList<QPointF> points = balancePoints(months);
    withExtras->replace(onMonthAxis(decimated(points, kLineBuckets)));
    // Taken from all the points rather than the thinned ones, so the scale does not depend on
    // which points were kept for drawing.
    double top = 0.0;
    for (const QPointF& p : points) {
        top = std::max(top, p.y());
    }
    balance->addSeries(withExtras);
    // A line that a mark on every month leaves in sight, in the colour the chart gave it.
    QPen linePen = withExtras->pen();
    linePen.setWidthF(2.5);
    withExtras->setPen(linePen);
    // The second line is drawn only where extras make it differ from the first.
    if (m_schedule && m_figures.baseline && m_figures.extrasTotal > 0.0) {
        auto* without = new QLineSeries;
        without->setName(report::tr("Without extras"));
        // If the months without extras cannot be worked out, the Error stops here: the line stays
        // without points and the rest of the chart is still drawn.
        try {
            const QList<QPointF> basePoints = balancePoints(loan::baselineMonths(*m_schedule));
            for (const QPointF& p : basePoints) {
                top = std::max(top, p.y());
            }
            without->replace(onMonthAxis(decimated(basePoints, kLineBuckets)));
        } catch (const Error&) {
        }
        QPen pen = without->pen();
        pen.setStyle(Qt::DashLine);
        without->setPen(pen);
        balance->addSeries(without);
    }
    const QList<QPointF> extras = extraPoints(months, kMaxExtraMarks);
    if (!extras.isEmpty()) {
        // Small open rings: the line runs on through them.
        auto* marks = new QScatterSeries;
        marks->setName(report::tr("Extra repayments"));
        marks->setMarkerSize(7.0);
        const QColor colour(214, 120, 0);
        marks->setBrush(Qt::NoBrush);
        marks->setPen(QPen(colour, 1.5));
        marks->replace(onMonthAxis(extras));
        balance->addSeries(marks);
    }
    addRateMarks(balance, months, top);
    // Both parts are needed: the month places the line, and the amount is dereferenced below for
    // its height. Two points with the same x make it vertical.
    if (m_contract.fixedUntil > 0 && m_contract.owedAtFixedEnd) {
        // The fixed rate's last month: a dashed line up the chart, named in the legend.
        auto* fixedEnd = new QLineSeries;
        fixedEnd->setObjectName(QStringLiteral("fixedRateEnd"));
        fixedEnd->setName(loan::fixedRateEndName());
        fixedEnd->setPen(QPen(QColor(46, 125, 50), 1.5, Qt::DashDotLine));
        fixedEnd->append(monthX(m_contract.fixedUntil), 0.0);
        fixedEnd->append(monthX(m_contract.fixedUntil), std::max(top, *m_contract.owedAtFixedEnd));
        balance->addSeries(fixedEnd);
    }
    // The axis covers at least a year: 7 months, or none at all, still give 12, while 300 give
    // 300.
    const int lastMonth = std::max(12, static_cast<int>(months.size()));
    QAbstractAxis* monthAxis = nullptr;
    if (m_figures.start.isValid()) {
        // Calendar months, labelled with their years as the yearly bars are.
        QDateTimeAxis* calendar = calendarAxis(lastMonth, m_figures.start);
        calendar->setTitleText(report::tr("Year"));
        monthAxis = calendar;
    } else {
        monthAxis = newMonthAxis(lastMonth);
    }
    balance->addAxis(monthAxis, Qt::AlignBottom);
    QValueAxis* balanceAxis = amountAxis(top);
    balance->addAxis(balanceAxis, Qt::AlignLeft);
    // attachAxis works only for a series and an axis that are both in the chart already. This also
    // takes in the series addRateMarks added.
    for (QAbstractSeries* series : balance->series()) {
        series->attachAxis(monthAxis);
        series->attachAxis(balanceAxis);
    }
    return balance;
}

// Must run before the axes are attached to the series, as it adds up to two series for each
// change. Only the first kMaxRateMarks changes are drawn.
void OverviewWindow::addRateMarks(QChart* balance, const std::vector<loan::MonthFigures>& months,
                                  double top) const
{
    // Each rate change: a dotted line at its month and a mark at the balance it
    // starts from, labelled with the new rate. A label is a series' own, so each
    // change has a series; the legend names them once.
    const QList<RateMark> changes = rateMarks(m_figures, months);
    const QColor changeColour(176, 72, 0);
    for (qsizetype i = 0; i < changes.size() && i < kMaxRateMarks; ++i) {
        const RateMark& change = changes[i];
        const QPointF at(monthX(change.at.x()), change.at.y());
        auto* line = new QLineSeries;
        line->setPen(QPen(changeColour, 1.0, Qt::DotLine));
        line->append(at.x(), 0.0);
        line->append(at.x(), std::max(top, at.y()));
        balance->addSeries(line);
        // A series has legend markers only once it is in the chart, so they are hidden after
        // addSeries. The line needs no entry, as its mark stands for the change.
        for (QLegendMarker* marker : balance->legend()->markers(line)) {
            marker->setVisible(false);
        }
        auto* mark = new QScatterSeries;
        mark->setName(report::tr("Rate changes"));
        mark->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
        mark->setMarkerSize(9.0);
        mark->setColor(changeColour);
        mark->setBorderColor(changeColour);
        mark->append(at);
        // The label format is the text itself: it holds no @ placeholder.
        QString label = change.label;
        label.remove(u'@');
        mark->setPointLabelsFormat(label);
        mark->setPointLabelsColor(changeColour);
        // Without clipping, a label beside the edge of the plot is written out whole instead of
        // being cut off there.
        mark->setPointLabelsClipping(false);
        mark->setPointLabelsVisible(true);
        balance->addSeries(mark);
        for (QLegendMarker* marker : balance->legend()->markers(mark)) {
            // Every mark has the same name, so only the first one's entry stays in the legend.
            marker->setVisible(i == 0);
        }
    }
}

// Takes the first step that gives at most eight intervals. For 360 months, 30 years, steps of 1
// and 2 give 30 and 15, and 5 gives 6, so ticks stand every 60 months. If no step fits, the last
// one stays.
QValueAxis* OverviewWindow::newMonthAxis(double lastMonth)
{
    auto* monthAxis = new QValueAxis;
    monthAxis->setTitleText(report::tr("Month"));
    monthAxis->setLabelFormat(QStringLiteral("%.0f"));
    monthAxis->setRange(0.0, lastMonth);
    // Ticks on whole years, about eight of them.
    double tickYears = 1.0;
    for (const double step : {1.0, 2.0, 5.0, 10.0, 20.0, 50.0, 100.0, 200.0, 500.0, 1000.0}) {
        tickYears = step;
        if (lastMonth / 12.0 / step <= 8.0) {
            break;
        }
    }
    // Dynamic ticks are counted from the anchor at 0 in fixed intervals, so they keep to whole
    // years even when the range ends within one.
    monthAxis->setTickType(QValueAxis::TicksDynamic);
    monthAxis->setTickAnchor(0.0);
    monthAxis->setTickInterval(tickYears * 12.0);
    return monthAxis;
}

QChart* OverviewWindow::newYearChart(const std::vector<loan::MonthFigures>& months) const
{
    QChart* yearly = newChart(report::tr("Interest and capital of each year"));
    auto* interest = new QBarSet(report::tr("Interest"));
    auto* capital = new QBarSet(report::tr("Capital"));
    double highest = 0.0;
    const QList<YearBar> spans =
        yearBars(loan::yearlyFigures(months, m_figures.start), kMaxBars, m_figures.start.isValid());
    // Both sets get one value for each bar, so the same index means the same years in each. The
    // bars are stacked, so the axis has to reach the sum of the two.
    for (const YearBar& bar : spans) {
        interest->append(bar.interest);
        capital->append(bar.capital);
        highest = std::max(highest, bar.interest + bar.capital);
    }
    // The first bar's span speaks for the whole chart in the axis title; with no bars it counts as
    // single years.
    const int span = spans.isEmpty() ? 1 : spans.front().years;
    auto* bars = new QStackedBarSeries;
    bars->append(interest);
    bars->append(capital);
    yearly->addSeries(bars);
    // The bars stand at 0, 1, 2, …; the years are written level under every bar, or
    // under every few, on round years, so that they never crowd or turn.
    auto* yearAxis = new QCategoryAxis;
    yearAxis->setTitleText(span == 1
                               ? report::tr("Year")
                               : report::tr("Year (a bar for every %1 years)").arg(QLocale().toString(span)));
    yearAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    yearAxis->setStartValue(-0.5);
    const qsizetype count = spans.size();
    qsizetype every = 1;
    // Picks the smallest step that keeps the labels to about kMaxYearLabels. 25 bars are too many
    // for 13 but fit 26, so every second is labelled; 30 bars need a step of 5.
    for (const qsizetype step : {1, 2, 5, 10}) {
        every = step;
        if (count <= kMaxYearLabels * step) {
            break;
        }
    }
    for (qsizetype i = 0; i < count; ++i) {
        // Calendar years on multiples of the step (2030, 2035), other bars by their place.
        const bool labelled =
            span == 1 && m_figures.start.isValid() ? spans[i].label.toInt() % every == 0 : i % every == 0;
        // With a step of 5, bars for 2023 to 2052 are labelled 2025, 2030 and on to 2050. Without
        // calendar years it is bars 0, 5, 10 and so on. The label stands at the bar's index.
        if (labelled) {
            yearAxis->append(spans[i].label, static_cast<double>(i));
        }
    }
    // Half a place is left on either side so the outer bars are whole: 30 bars give -0.5 to 29.5.
    // No bars still give a range of one place.
    yearAxis->setRange(-0.5, static_cast<double>(std::max<qsizetype>(count, 1)) - 0.5);
    yearly->addAxis(yearAxis, Qt::AlignBottom);
    QValueAxis* sumAxis = amountAxis(highest);
    yearly->addAxis(sumAxis, Qt::AlignLeft);
    bars->attachAxis(yearAxis);
    bars->attachAxis(sumAxis);

    return yearly;
}

// Runs once, from the constructor. The table's failed signal is passed on as the window's own, so
// a listener needs only one connection. Table and buttons stay hidden until a schedule comes.
void OverviewWindow::createYearStatement(QVBoxLayout* layout)
{
    m_years = new YearStatementView(*this, m_dialogs);
    m_years->setMinimumHeight(kYearTableHeight);
    connect(m_years, &YearStatementView::failed, this, &OverviewWindow::failed);
    layout->addWidget(m_years, 2);
    m_yearCommands = m_years->newButtonRow(this);
    layout->addWidget(m_yearCommands);
    m_years->hide();
    m_yearCommands->hide();
}

void OverviewWindow::updateYearStatement()
{
    m_years->setVisible(m_schedule != nullptr);
    m_yearCommands->setVisible(m_schedule != nullptr);
    if (!m_schedule) {
        // Emptied as well as hidden, so the table does not hold on to the years of a former
        // schedule.
        m_years->setStatements({});
        return;
    }
    // The schedule of no property is named as the window is.
    const QString name = m_propertyName.isEmpty() ? report::tr("Loan") : m_propertyName;
    // The namespace is spelled out because the member function yearStatement() would otherwise
    // hide the free function of that name.
    m_years->setStatements({quillmere::yearStatement(name, *m_schedule)});
}

// A cancelled dialog ends it quietly. Failures are thrown for the caller to report; the context
// menu action turns them into the failed signal.
void OverviewWindow::saveChartAsPng(QChartView* view)
{
    const QString chart = view == m_yearView ? QStringLiteral("yearly") : QStringLiteral("balance");
    const QString name = fileNameOfProperty(m_propertyName);
    // Both parts go in with a single arg call, so a %1 or %2 within the property's name is not
    // taken for a placeholder.
    const QString suggested = name.isEmpty()
                                  ? QStringLiteral("%1.png").arg(chart)
                                  : report::tr("%1 %2.png", "property name, chart").arg(name, chart);
    const QString path = m_dialogs.saveFileName(this, report::tr("Save Chart as PNG"), suggested,
                                                report::tr("PNG images (*.png)"));
    if (path.isEmpty()) {
        return;
    }
    // The picture is the view as it stands, at its present size. It is encoded in memory first, so
    // a failure to make the PNG comes before the chosen file is touched.
    const QPixmap pixmap = view->grab();
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    if (!pixmap.save(&png, "PNG")) {
        throw StorageError(
            report::tr("The chart could not be saved as %1: it could not be drawn as a PNG image.")
                .arg(QDir::toNativeSeparators(path)));
    }
    try {
        SaveFileOptions options;
        options.newFileModeOf = m_listFile;
        saveFile(path, png.data(), options);
    } catch (const FileWriteError& error) {
        // The reason is followed by what became of the target, which depends on whether a file was
        // there before.
        throw StorageError(report::tr("The chart could not be saved as %1: %2 %3")
                               .arg(QDir::toNativeSeparators(path), error.reason(),
                                    error.existed() ? report::tr("The file there was not changed.")
                                                    : report::tr("No file was written.")));
    }
}

} // namespace quillmere
