#include "help/webview.h"

#include "help/texts.h"
#include "widgets/windowactions.h"

#include "common/translation.h"
#include "common/units.h"
#include "help/helpfile.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QResizeEvent>
#include <QTextBrowser>
#include <QTextDocument>

namespace quillmere {

namespace {

constexpr int kClientWidthTwips = 8100;
constexpr int kClientHeightTwips = 7170;

// Where the browser stands until the window's first resize makes it fill the window.
constexpr int kBrowserLeftTwips = 240;
constexpr int kBrowserTopTwips = 240;
constexpr int kBrowserWidthTwips = 4695;
constexpr int kBrowserHeightTwips = 3135;

// A browser that reads every local file through readHelpFile, so that no page,
// picture or style sheet can make the window wait or fill the memory, and that
// says which page it could not open, and why, instead of showing an empty one.
// Everything else it reads is local: a remote address yields nothing.
class HelpBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    QVariant loadResource(int type, const QUrl& name) override
    {
        const bool page = type == QTextDocument::HtmlResource || type == QTextDocument::MarkdownResource;
        const QUrl url = name.isRelative() ? source().resolved(name) : name;
        if (!url.isLocalFile()) {
            QVariant resource = QTextBrowser::loadResource(type, name);
            if (page && !resource.isValid()) {
                return note(url.toString(), help::tr("It is not a page on this computer."));
            }
            return resource;
        }
        const QString path = url.toLocalFile();
        HelpFile file = readHelpFile(path);
        if (file.ok() && page) {
            file.problem = helpPageProblem(file.bytes);
        }
        if (file.ok()) {
            return file.bytes;
        }
        if (page) {
            return note(QDir::toNativeSeparators(path), file.problem);
        }
        // A picture or style sheet that cannot be read is left out. An empty resource
        // rather than none, which the document would try to read itself.
        return QByteArray();
    }

private:
    static QString note(const QString& file, const QString& problem)
    {
        return help::tr("<p>The help page %1 cannot be shown: %2</p>")
            .arg(file.toHtmlEscaped(), problem.toHtmlEscaped());
    }
};

bool opensOutside(const QUrl& url)
{
    const QString scheme = url.scheme();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme == QLatin1String("mailto");
}

} // namespace

QString helpPageAddress(const QString& programDir, const QString& page)
{
    QString dir = programDir;
    dir.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QStringLiteral("file://") + dir + QLatin1Char('/') + page;
}

QString helpPageName(const QString& programDir, QLocale::Language language)
{
    if (language != QLocale::English) {
        const QString code = QLocale(language).name().section(QLatin1Char('_'), 0, 0);
        QString page = QStringLiteral("readme.%1.html").arg(code);
        if (QFileInfo(QDir(programDir).filePath(page)).isFile()) {
            return page;
        }
    }
    return QStringLiteral("readme.html");
}

QUrl helpPageUrl(const QString& address)
{
    QString text;
    text.reserve(address.size());
    for (const QChar c : address) {
        if (c == QLatin1Char('%')) {
            text += QLatin1String("%25");
        } else if (c == QLatin1Char('#')) {
            text += QLatin1String("%23");
        } else if (c == QLatin1Char('?')) {
            text += QLatin1String("%3F");
        } else {
            text += c;
        }
    }
    return QUrl(text, QUrl::TolerantMode);
}

WebView::WebView(const QString& programDir)
    : QWidget(nullptr), m_programDir(programDir), WebBrowser1(new HelpBrowser(this))
{
    setObjectName(QStringLiteral("WebView"));
    setWindowTitle(help::tr("Quillmere Help"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/quillmere-help.png")));
    resize(twipsToPixels(kClientWidthTwips), twipsToPixels(kClientHeightTwips));

    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setGeometry(twipsToPixels(kBrowserLeftTwips), twipsToPixels(kBrowserTopTwips),
                             twipsToPixels(kBrowserWidthTwips), twipsToPixels(kBrowserHeightTwips));
    // Every link comes to followLink, which alone decides where it leads.
    WebBrowser1->setOpenLinks(false);
    WebBrowser1->setOpenExternalLinks(false);
    connect(WebBrowser1, &QTextBrowser::anchorClicked, this, &WebView::followLink);

    addCloseAction(*this);
}

WebView::~WebView() = default;

void WebView::showHelp()
{
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void WebView::Form_Load()
{
    // Emptying the browser first makes it read the page from disk again even when
    // it was the page shown last; the pages of an earlier visit leave no history.
    WebBrowser1->clear();
    // The lines of a preformatted example wrap at the window's edge like the text
    // around them, so that the page never needs a horizontal scroll bar.
    WebBrowser1->document()->setDefaultStyleSheet(QStringLiteral("pre { white-space: pre-wrap; }"));
    const QString page = helpPageName(m_programDir, programLanguage());
    WebBrowser1->setSource(helpPageUrl(helpPageAddress(m_programDir, page)));
    WebBrowser1->clearHistory();
}

void WebView::Form_Resize()
{
    // The browser covers the whole client area: left edge, top edge, width, height,
    // each taken from the window just before it is set.
    WebBrowser1->move(rect().left(), WebBrowser1->y());
    WebBrowser1->move(WebBrowser1->x(), rect().top());
    WebBrowser1->resize(rect().width(), WebBrowser1->height());
    WebBrowser1->resize(WebBrowser1->width(), rect().height());
}

void WebView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void WebView::closeEvent(QCloseEvent* event)
{
    // Closing hides the window; the next Help loads it again.
    QWidget::closeEvent(event);
    if (event->isAccepted()) {
        m_loaded = false;
    }
}

void WebView::followLink(const QUrl& url)
{
    if (opensOutside(url)) {
        QDesktopServices::openUrl(url);
    } else if (url.isLocalFile()) {
        WebBrowser1->setSource(url);
    }
    // Any other kind of link leads nowhere.
}

} // namespace quillmere
