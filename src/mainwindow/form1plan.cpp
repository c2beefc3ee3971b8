// The commands of the first property's repayment plan: Loan Plan…, Fill Extra…
// (which makes a recurring extra) and Clear Extras (one-off and recurring).

#include "common/cellvalue.h"
#include "common/error.h"

#include "common/gridlayout.h"
#include "document/commands.h"
#include "document/document.h"
#include "grid/grid.h"
#include "loan/loancommands.h"
#include "mainwindow/form1.h"
#include "mainwindow/gridmenu.h"
#include "mainwindow/plandialogs.h"
#include "mainwindow/texts.h"
#include "mainwindow/windowundo.h"

#include <QAction>
#include <QInputDialog>
#include <QLocale>

#include <QLineEdit>
#include <QSpinBox>
#include <algorithm>

namespace quillmere {

namespace {

// Runs a command; its error is told in a message.
template <typename Command>
void tryCommand(const std::function<void(const QString&)>& tell, Command&& command)
{
    // Only errors of the Error family stop here; any other exception passes on to the caller. The
    // command is called inside the try, so a throw leaves the rest of it undone and the text goes
    // to tell.
    try {
        command();
    } catch (const Error& error) {
        tell(error.message());
    }
}

} // namespace

// The grids and m_data must exist before this runs, because it adds to the grids' menus, connects
// to the document and reads its orphans at once. The same loanPlan action goes into both menus, so
// its state, text and shortcut are shared by them.
void Form1::createPlanActions()
{
    QAction* loanPlan = addCommand("actionLoanPlan", mainwindow::tr("Loan Plan\u2026"),
                                   {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L)});
    loanPlan->setToolTip(
        mainwindow::tr("The first property's plan: its start month, its rate changes, and whether "
                       "an extra repayment shortens the term or lowers the payment"));
    connect(loanPlan, &QAction::triggered, this, &Form1::showLoanPlan);
    addToGridMenu(*grdInfo, GridMenuSection::Other, loanPlan);
    QAction* fill = addCommand("actionFillExtra", mainwindow::tr("Fill Extra\u2026"),
                               {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)});
    fill->setToolTip(mainwindow::tr("Adds one extra repayment to a range of months"));
    connect(fill, &QAction::triggered, this, &Form1::showFillExtra);
    QAction* clear = addCommand("actionClearExtras", mainwindow::tr("Clear Extras"));
    clear->setToolTip(mainwindow::tr("Removes every extra repayment of the first property's plan"));
    connect(clear, &QAction::triggered, this, &Form1::clearExtrasOnScreen);
    addToGridMenu(*GrdResults, GridMenuSection::Other, fill);
    addToGridMenu(*GrdResults, GridMenuSection::Other, clear);
    addToGridMenu(*GrdResults, GridMenuSection::Other, loanPlan);
    QAction* statement = addCommand("actionBankSaysOwed", mainwindow::tr("Bank Says Owed\u2026"));
    statement->setToolTip(mainwindow::tr("What the bank's statement says is owed after this row's month: "
                                         "the months after it start from that figure"));
    connect(statement, &QAction::triggered, this, &Form1::askStatement);
    QAction* paid = addCommand("actionPaidThisMonth", mainwindow::tr("Paid This Month\u2026"));
    paid->setToolTip(mainwindow::tr("What was paid in this row's month, where it differed from the payment"));
    connect(paid, &QAction::triggered, this, &Form1::askPaidAsMade);
    addToGridMenu(*GrdResults, GridMenuSection::Other, statement);
    addToGridMenu(*GrdResults, GridMenuSection::Other, paid);

    QAction* orphans =
        addCommand("actionPlansWithoutProperty", mainwindow::tr("Plans Without a Property\u2026"));
    orphans->setToolTip(
        mainwindow::tr("The plans of plans.json whose property is not in the list: give each to a "
                       "property or delete it"));
    connect(orphans, &QAction::triggered, this, &Form1::showOrphanPlans);
    addToGridMenu(*grdInfo, GridMenuSection::Other, orphans);
    // Keeps the command's enabled state and an open dialog in step with the document. A hidden
    // dialog is left alone, since showOrphanPlans would open it.
    const auto updateOrphans = [this, orphans] {
        orphans->setEnabled(!m_data->orphans().empty());
        if (m_orphanPlansDialog && m_orphanPlansDialog->isVisible()) {
            showOrphanPlans();
        }
    };
    connect(m_data, &Document::orphansChanged, this, updateOrphans);
    // A changed plan matters too: a property that gains a plan must leave the list of targets, and
    // one whose plan becomes empty must join it, even when the orphans stay the same.
    connect(m_data, &Document::planChanged, this, updateOrphans);
    // Sets the first enabled state, before either signal has come.
    updateOrphans();
}

// Serves both the menu command and the refresh from createPlanActions: the dialog is built and
// connected once, but its plans and targets are gathered anew on each call.
void Form1::showOrphanPlans()
{
    if (!m_orphanPlansDialog) {
        m_orphanPlansDialog = new OrphanPlansDialog(this);
        connect(m_orphanPlansDialog, &OrphanPlansDialog::give, this, [this](int orphan, quint64 id) {
            m_undo->run(mainwindow::tr("Give Plan"), [&] { giveOrphanPlan(*m_data, orphan, id); });
        });
        connect(m_orphanPlansDialog, &OrphanPlansDialog::deleteAt, this, [this](int orphan) {
            m_undo->run(mainwindow::tr("Delete Plan"), [&] { deleteOrphanPlan(*m_data, orphan); });
        });
    }
    // The properties a plan can go to: those without a plan of their own.
    std::vector<OrphanPlansDialog::Target> targets;
    for (int i = 0; i < m_data->propertyCount(); ++i) {
        const quint64 id = m_data->idOf(i);
        if (m_data->planOf(id).isEmpty()) {
            targets.push_back({m_data->properties()[i].name().toString(), id});
        }
    }
    m_orphanPlansDialog->setPlans(m_data->orphans(), targets);
    // A dialog already on screen has just been refilled and needs no second open.
    if (!m_orphanPlansDialog->isVisible()) {
        m_orphanPlansDialog->open();
    }
}

// Shared by askStatement and askPaidAsMade. It returns as soon as the dialog is open; apply runs
// later, on acceptance, with the month and either the amount or nullopt for an emptied field.
void Form1::askMonthAmount(const QString& title, const QString& label, const QString& shown,
                           const std::function<void(int, std::optional<double>)>& apply)
{
    // Row 0 is the header, so the row number is the month number: with 361 rows, months 1 to 360
    // pass the test below.
    const int month = GrdResults->row();
    if (m_data->firstId() == 0 || month < 1 || month >= GrdResults->rows()) {
        showError(mainwindow::tr("Expand the schedule first, then choose the row of the month."));
        return;
    }
    if (!m_monthAmountDialog) {
        m_monthAmountDialog = new QInputDialog(this);
        m_monthAmountDialog->setObjectName(QStringLiteral("monthAmountDialog"));
        m_monthAmountDialog->setInputMode(QInputDialog::TextInput);
    }
    QInputDialog& dialog = *m_monthAmountDialog;
    // The dialog is reused, so the accepted handler of the previous call must go first. Otherwise
    // one OK would also run the earlier apply, with its earlier month.
    dialog.disconnect(this);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label.arg(QLocale().toString(month)));
    dialog.setTextValue(shown);
    // The month and apply are captured by value because this method has returned by the time the
    // user answers. The month stays the one named in the label, even if the grid's current row has
    // changed since.
    connect(&dialog, &QDialog::accepted, this, [this, month, apply] {
        const QString text = m_monthAmountDialog->textValue().trimmed();
        std::optional<double> amount;
        // Blank text is a valid answer and leaves amount as nullopt, while text that does not read
        // as an amount is told and apply is not called.
        if (!text.isEmpty()) {
            amount = loan::Extra::typed(text).value;
            if (!amount) {
                showError(mainwindow::tr("\u201c%1\u201d is not an amount.").arg(text));
                return;
            }
        }
        tryCommand([this](const QString& message) { showError(message); }, [&] { apply(month, amount); });
    });
    dialog.open();
}

void Form1::askStatement()
{
    const loan::Plan& plan = m_data->planOf(m_data->firstId());
    // A row without a statement, the header included, is simply not found and gives an empty
    // field; askMonthAmount then decides whether the row is a month at all.
    const auto found = plan.statements.find(GrdResults->row());
    askMonthAmount(mainwindow::tr("Bank Says Owed"),
                   mainwindow::tr("What the bank says is owed after month %1 (empty: no statement):"),
                   found == plan.statements.end() ? QString() : FormatAmount(found->second.balance),
                   [this](int month, std::optional<double> balance) {
                       m_undo->run(mainwindow::tr("Bank Says Owed"),
                                   [&] { setStatement(*m_data, month, balance); });
                   });
}

void Form1::askPaidAsMade()
{
    const loan::Plan& plan = m_data->planOf(m_data->firstId());
    const int row = GrdResults->row();
    const auto found = plan.paid.find(row);
    // The text offered is the amount already entered for the month, else the payment shown in that
    // row, else nothing. The row is tested here as well because the cell is read before
    // askMonthAmount makes its own check.
    askMonthAmount(mainwindow::tr("Paid This Month"),
                   mainwindow::tr("What was paid in month %1 (empty: the payment as planned):"),
                   found != plan.paid.end()               ? FormatAmount(found->second)
                   : row >= 1 && row < GrdResults->rows() ? GrdResults->textMatrix(row, ResultsCol::Payment)
                                                          : QString(),
                   [this](int month, std::optional<double> amount) {
                       m_undo->run(mainwindow::tr("Paid This Month"),
                                   [&] { setPaidAsMade(*m_data, month, amount); });
                   });
}

// The dialog and its connections are made once, and the plan and term are set again at every
// opening, so it starts from the document and not from what was last typed.
void Form1::showLoanPlan()
{
    const quint64 id = m_data->firstId();
    if (id == 0) {
        showError(mainwindow::tr(
            "The property list is empty: a plan belongs to its first property, and there is none."));
        return;
    }
    if (!m_loanPlanDialog) {
        m_loanPlanDialog = new LoanPlanDialog(this);
        m_loanPlanDialog->setWarning([this](const loan::Plan& plan, const loan::RecurringExtra& added) {
            return allowanceWarning(*m_data, plan, added);
        });
        connect(m_loanPlanDialog, &QDialog::accepted, this, [this] {
            const LoanPlanDialog& plan = *m_loanPlanDialog;
            tryCommand([this](const QString& text) { showError(text); },
                       [&] {
                           // Choices and terms are set within one run, as a single Loan Plan step.
                           // If setting the choices throws, the terms are not touched and the
                           // message is shown.
                           m_undo->run(mainwindow::tr("Loan Plan"), [&] {
                               // The qualifier is needed: inside Form1 the plain name finds the
                               // member setPlanChoices, which takes fewer arguments, and hides the
                               // function of the namespace.
                               quillmere::setPlanChoices(*m_data, plan.afterExtra(), plan.start(),
                                                         plan.rates(), plan.recurring());
                               setPlanTerms(*m_data, plan.terms());
                           });
                       });
        });
    }
    m_loanPlanDialog->setPlan(grdInfo->textMatrix(kFirstPropertyRow, InfoCol::Name).trimmed(),
                              m_data->planOf(id));
    // The contract's months lie within the first property's term, when it reads.
    int term = loan::kMaxMonths;
    try {
        // A term that reads as 0 is raised to 1, so the dialog has at least one month to work
        // with. When reading throws, term keeps kMaxMonths.
        term = std::max(loan::termMonths(firstProperty(*m_data)), 1);
    } catch (const Error&) {
        // the term does not read: Expand says why; the months are checked against the longest schedule
    }
    m_loanPlanDialog->setTermMonths(term);
    m_loanPlanDialog->open();
}

// Sets the choices without the dialog, and without passing recurring extras or terms. The call
// inside is qualified so that it reaches the namespace's function and not this member.
void Form1::setPlanChoices(loan::AfterExtra afterExtra, const QDate& start,
                           const std::vector<loan::RateChange>& rates)
{
    tryCommand([this](const QString& text) { showError(text); },
               [&] {
                   m_undo->run(mainwindow::tr("Loan Plan"),
                               [&] { quillmere::setPlanChoices(*m_data, afterExtra, start, rates); });
               });
}

void Form1::showFillExtra()
{
    if (!m_fillExtraDialog) {
        m_fillExtraDialog = new FillExtraDialog(this);
        m_fillExtraDialog->setWarning(
            [this](const loan::RecurringExtra& added) { return allowanceWarning(*m_data, added); });
        // The connection uses QDialog's accepted signal, whereas the call on the dialog inside the
        // handler returns the recurring extra that was entered.
        connect(m_fillExtraDialog, &QDialog::accepted, this,
                [this] { fillExtra(m_fillExtraDialog->amount()->text(), m_fillExtraDialog->accepted()); });
    }
    // The header row is not a month, so 361 rows give 360 months. This is set at each opening
    // because the schedule's length and the plan's start may have changed.
    m_fillExtraDialog->setMonths(GrdResults->rows() - 1, m_data->planOf(m_data->firstId()).start);
    m_fillExtraDialog->open();
}

// The amount stays text up to fillExtras; an Error thrown there reaches the user through
// showError.
void Form1::fillExtra(const QString& amount, const loan::RecurringExtra& months)
{
    tryCommand(
        [this](const QString& text) { showError(text); },
        [&] { m_undo->run(mainwindow::tr("Fill Extra"), [&] { fillExtras(*m_data, amount, months); }); });
}

void Form1::clearExtrasOnScreen()
{
    tryCommand([this](const QString& text) { showError(text); },
               [&] { m_undo->run(mainwindow::tr("Clear Extras"), [&] { clearExtras(*m_data); }); });
}

} // namespace quillmere
