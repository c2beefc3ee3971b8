#pragma once

#include "document/scheduletexts.h"
#include "report/scheduledocument.h"
#include "report/scheduletable.h"
#include "storage/safefile.h"

#include <QByteArray>
#include <QString>

class QPageLayout;

namespace quillmere {

// The printed form of the schedule on screen.
ScheduleDocument scheduleDocument(const PropertyTexts& property, const loan::OverviewFigures& figures,
                                  TextTable table);
// The printed form of the document's schedule: its first property, the
// overview of the record it shows, its months dated from the plan's start,
// and the extras it did not apply in full marked and explained.
ScheduleDocument scheduleDocument(const Document& document);

// The pages a schedule is laid out on, printed or exported: A4 portrait with
// margins of 15 mm, so that the print preview and the PDF count the same pages.
QPageLayout schedulePageLayout();

// The document as the bytes of a PDF file on pages of the given layout, or none
// when the drawing was cancelled or failed (outcome says which).
QByteArray pdfBytes(const ScheduleDocument& document, const QPageLayout& layout, PaintOutcome& outcome,
                    const PageProgress& progress = {});

// Writes the document as a PDF file at path (A4 portrait). The pages are drawn
// in memory and written through saveFile (with the options given) once every one
// is drawn, so a cancelled or failed export leaves the file that was there before;
// a file that cannot be written is refused before anything is drawn. Throws
// StorageError.
PaintOutcome exportPdf(const QString& path, const ScheduleDocument& document,
                       const PageProgress& progress = {}, const SaveFileOptions& options = {});

} // namespace quillmere
