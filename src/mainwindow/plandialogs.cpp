#include "mainwindow/plandialogs.h"

#include "common/cellvalue.h"
#include "document/commands.h"
#include "loan/loanmath.h"
#include "mainwindow/mnemonics.h"
#include "mainwindow/texts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace quillmere {

namespace {

QDialogButtonBox* okCancel(QDialog* dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // Made last, once the dialog's other controls hold their letters.
    giveMnemonics(*dialog, buttons->buttons());
    return buttons;
}

enum RateColumn { FromMonth, Rate, Payment };
// Where a row's month cell keeps the change's fields the program does not read.
constexpr int kOtherFieldsRole = Qt::UserRole;

// The month picker's lowest date stands for no start month.
const QDate kNoStart(1899, 12, 1);

// Edits a cell of the rate table in the locale's number form; what cannot
// become a number of the column is not taken as it is typed.
class RateDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        auto* editor = qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(parent, option, index));
        if (!editor) {
            editor = new QLineEdit(parent);
        }
        if (index.column() == FromMonth) {
            editor->setValidator(new QIntValidator(1, loan::kMaxMonths, editor));
        } else {
            auto* validator = new QDoubleValidator(0.0, 1e12, 6, editor);
            validator->setNotation(QDoubleValidator::StandardNotation);
            editor->setValidator(validator);
        }
        return editor;
    }
};

} // namespace

LoanPlanDialog::LoanPlanDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LoanPlanDialog"));
    setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(mainwindow::tr("After an extra repayment:"), this));
    m_shorterTerm =
        new QRadioButton(mainwindow::tr("&Keep the payment and end sooner (a shorter term)"), this);
    m_shorterTerm->setObjectName(QStringLiteral("shorterTerm"));
    m_lowerPayment =
        new QRadioButton(mainwindow::tr("Keep the term and pay &less each month (a lower payment)"), this);
    m_lowerPayment->setObjectName(QStringLiteral("lowerPayment"));
    layout->addWidget(m_shorterTerm);
    layout->addWidget(m_lowerPayment);

    auto* form = new QFormLayout;
    m_start = new QDateEdit(this);
    m_start->setObjectName(QStringLiteral("startMonth"));
    m_start->setDisplayFormat(QStringLiteral("MMMM yyyy"));
    m_start->setMinimumDate(kNoStart);
    m_start->setSpecialValueText(mainwindow::tr("none"));
    m_start->setCurrentSection(QDateTimeEdit::MonthSection);
    form->addRow(mainwindow::tr("&Month 1 is:"), m_start);
    layout->addLayout(form);

    auto* ratesLabel =
        new QLabel(mainwindow::tr("Rate changes (an empty payment: the payment that repays the loan "
                                  "over the months left at the new rate):"),
                   this);
    ratesLabel->setWordWrap(true);
    layout->addWidget(ratesLabel);
    m_table = new QTableWidget(0, 3, this);
    m_table->setObjectName(QStringLiteral("rateChanges"));
    m_table->setHorizontalHeaderLabels(
        {mainwindow::tr("From month"), mainwindow::tr("Rate (%)"), mainwindow::tr("Payment")});
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->verticalHeader()->hide();
    m_table->setItemDelegate(new RateDelegate(m_table));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(m_table);
    auto* buttons = new QHBoxLayout;
    m_add = new QPushButton(mainwindow::tr("&Add Rate Change"), this);
    m_add->setObjectName(QStringLiteral("addRate"));
    m_remove = new QPushButton(mainwindow::tr("&Remove Rate Change"), this);
    m_remove->setObjectName(QStringLiteral("removeRate"));
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(m_add, &QPushButton::clicked, this, [this] {
        const int row = m_table->rowCount();
        m_table->insertRow(row);
        for (int c = 0; c < 3; ++c) {
            m_table->setItem(row, c, new QTableWidgetItem);
        }
        m_table->setCurrentCell(row, FromMonth);
        m_table->editItem(m_table->item(row, FromMonth));
    });
    connect(m_remove, &QPushButton::clicked, this, [this] {
        if (m_table->currentRow() >= 0) {
            m_table->removeRow(m_table->currentRow());
        }
    });

    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("problem"));
    m_problem->setWordWrap(true);
    m_problem->hide();
    layout->addWidget(m_problem);
    layout->addWidget(okCancel(this));
}

void LoanPlanDialog::setPlan(const QString& propertyName, const loan::Plan& plan)
{
    setWindowTitle(mainwindow::tr("Loan Plan \u2014 %1").arg(propertyName));
    (plan.afterExtra == loan::AfterExtra::LowerPayment ? m_lowerPayment : m_shorterTerm)->setChecked(true);
    m_start->setDate(plan.start.isValid() ? plan.start : kNoStart);
    const QLocale locale;
    m_table->setRowCount(0);
    for (const loan::RateChange& change : plan.rates) {
        const int row = m_table->rowCount();
        m_table->insertRow(row);
        auto* month = new QTableWidgetItem(QString::number(change.fromMonth));
        // The change's fields that the program does not read stay with its row.
        month->setData(kOtherFieldsRole, change.otherFields);
        m_table->setItem(row, FromMonth, month);
        m_table->setItem(
            row, Rate,
            new QTableWidgetItem(locale.toString(change.rate, 'f', QLocale::FloatingPointShortest)));
        m_table->setItem(row, Payment,
                         new QTableWidgetItem(change.payment ? FormatAmount(*change.payment) : QString()));
    }
    m_problem->hide();
    m_rates = plan.rates;
}

QDate LoanPlanDialog::start() const
{
    const QDate date = m_start->date();
    return date <= kNoStart ? QDate() : QDate(date.year(), date.month(), 1);
}

QString LoanPlanDialog::readTable(std::vector<loan::RateChange>& rates) const
{
    std::map<int, loan::RateChange> byMonth;
    const QLocale locale;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const auto text = [&](int column) {
            const QTableWidgetItem* item = m_table->item(row, column);
            return item ? item->text().trimmed() : QString();
        };
        const QString place = locale.toString(row + 1);
        bool ok = false;
        const int month = text(FromMonth).toInt(&ok);
        if (!ok || month < 1 || month > loan::kMaxMonths) {
            return mainwindow::tr("Rate change %1: the month is not a month from 1 to %2.")
                .arg(place, locale.toString(loan::kMaxMonths));
        }
        loan::RateChange change;
        change.fromMonth = month;
        if (const QTableWidgetItem* item = m_table->item(row, FromMonth)) {
            change.otherFields = item->data(kOtherFieldsRole).toJsonObject();
        }
        double value = 0.0;
        if (!tryCellValue(text(Rate), &value)) {
            return mainwindow::tr("Rate change %1: the rate \u201c%2\u201d is not a number.")
                .arg(place, text(Rate));
        }
        if (value < 0.0) {
            return mainwindow::tr("Rate change %1: the rate is below 0.").arg(place);
        }
        change.rate = value;
        if (!text(Payment).isEmpty()) {
            if (!tryCellValue(text(Payment), &value)) {
                return mainwindow::tr("Rate change %1: the payment \u201c%2\u201d is not a number.")
                    .arg(place, text(Payment));
            }
            if (value < 0.0) {
                return mainwindow::tr("Rate change %1: the payment is below 0.").arg(place);
            }
            change.payment = value;
        }
        if (byMonth.count(month)) {
            return mainwindow::tr("Two rate changes are for month %1: a month has one rate.")
                .arg(locale.toString(month));
        }
        byMonth[month] = change;
    }
    rates.clear();
    for (const auto& [month, change] : byMonth) {
        rates.push_back(change);
    }
    return {};
}

void LoanPlanDialog::accept()
{
    std::vector<loan::RateChange> rates;
    if (const QString wrong = readTable(rates); !wrong.isEmpty()) {
        m_problem->setText(wrong);
        m_problem->show();
        return;
    }
    m_problem->hide();
    m_rates = std::move(rates);
    QDialog::accept();
}

loan::AfterExtra LoanPlanDialog::afterExtra() const
{
    return m_lowerPayment->isChecked() ? loan::AfterExtra::LowerPayment : loan::AfterExtra::ShorterTerm;
}

FillExtraDialog::FillExtraDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FillExtraDialog"));
    setWindowTitle(mainwindow::tr("Fill Extra"));
    setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_amount = new QLineEdit(this);
    m_amount->setObjectName(QStringLiteral("amount"));
    const auto spin = [this](const char* name) {
        auto* box = new QSpinBox(this);
        box->setObjectName(QLatin1String(name));
        box->setRange(1, loan::kMaxMonths);
        return box;
    };
    m_from = spin("fromMonth");
    m_to = spin("toMonth");
    m_every = spin("every");
    form->addRow(mainwindow::tr("&Amount:"), m_amount);
    form->addRow(mainwindow::tr("&From month:"), m_from);
    form->addRow(mainwindow::tr("&To month:"), m_to);
    form->addRow(mainwindow::tr("&Every (months):"), m_every);
    layout->addLayout(form);
    layout->addWidget(okCancel(this));
}

void FillExtraDialog::setMonths(int lastMonth)
{
    m_from->setValue(1);
    m_to->setValue(std::max(lastMonth, 1));
    m_every->setValue(1);
    m_amount->setFocus();
}

OrphanPlansDialog::OrphanPlansDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("OrphanPlansDialog"));
    setWindowTitle(mainwindow::tr("Plans Without a Property"));
    setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(
        mainwindow::tr("plans.json holds these plans for properties that are not in the list. Save "
                       "keeps them in the file until each is given to a property or deleted."),
        this);
    label->setWordWrap(true);
    layout->addWidget(label);
    m_plans = new QListWidget(this);
    m_plans->setObjectName(QStringLiteral("orphanPlans"));
    layout->addWidget(m_plans);
    auto* form = new QFormLayout;
    m_properties = new QComboBox(this);
    m_properties->setObjectName(QStringLiteral("targetProperty"));
    form->addRow(mainwindow::tr("Give to &property:"), m_properties);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    m_give = new QPushButton(mainwindow::tr("&Give to Property"), this);
    m_give->setObjectName(QStringLiteral("givePlan"));
    m_delete = new QPushButton(mainwindow::tr("&Delete Plan"), this);
    m_delete->setObjectName(QStringLiteral("deletePlan"));
    buttons->addWidget(m_give);
    buttons->addWidget(m_delete);
    buttons->addStretch();
    layout->addLayout(buttons);
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(close);
    giveMnemonics(*this, close->buttons());
    connect(m_give, &QPushButton::clicked, this, [this] {
        if (m_plans->currentRow() >= 0 && m_properties->currentIndex() >= 0) {
            emit give(m_plans->currentRow(), m_properties->currentData().toULongLong());
        }
    });
    connect(m_delete, &QPushButton::clicked, this, [this] {
        if (m_plans->currentRow() >= 0) {
            emit deleteAt(m_plans->currentRow());
        }
    });
    connect(m_plans, &QListWidget::currentRowChanged, this, &OrphanPlansDialog::updateButtons);
    resize(560, 360);
}

void OrphanPlansDialog::setPlans(const std::vector<NamedPlan>& orphans, const std::vector<Target>& targets)
{
    const int row = m_plans->currentRow();
    m_plans->clear();
    // A list of a million plans shows its first thousand; the others come as those go.
    constexpr std::size_t kMostShown = 1000;
    for (std::size_t i = 0; i < orphans.size() && i < kMostShown; ++i) {
        m_plans->addItem(
            mainwindow::tr("%1 \u2014 %2").arg(orphans[i].property, planSummary(orphans[i].plan)));
    }
    m_properties->clear();
    for (const Target& target : targets) {
        m_properties->addItem(target.name, QVariant::fromValue(target.id));
    }
    if (m_plans->count() > 0) {
        m_plans->setCurrentRow(std::clamp(row, 0, m_plans->count() - 1));
    }
    updateButtons();
}

void OrphanPlansDialog::updateButtons()
{
    const bool chosen = m_plans->currentRow() >= 0;
    m_give->setEnabled(chosen && m_properties->count() > 0);
    m_delete->setEnabled(chosen);
}

} // namespace quillmere
