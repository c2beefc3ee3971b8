// Typing into a cell under any sequence of keys.
//
// Input: a byte choosing the current cell and the locale (bits 4 to 6 the row and
// bits 0 to 3 the column of a small property list, header cells included; bit 7
// de_DE instead of en_US), then 16-bit key codes, low byte first.
//
// Property: each key leaves the current cell's text grown by that character
// (letters, digits, the space, the full stop and the locale's decimal separator),
// shrunk by its last character (backspace), or unchanged with the key discarded,
// a message naming the code and a beep (any other code). A header cell takes no
// typing at all. No other cell changes and the current cell stays.

#include "fuzzsupport.h"
#include "grid/grid.h"
#include "mainwindow/feedback.h"
#include "mainwindow/keyentry.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

#include <cstring>

using namespace quillmere;
using quillmere::fuzz::check;
using quillmere::fuzz::shown;

namespace {

class RecordingFeedback final : public UserFeedback {
public:
    void message(QWidget*, const QString& text) override { messages << text; }
    void beep() override { ++beeps; }
    QStringList messages;
    int beeps = 0;
};

enum class Outcome { Appended, Backspace, Refused, Ignored };

Outcome expectedOutcome(qint16 code, bool headerCell, QChar decimalSeparator)
{
    if (headerCell)
        return Outcome::Ignored;
    if ((code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') || (code >= '0' && code <= '9') ||
        code == ' ' || code == '.' || (code > 0 && char16_t(code) == decimalSeparator.unicode()))
        return Outcome::Appended;
    if (code == 8)
        return Outcome::Backspace;
    return Outcome::Refused;
}

Grid* typedInto = nullptr;

constexpr int kRows = 3;
constexpr int kCols = 6;

// A property list as the program has it after start-up, with one row typed over.
void fill(Grid& grid)
{
    static const char* const texts[kRows][kCols] = {
        {"", "Property Name", "Loan amount", "Rate (%)", "Years", "Payment"},
        {"", "Prop 1", "850000", "750000", "8.75", "7200"},
        {"", "", "1,250,000.00", " 4.5 ", "", "8,606.64"},
    };
    grid.setCols(kCols);
    grid.setRows(kRows);
    for (int r = 0; r < kRows; ++r) {
        grid.setRow(r);
        for (int c = 0; c < kCols; ++c) {
            grid.setCol(c);
            grid.setText(QString::fromLatin1(texts[r][c]));
        }
    }
}

QStringList allTexts(const Grid& grid)
{
    QStringList texts;
    for (int r = 0; r < grid.rows(); ++r) {
        for (int c = 0; c < grid.cols(); ++c)
            texts << grid.textMatrix(r, c);
    }
    return texts;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    quillmere::fuzz::startApplication();
    typedInto = new Grid; // before the first input: the first widget loads fonts and styles
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    static const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale& locale = (data[0] & 0x80) ? german : english;
    QLocale::setDefault(locale);
    const QChar decimalSeparator = locale.decimalPoint().front();

    fill(*typedInto);
    const int row = ((data[0] >> 4) & 7) % kRows;
    const int col = (data[0] & 0x0f) % kCols;
    typedInto->setRow(row);
    typedInto->setCol(col);
    const bool headerCell = row < typedInto->fixedRows() || col < typedInto->fixedCols();

    RecordingFeedback feedback;
    for (std::size_t i = 1; i + 1 < size; i += 2) {
        qint16 code = 0;
        std::memcpy(&code, data + i, sizeof code);
        const qint16 typed = code;
        const QStringList before = allTexts(*typedInto);
        const QString text = typedInto->textMatrix(row, col);
        const int messages = static_cast<int>(feedback.messages.size());
        const int beeps = feedback.beeps;

        typeIntoCell(*typedInto, code, feedback, nullptr);

        const QString after = typedInto->textMatrix(row, col);
        const QString where =
            QStringLiteral("key %1 on %2 in cell (%3, %4)").arg(typed).arg(shown(text)).arg(row).arg(col);
        check(typedInto->row() == row && typedInto->col() == col,
              where + QStringLiteral(": the current cell moved"));
        const Outcome outcome = expectedOutcome(typed, headerCell, decimalSeparator);
        switch (outcome) {
        case Outcome::Appended:
            check(after == text + QChar(char16_t(typed)), where + QStringLiteral(" gives ") + shown(after));
            break;
        case Outcome::Backspace:
            check(after == text.left(std::max<qsizetype>(text.size() - 1, 0)),
                  where + QStringLiteral(" (backspace) gives ") + shown(after));
            break;
        case Outcome::Refused:
        case Outcome::Ignored:
            check(after == text, where + QStringLiteral(" changed the cell to ") + shown(after));
            break;
        }
        const bool refused = outcome == Outcome::Refused;
        check(code == (refused ? 0 : typed), where + QStringLiteral(": the key code became %1").arg(code));
        check(feedback.messages.size() == messages + (refused ? 1 : 0),
              where + QStringLiteral(": %1 messages").arg(feedback.messages.size() - messages));
        if (refused)
            check(feedback.messages.last() == QString::number(typed),
                  where + QStringLiteral(": the message says ") + shown(feedback.messages.last()));
        check(feedback.beeps == beeps + (refused ? 1 : 0), where + QStringLiteral(": wrong number of beeps"));

        QStringList expected = before;
        expected[row * kCols + col] = after;
        check(allTexts(*typedInto) == expected, where + QStringLiteral(": another cell changed"));
    }
    // What the writes left for the event loop (the view's layout and paints), as
    // the event loop would handle it between two user actions.
    QCoreApplication::sendPostedEvents();
    return 0;
}
