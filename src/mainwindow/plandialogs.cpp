#include "mainwindow/plandialogs.h"

#include "loan/loanmath.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace quillmere {

namespace {

QDialogButtonBox* okCancel(QDialog* dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace

LoanPlanDialog::LoanPlanDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LoanPlanDialog"));
    setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("After an extra repayment:"), this));
    m_shorterTerm = new QRadioButton(tr("&Keep the payment and end sooner (a shorter term)"), this);
    m_shorterTerm->setObjectName(QStringLiteral("shorterTerm"));
    m_lowerPayment = new QRadioButton(tr("Keep the term and pay &less each month (a lower payment)"), this);
    m_lowerPayment->setObjectName(QStringLiteral("lowerPayment"));
    layout->addWidget(m_shorterTerm);
    layout->addWidget(m_lowerPayment);
    layout->addWidget(okCancel(this));
}

void LoanPlanDialog::setPlan(const QString& propertyName, loan::AfterExtra afterExtra)
{
    setWindowTitle(tr("Loan Plan \u2014 %1").arg(propertyName));
    (afterExtra == loan::AfterExtra::LowerPayment ? m_lowerPayment : m_shorterTerm)->setChecked(true);
}

loan::AfterExtra LoanPlanDialog::afterExtra() const
{
    return m_lowerPayment->isChecked() ? loan::AfterExtra::LowerPayment : loan::AfterExtra::ShorterTerm;
}

FillExtraDialog::FillExtraDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FillExtraDialog"));
    setWindowTitle(tr("Fill Extra"));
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
    form->addRow(tr("&Amount:"), m_amount);
    form->addRow(tr("&From month:"), m_from);
    form->addRow(tr("&To month:"), m_to);
    form->addRow(tr("&Every (months):"), m_every);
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

} // namespace quillmere
