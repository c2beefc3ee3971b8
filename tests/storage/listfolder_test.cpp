#include "storage/listfolder.h"
#include "storage/propertiesfile.h"
#include "support/coresupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quillmere;
using test::ProgramDir;

namespace {

const QByteArray kSample = "Harbour View Flat\t185000\t4.2\t25\t997.04\r\n";

// A program folder with the sample list, and a data folder of the user's own
// (XDG_DATA_HOME) in which the list folder of "Quillmere" is made.
class ListFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldDataHome = qgetenv("XDG_DATA_HOME");
        m_oldName = QCoreApplication::applicationName();
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dataHome.path()));
        QCoreApplication::setApplicationName(QStringLiteral("Quillmere"));
        program.writeProperties(kSample);
    }
    void TearDown() override
    {
        QFile::setPermissions(program.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_DATA_HOME", m_oldDataHome);
        QCoreApplication::setApplicationName(m_oldName);
    }
    void makeProgramFolderReadOnly() const
    {
        ASSERT_TRUE(QFile::setPermissions(program.path(), QFile::ReadOwner | QFile::ExeOwner |
                                                              QFile::ReadGroup | QFile::ExeGroup |
                                                              QFile::ReadOther | QFile::ExeOther));
    }
    QString userFolder() const { return QDir(m_dataHome.path()).filePath(QStringLiteral("Quillmere")); }
    static QByteArray bytesOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    ProgramDir program;

private:
    QTemporaryDir m_dataHome;
    QByteArray m_oldDataHome;
    QString m_oldName;
};

TEST_F(ListFolderTest, AWritableProgramFolderKeepsTheList)
{
    EXPECT_EQ(listFolder(program.path()), program.path());
    EXPECT_FALSE(QFileInfo::exists(userFolder()));
}

TEST_F(ListFolderTest, AFolderThatMayNotBeWrittenGivesTheUsersDataFolderStartedWithTheSample)
{
    // The system administrator writes in any folder.
    if (!test::runsUnprivileged())
        return;
    makeProgramFolderReadOnly();
    ASSERT_EQ(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), userFolder());

    const QString folder = listFolder(program.path());

    EXPECT_EQ(folder, userFolder());
    EXPECT_EQ(bytesOf(propertiesFilePath(folder)), kSample);
    EXPECT_TRUE(QFileInfo(propertiesFilePath(folder)).isWritable());
    // The user's list, once changed, is the user's: it is never replaced again.
    {
        QFile list(propertiesFilePath(folder));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
        list.write("Mill Lane\t240000\t3.85\t20\t\r\n");
    }
    EXPECT_EQ(listFolder(program.path()), userFolder());
    EXPECT_EQ(bytesOf(propertiesFilePath(folder)), QByteArray("Mill Lane\t240000\t3.85\t20\t\r\n"));
    EXPECT_EQ(program.readProperties(), kSample);
}

TEST_F(ListFolderTest, WithoutASampleTheUsersFolderStartsWithoutAList)
{
    if (!test::runsUnprivileged())
        return;
    ASSERT_TRUE(QFile::remove(program.filePath(QStringLiteral("properties.txt"))));
    makeProgramFolderReadOnly();

    EXPECT_EQ(listFolder(program.path()), userFolder());
    EXPECT_TRUE(QFileInfo(userFolder()).isDir());
    EXPECT_FALSE(QFileInfo::exists(propertiesFilePath(userFolder())));
}

// The program folder given as o8/link/.. where o8/link leads to real/sub: the
// kernel resolves the link first, so the folder is real, not o8 (the lexical
// reading), and the list is read and written there alone.
TEST_F(ListFolderTest, TheProgramFolderIsResolvedAsTheKernelResolvesIt)
{
    const ProgramDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("real/sub")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("o8")));
    ASSERT_TRUE(
        QFile::link(dir.filePath(QStringLiteral("real/sub")), dir.filePath(QStringLiteral("o8/link"))));
    dir.write(QStringLiteral("real/properties.txt"), kSample);
    dir.write(QStringLiteral("o8/properties.txt"), "Another list\t1\t2\t3\t4\r\n");

    const QString folder = listFolder(dir.filePath(QStringLiteral("o8/link/..")));

    EXPECT_EQ(folder, QFileInfo(dir.filePath(QStringLiteral("real"))).canonicalFilePath());
    EXPECT_EQ(bytesOf(propertiesFilePath(folder)), kSample);
}

// XDG_DATA_HOME through a link and "..": the data folder is where the kernel
// finds it (far/data beside the link's target far/sub), made there, and the list
// is read and written there.
TEST_F(ListFolderTest, TheDataFolderIsResolvedAsTheKernelResolvesIt)
{
    if (!test::runsUnprivileged())
        return;
    makeProgramFolderReadOnly();
    const ProgramDir home;
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("far/sub")));
    ASSERT_TRUE(QFile::link(home.filePath(QStringLiteral("far/sub")), home.filePath(QStringLiteral("lnk"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("lnk/../data"))));

    const QString folder = listFolder(program.path());

    const QString expected = QFileInfo(home.filePath(QStringLiteral("far"))).canonicalFilePath() +
                             QStringLiteral("/data/Quillmere");
    EXPECT_EQ(folder, expected);
    EXPECT_EQ(bytesOf(propertiesFilePath(expected)), kSample);
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("data"))));
}

// A relative XDG_DATA_HOME would put the list wherever the program was started
// from: it is ignored, and ~/.local/share is the data folder.
TEST_F(ListFolderTest, ARelativeDataHomeIsIgnored)
{
    if (!test::runsUnprivileged())
        return;
    makeProgramFolderReadOnly();
    const ProgramDir home;
    const ProgramDir workingDir;
    const QByteArray oldHome = qgetenv("HOME");
    const QString oldWorkingDir = QDir::currentPath();
    qputenv("HOME", QFile::encodeName(home.path()));
    ASSERT_TRUE(QDir::setCurrent(workingDir.path()));
    qputenv("XDG_DATA_HOME", "relative/data");

    const QString folder = listFolder(program.path());

    QDir::setCurrent(oldWorkingDir);
    qputenv("HOME", oldHome);
    EXPECT_EQ(folder, QFileInfo(home.path()).canonicalFilePath() + QStringLiteral("/.local/share/Quillmere"));
    EXPECT_EQ(bytesOf(propertiesFilePath(folder)), kSample);
    EXPECT_FALSE(QFileInfo::exists(workingDir.filePath(QStringLiteral("relative"))));
}

TEST_F(ListFolderTest, ADataFolderThatCannotBeMadeLeavesTheProgramFolder)
{
    if (!test::runsUnprivileged())
        return;
    makeProgramFolderReadOnly();
    // Where the data folder should be, a file stands.
    QFile blocker(QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath(QStringLiteral("Quillmere")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    EXPECT_EQ(listFolder(program.path()), program.path());
}

} // namespace
