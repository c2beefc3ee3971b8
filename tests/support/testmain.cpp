// The main of every test program: a headless QApplication in en_US with settings
// of its own, and a guard that fails the running test and closes any modal dialog
// that would otherwise wait for a user who is not there.

#include "common/application.h"

#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A private runtime folder (mode 0700) where the session gives none, as in CI;
    // Qt warns without one.
    QTemporaryDir runtimeDir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtimeDir.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir.path()));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(quillmere::kApplicationTitle));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The program's settings (the main window's size, the export folder) in a folder
    // of this run's own: a test never reads or writes the user's.
    QTemporaryDir settingsDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());

    QTimer modalGuard;
    QObject::connect(&modalGuard, &QTimer::timeout, [] {
        QWidget* modal = QApplication::activeModalWidget();
        // A progress dialog waits for nobody: it closes when its job ends.
        if (modal && !modal->inherits("QProgressDialog")) {
            ADD_FAILURE() << "a modal dialog was left open: " << modal->windowTitle().toStdString();
            modal->close();
        }
    });
    modalGuard.start(200);

    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
