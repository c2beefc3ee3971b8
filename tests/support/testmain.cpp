// The main of every test program: a headless QApplication in en_US with settings
// of its own, and a guard that fails the running test and closes any modal dialog
// that would otherwise wait for a user who is not there.

#include "common/application.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QPointer>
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

    // A dialog counts as left open when it has been the active modal dialog for
    // some seconds on end: a test that works in an open dialog (typing, clicking,
    // a list popped up) keeps it open for a moment, longer on a slow machine or
    // under the sanitizers.
    QTimer modalGuard;
    QPointer<QWidget> seen;
    QElapsedTimer seenFor;
    QObject::connect(&modalGuard, &QTimer::timeout, [&seen, &seenFor] {
        QWidget* modal = QApplication::activeModalWidget();
        // A progress dialog waits for nobody: it closes when its job ends.
        if (!modal || modal->inherits("QProgressDialog")) {
            seen = nullptr;
            return;
        }
        if (modal != seen) {
            seen = modal;
            seenFor.start();
            return;
        }
        if (seenFor.elapsed() >= 5000) {
            ADD_FAILURE() << "a modal dialog was left open: " << modal->windowTitle().toStdString();
            seen = nullptr;
            modal->close();
        }
    });
    modalGuard.start(200);

    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
