/*
 * Checks the help window from the outside: pages are written into a program directory, a WebView
 * is built over its path, showHelp opens it, and the QTextBrowser inside is then examined for
 * source, text, geometry and history. Links are clicked by their visible text, and a UrlRecorder
 * collects addresses that leave the window. Building the view reads no page, so files may be
 * written or replaced up to the call of showHelp. Later cases swap the sample pages for a missing
 * readme, an awkward directory name and the shipped help pages.
 */
#include "help/webview.h"

#include "support/helpsupport.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <ostream>
#include <utility>

namespace quillmere {
namespace {

using test::browserOf;
using test::clickLink;
using test::kPage2;
using test::kReadme;
using test::localUrl;
using test::ProgramDir;
using test::shownText;
using test::UrlRecorder;

// The browser's geometry is in its parent's coordinates and rect() starts at (0, 0), so equality
// means there is no margin on any side.
bool fillsClientArea(QWidget& window)
{
    return browserOf(window).geometry() == window.rect();
}

// A help window over a program directory of its own, built directly.
class WebViewTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the view already exists when the pages are
    // written. That works only because nothing is read before showHelp.
    WebViewTest()
    {
        dir.write(QStringLiteral("readme.html"), kReadme);
        dir.write(QStringLiteral("page2.html"), kPage2);
    }

    // Declaration order matters: view needs dir.path(), and browser needs view. Destruction runs
    // the other way, so the window is gone before its directory.
    ProgramDir dir;
    // Its urls list stays empty as long as links are followed inside the browser.
    UrlRecorder outside;
    WebView view{dir.path()};
    // Bound once per test and still used after a close and a second showHelp, so the window has to
    // keep the same browser object throughout.
    QTextBrowser& browser = browserOf(view);
};

TEST_F(WebViewTest, IsBuiltToItsDesignAndLoadsNothingBeforeHelp)
{
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Quillmere Help"));
    EXPECT_TRUE(view.isWindow());
    EXPECT_EQ(view.parentWidget(), nullptr);
    EXPECT_EQ(view.windowModality(), Qt::NonModal);
    EXPECT_EQ(view.size(), QSize(540, 478));
    // A null icon has no available sizes, so this also fails when the icon did not load.
    EXPECT_TRUE(view.windowIcon().availableSizes().contains(QSize(48, 48)));
    // The design rectangle of the browser, until the first resize.
    EXPECT_EQ(browser.geometry(), QRect(16, 16, 313, 209));

    EXPECT_FALSE(view.isVisible());
    EXPECT_FALSE(view.isLoaded());
    EXPECT_TRUE(browser.source().isEmpty());
}

TEST_F(WebViewTest, HelpShowsTheReadmeOfTheProgramDirectory)
{
    view.showHelp();

    EXPECT_TRUE(view.isVisible());
    EXPECT_TRUE(view.isLoaded());
    EXPECT_EQ(browser.source(), localUrl(dir, "readme.html"));
    EXPECT_TRUE(shownText(view).contains(QStringLiteral("First page.")));
    // By now the browser has left its 313 by 209 design rectangle, with no explicit resize from
    // the test.
    EXPECT_TRUE(fillsClientArea(view));
}

TEST_F(WebViewTest, BrowserFillsTheClientAreaAfterEveryResize)
{
    view.showHelp();
    // The window system may still settle the geometry while the window appears, so resizing starts
    // only after exposure.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_TRUE(fillsClientArea(view));

    // Larger both ways, narrow and tall, tiny, then back to the first size.
    for (const QSize size : {QSize(800, 600), QSize(300, 700), QSize(120, 40), QSize(540, 478)}) {
        view.resize(size);
        // A minimum size would hold the window above 120x40 and leave the browser check below
        // comparing against a size never reached.
        EXPECT_EQ(view.size(), size);
        EXPECT_EQ(browserOf(view).geometry(), QRect(QPoint(0, 0), size))
            << size.width() << "x" << size.height();
    }
}

TEST_F(WebViewTest, HelpWhileOpenKeepsThePageReachedThroughALink)
{
    view.showHelp();
    clickLink(browser, QStringLiteral("Second page"));
    ASSERT_EQ(browser.source(), localUrl(dir, "page2.html"));
    ASSERT_TRUE(shownText(view).contains(QStringLiteral("Second page text.")));
    EXPECT_TRUE(outside.urls.isEmpty());

    // Attached after the link was followed, so it counts only navigation caused by the second
    // showHelp.
    QSignalSpy navigations(&browser, &QTextBrowser::sourceChanged);
    view.showHelp();

    EXPECT_TRUE(view.isVisible());
    EXPECT_TRUE(view.isLoaded());
    EXPECT_EQ(navigations.count(), 0);
    EXPECT_EQ(browser.source(), localUrl(dir, "page2.html"));
    EXPECT_TRUE(shownText(view).contains(QStringLiteral("Second page text.")));
}

TEST_F(WebViewTest, HelpBringsAMinimisedWindowBack)
{
    view.showHelp();
    view.showMinimized();
    ASSERT_TRUE(view.isMinimized());

    view.showHelp();

    // Qt still counts a minimised window as visible, so isVisible alone would not prove that it
    // came back.
    EXPECT_FALSE(view.isMinimized());
    EXPECT_TRUE(view.isVisible());
}

TEST_F(WebViewTest, ClosingUnloadsTheWindow)
{
    view.showHelp();
    view.close();

    // The view is a member of the fixture and outlives close(), so its state can still be asked
    // for.
    EXPECT_FALSE(view.isVisible());
    EXPECT_FALSE(view.isLoaded());
}

// Reopening after a close opens readme.html afresh, read again from disk, whether
// the window was left on another page or on readme.html itself.
class WebViewReopen : public WebViewTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WebViewReopen, OpensTheReadmeAfresh)
{
    const bool followedALink = GetParam();
    view.showHelp();
    if (followedALink)
        clickLink(browser, QStringLiteral("Second page"));
    view.close();
    // Rewritten between close and reopen. When the window was left on readme.html the URL is the
    // same both times, so only the new text proves a fresh read.
    dir.write(QStringLiteral("readme.html"), "<p>Rewritten help.</p>");

    view.showHelp();

    EXPECT_TRUE(view.isVisible());
    EXPECT_TRUE(view.isLoaded());
    EXPECT_EQ(browser.source(), localUrl(dir, "readme.html"));
    EXPECT_EQ(shownText(view), QStringLiteral("Rewritten help."));
    // The history starts anew as well: going back must not reach a page from before the close.
    EXPECT_FALSE(browser.isBackwardAvailable());
    EXPECT_TRUE(fillsClientArea(view));
}

INSTANTIATE_TEST_SUITE_P(Close, WebViewReopen, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "FromAPageReachedThroughALink"
                                                           : "FromTheReadmeItself");
                         });

// Pairs the visible text of a link in the readme with the address that a click on it must pass on.
struct ExternalLink {
    const char* text;
    const char* url;
};

// Found by GoogleTest through argument-dependent lookup, so a failure prints the address and not
// the bytes of two pointers.
void PrintTo(const ExternalLink& link, std::ostream* os)
{
    *os << link.url;
}

class WebViewExternalLink : public WebViewTest, public ::testing::WithParamInterface<ExternalLink> {};

TEST_P(WebViewExternalLink, OpensOutsideTheHelpWindow)
{
    view.showHelp();
    const QString before = shownText(view);

    clickLink(browser, QLatin1String(GetParam().text));

    // Comparing the whole list also catches an address that is handed over twice.
    EXPECT_EQ(outside.urls, QList<QUrl>{QUrl(QLatin1String(GetParam().url))});
    EXPECT_EQ(browser.source(), localUrl(dir, "readme.html"));
    EXPECT_EQ(shownText(view), before);
    EXPECT_FALSE(browser.isBackwardAvailable());
}

INSTANTIATE_TEST_SUITE_P(Schemes, WebViewExternalLink,
                         ::testing::Values(ExternalLink{"Secure web", "https://example.org/loans"},
                                           ExternalLink{"Plain web", "http://example.org/"},
                                           ExternalLink{"Mail", "mailto:someone@example.org"}),
                         [](const ::testing::TestParamInfo<ExternalLink>& info) {
                             // The scheme gives https, http and mailto: distinct and purely
                             // alphanumeric, as GoogleTest requires of test names.
                             return std::string(QUrl(QLatin1String(info.param.url)).scheme().toLatin1());
                         });

// Does without the fixture, whose constructor would write the very readme.html that has to be
// missing here.
TEST(WebViewMissingPage, AMissingReadmeIsNamedInTheOpenWindow)
{
    ProgramDir dir;
    WebView view(dir.path());

    view.showHelp();

    EXPECT_TRUE(view.isVisible());
    EXPECT_TRUE(fillsClientArea(view));
    const QString file = QDir::toNativeSeparators(dir.filePath(QStringLiteral("readme.html")));
    EXPECT_EQ(shownText(view),
              QStringLiteral("The help page %1 cannot be shown: It does not exist.").arg(file));
    // One block means the message is a single paragraph, with no remains of a page around it.
    EXPECT_EQ(browserOf(view).document()->blockCount(), 1);
}

TEST_F(WebViewTest, ALinkToAMissingPageNamesThatPage)
{
    view.showHelp();

    // The readme links to gone.html, which the fixture does not write.
    clickLink(browser, QStringLiteral("Gone page"));

    const QString file = QDir::toNativeSeparators(dir.filePath(QStringLiteral("gone.html")));
    EXPECT_EQ(shownText(view),
              QStringLiteral("The help page %1 cannot be shown: It does not exist.").arg(file));
    EXPECT_TRUE(outside.urls.isEmpty());
}

// A program directory whose name holds "#", "?" and "%" still opens its own
// readme.html, and relative links from it stay in that directory.
TEST(WebViewOddDirectory, OpensTheReadmeInsideADirectoryNamedWithHashQuestionAndPercent)
{
    ProgramDir base;
    // In a URL "#" starts the fragment, "?" starts the query and "%41" decodes to "A", so a path
    // pasted unescaped into a URL would name another place.
    const QString dir = base.filePath(QStringLiteral("Loans #1? 100%41 done"));
    ASSERT_TRUE(QDir().mkpath(dir));
    for (const auto& [name, bytes] : {std::pair{"readme.html", kReadme}, std::pair{"page2.html", kPage2}}) {
        // The file is closed and flushed at the end of each pass, before the view reads it.
        QFile file(dir + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A readme.html where a cut-off path would lead.
    base.write(QStringLiteral("Loans"), "<p>Wrong page.</p>");
    UrlRecorder outside;
    WebView view(dir);

    view.showHelp();

    QTextBrowser& browser = browserOf(view);
    // toLocalFile turns the URL back into a path, so equality shows that no character was cut off
    // or decoded along the way.
    EXPECT_EQ(browser.source().toLocalFile(), dir + QStringLiteral("/readme.html"));
    EXPECT_TRUE(shownText(view).contains(QStringLiteral("First page.")));

    clickLink(browser, QStringLiteral("Second page"));
    EXPECT_EQ(browser.source().toLocalFile(), dir + QStringLiteral("/page2.html"));
    EXPECT_TRUE(shownText(view).contains(QStringLiteral("Second page text.")));
}

// The help page that ships with the program opens in the window, and every link of
// its table of contents leads to a heading of the page.
TEST(ShippedHelpPage, OpensWithEveryInPageLinkLeadingSomewhere)
{
    QFile shipped(QStringLiteral(QUILLMERE_README));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    ProgramDir dir;
    dir.write(QStringLiteral("readme.html"), shipped.readAll());
    WebView view(dir.path());

    view.showHelp();

    QTextBrowser& browser = browserOf(view);
    EXPECT_EQ(browser.documentTitle(), QStringLiteral("Quillmere Help"));
    EXPECT_FALSE(shownText(view).contains(QStringLiteral("cannot be shown")));
    QSet<QString> anchors;
    QStringList inPageLinks;
    // Collects targets and links in one pass and compares them afterwards, because a table of
    // contents comes before the headings it points to. A link "#rates" is stored as "rates" to
    // match an anchor name.
    for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            for (const QString& name : format.anchorNames())
                anchors << name;
            if (format.anchorHref().startsWith(QLatin1Char('#')))
                inPageLinks << format.anchorHref().mid(1);
        }
    }
    // Without a lower bound the loop below would pass on a page that has no links at all.
    EXPECT_GE(inPageLinks.size(), 5);
    for (const QString& link : inPageLinks)
        EXPECT_TRUE(anchors.contains(link)) << "no heading for #" << link.toStdString();
}

// The shipped pages, English and German, fit the window's width at its first
// size: the text and the examples wrap, and no horizontal scroll bar shows.
class ShippedHelpPageWidth : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedHelpPageWidth, NeedsNoHorizontalScrollBar)
{
    QFile shipped(QString::fromUtf8(GetParam()));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    ProgramDir dir;
    // Either language is stored as readme.html, the name the window opens.
    dir.write(QStringLiteral("readme.html"), shipped.readAll());
    WebView view(dir.path());
    view.showHelp();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QTextBrowser& browser = browserOf(view);
    // The browser lays a long page out in parts while the window shows.
    (void)QTest::qWaitFor([&] { return browser.horizontalScrollBar()->maximum() == 0; }, 2000);
    // idealWidth is the width the laid out text really uses; a line that cannot wrap pushes it
    // past the viewport.
    EXPECT_LE(browser.document()->idealWidth(), browser.viewport()->width());
    EXPECT_EQ(browser.horizontalScrollBar()->maximum(), 0);
    EXPECT_FALSE(browser.horizontalScrollBar()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Pages, ShippedHelpPageWidth,
                         ::testing::Values(QUILLMERE_README, QUILLMERE_README_DE),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Follows the order of the values above. A third page would need its
                             // own name, since every index but 0 gives "German".
                             return std::string(info.index == 0 ? "English" : "German");
                         });

} // namespace
} // namespace quillmere
