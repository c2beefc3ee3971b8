// What a failed load or Save leaves behind, and what the user is told.

#include "propertylist.h"

#include "common/error.h"
#include "storage/propertiesfile.h"
#include "support/coresupport.h"
#include "support/writefaults.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/stat.h>

#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace quillmere {
namespace {

using test::ProgramDir;
using test::readFailurePrefix;
using test::saveFailurePrefix;

using test::kNotChanged;
using test::kOldList;

enum class ReadsPart { No, Yes };

// The message of the StorageError that the call throws, or a failure when it
// throws none. A load that fails before it reads a line must not claim to have
// read part of the list.
QString storageErrorOf(const std::function<void()>& call, ReadsPart readsPart = ReadsPart::No)
{
    try {
        call();
    } catch (const PartialReadError& error) {
        // EXPECT rather than ASSERT: the fatal forms return without a value, so they do not
        // compile in a function that returns a QString. The message is still handed back after a
        // mismatch.
        EXPECT_EQ(readsPart, ReadsPart::Yes) << "a PartialReadError where the file was never read";
        return error.message();
    } catch (const StorageError& error) {
        return error.message();
    }
    // An exception of another type is not caught here and goes on to the test itself. The empty
    // string returned below also fails the caller's comparison with a full message.
    ADD_FAILURE() << "no StorageError was thrown";
    return {};
}

// A property list of two rows, as if read from kOldList and then edited.
PropertyList editedList()
{
    // Saved as UTF-8 these rows become the two CR LF lines that
    // WriteThroughTheSeamSucceedsWhenNothingFails spells out, so a change here has to be made
    // there too.
    return {property(QStringLiteral("Harbour View Flat\t190000\t4.2\t25\t997.04")),
            property(QStringLiteral("Mill Lane Cottage\t240000\t3.85\t20\t1,435.45"))};
}

// ---- Loading ----

struct LoadFailureCase {
    const char* name;
    // An ASSERT that fails in here returns from the lambda alone; the test body still goes on to
    // the load, and the failure is reported beside whatever follows.
    std::function<void(const ProgramDir&)> make; // puts something, or nothing, at properties.txt
    QString reason;                              // the end of the message
};

// GoogleTest finds this through the argument's namespace and prints the case by its name instead
// of dumping the bytes of the struct.
void PrintTo(const LoadFailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class PropertiesLoadFailure : public ::testing::TestWithParam<LoadFailureCase> {};

TEST_P(PropertiesLoadFailure, ReadsNoPropertyAndNamesThePathAndTheReason)
{
    const ProgramDir dir;
    GetParam().make(dir);
    const QString path = propertiesFilePath(dir.path());
    const QString message = storageErrorOf([&] { loadProperties(path); }, ReadsPart::No);
    // The folder's path is known only at run time, so the table holds %DIR% in its place: with a
    // folder /tmp/x the reason becomes "It is a link to /tmp/x/gone.txt, which does not exist."
    // The copy is needed because replace changes the string in place and the parameter is const.
    const QString reason = QString(GetParam().reason).replace(QStringLiteral("%DIR%"), dir.path());
    EXPECT_EQ(message, readFailurePrefix(path) + reason);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PropertiesLoadFailure,
    ::testing::Values(
        LoadFailureCase{"Missing", [](const ProgramDir&) {}, QStringLiteral("No such file or directory.")},
        LoadFailureCase{"Directory",
                        [](const ProgramDir& dir) { ASSERT_TRUE(QDir(dir.path()).mkdir("properties.txt")); },
                        QStringLiteral("It is a folder, not a file.")},
        LoadFailureCase{"DanglingSymlink",
                        [](const ProgramDir& dir) {
                            // The link's target comes first, then the link's own path. gone.txt is
                            // not created, so the link leads nowhere.
                            ASSERT_TRUE(
                                QFile::link(dir.filePath("gone.txt"), propertiesFilePath(dir.path())));
                        },
                        QStringLiteral("It is a link to %DIR%/gone.txt, which does not exist.")},
        LoadFailureCase{"Device",
                        [](const ProgramDir& dir) {
                            // Reading /dev/null gives end of file at once, so a loader that did
                            // not look at the kind of file would report an empty list and no
                            // error.
                            ASSERT_TRUE(
                                QFile::link(QStringLiteral("/dev/null"), propertiesFilePath(dir.path())));
                        },
                        QStringLiteral("It is not an ordinary file but a pipe, a socket or a device.")}),
    [](const ::testing::TestParamInfo<LoadFailureCase>& info) { return std::string(info.param.name); });

TEST(PropertiesLoadFailure, UnreadableFile)
{
    // The system administrator reads a file whatever its permissions.
    if (!test::runsUnprivileged())
        return;
    const ProgramDir dir;
    dir.writeProperties(kOldList);
    const QString path = propertiesFilePath(dir.path());
    ASSERT_TRUE(QFile::setPermissions(path, {}));
    // Leaving out the second argument means ReadsPart::No: a PartialReadError here would fail the
    // test even if its text were right.
    EXPECT_EQ(storageErrorOf([&] { loadProperties(path); }),
              readFailurePrefix(path) + QStringLiteral("Permission denied."));
}

// Opening a named pipe for reading waits until a writer comes; should the loader
// ever do that, a writer opens and closes the pipe after a while and lets it go on.
TEST(PropertiesLoadFailure, NamedPipeIsRefusedWithoutWaitingOnIt)
{
    const ProgramDir dir;
    const QString path = propertiesFilePath(dir.path());
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);

    QString message;
    const bool finished = test::finishesWithin(
        std::chrono::seconds(5), [&] { message = storageErrorOf([&] { loadProperties(path); }); },
        [&] {
            // With O_NONBLOCK this open succeeds when a reader is there, even one still waiting in
            // its own open, and fails at once when there is none. The rescue therefore cannot get
            // stuck itself; closing the descriptor then gives the reader its end of file.
            const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        });
    EXPECT_TRUE(finished) << "loading waited on the pipe";
    EXPECT_EQ(message, readFailurePrefix(path) +
                           QStringLiteral("It is not an ordinary file but a pipe, a socket or a device."));
}

// A device whose reads fail once a number of bytes has been read.
class FailingReadDevice : public QBuffer {
public:
    FailingReadDevice(const QByteArray& bytes, qint64 failAfter) : m_failAfter(failAfter)
    {
        // The data has to be set before the buffer is opened, since QBuffer refuses setData while
        // open.
        setData(bytes);
        // Unbuffered keeps QIODevice from reading ahead into a buffer of its own, so the failure
        // comes at the byte the case asks for.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

protected:
    // The read that would cross the limit is cut short, and the one after it fails. With failAfter
    // 5 and requests of 16 bytes, the first call gives "A", tab, "1", CR LF, and the second
    // returns -1.
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (m_read >= m_failAfter) {
            // The text is set before -1 is returned, because the reader's message is expected to
            // quote it.
            setErrorString(QStringLiteral("Input/output error"));
            return -1;
        }
        // The check above guarantees that m_failAfter - m_read is greater than zero here.
        const qint64 got = QBuffer::readData(data, std::min(maxSize, m_failAfter - m_read));
        m_read += got;
        return got;
    }

private:
    qint64 m_failAfter;
    qint64 m_read = 0;
};

struct ReadFailureCase {
    const char* name;
    // Counted in bytes from the start of the data, line ends included.
    qint64 failAfter;
    QStringList rows;
    const char* consequence;
};

void PrintTo(const ReadFailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class PropertiesReadFailure : public ::testing::TestWithParam<ReadFailureCase> {};

TEST_P(PropertiesReadFailure, KeepsTheWholeLinesReadBeforeIt)
{
    const ReadFailureCase& c = GetParam();
    // Three lines of five bytes each: a limit of 3 stops inside the first line, 5 just after its
    // CR LF, and 12 two bytes into the third, whose "C" and tab must not turn up as a property.
    FailingReadDevice device("A\t1\r\nB\t2\r\nC\t3\r\n", c.failAfter);
    const QString path = QStringLiteral("/programs/quillmere/properties.txt");
    PropertyList read;
    EXPECT_EQ(storageErrorOf(
                  [&] {
                      // The partial list is copied out while the exception is alive, and the bare
                      // throw passes the same exception on, so storageErrorOf still sees its type
                      // and message.
                      try {
                          readProperties(device, path);
                      } catch (const PartialReadError& error) {
                          read = error.partial().properties;
                          throw;
                      }
                  },
                  ReadsPart::Yes),
              readFailurePrefix(path) + QStringLiteral("Input/output error. ") +
                  QLatin1String(c.consequence));
    // Each row is compared with all five fields, which is why the line "A\t1" is expected with
    // three empty fields after it.
    EXPECT_EQ(propertyRows(read), c.rows);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, PropertiesReadFailure,
    ::testing::Values(ReadFailureCase{"InTheFirstLine", 3, {}, "No property was read."},
                      ReadFailureCase{
                          "AfterTheFirstLineEnd", 5, {"A\t1\t\t\t"}, "Only the first property was read."},
                      ReadFailureCase{"InsideTheThirdLine",
                                      12,
                                      {"A\t1\t\t\t", "B\t2\t\t\t"},
                                      "Only the first 2 properties were read."}),
    [](const ::testing::TestParamInfo<ReadFailureCase>& info) { return std::string(info.param.name); });

TEST(PropertiesReadFailure, TellsTheEncodingOfTheLinesReadSoSaveKeepsIt)
{
    // The first line is eight bytes with its CR LF, so the failure comes right after it. 0xE9
    // followed by a tab is not valid UTF-8, which leaves Windows-1252 for that line.
    FailingReadDevice device("Caf\xE9\t1\r\nB\t2\r\n", 8);
    try {
        readProperties(device, QStringLiteral("/programs/quillmere/properties.txt"));
        FAIL() << "no error";
    } catch (const PartialReadError& error) {
        EXPECT_EQ(error.encoding(), TextEncoding::Windows1252);
        // Fatal, because the next line reads the first property and would reach past the end of an
        // empty list.
        ASSERT_EQ(error.partial().lineCount(), 1);
        EXPECT_EQ(error.partial().properties[0].name(), QStringLiteral("Caf\u00e9"));
    }
}

// ---- Saving ----

struct SaveRefusalCase {
    const char* name;
    std::function<void(const ProgramDir&)> make;
    QString reason;
};

void PrintTo(const SaveRefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

class PropertiesSaveRefusal : public ::testing::TestWithParam<SaveRefusalCase> {};

// Holds for the system administrator too, who could otherwise replace any file.
TEST_P(PropertiesSaveRefusal, WritesNothingAndSaysWhy)
{
    const ProgramDir dir;
    GetParam().make(dir);
    const QString path = propertiesFilePath(dir.path());
    const QFileInfo before(path);
    // Only an ordinary file is read: opening the named pipe for reading could wait for a writer
    // that does not come. This also makes the QFileInfo look at the path before the Save does
    // anything.
    const QByteArray oldBytes = before.isFile() ? dir.readProperties() : QByteArray();
    const QStringList oldStray = strayFiles(dir.path());

    const PropertyList info = editedList();
    EXPECT_EQ(storageErrorOf([&] { saveProperties(info, path, TextEncoding::Utf8); }),
              saveFailurePrefix(path) + GetParam().reason + u' ' + kNotChanged);

    // A new QFileInfo, because the one above keeps what it learned before the Save.
    const QFileInfo after(path);
    EXPECT_EQ(after.isFile(), before.isFile());
    EXPECT_EQ(after.isDir(), before.isDir());
    if (after.isFile()) {
        EXPECT_EQ(dir.readProperties(), oldBytes);
    }
    // Compared with the listing taken before the Save, so whatever the setup left in the folder
    // does not count against it.
    EXPECT_EQ(strayFiles(dir.path()), oldStray);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PropertiesSaveRefusal,
    ::testing::Values(
        SaveRefusalCase{"ReadOnlyFile",
                        [](const ProgramDir& dir) {
                            dir.writeProperties(kOldList);
                            // Replacing a file by renaming another over it needs write permission
                            // on the folder, not on the file. The folder stays writable here, so
                            // the refusal has to come from looking at the file's own permissions.
                            ASSERT_TRUE(QFile::setPermissions(
                                propertiesFilePath(dir.path()),
                                QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
                        },
                        QStringLiteral("The file is read-only. Make it writable, then save again.")},
        SaveRefusalCase{"Directory",
                        [](const ProgramDir& dir) { ASSERT_TRUE(QDir(dir.path()).mkdir("properties.txt")); },
                        QStringLiteral("It is a folder, not a file. Move the folder away, then save again.")},
        SaveRefusalCase{
            "NamedPipe",
            [](const ProgramDir& dir) {
                // The file mode is writable, so it is the kind of file that is refused and not its
                // permissions.
                ASSERT_EQ(::mkfifo(QFile::encodeName(propertiesFilePath(dir.path())).constData(), 0644), 0);
            },
            QStringLiteral(
                "It is not an ordinary file but a pipe, a socket or a device. Remove it, or put the "
                "file back in its place, then save again.")}),
    [](const ::testing::TestParamInfo<SaveRefusalCase>& info) { return std::string(info.param.name); });

TEST(PropertiesSaveFailure, OpenFailingLeavesTheOldFileAsItWas)
{
    const ProgramDir dir;
    dir.writeProperties(kOldList);
    const QString path = propertiesFilePath(dir.path());
    const PropertyList info = editedList();
    EXPECT_EQ(storageErrorOf([&] { saveProperties(info, path, TextEncoding::Utf8, test::failingOpen()); }),
              test::savingFileFailure(path, QStringLiteral("Permission denied.")));
    EXPECT_EQ(dir.readProperties(), kOldList);
    EXPECT_EQ(strayFiles(dir.path()), QStringList());
}

// Two Saves of the same list at once (two windows of the program): each writes a
// new file of its own, and neither removes nor writes into the other's.
TEST(PropertiesSaveFailure, ASecondSaveAtTheSameTimeLeavesTheFirstOnesFileAlone)
{
    const ProgramDir dir;
    dir.writeProperties(kOldList);
    const QString path = propertiesFilePath(dir.path());
    // A name such as a Save gives its new file: the list's path, ".saving-" and six characters.
    const QString saving = path + QStringLiteral(".saving-Ab12Cd");
    QFile first(saving);
    ASSERT_TRUE(first.open(QIODevice::ReadWrite));
    ASSERT_EQ(first.write("half a list"), 11);
    // Without the flush the eleven bytes could still sit in QFile's buffer, and the file on the
    // disk would be empty.
    ASSERT_TRUE(first.flush());
    // A flock belongs to the opened file and not to the process, so a Save in this same process
    // meets the lock as one from another window would. LOCK_NB makes a lock that is already taken
    // an error instead of a wait.
    ASSERT_EQ(::flock(first.handle(), LOCK_EX | LOCK_NB), 0);

    const PropertyList info = editedList();
    saveProperties(info, path, TextEncoding::Utf8);
    // Shows that the second Save did go through, and did not merely keep away from the first one's
    // file.
    EXPECT_NE(dir.readProperties(), kOldList);
    EXPECT_EQ(dir.read(QStringLiteral("properties.txt.saving-Ab12Cd")), QByteArray("half a list"));

    // The first Save was killed: its file holds what is nowhere else, and stays.
    first.close();
    // Closing the file released its lock, so from here on only its content can tell the Save to
    // leave it: "half a list" is not how the saved list begins.
    saveProperties(info, path, TextEncoding::Utf8);
    EXPECT_EQ(dir.read(QStringLiteral("properties.txt.saving-Ab12Cd")), QByteArray("half a list"));
    // Had it been writing the list now saved, its bytes would be the start of the
    // file, on the disk already: the next Save takes it away.
    dir.write(QStringLiteral("properties.txt.saving-Ab12Cd"), dir.readProperties().left(11));
    // The leftover now holds "Harbour Vie", the first eleven bytes of properties.txt, so removing
    // it loses nothing.
    saveProperties(info, path, TextEncoding::Utf8);
    EXPECT_EQ(strayFiles(dir.path()), QStringList());
}

TEST(PropertiesSaveFailure, OpenFailingWithoutAnOldFileWritesNone)
{
    const ProgramDir dir;
    const QString path = propertiesFilePath(dir.path());
    const PropertyList info = editedList();
    // The last argument differs from the other calls because there is no earlier list whose fate
    // the message could tell.
    EXPECT_EQ(storageErrorOf([&] { saveProperties(info, path, TextEncoding::Utf8, test::failingOpen()); }),
              test::savingFileFailure(path, QStringLiteral("Permission denied."), false));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(strayFiles(dir.path()), QStringList());
}

TEST(PropertiesSaveFailure, FolderWithoutWritePermission)
{
    // The system administrator writes in any folder.
    if (!test::runsUnprivileged())
        return;
    const ProgramDir dir;
    dir.writeProperties(kOldList);
    const QString path = propertiesFilePath(dir.path());
    // The execute permission still lets paths inside the folder be reached; only creating,
    // renaming and removing entries is forbidden.
    const auto readOnlyFolder = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
    ASSERT_TRUE(QFile::setPermissions(dir.path(), readOnlyFolder));
    const PropertyList info = editedList();
    const QString message = storageErrorOf([&] { saveProperties(info, path, TextEncoding::Utf8); });
    // Write permission is given back before anything is checked, so that the folder can be cleared
    // away however the checks end. This is why the message is kept in a variable first.
    QFile::setPermissions(dir.path(), readOnlyFolder | QFileDevice::WriteOwner);
    EXPECT_EQ(message, test::savingFileFailure(path, QStringLiteral("Permission denied.")));
    EXPECT_EQ(dir.readProperties(), kOldList);
    EXPECT_EQ(strayFiles(dir.path()), QStringList());
}

class PropertiesWriteFailure : public ::testing::TestWithParam<int> {};

// The disk fills up part-way: in the first line, or after megabytes of a long list.
TEST_P(PropertiesWriteFailure, LeavesTheOldFileByteForByteAndNoTemporaryFile)
{
    // The parameter is the number of rows, and the limit below is chosen to suit it.
    const int rows = GetParam();
    const ProgramDir dir;
    dir.writeProperties(kOldList);
    const QString path = propertiesFilePath(dir.path());
    PropertyList info;
    for (int r = 1; r <= rows; ++r)
        info.append(property(QStringLiteral("Property %1\t185000\t4.25\t25\t1,002.21").arg(r)));
    // Ten bytes end right after "Property 1", inside the only line. The 100000 rows come to nearly
    // 4 million bytes, well past the 3145728 allowed, so the failure comes after much has been
    // written. Shorter rows or fewer of them could fit under the limit, and nothing would fail.
    const qint64 limit = rows == 1 ? 10 : 3 * 1024 * 1024;

    EXPECT_EQ(
        storageErrorOf([&] { saveProperties(info, path, TextEncoding::Utf8, test::diskFullAfter(limit)); }),
        test::savingFileFailure(path, QStringLiteral("No space left on device.")));
    EXPECT_EQ(dir.readProperties(), kOldList);
    EXPECT_EQ(strayFiles(dir.path()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Lists, PropertiesWriteFailure, ::testing::Values(1, 100000),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 1 ? std::string("OneRow") : std::string("ManyMegabytes");
                         });

TEST(PropertiesSaveFailure, WriteThroughTheSeamSucceedsWhenNothingFails)
{
    const ProgramDir dir;
    const QString path = propertiesFilePath(dir.path());
    const PropertyList info = editedList();
    saveProperties(info, path, TextEncoding::Utf8, test::diskFullAfter(test::kNoLimit));
    EXPECT_EQ(dir.readProperties(), QByteArray("Harbour View Flat\t190000\t4.2\t25\t997.04\r\n"
                                               "Mill Lane Cottage\t240000\t3.85\t20\t1,435.45\r\n"));
}

TEST(PropertiesSaveFailure, CharacterTheLegacyEncodingCannotHoldLeavesTheFileUntouched)
{
    // 0xE9 before a tab and 0xFC before "h" are not valid UTF-8, so the file is read as
    // Windows-1252. The rest of the test depends on that, hence the ASSERT on the encoding.
    const QByteArray old = "Caf\xE9\t1\t2\t3\t4\r\nM\xFChle\t5\t6\t7\t8\r\n";
    const ProgramDir dir;
    dir.writeProperties(old);
    const QString path = propertiesFilePath(dir.path());
    const LoadResult loaded = loadProperties(path);
    ASSERT_EQ(loaded.encoding, TextEncoding::Windows1252);
    PropertyList info = loaded.properties;
    ASSERT_EQ(info.size(), 2);
    // Index 1 is row 2 in the message. Windows-1252 has "ó" but neither "Ł" nor "ź"; the message
    // names the first of the two.
    info[1].field(InfoCol::Rate) = QStringLiteral("4,5 Łódź");

    EXPECT_EQ(
        storageErrorOf([&] { saveProperties(info, path, loaded.encoding); }),
        saveFailurePrefix(path) +
            QStringLiteral(
                "Row 2, column \u201cRate (%)\u201d, holds the character \u201c\u0141\u201d (U+0141), "
                "which Windows-1252, the encoding the file was read in, cannot hold. Type it another way, "
                "then save again. ") +
            kNotChanged);
    EXPECT_EQ(dir.readProperties(), old);
    EXPECT_EQ(strayFiles(dir.path()), QStringList());
}

TEST(PropertiesSaveFailure, HalfASurrogatePairIsNotWrittenAsUtf8)
{
    const ProgramDir dir;
    dir.writeProperties(kOldList);
    const QString path = propertiesFilePath(dir.path());
    PropertyList info = editedList();
    info[0].field(InfoCol::Name) = QStringLiteral("Flat ") + QChar(0xD83D);
    EXPECT_EQ(
        storageErrorOf([&] { saveProperties(info, path, TextEncoding::Utf8); }),
        saveFailurePrefix(path) +
            QStringLiteral(
                "Row 1, column \u201cProperty Name\u201d, holds the character U+D83D, which UTF-8, "
                "the encoding the file was read in, cannot hold. Type it another way, then save again. ") +
            kNotChanged);
    EXPECT_EQ(dir.readProperties(), kOldList);
}

} // namespace
} // namespace quillmere
