// The Help button of the main window and the one help window it keeps.

#include "help/webview.h"
#include "mainwindow/form1.h"
#include "support/helpsupport.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using test::browserOf;
using test::clickLink;
using test::kPage2;
using test::kReadme;
using test::localUrl;
using test::shownText;
using test::UrlRecorder;
using test::WindowFixture;

// Gives each test a main window already on screen, with two linked help pages in its program
// directory. The pages are written once the fixture has been built but before any click on Help,
// so they are there when the help window loads them.
class HelpButtonTest : public ::testing::Test {
protected:
    HelpButtonTest()
    {
        fixture.dir.write(QStringLiteral("readme.html"), kReadme);
        fixture.dir.write(QStringLiteral("page2.html"), kPage2);
        fixture.window->show();
    }

    // Top-level widgets include hidden ones, so a help window that was closed but kept is still
    // counted, and a second one made by mistake would show up in the list.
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
    // The window is made on the first click, so helpWindow() is null until then.
    EXPECT_EQ(fixture.window->helpWindow(), nullptr);
    EXPECT_TRUE(helpWindows().isEmpty());
}

TEST_F(HelpButtonTest, FirstClickOpensOneIndependentHelpWindow)
{
    fixture.click("cmdHelp");

    WebView* help = fixture.window->helpWindow();
    ASSERT_NE(help, nullptr);
    // One comparison checks two things: there is exactly one help window, and it is the one the
    // main window hands out.
    EXPECT_EQ(helpWindows(), QList<WebView*>{help});
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), QStringLiteral("Quillmere Help"));
    // Without a parent it is neither hidden nor destroyed along with the main window.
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
    // Attached after the link is followed, so the spy counts only what the second click on Help
    // causes.
    QSignalSpy navigations(&browserOf(*help), &QTextBrowser::sourceChanged);

    fixture.click("cmdHelp");

    EXPECT_EQ(fixture.window->helpWindow(), help);
    EXPECT_EQ(helpWindows(), QList<WebView*>{help});
    EXPECT_TRUE(help->isVisible());
    // A jump to the readme and back would leave the source as it was; only the count would tell.
    EXPECT_EQ(navigations.count(), 0);
    EXPECT_EQ(browserOf(*help).source(), page("page2.html"));
}

TEST_F(HelpButtonTest, ClickAfterCloseReopensTheSameWindowOnTheReadme)
{
    fixture.click("cmdHelp");
    WebView* help = fixture.window->helpWindow();
    ASSERT_NE(help, nullptr);
    // Leaving the readme first gives the last checks their meaning: they pass only if the second
    // click goes back to it.
    clickLink(browserOf(*help), QStringLiteral("Second page"));
    help->close();
    ASSERT_FALSE(help->isVisible());

    fixture.click("cmdHelp");

    // Closing only hides the window. The pointer taken before close() has to stay valid, as the
    // main window uses it again.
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
    // With this setting Qt ends the program when the last visible window without a parent is
    // closed, so an open help window keeps it running and closing that one ends it.
    EXPECT_TRUE(QApplication::quitOnLastWindowClosed());
}

} // namespace
} // namespace quillmere
