// quillmere_startup_probe: a whole process that starts, shows one window and ends
// once that window has been painted, for the start-up figure of the budgets.
//
//   quillmere_startup_probe form1 DIR   the main window over the program directory DIR
//   quillmere_startup_probe hello       a hello-world window of the main window's size: a
//                                       QLabel that shows "Hello, world!"
//   quillmere_startup_probe bare        a bare QWidget of that size, which draws no text
//   quillmere_startup_probe stock DIR   the main window's controls built from stock Qt
//                                       widgets (three QTableViews over plain models of
//                                       DIR/properties.txt, five QPushButtons), in place
//
// Any window that shows text loads the font database (fontconfig's configuration,
// the font list, a face, its glyphs) for its first paint; a bare QWidget never does.
//
// Exits 0 after the first paint, 1 when no paint came within ten seconds.

#include "common/units.h"
#include "mainwindow/feedback.h"
#include "mainwindow/form1.h"
#include "stockwindow.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <cstring>
#include <memory>

namespace {

class SilentFeedback final : public quillmere::UserFeedback {
public:
    void message(QWidget*, const QString&) override {}
    void beep() override {}
};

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
    const bool form1 = argc == 3 && std::strcmp(argv[1], "form1") == 0;
    const bool stock = argc == 3 && std::strcmp(argv[1], "stock") == 0;
    const bool hello = argc == 2 && std::strcmp(argv[1], "hello") == 0;
    if (!form1 && !stock && !hello && !(argc == 2 && std::strcmp(argv[1], "bare") == 0))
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
    } else {
        if (hello)
            window = std::make_unique<QLabel>(QStringLiteral("Hello, world!"));
        else
            window = std::make_unique<QWidget>();
        // The main window's client area: 7965 by 7875 twips.
        window->setFixedSize(quillmere::twipsToPixels(7965), quillmere::twipsToPixels(7875));
    }
    QuitAfterPaint quit;
    window->installEventFilter(&quit);
    window->show();
    QTimer::singleShot(10000, &app, [] { QCoreApplication::exit(1); });
    return QApplication::exec();
}
