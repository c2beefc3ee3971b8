// The commands of the first property's repayment plan: Loan Plan…, Fill Extra…
// and Clear Extras.

#include "common/error.h"
#include "common/gridlayout.h"
#include "document/commands.h"
#include "document/document.h"
#include "grid/grid.h"
#include "mainwindow/form1.h"
#include "mainwindow/gridmenu.h"
#include "mainwindow/plandialogs.h"
#include "mainwindow/windowundo.h"

#include <QAction>
#include <QLineEdit>
#include <QSpinBox>

namespace quillmere {

namespace {

// Runs a command; its error is told in a message.
template <typename Command>
void tryCommand(const std::function<void(const QString&)>& tell, Command&& command)
{
    try {
        command();
    } catch (const Error& error) {
        tell(error.message());
    }
}

} // namespace

void Form1::createPlanActions()
{
    const auto command = [this](const char* name, const QString& text, const QKeySequence& shortcut) {
        auto* action = new QAction(text, this);
        action->setObjectName(QLatin1String(name));
        if (!shortcut.isEmpty()) {
            action->setShortcut(shortcut);
            action->setShortcutContext(Qt::WindowShortcut);
        }
        addAction(action);
        return action;
    };
    QAction* loanPlan =
        command("actionLoanPlan", tr("Loan Plan\u2026"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
    connect(loanPlan, &QAction::triggered, this, &Form1::showLoanPlan);
    addToGridMenu(*grdInfo, GridMenuSection::Other, loanPlan);
    QAction* fill =
        command("actionFillExtra", tr("Fill Extra\u2026"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    connect(fill, &QAction::triggered, this, &Form1::showFillExtra);
    QAction* clear = command("actionClearExtras", tr("Clear Extras"), {});
    connect(clear, &QAction::triggered, this, &Form1::clearExtrasOnScreen);
    addToGridMenu(*GrdResults, GridMenuSection::Other, fill);
    addToGridMenu(*GrdResults, GridMenuSection::Other, clear);
    addToGridMenu(*GrdResults, GridMenuSection::Other, loanPlan);
}

void Form1::showLoanPlan()
{
    const quint64 id = m_data->firstId();
    if (id == 0) {
        showError(tr("The property list is empty: a plan belongs to its first property, and there is none."));
        return;
    }
    if (!m_loanPlanDialog) {
        m_loanPlanDialog = new LoanPlanDialog(this);
        connect(m_loanPlanDialog, &QDialog::accepted, this, [this] {
            setPlanChoices(m_loanPlanDialog->afterExtra(), m_loanPlanDialog->start(),
                           m_loanPlanDialog->rates());
        });
    }
    m_loanPlanDialog->setPlan(grdInfo->textMatrix(kFirstPropertyRow, InfoCol::Name).trimmed(),
                              m_data->planOf(id));
    m_loanPlanDialog->open();
}

void Form1::setPlanChoices(loan::AfterExtra afterExtra, const QDate& start,
                           const std::vector<loan::RateChange>& rates)
{
    tryCommand([this](const QString& text) { showError(text); },
               [&] {
                   m_undo->run(tr("Loan Plan"),
                               [&] { quillmere::setPlanChoices(*m_data, afterExtra, start, rates); });
               });
}

void Form1::showFillExtra()
{
    if (!m_fillExtraDialog) {
        m_fillExtraDialog = new FillExtraDialog(this);
        connect(m_fillExtraDialog, &QDialog::accepted, this, [this] {
            fillExtra(m_fillExtraDialog->amount()->text(), m_fillExtraDialog->fromMonth()->value(),
                      m_fillExtraDialog->toMonth()->value(), m_fillExtraDialog->every()->value());
        });
    }
    m_fillExtraDialog->setMonths(GrdResults->rows() - 1);
    m_fillExtraDialog->open();
}

void Form1::fillExtra(const QString& amount, int from, int to, int every)
{
    tryCommand([this](const QString& text) { showError(text); },
               [&] { m_undo->run(tr("Fill Extra"), [&] { fillExtras(*m_data, amount, from, to, every); }); });
}

void Form1::clearExtrasOnScreen()
{
    tryCommand([this](const QString& text) { showError(text); },
               [&] { m_undo->run(tr("Clear Extras"), [&] { clearExtras(*m_data); }); });
}

} // namespace quillmere
