#include "common/gridlayout.h"
#include "grid/grid.h"
#include "mainwindow/form1.h"
#include "report/exportdialogs.h"
#include "storage/propertiesfile.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace quillmere;
using namespace quillmere::test;

namespace {

const QByteArray kSample = "Harbour View Flat\t185000\t4.2\t25\t997.04\r\n";

// Installed for everyone: the program folder may not be written, so the window
// keeps the list in the user's data folder, starting from the sample, and Save
// writes it there; the program folder's sample stays as it is.
TEST(ListFolderWindow, AProgramFolderThatMayNotBeWrittenKeepsTheListInTheUsersDataFolder)
{
    // The system administrator writes in any folder.
    if (!runsUnprivileged())
        return;
    QTemporaryDir dataHome;
    const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
    const QString oldName = QCoreApplication::applicationName();
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
    QCoreApplication::setApplicationName(QStringLiteral("Quillmere"));
    ProgramDir program;
    program.writeProperties(kSample);
    ASSERT_TRUE(QFile::setPermissions(program.path(), QFile::ReadOwner | QFile::ExeOwner));
    const QString userList = QDir(dataHome.path()).filePath(QStringLiteral("Quillmere/properties.txt"));
    {
        RecordingFeedback feedback;
        Form1 window(program.path(), feedback);
        showWindow(window);
        auto* info = window.findChild<Grid*>(QStringLiteral("grdInfo"));
        EXPECT_EQ(info->textMatrix(1, InfoCol::Name), QStringLiteral("Harbour View Flat"));
        EXPECT_EQ(window.listDir(), QDir(dataHome.path()).filePath(QStringLiteral("Quillmere")));
        auto* save = window.findChild<QPushButton*>(QStringLiteral("cmdSave"));
        EXPECT_TRUE(save->toolTip().contains(userList)) << save->toolTip().toStdString();
        // The file dialogs start there too, before any file is written elsewhere.
        EXPECT_EQ(exportStartPath(QStringLiteral("a.csv")),
                  QDir(window.listDir()).filePath(QStringLiteral("a.csv")));

        info->setRow(1);
        info->setCol(InfoCol::Name);
        info->setFocus();
        QTest::keyClick(info, 's');
        QTest::mouseClick(save, Qt::LeftButton);
        EXPECT_TRUE(feedback.messages.isEmpty()) << feedback.messages.join(u'\n').toStdString();
        EXPECT_FALSE(window.isWindowModified());
    }
    QFile saved(userList);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("Harbour View Flats\t185000\t4.2\t25\t997.04\r\n"));
    EXPECT_EQ(program.readProperties(), kSample);

    QFile::setPermissions(program.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_DATA_HOME", oldDataHome);
    QCoreApplication::setApplicationName(oldName);
}

} // namespace
