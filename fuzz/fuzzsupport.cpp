#include "fuzzsupport.h"

#include <QCoreApplication>
#include <QLocale>

namespace quillmere::fuzz {

void startCoreApplication()
{
    static int argc = 1;
    static char name[] = "quillmere-fuzz";
    static char* argv[] = {name, nullptr};
    // Kept for the whole run: libFuzzer ends the process without returning.
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    Q_UNUSED(app);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

} // namespace quillmere::fuzz
