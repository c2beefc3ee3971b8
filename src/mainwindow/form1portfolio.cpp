// The portfolio window: every property of the list at once.

#include "grid/grid.h"
#include "mainwindow/form1.h"
#include "mainwindow/gridcommands.h"
#include "mainwindow/gridmenu.h"
#include "mainwindow/gridundo.h"
#include "report/portfoliowindow.h"

#include <QAction>
#include <QKeySequence>

namespace quillmere {

void Form1::createPortfolioAction()
{
    auto* portfolio = new QAction(tr("Portfolio\u2026"), this);
    portfolio->setObjectName(QStringLiteral("actionPortfolio"));
    portfolio->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F9));
    portfolio->setShortcutContext(Qt::WindowShortcut);
    addAction(portfolio);
    addToGridMenu(*grdInfo, GridMenuSection::Other, portfolio);
    connect(portfolio, &QAction::triggered, this, &Form1::showPortfolio);
    // Every change of the list, typed, pasted, undone or redone, reaches the window.
    connect(m_undo, &GridUndo::gridChanged, this, [this](Grid* grid) {
        if (grid == grdInfo && m_portfolio) {
            m_portfolio->propertiesChanged();
        }
    });
}

void Form1::showPortfolio()
{
    if (!m_portfolio) {
        m_portfolio = std::make_unique<PortfolioWindow>(*this, *m_exportDialogs,
                                                        [this] { return propertyList(*grdInfo); });
        connect(m_portfolio.get(), &PortfolioWindow::failed, this, &Form1::showError);
    }
    m_portfolio->showPortfolio();
}

} // namespace quillmere
