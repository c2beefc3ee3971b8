#include "help/webview.h"

#include <QTextBrowser>

namespace quillmere {

WebView::WebView(const QString& programDir, QWidget* parent)
    : QWidget(parent), m_programDir(programDir), WebBrowser1(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("WebView"));
    setWindowTitle(tr("Quillmere Help"));
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
}

WebView::~WebView() = default;

void WebView::showHelp()
{
    show();
}

} // namespace quillmere
