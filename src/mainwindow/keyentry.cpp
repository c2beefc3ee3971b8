#include "mainwindow/keyentry.h"

#include "grid/grid.h"
#include "mainwindow/feedback.h"

#include <QLocale>
#include <QString>

namespace quillmere {

namespace {

constexpr qint16 kBackspace = 8;

enum class KeyCase { Accepted, Backspace, Rejected };

// The full stop is the decimal point the user types. Where the locale writes
// decimals with another separator (the comma in de_DE), amounts are read in that
// locale, so its separator is taken as well: without it no fraction could be typed.
bool isLocaleDecimalSeparator(qint16 key)
{
    const QString separator = QLocale().decimalPoint();
    return key > 0 && separator.size() == 1 && separator.front().unicode() == static_cast<char16_t>(key);
}

KeyCase sortKey(qint16 key)
{
    if ((key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z') || (key >= '0' && key <= '9') ||
        key == ' ' || key == '.') {
        return KeyCase::Accepted;
    }
    if (key == kBackspace) {
        return KeyCase::Backspace;
    }
    if (isLocaleDecimalSeparator(key)) {
        return KeyCase::Accepted;
    }
    return KeyCase::Rejected;
}

bool isHeaderOrOutside(const Grid& grid)
{
    const int row = grid.row();
    const int col = grid.col();
    return row < grid.fixedRows() || col < grid.fixedCols() || row >= grid.rows() || col >= grid.cols();
}

} // namespace

void typeIntoCell(Grid& grid, qint16& keyAscii, UserFeedback& feedback, QWidget* parent)
{
    if (isHeaderOrOutside(grid)) {
        return;
    }

    switch (sortKey(keyAscii)) {
    case KeyCase::Accepted:
        grid.setText(grid.text() + QChar(static_cast<char16_t>(keyAscii)));
        return;
    case KeyCase::Backspace: {
        const QString text = grid.text();
        if (!text.isEmpty()) {
            grid.setText(text.left(text.size() - 1));
        }
        return;
    }
    case KeyCase::Rejected:
        feedback.message(parent, QString::number(keyAscii));
        keyAscii = 0;
        feedback.beep();
        return;
    }
}

} // namespace quillmere
