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
#include "plainmodel.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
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

void place(QWidget* widget, int left, int top, int width, int height)
{
    using quillmere::twipsToPixels;
    widget->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

// The main window's controls as stock widgets would show them: the list's fields in
// a QTableView, the schedule's and the totals' headers, the five buttons.
std::unique_ptr<QWidget> stockWindow(const QString& dir)
{
    using quillmere::bench::PlainModel;
    auto window = std::make_unique<QWidget>();
    const QStringList infoHeaders{QStringLiteral("Property Name"), QStringLiteral("Loan amount"),
                                  QStringLiteral("Rate (%)"), QStringLiteral("Years"),
                                  QStringLiteral("Payment")};
    const QStringList resultHeaders{QStringLiteral("Month"),    QStringLiteral("Balance"),
                                    QStringLiteral("Interest"), QStringLiteral("Capital"),
                                    QStringLiteral("Payment"),  QStringLiteral("Extra")};
    std::vector<QString> fields;
    QFile file(dir + QStringLiteral("/properties.txt"));
    if (file.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.trimmed().isEmpty())
                continue;
            const QList<QByteArray> cells = line.trimmed().split('\t');
            for (qsizetype c = 0; c < infoHeaders.size(); ++c)
                fields.push_back(c < cells.size() ? QString::fromUtf8(cells[c]) : QString());
        }
    }
    auto* infoModel = new PlainModel(infoHeaders);
    infoModel->setParent(window.get());
    infoModel->store(std::move(fields));
    infoModel->announce();
    auto* resultsModel = new PlainModel(resultHeaders);
    resultsModel->setParent(window.get());
    auto* totalsModel = new PlainModel(resultHeaders);
    totalsModel->setParent(window.get());
    totalsModel->store(std::vector<QString>(static_cast<std::size_t>(resultHeaders.size())));
    totalsModel->announce();
    auto* info = new QTableView(window.get());
    info->setModel(infoModel);
    place(info, 120, 120, 5775, 615);
    auto* results = new QTableView(window.get());
    results->setModel(resultsModel);
    place(results, 0, 1200, 7935, 6255);
    auto* totals = new QTableView(window.get());
    totals->setModel(totalsModel);
    totals->horizontalHeader()->hide();
    place(totals, 0, 7440, 7935, 375);
    const std::pair<const char*, int> buttons[] = {
        {"Calculate Payment", 120}, {"Expand", 2520}, {"Help", 3960}, {"Clear", 5400}, {"Save", 6600}};
    for (const auto& [caption, left] : buttons)
        place(new QPushButton(QString::fromLatin1(caption), window.get()), left, 840, 1095, 255);
    return window;
}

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
        window = stockWindow(QString::fromLocal8Bit(argv[2]));
        window->setFixedSize(quillmere::twipsToPixels(7965), quillmere::twipsToPixels(7875));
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
