#pragma once

#include "document/plansfile.h"
#include "loan/plan.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace quillmere {

// Loan Plan…: the first property's plan: what follows an extra repayment, the
// calendar month of month 1 (or none) and the rate changes, a table of from
// month, rate and payment edited in place in the locale's number form (an
// empty payment: the level payment over the months left). Its caption names
// the property. OK checks the table and says what is wrong, staying open; the
// window applies an accepted plan as one undo step.
class LoanPlanDialog : public QDialog {
    Q_OBJECT

public:
    explicit LoanPlanDialog(QWidget* parent);

    void setPlan(const QString& propertyName, const loan::Plan& plan);
    loan::AfterExtra afterExtra() const;
    QDate start() const; // invalid: none
    // The rate changes of the table, in month order; only after accept().
    const std::vector<loan::RateChange>& rates() const { return m_rates; }

    void accept() override;

    QRadioButton* shorterTerm() const { return m_shorterTerm; }
    QRadioButton* lowerPayment() const { return m_lowerPayment; }
    QDateEdit* startMonth() const { return m_start; }
    QTableWidget* rateTable() const { return m_table; }
    QPushButton* addRate() const { return m_add; }
    QPushButton* removeRate() const { return m_remove; }
    QLabel* problem() const { return m_problem; }

private:
    // The table's changes, or a message saying what is wrong.
    QString readTable(std::vector<loan::RateChange>& rates) const;

    QRadioButton* m_shorterTerm;
    QRadioButton* m_lowerPayment;
    QDateEdit* m_start;
    QTableWidget* m_table;
    QPushButton* m_add;
    QPushButton* m_remove;
    QLabel* m_problem;
    std::vector<loan::RateChange> m_rates;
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

// Plans Without a Property…: the plans read from plans.json whose property is not
// in the list. Each can be given to a property that has no plan of its own, or
// deleted; the window runs each as one undo step (give, deleteAt) and shows the
// list again.
class OrphanPlansDialog : public QDialog {
    Q_OBJECT

public:
    explicit OrphanPlansDialog(QWidget* parent);

    // The plans without a property, and the properties they can go to (name and id).
    struct Target {
        QString name;
        quint64 id = 0;
    };
    void setPlans(const std::vector<NamedPlan>& orphans, const std::vector<Target>& targets);

    QListWidget* plans() const { return m_plans; }
    QComboBox* properties() const { return m_properties; }
    QPushButton* giveButton() const { return m_give; }
    QPushButton* deleteButton() const { return m_delete; }

signals:
    void give(int orphan, quint64 id);
    void deleteAt(int orphan);

private:
    void updateButtons();

    QListWidget* m_plans;
    QComboBox* m_properties;
    QPushButton* m_give;
    QPushButton* m_delete;
};

} // namespace quillmere
