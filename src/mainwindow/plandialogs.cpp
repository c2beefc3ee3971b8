/*
 * Lets the user edit a loan's plan, describe one recurring extra, and deal with plans that belong
 * to no property. The controls hold what is typed as text; OK turns it into loan data, and a text
 * that does not read shows a message and keeps the dialog open. LoanPlanDialog is filled by
 * setPlan and keeps that plan in m_shown, from which the fields it has no control for are carried
 * over. It edits its recurring extras in a nested FillExtraDialog, which hands the rule back
 * through its accepted signal. OrphanPlansDialog changes no plan itself: it emits the user's
 * choice as signals.
 */
#include "mainwindow/plandialogs.h"

#include "common/cellvalue.h"
#include "common/error.h"
#include "document/commands.h"
#include "loan/loanmath.h"
#include "mainwindow/mnemonics.h"
#include "mainwindow/texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace quillmere {

namespace {

// QDialog::accept is virtual, so the OK button reaches the checks in the accept of the dialog it
// is made for, and the dialog closes only when that one calls QDialog::accept in turn.
QDialogButtonBox* okCancel(QDialog* dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // Made last, once the dialog's other controls hold their letters.
    giveMnemonics(*dialog, buttons->buttons());
    return buttons;
}

// The order matters: the columns before Keep hold items with text, Keep holds a combo box, and
// RateColumns is the number of columns the table is made with.
enum RateColumn { FromMonth, Rate, Payment, RepaymentRate, Keep, RateColumns };
// Where a row's month cell keeps the change's fields the program does not read.
constexpr int kOtherFieldsRole = Qt::UserRole;

// The year a start month begins at when one is chosen where there was none.
int thisYear()
{
    // A clock outside the years a plan can start in still gives a year that the year's spin box
    // can hold.
    return std::clamp(QDate::currentDate().year(), loan::firstStartMonth().year(),
                      loan::lastStartMonth().year());
}

// The calendar months in the locale's words, as a person picks one.
void addMonthNames(QComboBox& box)
{
    const QLocale locale;
    for (int month = 1; month <= 12; ++month) {
        // The position in the list is what the dialogs read. After the "none" entry of the start
        // month a month stands at its own number, March at 3; in the list of FillExtraDialog,
        // which has no such entry, March stands at 2.
        box.addItem(locale.standaloneMonthName(month), month);
    }
}

// A number not below 0 in the locale's form, or nothing.
class OptionalNumberValidator : public QDoubleValidator {
public:
    explicit OptionalNumberValidator(QObject* parent) : QDoubleValidator(0.0, 1e12, 6, parent) {}
    State validate(QString& input, int& pos) const override
    {
        // QDoubleValidator by itself calls an empty text Intermediate, and an editor in that state
        // is not taken over into its cell, so a payment once typed could not be removed again.
        return input.trimmed().isEmpty() ? Acceptable : QDoubleValidator::validate(input, pos);
    }
};

// Edits a cell of the rate table in the locale's number form; what cannot
// become a number of the column is not taken as it is typed.
class RateDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        // The editor the base class makes is used when it is a line edit, because a validator can
        // be set on that; otherwise a plain line edit takes its place. Each validator has the
        // editor as its parent and goes away with it.
        auto* editor = qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(parent, option, index));
        if (!editor) {
            editor = new QLineEdit(parent);
        }
        if (index.column() == FromMonth) {
            editor->setValidator(new QIntValidator(1, loan::kMaxMonths, editor));
        } else if (index.column() == Rate) {
            auto* validator = new QDoubleValidator(0.0, 1e12, 6, editor);
            // Standard notation keeps out exponents such as 1e5, which the validator would accept
            // by default.
            validator->setNotation(QDoubleValidator::StandardNotation);
            editor->setValidator(validator);
        } else {
            // A payment or a repayment rate may be emptied again: none.
            auto* validator = new OptionalNumberValidator(editor);
            validator->setNotation(QDoubleValidator::StandardNotation);
            editor->setValidator(validator);
        }
        return editor;
    }
};

QString percentText(double percent)
{
    // The fewest digits that give the same double again: 3.5 shows as "3.5", or "3,5" where the
    // locale writes a decimal comma, without zeros at the end.
    return QLocale().toString(percent, 'f', QLocale::FloatingPointShortest);
}

// Months from and to as typed: "1-12; 37-39", one month alone as "50".
QString rangesText(const std::vector<loan::PlanRange>& ranges)
{
    QStringList texts;
    for (const loan::PlanRange& range : ranges) {
        texts << (range.from == range.to ? QString::number(range.from)
                                         : QStringLiteral("%1-%2").arg(range.from).arg(range.to));
    }
    return texts.join(QStringLiteral("; "));
}

// Amounts by month as typed: "0: 1,500.00; 13: 25.00".
QString byMonthText(const std::vector<std::pair<int, double>>& amounts)
{
    QStringList texts;
    for (const auto& [month, amount] : amounts) {
        texts << QStringLiteral("%1: %2").arg(QString::number(month), FormatAmount(amount));
    }
    return texts.join(QStringLiteral("; "));
}

// A whole number of months typed in plain digits; false when it is none.
bool readMonthText(const QString& text, int* month)
{
    // Five digits at most keep toInt from overflowing. A sign, a fraction or a grouping mark does
    // not match, and *month then keeps its value. The number itself is not limited here, so 0 and
    // 99999 both read, and the callers test the range they need.
    static const QRegularExpression digits(QStringLiteral("^\\s*(\\d{1,5})\\s*$"));
    const QRegularExpressionMatch match = digits.match(text);
    if (!match.hasMatch()) {
        return false;
    }
    *month = match.captured(1).toInt();
    return true;
}

// The ranges of months typed ("1-12; 37-39", parts also between commas), each
// keeping the fields of the file of the range it was, or a message naming what
// does not read.
QString readRangesText(const QString& text, const QString& what, const std::vector<loan::PlanRange>& was,
                       std::vector<loan::PlanRange>& into)
{
    static const QRegularExpression parts(QStringLiteral("[;,]"));
    // A hyphen or an en dash, as text pasted from a document may have either.
    static const QRegularExpression dash(QStringLiteral("[-\u2013]"));
    for (const QString& part : text.split(parts, Qt::SkipEmptyParts)) {
        if (part.trimmed().isEmpty()) {
            continue;
        }
        // "50" splits into one piece, which is then both the first and the last, so the range runs
        // from 50 to 50. "1-12" gives two pieces, "1-2-3" gives three and is refused, and "-5" has
        // an empty first piece that does not read as a month.
        const QStringList ends = part.split(dash);
        loan::PlanRange range;
        if (ends.size() > 2 || !readMonthText(ends.front(), &range.from) ||
            !readMonthText(ends.back(), &range.to) || range.from < 1 || range.to < range.from) {
            // Both texts go into one call of arg, which fills the places at once; with a call for
            // each, a "%2" typed by the user would be taken for a place to fill.
            return mainwindow::tr("%1: \u201c%2\u201d is not a month, nor months from and to such as 1-12.")
                .arg(what, part.trimmed());
        }
        // Only a range with the same two ends counts as the one it was. Typing 1-13 over 1-12
        // makes a new range without the old one's other fields.
        for (const loan::PlanRange& old : was) {
            if (old.from == range.from && old.to == range.to) {
                range.otherFields = old.otherFields;
            }
        }
        into.push_back(std::move(range));
    }
    return {};
}

// Amounts by month typed ("0: 1,500.00; 13: 25.00"), months from firstMonth on,
// one amount a month, or a message naming what does not read.
QString readByMonthText(const QString& text, const QString& what, int firstMonth,
                        std::vector<std::pair<int, double>>& into)
{
    // Semicolons alone part the entries here, unlike the ranges of months, because an amount may
    // hold commas: in "0: 1,500.00; 13: 25.00" the first entry is month 0 with 1,500.00.
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (part.trimmed().isEmpty()) {
            continue;
        }
        const qsizetype colon = part.indexOf(QLatin1Char(':'));
        int month = 0;
        double amount = 0.0;
        // The test for a missing colon comes first, since the position is used to cut the text in
        // the conditions after it. The month is what stands before the first colon, the amount
        // what stands behind it.
        if (colon < 0 || !readMonthText(part.left(colon), &month) || month < firstMonth ||
            !tryCellValue(part.mid(colon + 1).trimmed(), &amount)) {
            return mainwindow::tr("%1: \u201c%2\u201d is not a month and an amount such as 13: 25.00.")
                .arg(what, part.trimmed());
        }
        // Searches what is already in the vector, so the caller must pass an empty one: entries
        // left from another field would count as months given before.
        for (const auto& [taken, _] : into) {
            if (taken == month) {
                return mainwindow::tr("%1: month %2 is given twice.").arg(what, QString::number(month));
            }
        }
        into.emplace_back(month, amount);
    }
    return {};
}

} // namespace

// Makes the controls and their connections and leaves the values to setPlan. The OK and Cancel
// buttons come at the end, as their letters are chosen from those the other captions leave free.
LoanPlanDialog::LoanPlanDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LoanPlanDialog"));
    setWindowModality(Qt::WindowModal);
    // The plan's choices on the left, the contract's terms on the right.
    auto* outer = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    outer->addLayout(columns);
    auto* layout = new QVBoxLayout;
    columns->addLayout(layout, 3);
    layout->addWidget(new QLabel(mainwindow::tr("After an extra repayment:"), this));
    m_shorterTerm =
        new QRadioButton(mainwindow::tr("&Keep the payment and end sooner (a shorter term)"), this);
    m_shorterTerm->setObjectName(QStringLiteral("shorterTerm"));
    m_lowerPayment =
        new QRadioButton(mainwindow::tr("Keep the term and pay &less each month (a lower payment)"), this);
    m_lowerPayment->setObjectName(QStringLiteral("lowerPayment"));
    layout->addWidget(m_shorterTerm);
    layout->addWidget(m_lowerPayment);

    // Month 1's calendar month: a month (or none) and a year, each picked with
    // the keyboard (typing its first letters or digits, the arrow keys) or the
    // mouse (the list, the arrows, the wheel).
    auto* form = new QFormLayout;
    m_startMonth = new QComboBox(this);
    m_startMonth->setObjectName(QStringLiteral("startMonth"));
    m_startMonth->addItem(mainwindow::tr("none"), 0);
    addMonthNames(*m_startMonth);
    m_startYear = new QSpinBox(this);
    m_startYear->setObjectName(QStringLiteral("startYear"));
    m_startYear->setRange(loan::firstStartMonth().year(), loan::lastStartMonth().year());
    m_startYear->setValue(thisYear());
    m_startYear->setEnabled(false);
    // Entry 0 is "none", and without a month the year has no meaning, so the year can be changed
    // only while a month is chosen.
    connect(m_startMonth, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_startYear->setEnabled(index > 0); });
    auto* start = new QHBoxLayout;
    start->addWidget(m_startMonth);
    start->addWidget(m_startYear);
    start->addStretch();
    form->addRow(mainwindow::tr("&Month 1 is:"), start);
    // The field of this row is a layout, for which QFormLayout sets no buddy. Without one the
    // label's Alt letter would lead nowhere, and giveMnemonics would not count that letter as
    // taken.
    if (auto* label = qobject_cast<QLabel*>(form->labelForField(start))) {
        label->setBuddy(m_startMonth);
    }
    layout->addLayout(form);

    auto* ratesLabel = new QLabel(
        mainwindow::tr("Rate changes (with neither a payment nor a repayment rate: the payment that "
                       "keeps what the last column says, the months left of the term unless "
                       "chosen):"),
        this);
    ratesLabel->setWordWrap(true);
    layout->addWidget(ratesLabel);
    m_table = new QTableWidget(0, RateColumns, this);
    m_table->setObjectName(QStringLiteral("rateChanges"));
    m_table->setHorizontalHeaderLabels({mainwindow::tr("From month"), mainwindow::tr("Rate (%)"),
                                        mainwindow::tr("Payment"), mainwindow::tr("Repayment (%)"),
                                        mainwindow::tr("Keeping")});
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->verticalHeader()->hide();
    // The table does not take ownership of a delegate set on it; as the table's child it is
    // deleted along with the table.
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
        // The number of rows before the new one is added is the new row's index, which is then
        // made current and opened for typing.
        const int row = m_table->rowCount();
        addRateRow(nullptr);
        m_table->setCurrentCell(row, FromMonth);
        m_table->editItem(m_table->item(row, FromMonth));
    });
    connect(m_remove, &QPushButton::clicked, this, [this] {
        // The current row is -1 when no row is chosen, and the click then does nothing.
        if (m_table->currentRow() >= 0) {
            m_table->removeRow(m_table->currentRow());
        }
    });

    auto* recurringLabel = new QLabel(
        mainwindow::tr("Recurring extras (each repays its amount in every month it covers; an extra "
                       "typed into a month's Extra cell stands in its place there, 0 skipping the month):"),
        this);
    recurringLabel->setWordWrap(true);
    layout->addWidget(recurringLabel);
    // Each recurring extra in words, its amount first: "200.00 every month from month 37 to month 120".
    m_recurringTable = new QTableWidget(0, 1, this);
    m_recurringTable->setObjectName(QStringLiteral("recurringExtras"));
    m_recurringTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_recurringTable->horizontalHeader()->hide();
    m_recurringTable->verticalHeader()->hide();
    // The text is a summary made from the rule and is not read back; a rule is changed through the
    // nested dialog alone.
    m_recurringTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_recurringTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_recurringTable->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(m_recurringTable);
    auto* recurringButtons = new QHBoxLayout;
    m_addRecurring = new QPushButton(mainwindow::tr("Add Recurring E&xtra\u2026"), this);
    m_addRecurring->setObjectName(QStringLiteral("addRecurring"));
    m_editRecurring = new QPushButton(mainwindow::tr("E&dit\u2026"), this);
    m_editRecurring->setObjectName(QStringLiteral("editRecurring"));
    m_removeRecurring = new QPushButton(mainwindow::tr("Remo&ve"), this);
    m_removeRecurring->setObjectName(QStringLiteral("removeRecurring"));
    recurringButtons->addWidget(m_addRecurring);
    recurringButtons->addWidget(m_editRecurring);
    recurringButtons->addWidget(m_removeRecurring);
    recurringButtons->addStretch();
    layout->addLayout(recurringButtons);
    // An index of -1 asks for a new extra, and a row's index for the one it shows.
    connect(m_addRecurring, &QPushButton::clicked, this, [this] { openRecurring(-1); });
    connect(m_editRecurring, &QPushButton::clicked, this,
            [this] { openRecurring(m_recurringTable->currentRow()); });
    connect(m_recurringTable, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { openRecurring(row); });
    connect(m_removeRecurring, &QPushButton::clicked, this, [this] {
        const int row = m_recurringTable->currentRow();
        if (row >= 0 && row < static_cast<int>(m_recurring.size())) {
            m_recurring.erase(m_recurring.begin() + row);
            showRecurring();
        }
    });

    // The contract's terms as the bank states them.
    auto* contract = new QGroupBox(mainwindow::tr("Contract"), this);
    contract->setObjectName(QStringLiteral("contract"));
    auto* terms = new QFormLayout(contract);
    // Adds one labelled line to the contract's form. Given the label as text, QFormLayout makes
    // the line its buddy, so the letter marked in the label moves the focus into the line.
    const auto field = [&](const char* name, const QString& label, const QString& tip) {
        auto* edit = new QLineEdit(contract);
        edit->setObjectName(QLatin1String(name));
        edit->setToolTip(tip);
        terms->addRow(label, edit);
        return edit;
    };
    m_cents =
        new QCheckBox(mainwindow::tr("&Interest rounded to the cent each month, as the bank does"), contract);
    m_cents->setObjectName(QStringLiteral("centRounding"));
    terms->addRow(m_cents);
    m_repaymentRate = field("repaymentRate", mainwindow::tr("Initial re&payment (% a year):"),
                            mainwindow::tr("Calculate Payment then writes the loan amount \u00d7 (rate + "
                                           "repayment) / 1200; empty: the payment over the term"));
    m_fixedUntil = field("fixedUntil", mainwindow::tr("&Fixed rate up to month:"),
                         mainwindow::tr("The last month at the contract's rate; empty: none"));
    m_allowance = field("allowance", mainwindow::tr("Yearly allo&wance for extras (%):"),
                        mainwindow::tr("The percentage of the loan amount the contract lets you repay "
                                       "extra each year; empty: none"));
    m_allowanceYear = new QComboBox(contract);
    m_allowanceYear->setObjectName(QStringLiteral("allowanceYear"));
    // The order of the two entries is relied on: showTerms and readTerms take index 1 for the
    // contract year and index 0 for the calendar year.
    m_allowanceYear->addItem(mainwindow::tr("in each calendar year"));
    m_allowanceYear->addItem(mainwindow::tr("in each year from month 1"));
    terms->addRow(QString(), m_allowanceYear);
    const QString months = mainwindow::tr("Months from and to, both counted, as 1-12; 37-39");
    m_interestOnly = field("interestOnly", mainwindow::tr("I&nterest-only months:"), months);
    m_holidays = field("holidays", mainwindow::tr("Payment &holidays:"), months);
    m_fees = field("fees", mainwindow::tr("F&ees (month: amount):"),
                   mainwindow::tr("Each fee as month: amount, as 0: 1,500.00; 13: 25.00 (month 0: taken from "
                                  "what is paid out)"));
    m_statements =
        field("statements", mainwindow::tr("Bank &statements (month: owed):"),
              mainwindow::tr("What the bank says is owed after a month, as 120: 176,700.00; the month after "
                             "it starts from that figure"));
    m_paid = field("paid", mainwindow::tr("Pa&yments as made (month: paid):"),
                   mainwindow::tr("What was paid in a month that paid other than planned, as 5: 600.00"));
    columns->addWidget(contract, 2);

    // One label below both columns takes the messages of all checks in accept, so it shows one
    // problem at a time, the first that was found.
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("problem"));
    m_problem->setWordWrap(true);
    m_problem->hide();
    outer->addWidget(m_problem);
    outer->addWidget(okCancel(this));
}

QComboBox* LoanPlanDialog::keepOf(int row) const
{
    // Null when the row has no combo box in that column; readTable tests for this before it uses
    // the result.
    return qobject_cast<QComboBox*>(m_table->cellWidget(row, Keep));
}

// Adds a row at the end, filled from the change, or left empty for the user to type into when
// change is null.
void LoanPlanDialog::addRateRow(const loan::RateChange* change)
{
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    // Each cell gets an item although it is empty, because the lines below and the opening of the
    // editor after Add use the item of a cell without testing for null.
    for (int c = 0; c < Keep; ++c) {
        m_table->setItem(row, c, new QTableWidgetItem);
    }
    auto* keep = new QComboBox(m_table);
    keep->setObjectName(QStringLiteral("keep"));
    // The dash means that nothing is chosen. The entries after it must stand in the order of
    // loan::KeepOnChange, since the index is the enumerator's value plus 1: value 0 is entry 1,
    // "the months left". readTable takes the 1 off again.
    keep->addItem(QStringLiteral("\u2014"));
    keep->addItem(mainwindow::tr("the months left"));
    keep->addItem(mainwindow::tr("the end month"));
    keep->addItem(mainwindow::tr("the payment"));
    m_table->setCellWidget(row, Keep, keep);
    if (!change) {
        return;
    }
    const QLocale locale;
    QTableWidgetItem* month = m_table->item(row, FromMonth);
    // Plain digits rather than the locale's form, because readTable reads the month with toInt,
    // for which a grouped "1,200" is no number.
    month->setText(QString::number(change->fromMonth));
    // The change's fields that the program does not read stay with its row.
    month->setData(kOtherFieldsRole, change->otherFields);
    m_table->item(row, Rate)->setText(locale.toString(change->rate, 'f', QLocale::FloatingPointShortest));
    m_table->item(row, Payment)->setText(change->payment ? FormatAmount(*change->payment) : QString());
    m_table->item(row, RepaymentRate)
        ->setText(change->repaymentRate
                      ? locale.toString(*change->repaymentRate, 'f', QLocale::FloatingPointShortest)
                      : QString());
    if (change->keep) {
        keep->setCurrentIndex(1 + static_cast<int>(*change->keep));
    }
}

// Builds the table anew from m_recurring and keeps the current row where it was as far as the rows
// allow.
void LoanPlanDialog::showRecurring()
{
    // Read before the rows are removed, as the current row goes with them.
    const int row = m_recurringTable->currentRow();
    m_recurringTable->setRowCount(0);
    for (const loan::RecurringExtra& rule : m_recurring) {
        const int r = m_recurringTable->rowCount();
        m_recurringTable->insertRow(r);
        m_recurringTable->setItem(r, 0, new QTableWidgetItem(recurringSummary(rule)));
    }
    // With three extras and the last one removed, row was 2 and two rows are left, so row 1
    // becomes current. With no current row, -1 becomes 0. An empty table is left out, since
    // std::clamp must not get an upper bound below the lower one.
    if (m_recurringTable->rowCount() > 0) {
        m_recurringTable->setCurrentCell(std::clamp(row, 0, m_recurringTable->rowCount() - 1), 0);
    }
    m_editRecurring->setEnabled(!m_recurring.empty());
    m_removeRecurring->setEnabled(!m_recurring.empty());
}

// Opens the nested dialog for the extra at index, or for a new one when index is negative. It
// returns while the dialog is still open; the result arrives through the accepted signal.
void LoanPlanDialog::openRecurring(int index)
{
    if (index >= static_cast<int>(m_recurring.size())) {
        return;
    }
    // Made at the first use and kept, so the signal is connected once, however often the dialog is
    // opened.
    if (!m_recurringDialog) {
        m_recurringDialog = new FillExtraDialog(this);
        m_recurringDialog->setObjectName(QStringLiteral("RecurringExtraDialog"));
        m_recurringDialog->setWindowTitle(mainwindow::tr("Recurring Extra"));
        connect(m_recurringDialog, &QDialog::accepted, this, [this] {
            const loan::RecurringExtra& rule = m_recurringDialog->accepted();
            // Reads m_editing at the time of OK, not the index of the call that made the dialog,
            // because this connection serves each later opening as well. An index that no longer
            // fits the list adds the rule at the end.
            if (m_editing >= 0 && m_editing < static_cast<int>(m_recurring.size())) {
                m_recurring[static_cast<std::size_t>(m_editing)] = rule;
            } else {
                m_recurring.push_back(rule);
                m_recurringTable->setCurrentCell(-1, -1);
            }
            showRecurring();
            // showRecurring has picked a row by its own rule; a new extra, which stands last, is
            // made the current one instead.
            if (m_editing < 0) {
                m_recurringTable->setCurrentCell(m_recurringTable->rowCount() - 1, 0);
            }
        });
    }
    // Set before the dialog opens, because both the warning and the handler of its accepted signal
    // find the extra being edited through it.
    m_editing = index;
    // The plan as the window shows it, without the extra being edited.
    m_recurringDialog->setWarning([this](const loan::RecurringExtra& rule) {
        if (!m_warning) {
            return QString();
        }
        loan::Plan plan = m_shown;
        plan.start = start();
        plan.afterExtra = afterExtra();
        plan.recurring = m_recurring;
        // Left in, the old form of the extra would count beside the new one: changing 200.00 to
        // 250.00 would be judged as 450.00 a month.
        if (m_editing >= 0 && m_editing < static_cast<int>(plan.recurring.size())) {
            plan.recurring.erase(plan.recurring.begin() + m_editing);
        }
        // The user may open an extra while other fields are half typed. Terms or rates that do not
        // read are then passed over, and the warning works with those of the plan last shown.
        if (loan::Plan terms; readTerms(terms).isEmpty()) {
            loan::setTermsOf(plan, terms);
        }
        std::vector<loan::RateChange> rates;
        if (readTable(rates).isEmpty()) {
            plan.rates = std::move(rates);
        }
        return m_warning(plan, rule);
    });
    if (index >= 0) {
        // The start month is the one chosen in this dialog now, even if it has not been accepted
        // yet, so that a calendar month can be used right after month 1 got its date.
        m_recurringDialog->setRule(m_recurring[static_cast<std::size_t>(index)], start());
    } else {
        m_recurringDialog->setMonths(0, start());
    }
    m_recurringDialog->open();
}

// Fills each control from plan. It is needed before each showing, because the controls and
// m_recurring keep what was changed in a dialog that was then cancelled.
void LoanPlanDialog::setPlan(const QString& propertyName, const loan::Plan& plan)
{
    setWindowTitle(mainwindow::tr("Loan Plan \u2014 %1").arg(propertyName));
    (plan.afterExtra == loan::AfterExtra::LowerPayment ? m_lowerPayment : m_shorterTerm)->setChecked(true);
    // Works without a search, as "none" is entry 0 and each month stands at its own number.
    m_startMonth->setCurrentIndex(plan.start.isValid() ? plan.start.month() : 0);
    m_startYear->setValue(plan.start.isValid() ? plan.start.year() : thisYear());
    m_startYear->setEnabled(plan.start.isValid());
    m_table->setRowCount(0);
    for (const loan::RateChange& change : plan.rates) {
        addRateRow(&change);
    }
    showTerms(plan);
    m_problem->hide();
    m_rates = plan.rates;
    m_recurring = plan.recurring;
    // With no current row, showRecurring begins at the first extra instead of the row chosen in
    // the plan shown before.
    m_recurringTable->setCurrentCell(-1, -1);
    showRecurring();
}

void LoanPlanDialog::showTerms(const loan::Plan& plan)
{
    // Kept whole, because the texts below hold less than the plan: readTerms looks here for the
    // other fields of ranges, fees, statements and the allowance.
    m_shown = plan;
    m_cents->setChecked(plan.rounding == loan::Rounding::Cent);
    m_repaymentRate->setText(plan.repaymentRate ? percentText(*plan.repaymentRate) : QString());
    // In the plan, 0 stands for no fixed rate, which the dialog shows as an empty line.
    m_fixedUntil->setText(plan.fixedUntil > 0 ? QString::number(plan.fixedUntil) : QString());
    m_allowance->setText(plan.allowance ? percentText(plan.allowance->percent) : QString());
    // Without an allowance the list shows the calendar year; the choice counts only when a
    // percentage is typed.
    m_allowanceYear->setCurrentIndex(
        plan.allowance && plan.allowance->year == loan::AllowanceYear::Contract ? 1 : 0);
    m_interestOnly->setText(rangesText(plan.interestOnly));
    m_holidays->setText(rangesText(plan.holidays));
    std::vector<std::pair<int, double>> fees;
    for (const loan::PlanFee& fee : plan.fees) {
        fees.emplace_back(fee.month, fee.amount);
    }
    m_fees->setText(byMonthText(fees));
    std::vector<std::pair<int, double>> statements;
    for (const auto& [month, statement] : plan.statements) {
        statements.emplace_back(month, statement.balance);
    }
    m_statements->setText(byMonthText(statements));
    m_paid->setText(byMonthText({plan.paid.begin(), plan.paid.end()}));
}

// Reads the contract's fields into terms and returns an empty text, or the message for the first
// field that does not read. The fields before that one are then already in terms, so callers pass
// a fresh plan and drop it on failure. Whether the values suit the loan is judged later, by
// checkPlan in accept.
QString LoanPlanDialog::readTerms(loan::Plan& terms) const
{
    terms.rounding = m_cents->isChecked() ? loan::Rounding::Cent : loan::Rounding::Carried;
    double value = 0.0;
    // An empty line leaves terms.repaymentRate unset, which is different from a typed 0.
    if (const QString text = m_repaymentRate->text().trimmed(); !text.isEmpty()) {
        if (!tryCellValue(text, &value)) {
            return mainwindow::tr("The initial repayment \u201c%1\u201d is not a number.").arg(text);
        }
        terms.repaymentRate = value;
    }
    if (const QString text = m_fixedUntil->text().trimmed(); !text.isEmpty()) {
        // A typed 0 is refused, as 0 is how the plan stores that there is no such month; emptying
        // the line is the way to say none.
        if (!readMonthText(text, &terms.fixedUntil) || terms.fixedUntil < 1) {
            return mainwindow::tr("The fixed rate's last month \u201c%1\u201d is not a month from 1 to %2.")
                .arg(text, QLocale().toString(m_termMonths));
        }
    }
    if (const QString text = m_allowance->text().trimmed(); !text.isEmpty()) {
        if (!tryCellValue(text, &value)) {
            return mainwindow::tr("The yearly allowance \u201c%1\u201d is not a number.").arg(text);
        }
        loan::Allowance allowance;
        // Starts from the allowance shown, so what it holds beyond the percentage and the kind of
        // year is kept. An emptied line skips all this and leaves the plan without an allowance.
        if (m_shown.allowance) {
            allowance = *m_shown.allowance;
        }
        allowance.percent = value;
        allowance.year = m_allowanceYear->currentIndex() == 1 ? loan::AllowanceYear::Contract
                                                              : loan::AllowanceYear::Calendar;
        terms.allowance = allowance;
    }
    if (QString wrong = readRangesText(m_interestOnly->text(), mainwindow::tr("Interest-only months"),
                                       m_shown.interestOnly, terms.interestOnly);
        !wrong.isEmpty()) {
        return wrong;
    }
    if (QString wrong = readRangesText(m_holidays->text(), mainwindow::tr("Payment holidays"),
                                       m_shown.holidays, terms.holidays);
        !wrong.isEmpty()) {
        return wrong;
    }
    std::vector<std::pair<int, double>> amounts;
    // Fees may begin at month 0, the paying out; statements and payments below begin at month 1.
    if (QString wrong = readByMonthText(m_fees->text(), mainwindow::tr("Fees"), 0, amounts);
        !wrong.isEmpty()) {
        return wrong;
    }
    for (const auto& [month, amount] : amounts) {
        loan::PlanFee fee{month, amount};
        // The month ties a fee to the one shown before: a new amount keeps the other fields, a new
        // month begins without them.
        for (const loan::PlanFee& old : m_shown.fees) {
            if (old.month == month) {
                fee.otherFields = old.otherFields;
            }
        }
        terms.fees.push_back(std::move(fee));
    }
    // The reader adds to the vector and looks through it for repeated months. Without clearing, a
    // fee and a statement both for month 13 would be reported as a month given twice.
    amounts.clear();
    if (QString wrong = readByMonthText(m_statements->text(), mainwindow::tr("Bank statements"), 1, amounts);
        !wrong.isEmpty()) {
        return wrong;
    }
    for (const auto& [month, amount] : amounts) {
        // A statement kept keeps whether it moves the schedule, and its other fields.
        loan::PlanStatement statement;
        if (const auto old = m_shown.statements.find(month); old != m_shown.statements.end()) {
            statement = old->second;
        }
        statement.balance = amount;
        terms.statements[month] = std::move(statement);
    }
    amounts.clear();
    if (QString wrong = readByMonthText(m_paid->text(), mainwindow::tr("Payments as made"), 1, amounts);
        !wrong.isEmpty()) {
        return wrong;
    }
    // The reader has refused repeated months, so no entry is lost in the map.
    terms.paid = {amounts.begin(), amounts.end()};
    return {};
}

// An invalid date means that no calendar month is chosen. Otherwise it is the first day of the
// month, March 2025 giving 1 March 2025.
QDate LoanPlanDialog::start() const
{
    const int month = m_startMonth->currentIndex();
    return month <= 0 ? QDate() : QDate(m_startYear->value(), month, 1);
}

// Reads the rate table into rates, in the order of months whatever the order of the rows: rows for
// months 61 and 25 come out as 25, 61. On the first row that does not read it returns a message
// and leaves rates as it was.
QString LoanPlanDialog::readTable(std::vector<loan::RateChange>& rates) const
{
    // Sorts the changes by month and shows when a month comes up a second time.
    std::map<int, loan::RateChange> byMonth;
    const QLocale locale;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const auto text = [&](int column) {
            const QTableWidgetItem* item = m_table->item(row, column);
            return item ? item->text().trimmed() : QString();
        };
        const QString place = locale.toString(row + 1);
        bool ok = false;
        // An empty cell fails here too, since toInt reports an empty text as no number; a row just
        // added must be filled in or removed before OK.
        const int month = text(FromMonth).toInt(&ok);
        if (!ok || month < 1 || month > loan::kMaxMonths) {
            return mainwindow::tr("Rate change %1: the month is not a month from 1 to %2.")
                .arg(place, locale.toString(loan::kMaxMonths));
        }
        loan::RateChange change;
        change.fromMonth = month;
        // A row the user added has no such data, and the empty value converts to an empty JSON
        // object.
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
        if (!text(RepaymentRate).isEmpty()) {
            // Unlike the rate and the payment, this has an upper limit as well: 100 is taken,
            // 100.5 is refused.
            if (!tryCellValue(text(RepaymentRate), &value) || value < 0.0 || value > 100.0) {
                return mainwindow::tr("Rate change %1: the repayment rate \u201c%2\u201d is not a percentage "
                                      "from 0 to 100.")
                    .arg(place, text(RepaymentRate));
            }
            change.repaymentRate = value;
        }
        if (const QComboBox* keep = keepOf(row); keep && keep->currentIndex() > 0) {
            // Takes off the 1 for the dash at the top of the list, the reverse of what addRateRow
            // does.
            change.keep = static_cast<loan::KeepOnChange>(keep->currentIndex() - 1);
        }
        // Counts what the row names. A payment of 950.00 with "the end month" chosen gives 2 and
        // is refused; a row with none of the three gives 0 and is taken, with a rate alone.
        if ((change.payment ? 1 : 0) + (change.repaymentRate ? 1 : 0) + (change.keep ? 1 : 0) > 1) {
            return mainwindow::tr(
                       "Rate change %1 names more than one of a payment, a repayment rate and what "
                       "it keeps: it can name one of them.")
                .arg(place);
        }
        if (byMonth.count(month)) {
            return mainwindow::tr("Two rate changes are for month %1: a month has one rate.")
                .arg(locale.toString(month));
        }
        byMonth[month] = change;
    }
    // Reached when each row has read, so the caller's vector is replaced as a whole or not at all.
    rates.clear();
    for (const auto& [month, change] : byMonth) {
        rates.push_back(change);
    }
    return {};
}

// Checks the rate table, the recurring extras, the terms and then the plan as a whole. The first
// refusal shows its message and returns without calling QDialog::accept, so the dialog stays open
// and m_rates and m_terms keep their earlier values.
void LoanPlanDialog::accept()
{
    std::vector<loan::RateChange> rates;
    if (const QString wrong = readTable(rates); !wrong.isEmpty()) {
        m_problem->setText(wrong);
        m_problem->show();
        return;
    }
    // A recurring extra for a calendar month needs the start month.
    for (const loan::RecurringExtra& rule : m_recurring) {
        // An extra was checked when it was entered, but the start month may have been set back to
        // "none" since then.
        if (const QString wrong = recurringRefusal(rule, start()); !wrong.isEmpty()) {
            m_problem->setText(mainwindow::tr("The recurring extra %1 cannot be kept: %2.")
                                   .arg(recurringSummary(rule), wrong));
            m_problem->show();
            return;
        }
    }
    loan::Plan terms;
    if (const QString wrong = readTerms(terms); !wrong.isEmpty()) {
        m_problem->setText(wrong);
        m_problem->show();
        return;
    }
    // The plan as it would be, checked as Expand checks it against the term.
    loan::Plan plan = m_shown;
    plan.start = start();
    plan.rates = rates;
    plan.recurring = m_recurring;
    loan::setTermsOf(plan, terms);
    try {
        loan::checkPlan(plan, m_termMonths, m_termMonths);
    } catch (const Error& error) {
        m_problem->setText(error.message());
        m_problem->show();
        return;
    }
    m_problem->hide();
    // Stored after the last check and before the base class emits accepted, so that a handler of
    // that signal finds the new values.
    m_rates = std::move(rates);
    m_terms = std::move(terms);
    QDialog::accept();
}

loan::AfterExtra LoanPlanDialog::afterExtra() const
{
    // With neither button checked, the answer is the shorter term.
    return m_lowerPayment->isChecked() ? loan::AfterExtra::LowerPayment : loan::AfterExtra::ShorterTerm;
}

// Makes the controls for one recurring extra. LoanPlanDialog uses it too, under another name and
// title. Either setMonths or setRule fills it before it is opened.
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
    m_every = spin("every");
    m_to = spin("toMonth");
    // The two radio buttons share a parent, so Qt lets only one of them be checked. In the form
    // they stand where the labels would, each beside the control it switches on.
    m_byMonths = new QRadioButton(mainwindow::tr("&Every (months):"), this);
    m_byMonths->setObjectName(QStringLiteral("byMonths"));
    m_byCalendar = new QRadioButton(mainwindow::tr("Each year &in:"), this);
    m_byCalendar->setObjectName(QStringLiteral("byCalendar"));
    m_calendarMonth = new QComboBox(this);
    m_calendarMonth->setObjectName(QStringLiteral("calendarMonth"));
    addMonthNames(*m_calendarMonth);
    m_untilRepaid = new QCheckBox(mainwindow::tr("&Until the loan is repaid"), this);
    m_untilRepaid->setObjectName(QStringLiteral("untilRepaid"));
    form->addRow(mainwindow::tr("&Amount:"), m_amount);
    form->addRow(mainwindow::tr("&From month:"), m_from);
    form->addRow(m_byMonths, m_every);
    form->addRow(m_byCalendar, m_calendarMonth);
    form->addRow(mainwindow::tr("&To month:"), m_to);
    form->addRow(QString(), m_untilRepaid);
    layout->addLayout(form);
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("problem"));
    m_problem->setWordWrap(true);
    m_problem->hide();
    layout->addWidget(m_problem);
    layout->addWidget(okCancel(this));
    // The casts give the list one element type, which the different classes of the buttons would
    // not.
    for (QAbstractButton* button :
         {static_cast<QAbstractButton*>(m_byMonths), static_cast<QAbstractButton*>(m_byCalendar),
          static_cast<QAbstractButton*>(m_untilRepaid)}) {
        connect(button, &QAbstractButton::toggled, this, &FillExtraDialog::updateControls);
    }
    // Comes after the connections, so that its toggled signal runs updateControls and the controls
    // start out enabled to match.
    m_byMonths->setChecked(true);
}

void FillExtraDialog::updateControls()
{
    // A calendar month is one of the plan's calendar: there is none without a start month.
    m_byCalendar->setEnabled(m_start.isValid() || m_byCalendar->isChecked());
    m_byCalendar->setToolTip(m_start.isValid() ? QString()
                                               : mainwindow::tr("Choose the calendar month of month 1 in "
                                                                "Loan Plan first"));
    m_every->setEnabled(m_byMonths->isChecked());
    m_calendarMonth->setEnabled(m_byCalendar->isChecked());
    m_to->setEnabled(!m_untilRepaid->isChecked());
}

// Prepares the dialog for a new extra. lastMonth is what the "To month" box offers once the user
// unchecks "until repaid"; LoanPlanDialog passes 0, which becomes 1.
void FillExtraDialog::setMonths(int lastMonth, const QDate& start)
{
    // A warning taken in an earlier use does not count for this one.
    m_warned.reset();
    m_start = start;
    // A new extra must not carry the other fields of one edited before in the same dialog.
    m_otherFields = {};
    m_amount->clear();
    m_from->setValue(1);
    m_every->setValue(1);
    m_byMonths->setChecked(true);
    m_calendarMonth->setCurrentIndex(11); // December, when a yearly extra is chosen
    m_to->setValue(std::max(lastMonth, 1));
    m_untilRepaid->setChecked(true);
    m_problem->hide();
    // Called directly as well, because setting a button to the state it has emits no signal, while
    // the start month may have changed.
    updateControls();
    m_amount->setFocus();
}

// Fills the dialog with an existing extra to edit, and keeps its other fields for rule() to give
// back.
void FillExtraDialog::setRule(const loan::RecurringExtra& rule, const QDate& start)
{
    m_warned.reset();
    m_start = start;
    m_otherFields = rule.otherFields;
    m_amount->setText(loan::Extra::of(rule.amount).text);
    m_from->setValue(rule.from);
    m_every->setValue(rule.every);
    (rule.calendarMonth != 0 ? m_byCalendar : m_byMonths)->setChecked(true);
    // calendarMonth counts from 1 and the list from 0, so June, 6, is entry 5. A rule by interval
    // has 0 there, and the list then offers December.
    m_calendarMonth->setCurrentIndex(rule.calendarMonth != 0 ? rule.calendarMonth - 1 : 11);
    // A rule without an end shows its first month in the box, which is disabled until "until
    // repaid" is unchecked.
    m_to->setValue(rule.to.value_or(rule.from));
    m_untilRepaid->setChecked(!rule.to);
    m_problem->hide();
    updateControls();
    m_amount->setFocus();
}

// The extra as the controls describe it, without its amount: reading that can fail, so accept does
// it. Of the interval and the calendar month only the chosen one is set, and an extra that runs
// until the loan is repaid has no last month.
loan::RecurringExtra FillExtraDialog::rule() const
{
    loan::RecurringExtra rule;
    rule.from = m_from->value();
    if (m_byCalendar->isChecked()) {
        rule.calendarMonth = m_calendarMonth->currentIndex() + 1;
    } else {
        rule.every = m_every->value();
    }
    if (!m_untilRepaid->isChecked()) {
        rule.to = m_to->value();
    }
    rule.otherFields = m_otherFields;
    return rule;
}

void FillExtraDialog::accept()
{
    loan::RecurringExtra chosen = rule();
    const QString amount = m_amount->text().trimmed();
    QString wrong;
    // The amount is read first, so that recurringRefusal judges a complete extra.
    if (!tryCellValue(amount, &chosen.amount)) {
        wrong = notANumberMessage(mainwindow::tr("The amount"), amount);
    } else if (QString refusal = recurringRefusal(chosen, m_start); !refusal.isEmpty()) {
        wrong = mainwindow::tr("This recurring extra cannot be used: %1.").arg(refusal);
    }
    if (!wrong.isEmpty()) {
        m_problem->setText(wrong);
        m_problem->show();
        return;
    }
    // Warned once: a second OK on the same extra takes it.
    if (m_warning && m_warned != chosen) {
        if (const QString warning = m_warning(chosen); !warning.isEmpty()) {
            m_warned = chosen;
            m_problem->setText(mainwindow::tr("%1 Click OK again to take it all the same.").arg(warning));
            m_problem->show();
            return;
        }
    }
    m_warned.reset();
    m_problem->hide();
    // Set before QDialog::accept emits the accepted signal, because LoanPlanDialog fetches the
    // rule through accepted() while handling it.
    m_accepted = std::move(chosen);
    QDialog::accept();
}

// Builds the list of plans and the two actions on it. The actions only emit signals and leave the
// list as it is, so it shows their effect when setPlans is called again.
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
            // Names the plan by its row, which equals its index in the vector last given to
            // setPlans, and the property by its id instead of its name.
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
    // Remembered so that the choice stays in place when the list is filled again. With five plans
    // and the last one deleted, row 4 becomes row 3; after deleting one in the middle, the plan
    // that followed it is chosen.
    const int row = m_plans->currentRow();
    m_plans->clear();
    // A list of a million plans shows its first thousand; the others come as those go.
    constexpr std::size_t kMostShown = 1000;
    // The plans are added from the first on without gaps, which is what makes a row usable as an
    // index; those beyond the limit have no row.
    for (std::size_t i = 0; i < orphans.size() && i < kMostShown; ++i) {
        m_plans->addItem(
            mainwindow::tr("%1 \u2014 %2").arg(orphans[i].property, planSummary(orphans[i].plan)));
    }
    m_properties->clear();
    for (const Target& target : targets) {
        // The id goes along as the entry's data, so two properties with the same name stay apart.
        m_properties->addItem(target.name, QVariant::fromValue(target.id));
    }
    if (m_plans->count() > 0) {
        m_plans->setCurrentRow(std::clamp(row, 0, m_plans->count() - 1));
    }
    // Needed even when the chosen row is the same as before, as the number of properties may have
    // changed.
    updateButtons();
}

void OrphanPlansDialog::updateButtons()
{
    const bool chosen = m_plans->currentRow() >= 0;
    // Giving needs both a chosen plan and at least one property to receive it; deleting needs the
    // plan alone.
    m_give->setEnabled(chosen && m_properties->count() > 0);
    m_delete->setEnabled(chosen);
}

} // namespace quillmere
