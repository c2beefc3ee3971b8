/*
 * Keeps each grid's highlight and header frame in step with the keyboard focus. The constructor
 * stores each grid's original palette and a hidden frame in m_grids, then connects the signals for
 * focus, current cell, column width and scrolling. They all end in update(Marked&, bool), which
 * sets a palette only when the focus state differs from the one shown, then places or hides the
 * frame. The entries hold plain pointers, so the end of any one grid clears the whole list.
 */
#include "mainwindow/focusmarks.h"

#include "grid/grid.h"

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>

namespace quillmere {

namespace {

// share is the weight of from: 1 gives from, 0 gives to. Alpha is not blended; the result is
// opaque.
QColor blend(const QColor& from, const QColor& to, double share)
{
    return QColor::fromRgbF(static_cast<float>(from.redF() * share + to.redF() * (1 - share)),
                            static_cast<float>(from.greenF() * share + to.greenF() * (1 - share)),
                            static_cast<float>(from.blueF() * share + to.blueF() * (1 - share)));
}

// A frame two pixels wide in the highlight colour, clear inside: painted here, as a
// style sheet would draw it, without the style sheet machinery each grid would
// otherwise set up at start-up.
class HeaderMark : public QFrame {
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent*) override
    {
        constexpr int kWidth = 2;
        QPainter painter(this);
        const QColor color = palette().color(QPalette::Highlight);
        const int w = width();
        const int h = height();
        painter.fillRect(0, 0, w, kWidth, color);
        painter.fillRect(0, h - kWidth, w, kWidth, color);
        // The sides run between the top and bottom strips, so no corner is painted twice: at a
        // height of 20 they start at 2 and are 16 tall.
        painter.fillRect(0, kWidth, kWidth, h - 2 * kWidth, color);
        painter.fillRect(w - kWidth, kWidth, kWidth, h - 2 * kWidth, color);
    }
};

} // namespace

QPalette FocusMarks::mutedPalette(const QPalette& palette)
{
    QPalette muted = palette;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        // Three tenths highlight, seven tenths background: a channel at 0 in the highlight and
        // full in the background comes to 0.7.
        muted.setColor(
            group, QPalette::Highlight,
            blend(palette.color(group, QPalette::Highlight), palette.color(group, QPalette::Base), 0.3));
        muted.setColor(group, QPalette::HighlightedText, palette.color(group, QPalette::Text));
    }
    return muted;
}

FocusMarks::FocusMarks(const QList<Grid*>& grids, QObject* parent) : QObject(parent)
{
    for (Grid* grid : grids) {
        QHeaderView* header = grid->horizontalHeader();
        // A child of the header's viewport, so that section positions serve as its coordinates and
        // the header deletes it.
        auto* mark = new HeaderMark(header->viewport());
        mark->setObjectName(QStringLiteral("currentHeaderMark"));
        // Clicks and column drags reach the header under the frame.
        mark->setAttribute(Qt::WA_TransparentForMouseEvents);
        mark->hide();
        // The palette is copied before any muting, and each muted one is made from this copy, so
        // repeated focus changes never fade it further.
        m_grids.append({grid, grid->palette(), mark, false, false});
        connect(grid, &Grid::currentCellChanged, this, [this, grid] {
            for (Marked& marked : m_grids) {
                // Looked up at each signal, as a reference kept from here could dangle once
                // m_grids grows or is cleared.
                if (marked.grid == grid) {
                    update(marked, grid->hasFocus());
                }
            }
        });
        connect(header, &QHeaderView::sectionResized, this, qOverload<>(&FocusMarks::update));
        connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this,
                qOverload<>(&FocusMarks::update));
        // The window is being taken down: the focus moves as its grids go, and
        // no grid is marked any more.
        connect(grid, &QObject::destroyed, this, [this] {
            // destroyed() comes when the Grid part is already gone, so a later focus change must
            // not reach these pointers.
            disconnect(qApp, nullptr, this, nullptr);
            m_grids.clear();
        });
    }
    connect(qApp, &QApplication::focusChanged, this, qOverload<>(&FocusMarks::update));
    update();
}

void FocusMarks::update()
{
    for (Marked& marked : m_grids) {
        update(marked, marked.grid->hasFocus());
    }
}

void FocusMarks::update(Marked& marked, bool focused)
{
    // The schedule's current cell moves with every month Expand writes: a grid
    // without the focus costs a comparison.
    Grid& grid = *marked.grid;
    // Until the first pass shown is false, which forces a palette even where focusShown already
    // matches.
    if (marked.focusShown != focused || !marked.shown) {
        grid.setPalette(focused ? marked.palette : mutedPalette(marked.palette));
        marked.focusShown = focused;
        marked.shown = true;
    }
    // A frame still showing goes on to be hidden below.
    if (!focused && marked.headerMark->isHidden()) {
        return;
    }

    QHeaderView* header = grid.horizontalHeader();
    // Sections leave out the fixed columns: with one of them, column 3 is section 2, and column 0
    // gives -1, which gets no frame.
    const int section = grid.col() - grid.fixedCols();
    const bool onHeader = focused && header->isVisible() && grid.row() < grid.fixedRows() && section >= 0 &&
                          section < header->count();
    if (!onHeader) {
        marked.headerMark->hide();
        return;
    }
    marked.headerMark->setGeometry(header->sectionViewportPosition(section), 0, header->sectionSize(section),
                                   header->viewport()->height());
    marked.headerMark->show();
    marked.headerMark->raise();
}

} // namespace quillmere
