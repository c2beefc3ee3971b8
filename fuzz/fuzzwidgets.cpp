#include "fuzzsupport.h"

#include <QApplication>
#include <QLocale>

namespace quillmere::fuzz {

void startApplication()
{
    static int argc = 1;
    static char name[] = "quillmere-fuzz";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Kept for the whole run: libFuzzer ends the process without returning.
    static QApplication* app = new QApplication(argc, argv);
    Q_UNUSED(app);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

} // namespace quillmere::fuzz
