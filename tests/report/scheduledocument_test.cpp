// The export documents and the export file dialog's folder on their own, without a
// main window: the pages of the schedule's PDF and where the file dialog starts.

#include "report/exportdialogs.h"
#include "report/scheduledocument.h"
#include "report/scheduleexport.h"
#include "reportfixture.h"
#include "support/coresupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace quillmere::test {
namespace {

TEST(ExportDialogsTest, TheFileDialogStartsInTheListsFolderThenInTheFolderOfTheLastFileWritten)
{
    ProgramDir settingsHome;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsHome.path());
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    setFirstExportFolder(QString());
    EXPECT_EQ(exportStartPath(QStringLiteral("schedule.csv")),
              QDir(documents).filePath(QStringLiteral("schedule.csv")));
    // The folder of the property list, before any file is written.
    ProgramDir list;
    setFirstExportFolder(list.path());
    EXPECT_EQ(exportStartPath(QStringLiteral("schedule.csv")), list.filePath(QStringLiteral("schedule.csv")));

    ProgramDir out;
    rememberExportFolder(out.filePath(QStringLiteral("june.pdf")));
    EXPECT_EQ(exportStartPath(QStringLiteral("schedule.csv")), out.filePath(QStringLiteral("schedule.csv")));
    // The settings are the program's own, in their own file.
    EXPECT_TRUE(QFile::exists(settingsHome.filePath(QStringLiteral("Quillmere/Quillmere.conf"))));

    // A folder that is gone: back to the list's folder, and without it to the documents folder.
    const QString gone = out.filePath(QStringLiteral("gone"));
    QDir().mkdir(gone);
    rememberExportFolder(QDir(gone).filePath(QStringLiteral("a.csv")));
    QDir(gone).removeRecursively();
    EXPECT_EQ(exportStartPath(QStringLiteral("a.csv")), list.filePath(QStringLiteral("a.csv")));
    setFirstExportFolder(QString());
    EXPECT_EQ(exportStartPath(QStringLiteral("a.csv")), QDir(documents).filePath(QStringLiteral("a.csv")));
}

TEST(ScheduleDocumentTest, PagesAreCountedBeforeTheyAreDrawn)
{
    ProgramDir out;
    ScheduleDocument document;
    document.title = QStringLiteral("T");
    document.table = TextTable(2);
    document.table.appendRow({"Month", "Balance"});
    for (int i = 1; i <= 500; ++i)
        document.table.appendRow({QString::number(i), QStringLiteral("1.00")});
    document.table.appendRow({"Total", "500.00"});
    int lastProgress = 0;
    int reportedCount = 0;
    EXPECT_EQ(exportPdf(out.filePath(QStringLiteral("d.pdf")), document,
                        [&](int done, int count) {
                            EXPECT_EQ(done, lastProgress + 1);
                            lastProgress = done;
                            reportedCount = count;
                            return true;
                        }),
              PaintOutcome::Done);
    EXPECT_EQ(lastProgress, reportedCount);
    EXPECT_EQ(pdfPages(out.filePath(QStringLiteral("d.pdf"))).size(), reportedCount);
    // Stopped after the second page, nothing is written.
    EXPECT_EQ(
        exportPdf(out.filePath(QStringLiteral("e.pdf")), document, [](int done, int) { return done < 2; }),
        PaintOutcome::Cancelled);
    EXPECT_FALSE(QFile::exists(out.filePath(QStringLiteral("e.pdf"))));
}

// The month rows' amounts are drawn from glyphs looked up once; a text with other
// characters (a typed word, a letter with its accent) is drawn too, in its place.
TEST(ScheduleDocumentTest, EveryCellTextIsOnThePageWhateverItsCharacters)
{
    ProgramDir out;
    ScheduleDocument document;
    document.table = TextTable(3);
    document.table.appendRow({"Month", "Balance", "Extra"});
    document.table.appendRow({"1", "-1,234.50", "once"});
    document.table.appendRow({"2", "1.00", QStringLiteral("Ende\u0301 9")});
    document.table.appendRow({"Total", "0.00", ""});
    ASSERT_EQ(exportPdf(out.filePath(QStringLiteral("d.pdf")), document, {}), PaintOutcome::Done);
    const QStringList pages = pdfPages(out.filePath(QStringLiteral("d.pdf")));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QRegularExpression(QStringLiteral("\\b1 +-1,234.50 +once\\b"))))
        << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(QRegularExpression(QStringLiteral("\\b2 +1.00 +End\\S* 9\\b"))))
        << pages[0].toStdString();
}

} // namespace
} // namespace quillmere::test
