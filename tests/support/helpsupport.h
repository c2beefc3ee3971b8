#pragma once

// The help window as the tests see it: a small help site, the browser inside the
// window, links clicked with the mouse, and what would have left for the user's browser.

#include "support/coresupport.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

class QTextBrowser;
class QWidget;

namespace quillmere::test {

// A help site of two pages: a readme that links to the second page, to the web
// (https and plain http), to mail and to a page that is not there.
extern const QByteArray kReadme;
extern const QByteArray kPage2;

// Takes the place of the user's browser and mail program for the schemes that
// leave the help window, so a test sees what would have been opened.
class UrlRecorder : public QObject {
    Q_OBJECT

public:
    UrlRecorder();
    ~UrlRecorder() override;

    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls << url; }
};

// The browser of a help window (WebBrowser1); throws when there is none.
QTextBrowser& browserOf(QWidget& window);
// The text the help window shows.
QString shownText(QWidget& window);
// Clicks the link whose text is given, with the mouse, as a user would.
void clickLink(QTextBrowser& browser, const QString& text);
// The address of a file of the program directory.
QUrl localUrl(const ProgramDir& dir, const char* name);

} // namespace quillmere::test
