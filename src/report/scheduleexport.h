#pragma once

#include "report/scheduledocument.h"
#include "report/scheduletable.h"

#include <QByteArray>
#include <QString>

namespace quillmere {

// The printed form of the schedule on screen.
ScheduleDocument scheduleDocument(const PropertyTexts& property, const loan::OverviewFigures& figures,
                                  TextTable table);

// Writes the bytes into the file at path as a whole: a failure part-way leaves the
// file that was there before. Throws StorageError saying why.
void writeFileAtomically(const QString& path, const QByteArray& bytes);

// Writes the document as a PDF file at path (QPrinter in PDF mode, A4 portrait).
// The file is written under a name of its own in the same folder and renamed
// into place once every page is drawn, so a cancelled or failed export leaves
// the file that was there before. Throws StorageError when it cannot be written.
PaintOutcome exportPdf(const QString& path, const ScheduleDocument& document,
                       const PageProgress& progress = {});

} // namespace quillmere
