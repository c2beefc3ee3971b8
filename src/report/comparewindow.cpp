/*
 * Shows the first property's plan beside its variants as a table and a balance chart, lets the
 * user edit one variant at a time, and exports the comparison as CSV or PDF. refresh() reads the
 * document, computes m_columns and fills the list, table, chart and editors from it. An edit goes
 * the other way: editorsChanged() reads the editors into a copy of the variants and emits
 * variantsChanged(). The window holds the document as const, so the receiver of that signal has to
 * write the change, and Document::changed then brings it back through refresh().
 */
#include "report/comparewindow.h"

#include "common/cellvalue.h"
#include "common/error.h"
#include "common/gridlayout.h"
#include "common/plainamount.h"
#include "document/document.h"
#include "report/chartdata.h"
#include "report/charts.h"
#include "report/exportdialogs.h"
#include "report/texts.h"
#include "storage/sheetformats.h"
#include "widgets/windowactions.h"

#include <QAction>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeAxis>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRect>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextDocument>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace quillmere {

namespace {

// The rows of the table, one figure each.
enum FigureRow { PaymentRow, PaidOffRow, InterestRow, SavedRow, FixedEndRow, EffectiveRow, RowCount };

// The ways a follow-up rate sets the payment, in the order of its box.
enum FollowUpPayment { LevelOverTerm, EndAsBefore, KeptPayment, ByRepaymentRate, OwnPayment };

// decimated() keeps at most four points a bucket, so a line has no more than 1,600 points; a
// schedule of up to 1,600 months is drawn with every month.
constexpr int kChartBuckets = 400;

// A rate, a term or a month as a person types it: every digit it has, no grouping.
QString numberText(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', QLocale::FloatingPointShortest);
}

// An empty text stands for "no value" in the editors, and readEditors() turns it back into an
// empty optional. A value of 0 is therefore shown as an amount and not as an empty field.
QString optionalAmount(const std::optional<double>& value)
{
    return value ? FormatAmount(*value) : QString();
}

QString optionalNumber(const std::optional<double>& value)
{
    return value ? numberText(*value) : QString();
}

// The one-off extras as the editor shows them: "12: 10,000.00; 24: 5,000.00".
QString extrasText(const std::map<int, loan::Extra>& extras)
{
    QStringList parts;
    for (const auto& [month, extra] : extras) {
        parts << QStringLiteral("%1: %2").arg(QLocale().toString(month), extra.text);
    }
    return parts.join(QStringLiteral("; "));
}

// An invalid date means that the loan has no start date, and the month number then stands alone.
QString monthAndDate(int month, const QDate& date)
{
    if (date.isValid()) {
        return report::tr("month %1 (%2)")
            .arg(QLocale().toString(month), QLocale().toString(date, "MMM yyyy"));
    }
    return report::tr("month %1").arg(QLocale().toString(month));
}

// The fixed rate's last month of a loan: "month 120 (Mar 2035)".
QString fixedEndText(const loan::ComparedLoan& loan)
{
    return monthAndDate(*loan.fixedUntil,
                        loan.start.isValid() ? loan::calendarMonth(loan.start, *loan.fixedUntil) : QDate());
}

} // namespace

// The controls must exist before refresh() fills them, and this first refresh() is called directly
// because the handler for Document::changed does nothing while the window is hidden.
CompareWindow::CompareWindow(ExportDialogs& dialogs, const Document& document)
    : QWidget(nullptr, Qt::Window), m_dialogs(dialogs), m_document(document)
{
    setObjectName(QStringLiteral("CompareWindow"));
    setWindowTitle(report::tr("Compare Plans"));
    createControls();
    // A closed window catches up when it is shown again.
    connect(&m_document, &Document::changed, this, [this] {
        if (isVisible()) {
            refresh();
        }
    });
    refresh();
}

CompareWindow::~CompareWindow() = default;

// Kept for exportOptions(), which hands the path on with each export.
void CompareWindow::setListFile(const QString& path)
{
    m_listFile = path;
}

// Makes a command that belongs to the window and is added to it, so that a shortcut works wherever
// the focus is inside this window. The object name is what finds the action from outside.
QAction* CompareWindow::addCommand(const char* name, const QString& text)
{
    auto* action = new QAction(text, this);
    action->setObjectName(QLatin1String(name));
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    return action;
}

// Builds the window once, from the constructor. The variants and their editors go to the left, the
// table, message and chart to the right, and the command buttons below. Nothing here reads the
// document; the contents come with refresh().
void CompareWindow::createControls()
{
    auto* layout = new QVBoxLayout(this);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("compareTitle"));
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    layout->addWidget(m_title);

    auto* body = new QHBoxLayout;
    // The variants and what the chosen one changes, on the left.
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(report::tr("Variants:"), this));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("variantList"));
    m_list->setMaximumHeight(fontMetrics().height() * 7);
    left->addWidget(m_list);
    m_add = addCommand("actionAddVariant", report::tr("&Add Variant"));
    m_add->setToolTip(report::tr("A new variant, a copy of the plan to change"));
    m_delete = addCommand("actionDeleteVariant", report::tr("&Delete Variant"));
    m_use = addCommand("actionUseVariant", report::tr("&Use This Variant"));
    m_use->setToolTip(report::tr("Writes the variant's loan into the property's row and plan"));
    connect(m_add, &QAction::triggered, this, &CompareWindow::addVariant);
    connect(m_delete, &QAction::triggered, this, &CompareWindow::deleteVariant);
    connect(m_use, &QAction::triggered, this, &CompareWindow::useVariant);
    auto* variantButtons = new QHBoxLayout;
    for (QAction* action : {m_add, m_delete}) {
        auto* button = new QToolButton(this);
        button->setDefaultAction(action);
        variantButtons->addWidget(button);
    }
    variantButtons->addStretch(1);
    left->addLayout(variantButtons);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setWidget(createEditors());
    // The editors narrow, the figures wide.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The width comes from the editors' own minimum plus room for the vertical scroll bar and the
    // frame. With the horizontal bar switched off, anything narrower would cut the fields with no
    // way to reach the rest. createEditors() has to run first, since it sets m_editors.
    scroll->setFixedWidth(m_editors->minimumSizeHint().width() +
                          scroll->verticalScrollBar()->sizeHint().width() + 2 * scroll->frameWidth());
    m_list->setMaximumWidth(scroll->maximumWidth());
    left->addWidget(scroll, 1);
    body->addLayout(left, 0);
    // Another variant has recurring extras of its own, so the box starts again at the first one.
    // refresh() blocks the list's signals while it rebuilds the rows, so this handler runs for a
    // row chosen by the user or by setCurrentVariant().
    connect(m_list, &QListWidget::currentRowChanged, this, [this] {
        if (!m_showing) {
            m_ruleIndex = 0;
            showVariant();
        }
    });

    // The figures and the balance chart on the right.
    auto* right = new QVBoxLayout;
    m_model = new QStandardItemModel(this);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("compareTable"));
    m_table->setModel(m_model);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    right->addWidget(m_table);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("compareMessage"));
    m_message->setWordWrap(true);
    m_message->setStyleSheet(QStringLiteral("color: #a00000"));
    right->addWidget(m_message);
    m_chart = new QChartView(this);
    m_chart->setObjectName(QStringLiteral("balanceChart"));
    m_chart->setRenderHint(QPainter::Antialiasing);
    m_chart->setMinimumHeight(260);
    right->addWidget(m_chart, 1);
    body->addLayout(right, 1);
    layout->addLayout(body, 1);

    m_exportCsv = addCommand("actionExportCsv", report::tr("Export CSV\u2026"));
    m_exportPdf = addCommand("actionExportPdf", report::tr("Export PDF\u2026"));
    for (QAction* action : {m_exportCsv, m_exportPdf}) {
        // One handler serves both exports. An Error from building or saving the file ends here and
        // goes out as failed(), because Qt does not support exceptions that leave a slot.
        connect(action, &QAction::triggered, this, [this, action] {
            try {
                action == m_exportCsv ? exportCsv() : exportPdf();
            } catch (const Error& error) {
                emit failed(error.message());
            }
        });
        // The table's context menu is made of the table's own actions, so the exports are added to
        // it as well as to the window.
        m_table->addAction(action);
    }
    m_table->setContextMenuPolicy(Qt::ActionsContextMenu);
    QAction* close = addCloseAction(*this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QAction* action : {m_use, m_exportCsv, m_exportPdf, close}) {
        auto* button = new QToolButton(this);
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    // Wide enough for the plan and four variants side by side, where the screen is.
    const QRect screen = this->screen()->availableGeometry();
    resize(std::min(1480, screen.width()), std::min(800, screen.height()));
}

// Builds the editors of one variant and wires them to editorsChanged(). The order of the entries
// in the "After an extra" and "New payment" boxes matters, because showVariant() and readEditors()
// work with their indexes.
QWidget* CompareWindow::createEditors()
{
    m_editors = new QWidget;
    auto* layout = new QVBoxLayout(m_editors);
    const auto lineEdit = [this](const char* name) {
        auto* edit = new QLineEdit(m_editors);
        edit->setObjectName(QLatin1String(name));
        // editingFinished comes with Return or when the field loses the focus, so a half-typed
        // number is not read and does not recompute the comparison at every key.
        connect(edit, &QLineEdit::editingFinished, this, &CompareWindow::editorsChanged);
        return edit;
    };
    auto* form = new QFormLayout;
    m_name = lineEdit("variantName");
    form->addRow(report::tr("&Name:"), m_name);
    layout->addLayout(form);

    auto* row = new QGroupBox(report::tr("The loan (empty: the plan's)"), m_editors);
    auto* rowForm = new QFormLayout(row);
    m_amount = lineEdit("variantAmount");
    m_rate = lineEdit("variantRate");
    m_years = lineEdit("variantYears");
    m_payment = lineEdit("variantPayment");
    rowForm->addRow(report::tr("Loan amount:"), m_amount);
    rowForm->addRow(report::tr("Rate (%):"), m_rate);
    rowForm->addRow(report::tr("Years:"), m_years);
    rowForm->addRow(report::tr("Payment:"), m_payment);
    layout->addWidget(row);

    auto* extras = new QGroupBox(report::tr("Extra repayments"), m_editors);
    auto* extrasForm = new QFormLayout(extras);
    m_ownExtras = new QCheckBox(report::tr("Its own one-off extras"), extras);
    m_ownExtras->setObjectName(QStringLiteral("variantOwnExtras"));
    connect(m_ownExtras, &QCheckBox::toggled, this, &CompareWindow::editorsChanged);
    extrasForm->addRow(m_ownExtras);
    m_extras = lineEdit("variantExtras");
    m_extras->setPlaceholderText(report::tr("month: amount; \u2026 as in 12: 10000"));
    extrasForm->addRow(report::tr("Extras:"), m_extras);
    m_ownRecurring = new QCheckBox(report::tr("Its own recurring extras"), extras);
    m_ownRecurring->setObjectName(QStringLiteral("variantOwnRecurring"));
    connect(m_ownRecurring, &QCheckBox::toggled, this, &CompareWindow::editorsChanged);
    extrasForm->addRow(m_ownRecurring);
    m_recurringRule = new QComboBox(extras);
    m_recurringRule->setObjectName(QStringLiteral("variantRecurringRule"));
    // Choosing a recurring extra changes nothing in the variant, only which rule the four fields
    // below show, so this calls showVariant() and not editorsChanged().
    connect(m_recurringRule, &QComboBox::activated, this, [this](int index) {
        m_ruleIndex = index;
        showVariant();
    });
    extrasForm->addRow(report::tr("Recurring extra:"), m_recurringRule);
    m_recurringAmount = lineEdit("variantRecurringAmount");
    m_recurringFrom = lineEdit("variantRecurringFrom");
    m_recurringEvery = lineEdit("variantRecurringEvery");
    m_recurringTo = lineEdit("variantRecurringTo");
    m_recurringTo->setPlaceholderText(report::tr("until repaid"));
    extrasForm->addRow(report::tr("Amount:"), m_recurringAmount);
    extrasForm->addRow(report::tr("From month:"), m_recurringFrom);
    extrasForm->addRow(report::tr("Every (months):"), m_recurringEvery);
    extrasForm->addRow(report::tr("To month:"), m_recurringTo);
    m_afterExtra = new QComboBox(extras);
    m_afterExtra->setObjectName(QStringLiteral("variantAfterExtra"));
    m_afterExtra->addItems(
        {report::tr("As the plan"), report::tr("Shorter term"), report::tr("Lower payment")});
    connect(m_afterExtra, &QComboBox::activated, this, &CompareWindow::editorsChanged);
    extrasForm->addRow(report::tr("After an extra:"), m_afterExtra);
    layout->addWidget(extras);

    auto* bank = new QGroupBox(report::tr("Fixed rate and refinancing"), m_editors);
    auto* bankForm = new QFormLayout(bank);
    m_fixedUntil = lineEdit("variantFixedUntil");
    bankForm->addRow(report::tr("Fixed until month:"), m_fixedUntil);
    m_followUpRate = lineEdit("variantFollowUpRate");
    bankForm->addRow(report::tr("Follow-up rate (%):"), m_followUpRate);
    m_followUpPayment = new QComboBox(bank);
    m_followUpPayment->setObjectName(QStringLiteral("variantFollowUpPayment"));
    m_followUpPayment->addItems({report::tr("Level over the term left"),
                                 report::tr("Ending when it would have"), report::tr("Payment kept"),
                                 report::tr("By a repayment rate (%)"), report::tr("A payment of its own")});
    connect(m_followUpPayment, &QComboBox::activated, this, &CompareWindow::editorsChanged);
    bankForm->addRow(report::tr("New payment:"), m_followUpPayment);
    m_followUpValue = lineEdit("variantFollowUpValue");
    bankForm->addRow(report::tr("Repayment rate or payment:"), m_followUpValue);
    m_forwardRate = lineEdit("variantForwardRate");
    m_forwardMonths = lineEdit("variantForwardMonths");
    m_forwardSurcharge = lineEdit("variantForwardSurcharge");
    bankForm->addRow(report::tr("Forward loan rate (%):"), m_forwardRate);
    bankForm->addRow(report::tr("Lead time (months):"), m_forwardMonths);
    bankForm->addRow(report::tr("Surcharge a month (%):"), m_forwardSurcharge);
    layout->addWidget(bank);
    layout->addStretch(1);
    // Qt's default policy also lets a combo box take the focus from the wheel. With StrongFocus it
    // does so by click or Tab, which is what eventFilter() relies on to tell a box in use from one
    // that is merely under the pointer.
    for (QComboBox* box : {m_recurringRule, m_afterExtra, m_followUpPayment}) {
        box->setFocusPolicy(Qt::StrongFocus);
        box->installEventFilter(this);
    }
    return m_editors;
}

// Keeps the wheel from changing a combo box that the pointer happens to cross while the editors
// are scrolled. Returning true stops the box from seeing the event, and ignoring the event first
// lets it pass on to the parent, so that the scroll area still scrolls.
bool CompareWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel &&
        (watched == m_recurringRule || watched == m_afterExtra || watched == m_followUpPayment) &&
        !static_cast<QWidget*>(watched)->hasFocus()) {
        event->ignore();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Refers to the document's own list, which a change of the document may replace. Callers that want
// to edit take a copy, and none should hold the reference across an emit.
const std::vector<loan::PlanVariant>& CompareWindow::variants() const
{
    return m_document.planOf(m_id).variants;
}

int CompareWindow::currentVariant() const
{
    return m_list->currentRow();
}

void CompareWindow::setCurrentVariant(int index)
{
    m_list->setCurrentRow(index);
}

// refresh() comes first because changes made while the window was hidden were skipped. Raising and
// activating matter when the window is already open behind another.
void CompareWindow::showCompare()
{
    refresh();
    show();
    raise();
    activateWindow();
}

// Rebuilds everything shown from the document. m_id has to be set first, since variants() looks
// the plan up by it, and m_columns has to be computed before updateTable() and updateChart() read
// it. With an empty list the columns stay empty and the editors are disabled.
void CompareWindow::refresh()
{
    m_id = m_document.firstId();
    const bool any = m_document.propertyCount() > 0;
    m_title->setText(any ? report::tr("%1: the plan and its variants").arg(m_document.property(0).name())
                         : report::tr("The list has no property to compare."));
    const int chosen = m_list->currentRow();
    {
        // Clearing and refilling the list would otherwise fire currentRowChanged, and its handler
        // would set m_ruleIndex back to 0 on every refresh. showVariant() is called at the end in
        // any case.
        const QSignalBlocker block(m_list);
        m_list->clear();
        if (any) {
            for (const loan::PlanVariant& variant : variants()) {
                m_list->addItem(variant.name);
            }
        }
        // Keeps the chosen row where it can. If the last of three variants was chosen and then
        // deleted, chosen is 2 and the list holds 2 rows, so row 1 becomes current. An empty list
        // gives -1, which is Qt's value for no current row.
        m_list->setCurrentRow(std::min(chosen < 0 ? 0 : chosen, m_list->count() - 1));
    }
    m_columns.clear();
    if (any) {
        m_columns = loan::comparePlans(report::tr("Plan"), m_document.property(0), m_document.planOf(m_id));
    }
    m_add->setEnabled(any && m_list->count() < loan::kMaxVariants);
    updateTable();
    updateChart();
    showVariant();
}

// Fills the editors from the chosen variant, with their signals held back. A value the variant
// does not set leaves its field empty, with the plan's value as the placeholder where there is
// one. Without a chosen variant an empty one is shown and the editors are disabled. Text that
// readEditors() refused is overwritten here, since it never reached the document.
void CompareWindow::showVariant()
{
    const int index = currentVariant();
    const bool chosen = index >= 0 && index < static_cast<int>(variants().size());
    m_editors->setEnabled(chosen);
    m_delete->setEnabled(chosen);
    m_use->setEnabled(chosen);
    const loan::PlanVariant variant =
        chosen ? variants()[static_cast<std::size_t>(index)] : loan::PlanVariant{};
    // Two guards against taking this filling for typing: the blockers silence the editors until
    // the method returns, and m_showing makes editorsChanged() return at once if it is called all
    // the same.
    m_showing = true;
    const QList<QWidget*> editors = m_editors->findChildren<QWidget*>();
    std::vector<std::unique_ptr<QSignalBlocker>> blocks;
    for (QWidget* editor : editors) {
        blocks.push_back(std::make_unique<QSignalBlocker>(editor));
    }
    m_name->setText(variant.name);
    m_amount->setText(optionalAmount(variant.amount));
    m_rate->setText(optionalNumber(variant.rate));
    m_years->setText(optionalNumber(variant.years));
    m_payment->setText(optionalAmount(variant.payment));
    // What the variant leaves to the plan shows as the plan's, greyed.
    const PropertyRow row = m_document.propertyCount() > 0 ? m_document.property(0) : PropertyRow{};
    m_amount->setPlaceholderText(row.field(InfoCol::LoanAmount));
    m_rate->setPlaceholderText(row.field(InfoCol::Rate));
    m_years->setPlaceholderText(row.field(InfoCol::Years));
    m_payment->setPlaceholderText(row.field(InfoCol::Payment));
    const loan::Plan& plan = m_document.planOf(m_id);
    m_ownExtras->setChecked(variant.extras.has_value());
    // Without extras of its own the variant shows the plan's. Ticking the box then makes
    // readEditors() read this very text, so the variant's own extras start as a copy of the
    // plan's.
    m_extras->setText(extrasText(variant.extras ? *variant.extras : plan.extras));
    m_extras->setEnabled(variant.extras.has_value());
    m_ownRecurring->setChecked(variant.recurring.has_value());
    // The recurring extras one at a time, the one chosen in the box, the last
    // entry a new one. Empty amount: no such extra.
    const std::vector<loan::RecurringExtra>& rules = variant.recurring ? *variant.recurring : plan.recurring;
    m_recurringRule->clear();
    int number = 0;
    for (const loan::RecurringExtra& each : rules) {
        m_recurringRule->addItem(
            report::tr("%1: %2").arg(QLocale().toString(++number), FormatAmount(each.amount)));
    }
    m_recurringRule->addItem(report::tr("A new one"));
    // The rule chosen before may be gone after a deletion or an undo. An index equal to
    // rules.size() is valid and means the "A new one" entry, for which rule stays null and the
    // fields are empty.
    m_ruleIndex = std::clamp(m_ruleIndex, 0, static_cast<int>(rules.size()));
    m_recurringRule->setCurrentIndex(m_ruleIndex);
    const loan::RecurringExtra* rule = m_ruleIndex < static_cast<int>(rules.size())
                                           ? &rules[static_cast<std::size_t>(m_ruleIndex)]
                                           : nullptr;
    m_recurringAmount->setText(rule ? FormatAmount(rule->amount) : QString());
    m_recurringFrom->setText(rule ? QLocale().toString(rule->from) : QString());
    // A rule tied to a calendar month has no interval in months; the field then stays empty and
    // shows the month's name as its placeholder.
    m_recurringEvery->setText(rule && rule->calendarMonth == 0 ? QLocale().toString(rule->every) : QString());
    m_recurringEvery->setPlaceholderText(
        rule && rule->calendarMonth != 0 ? QLocale().standaloneMonthName(rule->calendarMonth) : QString());
    m_recurringTo->setText(rule && rule->to ? QLocale().toString(*rule->to) : QString());
    for (QLineEdit* edit : {m_recurringAmount, m_recurringFrom, m_recurringEvery, m_recurringTo}) {
        edit->setEnabled(variant.recurring.has_value());
    }
    // A calendar month's extra keeps its month.
    m_recurringEvery->setEnabled(variant.recurring.has_value() && !(rule && rule->calendarMonth != 0));
    // The indexes follow the entries added in createEditors(): 0 leaves the choice to the plan, 1
    // is the shorter term, 2 the lower payment. readEditors() maps them back.
    m_afterExtra->setCurrentIndex(!variant.afterExtra                                    ? 0
                                  : *variant.afterExtra == loan::AfterExtra::ShorterTerm ? 1
                                                                                         : 2);
    m_fixedUntil->setText(variant.fixedUntil ? QLocale().toString(*variant.fixedUntil) : QString());
    if (const std::optional<int> own = loan::fixedRateEnd(plan)) {
        m_fixedUntil->setPlaceholderText(QLocale().toString(*own));
    } else {
        m_fixedUntil->setPlaceholderText(QString());
    }
    const std::optional<loan::FollowUp>& followUp = variant.followUp;
    m_followUpRate->setText(followUp ? optionalNumber(followUp->rate) : QString());
    int payment = LevelOverTerm;
    QString value;
    if (followUp) {
        // A payment goes before a repayment rate, and both go before what is kept. readEditors()
        // sets at most one of the three, so the order decides nothing for a follow-up made here.
        // With none set, the box shows the level payment.
        if (followUp->payment) {
            payment = OwnPayment;
            value = FormatAmount(*followUp->payment);
        } else if (followUp->repaymentRate) {
            payment = ByRepaymentRate;
            value = numberText(*followUp->repaymentRate);
        } else if (followUp->keep == loan::KeepOnChange::End) {
            payment = EndAsBefore;
        } else if (followUp->keep == loan::KeepOnChange::Payment) {
            payment = KeptPayment;
        }
    }
    m_followUpPayment->setCurrentIndex(payment);
    m_followUpValue->setText(value);
    // The figure is needed for just two of the choices, and only there does readEditors() insist
    // on it.
    m_followUpValue->setEnabled(payment == ByRepaymentRate || payment == OwnPayment);
    m_forwardRate->setText(variant.forward ? numberText(variant.forward->rate) : QString());
    m_forwardMonths->setText(variant.forward ? QLocale().toString(variant.forward->months) : QString());
    m_forwardSurcharge->setText(variant.forward ? numberText(variant.forward->surcharge) : QString());
    m_showing = false;
}

// Reads the editors into variant and stops at the first field that does not hold, with fault
// saying why. The fields before it are already written by then, so the caller must pass a copy and
// drop it when false comes back. What the editors do not show is left as it was in variant.
bool CompareWindow::readEditors(loan::PlanVariant& variant, QString& fault) const
{
    // Reads an optional number from 0 to high, both included. An empty field is valid and clears
    // the value. HUGE_VAL as high means no upper limit, and the message then names none.
    const auto number = [&](QLineEdit* edit, const QString& what, std::optional<double>& into, double high) {
        const QString text = edit->text().trimmed();
        if (text.isEmpty()) {
            into.reset();
            return true;
        }
        double value = 0.0;
        if (!tryCellValue(text, &value) || value < 0.0 || value > high) {
            fault = std::isinf(high)
                        ? report::tr("%1 \u201c%2\u201d is not a number from 0 up.").arg(what, text)
                        : report::tr("%1 \u201c%2\u201d is not a number from 0 to %3.")
                              .arg(what, text, QLocale().toString(high));
            return false;
        }
        into = value;
        return true;
    };
    // Reads an optional whole number from low to loan::kMaxMonths in the user's locale. It also
    // serves counts of months: the lead time of a forward loan passes 0 as low, while the other
    // fields start at 1.
    const auto month = [&](QLineEdit* edit, const QString& what, std::optional<int>& into, int low) {
        const QString text = edit->text().trimmed();
        if (text.isEmpty()) {
            into.reset();
            return true;
        }
        bool ok = false;
        const int value = QLocale().toInt(text, &ok);
        if (!ok || value < low || value > loan::kMaxMonths) {
            fault = report::tr("%1 \u201c%2\u201d is not a month from %3 to %4.")
                        .arg(what, text, QLocale().toString(low), QLocale().toString(loan::kMaxMonths));
            return false;
        }
        into = value;
        return true;
    };
    variant.name = m_name->text().trimmed();
    if (variant.name.isEmpty()) {
        fault = report::tr("A variant needs a name.");
        return false;
    }
    // The chain stops at the first field that fails, so fault speaks of that one. A rate of 100 is
    // accepted and 100.5 is refused; the amount, the years and the payment have no upper limit
    // here.
    if (!number(m_amount, report::tr("The loan amount"), variant.amount, HUGE_VAL) ||
        !number(m_rate, report::tr("The rate"), variant.rate, 100.0) ||
        !number(m_years, report::tr("The years"), variant.years, HUGE_VAL) ||
        !number(m_payment, report::tr("The payment"), variant.payment, HUGE_VAL)) {
        return false;
    }
    if (m_ownExtras->isChecked()) {
        std::map<int, loan::Extra> extras;
        // "12: 10000;24: 5000" is cut into two parts at the semicolon, and each part into month
        // and amount at its first colon. Empty parts are skipped, so a semicolon at the very end
        // does no harm.
        for (const QString& part : m_extras->text().split(u';', Qt::SkipEmptyParts)) {
            const qsizetype colon = part.indexOf(u':');
            bool ok = false;
            // With no colon, or nothing before it, ok stays false and the test below refuses the
            // part.
            const int at = colon > 0 ? QLocale().toInt(part.left(colon).trimmed(), &ok) : 0;
            const loan::Extra extra = loan::Extra::typed(part.mid(colon + 1).trimmed());
            if (!ok || at < 1 || at > loan::kMaxMonths || !extra.value || *extra.value < 0.0) {
                fault = report::tr("The extra \u201c%1\u201d is not a month and an amount, as in 12: 10000.")
                            .arg(part.trimmed());
                return false;
            }
            // A month given twice keeps the later amount: "12: 100;12: 200" leaves 200 in month
            // 12.
            extras[at] = extra;
        }
        // An empty field with the box ticked gives an empty map, which means no one-off extras at
        // all. That differs from the unticked box, where the variant has no map and follows the
        // plan.
        variant.extras = std::move(extras);
    } else {
        variant.extras.reset();
    }
    if (m_ownRecurring->isChecked()) {
        // Its own start as a copy of the plan's.
        std::vector<loan::RecurringExtra> rules =
            variant.recurring ? *variant.recurring : m_document.planOf(m_id).recurring;
        // Uses the same clamping as showVariant(), so the index names the rule whose figures are
        // in the fields. An index equal to rules.size() stands for a new one.
        const auto index =
            static_cast<std::size_t>(std::clamp(m_ruleIndex, 0, static_cast<int>(rules.size())));
        std::optional<double> amount;
        std::optional<int> from;
        std::optional<int> every;
        std::optional<int> to;
        if (!number(m_recurringAmount, report::tr("The recurring amount"), amount, HUGE_VAL) ||
            !month(m_recurringFrom, report::tr("The first month"), from, 1) ||
            !month(m_recurringEvery, report::tr("The months between"), every, 1) ||
            !month(m_recurringTo, report::tr("The last month"), to, 1)) {
            return false;
        }
        // The amount decides what happens. With two rules and "A new one" chosen, index is 2: an
        // amount appends a third rule, and an empty field changes nothing. With index 1 an amount
        // replaces the second rule and an empty field removes it. An amount of 0 still counts as
        // an amount. After an append m_ruleIndex needs no change, as the same index now names the
        // new rule.
        if (amount) {
            // Starting from the existing rule keeps what the fields cannot show, above all its
            // calendar month.
            loan::RecurringExtra rule = index < rules.size() ? rules[index] : loan::RecurringExtra{};
            rule.amount = *amount;
            rule.from = from.value_or(1);
            // For a rule of a calendar month the interval field is empty and disabled, so reading
            // it would put a 1 into every and alter a rule nobody touched.
            if (rule.calendarMonth == 0) {
                rule.every = every.value_or(1);
            }
            rule.to = to;
            // The same month for both is allowed and makes a single repayment; from 12 to 6 is
            // refused.
            if (rule.to && *rule.to < rule.from) {
                fault = report::tr("The recurring extra ends before it starts.");
                return false;
            }
            if (index < rules.size()) {
                rules[index] = rule;
            } else {
                rules.push_back(rule);
            }
        } else if (index < rules.size()) {
            rules.erase(rules.begin() + static_cast<std::ptrdiff_t>(index));
        }
        variant.recurring = std::move(rules);
    } else {
        variant.recurring.reset();
    }
    // The cases are the indexes of the box as createEditors() fills it; index 0 and no selection
    // both leave the choice to the plan.
    switch (m_afterExtra->currentIndex()) {
    case 1:
        variant.afterExtra = loan::AfterExtra::ShorterTerm;
        break;
    case 2:
        variant.afterExtra = loan::AfterExtra::LowerPayment;
        break;
    default:
        variant.afterExtra.reset();
    }
    if (!month(m_fixedUntil, report::tr("The fixed rate's last month"), variant.fixedUntil, 1)) {
        return false;
    }
    std::optional<double> followUpRate;
    std::optional<double> followUpValue;
    // Read before the figure beside it, because it decides the limit: a repayment rate ends at
    // 100, a payment has no upper limit.
    const int payment = m_followUpPayment->currentIndex();
    if (!number(m_followUpRate, report::tr("The follow-up rate"), followUpRate, 100.0) ||
        !number(m_followUpValue, report::tr("The new payment"), followUpValue,
                payment == ByRepaymentRate ? 100.0 : HUGE_VAL)) {
        return false;
    }
    std::optional<double> forwardRate;
    std::optional<int> forwardMonths;
    std::optional<double> surcharge;
    if (!number(m_forwardRate, report::tr("The forward loan's rate"), forwardRate, 100.0) ||
        !month(m_forwardMonths, report::tr("The lead time"), forwardMonths, 0) ||
        !number(m_forwardSurcharge, report::tr("The surcharge"), surcharge, 100.0)) {
        return false;
    }
    // A forward loan is all three fields or none. A lead time of 0 counts as given, because the
    // test is for a value and not for a figure above 0.
    if (forwardRate || forwardMonths || surcharge) {
        if (!forwardRate || !forwardMonths || !surcharge) {
            fault = report::tr("A forward loan needs its rate, its lead time and its surcharge.");
            return false;
        }
        loan::ForwardLoan forward = variant.forward.value_or(loan::ForwardLoan{});
        forward.rate = *forwardRate;
        forward.months = *forwardMonths;
        forward.surcharge = *surcharge;
        variant.forward = forward;
    } else {
        variant.forward.reset();
    }
    // A follow-up exists as soon as one thing asks for it: a rate, a forward loan, or a payment
    // other than the first choice. A forward loan alone therefore also creates a follow-up, whose
    // own rate stays empty.
    if (followUpRate || variant.forward || payment != LevelOverTerm) {
        loan::FollowUp followUp = variant.followUp.value_or(loan::FollowUp{});
        followUp.rate = followUpRate;
        // The earlier choice is cleared first, so that switching from a payment of its own to a
        // repayment rate does not leave both set. showVariant() would then go on showing the
        // payment.
        followUp.payment.reset();
        followUp.repaymentRate.reset();
        followUp.keep.reset();
        if (payment == EndAsBefore) {
            followUp.keep = loan::KeepOnChange::End;
        } else if (payment == KeptPayment) {
            followUp.keep = loan::KeepOnChange::Payment;
        } else if (payment == ByRepaymentRate || payment == OwnPayment) {
            // An empty figure is an error for these two choices only. Because the conditional
            // yields one of two members as the target, the figure lands in the one that was
            // chosen.
            if (!followUpValue) {
                fault = report::tr("The new payment needs its figure.");
                return false;
            }
            (payment == ByRepaymentRate ? followUp.repaymentRate : followUp.payment) = followUpValue;
        }
        variant.followUp = followUp;
    } else {
        variant.followUp.reset();
    }
    return true;
}

// The slot behind nearly all the editors. It works on a copy of the variants, and the document is
// untouched until the receiver of variantsChanged() takes the copy over. On a fault the message is
// shown and the typed text stays for correcting.
void CompareWindow::editorsChanged()
{
    if (m_showing) {
        return;
    }
    const int index = currentVariant();
    if (index < 0 || index >= static_cast<int>(variants().size())) {
        return;
    }
    std::vector<loan::PlanVariant> changed = variants();
    loan::PlanVariant& variant = changed[static_cast<std::size_t>(index)];
    QString fault;
    if (!readEditors(variant, fault)) {
        m_message->setText(fault);
        return;
    }
    m_message->clear();
    // A field that merely loses the focus also ends up here, so an unchanged variant must not be
    // sent as a change.
    if (changed != variants()) {
        emit variantsChanged(m_id, changed);
    } else {
        // The editors as the variant is: a choice that changes nothing greys what it should.
        showVariant();
    }
}

// Adds a variant with nothing but a name, which therefore follows the plan in everything else.
void CompareWindow::addVariant()
{
    if (m_document.propertyCount() == 0 ||
        variants().size() >= static_cast<std::size_t>(loan::kMaxVariants)) {
        return;
    }
    std::vector<loan::PlanVariant> changed = variants();
    loan::PlanVariant variant;
    // A name no other variant has.
    for (int n = static_cast<int>(changed.size()) + 1;; ++n) {
        variant.name = report::tr("Variant %1").arg(QLocale().toString(n));
        if (std::none_of(changed.begin(), changed.end(),
                         [&](const loan::PlanVariant& other) { return other.name == variant.name; })) {
            break;
        }
    }
    changed.push_back(variant);
    emit variantsChanged(m_id, changed);
    // The new row enters the list through refresh(), once the signal's receiver has changed the
    // document, so it can be chosen only after the emit. The name is then selected, ready to be
    // typed over.
    setCurrentVariant(static_cast<int>(changed.size()) - 1);
    m_name->setFocus();
    m_name->selectAll();
}

// Leaves the list widget alone: the row goes when the document reports the change, and refresh()
// then chooses the neighbour.
void CompareWindow::deleteVariant()
{
    const int index = currentVariant();
    if (index < 0 || index >= static_cast<int>(variants().size())) {
        return;
    }
    std::vector<loan::PlanVariant> changed = variants();
    changed.erase(changed.begin() + index);
    emit variantsChanged(m_id, changed);
}

// Passes on the property's id and the variant's position and does no writing itself. The position
// refers to the list as it is at the moment of the signal.
void CompareWindow::useVariant()
{
    const int index = currentVariant();
    if (index >= 0 && index < static_cast<int>(variants().size())) {
        emit useVariantRequested(m_id, index);
    }
}

// The table as displayed, headings included: the first row holds the column names after an empty
// corner, and each later row starts with its label. pdfBytes() relies on this shape to tell
// headings from figures. Each cell has an item because updateTable() sets one even for an empty
// text.
QList<QStringList> CompareWindow::tableTexts() const
{
    QList<QStringList> rows;
    QStringList header{QString()};
    for (int c = 0; c < m_model->columnCount(); ++c) {
        header << m_model->headerData(c, Qt::Horizontal).toString();
    }
    rows << header;
    for (int r = 0; r < m_model->rowCount(); ++r) {
        QStringList row{m_model->headerData(r, Qt::Vertical).toString()};
        for (int c = 0; c < m_model->columnCount(); ++c) {
            row << m_model->item(r, c)->text();
        }
        rows << row;
    }
    return rows;
}

void CompareWindow::updateTable()
{
    // Clearing the model also removes its headings and its size, so both are set again before the
    // cells.
    m_model->clear();
    m_model->setRowCount(RowCount);
    m_model->setColumnCount(static_cast<int>(m_columns.size()));
    // The fixed rate's last month, when every column that has one has the same.
    const loan::ComparedLoan* sharing = nullptr;
    bool shared = true;
    // Finds the first column with a fixed end and compares the others with it; failed columns and
    // those without one do not count. Ends of 120, none and 120 share month 120, while 120, 120
    // and 180 leave shared false for good.
    for (const loan::ComparedLoan& loan : m_columns) {
        if (loan.ok() && loan.fixedUntil) {
            shared = shared && (!sharing || *sharing->fixedUntil == *loan.fixedUntil);
            sharing = sharing ? sharing : &loan;
        }
    }
    // 0 is no valid month and so stands for "not shared"; each column with a fixed end then names
    // its own month in its cell.
    const int sharedFixedEnd = sharing && shared ? *sharing->fixedUntil : 0;
    m_model->setVerticalHeaderLabels({report::tr("Payment"), report::tr("Paid off in month"),
                                      report::tr("Interest"), report::tr("Interest saved"),
                                      sharedFixedEnd > 0
                                          ? report::tr("Owed after %1").arg(fixedEndText(*sharing))
                                          : report::tr("Owed when the fixed rate ends"),
                                      report::tr("Effective rate")});
    QStringList failures;
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        const loan::ComparedLoan& loan = m_columns[i];
        const int c = static_cast<int>(i);
        m_model->setHorizontalHeaderItem(c, new QStandardItem(loan.name));
        QStringList texts(RowCount);
        // A loan that failed keeps its column, with a note in the first row and the rest empty, so
        // the columns still match the variants. Its reason goes into the message below the table
        // and into the tooltips.
        if (!loan.ok()) {
            texts[PaymentRow] = report::tr("cannot be computed");
            failures << QStringLiteral("%1: %2").arg(loan.name, loan.failure);
        } else {
            texts[PaymentRow] = FormatAmount(loan.payment);
            // A paid-off month of 0 means that the term ends with money owed, and the cell then
            // tells how much is left.
            texts[PaidOffRow] =
                loan.paidOffMonth > 0
                    ? (loan.paidOffDate.isValid()
                           ? report::tr("%1 (%2)").arg(QLocale().toString(loan.paidOffMonth),
                                                       QLocale().toString(loan.paidOffDate, "MMM yyyy"))
                           : QLocale().toString(loan.paidOffMonth))
                    : report::tr("not within the term: %1 owed").arg(FormatAmount(loan.stillOwed));
            texts[InterestRow] = FormatAmount(loan.interest);
            texts[SavedRow] = loan.interestSaved ? FormatAmount(*loan.interestSaved) : QString();
            if (loan.fixedUntil && loan.owedAtFixedEnd) {
                // The month stands in the row's label when every column shares it.
                texts[FixedEndRow] = *loan.fixedUntil == sharedFixedEnd
                                         ? FormatAmount(*loan.owedAtFixedEnd)
                                         : report::tr("%1 after %2")
                                               .arg(FormatAmount(*loan.owedAtFixedEnd), fixedEndText(loan));
            }
            texts[EffectiveRow] =
                loan.effectiveRate ? report::tr("%1 %").arg(QLocale().toString(*loan.effectiveRate, 'f', 2))
                                   : QString();
        }
        for (int r = 0; r < RowCount; ++r) {
            auto* item = new QStandardItem(texts[r]);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (!loan.ok()) {
                item->setToolTip(loan.failure);
            }
            m_model->setItem(r, c, item);
        }
    }
    // Replaces whatever the label said before, and empties it when no column failed.
    m_message->setText(failures.join(u'\n'));
    // As high as its rows, the chart taking the rest.
    m_table->resizeRowsToContents();
    // Adds up the heading, the frame, the rows and a horizontal scroll bar. Room for the bar is
    // kept even when it is not shown, so that it does not cover the last row when many variants
    // need it. The row heights are right only after resizeRowsToContents().
    int height = m_table->horizontalHeader()->sizeHint().height() + 2 * m_table->frameWidth() +
                 m_table->horizontalScrollBar()->sizeHint().height();
    for (int r = 0; r < RowCount; ++r) {
        height += m_table->rowHeight(r);
    }
    m_table->setFixedHeight(height);
}

// Builds a new chart from m_columns and swaps it for the old one. Columns that failed have no
// line.
void CompareWindow::updateChart()
{
    QChart* chart = newChart(report::tr("Balance"));
    // The first column's start date decides between a calendar axis and plain month numbers for
    // the whole chart, as the lines share one axis.
    const QDate start = m_columns.empty() ? QDate() : m_columns.front().start;
    double top = 0.0;
    // Keeps the axis at least a year long, also when no loan could be computed.
    int lastMonth = 12;
    for (const loan::ComparedLoan& loan : m_columns) {
        if (!loan.ok()) {
            continue;
        }
        auto* line = new QLineSeries;
        line->setName(loan.name);
        // Thinned while x is still the month number; the loop below then turns the remaining
        // months into positions on the calendar axis. The highest balance survives the thinning,
        // so top is exact.
        QList<QPointF> points = decimated(balancePoints(loan.months), kChartBuckets);
        for (QPointF& p : points) {
            top = std::max(top, p.y());
            if (start.isValid()) {
                p.setX(monthPosition(start, static_cast<int>(p.x())));
            }
        }
        lastMonth = std::max(lastMonth, static_cast<int>(loan.months.size()));
        line->replace(points);
        chart->addSeries(line);
    }
    QAbstractAxis* months = nullptr;
    if (start.isValid()) {
        QDateTimeAxis* calendar = calendarAxis(lastMonth, start);
        calendar->setTitleText(report::tr("Year"));
        months = calendar;
    } else {
        auto* axis = new QValueAxis;
        axis->setLabelFormat(QStringLiteral("%d"));
        axis->setRange(1, lastMonth);
        axis->setTitleText(report::tr("Month"));
        months = axis;
    }
    chart->addAxis(months, Qt::AlignBottom);
    QValueAxis* amounts = amountAxis(top);
    chart->addAxis(amounts, Qt::AlignLeft);
    // A series can be attached only to an axis that the chart already has, so this comes after
    // both addAxis() calls. Without it the lines would not follow the ranges set above.
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(months);
        series->attachAxis(amounts);
    }
    // QChartView does not delete the chart it gives up, so the old one is deleted here, after the
    // view has let go of it.
    QChart* old = m_chart->chart();
    m_chart->setChart(chart);
    delete old;
}

SaveFileOptions CompareWindow::exportOptions() const
{
    SaveFileOptions options;
    options.newFileModeOf = m_listFile;
    return options;
}

// Computes its texts from m_columns and not from the table's cells, which are written for the
// user's locale. Just the row labels are taken from the model, so they read as on screen.
QByteArray CompareWindow::csvBytes() const
{
    // The figures in plain form, whatever the locale: amounts as 1234.56, months
    // as numbers, calendar months as 2071-07, the effective rate in percent.
    const QAbstractItemModel& model = *m_table->model();
    TextTable table(static_cast<int>(m_columns.size()) + 1);
    QStringList names{QString()};
    for (const loan::ComparedLoan& loan : m_columns) {
        names << loan.name;
    }
    table.appendRow(names);
    const auto label = [&](int row) {
        return model.headerData(row, Qt::Vertical).toString();
    };
    // Appends one row: the name, then one text a column. A failed loan gives an empty cell and
    // text is not called for it, so the lambdas below may count on computed figures.
    const auto row = [&](const QString& name, const std::function<QString(const loan::ComparedLoan&)>& text) {
        QStringList texts{name};
        for (const loan::ComparedLoan& loan : m_columns) {
            texts << (loan.ok() ? text(loan) : QString());
        }
        table.appendRow(texts);
    };
    row(label(PaymentRow), [](const loan::ComparedLoan& loan) { return plainAmountText(loan.payment); });
    row(label(PaidOffRow), [](const loan::ComparedLoan& loan) {
        return loan.paidOffMonth > 0 ? QString::number(loan.paidOffMonth) : QString();
    });
    // The table shows month and date in one cell; here the date has a row of its own, left out
    // when the plan has no start date.
    if (!m_columns.empty() && m_columns.front().start.isValid()) {
        row(report::tr("Paid off"), [](const loan::ComparedLoan& loan) {
            return loan.paidOffDate.isValid() ? loan.paidOffDate.toString(QStringLiteral("yyyy-MM"))
                                              : QString();
        });
    }
    row(label(InterestRow), [](const loan::ComparedLoan& loan) { return plainAmountText(loan.interest); });
    row(label(SavedRow), [](const loan::ComparedLoan& loan) {
        return loan.interestSaved ? plainAmountText(*loan.interestSaved) : QString();
    });
    row(label(FixedEndRow), [](const loan::ComparedLoan& loan) {
        return loan.owedAtFixedEnd ? plainAmountText(*loan.owedAtFixedEnd) : QString();
    });
    row(report::tr("Effective rate (%)"), [](const loan::ComparedLoan& loan) {
        return loan.effectiveRate ? QString::number(*loan.effectiveRate, 'f', 2) : QString();
    });
    QStringList messages{report::tr("Message")};
    for (const loan::ComparedLoan& loan : m_columns) {
        messages << loan.failure;
    }
    // The row of messages is added only when a loan failed; the columns that were computed have an
    // empty cell in it.
    if (std::any_of(m_columns.begin(), m_columns.end(),
                    [](const loan::ComparedLoan& loan) { return !loan.ok(); })) {
        table.appendRow(messages);
    }
    // The title is a table of a single column, written ahead of the figures, because the main
    // table has one column for the labels and one for each loan.
    TextTable title(1);
    title.appendRow({m_title->text()});
    return toCsv(title, {CsvColumn::Text}) + toCsv(table, QList<CsvColumn>(table.columns(), CsvColumn::Text));
}

// Puts the title, the table, the message and a picture of the chart into an HTML document and
// prints that to PDF in memory. Unlike the CSV it uses the texts as displayed, in the user's
// locale.
QByteArray CompareWindow::pdfBytes() const
{
    QTextDocument document;
    // Property and variant names are free text. Escaping keeps a name such as "A < B" from being
    // read as markup; the cells and the message get the same treatment.
    QString html = QStringLiteral("<h2>%1</h2>").arg(m_title->text().toHtmlEscaped());
    html += QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\">");
    const QList<QStringList> rows = tableTexts();
    for (qsizetype r = 0; r < rows.size(); ++r) {
        html += QStringLiteral("<tr>");
        for (qsizetype c = 0; c < rows[r].size(); ++c) {
            const QString cell = rows[r][c].toHtmlEscaped();
            html += r == 0 || c == 0 ? QStringLiteral("<th>%1</th>").arg(cell)
                                     : QStringLiteral("<td align=\"right\">%1</td>").arg(cell);
        }
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    if (!m_message->text().isEmpty()) {
        html += QStringLiteral("<p>%1</p>").arg(m_message->text().toHtmlEscaped());
    }
    // Takes the chart view as it is drawn at its present size; the image tag below scales it to a
    // width of 640.
    const QImage image = m_chart->grab().toImage();
    // The image is registered under the name that the img tag uses, before setHtml() lays the
    // document out, so that the name is found there and not looked for as a file.
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("chart.png")), image);
    html += QStringLiteral("<p><img src=\"chart.png\" width=\"640\"></p>");
    document.setHtml(html);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block ends the writer's life before the buffer is read, since the PDF is
        // complete only when the writer has finished.
        QPdfWriter writer(&buffer);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                         QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        writer.setTitle(m_title->text());
        writer.setCreator(QStringLiteral("Quillmere"));
        document.print(&writer);
    }
    return buffer.data();
}

// An empty path means that no file was chosen, and nothing is computed or written then. An Error
// from saveFile() passes through to the handler set up in createControls().
void CompareWindow::exportCsv()
{
    const QString path = m_dialogs.saveFileName(this, report::tr("Export CSV"), report::tr("Compare.csv"),
                                                report::tr("CSV files (*.csv)"));
    if (!path.isEmpty()) {
        saveFile(path, csvBytes(), exportOptions());
    }
}

void CompareWindow::exportPdf()
{
    const QString path = m_dialogs.saveFileName(this, report::tr("Export PDF"), report::tr("Compare.pdf"),
                                                report::tr("PDF files (*.pdf)"));
    if (!path.isEmpty()) {
        saveFile(path, pdfBytes(), exportOptions());
    }
}

} // namespace quillmere
