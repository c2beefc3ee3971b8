// The Compare window: the first property's plan beside its variants.

#include "common/error.h"
#include "document/document.h"
#include "document/variants.h"
#include "grid/grid.h"
#include "mainwindow/form1.h"
#include "mainwindow/gridmenu.h"
#include "mainwindow/texts.h"
#include "mainwindow/windowcommands.h"
#include "mainwindow/windowundo.h"
#include "report/comparewindow.h"
#include "storage/propertiesfile.h"

#include <QAction>
#include <QKeySequence>

namespace quillmere {

// Gives the user the comparison as a command and routes what its window asks for back into this
// one. The command leads to showCompare, which builds the window on first use and is given the
// shared document; changes come back as signals, and the handlers here make them inside
// m_undo->run.
void Form1::createCompareAction()
{
    QAction* compare = addCommand("actionCompare", mainwindow::tr("Compare\u2026"),
                                  {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)});
    compare->setToolTip(mainwindow::tr("The first property's plan beside up to four variants of it"));
    addToGridMenu(*grdInfo, GridMenuSection::Other, compare);
    connect(compare, &QAction::triggered, this, &Form1::showCompare);
}

void Form1::showCompare()
{
    // Built once and then kept, so the connections below are made a single time. The window holds
    // on to the export dialogs set at this moment; a later setExportDialogs does not replace them
    // here.
    if (!m_compare) {
        m_compare = std::make_unique<CompareWindow>(*m_exportDialogs, *m_data);
        m_compare->setListFile(propertiesFilePath(m_listDir));
        connect(m_compare.get(), &CompareWindow::failed, this, &Form1::showError);
        connect(m_compare.get(), &CompareWindow::variantsChanged, this,
                [this](quint64 id, const std::vector<loan::PlanVariant>& variants) {
                    // Caught within the handler, because an exception must not travel out of a
                    // slot through Qt's signal delivery.
                    try {
                        m_undo->run(mainwindow::tr("Change Variants"),
                                    [&] { setVariants(*m_data, id, variants); });
                    } catch (const Error& error) {
                        showError(error.message());
                    }
                });
        // Its changes are the main window's steps: Undo and Redo work from it too.
        m_compare->addAction(m_commands->undo());
        m_compare->addAction(m_commands->redo());
        connect(m_compare.get(), &CompareWindow::useVariantRequested, this, [this](quint64 id, int variant) {
            try {
                // The number arrives as an int and must be zero or more: the cast would turn -1
                // into the largest std::size_t.
                m_undo->run(mainwindow::tr("Use This Variant"),
                            [&] { useVariant(*m_data, id, static_cast<std::size_t>(variant)); });
            } catch (const Error& error) {
                showError(error.message());
            }
        });
    }
    m_compare->showCompare();
}

} // namespace quillmere
