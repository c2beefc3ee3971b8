/*
 * Supplies the pages of a small help site and drives the window that shows them. A test finds the
 * browser by its object name, clicks a link by its text, and reads either the new page or the
 * addresses caught by the recorder.
 */
#include "support/helpsupport.h"

#include <QDesktopServices>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <stdexcept>

namespace quillmere::test {

const QByteArray kReadme = "<html><body><h1>Quillmere help</h1><p>First page.</p>"
                           "<p><a href=\"page2.html\">Second page</a></p>"
                           "<p><a href=\"https://example.org/loans\">Secure web</a></p>"
                           "<p><a href=\"http://example.org/\">Plain web</a></p>"
                           "<p><a href=\"mailto:someone@example.org\">Mail</a></p>"
                           "<p><a href=\"gone.html\">Gone page</a></p></body></html>";
const QByteArray kPage2 =
    "<html><body><p>Second page text.</p><p><a href=\"readme.html\">Back</a></p></body></html>";

namespace {
constexpr const char* kSchemes[] = {"http", "https", "mailto"};
} // namespace

UrlRecorder::UrlRecorder()
{
    // Handlers are kept per scheme for the whole process and called by slot name. Recorders must
    // not overlap, since the destructor clears a scheme whoever set it.
    for (const char* scheme : kSchemes) {
        QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
}

UrlRecorder::~UrlRecorder()
{
    for (const char* scheme : kSchemes) {
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
}

QTextBrowser& browserOf(QWidget& window)
{
    auto* browser = window.findChild<QTextBrowser*>(QStringLiteral("WebBrowser1"));
    if (!browser) {
        throw std::logic_error("the help window has no WebBrowser1");
    }
    return *browser;
}

QString shownText(QWidget& window)
{
    return browserOf(window).toPlainText();
}

void clickLink(QTextBrowser& browser, const QString& text)
{
    // Takes the first match on the page, so the text must not occur earlier outside its link.
    const QTextCursor found = browser.document()->find(text);
    ASSERT_FALSE(found.isNull()) << "no text " << text.toStdString() << " on the page";
    QTextCursor inside(browser.document());
    // One character in, the point lies within the link rather than on its edge. cursorRect,
    // anchorAt and the click all use viewport coordinates.
    inside.setPosition(found.selectionStart() + 1);
    const QPoint point = browser.cursorRect(inside).center();
    ASSERT_FALSE(browser.anchorAt(point).isEmpty()) << "no link under " << text.toStdString();
    QTest::mouseClick(browser.viewport(), Qt::LeftButton, {}, point);
}

QUrl localUrl(const ProgramDir& dir, const char* name)
{
    return QUrl::fromLocalFile(dir.filePath(QLatin1String(name)));
}

} // namespace quillmere::test
