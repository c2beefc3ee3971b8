#include "grid/grid.h"

#include "common/celltable.h"
#include "common/error.h"
#include "common/units.h"
#include "grid/plaintable.h"
#include "grid/texts.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>

namespace quillmere {

namespace {

class OwnChange {
public:
    explicit OwnChange(bool& flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~OwnChange() { m_flag = m_old; }
    OwnChange(const OwnChange&) = delete;
    OwnChange& operator=(const OwnChange&) = delete;

private:
    bool& m_flag;
    bool m_old;
};

// The pieces of a text cut at its tab characters, for the first cols columns.
QStringList tabbedTexts(const QString& text, int cols)
{
    QStringList cells;
    qsizetype from = 0;
    while (cells.size() < cols) {
        const qsizetype tab = text.indexOf(u'\t', from);
        cells.append(text.sliced(from, (tab < 0 ? text.size() : tab) - from));
        if (tab < 0) {
            break;
        }
        from = tab + 1;
    }
    return cells;
}

// Draws the marks a table gives its cells: a text that comes from elsewhere (a
// recurring extra's amount) in italics, one the figures did not take in full
// greyed.
class MarkedCells final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const int marks = index.data(CellTable::MarkRole).toInt();
        if (marks & CellTable::Derived) {
            option->font.setItalic(true);
        }
        if (marks & CellTable::NotApplied) {
            const QColor grey = option->palette.color(QPalette::Disabled, QPalette::Text);
            option->palette.setColor(QPalette::Active, QPalette::Text, grey);
            option->palette.setColor(QPalette::Inactive, QPalette::Text, grey);
        }
    }
};

} // namespace

Grid::Grid(QWidget* parent) : Grid(nullptr, parent) {}

Grid::Grid(CellTable& table, QWidget* parent) : Grid(&table, parent) {}

Grid::Grid(CellTable* table, QWidget* parent)
    : QTableView(parent), m_ownTable(new PlainTable(this)), m_table(table ? table : m_ownTable)
{
    setEditTriggers(NoEditTriggers);
    // A rectangle of data cells, as spreadsheets select them, for Copy.
    setSelectionMode(ContiguousSelection);
    setSelectionBehavior(SelectItems);
    setSortingEnabled(false);
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    setAttribute(Qt::WA_InputMethodEnabled, true);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    // Headers of fixed sizes: a header that measures its contents would re-measure
    // on every write.
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        header->setSectionResizeMode(QHeaderView::Fixed);
        header->setSectionsClickable(false);
        header->setSectionsMovable(false);
        header->setHighlightSections(false);
        header->setMinimumSectionSize(1);
    }
    horizontalHeader()->setDefaultSectionSize(twipsToPixels(kDefaultColWidthTwips));
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setItemDelegate(new MarkedCells(this));
    followTable();
    applyRowHeight();
    horizontalHeader()->viewport()->installEventFilter(this);
}

Grid::~Grid()
{
    for (const QMetaObject::Connection& connection : m_tableConnections) {
        disconnect(connection);
    }
}

void Grid::setTable(CellTable* table)
{
    CellTable* shown = table ? table : m_ownTable;
    if (shown == m_table) {
        return;
    }
    for (const QMetaObject::Connection& connection : m_tableConnections) {
        disconnect(connection);
    }
    m_tableConnections.clear();
    m_table = shown;
    followTable();
    clampCurrent();
    syncCurrent();
}

void Grid::followTable()
{
    // While the table changes its rows, the view moves its current index on its
    // own (off a row about to go, before the row goes); those moves are not the
    // user's. Connected before the view's own, so the grid knows of the change
    // before the view moves anything.
    const auto before = [this] {
        ++m_tableChanging;
    };
    for (auto signal :
         {&QAbstractItemModel::rowsAboutToBeInserted, &QAbstractItemModel::rowsAboutToBeRemoved}) {
        m_tableConnections.append(connect(m_table, signal, this, before));
    }
    m_tableConnections.append(connect(m_table, &QAbstractItemModel::rowsAboutToBeMoved, this, before));
    m_tableConnections.append(connect(m_table, &QAbstractItemModel::modelAboutToBeReset, this, before));
    {
        OwnChange own(m_applyingOwnChange);
        setModel(m_table);
    }
    // Afterwards the current cell stays where it was as far as the rows allow.
    // Connected after the view's own, so the view has settled when they run.
    const auto after = [this] {
        m_tableChanging = std::max(m_tableChanging - 1, 0);
        afterTableChange();
    };
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
        m_tableConnections.append(connect(m_table, signal, this, after));
    }
    m_tableConnections.append(connect(m_table, &QAbstractItemModel::rowsMoved, this, after));
    m_tableConnections.append(connect(m_table, &QAbstractItemModel::modelReset, this, [this] {
        m_tableChanging = std::max(m_tableChanging - 1, 0);
        applyHeaderVisibility();
        applyColWidths();
        afterTableChange();
    }));
    applyHeaderVisibility();
    applyColWidths();
}

void Grid::afterTableChange()
{
    if (m_tableChanging > 0) {
        return;
    }
    clampCurrent();
    syncCurrent();
}

int Grid::rows() const
{
    return m_table->rows();
}

void Grid::setRows(int rows)
{
    if (rows < 0) {
        throw GridRangeError(grid::tr("A grid cannot have %1 rows.").arg(rows));
    }
    const int now = this->rows();
    if (rows > now) {
        if (!m_table->insertTextRows(now, QList<QStringList>(rows - now))) {
            refuse("add rows to");
        }
    } else if (rows < now && !m_table->removeTextRows(rows, now - rows)) {
        refuse("remove rows of");
    }
}

int Grid::cols() const
{
    return m_table->cols();
}

void Grid::setCols(int cols)
{
    if (cols < 0) {
        throw GridRangeError(grid::tr("A grid cannot have %1 columns.").arg(cols));
    }
    if (!m_table->setColumnCount(cols)) {
        throw GridRangeError(grid::tr("The %1 grid cannot have %2 columns.").arg(objectName()).arg(cols));
    }
    m_colWidths.resize(static_cast<std::size_t>(cols), -1);
    applyColWidths();
    clampCurrent();
    syncCurrent();
}

int Grid::row() const
{
    return m_row;
}

void Grid::setRow(int row)
{
    checkRow(row, "select");
    if (row == m_row) {
        return;
    }
    m_row = row;
    syncCurrent();
}

int Grid::col() const
{
    return m_col;
}

void Grid::setCol(int col)
{
    checkCol(col, "select");
    if (col == m_col) {
        return;
    }
    m_col = col;
    syncCurrent();
}

QString Grid::text() const
{
    checkRow(m_row, "read");
    checkCol(m_col, "read");
    return m_table->text(m_row, m_col);
}

void Grid::setText(const QString& text)
{
    checkRow(m_row, "write");
    checkCol(m_col, "write");
    m_table->setTexts(m_row, m_col, 1, {&text, 1});
}

QString Grid::textMatrix(int row, int col) const
{
    checkRow(row, "read");
    checkCol(col, "read");
    return m_table->text(row, col);
}

quint64 Grid::rowId(int row) const
{
    checkRow(row, "identify");
    return m_table->rowId(row);
}

int Grid::rowOfId(quint64 id) const
{
    return m_table->rowOfId(id);
}

void Grid::addItem(const QString& text)
{
    if (!m_table->insertTextRows(rows(), {tabbedTexts(text, cols())})) {
        refuse("add a row to");
    }
}

void Grid::addRows(const QList<QStringList>& rows)
{
    if (!m_table->insertTextRows(this->rows(), rows)) {
        refuse("add rows to");
    }
}

void Grid::setCells(int row, int col, int width, std::span<const QString> texts)
{
    if (width <= 0 || texts.empty()) {
        return;
    }
    const int count = static_cast<int>(texts.size() / static_cast<std::size_t>(width));
    checkRow(row, "write");
    checkRow(row + count - 1, "write");
    checkCol(col, "write");
    checkCol(col + width - 1, "write");
    m_table->setTexts(row, col, width, texts);
}

void Grid::setCurrentCell(int row, int col)
{
    checkRow(row, "select");
    checkCol(col, "select");
    if (row == m_row && col == m_col) {
        return;
    }
    m_row = row;
    m_col = col;
    syncCurrent();
}

int Grid::firstVisibleRow() const
{
    return std::max(rowAt(0), 0) + m_table->fixedRows();
}

void Grid::setFirstVisibleRow(int row)
{
    // Rows just put in reach the scroll bar with the view's next layout: it is done now.
    executeDelayedItemsLayout();
    const int items = m_table->rowCount();
    if (items == 0) {
        return;
    }
    const int item = std::clamp(row - m_table->fixedRows(), 0, items - 1);
    scrollTo(m_table->index(item, std::max(columnAt(0), 0)), PositionAtTop);
}

void Grid::removeItem(int row)
{
    removeItems(row, 1);
}

void Grid::removeItems(int row, int count)
{
    if (count <= 0) {
        return;
    }
    checkRow(row, "remove");
    checkRow(row + count - 1, "remove");
    if (!m_table->removeTextRows(row, count)) {
        refuse("remove rows of");
    }
}

void Grid::moveItem(int from, int to)
{
    checkRow(from, "move");
    checkRow(to, "move to");
    if (from == to) {
        return;
    }
    if (!m_table->moveTextRow(from, to)) {
        refuse("move rows of");
    }
}

void Grid::setColWidth(int col, int twips)
{
    checkCol(col, "size");
    // A table given, or one that took on columns of its own, can have more
    // columns than the grid was ever given.
    const auto at = static_cast<std::size_t>(col);
    if (at >= m_colWidths.size()) {
        m_colWidths.resize(at + 1, -1);
    }
    m_colWidths[at] = std::max(twips, 0);
    applyColWidths();
}

int Grid::colWidth(int col) const
{
    checkCol(col, "measure");
    const auto at = static_cast<std::size_t>(col);
    const int twips = at < m_colWidths.size() ? m_colWidths[at] : -1;
    return twips < 0 ? kDefaultColWidthTwips : twips;
}

int Grid::fixedRows() const
{
    return m_table->fixedRows();
}

void Grid::setFixedRows(int rows)
{
    m_table->setFixedRows(rows);
    applyHeaderVisibility();
    applyColWidths();
    syncCurrent();
}

int Grid::fixedCols() const
{
    return m_table->fixedCols();
}

void Grid::setFixedCols(int cols)
{
    m_table->setFixedCols(cols);
    applyHeaderVisibility();
    applyColWidths();
    syncCurrent();
}

void Grid::setKeyPressHandler(KeyPressHandler handler)
{
    m_keyPress = std::move(handler);
}

bool Grid::isCommandShortcut(const QKeyEvent& event) const
{
    // The grid's own commands, and those of the window that work wherever the focus is.
    const QKeySequence pressed(event.keyCombination());
    const auto matches = [&pressed](const QList<QAction*>& actions, bool windowWideOnly) {
        for (const QAction* action : actions) {
            if (windowWideOnly && action->shortcutContext() != Qt::WindowShortcut &&
                action->shortcutContext() != Qt::ApplicationShortcut) {
                continue;
            }
            for (const QKeySequence& shortcut : action->shortcuts()) {
                if (shortcut == pressed) {
                    return true;
                }
            }
        }
        return false;
    };
    return matches(actions(), false) || (window() != this && matches(window()->actions(), true));
}

void Grid::showKeyboardContextMenu()
{
    // Where the platform sends no context menu event for the menu key, and for
    // Shift+F10: the menu opens at the current cell.
    const QRect cell = visualRect(currentIndex());
    const QPoint at = cell.isValid() ? viewport()->mapTo(this, cell.center()) : rect().center();
    QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, at, mapToGlobal(at));
    QApplication::sendEvent(this, &menuEvent);
}

QRect Grid::selectedCells() const
{
    const int fixedRows = m_table->fixedRows();
    const int fixedCols = m_table->fixedCols();
    QRect cells;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        cells |= QRect(QPoint(range.left() + fixedCols, range.top() + fixedRows),
                       QPoint(range.right() + fixedCols, range.bottom() + fixedRows));
    }
    cells &= QRect(fixedCols, fixedRows, std::max(cols() - fixedCols, 0), std::max(rows() - fixedRows, 0));
    if (!cells.isEmpty()) {
        return cells;
    }
    if (m_row >= fixedRows && m_col >= fixedCols && m_row < rows() && m_col < cols()) {
        return QRect(m_col, m_row, 1, 1);
    }
    return {};
}

void Grid::keyPressEvent(QKeyEvent* event)
{
    if (isCommandShortcut(*event)) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Menu ||
        (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
        event->accept();
        showKeyboardContextMenu();
        return;
    }
    // Tab moves the focus to the next control, and keys without a character
    // (arrows, Home, End, Page Up and Down, function keys) move the current cell.
    // Delete is such a key too, although X11 gives it the DEL character as text.
    QString text = event->text();
    const int key = event->key();
    if (text.isEmpty() || key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Delete) {
        QTableView::keyPressEvent(event);
        return;
    }
    // Ctrl with a letter types that letter's control code (Ctrl+V is 22), also where
    // the event carries the plain letter as its text. Ctrl with Alt is AltGr on some
    // keyboards and types the character it shows.
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if ((modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier) && event->key() >= Qt::Key_A &&
        event->key() <= Qt::Key_Z) {
        text = QChar(static_cast<char16_t>(event->key() - Qt::Key_A + 1));
    }
    dispatchText(text);
    event->accept();
}

void Grid::inputMethodEvent(QInputMethodEvent* event)
{
    dispatchText(event->commitString());
    event->accept();
}

void Grid::keyboardSearch(const QString&) {}

void Grid::dispatchText(const QString& text)
{
    if (!m_keyPress) {
        return;
    }
    // The key goes to the current cell: the user sees where it goes.
    if (const QModelIndex current = currentIndex(); current.isValid()) {
        scrollTo(current);
    }
    for (const QChar c : text) {
        qint16 keyAscii = static_cast<qint16>(c.unicode());
        m_keyPress(keyAscii);
    }
}

void Grid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // The view moves its current index on its own when the user clicks or uses
    // the arrow keys; those moves become the grid's current cell. Moves that
    // follow the grid's own changes (rows removed, the model reset) do not.
    if (m_applyingOwnChange || m_tableChanging > 0 || !current.isValid()) {
        return;
    }
    m_row = current.row() + m_table->fixedRows();
    m_col = current.column() + m_table->fixedCols();
    emit currentCellChanged();
}

void Grid::focusInEvent(QFocusEvent* event)
{
    // A view that gets the focus without a current item makes its first item
    // current. The grid's current cell stays where it is (a header cell, say):
    // only the user's clicks and keys, and the program, move it.
    {
        OwnChange own(m_applyingOwnChange);
        QTableView::focusInEvent(event);
    }
    syncCurrent();
}

void Grid::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        applyRowHeight();
    }
}

namespace {

// Shows a text that its cell cuts short whole, as a tooltip: on one line, and as
// plain text even where it looks like markup. A tooltip is read at a glance, so a
// text of thousands of characters (a list file can hold one) shows its beginning.
void showWholeText(const QHelpEvent& help, QString text, QWidget* widget, const QRect& cell)
{
    constexpr qsizetype kLongestTip = 1000;
    if (text.size() > kLongestTip) {
        text = text.first(kLongestTip) + QChar(0x2026);
    }
    QToolTip::showText(help.globalPos(),
                       QStringLiteral("<p style=\"white-space:pre\">%1</p>").arg(text.toHtmlEscaped()),
                       widget, cell);
}

} // namespace

bool Grid::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip) {
        return QTableView::viewportEvent(event);
    }
    // A cell whose text is cut short ("...") shows its whole text as a tooltip; a cell
    // whose text fits shows none, unless its table gives it a tooltip of its own.
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    if (const QString tip = index.data(Qt::ToolTipRole).toString(); !tip.isEmpty()) {
        QToolTip::showText(help->globalPos(), tip, viewport(), visualRect(index));
        return true;
    }
    const QString text = index.data(Qt::DisplayRole).toString();
    bool fits = true;
    if (!text.isEmpty()) {
        // The delegate cuts a text exactly when the width it asks for is more than the cell's.
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        option.rect = visualRect(index);
        fits = itemDelegateForIndex(index)->sizeHint(option, index).width() <= option.rect.width();
    }
    if (fits) {
        QToolTip::hideText();
    } else {
        showWholeText(*help, text, viewport(), visualRect(index));
    }
    return true;
}

bool Grid::eventFilter(QObject* watched, QEvent* event)
{
    QHeaderView* header = horizontalHeader();
    if (watched != header->viewport() || event->type() != QEvent::ToolTip) {
        return QTableView::eventFilter(watched, event);
    }
    // The same for the header cells of the first row.
    const auto* help = static_cast<QHelpEvent*>(event);
    const int section = header->logicalIndexAt(help->pos());
    const QString text = section < 0 ? QString() : model()->headerData(section, Qt::Horizontal).toString();
    bool fits = true;
    if (!text.isEmpty()) {
        QStyleOptionHeader option;
        option.initFrom(header);
        option.section = section;
        option.text = text;
        option.fontMetrics = header->fontMetrics();
        fits =
            header->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header).width() <=
            header->sectionSize(section);
    }
    if (fits) {
        QToolTip::hideText();
    } else {
        showWholeText(*help, text, header->viewport(),
                      QRect(header->sectionViewportPosition(section), 0, header->sectionSize(section),
                            header->height()));
    }
    return true;
}

void Grid::applyRowHeight()
{
    // Every row has the same fixed height, the header row included, so the view
    // never measures a row's contents.
    const int height = std::max(fontMetrics().height() + 4, twipsToPixels(kRowHeightTwips));
    verticalHeader()->setDefaultSectionSize(height);
    horizontalHeader()->setFixedHeight(height);
}

namespace {

// The messages of a row or column outside the grid, kept out of line so that the
// range tests of every cell access stay small enough to inline.
[[noreturn]] Q_DECL_COLD_FUNCTION Q_NEVER_INLINE void throwRowError(const Grid& grid, int rows, int row,
                                                                    const char* operation)
{
    throw GridRangeError(grid::tr("Cannot %1 row %2 of the %3 grid: it has %n row(s).", nullptr, rows)
                             .arg(QLatin1String(operation))
                             .arg(row)
                             .arg(grid.objectName()));
}

[[noreturn]] Q_DECL_COLD_FUNCTION Q_NEVER_INLINE void throwColError(const Grid& grid, int cols, int col,
                                                                    const char* operation)
{
    throw GridRangeError(grid::tr("Cannot %1 column %2 of the %3 grid: it has %n column(s).", nullptr, cols)
                             .arg(QLatin1String(operation))
                             .arg(col)
                             .arg(grid.objectName()));
}

} // namespace

void Grid::refuse(const char* operation) const
{
    throw GridRangeError(grid::tr("Cannot %1 the %2 grid: it does not take that change.")
                             .arg(QLatin1String(operation), objectName()));
}

inline void Grid::checkRow(int row, const char* operation) const
{
    if (row < 0 || row >= m_table->rows()) {
        [[unlikely]] throwRowError(*this, m_table->rows(), row, operation);
    }
}

inline void Grid::checkCol(int col, const char* operation) const
{
    if (col < 0 || col >= m_table->cols()) {
        [[unlikely]] throwColError(*this, m_table->cols(), col, operation);
    }
}

void Grid::clampCurrent()
{
    m_row = std::clamp(m_row, 0, std::max(m_table->rows() - 1, 0));
    m_col = std::clamp(m_col, 0, std::max(m_table->cols() - 1, 0));
}

void Grid::syncCurrent()
{
    OwnChange own(m_applyingOwnChange);
    const int itemRow = m_row - m_table->fixedRows();
    const int itemCol = m_col - m_table->fixedCols();
    QItemSelectionModel* selection = selectionModel();
    if (itemRow >= 0 && itemCol >= 0 && itemRow < m_table->rowCount() && itemCol < m_table->columnCount()) {
        const QModelIndex index = m_table->index(itemRow, itemCol);
        if (selection->currentIndex() != index) {
            selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        }
        scrollTo(index);
    } else {
        // A header cell is current: the view shows no current item.
        selection->clear();
    }
    emit currentCellChanged();
}

void Grid::applyColWidths()
{
    const int fixed = m_table->fixedCols();
    int headerWidth = 0;
    for (int c = 0; c < static_cast<int>(m_colWidths.size()); ++c) {
        const int twips = m_colWidths[static_cast<std::size_t>(c)];
        const int pixels = twipsToPixels(twips < 0 ? kDefaultColWidthTwips : twips);
        if (c < fixed) {
            headerWidth += pixels;
        } else {
            horizontalHeader()->resizeSection(c - fixed, pixels);
        }
    }
    if (fixed > 0) {
        verticalHeader()->setFixedWidth(headerWidth);
    }
}

void Grid::applyHeaderVisibility()
{
    horizontalHeader()->setVisible(m_table->fixedRows() > 0);
    verticalHeader()->setVisible(m_table->fixedCols() > 0);
}

} // namespace quillmere
