#pragma once

#include "document/plansfile.h"
#include "loan/plan.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace quillmere {

class FillExtraDialog;

// Loan Plan…: the first property's plan: what follows an extra repayment, the
// calendar month of month 1 (a month, "none" among them, and a year from 1900 to
// 2200), the rate changes, a table of from month, rate and payment edited in
// place in the locale's number form (an empty payment: the level payment over
// the months left), and the recurring extras, a table of them in words, each
// added or edited in a Recurring Extra dialog (FillExtraDialog) and removed here.
// Its caption names the property. OK checks the tables and says what is wrong,
// staying open; the window applies an accepted plan as one undo step.
class LoanPlanDialog : public QDialog {
    Q_OBJECT

public:
    explicit LoanPlanDialog(QWidget* parent);

    void setPlan(const QString& propertyName, const loan::Plan& plan);
    loan::AfterExtra afterExtra() const;
    QDate start() const; // invalid: none
    // The rate changes of the table, in month order; only after accept().
    const std::vector<loan::RateChange>& rates() const { return m_rates; }
    // The recurring extras, in the order of their table.
    const std::vector<loan::RecurringExtra>& recurring() const { return m_recurring; }
    // The months of the first property's term, which the contract's months must
    // lie within (none known: the longest schedule's).
    void setTermMonths(int months) { m_termMonths = months; }
    // A plan holding the contract's terms, the bank's statements and the
    // payments as made as chosen (loan::setTermsOf); only after accept().
    const loan::Plan& terms() const { return m_terms; }
    // What the Recurring Extra dialog says before an extra is taken, given the
    // plan as the window shows it without that extra (FillExtraDialog::setWarning).
    using Warning = std::function<QString(const loan::Plan&, const loan::RecurringExtra&)>;
    void setWarning(Warning warning) { m_warning = std::move(warning); }

    void accept() override;

    QRadioButton* shorterTerm() const { return m_shorterTerm; }
    QRadioButton* lowerPayment() const { return m_lowerPayment; }
    QComboBox* startMonth() const { return m_startMonth; } // "none", then January to December
    QSpinBox* startYear() const { return m_startYear; }
    QTableWidget* rateTable() const { return m_table; }
    QPushButton* addRate() const { return m_add; }
    QPushButton* removeRate() const { return m_remove; }
    QTableWidget* recurringTable() const { return m_recurringTable; }
    QPushButton* addRecurring() const { return m_addRecurring; }
    QPushButton* editRecurring() const { return m_editRecurring; }
    QPushButton* removeRecurring() const { return m_removeRecurring; }
    // The dialog a recurring extra is added or edited in, once it was opened.
    FillExtraDialog* recurringDialog() const { return m_recurringDialog; }
    QLabel* problem() const { return m_problem; }
    // The contract's terms, each typed: a rate in percent, months as "1-12; 37-39",
    // amounts by month as "0: 1,500.00; 13: 25.00" (each empty: none).
    QCheckBox* centRounding() const { return m_cents; }
    QLineEdit* repaymentRate() const { return m_repaymentRate; }
    QLineEdit* fixedUntil() const { return m_fixedUntil; }
    QLineEdit* allowance() const { return m_allowance; }
    QComboBox* allowanceYear() const { return m_allowanceYear; } // calendar years, years from month 1
    QLineEdit* interestOnly() const { return m_interestOnly; }
    QLineEdit* holidays() const { return m_holidays; }
    QLineEdit* fees() const { return m_fees; }
    QLineEdit* statements() const { return m_statements; }
    QLineEdit* paid() const { return m_paid; }
    // The keep choice of a rate change's row: none (the term), the term, the end month, the payment.
    QComboBox* keepOf(int row) const;

private:
    // The table's changes, or a message saying what is wrong.
    QString readTable(std::vector<loan::RateChange>& rates) const;
    // The contract's fields into terms, or a message saying what is wrong.
    QString readTerms(loan::Plan& terms) const;
    void addRateRow(const loan::RateChange* change);
    void showTerms(const loan::Plan& plan);
    void showRecurring();
    // Opens the Recurring Extra dialog on the extra at that place, or on a new one (-1).
    void openRecurring(int index);

    QRadioButton* m_shorterTerm;
    QRadioButton* m_lowerPayment;
    QComboBox* m_startMonth;
    QSpinBox* m_startYear;
    QTableWidget* m_table;
    QPushButton* m_add;
    QPushButton* m_remove;
    QTableWidget* m_recurringTable;
    QPushButton* m_addRecurring;
    QPushButton* m_editRecurring;
    QPushButton* m_removeRecurring;
    FillExtraDialog* m_recurringDialog = nullptr;
    int m_editing = -1; // the recurring extra the dialog edits; -1: a new one
    QLabel* m_problem;
    std::vector<loan::RateChange> m_rates;
    std::vector<loan::RecurringExtra> m_recurring;
    QCheckBox* m_cents;
    QLineEdit* m_repaymentRate;
    QLineEdit* m_fixedUntil;
    QLineEdit* m_allowance;
    QComboBox* m_allowanceYear;
    QLineEdit* m_interestOnly;
    QLineEdit* m_holidays;
    QLineEdit* m_fees;
    QLineEdit* m_statements;
    QLineEdit* m_paid;
    int m_termMonths = loan::kMaxMonths;
    loan::Plan m_shown; // the plan given, whose fields the program does not read are kept
    loan::Plan m_terms;
    Warning m_warning;
};

// Fill Extra…, and Recurring Extra in Loan Plan: a recurring extra, an amount
// for the months from a first month on, every k months or each year in a
// calendar month (which needs the plan's start month), up to a last month or
// until the loan is repaid. OK checks it and says what is wrong, staying open;
// Fill Extra adds an accepted one to the plan as one undo step.
class FillExtraDialog : public QDialog {
    Q_OBJECT

public:
    explicit FillExtraDialog(QWidget* parent);

    // Fill Extra: a new recurring extra, every month from month 1 until repaid;
    // "to" starts on the last month on screen. start is the plan's month 1
    // (invalid: none, and no calendar month can be chosen).
    void setMonths(int lastMonth, const QDate& start = {});
    // Recurring Extra: the extra shown for editing.
    void setRule(const loan::RecurringExtra& rule, const QDate& start);
    // The months of the extra as chosen (its amount is the text of amount()).
    loan::RecurringExtra rule() const;
    // The extra with its amount; only after accept().
    const loan::RecurringExtra& accepted() const { return m_accepted; }
    // What to say before an extra is taken (the yearly allowance it passes), or
    // the empty text: OK then shows it, and a second OK takes the extra as it is.
    using Warning = std::function<QString(const loan::RecurringExtra&)>;
    void setWarning(Warning warning) { m_warning = std::move(warning); }

    void accept() override;

    QLineEdit* amount() const { return m_amount; }
    QSpinBox* fromMonth() const { return m_from; }
    QRadioButton* byMonths() const { return m_byMonths; }
    QSpinBox* every() const { return m_every; }
    QRadioButton* byCalendar() const { return m_byCalendar; }
    QComboBox* calendarMonth() const { return m_calendarMonth; } // January to December
    QSpinBox* toMonth() const { return m_to; }
    QCheckBox* untilRepaid() const { return m_untilRepaid; }
    QLabel* problem() const { return m_problem; }

private:
    void updateControls();

    QLineEdit* m_amount;
    QSpinBox* m_from;
    QRadioButton* m_byMonths;
    QSpinBox* m_every;
    QRadioButton* m_byCalendar;
    QComboBox* m_calendarMonth;
    QSpinBox* m_to;
    QCheckBox* m_untilRepaid;
    QLabel* m_problem;
    QDate m_start;
    QJsonObject m_otherFields; // those of the extra edited
    loan::RecurringExtra m_accepted;
    Warning m_warning;
    std::optional<loan::RecurringExtra> m_warned; // the extra OK warned about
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
