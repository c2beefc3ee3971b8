// The program in German: the real main window and its windows under de_DE with the
// translations the program installs at start-up, searched for English left over.

#include "common/translation.h"
#include "grid/grid.h"
#include "help/webview.h"
#include "mainwindow/form1.h"
#include "mainwindow/plandialogs.h"
#include "report/comparewindow.h"
#include "report/exportdialogs.h"
#include "report/overviewwindow.h"
#include "report/portfoliowindow.h"
#include "support/testsupport.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLegendMarker>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextBrowser>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtCharts/QAbstractAxis>
#include <QtCharts/QAbstractSeries>

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using test::openContextMenu;
using test::showWindow;
using test::WindowFixture;

// A file that can't be opened fails the test without stopping it, and the caller goes on with an
// empty array.
QByteArray readFile(const char* path)
{
    QFile file(QString::fromUtf8(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    return file.readAll();
}

QString withoutMnemonic(QString text)
{
    // Removes a & that stands before another character: "&Datei" becomes "Datei". In "A && B" the
    // second & goes here already, leaving "A & B"; a "&&" at the very end has nothing after it and
    // is left for the replace() below.
    static const QRegularExpression mnemonic(QStringLiteral("&(?=[^&])"));
    return text.remove(mnemonic).replace(QLatin1String("&&"), QLatin1String("&"));
}

// Asked after every other translator, so it hears of each of the program's texts
// that found no translation: one whose context lupdate filed differently, or one
// that slipped past the .ts file.
class MissedTexts : public QTranslator {
public:
    // The null string returned tells Qt that nothing was found, so asking this translator changes
    // no text on screen. Texts of other contexts, such as Qt's own, are passed over, and so is an
    // empty source.
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (context && QByteArrayView(context).startsWith("quillmere") && source && *source) {
            missed.insert(QString::fromUtf8(context) + QStringLiteral(": ") + QString::fromUtf8(source));
        }
        return {};
    }
    // With no file loaded the base class would call itself empty, and installTranslator() reports
    // failure for an empty translator.
    bool isEmpty() const override { return false; }

    // Mutable because translate() is const. A set, so that a text asked for again and again is
    // listed once.
    mutable QSet<QString> missed;
};

// The English texts of translations/quillmere_de.ts that German writes otherwise,
// without their mnemonics.
QSet<QString> englishTexts()
{
    // Relies on the order within a .ts message: the source element comes before its translation,
    // so source still holds the matching English when the translation is reached. A text that is
    // untranslated or the same in both languages is left out, since finding it on screen would not
    // show which language it is.
    QSet<QString> english;
    QXmlStreamReader xml(readFile(QUILLMERE_TRANSLATION));
    QString source;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            continue;
        }
        if (xml.name() == QLatin1String("source")) {
            source = withoutMnemonic(xml.readElementText());
        } else if (xml.name() == QLatin1String("translation") || xml.name() == QLatin1String("numerusform")) {
            // A plural message keeps its forms in child elements, which readElementText() treats
            // as an error by default. With the children included, their texts are read as one
            // string.
            const QString german =
                withoutMnemonic(xml.readElementText(QXmlStreamReader::IncludeChildElements));
            if (!german.isEmpty() && german != source) {
                english.insert(source);
            }
        }
    }
    // Guards the tests themselves: with a missing or unreadable file the set would be nearly
    // empty, and the searches for English would pass with little to compare against.
    EXPECT_GT(english.size(), 250);
    return english;
}

// Words that only English writes (whole words, any case).
const QRegularExpression& englishWords()
{
    // A word added here must not be one German also writes. "in", for one, is not listed, so "in
    // Monat 300 von 300" passes. The \b on both sides keeps "not" from matching inside "Notar".
    static const QRegularExpression words(
        QStringLiteral(
            "\\b(the|of|and|to|is|with|from|not|no|each|month|months|payment|loan|loans|save|close|"
            "help|print|copy|paste|clear|expand|undo|redo|cancel|property|properties|balance|"
            "interest|capital|total|year|years|schedule|overview|amount|calculate|yes|apply|"
            "open|file|edit|delete|move|fill|paid|repaid|owed|saved)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return words;
}

// The sample list's property names: data shown as it is, in any language.
QSet<QString> sampleNames()
{
    QSet<QString> names;
    // The name is the first of a line's tab-separated fields; blank lines give an empty name and
    // are skipped.
    for (const QByteArray& line : readFile(QUILLMERE_SAMPLE_PROPERTIES).split('\n')) {
        const QString name = QString::fromUtf8(line.split('\t').value(0)).trimmed();
        if (!name.isEmpty()) {
            names.insert(name);
        }
    }
    return names;
}

// What any language writes alike: the program's name, units, file names, and the
// sample list's data.
bool allowed(const QString& text)
{
    // The pattern has to cover the whole text: "114.113,74" and "readme.de.html" pass, while "Bei
    // 5,5 %:" does not and is left to the word search in english(). Sample names count only as an
    // exact match too, so "Tilgungsplan: Harbour View Flat" is judged by its words.
    static const QRegularExpression neutral(QStringLiteral(
        "^(Quillmere|OK|%|€|[-+0-9.,:;/%()\\s\u2014\u2026]*|[\\w. -]+\\.(txt|json|html|csv|pdf|png))$"));
    static const QSet<QString> names = sampleNames();
    return neutral.match(text).hasMatch() || names.contains(text);
}

// Every text a person reads in a window: its title, labels, buttons, group
// titles, combo boxes, the headers of its item views, its charts, its actions.
QStringList shownTexts(QWidget& window)
{
    // findChildren() goes through all levels and takes hidden widgets as well, so a text need not
    // be on screen to be checked.
    QStringList texts{window.windowTitle()};
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        texts << label->text();
    }
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        texts << button->text() << button->toolTip();
    }
    for (const QGroupBox* box : window.findChildren<QGroupBox*>()) {
        texts << box->title();
    }
    for (const QComboBox* combo : window.findChildren<QComboBox*>()) {
        for (int i = 0; i < combo->count(); ++i) {
            texts << combo->itemText(i);
        }
    }
    for (const QAbstractItemView* view : window.findChildren<QAbstractItemView*>()) {
        const QAbstractItemModel* model = view->model();
        // The view inside a Grid is left out: its cells include the list's own data. Tests that
        // care about a Grid's captions read them with rowTexts().
        if (!model || qobject_cast<const Grid*>(view->parent())) {
            continue;
        }
        for (int c = 0; c < model->columnCount(); ++c) {
            // Horizontal headers only; a test that needs a table's row headers has to ask the
            // model for them itself.
            texts << model->headerData(c, Qt::Horizontal).toString();
        }
        // The first column holds names: the sample list's, or the program's own
        // (the strategies, "All loans").
        for (int r = 0; r < model->rowCount(); ++r) {
            for (int c = 0; c < model->columnCount(); ++c) {
                texts << model->data(model->index(r, c)).toString()
                      << model->data(model->index(r, c), Qt::ToolTipRole).toString();
            }
        }
    }
    for (const QChartView* view : window.findChildren<QChartView*>()) {
        const QChart* chart = view->chart();
        texts << chart->title();
        for (const QAbstractAxis* axis : chart->axes()) {
            texts << axis->titleText();
        }
        for (const QAbstractSeries* series : chart->series()) {
            texts << series->name();
        }
        // Markers are read besides the series names because the two can differ: a pie series has a
        // marker for each slice, labelled by the slice.
        for (const QLegendMarker* marker : chart->legend()->markers()) {
            texts << marker->label();
        }
    }
    for (const QAction* action : window.findChildren<QAction*>()) {
        texts << action->text() << action->toolTip();
    }
    return texts;
}

// The texts among these that are English: the source of a translated text, or one
// that holds a word only English writes.
QStringList english(const QStringList& texts)
{
    // Built on the first call and kept, so the .ts file is parsed once for the whole run.
    static const QSet<QString> sources = englishTexts();
    QStringList found;
    for (const QString& shown : texts) {
        // The mnemonic has to go before the lookup, because englishTexts() holds its sources
        // without one.
        const QString text = withoutMnemonic(shown).trimmed();
        if (text.isEmpty() || allowed(text)) {
            continue;
        }
        // Paths and file names are any language's ("/tmp/x/properties.txt").
        static const QRegularExpression files(
            QStringLiteral("\\S*/\\S*|[\\w.-]+\\.(txt|json|html|csv|pdf|png)\\b"));
        // File names are cut out for the word search alone; without this "/tmp/x/properties.txt"
        // would count as English for its "properties". The lookup among the sources still uses the
        // full text.
        const QString words = QString(text).remove(files);
        if (sources.contains(text) || englishWords().match(words).hasMatch()) {
            found << text;
        }
    }
    // A button's text and its tooltip are often the same, and one report of it is enough.
    found.removeDuplicates();
    return found;
}

// The letters marked with & among the window's visible buttons, labels and menu
// titles: each at most once, or Alt with it would not say which is meant.
QStringList mnemonicClashes(QWidget& window)
{
    static const QRegularExpression mnemonic(QStringLiteral("&([^&])"));
    QHash<QChar, QStringList> owners;
    QStringList texts;
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        // isVisibleTo() asks whether the widget would show if the window did, so the result does
        // not depend on the window being on screen.
        if (button->isVisibleTo(&window)) {
            texts << button->text();
        }
    }
    for (const QMenuBar* bar : window.findChildren<QMenuBar*>()) {
        // Only the bar's titles compete with the buttons for Alt; the letters of a menu's entries
        // count within that menu once it is open.
        for (const QAction* title : bar->actions()) {
            texts << title->text();
        }
    }
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        // A label without a buddy has no shortcut, so its & claims no letter.
        if (label->isVisibleTo(&window) && label->buddy()) {
            texts << label->text();
        }
    }
    for (const QString& text : texts) {
        const QRegularExpressionMatch match = mnemonic.match(text);
        if (match.hasMatch()) {
            // Lower case makes "&Datei" and a "&d" elsewhere share one key. "Darl&ehen" is filed
            // under e, "A&nsicht" under n.
            owners[match.captured(1).at(0).toLower()] << text;
        }
    }
    QStringList clashes;
    // A clash is reported as its texts joined by " / ". The hash has no fixed order, so neither
    // has the list; callers compare it with an empty one.
    for (auto it = owners.cbegin(); it != owners.cend(); ++it) {
        if (it.value().size() > 1) {
            clashes << it.value().join(QStringLiteral(" / "));
        }
    }
    return clashes;
}

// Writes the PDF of an export where the file dialog would ask, and prints the
// preview's document to a PDF file.
class PdfExports : public ExportDialogs {
public:
    // The caption and the suggested name are kept for the test to search for English. The path
    // must be set before the export is triggered, since it is returned here as the user's choice.
    QString saveFileName(QWidget*, const QString& caption, const QString& suggestedName,
                         const QString&) override
    {
        captions << caption << suggestedName;
        return path;
    }
    void printPreview(QWidget*, QPrinter& printer, const std::function<void(QPrinter*)>& paint) override
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        // Called directly, in place of the preview asking for its pages, so the document is
        // painted by the time this returns.
        paint(&printer);
    }
    void print(QWidget* parent, QPrinter& printer, const std::function<void(QPrinter*)>& paint) override
    {
        printPreview(parent, printer, paint);
    }

    QString path;
    QStringList captions;
};

// Needs the pdftotext program on the search path; the "-" sends the text to standard output
// instead of a file. waitForFinished() is false both when the program can't start and when it
// takes over a minute. Either way the test fails and gets an empty text.
QString pdfText(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed on " << path.toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The translators are installed once for the suite and stay; the window, its directory and the
// export dialogs are new for each test. The constructor empties the shared record of missed texts
// and the destructor judges it, so each test answers for the texts asked for in between.
class GermanTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The default locale is set before a window exists, because code that makes a plain
        // QLocale() takes the default of that moment.
        QLocale::setDefault(german);
        // First, so that it is asked last.
        missedTexts = new MissedTexts;
        QCoreApplication::installTranslator(missedTexts);
        ASSERT_EQ(installTranslations(german), QLocale::German);
    }

    GermanTest()
    {
        // Both pages are put beside the properties, so that Help has an English one it could
        // wrongly open.
        for (const char* page : {"readme.html", "readme.de.html"}) {
            fixture.dir.write(QString::fromLatin1(page),
                              readFile((QByteArray(QUILLMERE_DATA_DIR) + '/' + page).constData()));
        }
        fixture.window->setExportDialogs(exports);
        showWindow(*fixture.window);
        // Key presses that trigger shortcuts need an active window, so the tests wait for it here.
        fixture.window->activateWindow();
        // EXPECT, as googletest's ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(fixture.window.get()));
        missedTexts->missed.clear();
    }

    ~GermanTest() override
    {
        // Runs after the test's body and before the members are destroyed. The set has no fixed
        // order; sorting makes the failure message the same from run to run.
        QStringList missed(missedTexts->missed.cbegin(), missedTexts->missed.cend());
        missed.sort();
        EXPECT_TRUE(missed.isEmpty()) << "texts the translation did not find:\n"
                                      << missed.join(u'\n').toStdString();
    }

    // Lists the schedule of the current property. The ASSERT leaves only this helper: when it
    // fails, the calling test goes on with the failure noted.
    void expand() const
    {
        fixture.click("cmdExpand");
        ASSERT_GT(fixture.results().rows(), 2);
    }

    static inline const QLocale german{QLocale::German, QLocale::Germany};
    static inline MissedTexts* missedTexts = nullptr;
    // The sample is written anew for each test, so what one test types or saves does not reach the
    // next.
    WindowFixture fixture{readFile(QUILLMERE_SAMPLE_PROPERTIES)};
    PdfExports exports;
};

TEST(ProgramLanguage, IsTheFirstUiLanguageEnglishOrTranslated)
{
    struct Case {
        const char* locale;
        QLocale::Language language;
    };
    // The language decides, not the country: Austria and Switzerland get German as well. A
    // language without a translation, French here, falls back to English, and so does the "C"
    // locale.
    for (const Case& c :
         {Case{"de_DE", QLocale::German}, Case{"de_AT", QLocale::German}, Case{"de_CH", QLocale::German},
          Case{"en_US", QLocale::English}, Case{"en_GB", QLocale::English}, Case{"fr_FR", QLocale::English},
          Case{"C", QLocale::English}}) {
        EXPECT_EQ(programLanguage(QLocale(QString::fromLatin1(c.locale))), c.language) << c.locale;
    }
    EXPECT_TRUE(QFile::exists(translationFile(QLocale::German)));
    EXPECT_FALSE(QFile::exists(translationFile(QLocale::French)));
}

TEST_F(GermanTest, TheMainWindowItsMenusAndFiguresSpeakGerman)
{
    Form1& window = *fixture.window;
    EXPECT_EQ(english(shownTexts(window)), QStringList());
    EXPECT_EQ(mnemonicClashes(window), QStringList());
    // Row 0 holds a grid's captions. The five of the list come first, then the six of the
    // schedule, which is why "Rate" appears twice below.
    const QStringList captions =
        test::rowTexts(fixture.info(), 0, 1, 5) + test::rowTexts(fixture.results(), 0, 1, 6);
    EXPECT_EQ(captions, QStringList({"Objekt", "Darlehen", "Zinssatz (%)", "Jahre", "Rate", "Monat",
                                     "Restschuld", "Zinsen", "Tilgung", "Rate", "Sondertilgung"}));
    EXPECT_EQ(english(captions), QStringList());

    // The list's texts stand as the file holds them; what the program works out
    // from them is written as German writes numbers.
    EXPECT_EQ(test::rowTexts(fixture.info(), 1, 1, 5),
              QStringList({"Harbour View Flat", "185000", "4.2", "25", "997.04"}));
    expand();
    // The figures can be checked by hand: 185000 at 4.2 % is 7770 a year, or 647.50 for the first
    // month, and 997.04 less 647.50 leaves 349.54 repaid.
    EXPECT_EQ(test::rowTexts(fixture.results(), 1, 1, 5),
              QStringList({"1", "185.000,00", "647,50", "349,54", "997,04"}));
    // Not to be had by multiplying: 300 payments of 997.04 less the loan make 114,112.00, and the
    // total expected is 1.74 higher.
    EXPECT_EQ(fixture.totals().textMatrix(0, 3), QStringLiteral("114.113,74"));

    for (Grid* grid : {&fixture.info(), &fixture.results(), &fixture.totals()}) {
        grid->setFocus();
        // The menu key goes to the grid itself. With no entry to pick, openContextMenu() closes
        // the menu again, so the next grid starts without one.
        const QStringList menu = openContextMenu([&] { QTest::keyClick(grid, Qt::Key_Menu); });
        EXPECT_FALSE(menu.isEmpty()) << grid->objectName().toStdString();
        EXPECT_EQ(english(menu), QStringList()) << grid->objectName().toStdString();
    }
}

// The menu bar's titles take letters of their own beside the buttons' R, A, H, L
// and S (mnemonicClashes above); its entries are short, and Undo names its step
// as German does: the action first, as a noun.
TEST_F(GermanTest, TheMenuBarSpeaksGermanInShortEntries)
{
    Form1& window = *fixture.window;
    QStringList titles;
    for (const QAction* title : window.menuBar()->actions()) {
        titles << title->text();
        const QMenu* menu = title->menu();
        // Separators have no text and so a width of 0. The limit is in pixels of the menu's own
        // font.
        for (const QAction* entry : menu->actions()) {
            // None as long as the German of "Move to Top (the property Calculate Payment and
            // Expand use)" was.
            EXPECT_LT(menu->fontMetrics().horizontalAdvance(entry->text()), 250)
                << entry->text().toStdString();
        }
    }
    // The marked letters are D, B, O, E, N and I. "A&nsicht" and "H&ilfe" pass over their first
    // letters, as A and H belong to buttons.
    EXPECT_EQ(titles, (QStringList{"&Datei", "&Bearbeiten", "&Objekt", "Darl&ehen", "A&nsicht", "H&ilfe"}));

    expand();
    // Looked up by object name, which stays the same in every language, unlike the text.
    auto* undo = window.findChild<QAction*>(QStringLiteral("actionUndo"));
    EXPECT_EQ(undo->text(), QStringLiteral("Auflisten rückgängig machen"));
    undo->trigger();
    // With its one step taken back, Undo has none left to name and falls back to the bare word,
    // while the step's name moves over to Redo.
    EXPECT_EQ(undo->text(), QStringLiteral("Rückgängig"));
    EXPECT_EQ(window.findChild<QAction*>(QStringLiteral("actionRedo"))->text(),
              QStringLiteral("Auflisten wiederholen"));
}

TEST_F(GermanTest, SaveWritesTheListAsBefore)
{
    // Puts the same amount back into the first property's loan cell, so the list's content does
    // not change. The saved file must then equal the sample byte for byte, which also shows that
    // "4.2" was not rewritten with a German comma.
    test::type(fixture.info(), 1, 2, QStringLiteral("185000"));
    fixture.window->findChild<QAction*>(QStringLiteral("actionSave"))->trigger();
    EXPECT_EQ(fixture.feedback.messages, QStringList());
    QFile saved(fixture.dir.filePath(QStringLiteral("properties.txt")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), readFile(QUILLMERE_SAMPLE_PROPERTIES));
}

TEST_F(GermanTest, HelpShowsTheGermanPage)
{
    fixture.click("cmdHelp");
    WebView* help = fixture.window->helpWindow();
    ASSERT_NE(help, nullptr);
    auto* browser = help->findChild<QTextBrowser*>();
    // The file name is checked apart from the words, as it tells which of the two pages was
    // opened.
    EXPECT_EQ(browser->source().fileName(), QStringLiteral("readme.de.html"));
    EXPECT_EQ(english(shownTexts(*help)), QStringList());
    const QString page = browser->toPlainText();
    EXPECT_TRUE(page.contains(QStringLiteral("Tilgungsplan")));
    // Four words are enough for running text: an English page could hardly do without them.
    static const QRegularExpression englishProse(QStringLiteral("\\b(the|and|of|is)\\b"));
    EXPECT_FALSE(englishProse.match(page).hasMatch()) << englishProse.match(page).captured().toStdString();
    help->close();
}

TEST_F(GermanTest, TheOverviewAndItsChartsSpeakGerman)
{
    expand();
    // The key goes to the schedule, which expand() has to fill first, as the overview draws on its
    // figures.
    QTest::keyClick(&fixture.results(), Qt::Key_F9);
    OverviewWindow* overview = fixture.window->overviewWindow();
    ASSERT_NE(overview, nullptr);
    ASSERT_TRUE(overview->isVisible());
    EXPECT_EQ(english(shownTexts(*overview)), QStringList());
    EXPECT_EQ(mnemonicClashes(*overview), QStringList());
    QStringList labels;
    for (const QLabel* label : overview->findChildren<QLabel*>()) {
        labels << label->text();
    }
    EXPECT_TRUE(labels.contains(QStringLiteral("114.113,74"))) << labels.join(u'|').toStdString();
    // 25 years of 12 months make the 300; the total above is the same one the main window shows
    // under the schedule.
    EXPECT_TRUE(labels.contains(QStringLiteral("in Monat 300 von 300"))) << labels.join(u'|').toStdString();
    overview->close();
}

TEST_F(GermanTest, ThePortfolioSpeaksGerman)
{
    fixture.info().setFocus();
    // Sent to the property list, with no expand() before it: the portfolio opens without a
    // schedule on screen.
    QTest::keyClick(&fixture.info(), Qt::Key_F9, Qt::ControlModifier);
    PortfolioWindow* portfolio = fixture.window->portfolioWindow();
    ASSERT_NE(portfolio, nullptr);
    ASSERT_TRUE(portfolio->isVisible());
    EXPECT_EQ(english(shownTexts(*portfolio)), QStringList());
    EXPECT_EQ(mnemonicClashes(*portfolio), QStringList());
    bool germanTotal = false;
    for (const QAbstractItemView* view : portfolio->findChildren<QAbstractItemView*>()) {
        const QAbstractItemModel* model = view->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            for (int c = 0; c < model->columnCount(); ++c) {
                // One cell in any of the views is enough; once found, the flag stays set. The text
                // is the sample's 185000 as German writes it.
                germanTotal =
                    germanTotal || model->data(model->index(r, c)).toString() == QLatin1String("185.000,00");
            }
        }
    }
    EXPECT_TRUE(germanTotal) << "no loan amount written as 185.000,00";
    portfolio->close();
}

TEST_F(GermanTest, TheCompareWindowSpeaksGerman)
{
    fixture.info().setFocus();
    QTest::keyClick(&fixture.info(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    CompareWindow* compare = fixture.window->compareWindow();
    ASSERT_NE(compare, nullptr);
    ASSERT_TRUE(compare->isVisible());
    // A variant, so that every editor and its column show.
    compare->addVariantAction()->trigger();
    EXPECT_EQ(english(shownTexts(*compare)), QStringList());
    EXPECT_EQ(mnemonicClashes(*compare), QStringList());
    EXPECT_EQ(compare->windowTitle(), QStringLiteral("Pl\u00e4ne vergleichen"));
    const QAbstractItemModel& model = *compare->table()->model();
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Variante 1"));
    // Row headers are asked for here because shownTexts() reads the horizontal ones alone.
    EXPECT_EQ(model.headerData(0, Qt::Vertical).toString(), QStringLiteral("Rate"));
    compare->close();
}

TEST_F(GermanTest, TheLoanPlanAndFillExtraDialogsSpeakGerman)
{
    // Opened without blocking (open()); each is read and closed before the guard
    // against a forgotten modal dialog looks.
    QTest::keyClick(fixture.window.get(), Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    QDialog* plan = fixture.window->loanPlanDialog();
    ASSERT_NE(plan, nullptr);
    ASSERT_TRUE(plan->isVisible());
    EXPECT_EQ(english(shownTexts(*plan)), QStringList());
    EXPECT_EQ(mnemonicClashes(*plan), QStringList());
    EXPECT_TRUE(plan->windowTitle().startsWith(QStringLiteral("Darlehensplan")));
    // Closed before the next shortcut is sent: an open modal dialog would keep the main window
    // from receiving it.
    plan->reject();

    QTest::keyClick(fixture.window.get(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    QDialog* fill = fixture.window->fillExtraDialog();
    ASSERT_NE(fill, nullptr);
    ASSERT_TRUE(fill->isVisible());
    EXPECT_EQ(english(shownTexts(*fill)), QStringList());
    EXPECT_EQ(mnemonicClashes(*fill), QStringList());
    fill->reject();
}

TEST_F(GermanTest, TheExportedPdfSpeaksGerman)
{
    expand();
    // Set before the action is triggered, since PdfExports hands this path to the export as the
    // name chosen.
    exports.path = fixture.dir.filePath(QStringLiteral("Tilgungsplan.pdf"));
    fixture.window->findChild<QAction*>(QStringLiteral("actionExportPdf"))->trigger();
    EXPECT_EQ(fixture.feedback.messages, QStringList());
    const QString text = pdfText(exports.path);
    // Each text has to stand on one line of the PDF for contains() to find it. "Seite 1 von" stops
    // short of the page count, so a change of layout does not matter.
    for (const char* expected :
         {"Tilgungsplan: Harbour View Flat", "Darlehensbetrag: 185.000,00", "Rate: 997,04", "Restschuld",
          "Sondertilgung", "Seite 1 von", "185.000,00"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    }
    // Split into lines because english() compares whole texts with the sources; the page as one
    // string would equal none of them.
    EXPECT_EQ(english(text.split(u'\n')), QStringList());
    EXPECT_EQ(english(exports.captions), QStringList());
}

// A plan with a start month and a rate change: the exports' Date column, the
// overview's calendar years and its rate marks, all in German.
TEST_F(GermanTest, ADatedPlanSpeaksGerman)
{
    // The fixture's window was built before there was a plans.json. It is destroyed, the file is
    // written, and a new window is built over the same directory and feedback.
    fixture.window.reset();
    // Month 121 is the first after ten full years, so 120 months run at the list's 4.2 % and the
    // rest at 5.5 %. Counted from March 2025, the change falls in March 2035.
    fixture.dir.write(QStringLiteral("plans.json"),
                      R"({"plans": [{"property": "Harbour View Flat", "start": "2025-03",
                                     "rates": [{"fromMonth": 121, "rate": 5.5}]}]})");
    fixture.window = std::make_unique<Form1>(fixture.dir.path(), fixture.feedback);
    // The constructor's steps have to be repeated, as they were done to the old window. The record
    // of missed texts is not emptied again, so those asked for while this window is built count
    // too.
    fixture.window->setExportDialogs(exports);
    showWindow(*fixture.window);
    fixture.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fixture.window.get()));
    expand();

    QTest::keyClick(&fixture.results(), Qt::Key_F9);
    OverviewWindow* overview = fixture.window->overviewWindow();
    ASSERT_NE(overview, nullptr);
    EXPECT_EQ(english(shownTexts(*overview)), QStringList());
    QStringList labels;
    for (const QLabel* label : overview->findChildren<QLabel*>()) {
        labels << label->text();
    }
    // The 5.5 of the JSON file, written with the German comma.
    EXPECT_TRUE(labels.contains(QStringLiteral("Bei 5,5 %:"))) << labels.join(u'|').toStdString();
    overview->close();

    exports.path = fixture.dir.filePath(QStringLiteral("Tilgungsplan.pdf"));
    fixture.window->findChild<QAction*>(QStringLiteral("actionExportPdf"))->trigger();
    EXPECT_EQ(fixture.feedback.messages, QStringList());
    const QString text = pdfText(exports.path);
    // "März 2025" is the plan's start, "2025-03", in the Date column. The ä is why the texts are
    // read as UTF-8.
    for (const char* expected : {"Datum", "März 2025", "Seite 1 von"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    }
    EXPECT_EQ(english(text.split(u'\n')), QStringList());
}

} // namespace
} // namespace quillmere
