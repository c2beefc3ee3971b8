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

// An extra the schedule did not apply in full is drawn with the mark, and the
// note under the table says what the mark means: under the totals when the last
// page has room, on a page of its own when not, counted before the pages are drawn.
TEST(ScheduleDocumentTest, MarkedExtrasAndTheNoteThatExplainsThem)
{
    ProgramDir out;
    const QString note = QStringLiteral("* Marked: not applied in full.");
    const auto document = [&](int months) {
        ScheduleDocument d;
        d.title = QStringLiteral("T");
        d.table = TextTable(3);
        d.table.appendRow({"Month", "Balance", "Extra"});
        for (int i = 1; i <= months; ++i)
            d.table.appendRow({QString::number(i), QStringLiteral("1.00"), i == 2 ? "200.00" : ""});
        d.table.appendRow({"Total", "0.00", "0.00"});
        d.markedRows = {2};
        d.mark = QStringLiteral("*");
        d.markNote = note;
        return d;
    };
    ASSERT_EQ(exportPdf(out.filePath(QStringLiteral("d.pdf")), document(3), {}), PaintOutcome::Done);
    QStringList pages = pdfPages(out.filePath(QStringLiteral("d.pdf")));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QRegularExpression(QStringLiteral("\\b2 +1.00 +200.00\\s*\\*"))))
        << pages[0].toStdString();
    EXPECT_FALSE(pages[0].contains(QRegularExpression(QStringLiteral("\\b3 +1.00\\s*\\*"))));
    EXPECT_TRUE(pages[0].contains(note)) << pages[0].toStdString();

    // Around the rows that fill the first page, the note is on the last page, and
    // only there, which holds nothing else when the table left no room.
    int fullPage = 0;
    ASSERT_EQ(exportPdf(out.filePath(QStringLiteral("n.pdf")), document(1), {}), PaintOutcome::Done);
    for (int months = 30; months <= 90 && fullPage == 0; ++months) {
        int count = 0;
        ASSERT_EQ(exportPdf(out.filePath(QStringLiteral("n.pdf")), document(months),
                            [&](int, int pageCount) {
                                count = pageCount;
                                return true;
                            }),
                  PaintOutcome::Done);
        pages = pdfPages(out.filePath(QStringLiteral("n.pdf")));
        ASSERT_EQ(pages.size(), count) << months;
        ASSERT_TRUE(pages.last().contains(note)) << months;
        for (int p = 0; p + 1 < pages.size(); ++p)
            ASSERT_FALSE(pages[p].contains(note)) << months;
        ASSERT_TRUE(pages.join(u'\n').contains(QRegularExpression(QStringLiteral("\\bTotal +0.00 +0.00"))));
        if (count == 2 && !pages.last().contains(QStringLiteral("Total")))
            fullPage = months;
    }
    EXPECT_GT(fullPage, 0) << "no table left the note a page of its own";
}

} // namespace
} // namespace quillmere::test
