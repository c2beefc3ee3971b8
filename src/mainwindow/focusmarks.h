#pragma once

#include <QList>
#include <QObject>
#include <QPalette>

class QFrame;
class QWidget;

namespace quillmere {

class Grid;

// Where the keys go: the grid that has the keyboard focus shows its current cell
// in the highlight colour, the other grids theirs in a muted one. A focused grid
// whose current cell is a header cell, as in the empty schedule, marks that cell
// with a frame in the highlight colour, since a header cell is never selected.
// Only the grids' palettes and a frame over their headers change; their texts and
// cells do not.
class FocusMarks : public QObject {
    Q_OBJECT

public:
    FocusMarks(const QList<Grid*>& grids, QObject* parent);

    // The highlight of a grid without the focus: the highlight colour faded into
    // the cells' background, under the normal text colour.
    static QPalette mutedPalette(const QPalette& palette);

private:
    struct Marked {
        Grid* grid;
        QPalette palette;
        QFrame* headerMark;
        bool focusShown;
        bool shown;
    };
    void update();
    void update(Marked& marked, bool focused);

    QList<Marked> m_grids;
};

} // namespace quillmere
