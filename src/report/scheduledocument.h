#pragma once

#include "loan/overview.h"
#include "storage/sheetformats.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace quillmere {

// A printed schedule: a title with the property and its loan, the overview
// figures, and the schedule as a table whose header row stands on every page,
// its last row the totals. Drawn page by page with QPainter, so a schedule of
// 32,767 months prints in seconds and the pages can be counted in advance.
struct ScheduleDocument {
    QString title;
    QStringList inputs; // "Loan amount: 100,000.00" and so on
    QList<loan::OverviewLine> figures;
    TextTable table; // the header row, the months, "Total"
    // The rows of the table whose extra, its last column, was not applied in
    // full: the extra is drawn with the mark, and the note under the table says
    // what it means.
    std::vector<int> markedRows;
    QString mark;
    QString markNote;
};

// Called after each page with the pages drawn so far and the page count; a false
// answer stops the drawing.
using PageProgress = std::function<bool(int pagesDone, int pageCount)>;

enum class PaintOutcome { Done, Cancelled, Failed };

// How the pages fall on a device of the given size.
struct PageLayout {
    int firstPageRows = 0; // table rows (header row not counted) on the first page
    int rowsPerPage = 0;   // on every later page
    int pageCount = 0;
    bool notePage = false; // the note under the table has a last page of its own
};
PageLayout schedulePageLayout(const ScheduleDocument& document, QPagedPaintDevice& device);

// Draws the whole document on the device, starting a new page as needed.
PaintOutcome paintScheduleDocument(QPagedPaintDevice& device, const ScheduleDocument& document,
                                   const PageProgress& progress = {});

} // namespace quillmere
