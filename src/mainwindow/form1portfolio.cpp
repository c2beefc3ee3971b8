// The portfolio window: every property of the list at once.

#include "common/error.h"
#include "common/gridlayout.h"
#include "grid/grid.h"
#include "loan/portfolio.h"
#include "mainwindow/form1.h"
#include "mainwindow/gridcommands.h"
#include "mainwindow/gridmenu.h"
#include "mainwindow/gridundo.h"
#include "mainwindow/propertyplans.h"
#include "report/portfoliowindow.h"

#include <QAction>
#include <QKeySequence>
#include <QUndoStack>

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
    // Every change of the list or of a plan, typed, pasted, undone or redone,
    // reaches the window: the Extra texts on screen are the first property's plan.
    connect(m_undo, &GridUndo::gridChanged, this, [this](Grid* grid) {
        if ((grid == grdInfo || grid == GrdResults) && m_portfolio) {
            m_portfolio->propertiesChanged();
        }
    });
    connect(&m_undo->stack(), &QUndoStack::indexChanged, this, [this] {
        if (m_portfolio) {
            m_portfolio->propertiesChanged();
        }
    });
}

void Form1::showPortfolio()
{
    if (!m_portfolio) {
        m_portfolio = std::make_unique<PortfolioWindow>(*this, *m_exportDialogs,
                                                        [this] { return propertyList(*grdInfo); });
        m_portfolio->setPlansSource([this] {
            std::vector<loan::Plan> plans;
            const WindowState& state = m_undo->state();
            for (int row = kFirstPropertyRow; row < grdInfo->rows(); ++row) {
                plans.push_back(planOf(grdInfo->rowId(row), state, *GrdResults));
            }
            return plans;
        });
        m_portfolio->setListFile(propertiesFilePath(m_listDir));
        connect(m_portfolio.get(), &PortfolioWindow::failed, this, &Form1::showError);
        connect(m_portfolio.get(), &PortfolioWindow::applyToPlansRequested, this, &Form1::applyToPlans);
    }
    m_portfolio->showPortfolio();
}

void Form1::applyToPlans(const std::vector<loan::PlanAddition>& additions)
{
    try {
        m_undo->run(tr("Apply to Plans"), [&] {
            WindowState state = m_undo->state();
            const quint64 first = firstPropertyId(*grdInfo);
            auto plans = std::make_shared<PlanMap>(*state.plans);
            bool firstChanged = false;
            for (const loan::PlanAddition& addition : additions) {
                const int row = kFirstPropertyRow + addition.listIndex;
                if (addition.cents.empty() || row < kFirstPropertyRow || row >= grdInfo->rows()) {
                    continue;
                }
                const quint64 id = grdInfo->rowId(row);
                // The plan with the Extra texts on screen when the schedule is its.
                loan::Plan plan = loan::withBudgetExtras(planOf(id, state, *GrdResults), addition.cents);
                if (plan.isEmpty()) {
                    plans->erase(id);
                } else {
                    (*plans)[id] = std::move(plan);
                }
                firstChanged = firstChanged || id == first;
            }
            state.plans = std::move(plans);
            if (firstChanged) {
                // The schedule's Extra column no longer shows the plan: back to its
                // start, so that Expand shows the plan's extras.
                resetSchedule(*GrdResults, *grdTotals);
                state.schedule = nullptr;
                state.scheduleProperty = 0;
            }
            m_undo->setState(std::move(state));
        });
    } catch (const Error& error) {
        showError(error.message());
    }
    scheduleChanged();
}

} // namespace quillmere
