#include "common/gridlayout.h"
#include "grid/grid.h"
#include "mainwindow/form1.h"
#include "report/exportdialogs.h"
#include "report/scheduleexport.h"
#include "report/scheduletable.h"
#include "reportfixture.h"
#include "support/testsupport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <sys/stat.h>

namespace quillmere::test {
namespace {

// A window whose export dialogs answer with files in a folder of the test's own.
struct ExportFixture {
    // The constructor hands the window the fixture's own dialogs, so changing a field of dialogs
    // later steers the next command.
    explicit ExportFixture(const QByteArray& property) : window(property)
    {
        window.window->setExportDialogs(dialogs);
    }
    // Gives null for an unknown name; run() checks for that, while tests that trigger the result
    // directly rely on the name being right.
    QAction* action(const char* name) const
    {
        return window.window->findChild<QAction*>(QLatin1String(name));
    }
    // For commands that ask for a file. An empty name leaves the answer null, which stands for a
    // cancelled dialog; any other name is taken inside the out folder.
    void run(const char* actionName, const QString& fileName)
    {
        dialogs.answer = fileName.isEmpty() ? QString() : out.filePath(fileName);
        QAction* command = action(actionName);
        ASSERT_NE(command, nullptr) << actionName;
        command->trigger();
    }

    // Declared before the window and so destroyed after it, because the window goes on using these
    // dialogs for as long as it lives.
    FakeExportDialogs dialogs;
    WindowFixture window;
    ProgramDir out;
};

// One property as a tab-separated line: name, amount, yearly rate in percent, years, and an empty
// last field.
const QByteArray kOneYear = "Harbour View\t100000\t6\t1\t\r\n";
// 2730.5833 years times 12 is 32766.9996, which makes 32767 months, the longest schedule these
// tests use.
const QByteArray kLongest = "Harbour View\t100000\t1\t2730.5833\t\r\n";

// The schedule's context menu, opened with the menu key, offers the commands, and
// its entries run them; Print's standard key works from every control of the window,
// and Print Preview goes through the preview.
TEST(ExportTest, TheScheduleContextMenuOffersTheExportCommandsAndPrintsFromAnywhere)
{
    // Shortcuts and the menu key work only in an active window, so the test shows and activates it
    // and waits before sending keys.
    ExportFixture fixture(kOneYear);
    fixture.window.click("cmdCalcPay");
    fixture.window.click("cmdExpand");
    fixture.window.window->show();
    fixture.window.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fixture.window.window.get()));
    Grid& results = fixture.window.results();
    results.setRow(1);
    results.setCol(ResultsCol::Balance);
    results.setFocus();

    // The helper returns the entries of the menu and picks Export CSV. No answer is set, so the
    // export is cancelled, but the name it suggested is recorded and proves that the entry ran.
    const QStringList listed =
        openContextMenu([&] { QTest::keyClick(&results, Qt::Key_Menu); }, QStringLiteral("Export CSV\u2026"));
    for (const char* text :
         {"Overview\u2026", "Export CSV\u2026", "Print\u2026", "Print Preview\u2026", "Export PDF\u2026"})
        EXPECT_TRUE(listed.contains(QString::fromUtf8(text)))
            << text << " is not in " << listed.join(u'|').toStdString();
    EXPECT_EQ(fixture.dialogs.suggestions, QStringList{"Harbour View schedule.csv"})
        << "the menu's Export CSV asked for no file";

    fixture.dialogs.printedPdf = fixture.out.filePath(QStringLiteral("printed.pdf"));
    // The menu may have taken the activation away, and the Print shortcut needs the window active
    // again.
    fixture.window.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fixture.window.window.get()));
    // Neither grid is the schedule itself, so each of the two key presses must reach the window's
    // Print command: two prints and no preview.
    for (const char* grid : {"grdInfo", "grdTotals"}) {
        fixture.window.grid(grid).setFocus();
        QTest::keySequence(&fixture.window.grid(grid), QKeySequence::Print);
    }
    EXPECT_EQ(fixture.dialogs.prints, 2);
    EXPECT_EQ(fixture.dialogs.previews, 0);
    // Print Preview shows the pages first, through the preview.
    fixture.action("actionPrintPreview")->trigger();
    // The preview is counted apart from the prints, which shows which way the command went.
    EXPECT_EQ(fixture.dialogs.previews, 1);
    EXPECT_FALSE(pdfPages(fixture.dialogs.printedPdf).isEmpty());
    EXPECT_TRUE(fixture.window.feedback.messages.isEmpty())
        << fixture.window.feedback.messages.join(u'|').toStdString();
}

// Runs under a locale with a comma for decimals and dots for groups, so text copied from the grid
// unchanged would fail the comparison with plain amounts.
TEST(ExportTest, CsvOfASmallScheduleHasPlainAmountsAndATotalRow)
{
    ScopedLocale locale("de_DE");
    ExportFixture fixture("Harbour View\t100000\t6\t1\t\r\n");
    fixture.window.click("cmdCalcPay");
    fixture.window.click("cmdExpand");
    // Reads as 10000.50 in this locale. The second Expand works the extra into month 3 and the
    // months after it.
    type(fixture.window.results(), 3, ResultsCol::Extra, QStringLiteral("10.000,50"));
    fixture.window.click("cmdExpand");
    fixture.run("actionExportCsv", QStringLiteral("schedule.csv"));
    // The file is named after the property whose schedule it holds.
    EXPECT_EQ(fixture.dialogs.suggestions, QStringList{"Harbour View schedule.csv"});
    ASSERT_TRUE(fixture.window.feedback.messages.isEmpty())
        << fixture.window.feedback.messages.join('\n').toStdString();

    const Grid& results = fixture.window.results();
    const QByteArray csv = fixture.out.read(QStringLiteral("schedule.csv"));
    const QList<QStringList> records = readCsv(csv);
    // rows() already counts the header row, so only the total row comes on top.
    ASSERT_EQ(records.size(), results.rows() + 1);
    EXPECT_EQ(records[0],
              (QStringList{"Month", "Balance", "Interest", "Capital", "Payment", "Extra", "Extra applied"}));
    // 100000 at 6 % a year gives 500.00 interest for a month, and 8606.64 - 500.00 leaves 8106.64
    // capital. An empty Extra stays empty, while the applied amount is written as 0.00.
    EXPECT_EQ(records[1], (QStringList{"1", "100000.00", "500.00", "8106.64", "8606.64", "", "0.00"}));
    EXPECT_EQ(records[3][5], QStringLiteral("10000.50"));
    EXPECT_EQ(records[3][6], QStringLiteral("10000.50"));
    // Capital includes the extra: the regular 8187.91 of month 3 plus 10000.50.
    EXPECT_EQ(records[3][3], QStringLiteral("18188.41"));
    // The extras' total stands under what was applied.
    const Grid& totals = fixture.window.totals();
    // Starts with the label and the empty Balance field; the loop adds the totals from Interest to
    // Extra, turning "1.234,56" into "1234.56".
    QStringList expectedTotal{"Total", ""};
    for (int c = ResultsCol::Interest; c <= ResultsCol::Extra; ++c) {
        QString plain = totals.textMatrix(0, c);
        plain.remove(u'.').replace(u',', u'.');
        expectedTotal.append(plain);
    }
    // Extra is five columns after Month, so the empty text goes in at index 5 and pushes the
    // extras' total to index 6, under "Extra applied".
    expectedTotal.insert(ResultsCol::Extra - ResultsCol::Month, QString());
    EXPECT_EQ(records.last(), expectedTotal);
    for (int r = 1; r < results.rows(); ++r)
        EXPECT_EQ(records[r][0], QString::number(r));
    EXPECT_TRUE(csv.endsWith("\r\n"));
}

// Typing into a figure changes that cell alone; nothing is recalculated until Expand. The test
// follows such cells through CSV, copy and two Expands, one of which stops part way.
TEST(ExportTest, ATypedScheduleCellIsItsOwnUntilExpandAndTheExportsTakeItAsShown)
{
    ScopedLocale locale("de_DE");
    ExportFixture fixture(kOneYear);
    fixture.window.click("cmdCalcPay");
    fixture.window.click("cmdExpand");
    Grid& results = fixture.window.results();
    // Kept to show later that Expand brings back exactly the figure that was typed over.
    const QString shown = results.textMatrix(2, ResultsCol::Balance);
    // setText() writes to the current cell, so each text needs its cell made current first.
    results.setCurrentCell(2, ResultsCol::Balance);
    results.setText(QStringLiteral("1.234,5"));
    results.setCurrentCell(3, ResultsCol::Interest);
    results.setText(QStringLiteral("abc"));

    fixture.run("actionExportCsv", QStringLiteral("schedule.csv"));
    const QList<QStringList> records = readCsv(fixture.out.read(QStringLiteral("schedule.csv")));
    ASSERT_GT(records.size(), 3);
    // A text typed over a figure is a text: written as it stands, not read back as a number.
    EXPECT_EQ(records[2][1], QStringLiteral("1.234,5"));
    EXPECT_EQ(records[3][2], QStringLiteral("abc"));
    // The neighbour of a typed cell is still a figure and is written plain, without grouping and
    // with a decimal point.
    EXPECT_EQ(records[2][2], results.textMatrix(2, ResultsCol::Interest).remove(u'.').replace(u',', u'.'));

    fixture.action("actionCopySchedule")->trigger();
    const QStringList lines = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    ASSERT_GT(lines.size(), 3);
    EXPECT_EQ(lines[2].split(u'\t').value(1), QStringLiteral("1.234,5")) << "copied as shown";
    EXPECT_EQ(lines[3].split(u'\t').value(2), QStringLiteral("abc"));

    fixture.window.click("cmdExpand");
    EXPECT_EQ(results.textMatrix(2, ResultsCol::Balance), shown) << "Expand rewrites the typed cell";

    // An Expand that stops at month 6 leaves the months after it as they were shown.
    QStringList after;
    // Taken before the new extras are typed. Index 0 is month 7, hence after[r - 7] below.
    for (int r = 7; r < results.rows(); ++r)
        after.append(results.textMatrix(r, ResultsCol::Balance));
    results.setCurrentCell(6, ResultsCol::Extra);
    // Not a number, so Expand stops at this month with one message.
    results.setText(QStringLiteral("1.2.3"));
    results.setCurrentCell(1, ResultsCol::Extra);
    // A valid extra in month 1 lowers the balance from month 2 on. That makes the rewritten months
    // differ from the old ones and tells them apart from the months left alone.
    results.setText(QStringLiteral("5000"));
    const QString month2 = results.textMatrix(2, ResultsCol::Balance);
    fixture.window.click("cmdExpand");
    ASSERT_EQ(fixture.window.feedback.messages.size(), 1);
    EXPECT_NE(results.textMatrix(2, ResultsCol::Balance), month2) << "the months before 6 are rewritten";
    for (int r = 7; r < results.rows(); ++r)
        EXPECT_EQ(results.textMatrix(r, ResultsCol::Balance), after[r - 7]) << "month " << r;
}

// Checks both that no month is lost in a very long file and that late rows hold the right figures.
TEST(ExportTest, CsvOfTheLongestScheduleReadsBack)
{
    ExportFixture fixture(kLongest);
    fixture.window.click("cmdCalcPay");
    fixture.window.click("cmdExpand");
    const Grid& results = fixture.window.results();
    // Makes sure the schedule really is that long, and that row 32767 below exists.
    ASSERT_GE(results.rows() - 1, 32767);
    fixture.run("actionExportCsv", QStringLiteral("long.csv"));
    const QList<QStringList> records = readCsv(fixture.out.read(QStringLiteral("long.csv")));
    ASSERT_EQ(records.size(), results.rows() + 1);
    // Full comparison of a few rows from the start, the middle and the end; the width check below
    // covers all records.
    for (const int r : {1, 2, 16000, 32767}) {
        QStringList shown;
        // The grid groups thousands with commas here, and the CSV does not, so removing the commas
        // gives the expected text.
        for (int c = ResultsCol::Month; c <= ResultsCol::Extra; ++c)
            shown.append(results.textMatrix(r, c).remove(u','));
        shown.append(QStringLiteral("0.00")); // no extra applied
        EXPECT_EQ(records[r], shown) << "month " << r;
    }
    for (const QStringList& record : records)
        ASSERT_EQ(record.size(), 7);
}

// A cancelled dialog must be silent and leave no file, while a path that cannot be written must
// give exactly one message naming the file.
TEST(ExportTest, CsvFailureIsToldAndCancelWritesNothing)
{
    ExportFixture fixture(kOneYear);
    fixture.window.click("cmdCalcPay");
    fixture.window.click("cmdExpand");
    // The null answer stands for Cancel. The folder is still empty at this point, so any file
    // found would come from the export.
    fixture.run("actionExportCsv", QString());
    EXPECT_TRUE(QDir(fixture.out.path()).isEmpty());
    EXPECT_TRUE(fixture.window.feedback.messages.isEmpty());

    fixture.out.write(QStringLiteral("old.csv"), "old");
    // The folder in the path does not exist, so the file cannot be created.
    fixture.run("actionExportCsv", QStringLiteral("no such folder/schedule.csv"));
    ASSERT_EQ(fixture.window.feedback.messages.size(), 1);
    EXPECT_TRUE(
        fixture.window.feedback.messages[0].contains(QStringLiteral("schedule.csv could not be written")))
        << fixture.window.feedback.messages[0].toStdString();
    EXPECT_EQ(fixture.out.read(QStringLiteral("old.csv")), QByteArray("old"));
}

// Every file an export or a print writes goes through the program's one writer:
// a read-only file is refused (for the system administrator too) and told, a
// link is written through to its file, the file's mode is kept, and a print to
// a folder that is not there says so.
TEST(ExportTest, EveryExportAndPrintRefusesKeepsAndTellsAlike)
{
    ExportFixture fixture(kOneYear);
    fixture.window.click("cmdCalcPay");
    fixture.window.click("cmdExpand");
    auto& messages = fixture.window.feedback.messages;
    // Print takes its target from printedPdf instead of the dialogs' answer, so it cannot go
    // through run().
    const auto print = [&](const QString& name) {
        fixture.dialogs.printedPdf = fixture.out.filePath(name);
        fixture.action("actionPrint")->trigger();
    };
    // lstat() does not follow links, so a link standing where a plain file is expected would show
    // its own mode. The mask drops the file type and keeps the permission bits. EXPECT is used
    // because a googletest ASSERT cannot stand in a function that returns a value.
    const auto mode = [](const QString& path) {
        struct stat status {};
        EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0);
        return status.st_mode & 07777;
    };
    // The three commands behind one signature, so the same checks run on each of them.
    const struct {
        const char* name;
        std::function<void(const QString&)> write;
    } commands[] = {
        {"csv",
         [&](const QString& name) {
             fixture.run("actionExportCsv", name);
         }},
        {"pdf",
         [&](const QString& name) {
             fixture.run("actionExportPdf", name);
         }},
        {"print", print},
    };
    // Each round cleans up after itself: the last check wants an empty folder, and the next
    // command uses the same names again.
    for (const auto& command : commands) {
        SCOPED_TRACE(command.name);
        messages.clear();
        const QString readOnly = fixture.out.filePath(QStringLiteral("read-only"));
        fixture.out.write(QStringLiteral("read-only"), "old");
        // No write bit for anyone, owner included.
        ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0444), 0);
        command.write(QStringLiteral("read-only"));
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(QStringLiteral("The file is read-only.")))
            << messages[0].toStdString();
        EXPECT_EQ(fixture.out.read(QStringLiteral("read-only")), QByteArray("old"));
        EXPECT_EQ(mode(readOnly), 0444u);
        // Deleting needs write permission on the folder, not on the file, so this works in spite
        // of the mode.
        QFile::remove(readOnly);

        messages.clear();
        const QString target = fixture.out.filePath(QStringLiteral("target"));
        fixture.out.write(QStringLiteral("target"), "old");
        // A mode that a new file would not get under the common umask 022, so finding it
        // afterwards shows that the old mode was kept.
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
        ASSERT_TRUE(QFile::link(target, fixture.out.filePath(QStringLiteral("link"))));
        command.write(QStringLiteral("link"));
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
        // Together with the changed target this shows that the content went through the link;
        // replacing the link by a new file would leave the target as "old".
        EXPECT_TRUE(QFileInfo(fixture.out.filePath(QStringLiteral("link"))).isSymLink());
        EXPECT_NE(fixture.out.read(QStringLiteral("target")), QByteArray("old"));
        EXPECT_EQ(mode(target), 0640u);
        QFile::remove(target);
        QFile::remove(fixture.out.filePath(QStringLiteral("link")));

        messages.clear();
        command.write(QStringLiteral("no such folder/file"));
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(QStringLiteral("No such file or directory")))
            << messages[0].toStdString();
        // A failed write must leave nothing in the folder either.
        EXPECT_TRUE(QDir(fixture.out.path()).isEmpty())
            << QDir(fixture.out.path()).entryList().join(u',').toStdString();
    }
}

// An export made anew is no more readable by others than the list: a 0600 list
// gives a 0600 CSV, PDF and print to a file under umask 022, from the moment each
// is made.
TEST(ExportTest, EveryNewExportTakesTheListsMode)
{
    ExportFixture fixture(kOneYear);
    fixture.window.click("cmdCalcPay");
    fixture.window.click("cmdExpand");
    // Changed only after the window has opened the list and calculated, so the exports must go by
    // the mode the list has now.
    ASSERT_EQ(
        ::chmod(QFile::encodeName(fixture.window.dir.filePath(QStringLiteral("properties.txt"))).constData(),
                0600),
        0);
    // Under this mask a file created in the usual way would get 0644, so 0600 can only come from
    // the list. The mask belongs to the whole process and is put back before the checks, so that
    // other tests are not affected.
    const mode_t mask = ::umask(022);
    fixture.run("actionExportCsv", QStringLiteral("schedule.csv"));
    fixture.run("actionExportPdf", QStringLiteral("schedule.pdf"));
    fixture.dialogs.printedPdf = fixture.out.filePath(QStringLiteral("printed.pdf"));
    fixture.action("actionPrint")->trigger();
    ::umask(mask);
    EXPECT_TRUE(fixture.window.feedback.messages.isEmpty())
        << fixture.window.feedback.messages.join(u'|').toStdString();
    for (const char* name : {"schedule.csv", "schedule.pdf", "printed.pdf"}) {
        struct stat status {};
        ASSERT_EQ(
            ::stat(QFile::encodeName(fixture.out.filePath(QString::fromLatin1(name))).constData(), &status),
            0)
            << name;
        // Only the permission bits are compared; st_mode also holds the file type.
        EXPECT_EQ(status.st_mode & 0777, 0600u) << name;
    }
}

// The file name an export offers holds no control or direction character and no
// slash, and a long name is shortened: the name as the overview's chart offers it.
TEST(ExportTest, TheOfferedFileNameIsSafeAndShort)
{
    // The name holds an escape character, a right-to-left override (U+202E, three bytes in UTF-8)
    // and a slash. The literal is split after \xAE because the f and d that follow are hex digits
    // and would be read as part of the escape.
    ExportFixture fixture("\x1B[31m=Invoice\xE2\x80\xAE"
                          "fdp.exe/2\t100000\t6\t1\t\r\n");
    fixture.window.click("cmdCalcPay");
    fixture.window.click("cmdExpand");
    // Both dialogs are cancelled; the suggested names are recorded all the same.
    fixture.run("actionExportCsv", QString());
    fixture.run("actionExportPdf", QString());
    // The two special characters are dropped and the slash becomes a hyphen, so "fdp.exe/2" ends
    // as "fdp.exe-2". Printable signs such as [ and = stay.
    EXPECT_EQ(fixture.dialogs.suggestions,
              (QStringList{QStringLiteral("[31m=Invoicefdp.exe-2 schedule.csv"),
                           QStringLiteral("[31m=Invoicefdp.exe-2 schedule.pdf")}));
}

// Twenty-five years fill several pages, so the test can tell what belongs on each page from what
// belongs only on the first or the last.
TEST(ExportTest, PdfHoldsTitleHeaderOnEveryPageAndTotals)
{
    ExportFixture fixture("Harbour View\t200000\t4.2\t25\t\r\n");
    fixture.window.click("cmdCalcPay");
    fixture.window.click("cmdExpand");
    // An extra in month 12 changes the months after it, so the totals and the last month are read
    // from the grids below instead of being written out.
    type(fixture.window.results(), 12, ResultsCol::Extra, QStringLiteral("5000"));
    fixture.window.click("cmdExpand");
    fixture.run("actionExportPdf", QStringLiteral("schedule.pdf"));
    ASSERT_TRUE(fixture.window.feedback.messages.isEmpty())
        << fixture.window.feedback.messages.join('\n').toStdString();
    const QString pdf = fixture.out.filePath(QStringLiteral("schedule.pdf"));
    // Kept for a look at its pages (pdftoppm) when asked for.
    if (const QString keep = qEnvironmentVariable("QUILLMERE_SCREENSHOT_DIR"); !keep.isEmpty())
        QFile::copy(pdf, QDir(keep).filePath(QStringLiteral("schedule.pdf")));
    const QStringList pages = pdfPages(pdf);
    ASSERT_GE(pages.size(), 5);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Repayment schedule: Harbour View")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Loan amount: 200,000.00")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Total interest")));
    const Grid& results = fixture.window.results();
    const Grid& totals = fixture.window.totals();
    for (int p = 0; p < pages.size(); ++p) {
        // The gaps between columns come out as a varying number of spaces, hence " +" in the
        // patterns.
        EXPECT_TRUE(pages[p].contains(
            QRegularExpression(QStringLiteral("Month +Balance +Interest +Capital +Payment +Extra"))))
            << "page " << p + 1;
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages.size()))) << p + 1;
    }
    const QString last = pages.last();
    // Columns 3, 4 and 5 are Interest, Capital and Payment. The amounts are escaped because their
    // decimal point would otherwise match any character.
    EXPECT_TRUE(
        last.contains(QRegularExpression(QStringLiteral("Total +%1 +%2 +%3")
                                             .arg(QRegularExpression::escape(totals.textMatrix(0, 3)),
                                                  QRegularExpression::escape(totals.textMatrix(0, 4)),
                                                  QRegularExpression::escape(totals.textMatrix(0, 5))))))
        << last.toStdString();
    const int lastMonth = results.rows() - 1;
    // Column 2 is Balance. The word boundary keeps the month number from matching the end of a
    // longer one.
    EXPECT_TRUE(last.contains(
        QRegularExpression(QStringLiteral("\\b%1 +%2")
                               .arg(lastMonth)
                               .arg(QRegularExpression::escape(results.textMatrix(lastMonth, 2))))));
}

// The focus is in an editable cell when the shortcut comes, the place where the key could be taken
// as typed text.
TEST(ExportTest, PrintGoesThroughThePrintDialogAndItsShortcutNeverReachesTheCell)
{
    ExportFixture fixture(kOneYear);
    fixture.window.click("cmdCalcPay");
    fixture.window.click("cmdExpand");
    fixture.dialogs.printedPdf = fixture.out.filePath(QStringLiteral("printed.pdf"));
    Grid& results = fixture.window.results();
    fixture.window.window->show();
    fixture.window.window->activateWindow();
    results.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fixture.window.window.get()));
    // Makes the Extra cell of month 2 the one in use and leaves it empty, so any character that
    // slipped in would show in the check below.
    type(results, 2, ResultsCol::Extra, QString());
    QTest::keySequence(&results, QKeySequence::Print);
    EXPECT_EQ(fixture.dialogs.prints, 1);
    EXPECT_EQ(results.textMatrix(2, ResultsCol::Extra), QString());
    EXPECT_TRUE(fixture.window.feedback.messages.isEmpty());
    const QStringList pages = pdfPages(fixture.dialogs.printedPdf);
    // Twelve months fit on one page; the payment of 8,606.64 shows that it is this loan's
    // schedule.
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("8,606.64")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Page 1 of 1")));
}

// The two commands reach their files by different ways, one through the print dialog and one
// through the file dialog, and must lay out the same pages.
TEST(ExportTest, PrintAndExportPdfOfOneScheduleCountTheSamePages)
{
    // Twenty-five years: several pages, so a page of another size or margin shows.
    ExportFixture fixture("Harbour View\t185000\t4.2\t25\t\r\n");
    fixture.window.click("cmdCalcPay");
    fixture.window.click("cmdExpand");
    fixture.dialogs.printedPdf = fixture.out.filePath(QStringLiteral("printed.pdf"));
    fixture.run("actionPrint", QString());
    fixture.run("actionExportPdf", QStringLiteral("exported.pdf"));
    EXPECT_TRUE(fixture.window.feedback.messages.isEmpty());
    const QStringList printed = pdfPages(fixture.dialogs.printedPdf);
    const QStringList exported = pdfPages(fixture.out.filePath(QStringLiteral("exported.pdf")));
    // With a single page, a difference in size or margins could go unnoticed.
    ASSERT_GT(exported.size(), 2);
    EXPECT_EQ(printed.size(), exported.size());
}

// Cancels an export while it runs and checks that the old file, the folder and the window are as
// before, then runs the same export to its end.
TEST(ExportTest, CancellingTheLongestPdfHalfWayLeavesNothingBroken)
{
    ExportFixture fixture(kLongest);
    fixture.window.click("cmdCalcPay");
    fixture.window.click("cmdExpand");
    fixture.out.write(QStringLiteral("schedule.pdf"), "the old file");
    fixture.window.window->show();
    // -1 means not cancelled yet. It also keeps the timer from cancelling a second time.
    int cancelledAt = -1;
    // run() returns only when the export is over, so the cancel has to come from a timer that
    // fires while the export handles events.
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* progress = fixture.window.window->findChild<QProgressDialog*>(QStringLiteral("pageProgress"));
        // A value above 0 means that work has been done already, so the cancel lands in the middle
        // and not before the first page.
        if (progress && progress->isVisible() && progress->value() > 0 && cancelledAt < 0) {
            cancelledAt = progress->value();
            progress->cancel();
        }
    });
    timer.start(50);
    QElapsedTimer clock;
    clock.start();
    fixture.run("actionExportPdf", QStringLiteral("schedule.pdf"));
    timer.stop();
    ASSERT_GT(cancelledAt, 0) << "the progress dialog never showed";
    EXPECT_TRUE(fixture.window.feedback.messages.isEmpty());
    // The target still has its old content, so a cancelled export must not have replaced or
    // emptied it.
    EXPECT_EQ(fixture.out.read(QStringLiteral("schedule.pdf")), QByteArray("the old file"));
    // Hidden files are listed too, so that a temporary file left behind with a dot in front would
    // be found.
    EXPECT_EQ(QDir(fixture.out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"schedule.pdf"});
    // The progress dialog must be gone from the window, not just hidden.
    EXPECT_EQ(fixture.window.window->findChild<QProgressDialog*>(), nullptr);

    // The window goes on as before, and the next export is whole.
    fixture.run("actionExportPdf", QStringLiteral("schedule.pdf"));
    EXPECT_TRUE(fixture.window.feedback.messages.isEmpty());
    const QStringList pages = pdfPages(fixture.out.filePath(QStringLiteral("schedule.pdf")));
    // With 32767 months to print, a file cut short by the earlier cancel would stay below this
    // count or lack the total on its last page.
    ASSERT_GT(pages.size(), 500);
    EXPECT_TRUE(pages.last().contains(QStringLiteral("Total")));
    // One arg() fills both places of %1, so the last page must carry the page count as its own
    // number.
    EXPECT_TRUE(pages.last().contains(QStringLiteral("Page %1 of %1").arg(pages.size())));
}

} // namespace
} // namespace quillmere::test
