#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace quillmere {

// A rectangle of cell texts as a grid shows them, row by row, for the clipboard
// and for files that spreadsheets read.
class TextRows {
public:
    virtual ~TextRows() = default;
    virtual int rows() const = 0;
    virtual int columns() const = 0;
    // The texts of one row, columns() of them, into texts; each valid until the
    // texts next change or the next readRow.
    virtual void readRow(int row, QStringView* texts) const = 0;
};

// Texts of its own.
class TextTable final : public TextRows {
public:
    TextTable() = default;
    explicit TextTable(int columns) : m_columns(columns) {}
    // A copy of the texts of any rows.
    static TextTable copyOf(const TextRows& rows);

    int columns() const override { return m_columns; }
    int rows() const override { return m_columns > 0 ? static_cast<int>(m_cells.size()) / m_columns : 0; }
    void readRow(int row, QStringView* texts) const override;
    const QString& at(int row, int col) const
    {
        return m_cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columns) +
                       static_cast<std::size_t>(col)];
    }
    void reserveRows(int rows)
    {
        m_cells.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(m_columns));
    }
    // Appends one row; missing texts are empty, extra ones dropped.
    void appendRow(const QStringList& texts);
    // Appends one text; rows fill up column by column.
    void append(const QString& text) { m_cells.push_back(text); }
    void append(QStringView text) { m_cells.push_back(text.toString()); }

private:
    int m_columns = 0;
    std::vector<QString> m_cells;
};

// Tab-separated rows, each ending with CR LF, texts as they stand: what
// spreadsheets paste into cells from text/plain. A text holding a tab, CR or LF
// would break its row; cells never hold those, and they are written as blanks.
QString toTabSeparated(const TextRows& table);

// An HTML table for text/html, the first headerRows rows as header cells.
QString toHtmlTable(const TextRows& table, int headerRows);

// Both at once, in one pass over the texts.
struct SheetTexts {
    QString plain; // as toTabSeparated
    QString html;  // as toHtmlTable
};
SheetTexts toSheetTexts(const TextRows& table, int headerRows);

// How a column is written into a CSV file.
enum class CsvColumn {
    Text,   // as it stands
    Amount, // a number shown in the locale's form ("8,606.64" in en_US, "8.606,64" in de_DE),
            // written plain: 1234.56; any other number text as CellValue reads it
};

// RFC 4180 CSV in UTF-8: comma-separated fields, CR LF after every record, a field
// quoted when it holds a comma, a double quote, CR or LF (its quotes doubled).
// Amounts, shown in the user's locale (QLocale's default), are written in plain form (full stop, no grouping,
// two decimals) so a spreadsheet in any locale reads them as numbers; a cell of an amount column that holds
// no number is written as its text.
// A text is written so that no spreadsheet runs it: a cell that is not written as
// a number and begins with =, +, -, @, a tab or CR gets an apostrophe before it
// (spreadsheets then show it as text), and control characters other than the tab
// and the line ends are left out. A plain number (-716.43) is written as it is.
QByteArray toCsv(const TextRows& table, const QList<CsvColumn>& columns);

// One line of a pasted text cut into its fields at tabs; lines end at CR LF, LF
// or CR, and a last line without an end counts, but a last empty line does not.
// The fields are views of the text.
QList<QList<QStringView>> splitTabSeparated(QStringView text);

} // namespace quillmere
