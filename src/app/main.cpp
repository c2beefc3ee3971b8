#include "mainwindow/feedback.h"
#include "mainwindow/form1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(quillmere::kApplicationTitle));
    // The installed desktop entry, which desktops match the windows to.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quillmere.Quillmere"));

    quillmere::Form1 window;
    window.show();
    return QApplication::exec();
}
