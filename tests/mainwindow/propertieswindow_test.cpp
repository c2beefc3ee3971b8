// The property list in the main window: what start-up reads into grdInfo, what
// Save writes from it, and what the user is told when either fails.

#include "common/gridlayout.h"
#include "document/document.h"
#include "grid/grid.h"
#include "mainwindow/form1.h"
#include "storage/propertiesfile.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using test::ProgramDir;
using test::saveFailurePrefix;
using test::WindowFixture;

using test::kNotChanged;
using test::kOldList;

// The input covers three shapes of line: one with exactly the five fields of a row, one with a
// field too many, and an empty one.
TEST(PropertiesInWindow, EachLineIsARowWithColumnZeroBlankAndTheFirstNameCurrent)
{
    WindowFixture fixture("A\t1\t2\t3\t4\r\nB\t5\t6\t7\t8\t9\r\n\r\n");
    const Grid& info = fixture.info();
    // The heading takes row 0, so the three lines A, B and blank give four rows; the line end
    // after the blank line adds no row of its own.
    ASSERT_EQ(info.rows(), 4);
    EXPECT_EQ(test::rowTexts(info, 1, 0, InfoCol::Payment), (QStringList{"", "A", "1", "2", "3", "4"}));
    // B carries a sixth value, 9, beyond Payment; the five before it must still land in their own
    // columns.
    EXPECT_EQ(test::rowTexts(info, 2, 0, InfoCol::Payment), (QStringList{"", "B", "5", "6", "7", "8"}));
    EXPECT_EQ(test::rowTexts(info, 3, 0, InfoCol::Payment), (QStringList{"", "", "", "", "", ""}));
    EXPECT_EQ(info.row(), kFirstPropertyRow);
    EXPECT_EQ(info.col(), InfoCol::Name);
}

TEST(PropertiesInWindow, TheListOfTheGridIsWhatWasReadWithTheEditsTyped)
{
    WindowFixture fixture(kOldList);
    Grid& info = fixture.info();
    info.setRow(2);
    info.setCol(InfoCol::Years);
    info.setText(QStringLiteral("21"));
    const PropertyList properties = fixture.window->document().propertyList();
    ASSERT_EQ(properties.size(), 2);
    EXPECT_EQ(properties[0].name(), QStringLiteral("Harbour View Flat"));
    // Grid row 2 is entry 1 of the list, because the heading row is not a property.
    EXPECT_EQ(properties[1].field(InfoCol::Years), QStringLiteral("21"));
    EXPECT_EQ(properties[1].field(InfoCol::Payment), QStringLiteral("1,435.45"));
}

TEST(PropertiesInWindow, FailedSaveIsReportedOnceAndChangesNothing)
{
    WindowFixture fixture(kOldList);
    const QString path = propertiesFilePath(fixture.dir.path());
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
    // The edit makes the grid differ from the file, so a save that went through in spite of the
    // error would show up in the last comparison.
    fixture.info().setRow(1);
    fixture.info().setCol(InfoCol::LoanAmount);
    fixture.info().setText(QStringLiteral("190000"));
    fixture.click("cmdSave");
    EXPECT_EQ(fixture.feedback.messages,
              QStringList{saveFailurePrefix(path) +
                          QStringLiteral("The file is read-only. Make it writable, then save again. ") +
                          kNotChanged});
    EXPECT_EQ(fixture.dir.readProperties(), kOldList);
}

// The list lives beside the program, whatever folder it was started from.
TEST(PropertiesInWindow, ReadsAndSavesInTheProgramDirectoryNotTheWorkingDirectory)
{
    const ProgramDir elsewhere;
    // A list of the same name in the working directory makes a wrong lookup visible: the window
    // would show Wrong instead of Right.
    elsewhere.writeProperties("Wrong\t1\t2\t3\t4\r\n");
    // The working directory belongs to the whole process, so it is put back for the tests that run
    // after this one.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    {
        WindowFixture fixture("Right\t1\t2\t3\t4\r\n");
        EXPECT_EQ(fixture.info().textMatrix(1, InfoCol::Name), QStringLiteral("Right"));
        fixture.info().setRow(1);
        fixture.info().setCol(InfoCol::Payment);
        fixture.info().setText(QStringLiteral("5"));
        fixture.click("cmdSave");
        EXPECT_EQ(fixture.feedback.messages, QStringList());
        EXPECT_EQ(fixture.dir.readProperties(), QByteArray("Right\t1\t2\t3\t5\r\n"));
    }
    QDir::setCurrent(previous);
    EXPECT_EQ(elsewhere.readProperties(), QByteArray("Wrong\t1\t2\t3\t4\r\n"));
}

} // namespace
} // namespace quillmere
