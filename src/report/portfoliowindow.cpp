#include "report/portfoliowindow.h"

#include "document/document.h"
#include "widgets/windowactions.h"

#include "common/cellvalue.h"
#include "common/error.h"
#include "report/chartdata.h"
#include "report/charts.h"
#include "report/exportdialogs.h"
#include "report/portfoliomodel.h"
#include "report/scheduleexport.h"
#include "storage/safefile.h"

#include <QAction>
#include <QAreaSeries>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeAxis>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextDocument>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace quillmere {

namespace {

// Where a month's start lies on the x axis over calendar months: its first day
// in milliseconds, as QDateTimeAxis counts.
double monthPosition(const QDate& firstMonth, int month)
{
    return static_cast<double>(loan::calendarMonth(firstMonth, month).startOfDay().toMSecsSinceEpoch());
}

// The x axis: months since each loan's start, or calendar months shown as years.
QAbstractAxis* monthAxis(int months, const QDate& firstMonth)
{
    if (firstMonth.isValid()) {
        auto* axis = new QDateTimeAxis;
        axis->setTitleText(PortfolioWindow::tr("Year"));
        axis->setFormat(QStringLiteral("yyyy"));
        // Whole years from the first January, a tick every year or every few, at most ten.
        const QDate from(firstMonth.year(), 1, 1);
        const int years = loan::calendarMonth(firstMonth, std::max(12, months) + 1).year() + 1 - from.year();
        const int step = (years + 9) / 10;
        const int ticks = (years + step - 1) / step;
        // The ticks are evenly spaced in time, years not quite: a day more for each
        // keeps every tick just after its first of January, never on the last of December.
        axis->setRange(from.startOfDay(), from.addYears(ticks * step).addDays(ticks).startOfDay());
        axis->setTickCount(ticks + 1);
        return axis;
    }
    auto* axis = new QValueAxis;
    axis->setLabelFormat(QStringLiteral("%.0f"));
    axis->setTitleText(PortfolioWindow::tr("Month of each loan"));
    axis->setRange(0.0, std::max(12, months));
    axis->applyNiceNumbers();
    return axis;
}

void setChart(QChartView* view, QChart* chart)
{
    QChart* old = view->chart();
    view->setChart(chart);
    delete old;
}

QTableView* newTable(QWidget* parent, const char* name)
{
    auto* table = new QTableView(parent);
    table->setObjectName(QLatin1String(name));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    // Column widths from the first rows: a long list is not measured row by row.
    table->horizontalHeader()->setResizeContentsPrecision(100);
    return table;
}

QStandardItem* item(const QString& text, bool number = true)
{
    auto* cell = new QStandardItem(text);
    cell->setEditable(false);
    if (number) {
        cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    return cell;
}

QString monthText(int month)
{
    return month > 0 ? QLocale().toString(month) : PortfolioWindow::tr("not repaid");
}

// The texts a view shows, the header row first, for the printed page.
TextTable shownTexts(const QAbstractItemModel& model)
{
    TextTable table(model.columnCount());
    QStringList header;
    for (int c = 0; c < model.columnCount(); ++c) {
        header.append(model.headerData(c, Qt::Horizontal).toString());
    }
    table.appendRow(header);
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < model.columnCount(); ++c) {
            row.append(model.data(model.index(r, c)).toString());
        }
        table.appendRow(row);
    }
    return table;
}

// A table of those texts for the printed page, as wide as the page.
QString tableHtml(const TextRows& texts)
{
    QString html = toHtmlTable(texts, 1);
    const qsizetype from = html.indexOf(QLatin1String("<table>"));
    const qsizetype to = html.lastIndexOf(QLatin1String("</table>"));
    if (from < 0 || to < from) {
        return html;
    }
    return QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\">") +
           html.mid(from + 7, to - from - 7) + QStringLiteral("</table>");
}

} // namespace

PortfolioWindow::PortfolioWindow(QWidget& mainWindow, ExportDialogs& dialogs, const Document& document)
    : m_mainWindow(mainWindow), m_dialogs(dialogs), m_document(document),
      m_clock([] { return QDate::currentDate(); })
{
    setObjectName(QStringLiteral("PortfolioWindow"));
    setWindowTitle(tr("Portfolio"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/quillmere.png")));
    // The size the charts read well at, within the screen the window opens on.
    resize(QSize(1260, 900).boundedTo(screen()->availableGeometry().size() * 0.92));
    m_recomputeTimer.setSingleShot(true);
    m_recomputeTimer.setInterval(0);
    connect(&m_recomputeTimer, &QTimer::timeout, this, &PortfolioWindow::recompute);
    m_rankingTimer.setSingleShot(true);
    m_rankingTimer.setInterval(0);
    connect(&m_rankingTimer, &QTimer::timeout, this, &PortfolioWindow::finishRanking);
    createControls();
    m_mainWindow.installEventFilter(this);
}

PortfolioWindow::~PortfolioWindow() = default;

void PortfolioWindow::setClock(Clock clock)
{
    m_clock = std::move(clock);
    propertiesChanged();
}

QAction* PortfolioWindow::addCommand(const char* name, const QString& text, const QList<QKeySequence>& keys)
{
    auto* action = new QAction(text, this);
    action->setObjectName(QLatin1String(name));
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    return action;
}

void PortfolioWindow::createControls()
{
    auto* layout = new QVBoxLayout(this);
    createTable(layout);
    createBudgetControls(layout);
    createCharts(layout);
    createCommands(layout);
}

void PortfolioWindow::createTable(QVBoxLayout* layout)
{
    m_model = new PortfolioModel(this);
    m_table = newTable(this, "portfolioTable");
    m_table->setModel(m_model);
    m_table->setSortingEnabled(true);
    m_table->horizontalHeader()->setSortIndicatorShown(true);
    m_table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_table->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        m_table->clearSpans();
        for (int row = 0; row < m_model->totalsRow(); ++row) {
            const int r = m_model->portfolioRow(row);
            if (!m_model->portfolio().rows[static_cast<std::size_t>(r)].ok()) {
                m_table->setSpan(row, PortfolioModel::LoanAmount, 1, PortfolioModel::ColumnCount - 1);
            }
        }
    });
    layout->addWidget(m_table, 2);
}

void PortfolioWindow::createBudgetControls(QVBoxLayout* layout)
{
    // The extra budget.
    auto* controls = new QHBoxLayout;
    auto* amountLabel = new QLabel(tr("&Pay"), this);
    m_amount = new QDoubleSpinBox(this);
    m_amount->setObjectName(QStringLiteral("budgetAmount"));
    m_amount->setDecimals(2);
    m_amount->setRange(0.0, 1.0e9);
    m_amount->setSingleStep(50.0);
    m_amount->setGroupSeparatorShown(true);
    m_amount->setAccelerated(true);
    amountLabel->setBuddy(m_amount);
    auto* moreLabel = new QLabel(tr("more each month, spread"), this);
    m_strategy = new QComboBox(this);
    m_strategy->setObjectName(QStringLiteral("budgetStrategy"));
    for (const loan::BudgetStrategy s :
         {loan::BudgetStrategy::HighestRateFirst, loan::BudgetStrategy::SmallestBalanceFirst,
          loan::BudgetStrategy::InProportion}) {
        m_strategy->addItem(loan::strategyName(s), static_cast<int>(s));
    }
    m_addRepaid = new QCheckBox(tr("Add the payments of repaid loans"), this);
    m_addRepaid->setObjectName(QStringLiteral("addRepaidPayments"));
    m_addRepaid->setChecked(true);
    controls->addWidget(amountLabel);
    controls->addWidget(m_amount);
    controls->addWidget(moreLabel);
    controls->addWidget(m_strategy);
    controls->addWidget(m_addRepaid);
    controls->addStretch(1);
    layout->addLayout(controls);
    connect(m_amount, &QDoubleSpinBox::valueChanged, this, &PortfolioWindow::propertiesChanged);
    connect(m_strategy, &QComboBox::currentIndexChanged, this, &PortfolioWindow::propertiesChanged);
    connect(m_addRepaid, &QCheckBox::toggled, this, &PortfolioWindow::propertiesChanged);

    m_budgetSummary = new QLabel(this);
    m_budgetSummary->setObjectName(QStringLiteral("budgetSummary"));
    m_budgetSummary->setWordWrap(true);
    m_budgetSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_budgetSummary);

    auto* budgetRow = new QHBoxLayout;
    m_budgetModel = new QStandardItemModel(this);
    m_budgetTable = newTable(this, "budgetTable");
    m_budgetTable->setModel(m_budgetModel);
    m_rankingModel = new QStandardItemModel(this);
    m_rankingTable = newTable(this, "rankingTable");
    m_rankingTable->setModel(m_rankingModel);
    m_rankingTable->viewport()->installEventFilter(this);
    budgetRow->addWidget(m_budgetTable, 3);
    budgetRow->addWidget(m_rankingTable, 2);
    layout->addLayout(budgetRow, 2);
}

void PortfolioWindow::createCharts(QVBoxLayout* layout)
{
    auto* charts = new QHBoxLayout;
    m_balanceView = new QChartView(this);
    m_balanceView->setObjectName(QStringLiteral("balanceChart"));
    m_balanceView->setRenderHint(QPainter::Antialiasing);
    m_paidView = new QChartView(this);
    m_paidView->setObjectName(QStringLiteral("paidChart"));
    m_paidView->setRenderHint(QPainter::Antialiasing);
    charts->addWidget(m_balanceView);
    charts->addWidget(m_paidView);
    layout->addLayout(charts, 4);
}

void PortfolioWindow::createCommands(QVBoxLayout* layout)
{
    m_exportCsv = addCommand("actionExportCsv", tr("Export CSV\u2026"), {});
    connect(m_exportCsv, &QAction::triggered, this, [this] {
        try {
            exportCsv();
        } catch (const Error& error) {
            emit failed(error.message());
        }
    });
    m_exportPdf = addCommand("actionExportPdf", tr("Export PDF\u2026"), {});
    connect(m_exportPdf, &QAction::triggered, this, [this] {
        try {
            exportPdf();
        } catch (const Error& error) {
            emit failed(error.message());
        }
    });
    QAction* close = addCloseAction(*this);
    m_applyToPlans = addCommand("actionApplyToPlans", tr("&Apply to Plans"),
                                {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)});
    m_applyToPlans->setToolTip(
        tr("Adds the budget's extras of the chosen strategy to each property's plan (Ctrl+Shift+P)"));
    connect(m_applyToPlans, &QAction::triggered, this, &PortfolioWindow::applyToPlans);
    m_table->addAction(m_applyToPlans);
    m_table->addAction(m_exportCsv);
    m_table->addAction(m_exportPdf);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QAction* action : {m_applyToPlans, m_exportCsv, m_exportPdf, close}) {
        auto* button = new QToolButton(this);
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
}

void PortfolioWindow::showPortfolio()
{
    show();
    raise();
    activateWindow();
}

void PortfolioWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_stale) {
        recompute();
    }
}

bool PortfolioWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The main window closed (not minimized): this window goes with it.
    if (watched == &m_mainWindow && event->type() == QEvent::Hide && !event->spontaneous()) {
        close();
    }
    // The ranking shows that it is being worked out: it is computed in the next
    // pass of the event loop, the window's paint on screen by then.
    if (m_rankingTable && watched == m_rankingTable->viewport() && event->type() == QEvent::Paint &&
        m_rankingPending && !m_rankingTimer.isActive()) {
        m_rankingTimer.start();
    }
    return QWidget::eventFilter(watched, event);
}

void PortfolioWindow::propertiesChanged()
{
    m_stale = true;
    if (isVisible()) {
        m_recomputeTimer.start();
    }
}

loan::Budget PortfolioWindow::budget() const
{
    loan::Budget b;
    b.centsPerMonth = static_cast<std::int64_t>(std::llround(m_amount->value() * 100.0));
    b.strategy = static_cast<loan::BudgetStrategy>(m_strategy->currentData().toInt());
    b.addRepaidPayments = m_addRepaid->isChecked();
    return b;
}

void PortfolioWindow::recompute()
{
    m_recomputeTimer.stop();
    m_stale = false;
    ++m_recomputes;
    // Each property with its plan and its id, in list order.
    std::vector<loan::Plan> plans;
    std::vector<quint64> ids;
    const int count = m_document.propertyCount();
    ids.reserve(static_cast<std::size_t>(count));
    plans.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        ids.push_back(m_document.idOf(i));
        plans.push_back(m_document.planOf(ids.back()));
    }
    m_portfolio = loan::readPortfolio(m_document.propertyList(), plans,
                                      m_clock ? m_clock() : QDate::currentDate(), ids);
    m_model->setPortfolio(m_portfolio);
    m_table->resizeColumnsToContents();
    updateBudget();
    updateCharts();
}

void PortfolioWindow::updateBudget()
{
    m_failure.clear();
    m_comparison = {};
    m_ranks.clear();
    m_rankingTimer.stop();
    m_rankingPending = false;
    const loan::Budget b = budget();
    try {
        // The plans alone are the table's own runs.
        m_comparison.withoutBudget = m_portfolio.withoutBudget;
        m_comparison.withBudget = loan::runPortfolio(m_portfolio.loans, &b, true);
    } catch (const Error& error) {
        m_failure = error.message();
    }

    m_budgetModel->clear();
    m_budgetModel->setHorizontalHeaderLabels({tr("Property"), tr("Repaid, no budget"),
                                              tr("Repaid, with the budget"), tr("Interest, no budget"),
                                              tr("Interest, with the budget")});
    m_rankingModel->clear();
    m_rankingModel->setHorizontalHeaderLabels(
        {tr("Strategy"), tr("Last loan repaid"), tr("Total interest"), tr("Interest saved")});
    if (!m_failure.isEmpty()) {
        showBudgetFailure();
        return;
    }
    const loan::PortfolioRun& without = m_comparison.withoutBudget;
    const loan::PortfolioRun& with = m_comparison.withBudget;
    for (std::size_t i = 0; i < m_portfolio.loans.size(); ++i) {
        m_budgetModel->appendRow({item(shortenedName(m_portfolio.loans[i].name), false),
                                  item(loanMonthText(i, without.loans[i].paidOffMonth)),
                                  item(loanMonthText(i, with.loans[i].paidOffMonth)),
                                  item(FormatAmount(without.loans[i].interest)),
                                  item(FormatAmount(with.loans[i].interest))});
    }
    QFont bold;
    bold.setBold(true);
    QList<QStandardItem*> all{item(tr("All loans"), false),
                              item(runMonthText(without, without.lastPaidOffMonth)),
                              item(runMonthText(with, with.lastPaidOffMonth)),
                              item(FormatAmount(without.interest)), item(FormatAmount(with.interest))};
    for (QStandardItem* cell : all) {
        cell->setFont(bold);
    }
    m_budgetModel->appendRow(all);
    // The other two strategies run once the window has painted this much: until
    // then the ranking says it is being worked out, and shows no figure.
    m_rankingModel->appendRow({item(tr("Working\u2026"), false), item({}), item({}), item({})});
    m_rankingPending = true;
    if (!m_rankingTable->isVisible()) {
        m_rankingTimer.start(); // no paint to wait for
    }
    m_budgetTable->resizeColumnsToContents();
    m_rankingTable->resizeColumnsToContents();
    m_applyToPlans->setEnabled(!budgetAdditions().empty());

    if (m_portfolio.loans.empty()) {
        m_budgetSummary->setText(tr("No property's figures can be computed."));
        return;
    }
    const QString amount = FormatAmount(static_cast<double>(b.centsPerMonth) / 100.0);
    // The strategy's name inside a sentence: its first letter small, the rest as the
    // language writes it (German keeps its nouns' capitals).
    QString spread = loan::strategyName(b.strategy);
    if (!spread.isEmpty()) {
        spread[0] = spread[0].toLower();
    }
    const QString budgetText =
        b.addRepaidPayments
            ? tr("With %1 more each month and the payments of repaid loans, %2").arg(amount, spread)
            : tr("With %1 more each month, %2").arg(amount, spread);
    const QString summary =
        with.firstMonth.isValid()
            ? tr("%1: the last loan is repaid in %2 instead of %3; interest %4 instead of %5, saving %6.")
            : tr("%1: the last loan is repaid in month %2 instead of %3; interest %4 instead of %5, saving "
                 "%6.");
    m_budgetSummary->setText(summary.arg(budgetText, runMonthText(with, with.lastPaidOffMonth),
                                         runMonthText(without, without.lastPaidOffMonth),
                                         FormatAmount(with.interest), FormatAmount(without.interest),
                                         FormatAmount(m_comparison.interestSaved())));
}

void PortfolioWindow::finishRanking()
{
    if (!m_rankingPending) {
        return;
    }
    m_rankingTimer.stop();
    m_rankingPending = false;
    const loan::Budget b = budget();
    try {
        m_ranks = loan::rankStrategies(m_portfolio.loans, b.centsPerMonth, b.addRepaidPayments,
                                       m_comparison.withoutBudget, {b.strategy, &m_comparison.withBudget});
    } catch (const Error& error) {
        // A strategy whose figures overflow: the budget shows why, as when the
        // chosen one does.
        m_failure = error.message();
        m_budgetModel->removeRows(0, m_budgetModel->rowCount());
        m_rankingModel->removeRows(0, m_rankingModel->rowCount());
        showBudgetFailure();
        return;
    }
    m_rankingModel->removeRows(0, m_rankingModel->rowCount());
    const loan::PortfolioRun& with = m_comparison.withBudget;
    for (const loan::StrategyRank& rank : m_ranks) {
        m_rankingModel->appendRow(
            {item(loan::strategyName(rank.strategy), false), item(runMonthText(with, rank.lastPaidOffMonth)),
             item(FormatAmount(rank.interest)), item(FormatAmount(rank.interestSaved))});
    }
    m_rankingTable->resizeColumnsToContents();
}

void PortfolioWindow::showBudgetFailure()
{
    m_budgetSummary->setText(m_failure);
    m_applyToPlans->setEnabled(false);
}

void PortfolioWindow::updateCharts()
{
    const loan::PortfolioRun& run = m_comparison.withBudget;
    setChart(m_balanceView, newBalanceChart(run));
    setChart(m_paidView, newPaidChart(run));
}

std::vector<std::vector<std::size_t>> PortfolioWindow::balanceGroups(std::size_t loans,
                                                                     QStringList* names) const
{
    std::vector<std::vector<std::size_t>> groups;
    // The first properties one by one, the rest as one area.
    for (std::size_t i = 0; i < loans; ++i) {
        if (static_cast<int>(i) < kMaxStacked - 1 || loans <= static_cast<std::size_t>(kMaxStacked)) {
            groups.push_back({i});
            names->append(shortenedName(m_portfolio.loans[i].name));
        } else {
            if (groups.size() < static_cast<std::size_t>(kMaxStacked)) {
                groups.emplace_back();
                names->append(tr("The other %1 properties").arg(QLocale().toString(loans - i)));
            }
            groups.back().push_back(i);
        }
    }
    return groups;
}

QChart* PortfolioWindow::newBalanceChart(const loan::PortfolioRun& run) const
{
    const int months = run.months;
    // Where a month lies on the x axis: its number, or over calendar months its
    // start as a year.
    const QDate first = run.firstMonth;
    const auto x = [&](int month) {
        return first.isValid() ? monthPosition(first, month) : month;
    };
    std::vector<int> samples; // month numbers drawn
    const int step = std::max(1, (months + kMaxPoints - 1) / kMaxPoints);
    for (int m = 1; m <= months; m += step) {
        samples.push_back(m);
    }
    if (months > 0 && samples.back() != months) {
        samples.push_back(months);
    }

    QChart* balance = newChart(tr("Balance of each property"));
    QStringList names;
    const std::vector<std::vector<std::size_t>> groups = balanceGroups(run.balances.size(), &names);
    std::vector<double> lower(samples.size(), 0.0);
    double top = 0.0;
    QList<QAreaSeries*> areas;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        auto* lowerLine = new QLineSeries;
        auto* upperLine = new QLineSeries;
        QList<QPointF> lowerPoints;
        QList<QPointF> upperPoints;
        for (std::size_t s = 0; s < samples.size(); ++s) {
            double sum = 0.0;
            for (const std::size_t i : groups[g]) {
                sum += run.balances[i][static_cast<std::size_t>(samples[s] - 1)];
            }
            lowerPoints.append(QPointF(x(samples[s]), lower[s]));
            lower[s] += sum;
            upperPoints.append(QPointF(x(samples[s]), lower[s]));
            top = std::max(top, lower[s]);
        }
        lowerLine->replace(lowerPoints);
        upperLine->replace(upperPoints);
        auto* area = new QAreaSeries(upperLine, lowerLine);
        lowerLine->setParent(area);
        upperLine->setParent(area);
        area->setName(names[static_cast<int>(g)]);
        balance->addSeries(area);
        areas.append(area);
    }
    QAbstractAxis* balanceMonths = monthAxis(months, first);
    QValueAxis* balanceAmounts = amountAxis(top);
    balance->addAxis(balanceMonths, Qt::AlignBottom);
    balance->addAxis(balanceAmounts, Qt::AlignLeft);
    for (QAreaSeries* area : areas) {
        area->attachAxis(balanceMonths);
        area->attachAxis(balanceAmounts);
    }
    return balance;
}

QChart* PortfolioWindow::newPaidChart(const loan::PortfolioRun& run) const
{
    const int months = run.months;
    // The step of a month's payments ends where the month does: at its number,
    // or over calendar months at the next month's start as a year.
    const QDate first = run.firstMonth;
    const auto monthEnd = [&](int month) {
        return first.isValid() ? monthPosition(first, month + 1) : month;
    };
    QChart* paid = newChart(tr("Total paid each month (payments and extras)"));
    auto* line = new QLineSeries;
    line->setName(tr("Paid"));
    QList<QPointF> points;
    points.reserve(2 * static_cast<qsizetype>(months));
    double highest = 0.0;
    for (int m = 1; m <= months; ++m) {
        const double value = run.paidEachMonth[static_cast<std::size_t>(m - 1)];
        points.append(QPointF(monthEnd(m - 1), value));
        points.append(QPointF(monthEnd(m), value));
        highest = std::max(highest, value);
    }
    line->replace(decimated(points, kMaxPoints));
    paid->addSeries(line);
    QAbstractAxis* paidMonths = monthAxis(months, first);
    QValueAxis* paidAmounts = amountAxis(highest * 1.05);
    paid->addAxis(paidMonths, Qt::AlignBottom);
    paid->addAxis(paidAmounts, Qt::AlignLeft);
    line->attachAxis(paidMonths);
    line->attachAxis(paidAmounts);
    paid->legend()->hide();
    return paid;
}

QString PortfolioWindow::loanMonthText(std::size_t loan, int month) const
{
    const QDate start = m_portfolio.loans[loan].plan.start;
    if (month <= 0 || !start.isValid()) {
        return monthText(month);
    }
    return tr("%1, %2").arg(monthText(month), monthYearText(loan::calendarMonth(start, month)));
}

QString PortfolioWindow::runMonthText(const loan::PortfolioRun& run, int month) const
{
    if (month <= 0 || !run.firstMonth.isValid()) {
        return monthText(month);
    }
    return monthYearText(run.monthDate(month));
}

std::vector<loan::PlanAddition> PortfolioWindow::budgetAdditions() const
{
    return loan::planAdditions(m_portfolio.loans, m_comparison.withBudget);
}

void PortfolioWindow::applyToPlans()
{
    if (m_stale) {
        recompute();
    }
    const std::vector<loan::PlanAddition> additions = budgetAdditions();
    if (!additions.empty()) {
        emit applyToPlansRequested(additions);
    }
}

void PortfolioWindow::setListFile(const QString& path)
{
    m_listFile = path;
}

SaveFileOptions PortfolioWindow::exportOptions() const
{
    SaveFileOptions options;
    options.newFileModeOf = m_listFile;
    return options;
}

void PortfolioWindow::exportCsv()
{
    if (m_stale) {
        recompute();
    }
    const QString path =
        m_dialogs.saveFileName(this, tr("Export CSV"), tr("Portfolio.csv"), tr("CSV files (*.csv)"));
    if (path.isEmpty()) {
        return;
    }
    saveFile(path, toCsv(m_model->texts(), PortfolioModel::csvColumns()), exportOptions());
}

QByteArray PortfolioWindow::pdfBytes()
{
    finishRanking();
    QTextDocument document;
    QString html = QStringLiteral("<h2>%1</h2>").arg(tr("Portfolio").toHtmlEscaped());
    html += tableHtml(shownTexts(*m_model));
    html += QStringLiteral("<h3>%1</h3><p>%2</p>")
                .arg(tr("Extra budget").toHtmlEscaped(), m_budgetSummary->text().toHtmlEscaped());
    html += tableHtml(shownTexts(*m_budgetModel));
    html += QStringLiteral("<p></p>") + tableHtml(shownTexts(*m_rankingModel));
    int n = 0;
    for (QChartView* view : {m_balanceView, m_paidView}) {
        const QImage image = view->grab().toImage();
        const QString name = QStringLiteral("chart%1.png").arg(n++);
        document.addResource(QTextDocument::ImageResource, QUrl(name), image);
        html += QStringLiteral("<p><img src=\"%1\" width=\"640\"></p>").arg(name);
    }
    QFont font = document.defaultFont();
    font.setPointSizeF(8.0);
    document.setDefaultFont(font);
    document.setHtml(html);

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                         QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        writer.setTitle(tr("Portfolio"));
        writer.setCreator(QStringLiteral("Quillmere"));
        document.print(&writer);
    }
    return buffer.data();
}

void PortfolioWindow::exportPdf()
{
    if (m_stale) {
        recompute();
    }
    const QString path =
        m_dialogs.saveFileName(this, tr("Export PDF"), tr("Portfolio.pdf"), tr("PDF files (*.pdf)"));
    if (path.isEmpty()) {
        return;
    }
    saveFile(path, pdfBytes(), exportOptions());
}

} // namespace quillmere
