#include "report/scheduledocument.h"

#include "report/texts.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRawFont>

#include <algorithm>
#include <array>

namespace quillmere {

namespace {

QFont bodyFont()
{
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(9.0);
    return font;
}

QFont boldFont(double points)
{
    QFont font = bodyFont();
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

// Sizes in device pixels, measured once for a device.
struct Metrics {
    explicit Metrics(QPagedPaintDevice& device)
        : body(bodyFont(), &device), title(boldFont(14.0), &device), bold(boldFont(9.0), &device)
    {
        width = device.width();
        height = device.height();
        rowHeight = body.height() * 1.35;
        footerHeight = body.height() * 2.0;
        gap = body.height() * 0.8;
    }

    double titleBlockHeight(const ScheduleDocument& document) const
    {
        return title.height() * 1.5 + rowHeight * static_cast<double>(document.inputs.size()) + gap +
               rowHeight * static_cast<double>(document.figures.size()) + gap;
    }

    QFontMetricsF body, title, bold;
    double width = 0.0;
    double height = 0.0;
    double rowHeight = 0.0;
    double footerHeight = 0.0;
    double gap = 0.0;
};

int rowsThatFit(double space, double rowHeight)
{
    return std::max(1, static_cast<int>(space / rowHeight));
}

// Column edges: the month column narrower than the amounts.
std::vector<double> columnEdges(int columns, double width)
{
    std::vector<double> edges(static_cast<std::size_t>(columns) + 1, 0.0);
    if (columns <= 0) {
        return edges;
    }
    const double unit = width / (0.6 + (columns - 1));
    double x = 0.0;
    for (int c = 0; c < columns; ++c) {
        edges[static_cast<std::size_t>(c)] = x;
        x += c == 0 ? unit * 0.6 : unit;
    }
    edges[static_cast<std::size_t>(columns)] = width;
    return edges;
}

// The month numbers and amounts of the body rows use a dozen characters: their
// glyphs and advances are looked up once, and each row is drawn as one run of
// glyphs, which the PDF writer takes far faster than a layout of every cell's text.
// A text with any other character (an extra typed as words, say) is left to
// drawText. Right-aligned and centred on the row as drawText places them.
class RowGlyphs {
public:
    RowGlyphs(const QFont& font, QPaintDevice& device, const QLocale& locale)
        : m_font(QRawFont::fromFont(QFont(font, &device)))
    {
        QString characters = QStringLiteral("0123456789 ");
        characters +=
            locale.decimalPoint() + locale.groupSeparator() + locale.negativeSign() + locale.positiveSign();
        const QList<quint32> indexes = m_font.glyphIndexesForString(characters);
        const QList<QPointF> advances = m_font.advancesForGlyphIndexes(indexes, QRawFont::UseDesignMetrics);
        if (indexes.size() != characters.size()) {
            return; // a character made of more than one glyph: every text goes to drawText
        }
        for (qsizetype i = 0; i < characters.size(); ++i) {
            if (indexes[i] != 0) {
                m_glyphs.insert(characters[i].unicode(), {indexes[i], advances[i].x()});
            }
        }
        const QFontMetricsF metrics(font, &device);
        m_ascent = metrics.ascent();
        m_height = metrics.height();
    }

    // Adds the text's glyphs, its right edge at right, centred on the row from top of
    // the given height; false, with nothing added, when a character has no glyph here.
    bool add(const QString& text, double right, double top, double height)
    {
        double width = 0.0;
        for (const QChar c : text) {
            const auto glyph = m_glyphs.constFind(c.unicode());
            if (glyph == m_glyphs.cend()) {
                return false;
            }
            width += glyph->advance;
        }
        double x = right - width;
        const double baseline = top + (height - m_height) / 2.0 + m_ascent;
        for (const QChar c : text) {
            const Glyph& glyph = *m_glyphs.constFind(c.unicode());
            m_indexes.append(glyph.index);
            m_positions.append(QPointF(x, baseline));
            x += glyph.advance;
        }
        return true;
    }

    // Draws the glyphs added since the last call.
    void draw(QPainter& painter)
    {
        if (m_indexes.isEmpty()) {
            return;
        }
        QGlyphRun run;
        run.setRawFont(m_font);
        run.setGlyphIndexes(m_indexes);
        run.setPositions(m_positions);
        painter.drawGlyphRun(QPointF(0, 0), run);
        m_indexes.clear();
        m_positions.clear();
    }

private:
    struct Glyph {
        quint32 index;
        double advance;
    };
    QRawFont m_font;
    QHash<char16_t, Glyph> m_glyphs;
    double m_ascent = 0.0;
    double m_height = 0.0;
    QList<quint32> m_indexes;
    QList<QPointF> m_positions;
};

} // namespace

namespace {

// The note under the table, wrapped to the page's width.
QRectF noteRect(const Metrics& m, const ScheduleDocument& document, double top)
{
    const QRectF bounds =
        m.body.boundingRect(QRectF(0, top, m.width, m.height), Qt::TextWordWrap, document.markNote);
    return {0, top, m.width, bounds.height()};
}

} // namespace

PageLayout schedulePageLayout(const ScheduleDocument& document, QPagedPaintDevice& device)
{
    const Metrics m(device);
    PageLayout layout;
    const double tableSpace = m.height - m.footerHeight - m.rowHeight; // the header row
    layout.firstPageRows = rowsThatFit(tableSpace - m.titleBlockHeight(document), m.rowHeight);
    layout.rowsPerPage = rowsThatFit(tableSpace, m.rowHeight);
    const int bodyRows = std::max(document.table.rows() - 1, 0);
    layout.pageCount = 1;
    if (bodyRows > layout.firstPageRows) {
        layout.pageCount += (bodyRows - layout.firstPageRows + layout.rowsPerPage - 1) / layout.rowsPerPage;
    }
    if (!document.markNote.isEmpty()) {
        // The note goes under the last row when the last page has room for it.
        const int lastRows = layout.pageCount == 1 ? bodyRows
                                                   : bodyRows - layout.firstPageRows -
                                                         (layout.pageCount - 2) * layout.rowsPerPage;
        const double tableTop = layout.pageCount == 1 ? m.titleBlockHeight(document) : 0.0;
        const double noteTop = tableTop + m.rowHeight * (lastRows + 1) + m.gap;
        if (noteRect(m, document, noteTop).bottom() > m.height - m.footerHeight) {
            layout.notePage = true;
            ++layout.pageCount;
        }
    }
    return layout;
}

namespace {

// The title, the loan's inputs and the overview figures at the top of the first
// page; returns where the table starts.
double drawTitleBlock(QPainter& painter, const Metrics& m, const ScheduleDocument& document)
{
    double y = 0.0;
    painter.setFont(boldFont(14.0));
    painter.drawText(QRectF(0, y, m.width, m.title.height() * 1.5), Qt::AlignLeft | Qt::AlignVCenter,
                     document.title);
    y += m.title.height() * 1.5;
    painter.setFont(bodyFont());
    for (const QString& line : document.inputs) {
        painter.drawText(QRectF(0, y, m.width, m.rowHeight), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += m.rowHeight;
    }
    y += m.gap;
    for (const loan::OverviewLine& line : document.figures) {
        painter.drawText(QRectF(0, y, m.width * 0.45, m.rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         line.label);
        painter.drawText(QRectF(m.width * 0.45, y, m.width * 0.55, m.rowHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, line.value);
        y += m.rowHeight;
    }
    return y + m.gap;
}

// The table's rows, right-aligned in their columns: the header row and the totals
// in bold, the month rows in the body font.
class TablePainter {
public:
    TablePainter(QPainter& painter, QPagedPaintDevice& device, const Metrics& m, const TextTable& table,
                 const QLocale& locale)
        : m_painter(painter), m_metrics(m), m_table(table), m_edges(columnEdges(table.columns(), m.width)),
          m_pad(m.body.averageCharWidth() * 0.8), m_body(bodyFont()), m_bold(boldFont(9.0)),
          m_thin(Qt::black, std::max(1.0, m.body.height() / 20.0)), m_glyphs(m_body, device, locale)
    {
    }

    // The header row with its line beneath; returns where the next row starts.
    double drawHeader(double y)
    {
        m_painter.setFont(m_bold);
        if (m_table.rows() > 0) {
            drawRow(y, 0);
        }
        y += m_metrics.rowHeight;
        m_painter.setPen(m_thin);
        m_painter.drawLine(QPointF(0, y), QPointF(m_metrics.width, y));
        m_painter.setFont(m_body);
        return y;
    }

    // The totals row, set off by a line.
    void drawTotals(double y, int row)
    {
        m_painter.drawLine(QPointF(0, y), QPointF(m_metrics.width, y));
        m_painter.setFont(m_bold);
        drawRow(y, row);
        m_painter.setFont(m_body);
    }

    // A month row in the body font, as one glyph run where its texts allow; a
    // marked row's last text with the mark after it.
    void drawMonth(double y, int row, const QString& mark = {})
    {
        const int last = m_table.columns() - 1;
        for (int c = 0; c <= last; ++c) {
            const QRectF cell = cellRect(y, c);
            const QString& text = m_table.at(row, c);
            if (c == last && !mark.isEmpty()) {
                m_painter.drawText(cell, Qt::AlignRight | Qt::AlignVCenter, text + mark);
            } else if (!m_glyphs.add(text, cell.right(), cell.top(), cell.height())) {
                m_painter.drawText(cell, Qt::AlignRight | Qt::AlignVCenter, text);
            }
        }
        m_glyphs.draw(m_painter);
    }

private:
    QRectF cellRect(double y, int c) const
    {
        const auto left = m_edges[static_cast<std::size_t>(c)];
        const auto right = m_edges[static_cast<std::size_t>(c) + 1];
        return {left + m_pad, y, right - left - 2 * m_pad, m_metrics.rowHeight};
    }

    void drawRow(double y, int row)
    {
        for (int c = 0; c < m_table.columns(); ++c) {
            m_painter.drawText(cellRect(y, c), Qt::AlignRight | Qt::AlignVCenter, m_table.at(row, c));
        }
    }

    QPainter& m_painter;
    const Metrics& m_metrics;
    const TextTable& m_table;
    std::vector<double> m_edges;
    double m_pad;
    QFont m_body;
    QFont m_bold;
    QPen m_thin;
    RowGlyphs m_glyphs;
};

} // namespace

PaintOutcome paintScheduleDocument(QPagedPaintDevice& device, const ScheduleDocument& document,
                                   const PageProgress& progress)
{
    const PageLayout layout = schedulePageLayout(document, device);
    const Metrics m(device);
    QPainter painter;
    if (!painter.begin(&device)) {
        return PaintOutcome::Failed;
    }
    const QLocale locale;
    TablePainter table(painter, device, m, document.table, locale);

    int next = 1; // the next table row to draw; row 0 is the header
    const int lastRow = document.table.rows() - 1;
    auto marked = document.markedRows.begin();
    // The mark, a thin space before it.
    const QString mark = document.mark.isEmpty() ? QString() : QChar(0x2009) + document.mark;
    for (int page = 1; page <= layout.pageCount; ++page) {
        if (page > 1 && !device.newPage()) {
            painter.end();
            return PaintOutcome::Failed;
        }
        if (layout.notePage && page == layout.pageCount) {
            painter.setFont(bodyFont());
            painter.drawText(noteRect(m, document, 0.0), Qt::TextWordWrap, document.markNote);
        } else {
            double y = table.drawHeader(page == 1 ? drawTitleBlock(painter, m, document) : 0.0);
            const int rows = page == 1 ? layout.firstPageRows : layout.rowsPerPage;
            for (int i = 0; i < rows && next <= lastRow; ++i, ++next, y += m.rowHeight) {
                while (marked != document.markedRows.end() && *marked < next) {
                    ++marked;
                }
                if (next == lastRow) {
                    table.drawTotals(y, next);
                } else {
                    table.drawMonth(
                        y, next, marked != document.markedRows.end() && *marked == next ? mark : QString());
                }
            }
            if (next > lastRow && !layout.notePage && !document.markNote.isEmpty()) {
                painter.setFont(bodyFont());
                painter.drawText(noteRect(m, document, y + m.gap), Qt::TextWordWrap, document.markNote);
            }
        }

        painter.drawText(
            QRectF(0, m.height - m.footerHeight, m.width, m.footerHeight), Qt::AlignCenter,
            report::tr("Page %1 of %2").arg(locale.toString(page), locale.toString(layout.pageCount)));
        if (progress && !progress(page, layout.pageCount)) {
            painter.end();
            return PaintOutcome::Cancelled;
        }
    }
    painter.end();
    return PaintOutcome::Done;
}

} // namespace quillmere
