// The commands of cells, the menu bar that holds every command, and About.

#include "common/gridlayout.h"
#include "grid/grid.h"
#include "mainwindow/celleditor.h"
#include "mainwindow/feedback.h"
#include "mainwindow/form1.h"
#include "mainwindow/gridmenu.h"
#include "mainwindow/texts.h"
#include "mainwindow/windowundo.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <initializer_list>

namespace quillmere {

// Builds the commands of cells and the menu bar around single shared actions. The cell actions
// look up the active grid when triggered, editorOf tells which grids can be edited, and
// setActiveGrid greys the actions to match. The grids and m_activeGrid must be set before the
// commands are created, and createMenuBar comes after every action it lists, since it finds them
// by object name.
void Form1::createEditCommands()
{
    // The editor and Delete Contents write through the current cell, as typing
    // does, in one step of the history; the current cell stays where it was.
    const auto writeInto = [this](Grid& grid) {
        // The parameter is itself a reference, so the returned function refers to the caller's
        // grid and stays valid after writeInto has returned, for as long as the grid and the
        // window live.
        return [this, &grid](const QString& step, const QList<CellEditor::CellText>& cells) {
            m_undo->run(step, [&] {
                const int row = grid.row();
                const int col = grid.col();
                for (const CellEditor::CellText& cell : cells) {
                    // setText takes no position, so row and column have to be set before the text
                    // is written.
                    grid.setRow(cell.row);
                    grid.setCol(cell.col);
                    grid.setText(cell.text);
                }
                grid.setRow(row);
                grid.setCol(col);
            });
        };
    };
    // Which cells take typing depends on the column alone, so the row has no name; columns left of
    // Name are refused.
    const auto infoCells = [](int, int col) {
        return col >= InfoCol::Name;
    };
    const auto extraCells = [](int, int col) {
        return col == ResultsCol::Extra;
    };
    m_infoEditor = new CellEditor(*grdInfo, infoCells, writeInto(*grdInfo), this);
    m_resultsEditor = new CellEditor(*GrdResults, extraCells, writeInto(*GrdResults), this);

    // One action each, for the grid the user works in: its keys work while a grid
    // whose menu lists it has the focus, and the menu bar's entry acts on the grid
    // that had the focus last.
    m_cut = addCommand("actionCut", mainwindow::tr("Cut"), QKeySequence::keyBindings(QKeySequence::Cut),
                       Qt::WidgetShortcut);
    m_cut->setToolTip(mainwindow::tr("Copies the selected cells, then empties those that take typing"));
    // m_activeGrid is read when the action fires, not when it is connected, so one connection
    // serves whichever grid is active by then.
    connect(m_cut, &QAction::triggered, this, [this] { cutCells(*m_activeGrid); });
    QAction* copy = addCommand("actionCopy", mainwindow::tr("Copy"),
                               QKeySequence::keyBindings(QKeySequence::Copy), Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, this, [this] { copyCells(*m_activeGrid); });
    m_paste = addCommand("actionPaste", mainwindow::tr("Paste"),
                         QKeySequence::keyBindings(QKeySequence::Paste), Qt::WidgetShortcut);
    connect(m_paste, &QAction::triggered, this, [this] {
        // The same condition by which setActiveGrid greys Paste, kept here too so that the totals
        // are never pasted into.
        if (m_activeGrid != grdTotals) {
            pasteInto(*m_activeGrid);
        }
    });
    m_editCell = addCommand("actionEditCell", mainwindow::tr("Edit Cell"), {QKeySequence(Qt::Key_F2)},
                            Qt::WidgetShortcut);
    connect(m_editCell, &QAction::triggered, this, [this] {
        if (CellEditor* editor = editorOf(*m_activeGrid)) {
            editor->open();
        }
    });
    m_deleteContents = addCommand("actionDeleteContents", mainwindow::tr("Delete Contents"),
                                  {QKeySequence(Qt::Key_Delete)}, Qt::WidgetShortcut);
    connect(m_deleteContents, &QAction::triggered, this, [this] {
        // No undo step is opened here: the editor writes through the function from writeInto,
        // which runs its own. The totals have no editor, so nothing happens for them.
        if (CellEditor* editor = editorOf(*m_activeGrid)) {
            editor->emptySelected();
        }
    });
    for (Grid* grid : {grdInfo, GrdResults}) {
        for (QAction* action : {m_cut, copy, m_paste, m_editCell, m_deleteContents}) {
            addToGridMenu(*grid, GridMenuSection::Clipboard, action);
        }
    }
    // The totals can only be read, so of the cell commands they get just Copy.
    addToGridMenu(*grdTotals, GridMenuSection::Clipboard, copy);

    QAction* copySchedule = addCommand("actionCopySchedule", mainwindow::tr("Copy Schedule"));
    copySchedule->setToolTip(mainwindow::tr("The whole schedule with its totals, for a spreadsheet"));
    connect(copySchedule, &QAction::triggered, this, &Form1::copySchedule);
    addToGridMenu(*GrdResults, GridMenuSection::Clipboard, copySchedule);
    addToGridMenu(*grdTotals, GridMenuSection::Clipboard, copySchedule);

    // Sets the grid that is already active once more, for the sake of the enabled states: the
    // actions are new and have not been matched to it yet. It has to follow the creation of both
    // editors, as a null editor would grey Cut, Edit Cell and Delete Contents.
    setActiveGrid(m_activeGrid);
}

// Compares addresses, so only the window's own two grids are recognised. Callers take a null
// result to mean that the grid cannot be edited.
CellEditor* Form1::editorOf(const Grid& grid) const
{
    if (&grid == grdInfo) {
        return m_infoEditor;
    }
    return &grid == GrdResults ? m_resultsEditor : nullptr;
}

// The grid must not be null, and the four actions must exist. With GrdResults all four are
// enabled; with grdTotals all four are greyed, while Copy, which is not touched here, stays as it
// was.
void Form1::setActiveGrid(Grid* grid)
{
    m_activeGrid = grid;
    const bool editable = editorOf(*grid) != nullptr;
    for (QAction* action : {m_cut, m_editCell, m_deleteContents}) {
        action->setEnabled(editable);
    }
    m_paste->setEnabled(grid != grdTotals);
}

void Form1::cutCells(Grid& grid)
{
    CellEditor* editor = editorOf(grid);
    // Checked before the copy, so that Cut on the totals leaves the clipboard alone too.
    if (!editor) {
        return;
    }
    // The copy has to come first, as the cells are empty afterwards; it changes no data and so
    // stays outside the undo step.
    copyCells(grid);
    // The outer run gives the step the name Cut; the editor's own write then takes place inside
    // it.
    m_undo->run(mainwindow::tr("Cut"), [editor] { editor->emptySelected(); });
}

void Form1::createMenuBar()
{
    // Each entry is the window's own action, by its name; nullptr is a line.
    const auto addMenu = [this](const char* name, const QString& title,
                                std::initializer_list<const char*> actions) {
        QMenu* menu = m_menuBar->addMenu(title);
        menu->setObjectName(QLatin1String(name));
        // There is no status bar: what an entry does shows as its tooltip.
        menu->setToolTipsVisible(true);
        for (const char* action : actions) {
            if (!action) {
                menu->addSeparator();
                continue;
            }
            // Only direct children are searched, so an action of the same name deeper in a child
            // widget cannot be picked up. Names must match exactly; the assertion reports a
            // mistyped one in debug builds only.
            auto* command = findChild<QAction*>(QLatin1String(action), Qt::FindDirectChildrenOnly);
            Q_ASSERT(command);
            menu->addAction(command);
        }
        return menu;
    };
    // The titles' letters are free of the buttons' (Alt+C, E, H, L and S).
    addMenu("menuFile", mainwindow::tr("&File"),
            {"actionSave", nullptr, "actionExportCsv", "actionExportPdf", nullptr, "actionPrint",
             "actionPrintPreview", nullptr, "actionQuit"});
    // Alt+E belongs to a button, so this menu answers to Alt+D. For the same reason Property uses
    // R, Loan O and Help P, and the six menu letters differ from one another as well.
    addMenu("menuEdit", mainwindow::tr("E&dit"),
            {"actionUndo", "actionRedo", nullptr, "actionCut", "actionCopy", "actionPaste", "actionEditCell",
             "actionDeleteContents", nullptr, "actionCopySchedule"});
    addMenu("menuProperty", mainwindow::tr("P&roperty"),
            {"actionNewProperty", "actionDeleteProperty", nullptr, "actionMoveUp", "actionMoveDown",
             "actionMoveToTop", nullptr, "actionPlansWithoutProperty"});
    addMenu("menuLoan", mainwindow::tr("L&oan"),
            {"actionCalculatePayment", "actionExpand", "actionClear", nullptr, "actionLoanPlan",
             "actionFillExtra", "actionClearExtras", nullptr, "actionBankSaysOwed", "actionPaidThisMonth"});
    m_viewMenu =
        addMenu("menuView", mainwindow::tr("&View"), {"actionOverview", "actionPortfolio", "actionCompare"});
    addMenu("menuHelp", mainwindow::tr("Hel&p"), {"actionHelp", nullptr, "actionAbout", "actionAboutQt"});
}

void Form1::showAbout()
{
    // Both values go into one arg call, which fills the two markers in a single pass, so a percent
    // sign inside the first value is not taken for a marker. QUILLMERE_VERSION must expand to a
    // string literal, because QStringLiteral needs one at compile time.
    m_feedback.about(this, mainwindow::tr("Quillmere %1\n\n"
                                          "Works out the repayments of the annuity loans of the properties "
                                          "you finance.\n\n"
                                          "Free software under the GNU General Public License, version 3 or "
                                          "(at your option) any later version (GPL-3.0-or-later), with no "
                                          "warranty.\n\n"
                                          "Built with Qt %2.")
                               .arg(QStringLiteral(QUILLMERE_VERSION), QString::fromLatin1(qVersion())));
}

} // namespace quillmere
