#pragma once

#include <QLocale>
#include <QString>
#include <QUrl>
#include <QWidget>

class QCloseEvent;
class QResizeEvent;
class QTextBrowser;

namespace quillmere {

// The address of a help page: "file://", the program's directory with every
// backslash turned into a slash, and "/" with the page's name (readme.html), joined
// as they stand, with nothing escaped. A program in /opt/loans opens
// file:///opt/loans/readme.html.
QString helpPageAddress(const QString& programDir, const QString& page = QStringLiteral("readme.html"));

// The help page the program shows in a language: readme.<code>.html ("readme.de.html"
// for German) when the program's directory holds one, otherwise readme.html.
QString helpPageName(const QString& programDir, QLocale::Language language);

// The help page's address as a URL. Only "%", "#" and "?" are percent-encoded on
// the way: read as they stand they would start an escape, a fragment or a query,
// and a directory whose name holds one of them would lose the rest of its path.
QUrl helpPageUrl(const QString& address);

// The help window: readme.html from the program's directory (or the page of the
// language the program speaks, helpPageName) in a browser that
// fills the window. It is a top-level window of its own, with no owner, so the
// main window stays usable while it is open. Links between local pages are
// followed inside the window; web and mail links go to the user's own browser or
// mail program. The browser runs no scripts and fetches nothing from the network.
class WebView : public QWidget {
    Q_OBJECT

public:
    explicit WebView(const QString& programDir);
    ~WebView() override;

    // Shows the window modeless and brings it to the front. A window that is not
    // loaded is loaded first, which opens readme.html afresh; a loaded window keeps
    // the page it shows.
    void showHelp();

    // From the first showing after Help until the user closes the window.
    bool isLoaded() const { return m_loaded; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void Form_Resize();
    void followLink(const QUrl& url);

    QString m_programDir;
    bool m_loaded = false;
    QTextBrowser* WebBrowser1 = nullptr;
};

} // namespace quillmere
