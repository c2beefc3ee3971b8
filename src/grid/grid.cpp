#include "grid/grid.h"

#include "common/error.h"
#include "common/units.h"
#include "grid/gridmodel.h"

#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMetaObject>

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
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectItems);
    setSortingEnabled(false);
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    setAttribute(Qt::WA_InputMethodEnabled, true);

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
}

Grid::~Grid() = default;

int Grid::rows() const
{
    return m_model->rows();
}

void Grid::setRows(int rows)
{
    if (rows < 0)
        throw GridRangeError(tr("A grid cannot have %1 rows.").arg(rows));
    {
        OwnChange own(m_applyingOwnChange);
        m_model->setRows(rows);
    }
    clampCurrent();
    scheduleSync();
}

int Grid::cols() const
{
    return m_model->cols();
}

void Grid::setCols(int cols)
{
    if (cols < 0)
        throw GridRangeError(tr("A grid cannot have %1 columns.").arg(cols));
    {
        OwnChange own(m_applyingOwnChange);
        m_model->setCols(cols);
    }
    m_colWidths.resize(static_cast<std::size_t>(cols), -1);
    applyColWidths();
    clampCurrent();
    scheduleSync();
}

int Grid::row() const
{
    return m_row;
}

void Grid::setRow(int row)
{
    checkRow(row, "select");
    if (row == m_row)
        return;
    m_row = row;
    scheduleSync();
}

int Grid::col() const
{
    return m_col;
}

void Grid::setCol(int col)
{
    checkCol(col, "select");
    if (col == m_col)
        return;
    m_col = col;
    scheduleSync();
}

QString Grid::text() const
{
    checkRow(m_row, "read");
    checkCol(m_col, "read");
    return m_model->cell(m_row, m_col);
}

void Grid::setText(const QString& text)
{
    checkRow(m_row, "write");
    checkCol(m_col, "write");
    m_model->setCell(m_row, m_col, text);
}

QString Grid::textMatrix(int row, int col) const
{
    return cellText(row, col);
}

const QString& Grid::cellText(int row, int col) const
{
    checkRow(row, "read");
    checkCol(col, "read");
    return m_model->cell(row, col);
}

void Grid::addItem(const QString& text)
{
    m_model->appendRow(text);
}

void Grid::addRow(std::span<const QString> cells)
{
    m_model->appendRow(cells);
}

void Grid::removeItem(int row)
{
    removeItems(row, 1);
}

void Grid::removeItems(int row, int count)
{
    if (count <= 0)
        return;
    checkRow(row, "remove");
    checkRow(row + count - 1, "remove");
    {
        OwnChange own(m_applyingOwnChange);
        m_model->removeRowsAt(row, count);
    }
    clampCurrent();
    scheduleSync();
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
    scheduleSync();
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
    scheduleSync();
}

void Grid::setKeyPressHandler(KeyPressHandler handler)
{
    m_keyPress = std::move(handler);
}

void Grid::flush()
{
    {
        OwnChange own(m_applyingOwnChange);
        m_model->flush();
    }
    if (m_syncScheduled)
        syncCurrent();
}

void Grid::keyPressEvent(QKeyEvent* event)
{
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
        event->key() <= Qt::Key_Z)
        text = QChar(static_cast<char16_t>(event->key() - Qt::Key_A + 1));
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
    if (!m_keyPress)
        return;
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
    if (m_applyingOwnChange || m_syncScheduled || !current.isValid())
        return;
    m_row = current.row() + m_model->fixedRows();
    m_col = current.column() + m_model->fixedCols();
}

void Grid::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        applyRowHeight();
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
    if (row < 0 || row >= m_model->rows()) [[unlikely]]
        throwRowError(*this, m_model->rows(), row, operation);
}

inline void Grid::checkCol(int col, const char* operation) const
{
    if (col < 0 || col >= m_model->cols()) [[unlikely]]
        throwColError(*this, m_model->cols(), col, operation);
}

void Grid::clampCurrent()
{
    m_row = std::clamp(m_row, 0, std::max(m_model->rows() - 1, 0));
    m_col = std::clamp(m_col, 0, std::max(m_model->cols() - 1, 0));
}

void Grid::scheduleSync()
{
    if (m_syncScheduled)
        return;
    m_syncScheduled = true;
    QMetaObject::invokeMethod(this, &Grid::syncCurrent, Qt::QueuedConnection);
}

void Grid::syncCurrent()
{
    if (!m_syncScheduled)
        return;
    OwnChange own(m_applyingOwnChange);
    m_model->flush();
    m_syncScheduled = false;
    const int itemRow = m_row - m_model->fixedRows();
    const int itemCol = m_col - m_model->fixedCols();
    QItemSelectionModel* selection = selectionModel();
    if (itemRow >= 0 && itemCol >= 0 && itemRow < m_model->rowCount() && itemCol < m_model->columnCount()) {
        const QModelIndex index = m_model->index(itemRow, itemCol);
        if (selection->currentIndex() != index)
            selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        scrollTo(index);
    } else {
        // A header cell is current: the view shows no current item.
        selection->clear();
    }
}

void Grid::applyColWidths()
{
    const int fixed = m_model->fixedCols();
    int headerWidth = 0;
    for (int c = 0; c < static_cast<int>(m_colWidths.size()); ++c) {
        const int twips = m_colWidths[static_cast<std::size_t>(c)];
        const int pixels = twipsToPixels(twips < 0 ? kDefaultColWidthTwips : twips);
        if (c < fixed)
            headerWidth += pixels;
        else
            horizontalHeader()->resizeSection(c - fixed, pixels);
    }
    if (fixed > 0)
        verticalHeader()->setFixedWidth(headerWidth);
}

void Grid::applyHeaderVisibility()
{
    horizontalHeader()->setVisible(m_model->fixedRows() > 0);
    verticalHeader()->setVisible(m_model->fixedCols() > 0);
}

} // namespace quillmere
