#include "common/translation.h"
#include "mainwindow/feedback.h"
#include "mainwindow/form1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(quillmere::kApplicationTitle));
    // The user's language where the program has a translation, English otherwise.
    quillmere::installTranslations();
    // The installed desktop entry, which desktops match the windows to.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quillmere.Quillmere"));

    quillmere::Form1 window;
    window.show();
    return QApplication::exec();
}
