#include "grid/grid.h"

#include "common/error.h"
#include "common/units.h"
#include "grid/gridmodel.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QStyleOptionHeader>
#include <QToolTip>
#include <QVarLengthArray>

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

} // namespace

Grid::Grid(QWidget* parent) : QTableView(parent), m_model(new GridModel(this))
{
    setModel(m_model);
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
    applyHeaderVisibility();
    applyRowHeight();
    horizontalHeader()->viewport()->installEventFilter(this);
}

Grid::~Grid() = default;

int Grid::rows() const
{
    return m_model->rows();
}

void Grid::setRows(int rows)
{
    if (rows < 0) {
        throw GridRangeError(tr("A grid cannot have %1 rows.").arg(rows));
    }
    {
        OwnChange own(m_applyingOwnChange);
        m_model->setRows(rows);
    }
    clampCurrent();
    syncCurrent();
}

int Grid::cols() const
{
    return m_model->cols();
}

void Grid::setCols(int cols)
{
    if (cols < 0) {
        throw GridRangeError(tr("A grid cannot have %1 columns.").arg(cols));
    }
    {
        OwnChange own(m_applyingOwnChange);
        m_model->setCols(cols);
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
    return m_model->text(m_row, m_col);
}

void Grid::setText(const QString& text)
{
    checkRow(m_row, "write");
    checkCol(m_col, "write");
    m_model->setCell(m_row, m_col, text);
}

QString Grid::textMatrix(int row, int col) const
{
    checkRow(row, "read");
    checkCol(col, "read");
    return m_model->text(row, col);
}

QStringView Grid::cellText(int row, int col) const
{
    checkRow(row, "read");
    checkCol(col, "read");
    return m_model->cell(row, col);
}

quint64 Grid::rowId(int row) const
{
    checkRow(row, "identify");
    return m_model->rowId(row);
}

int Grid::rowOfId(quint64 id) const
{
    return m_model->rowOfId(id);
}

namespace {

// A row of the pieces of a text cut at its tab characters, for the first cols columns.
GridRow tabbedRow(const QString& text, int cols)
{
    QVarLengthArray<QStringView, 8> cells;
    qsizetype from = 0;
    while (cells.size() < cols) {
        const qsizetype tab = text.indexOf(u'\t', from);
        cells.append(QStringView(text).sliced(from, (tab < 0 ? text.size() : tab) - from));
        if (tab < 0) {
            break;
        }
        from = tab + 1;
    }
    return GridRow(std::span<const QStringView>(cells.data(), static_cast<std::size_t>(cells.size())));
}

} // namespace

void Grid::addItem(const QString& text)
{
    OwnChange own(m_applyingOwnChange);
    m_model->insertNewRows(rows(), {tabbedRow(text, cols())});
}

void Grid::addRows(QList<GridRow> rows)
{
    OwnChange own(m_applyingOwnChange);
    m_model->insertNewRows(this->rows(), std::move(rows));
}

const QList<GridRow>& Grid::allRows() const
{
    return m_model->allRows();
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
    m_model->setCells(row, col, width, texts);
}

void Grid::shareCells(int row, int count, int firstCol, int lastCol,
                      const std::shared_ptr<const SharedRows>& shared, int firstIndex)
{
    if (count <= 0 || lastCol < firstCol || !shared) {
        return;
    }
    checkRow(row, "write");
    checkRow(row + count - 1, "write");
    checkCol(firstCol, "write");
    checkCol(lastCol, "write");
    m_model->shareCells(row, count, firstCol, lastCol, shared, firstIndex);
}

const SharedRows* Grid::sharedRow(int row, int col, int* index) const
{
    checkRow(row, "read");
    checkCol(col, "read");
    const GridRow& cells = m_model->rowAt(row);
    if (!cells.shows(col)) {
        return nullptr;
    }
    *index = cells.sharedIndex();
    return cells.shared();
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
    {
        OwnChange own(m_applyingOwnChange);
        m_model->removeRowsAt(row, count);
    }
    clampCurrent();
    syncCurrent();
}

void Grid::insertItem(int row, const QString& text)
{
    if (row != rows()) {
        checkRow(row, "insert before");
    }
    {
        OwnChange own(m_applyingOwnChange);
        m_model->insertNewRows(row, {tabbedRow(text, cols())});
    }
    clampCurrent();
    syncCurrent();
}

void Grid::moveItem(int from, int to)
{
    checkRow(from, "move");
    checkRow(to, "move to");
    if (from == to) {
        return;
    }
    {
        OwnChange own(m_applyingOwnChange);
        m_model->moveRow(from, to);
    }
    syncCurrent();
}

void Grid::setChangeLog(GridChangeLog* log)
{
    m_model->setChangeLog(log);
}

void Grid::undoChange(GridChangeLog& log)
{
    {
        OwnChange own(m_applyingOwnChange);
        m_model->undo(log);
    }
    afterReplay();
}

void Grid::redoChange(GridChangeLog& log)
{
    {
        OwnChange own(m_applyingOwnChange);
        m_model->redo(log);
    }
    afterReplay();
}

void Grid::afterReplay()
{
    clampCurrent();
    // The view follows with the next sync, which always runs: the rows may have
    // changed under an unchanged current cell.
    syncCurrent();
}

void Grid::setColWidth(int col, int twips)
{
    checkCol(col, "size");
    m_colWidths[static_cast<std::size_t>(col)] = std::max(twips, 0);
    applyColWidths();
}

int Grid::colWidth(int col) const
{
    checkCol(col, "measure");
    const int twips = m_colWidths[static_cast<std::size_t>(col)];
    return twips < 0 ? kDefaultColWidthTwips : twips;
}

int Grid::fixedRows() const
{
    return m_model->fixedRows();
}

void Grid::setFixedRows(int rows)
{
    {
        OwnChange own(m_applyingOwnChange);
        m_model->setFixedRows(rows);
    }
    applyHeaderVisibility();
    applyColWidths();
    syncCurrent();
}

int Grid::fixedCols() const
{
    return m_model->fixedCols();
}

void Grid::setFixedCols(int cols)
{
    {
        OwnChange own(m_applyingOwnChange);
        m_model->setFixedCols(cols);
    }
    applyHeaderVisibility();
    applyColWidths();
    syncCurrent();
}

void Grid::setKeyPressHandler(KeyPressHandler handler)
{
    m_keyPress = std::move(handler);
}

void Grid::flush()
{
    // Every change reaches the view as it is made; nothing waits.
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
    const int fixedRows = m_model->fixedRows();
    const int fixedCols = m_model->fixedCols();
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

void Grid::readRow(int row, int firstCol, int count, QStringView* texts) const
{
    if (count <= 0) {
        return;
    }
    checkRow(row, "read");
    checkCol(firstCol, "read");
    checkCol(firstCol + count - 1, "read");
    for (int c = 0; c < count; ++c) {
        texts[c] = m_model->cell(row, firstCol + c);
    }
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
        flush();
        showKeyboardContextMenu();
        return;
    }
    // Tab moves the focus to the next control, and keys without a character
    // (arrows, Home, End, Page Up and Down, function keys) move the current cell.
    // Delete is such a key too, although X11 gives it the DEL character as text.
    QString text = event->text();
    const int key = event->key();
    if (text.isEmpty() || key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Delete) {
        flush();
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
    if (m_applyingOwnChange || !current.isValid()) {
        return;
    }
    m_row = current.row() + m_model->fixedRows();
    m_col = current.column() + m_model->fixedCols();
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
    // whose text fits shows none.
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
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
    throw GridRangeError(Grid::tr("Cannot %1 row %2 of the %3 grid: it has %n row(s).", nullptr, rows)
                             .arg(QLatin1String(operation))
                             .arg(row)
                             .arg(grid.objectName()));
}

[[noreturn]] Q_DECL_COLD_FUNCTION Q_NEVER_INLINE void throwColError(const Grid& grid, int cols, int col,
                                                                    const char* operation)
{
    throw GridRangeError(Grid::tr("Cannot %1 column %2 of the %3 grid: it has %n column(s).", nullptr, cols)
                             .arg(QLatin1String(operation))
                             .arg(col)
                             .arg(grid.objectName()));
}

} // namespace

inline void Grid::checkRow(int row, const char* operation) const
{
    if (row < 0 || row >= m_model->rows()) {
        [[unlikely]] throwRowError(*this, m_model->rows(), row, operation);
    }
}

inline void Grid::checkCol(int col, const char* operation) const
{
    if (col < 0 || col >= m_model->cols()) {
        [[unlikely]] throwColError(*this, m_model->cols(), col, operation);
    }
}

void Grid::clampCurrent()
{
    m_row = std::clamp(m_row, 0, std::max(m_model->rows() - 1, 0));
    m_col = std::clamp(m_col, 0, std::max(m_model->cols() - 1, 0));
}

void Grid::syncCurrent()
{
    OwnChange own(m_applyingOwnChange);
    const int itemRow = m_row - m_model->fixedRows();
    const int itemCol = m_col - m_model->fixedCols();
    QItemSelectionModel* selection = selectionModel();
    if (itemRow >= 0 && itemCol >= 0 && itemRow < m_model->rowCount() && itemCol < m_model->columnCount()) {
        const QModelIndex index = m_model->index(itemRow, itemCol);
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
    const int fixed = m_model->fixedCols();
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
    horizontalHeader()->setVisible(m_model->fixedRows() > 0);
    verticalHeader()->setVisible(m_model->fixedCols() > 0);
}

} // namespace quillmere
