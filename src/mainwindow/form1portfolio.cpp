// The portfolio window: every property of the list at once.

#include "common/error.h"

#include "common/gridlayout.h"
#include "document/commands.h"
#include "document/document.h"
#include "grid/grid.h"
#include "loan/portfolio.h"
#include "mainwindow/form1.h"
#include "mainwindow/gridmenu.h"
#include "mainwindow/texts.h"
#include "mainwindow/windowundo.h"
#include "report/portfoliowindow.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QUndoStack>

namespace quillmere {

void Form1::createPortfolioAction()
{
    QAction* portfolio = addCommand("actionPortfolio", mainwindow::tr("Portfolio\u2026"),
                                    {QKeySequence(Qt::CTRL | Qt::Key_F9)});
    portfolio->setToolTip(mainwindow::tr("Every property of the list at a glance, with an extra budget"));
    addToGridMenu(*grdInfo, GridMenuSection::Other, portfolio);
    connect(portfolio, &QAction::triggered, this, &Form1::showPortfolio);
    // Every change of the list or of a plan, typed, pasted, undone or redone,
    // reaches the window.
    connect(m_data, &Document::changed, this, [this] {
        if (m_portfolio) {
            m_portfolio->propertiesChanged();
        }
    });
}

void Form1::showPortfolio()
{
    if (!m_portfolio) {
        m_portfolio = std::make_unique<PortfolioWindow>(*this, *m_exportDialogs, *m_data);
        m_portfolio->setListFile(propertiesFilePath(m_listDir));
        connect(m_portfolio.get(), &PortfolioWindow::failed, this, &Form1::showError);
        connect(m_portfolio.get(), &PortfolioWindow::applyToPlansRequested, this, &Form1::applyToPlans);
        // The portfolio's own Apply to Plans is in the View menu from now on, and its
        // key works here too.
        QAction* apply = m_portfolio->applyToPlansAction();
        m_viewMenu->addSeparator();
        m_viewMenu->addAction(apply);
        addAction(apply);
    }
    m_portfolio->showPortfolio();
}

void Form1::applyToPlans(const std::vector<loan::PlanAddition>& additions)
{
    try {
        m_undo->run(mainwindow::tr("Apply to Plans"), [&] { quillmere::applyToPlans(*m_data, additions); });
    } catch (const Error& error) {
        showError(error.message());
    }
}

} // namespace quillmere
