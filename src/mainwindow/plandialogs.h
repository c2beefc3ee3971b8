#pragma once

#include "loan/plan.h"

#include <QDialog>

class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace quillmere {

// Loan Plan…: the first property's plan, for now what follows an extra
// repayment. Its caption names the property. The window applies the choice as
// one undo step when the dialog is accepted.
class LoanPlanDialog : public QDialog {
    Q_OBJECT

public:
    explicit LoanPlanDialog(QWidget* parent);

    void setPlan(const QString& propertyName, loan::AfterExtra afterExtra);
    loan::AfterExtra afterExtra() const;

    QRadioButton* shorterTerm() const { return m_shorterTerm; }
    QRadioButton* lowerPayment() const { return m_lowerPayment; }

private:
    QRadioButton* m_shorterTerm;
    QRadioButton* m_lowerPayment;
};

// Fill Extra…: an amount for the Extra cells of a range of months on screen,
// every k months. The window checks and writes what it gives when accepted.
class FillExtraDialog : public QDialog {
    Q_OBJECT

public:
    explicit FillExtraDialog(QWidget* parent);

    // The months on screen: 1 to lastMonth; "to" starts on the last one.
    void setMonths(int lastMonth);

    QLineEdit* amount() const { return m_amount; }
    QSpinBox* fromMonth() const { return m_from; }
    QSpinBox* toMonth() const { return m_to; }
    QSpinBox* every() const { return m_every; }

private:
    QLineEdit* m_amount;
    QSpinBox* m_from;
    QSpinBox* m_to;
    QSpinBox* m_every;
};

} // namespace quillmere
