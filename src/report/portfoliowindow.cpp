/*
 * Runs the portfolio window: it reads the document's properties and plans, simulates them with and
 * without an extra monthly budget, and shows the outcome in tables, charts and year statements.
 * Changes arrive at propertiesChanged, which marks the figures stale and arms a timer while the
 * window is visible; recompute then reads the portfolio once and refreshes the budget, the charts
 * and the year statements from it. The ranking of strategies comes later, in finishRanking, after
 * the first figures are painted or when an export needs it. Applying the budget hands its extras
 * to the main window by signal, and each recompute compares the document's plans with remembered
 * snapshots to follow undo and redo. Exports bring stale figures up to date before they write CSV
 * or PDF bytes.
 */
#include "report/portfoliowindow.h"

#include "document/document.h"
#include "report/texts.h"
#include "widgets/windowactions.h"

#include "common/cellvalue.h"
#include "common/error.h"
#include "common/plainamount.h"
#include "report/chartdata.h"
#include "report/charts.h"
#include "report/exportdialogs.h"
#include "report/portfoliomodel.h"
#include "report/scheduleexport.h"
#include "report/yearstatement.h"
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
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextDocument>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillmere {

namespace {

// The x axis: months since each loan's start, or calendar months shown as years.
QAbstractAxis* monthAxis(int months, const QDate& firstMonth)
{
    // A valid first month selects the calendar axis. The series must take their x values from the
    // same choice, month numbers or positions in years, or they would not lie on this axis.
    if (firstMonth.isValid()) {
        QDateTimeAxis* axis = calendarAxis(months, firstMonth);
        axis->setTitleText(report::tr("Year"));
        return axis;
    }
    auto* axis = new QValueAxis;
    axis->setLabelFormat(QStringLiteral("%.0f"));
    axis->setTitleText(report::tr("Month of each loan"));
    // At least twelve months, so that a short or empty run still gets an axis with some width: 0
    // or 7 months give 0 to 12, 300 months give 0 to 300. The nice numbers may then widen the
    // range to round ticks.
    axis->setRange(0.0, std::max(12, months));
    axis->applyNiceNumbers();
    return axis;
}

// Replaces a view's chart and deletes the previous one. QChartView takes the new chart but
// releases the old one to the caller, so without the delete each recompute would leak a chart. The
// old chart goes only once the view no longer shows it.
void setChart(QChartView* view, QChart* chart)
{
    QChart* old = view->chart();
    view->setChart(chart);
    delete old;
}

// Gives the window's tables the same read-only, row-selecting look. The object name is the handle
// by which a table can be found from outside; the parent owns the table.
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

// Makes a read-only cell, aligned right unless the caller says it is not a number. tableHtml reads
// this alignment back for the printed page. The cell has no owner until it is appended to a model,
// which then deletes it.
QStandardItem* item(const QString& text, bool number = true)
{
    auto* cell = new QStandardItem(text);
    cell->setEditable(false);
    if (number) {
        cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    return cell;
}

// The month as the locale writes it. Zero or less stands for a loan that is not repaid within the
// run, and gives words instead of a number.
QString monthText(int month)
{
    return month > 0 ? QLocale().toString(month) : report::tr("not repaid");
}

// A table as a view shows it, for the printed page as wide as the page: its
// header row, its cells with their alignment (amounts to the right), bold where
// the view shows bold, and a cell that spans columns in the view spanning them.
QString tableHtml(const QTableView& view)
{
    const QAbstractItemModel& model = *view.model();
    QString html =
        QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><tr>");
    for (int c = 0; c < model.columnCount(); ++c) {
        // Escaped first, and only then are the line breaks turned into tags: the other way round
        // the tags themselves would be escaped and printed as text.
        QString header = model.headerData(c, Qt::Horizontal).toString().toHtmlEscaped();
        header.replace(u'\n', QLatin1String("<br>"));
        html += QStringLiteral("<th>%1</th>").arg(header);
    }
    html += QStringLiteral("</tr>");
    for (int r = 0; r < model.rowCount(); ++r) {
        html += QStringLiteral("<tr>");
        // The loop has no step of its own, since the span at its end moves it on. A property with
        // a message has a cell of span 7 at column 1, so c goes 0, 1, 8 and the row ends after two
        // cells.
        for (int c = 0; c < model.columnCount();) {
            const QModelIndex index = model.index(r, c);
            const int span = std::max(1, view.columnSpan(r, c));
            // A cell without an alignment gives 0 here and so gets no align attribute; one without
            // a font gives a default QFont, which is not bold.
            const auto alignment = Qt::Alignment(model.data(index, Qt::TextAlignmentRole).toInt());
            const QFont font = qvariant_cast<QFont>(model.data(index, Qt::FontRole));
            QString text = model.data(index).toString().toHtmlEscaped();
            if (font.bold()) {
                text = QStringLiteral("<b>%1</b>").arg(text);
            }
            // The three texts go in by one call, which fills all the places in a single pass. With
            // chained calls a property name containing %2 would be taken for a place to fill.
            html +=
                QStringLiteral("<td%1%2>%3</td>")
                    .arg(span > 1 ? QStringLiteral(" colspan=\"%1\"").arg(span) : QString(),
                         alignment & Qt::AlignRight ? QStringLiteral(" align=\"right\"") : QString(), text);
            c += span;
        }
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

// A calendar month as a CSV file holds it: 2046-03, which every spreadsheet sorts.
QString csvMonth(const QDate& month)
{
    return month.toString(QStringLiteral("yyyy-MM"));
}

} // namespace

// Keeps references to the main window, the dialogs and the document, which must therefore outlive
// this window. The clock is the system date until setClock replaces it.
PortfolioWindow::PortfolioWindow(QWidget& mainWindow, ExportDialogs& dialogs, const Document& document)
    : m_mainWindow(mainWindow), m_dialogs(dialogs), m_document(document),
      m_clock([] { return QDate::currentDate(); })
{
    setObjectName(QStringLiteral("PortfolioWindow"));
    setWindowTitle(report::tr("Portfolio"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/quillmere.png")));
    // The size the charts read well at, within the screen the window opens on.
    resize(QSize(1260, 900).boundedTo(screen()->availableGeometry().size() * 0.92));
    // Both timers fire once, as soon as the event loop is free. Several changes in a row restart
    // the recompute timer and so cost one recompute, not one each.
    m_recomputeTimer.setSingleShot(true);
    m_recomputeTimer.setInterval(0);
    connect(&m_recomputeTimer, &QTimer::timeout, this, &PortfolioWindow::recompute);
    m_rankingTimer.setSingleShot(true);
    m_rankingTimer.setInterval(0);
    connect(&m_rankingTimer, &QTimer::timeout, this, &PortfolioWindow::finishRanking);
    createControls();
    // Installed last, with the controls in place: eventFilter watches the main window to close
    // this window along with it.
    m_mainWindow.installEventFilter(this);
}

PortfolioWindow::~PortfolioWindow() = default;

// Swaps the source of today's date and marks the figures stale, because the portfolio and the year
// statements both depend on it. An empty clock is allowed: the readers then fall back to the
// current date.
void PortfolioWindow::setClock(Clock clock)
{
    m_clock = std::move(clock);
    propertiesChanged();
}

// Makes a command that belongs to the window. Adding it to the window itself is what makes its
// shortcut work from any control inside, even where no button or menu shows it.
QAction* PortfolioWindow::addCommand(const char* name, const QString& text, const QList<QKeySequence>& keys)
{
    auto* action = new QAction(text, this);
    action->setObjectName(QLatin1String(name));
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    return action;
}

// Builds the window from top to bottom. The table has to exist before the commands, which add
// themselves to its context menu.
void PortfolioWindow::createControls()
{
    auto* layout = new QVBoxLayout(this);
    createTable(layout);
    createBudgetControls(layout);
    createYearStatement(layout);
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
    // Enabling sorting sorts at once by the header's current section. Section -1, set afterwards,
    // means no column, so the table starts in list order, as the model does.
    m_table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_table->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Spans belong to row numbers, not to properties, so after a reset they are cleared and set
    // again. A property with a message gets one cell from the loan amount to the last column, 7 of
    // the 8 columns. The totals row is outside the loop and is never spanned.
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
    auto* amountLabel = new QLabel(report::tr("&Pay"), this);
    m_amount = new QDoubleSpinBox(this);
    m_amount->setObjectName(QStringLiteral("budgetAmount"));
    m_amount->setDecimals(2);
    // No negative budget can be entered. With two decimals and this upper limit, the amount in
    // cents is at most 100,000,000,000, which budget() converts without overflow.
    m_amount->setRange(0.0, 1.0e9);
    m_amount->setSingleStep(50.0);
    m_amount->setGroupSeparatorShown(true);
    m_amount->setAccelerated(true);
    amountLabel->setBuddy(m_amount);
    auto* moreLabel = new QLabel(report::tr("more each month, spread"), this);
    m_strategy = new QComboBox(this);
    m_strategy->setObjectName(QStringLiteral("budgetStrategy"));
    // The item's data holds the strategy's enum value, which budget() reads back. An applied
    // budget is remembered by the item's index instead, so the order must not change while the
    // window lives.
    for (const loan::BudgetStrategy s :
         {loan::BudgetStrategy::HighestRateFirst, loan::BudgetStrategy::SmallestBalanceFirst,
          loan::BudgetStrategy::InProportion}) {
        m_strategy->addItem(loan::strategyName(s), static_cast<int>(s));
    }
    m_addRepaid = new QCheckBox(report::tr("Add the payments of repaid loans"), this);
    m_addRepaid->setObjectName(QStringLiteral("addRepaidPayments"));
    m_addRepaid->setToolTip(report::tr(
        "Once a loan is repaid, its payment goes to the others, and so does what a lower payment after "
        "an extra frees (the payment before the first lowering less the payment now): the total paid "
        "each month stays the same until the last loan is repaid."));
    // Set before the signals are connected below, so that building the controls starts no
    // recompute.
    m_addRepaid->setChecked(true);
    controls->addWidget(amountLabel);
    controls->addWidget(m_amount);
    controls->addWidget(moreLabel);
    controls->addWidget(m_strategy);
    controls->addWidget(m_addRepaid);
    controls->addStretch(1);
    layout->addLayout(controls);
    // The three controls take the same way as a change in the document: stale first, then one
    // recompute for however many changes came together.
    connect(m_amount, &QDoubleSpinBox::valueChanged, this, &PortfolioWindow::propertiesChanged);
    connect(m_strategy, &QComboBox::currentIndexChanged, this, &PortfolioWindow::propertiesChanged);
    connect(m_addRepaid, &QCheckBox::toggled, this, &PortfolioWindow::propertiesChanged);

    m_budgetSummary = new QLabel(this);
    m_budgetSummary->setObjectName(QStringLiteral("budgetSummary"));
    m_budgetSummary->setWordWrap(true);
    m_budgetSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_budgetSummary);
    m_appliedNote = new QLabel(this);
    m_appliedNote->setObjectName(QStringLiteral("appliedNote"));
    m_appliedNote->setWordWrap(true);
    m_appliedNote->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Hidden until a budget has been applied; applyToPlans and followAppliedBudget show and hide
    // it from then on.
    m_appliedNote->hide();
    layout->addWidget(m_appliedNote);

    auto* budgetRow = new QHBoxLayout;
    // Kept as a member because fitBudgetTables changes the stretch factors after each filling. The
    // 3 and 2 given below only hold until then.
    m_budgetRow = budgetRow;
    m_budgetModel = new QStandardItemModel(this);
    m_budgetTable = newTable(this, "budgetTable");
    m_budgetTable->setModel(m_budgetModel);
    m_rankingModel = new QStandardItemModel(this);
    m_rankingTable = newTable(this, "rankingTable");
    m_rankingTable->setModel(m_rankingModel);
    // A scroll area paints on its viewport, so the filter has to sit there: on the table itself it
    // would not see the paint that starts the ranking.
    m_rankingTable->viewport()->installEventFilter(this);
    budgetRow->addWidget(m_budgetTable, 3);
    budgetRow->addWidget(m_rankingTable, 2);
    layout->addLayout(budgetRow, 2);
}

// Creates two views without content of their own; updateCharts puts new charts into them at each
// recompute.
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
    m_exportCsv = addCommand("actionExportCsv", report::tr("Export CSV\u2026"), {});
    // An exception must not leave a slot and pass through Qt's event loop. The errors of exporting
    // are caught here and sent on as the failed signal.
    connect(m_exportCsv, &QAction::triggered, this, [this] {
        try {
            exportCsv();
        } catch (const Error& error) {
            emit failed(error.message());
        }
    });
    m_exportPdf = addCommand("actionExportPdf", report::tr("Export PDF\u2026"), {});
    connect(m_exportPdf, &QAction::triggered, this, [this] {
        try {
            exportPdf();
        } catch (const Error& error) {
            emit failed(error.message());
        }
    });
    QAction* close = addCloseAction(*this);
    m_applyToPlans = addCommand("actionApplyToPlans", report::tr("&Apply to Plans"),
                                {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)});
    m_applyToPlans->setToolTip(
        report::tr("Adds the budget's extras of the chosen strategy to each property's plan (Ctrl+Shift+P)"));
    connect(m_applyToPlans, &QAction::triggered, this, &PortfolioWindow::applyToPlans);
    // The table's context menu policy lists the actions of the table, so adding them here is what
    // fills that menu.
    m_table->addAction(m_applyToPlans);
    m_table->addAction(m_exportCsv);
    m_table->addAction(m_exportPdf);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // The buttons show the actions themselves, so disabling Apply to Plans greys out its button,
    // its menu entry and its shortcut together.
    for (QAction* action : {m_applyToPlans, m_exportCsv, m_exportPdf, close}) {
        auto* button = new QToolButton(this);
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
}

// Shows the window, or brings it to the front if it is already open. Stale figures are caught up
// in showEvent, on the way.
void PortfolioWindow::showPortfolio()
{
    show();
    raise();
    activateWindow();
}

// While the window is hidden, propertiesChanged only marks the figures stale. This is where the
// work put off is done, once for all the changes made meanwhile.
void PortfolioWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_stale) {
        recompute();
    }
}

// Watches the main window and the ranking table's viewport. Neither event is swallowed: both go on
// to the base class and then to their targets, so the ranking still paints.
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
        // The timer fires after this paint event has returned. The check for an active timer keeps
        // further paints from putting the ranking off again and again.
        m_rankingTimer.start();
    }
    return QWidget::eventFilter(watched, event);
}

// Marks the figures as out of date and, if someone can see them, schedules one recompute. Exports
// and applyToPlans look at the same flag and recompute at once instead of waiting for the timer.
void PortfolioWindow::propertiesChanged()
{
    m_stale = true;
    if (isVisible()) {
        m_recomputeTimer.start();
    }
}

// Reads the budget from the controls as they stand now.
loan::Budget PortfolioWindow::budget() const
{
    loan::Budget b;
    // Rounded, not cut off: 0.29 times 100 is 28.999999999999996 in floating point, which a plain
    // cast would turn into 28 cents instead of 29.
    b.centsPerMonth = static_cast<std::int64_t>(std::llround(m_amount->value() * 100.0));
    b.strategy = static_cast<loan::BudgetStrategy>(m_strategy->currentData().toInt());
    b.addRepaidPayments = m_addRepaid->isChecked();
    return b;
}

// Reads the document afresh and refreshes all that depends on it. The order matters: the budget is
// run from the portfolio read here, and the charts draw the budget's run.
void PortfolioWindow::recompute()
{
    // A direct call, from an export or showEvent, makes a scheduled recompute needless, so the
    // timer is stopped and the work is not done twice.
    m_recomputeTimer.stop();
    m_stale = false;
    ++m_recomputes;
    // Must come before the budget is read: after an undo or redo in the main window it sets the
    // controls, and updateBudget takes its amount from them.
    followAppliedBudget();
    // Each property with its plan and its id, in list order.
    std::vector<loan::Plan> plans;
    std::vector<quint64> ids;
    const int count = m_document.propertyCount();
    ids.reserve(static_cast<std::size_t>(count));
    plans.reserve(static_cast<std::size_t>(count));
    // The ids and plans stay parallel to the list: entry i of both belongs to property i. Plans
    // are looked up by id.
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
    updateYearStatement();
}

// Runs the chosen budget and fills the summary and both tables, leaving the ranking pending.
// Results of the last run are dropped first, so that after an error no old figures remain for the
// charts, the exports or applyToPlans.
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
        // On an error the run with the budget stays empty, as reset above, and the message marks
        // the failure for the rest of this method and for csvBytes.
        m_failure = error.message();
    }

    // Clearing a QStandardItemModel drops its header labels as well as its rows, so they are set
    // again each time.
    m_budgetModel->clear();
    // Headers of two lines, so that the two tables stand side by side without a
    // scroll bar.
    m_budgetModel->setHorizontalHeaderLabels(
        {report::tr("Property"), report::tr("Repaid,\nno budget"), report::tr("Repaid,\nwith the budget"),
         report::tr("Interest,\nno budget"), report::tr("Interest,\nwith the budget")});
    m_rankingModel->clear();
    m_rankingModel->setHorizontalHeaderLabels({report::tr("Strategy"), report::tr("Last loan\nrepaid"),
                                               report::tr("Total\ninterest"), report::tr("Interest\nsaved")});
    if (!m_failure.isEmpty()) {
        showBudgetFailure();
        return;
    }
    const loan::PortfolioRun& without = m_comparison.withoutBudget;
    const loan::PortfolioRun& with = m_comparison.withBudget;
    // The outcomes of both runs are in the order of the portfolio's loans, so one index serves all
    // three.
    for (std::size_t i = 0; i < m_portfolio.loans.size(); ++i) {
        m_budgetModel->appendRow({item(shortenedName(m_portfolio.loans[i].name), false),
                                  item(loanMonthText(i, without.loans[i].paidOffMonth)),
                                  item(loanMonthText(i, with.loans[i].paidOffMonth)),
                                  item(FormatAmount(without.loans[i].interest)),
                                  item(FormatAmount(with.loans[i].interest))});
    }
    // The totals are set in bold, which tableHtml picks up from the cells for the printed page.
    QFont bold;
    bold.setBold(true);
    QList<QStandardItem*> all{item(report::tr("All loans"), false),
                              item(runMonthText(without, without.lastPaidOffMonth)),
                              item(runMonthText(with, with.lastPaidOffMonth)),
                              item(FormatAmount(without.interest)), item(FormatAmount(with.interest))};
    for (QStandardItem* cell : all) {
        cell->setFont(bold);
    }
    m_budgetModel->appendRow(all);
    // The other two strategies run once the window has painted this much: until
    // then the ranking says it is being worked out, and shows no figure.
    m_rankingModel->appendRow({item(report::tr("Working\u2026"), false), item({}), item({}), item({})});
    m_rankingPending = true;
    // A hidden table gets no paint event, and the ranking would stay pending without this direct
    // start of the timer.
    if (!m_rankingTable->isVisible()) {
        m_rankingTimer.start(); // no paint to wait for
    }
    fitBudgetTables();
    // Can be applied only if the budget gives at least one loan an extra. An amount of zero with
    // no payments freed leaves nothing to add.
    m_applyToPlans->setEnabled(
        std::any_of(with.loans.begin(), with.loans.end(),
                    [](const loan::LoanOutcome& l) { return !l.budgetCents.empty(); }));

    // The tables and the ranking are already set up here; the returns below only choose which
    // sentence the summary shows.
    if (m_portfolio.loans.empty()) {
        m_budgetSummary->setText(report::tr("No property's figures can be computed."));
        return;
    }
    if (b.centsPerMonth == 0 && !b.addRepaidPayments) {
        // Nothing on top of the plans, as after Apply to Plans: their figures alone.
        m_budgetSummary->setText(
            (with.firstMonth.isValid()
                 ? report::tr(
                       "No budget on top of the plans: the last loan is repaid in %1, interest %2. Give "
                       "an amount to see what it would save.")
                 : report::tr("No budget on top of the plans: the last loan is repaid in month %1, interest "
                              "%2. Give "
                              "an amount to see what it would save."))
                .arg(runMonthText(with, with.lastPaidOffMonth), FormatAmount(with.interest)));
        return;
    }
    // With calendar months the places hold a month and year, otherwise a bare month number, hence
    // the two sentences. In both, the run with the budget comes first and the one without it
    // second.
    const QString summary =
        with.firstMonth.isValid()
            ? report::tr(
                  "%1: the last loan is repaid in %2 instead of %3; interest %4 instead of %5, saving %6.")
            : report::tr(
                  "%1: the last loan is repaid in month %2 instead of %3; interest %4 instead of %5, saving "
                  "%6.");
    m_budgetSummary->setText(summary.arg(budgetText(b), runMonthText(with, with.lastPaidOffMonth),
                                         runMonthText(without, without.lastPaidOffMonth),
                                         FormatAmount(with.interest), FormatAmount(without.interest),
                                         FormatAmount(m_comparison.interestSaved())));
}

// Replaces the placeholder row with the ranked strategies. Called by the timer, or directly by an
// export that cannot wait for it. The pending flag makes a second call do nothing, so both ways
// may happen in either order.
void PortfolioWindow::finishRanking()
{
    if (!m_rankingPending) {
        return;
    }
    m_rankingTimer.stop();
    m_rankingPending = false;
    const loan::Budget b = budget();
    try {
        // The run without a budget and the run of the chosen strategy are handed over from
        // updateBudget, so the ranking builds on the same figures that the tables show.
        m_ranks = loan::rankStrategies(m_portfolio.loans, b.centsPerMonth, b.addRepaidPayments,
                                       m_comparison.withoutBudget, {b.strategy, &m_comparison.withBudget});
    } catch (const Error& error) {
        // A strategy whose figures overflow: the budget shows why, as when the
        // chosen one does.
        m_failure = error.message();
        // Only the rows go; unlike clear(), this keeps the header labels, so the tables stay
        // recognizable while empty.
        m_budgetModel->removeRows(0, m_budgetModel->rowCount());
        m_rankingModel->removeRows(0, m_rankingModel->rowCount());
        showBudgetFailure();
        return;
    }
    m_rankingModel->removeRows(0, m_rankingModel->rowCount());
    const loan::PortfolioRun& with = m_comparison.withBudget;
    for (const loan::StrategyRank& rank : m_ranks) {
        // A rank holds its last month as a number only. The run with the budget supplies the first
        // calendar month needed to show it as a date.
        m_rankingModel->appendRow(
            {item(loan::strategyName(rank.strategy), false), item(runMonthText(with, rank.lastPaidOffMonth)),
             item(FormatAmount(rank.interest)), item(FormatAmount(rank.interestSaved))});
    }
    fitBudgetTables();
}

void PortfolioWindow::fitBudgetTables()
{
    // Each table's columns as wide as their texts, and the row shared between the
    // two in proportion to those widths: where the row is wide enough for both,
    // neither needs a scroll bar.
    const auto contentWidth = [](QTableView* table) {
        // The columns sized to their texts once; the last one stretches, so its
        // texts' width is asked for on its own.
        table->resizeColumnsToContents();
        const QHeaderView& header = *table->horizontalHeader();
        const QAbstractItemView& view = *table; // where the width a column's cells want is public
        int width = 2 * table->frameWidth();
        const int last = table->model()->columnCount() - 1;
        for (int c = 0; c < last; ++c) {
            width += header.sectionSize(c);
        }
        // The last section's present size would be its stretched width, not what its texts need.
        // The larger of the cells' and the header's wish is taken; a model without columns gives
        // -1 and is skipped.
        if (last >= 0) {
            width += std::max(view.sizeHintForColumn(last), header.sectionSizeHint(last));
        }
        return width;
    };
    // The widths in pixels serve directly as stretch factors: tables wanting 600 and 400 share a
    // row of 1200 as about 720 and 480.
    m_budgetRow->setStretch(0, contentWidth(m_budgetTable));
    m_budgetRow->setStretch(1, contentWidth(m_rankingTable));
}

// Puts the error in place of the summary and blocks applying. Both callers leave the tables
// without rows before they come here.
void PortfolioWindow::showBudgetFailure()
{
    m_budgetSummary->setText(m_failure);
    m_applyToPlans->setEnabled(false);
}

// Draws the run with the budget, not the plans alone. After a failed run it is the empty run that
// updateBudget left.
void PortfolioWindow::updateCharts()
{
    const loan::PortfolioRun& run = m_comparison.withBudget;
    setChart(m_balanceView, newBalanceChart(run));
    setChart(m_paidView, newPaidChart(run));
}

// Sorts loan indexes into the areas of the stacked chart, with a name for each group at the same
// position. Were kMaxStacked 4, four loans would each get their own area, while six would give 0,
// 1 and 2 alone and then 3, 4 and 5 together as "The other 3 properties".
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
                // Taken when the shared group is opened, at its first loan, so loans - i counts
                // that loan and all after it.
                names->append(report::tr("The other %1 properties").arg(QLocale().toString(loans - i)));
            }
            groups.back().push_back(i);
        }
    }
    return groups;
}

// Builds a stacked area chart: each group lies between the sum of the groups below it and that sum
// plus its own balances. The caller owns the chart returned.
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
    // Rounded up, so that stepping alone gives no more than kMaxPoints samples. Were that 200, 500
    // months would give (500 + 199) / 200 = 3, and the samples 1, 4, 7 up to 499.
    const int step = std::max(1, (months + kMaxPoints - 1) / kMaxPoints);
    for (int m = 1; m <= months; m += step) {
        samples.push_back(m);
    }
    // The last month is added if the steps miss it, as 500 above, so the areas reach the end of
    // the run. With no months the list is empty, and the first test keeps back() from being called
    // on it.
    if (months > 0 && samples.back() != months) {
        samples.push_back(months);
    }

    QChart* balance = newChart(report::tr("Balance of each property"));
    QStringList names;
    const std::vector<std::vector<std::size_t>> groups = balanceGroups(run.balances.size(), &names);
    // The top of the stack so far, one value for each sample. Each group starts where the last one
    // ended: balances of 100 and 50 give a first area from 0 to 100 and a second from 100 to 150.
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
                // Months count from 1 and the balances are stored from 0, hence the minus one.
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
        // With the area as their parent, the two lines are deleted along with it when the chart is
        // replaced.
        lowerLine->setParent(area);
        upperLine->setParent(area);
        area->setName(names[static_cast<int>(g)]);
        balance->addSeries(area);
        areas.append(area);
    }
    QAbstractAxis* balanceMonths = monthAxis(months, first);
    QValueAxis* balanceAmounts = amountAxis(top);
    // Axes have to be added to the chart before a series is attached to them, and both axes are
    // shared by all the areas.
    balance->addAxis(balanceMonths, Qt::AlignBottom);
    balance->addAxis(balanceAmounts, Qt::AlignLeft);
    for (QAreaSeries* area : areas) {
        area->attachAxis(balanceMonths);
        area->attachAxis(balanceAmounts);
    }
    return balance;
}

// Draws the monthly totals as steps, so that a payment holds level for its month and a change is a
// vertical edge. The caller owns the chart returned.
QChart* PortfolioWindow::newPaidChart(const loan::PortfolioRun& run) const
{
    const int months = run.months;
    // The step of a month's payments ends where the month does: at its number,
    // or over calendar months at the next month's start as a year.
    const QDate first = run.firstMonth;
    const auto monthEnd = [&](int month) {
        return first.isValid() ? monthPosition(first, month + 1) : month;
    };
    QChart* paid = newChart(report::tr("Total paid each month (payments and extras)"));
    auto* line = new QLineSeries;
    line->setName(report::tr("Paid"));
    QList<QPointF> points;
    points.reserve(2 * static_cast<qsizetype>(months));
    double highest = 0.0;
    // Two points at one height for each month, at its beginning and its end. Payments of 900 and
    // then 950 give, by month numbers, (0, 900), (1, 900), (1, 950), (2, 950).
    for (int m = 1; m <= months; ++m) {
        const double value = run.paidEachMonth[static_cast<std::size_t>(m - 1)];
        points.append(QPointF(monthEnd(m - 1), value));
        points.append(QPointF(monthEnd(m), value));
        highest = std::max(highest, value);
    }
    // Long runs are thinned out before drawing; the highest value was taken from the full data, so
    // the axis still fits it.
    line->replace(decimated(points, kMaxPoints));
    paid->addSeries(line);
    QAbstractAxis* paidMonths = monthAxis(months, first);
    // Five percent of room above the highest step keeps the line off the upper edge.
    QValueAxis* paidAmounts = amountAxis(highest * 1.05);
    paid->addAxis(paidMonths, Qt::AlignBottom);
    paid->addAxis(paidAmounts, Qt::AlignLeft);
    line->attachAxis(paidMonths);
    line->attachAxis(paidAmounts);
    paid->legend()->hide();
    return paid;
}

// A loan's month with its calendar month, when its plan has a start. The month counts from that
// loan's own start, so equal numbers of two loans can be different calendar months.
QString PortfolioWindow::loanMonthText(std::size_t loan, int month) const
{
    const QDate start = m_portfolio.loans[loan].plan.start;
    if (month <= 0 || !start.isValid()) {
        return monthText(month);
    }
    return report::tr("%1, %2").arg(monthText(month), monthYearText(loan::calendarMonth(start, month)));
}

// A month of the whole run, as its calendar month alone when the run has a first month. Its months
// are counted over all loans, unlike those of loanMonthText.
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

// Describes the budget as the opening of a sentence; the summary goes on after it, and the note of
// an applied budget ends it with a colon.
QString PortfolioWindow::budgetText(const loan::Budget& b) const
{
    const QString amount = FormatAmount(static_cast<double>(b.centsPerMonth) / 100.0);
    // The strategy's name inside a sentence: its first letter small, the rest as the
    // language writes it (German keeps its nouns' capitals).
    QString spread = loan::strategyName(b.strategy);
    if (!spread.isEmpty()) {
        spread[0] = spread[0].toLower();
    }
    if (!b.addRepaidPayments) {
        return report::tr("With %1 more each month, %2").arg(amount, spread);
    }
    // With a plan that lowers its payment after an extra, what the lowering frees
    // joins the budget as well.
    const bool lowers = std::any_of(m_portfolio.loans.begin(), m_portfolio.loans.end(), [](const auto& loan) {
        return loan.plan.afterExtra == loan::AfterExtra::LowerPayment;
    });
    return lowers
               ? report::tr(
                     "With %1 more each month, the payments of repaid loans and what lower payments free, %2")
                     .arg(amount, spread)
               : report::tr("With %1 more each month and the payments of repaid loans, %2")
                     .arg(amount, spread);
}

// Sets the controls without their signals. The caller must see to it that the budget is read
// afterwards: followAppliedBudget runs just before that in recompute, and applyToPlans calls
// propertiesChanged itself. Unblocked, a recompute that restores the controls would schedule
// another one.
void PortfolioWindow::setBudgetControls(double amount, int strategy, bool addRepaid)
{
    // One recompute for the three, which follows.
    const QSignalBlocker amountBlocker(m_amount);
    const QSignalBlocker strategyBlocker(m_strategy);
    const QSignalBlocker addRepaidBlocker(m_addRepaid);
    m_amount->setValue(amount);
    m_strategy->setCurrentIndex(strategy);
    m_addRepaid->setChecked(addRepaid);
}

// Hands the budget's extras to the main window, which changes the plans, and then resets the
// budget here. The plans before and after are kept, so that an undo or redo can be recognized
// later.
void PortfolioWindow::applyToPlans()
{
    // The extras come from the last run, so changes still waiting for the timer have to be taken
    // in first.
    if (m_stale) {
        recompute();
    }
    const std::vector<loan::PlanAddition> additions = budgetAdditions();
    if (additions.empty()) {
        return;
    }
    AppliedBudget applied;
    applied.amount = m_amount->value();
    applied.strategy = m_strategy->currentIndex();
    applied.addRepaid = m_addRepaid->isChecked();
    // Whom the extras went to: the names of a few properties, or how many.
    QStringList names;
    for (const loan::PlanAddition& addition : additions) {
        for (const loan::PortfolioLoan& loan : m_portfolio.loans) {
            // Matched by id, since the additions need not name each loan, nor follow the order of
            // the portfolio.
            if (loan.id == addition.id) {
                names.append(loan.name);
            }
        }
    }
    const QString whose = names.size() <= 3
                              ? QLocale().createSeparatedList(names)
                              : report::tr("%1 properties").arg(QLocale().toString(names.size()));
    // Built before the controls are reset further down, because the description of the budget is
    // read from them.
    applied.note =
        report::tr("Applied to the plans of %1. %2: these extras are now the plans' own, so the budget is "
                   "back at %3 without the payments of repaid loans; Undo in the main window takes them "
                   "out and brings the budget back.")
            .arg(whose, budgetText(budget()), FormatAmount(0.0));
    // The snapshots on both sides of the signal show whether anything was applied. This relies on
    // the receiver having changed the document by the time emit returns, as it does over a direct
    // connection.
    applied.before = m_document.plans();
    emit applyToPlansRequested(additions);
    applied.after = m_document.plans();
    if (applied.after == applied.before) {
        return; // the main window could not apply them
    }
    m_applied = std::move(applied);
    // The plans now hold the budget's extras: a budget on top of them would count
    // it twice.
    setBudgetControls(0.0, m_strategy->currentIndex(), false);
    m_appliedNote->setText(m_applied->note);
    m_appliedNote->show();
    propertiesChanged();
}

// Keeps the controls in step with undo and redo in the main window. After 200 was applied, plans
// equal to the earlier snapshot mean an undo: 200 comes back and the note goes. Plans equal to the
// later snapshot then mean a redo: 0 again, and the note returns. Plans matching neither leave the
// controls alone.
void PortfolioWindow::followAppliedBudget()
{
    if (!m_applied) {
        return;
    }
    const std::map<quint64, loan::Plan>& plans = m_document.plans();
    // The undone flag makes each change act once. Without it, later recomputes with the same plans
    // would overwrite whatever the user has typed since.
    if (!m_applied->undone && plans == m_applied->before) {
        m_applied->undone = true;
        setBudgetControls(m_applied->amount, m_applied->strategy, m_applied->addRepaid);
        m_appliedNote->hide();
    } else if (m_applied->undone && plans == m_applied->after) {
        m_applied->undone = false;
        setBudgetControls(0.0, m_strategy->currentIndex(), false);
        m_appliedNote->setText(m_applied->note);
        m_appliedNote->show();
    }
}

// Writes a month for the CSV file: words if not repaid, a calendar month if the run has one, else
// the plain number. An index past the last loan asks for a month of the whole run.
QString PortfolioWindow::csvMonthText(const loan::PortfolioRun& run, std::size_t loan, int month) const
{
    if (month <= 0) {
        return monthText(month);
    }
    // Over calendar months every loan has a start: its month is a calendar month.
    if (run.firstMonth.isValid()) {
        return csvMonth(loan < m_portfolio.loans.size()
                            ? loan::calendarMonth(m_portfolio.loans[loan].plan.start, month)
                            : run.monthDate(month));
    }
    // Not through the locale, whose group separators would make 1,200 out of 1200.
    return QString::number(month);
}

// Builds the whole CSV text: the portfolio as sorted in the view, then the budget's part, which
// ends after the summary if the budget could not be computed.
QByteArray PortfolioWindow::csvBytes()
{
    if (m_stale) {
        recompute();
    }
    // Must come before the failure is tested below, since ranking the other strategies can itself
    // fail and set the message. It also replaces the placeholder, which has no figures to export.
    finishRanking();
    QByteArray csv = toCsv(m_model->texts(), PortfolioModel::csvColumns());
    // The budget's tables below the portfolio's, each after an empty line: its
    // summary, then each loan with and without it, then the strategies ranked.
    // Months are month numbers, or calendar months (2046-03) when every plan has
    // a start; amounts plain.
    const QList<CsvColumn> text(1, CsvColumn::Text);
    TextTable summary(1);
    summary.appendRow({report::tr("Extra budget")});
    summary.appendRow({m_budgetSummary->text()});
    csv += "\r\n" + toCsv(summary, text);
    if (!m_failure.isEmpty()) {
        return csv;
    }
    const loan::PortfolioRun& without = m_comparison.withoutBudget;
    const loan::PortfolioRun& with = m_comparison.withBudget;
    // A table's headers on one line each.
    const auto headers = [](const QAbstractItemModel& model) {
        QStringList texts;
        for (int c = 0; c < model.columnCount(); ++c) {
            texts.append(model.headerData(c, Qt::Horizontal).toString().replace(u'\n', u' '));
        }
        return texts;
    };
    TextTable budget(m_budgetModel->columnCount());
    budget.appendRow(headers(*m_budgetModel));
    // An index that no loan can have, which makes csvMonthText count from the run's first month
    // for the totals and the ranking.
    const std::size_t none = std::numeric_limits<std::size_t>::max();
    for (std::size_t i = 0; i < m_portfolio.loans.size(); ++i) {
        // The full name and plain amounts, taken from the results and not from the table's cells,
        // which hold shortened names and amounts formatted for reading.
        budget.appendRow({m_portfolio.loans[i].name, csvMonthText(without, i, without.loans[i].paidOffMonth),
                          csvMonthText(with, i, with.loans[i].paidOffMonth),
                          plainAmountText(without.loans[i].interest),
                          plainAmountText(with.loans[i].interest)});
    }
    budget.appendRow({report::tr("All loans"), csvMonthText(without, none, without.lastPaidOffMonth),
                      csvMonthText(with, none, with.lastPaidOffMonth), plainAmountText(without.interest),
                      plainAmountText(with.interest)});
    csv += toCsv(budget, QList<CsvColumn>(budget.columns(), CsvColumn::Text));

    TextTable ranking(m_rankingModel->columnCount());
    ranking.appendRow(headers(*m_rankingModel));
    for (const loan::StrategyRank& rank : m_ranks) {
        ranking.appendRow({loan::strategyName(rank.strategy), csvMonthText(with, none, rank.lastPaidOffMonth),
                           plainAmountText(rank.interest), plainAmountText(rank.interestSaved)});
    }
    csv += "\r\n" + toCsv(ranking, QList<CsvColumn>(ranking.columns(), CsvColumn::Text));
    return csv;
}

// Passes the path on to the year statements too, so that it has to be set only here. Needs the
// view that createYearStatement makes.
void PortfolioWindow::setListFile(const QString& path)
{
    m_listFile = path;
    m_years->setListFile(path);
}

void PortfolioWindow::createYearStatement(QVBoxLayout* layout)
{
    m_years = new YearStatementView(*this, m_dialogs);
    m_years->setFileName(report::tr("Portfolio years"));
    // Errors of the view's own exports leave through this window's signal, so one connection to
    // the window receives both.
    connect(m_years, &YearStatementView::failed, this, &PortfolioWindow::failed);
    // As tall as a few years need: the tables above and the charts below keep their shares.
    m_years->table()->setFixedHeight(kYearTableHeight);
    layout->addWidget(m_years, 0);
    layout->addWidget(m_years->newButtonRow(this));
}

// Builds a statement for each named property and one for all of them, from the portfolio that
// recompute has just read.
void PortfolioWindow::updateYearStatement()
{
    // Every named property in list order: one that reads with its schedule as
    // Expand computes it over its term from its plan, a missing payment being the
    // one Calculate Payment writes; one that does not with the portfolio's message.
    std::vector<YearStatement> properties;
    std::vector<loan::Schedule> schedules;
    const PropertyList list = m_document.propertyList();
    // Finds a loan by its place in the list. Rows and loans cannot be matched by position, because
    // a property that does not read has a row but no loan.
    std::map<int, const loan::PortfolioLoan*> loans;
    for (const loan::PortfolioLoan& loan : m_portfolio.loans) {
        loans.emplace(loan.listIndex, &loan);
    }
    for (const loan::PortfolioRow& portfolioRow : m_portfolio.rows) {
        const auto found = loans.find(portfolioRow.listIndex);
        loan::Schedule schedule;
        QString failure = portfolioRow.message;
        if (found != loans.end()) {
            const loan::PortfolioLoan& loan = *found->second;
            // A copy of the list's row, so the calculated payment filled in below stays out of the
            // document.
            PropertyRow row = list.value(loan.listIndex);
            if (loan.paymentCalculated) {
                row.field(InfoCol::Payment) = FormatAmount(loan.payment);
            }
            try {
                schedule = loan::computeSchedule(row, 0, m_document.planOf(loan.id));
                // A schedule can carry its error instead of throwing it. Rethrowing it here gives
                // both kinds the same handler, which turns them into the statement's message.
                if (schedule.failure) {
                    std::rethrow_exception(schedule.failure);
                }
            } catch (const Error& error) {
                failure = error.message();
            }
        } else if (failure.isEmpty()) {
            continue;
        }
        YearStatement statement = quillmere::yearStatement(portfolioRow.name, schedule);
        statement.failure = failure;
        // Both lists grow together, so entry i of the schedules belongs to statement i when the
        // total is formed.
        properties.push_back(std::move(statement));
        schedules.push_back(std::move(schedule));
    }
    // The total stands first, with the properties after it in list order. It is formed before the
    // list of properties is copied in behind it.
    std::vector<YearStatement> statements{yearStatementTotal(properties, schedules)};
    statements.insert(statements.end(), properties.begin(), properties.end());
    m_years->setToday(m_clock ? m_clock() : QDate::currentDate());
    m_years->setStatements(std::move(statements), true);
}

// The options for both exports, carrying the list file's path that setListFile stored.
SaveFileOptions PortfolioWindow::exportOptions() const
{
    SaveFileOptions options;
    options.newFileModeOf = m_listFile;
    return options;
}

// Asks for a path and writes the file. An empty path means the dialog was cancelled, and nothing
// is written. Errors pass up to the action's handler, which reports them.
void PortfolioWindow::exportCsv()
{
    if (m_stale) {
        recompute();
    }
    const QString path = m_dialogs.saveFileName(this, report::tr("Export CSV"), report::tr("Portfolio.csv"),
                                                report::tr("CSV files (*.csv)"));
    if (path.isEmpty()) {
        return;
    }
    saveFile(path, csvBytes(), exportOptions());
}

// Prints what the window shows, as HTML laid out on landscape A4 pages. It reads the views and
// does not recompute stale figures itself, so the caller has to do that first, as exportPdf does.
QByteArray PortfolioWindow::pdfBytes()
{
    // The ranking is read from its table, which would otherwise still hold the placeholder row.
    finishRanking();
    QTextDocument document;
    QString html = QStringLiteral("<h2>%1</h2>").arg(report::tr("Portfolio").toHtmlEscaped());
    html += tableHtml(*m_table);
    html += QStringLiteral("<h3>%1</h3><p>%2</p>")
                .arg(report::tr("Extra budget").toHtmlEscaped(), m_budgetSummary->text().toHtmlEscaped());
    if (m_appliedNote->isVisible()) {
        html += QStringLiteral("<p>%1</p>").arg(m_appliedNote->text().toHtmlEscaped());
    }
    html += tableHtml(*m_budgetTable);
    html += QStringLiteral("<p></p>") + tableHtml(*m_rankingTable);
    // The two charts side by side on a page of their own.
    html += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\" "
                           "style=\"page-break-before: always\"><tr>");
    int n = 0;
    for (QChartView* view : {m_balanceView, m_paidView}) {
        // The picture is the view as it is drawn at its present size; the HTML then scales it to a
        // fixed width. Its name ties it to the image tag: chart0.png for the balances, chart1.png
        // for the payments.
        const QImage image = view->grab().toImage();
        const QString name = QStringLiteral("chart%1.png").arg(n++);
        document.addResource(QTextDocument::ImageResource, QUrl(name), image);
        html += QStringLiteral("<td width=\"50%\"><img src=\"%1\" width=\"420\"></td>").arg(name);
    }
    html += QStringLiteral("</tr></table>");
    QFont font = document.defaultFont();
    // Small type, so that the portfolio's eight columns have room across the page.
    font.setPointSizeF(8.0);
    document.setDefaultFont(font);
    document.setHtml(html);

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block destroys the writer before the buffer is read, so that the PDF is
        // complete when its bytes are returned.
        QPdfWriter writer(&buffer);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                         QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        writer.setTitle(report::tr("Portfolio"));
        writer.setCreator(QStringLiteral("Quillmere"));
        document.print(&writer);
    }
    return buffer.data();
}

void PortfolioWindow::exportPdf()
{
    // Needed before pdfBytes, which takes the tables and charts as they are. It also comes before
    // the dialog, so the window is already up to date while a name is chosen.
    if (m_stale) {
        recompute();
    }
    const QString path = m_dialogs.saveFileName(this, report::tr("Export PDF"), report::tr("Portfolio.pdf"),
                                                report::tr("PDF files (*.pdf)"));
    if (path.isEmpty()) {
        return;
    }
    saveFile(path, pdfBytes(), exportOptions());
}

} // namespace quillmere
