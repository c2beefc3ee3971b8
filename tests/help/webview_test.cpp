#include "help/webview.h"

#include "mainwindow/form1.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QIcon>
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

using test::ProgramDir;
using test::WindowFixture;

const QByteArray kReadme = "<html><body><h1>Quillmere help</h1><p>First page.</p>"
                           "<p><a href=\"page2.html\">Second page</a></p>"
                           "<p><a href=\"https://example.org/loans\">Secure web</a></p>"
                           "<p><a href=\"http://example.org/\">Plain web</a></p>"
                           "<p><a href=\"mailto:someone@example.org\">Mail</a></p>"
                           "<p><a href=\"gone.html\">Gone page</a></p></body></html>";
const QByteArray kPage2 =
    "<html><body><p>Second page text.</p><p><a href=\"readme.html\">Back</a></p></body></html>";

// Takes the place of the user's browser and mail program for the schemes that
// leave the help window, so a test sees what would have been opened.
class UrlRecorder : public QObject {
    Q_OBJECT

public:
    UrlRecorder()
    {
        for (const char* scheme : kSchemes)
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
    ~UrlRecorder() override
    {
        for (const char* scheme : kSchemes)
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }

    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls << url; }

private:
    static constexpr const char* kSchemes[] = {"http", "https", "mailto"};
};

QTextBrowser& browserOf(QWidget& window)
{
    auto* browser = window.findChild<QTextBrowser*>(QStringLiteral("WebBrowser1"));
    if (!browser)
        throw std::logic_error("the help window has no WebBrowser1");
    return *browser;
}

QString shownText(QWidget& window)
{
    return browserOf(window).toPlainText();
}

// Clicks the link whose text is given, with the mouse, as a user would.
void clickLink(QTextBrowser& browser, const QString& text)
{
    const QTextCursor found = browser.document()->find(text);
    ASSERT_FALSE(found.isNull()) << "no text " << text.toStdString() << " on the page";
    QTextCursor inside(browser.document());
    inside.setPosition(found.selectionStart() + 1);
    const QPoint point = browser.cursorRect(inside).center();
    ASSERT_FALSE(browser.anchorAt(point).isEmpty()) << "no link under " << text.toStdString();
    QTest::mouseClick(browser.viewport(), Qt::LeftButton, {}, point);
}

QUrl localUrl(const ProgramDir& dir, const char* name)
{
    return QUrl::fromLocalFile(dir.filePath(QLatin1String(name)));
}

bool fillsClientArea(QWidget& window)
{
    return browserOf(window).geometry() == window.rect();
}

// A help window over a program directory of its own, built directly.
class WebViewTest : public ::testing::Test {
protected:
    WebViewTest()
    {
        dir.write(QStringLiteral("readme.html"), kReadme);
        dir.write(QStringLiteral("page2.html"), kPage2);
    }

    ProgramDir dir;
    UrlRecorder outside;
    WebView view{dir.path()};
    QTextBrowser& browser = browserOf(view);
};

TEST_F(WebViewTest, IsBuiltToItsDesignAndLoadsNothingBeforeHelp)
{
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Quillmere Help"));
    EXPECT_TRUE(view.isWindow());
    EXPECT_EQ(view.parentWidget(), nullptr);
    EXPECT_EQ(view.windowModality(), Qt::NonModal);
    EXPECT_EQ(view.size(), QSize(540, 478));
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
    EXPECT_TRUE(fillsClientArea(view));
}

TEST_F(WebViewTest, BrowserFillsTheClientAreaAfterEveryResize)
{
    view.showHelp();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_TRUE(fillsClientArea(view));

    for (const QSize size : {QSize(800, 600), QSize(300, 700), QSize(120, 40), QSize(540, 478)}) {
        view.resize(size);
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

    EXPECT_FALSE(view.isMinimized());
    EXPECT_TRUE(view.isVisible());
}

TEST_F(WebViewTest, ClosingUnloadsTheWindow)
{
    view.showHelp();
    view.close();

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
    dir.write(QStringLiteral("readme.html"), "<p>Rewritten help.</p>");

    view.showHelp();

    EXPECT_TRUE(view.isVisible());
    EXPECT_TRUE(view.isLoaded());
    EXPECT_EQ(browser.source(), localUrl(dir, "readme.html"));
    EXPECT_EQ(shownText(view), QStringLiteral("Rewritten help."));
    EXPECT_FALSE(browser.isBackwardAvailable());
    EXPECT_TRUE(fillsClientArea(view));
}

INSTANTIATE_TEST_SUITE_P(Close, WebViewReopen, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "FromAPageReachedThroughALink"
                                                           : "FromTheReadmeItself");
                         });

struct ExternalLink {
    const char* text;
    const char* url;
};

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
                             return std::string(QUrl(QLatin1String(info.param.url)).scheme().toLatin1());
                         });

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
    EXPECT_EQ(browserOf(view).document()->blockCount(), 1);
}

TEST_F(WebViewTest, ALinkToAMissingPageNamesThatPage)
{
    view.showHelp();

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
    const QString dir = base.filePath(QStringLiteral("Loans #1? 100%41 done"));
    ASSERT_TRUE(QDir().mkpath(dir));
    for (const auto& [name, bytes] : {std::pair{"readme.html", kReadme}, std::pair{"page2.html", kPage2}}) {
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
    for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            for (const QString& name : format.anchorNames())
                anchors << name;
            if (format.anchorHref().startsWith(QLatin1Char('#')))
                inPageLinks << format.anchorHref().mid(1);
        }
    }
    EXPECT_GE(inPageLinks.size(), 5);
    for (const QString& link : inPageLinks)
        EXPECT_TRUE(anchors.contains(link)) << "no heading for #" << link.toStdString();
}

// The Help button of the main window and the one help window it keeps.
class HelpButtonTest : public ::testing::Test {
protected:
    HelpButtonTest()
    {
        fixture.dir.write(QStringLiteral("readme.html"), kReadme);
        fixture.dir.write(QStringLiteral("page2.html"), kPage2);
        fixture.window->show();
    }

    static QList<WebView*> helpWindows()
    {
        QList<WebView*> windows;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* view = qobject_cast<WebView*>(widget))
                windows << view;
        return windows;
    }

    QUrl page(const char* name) const { return localUrl(fixture.dir, name); }

    WindowFixture fixture{"Harbour View\t185000\t4.2\t25\t997.04\r\n"};
    UrlRecorder outside;
};

TEST_F(HelpButtonTest, NothingOfTheHelpWindowExistsBeforeHelp)
{
    EXPECT_EQ(fixture.window->helpWindow(), nullptr);
    EXPECT_TRUE(helpWindows().isEmpty());
}

TEST_F(HelpButtonTest, FirstClickOpensOneIndependentHelpWindow)
{
    fixture.click("cmdHelp");

    WebView* help = fixture.window->helpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(helpWindows(), QList<WebView*>{help});
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), QStringLiteral("Quillmere Help"));
    EXPECT_EQ(help->parentWidget(), nullptr);
    EXPECT_EQ(browserOf(*help).source(), page("readme.html"));
    EXPECT_TRUE(shownText(*help).contains(QStringLiteral("First page.")));
    // The main window stays usable.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(fixture.window->isVisible());
    EXPECT_TRUE(fixture.window->isEnabled());
}

TEST_F(HelpButtonTest, ClickWhileOpenShowsTheSameWindowWithoutNavigating)
{
    fixture.click("cmdHelp");
    WebView* help = fixture.window->helpWindow();
    ASSERT_NE(help, nullptr);
    clickLink(browserOf(*help), QStringLiteral("Second page"));
    QSignalSpy navigations(&browserOf(*help), &QTextBrowser::sourceChanged);

    fixture.click("cmdHelp");

    EXPECT_EQ(fixture.window->helpWindow(), help);
    EXPECT_EQ(helpWindows(), QList<WebView*>{help});
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(navigations.count(), 0);
    EXPECT_EQ(browserOf(*help).source(), page("page2.html"));
}

TEST_F(HelpButtonTest, ClickAfterCloseReopensTheSameWindowOnTheReadme)
{
    fixture.click("cmdHelp");
    WebView* help = fixture.window->helpWindow();
    ASSERT_NE(help, nullptr);
    clickLink(browserOf(*help), QStringLiteral("Second page"));
    help->close();
    ASSERT_FALSE(help->isVisible());

    fixture.click("cmdHelp");

    EXPECT_EQ(fixture.window->helpWindow(), help);
    EXPECT_EQ(helpWindows(), QList<WebView*>{help});
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(browserOf(*help).source(), page("readme.html"));
    EXPECT_TRUE(shownText(*help).contains(QStringLiteral("First page.")));
}

TEST_F(HelpButtonTest, ClosingTheMainWindowLeavesTheHelpWindowOpen)
{
    fixture.click("cmdHelp");
    WebView* help = fixture.window->helpWindow();
    ASSERT_NE(help, nullptr);

    fixture.window->close();

    EXPECT_FALSE(fixture.window->isVisible());
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(QApplication::quitOnLastWindowClosed());
}

} // namespace
} // namespace quillmere

#include "webview_test.moc"
