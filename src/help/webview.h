#pragma once

#include <QWidget>

class QTextBrowser;

namespace quillmere {

// The help window: readme.html from the program's directory in a browser that
// fills the window.
class WebView : public QWidget {
    Q_OBJECT

public:
    explicit WebView(const QString& programDir, QWidget* parent = nullptr);
    ~WebView() override;

    // Shows the window, loading the page first when the window is not loaded.
    void showHelp();

private:
    QString m_programDir;
    QTextBrowser* WebBrowser1 = nullptr;
};

} // namespace quillmere
