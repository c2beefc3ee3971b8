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
