// quillmere_startup_probe: a whole process that starts, shows one window and ends
// once that window has been painted, for the start-up figure of the budgets.
//
//   quillmere_startup_probe form1 DIR   the main window over the program directory DIR
//   quillmere_startup_probe hello       a hello-world window of the main window's size: a
//                                       QLabel that shows "Hello, world!"
//   quillmere_startup_probe stock DIR   the main window's controls built from stock Qt
//                                       widgets (three QTableViews over plain models of
//                                       DIR/properties.txt, five QPushButtons), in place
//
// quillmere_startup_probe links every library the program links, so its hello-world
// pays for loading them as the program does; quillmere_hello_probe, built from this
// file too, links Qt Widgets alone and knows only "hello": a plain Qt hello-world.
// Any window that shows text loads the font database (fontconfig's configuration,
// the font list, a face, its glyphs) for its first paint.
//
// Exits 0 after the first paint, 1 when no paint came within ten seconds.

#include "common/units.h"
#ifndef QUILLMERE_PLAIN_QT
#include "mainwindow/feedback.h"
#include "mainwindow/form1.h"
#include "stockwindow.h"
#endif

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <cstring>
#include <memory>

namespace {

#ifndef QUILLMERE_PLAIN_QT
class SilentFeedback final : public quillmere::UserFeedback {
public:
    void message(QWidget*, const QString&) override {}
    void beep() override {}
};
#endif

class QuitAfterPaint final : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char** argv)
{
    const bool hello = argc == 2 && std::strcmp(argv[1], "hello") == 0;
#ifdef QUILLMERE_PLAIN_QT
    if (!hello)
        return 2;
    QApplication app(argc, argv);
    std::unique_ptr<QWidget> window;
#else
    const bool form1 = argc == 3 && std::strcmp(argv[1], "form1") == 0;
    const bool stock = argc == 3 && std::strcmp(argv[1], "stock") == 0;
    if (!form1 && !stock && !hello)
        return 2;
    QApplication app(argc, argv);
    SilentFeedback feedback;
    std::unique_ptr<QWidget> window;
    if (form1) {
        window = std::make_unique<quillmere::Form1>(QString::fromLocal8Bit(argv[2]), feedback);
    } else if (stock) {
        QFile list(QString::fromLocal8Bit(argv[2]) + QStringLiteral("/properties.txt"));
        window = quillmere::bench::stockWindow(
            quillmere::bench::stockFields(list.open(QIODevice::ReadOnly) ? list.readAll() : QByteArray()));
    }
#endif
    if (hello) {
        window = std::make_unique<QLabel>(QStringLiteral("Hello, world!"));
        // The main window's client area: 7965 by 7875 twips.
        window->setFixedSize(quillmere::twipsToPixels(7965), quillmere::twipsToPixels(7875));
    }
    QuitAfterPaint quit;
    window->installEventFilter(&quit);
    window->show();
    QTimer::singleShot(10000, &app, [] { QCoreApplication::exit(1); });
    return QApplication::exec();
}
