// Reading the property list from properties.txt and writing it back.

#include "propertylist.h"

#include "common/error.h"
#include "storage/propertiesfile.h"
#include "support/coresupport.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using test::ProgramDir;

// N counts the literal's closing NUL, so N - 1 is the length of the text: "A\0B\t1\0\r\n" has N =
// 9 and gives 8 bytes. Taking the length from a plain char pointer would stop at the first NUL and
// leave just "A".
template <std::size_t N> QByteArray bytes(const char (&text)[N])
{
    return QByteArray(text, N - 1); // keeps NUL bytes inside the literal
}

// One properties file: what start-up shows of it and what Save makes of that.
struct FileCase {
    // The lambda at the end of the instantiation turns this into the test's name, so it must be
    // unique within the table and hold only letters, digits and underscores, which is what
    // GoogleTest accepts.
    const char* name;
    QByteArray file;
    QStringList rows; // columns 1 to 5 of each row, joined by tabs
    // Differs from file where loading or saving normalises: each saved row has exactly four tabs
    // and ends in CR LF, and rows with an empty name are gone.
    QByteArray saved;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of FileCase. The bytes go through escapedBytes because the cases hold tabs, line ends and NULs.
void PrintTo(const FileCase& c, std::ostream* os)
{
    *os << c.name << ": " << escapedBytes(c.file);
}

class PropertiesFileCase : public ::testing::TestWithParam<FileCase> {};

// Runs a full cycle for each case: write the raw bytes, load them, compare the rows, save with the
// encoding that loading found, compare the bytes on disk, then load once more. The second load
// checks that the saved form is itself readable and loses nothing but the nameless rows.
TEST_P(PropertiesFileCase, LoadsRowsAndSavesThemBackByteForByte)
{
    const FileCase& c = GetParam();
    const ProgramDir dir;
    dir.writeProperties(c.file);
    const QString path = propertiesFilePath(dir.path());

    const LoadResult loaded = loadProperties(path);
    // Rows with an empty name count here as well: a lone CR LF is one line, a file of zero length
    // has none.
    EXPECT_EQ(loaded.lineCount(), c.rows.size());
    EXPECT_EQ(propertyRows(loaded.properties), c.rows);

    // The encoding found by the load is handed back to the save; a fixed one here could change the
    // bytes of text that is not plain ASCII.
    saveProperties(loaded.properties, path, loaded.encoding);
    EXPECT_EQ(dir.readProperties(), c.saved);
    EXPECT_EQ(strayFiles(dir.path()), QStringList());

    // The next start shows every row that had a name, in the same order.
    QStringList named;
    for (const QString& row : c.rows) {
        // The five fields are joined by tabs, so a row starts with a tab exactly when its name is
        // empty. "\t2\t3\t4\t5" is left out, while "   \t9\t\t\t" stays, because a name of blanks
        // is still a name.
        if (!row.startsWith(u'\t'))
            named << row;
    }
    EXPECT_EQ(propertyRows(loadProperties(path).properties), named);
}

// Five empty fields joined by four tabs, which is how an empty line shows.
const QString kEmptyRow = QStringLiteral("\t\t\t\t");

// The cases fix where a line ends: at CR LF or at a lone CR, but not at a lone LF. So "A\r\r\nB"
// is three lines: the first CR ends "A", the CR LF ends an empty line, and "B" runs to the end of
// the file. The empty one is dropped on saving, leaving two. A line end at the very end of the
// file opens no further row.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, PropertiesFileCase,
    ::testing::Values(
        FileCase{"ZeroLength", "", {}, ""}, FileCase{"OnlyCrLf", "\r\n", {kEmptyRow}, ""},
        FileCase{"ThreeLines",
                 "Harbour View Flat\t185000\t4.2\t25\t997.04\r\n"
                 "Mill Lane Cottage\t240000\t3.85\t20\t1,435.45\r\n"
                 "Station Road Shop\t320000\t5.1\t15\t2,547.24\r\n",
                 {"Harbour View Flat\t185000\t4.2\t25\t997.04",
                  "Mill Lane Cottage\t240000\t3.85\t20\t1,435.45",
                  "Station Road Shop\t320000\t5.1\t15\t2,547.24"},
                 "Harbour View Flat\t185000\t4.2\t25\t997.04\r\n"
                 "Mill Lane Cottage\t240000\t3.85\t20\t1,435.45\r\n"
                 "Station Road Shop\t320000\t5.1\t15\t2,547.24\r\n"},
        FileCase{"LastLineWithoutLineEnd",
                 "A\t1\t2\t3\t4\r\nB\t5\t6\t7\t8",
                 {"A\t1\t2\t3\t4", "B\t5\t6\t7\t8"},
                 "A\t1\t2\t3\t4\r\nB\t5\t6\t7\t8\r\n"},
        FileCase{"LoneCrEndsALine", "A\rB\r", {"A\t\t\t\t", "B\t\t\t\t"}, "A\t\t\t\t\r\nB\t\t\t\t\r\n"},
        FileCase{"LoneCrBeforeCrLf",
                 "A\r\r\nB",
                 {"A\t\t\t\t", kEmptyRow, "B\t\t\t\t"},
                 "A\t\t\t\t\r\nB\t\t\t\t\r\n"},
        FileCase{"LoneLfStaysInTheText",
                 "A\nB\t1\n\r\nC\n",
                 {"A\nB\t1\n\t\t\t", "C\n\t\t\t\t"},
                 "A\nB\t1\n\t\t\t\r\nC\n\t\t\t\t\r\n"},
        FileCase{
            "TwoFieldsSavedWithFourTabs", "Flat\t1000\r\n", {"Flat\t1000\t\t\t"}, "Flat\t1000\t\t\t\r\n"},
        FileCase{"SevenFieldsSavedAsFive", "a\tb\tc\td\te\tf\tg\r\n", {"a\tb\tc\td\te"}, "a\tb\tc\td\te\r\n"},
        FileCase{"BlanksSurvive",
                 "  Flat  \t 1000 \t\t \t5 \r\n   \t9\r\n",
                 {"  Flat  \t 1000 \t\t \t5 ", "   \t9\t\t\t"},
                 "  Flat  \t 1000 \t\t \t5 \r\n   \t9\t\t\t\r\n"},
        FileCase{"EmptyNameRowSkipped",
                 "A\t1\r\n\t2\t3\t4\t5\r\nC\t6\r\n",
                 {"A\t1\t\t\t", "\t2\t3\t4\t5", "C\t6\t\t\t"},
                 "A\t1\t\t\t\r\nC\t6\t\t\t\r\n"},
        FileCase{
            "AllNamesEmptyLeaveZeroLength", "\t1\r\n\t2\r\n\r\n", {"\t1\t\t\t", "\t2\t\t\t", kEmptyRow}, ""},
        FileCase{"NulBytesKept",
                 bytes("A\0B\t1\0\r\n"),
                 {QString::fromUtf8(bytes("A\0B\t1\0\t\t\t"))},
                 bytes("A\0B\t1\0\t\t\t\r\n")}),
    [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

// A file in one encoding, how its names show, and the bytes Save writes after the
// name of row 2 was changed to "Zoë Lodge".
struct EncodingCase {
    const char* name;
    QByteArray file;
    // What loading must find from the bytes alone; the test passes no hint to loadProperties.
    TextEncoding encoding;
    QStringList names;
    QByteArray saved;
};

// A text as UTF-16 with its byte order mark, little- or big-endian.
QByteArray utf16(const QString& text, bool littleEndian)
{
    // Without the WriteBom flag the encoder writes no byte order mark, which is why the next line
    // puts one in front.
    QStringEncoder encoder(littleEndian ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    // encode() returns a deferred result, and the conversion to QByteArray is what runs the
    // encoder. The mark's bytes are FF FE for little-endian and FE FF for big-endian.
    return QByteArray(littleEndian ? "\xFF\xFE" : "\xFE\xFF") + QByteArray(encoder.encode(text));
}

// Without this overload GoogleTest would describe a failing case by dumping the raw bytes of the
// struct.
void PrintTo(const EncodingCase& c, std::ostream* os)
{
    *os << c.name;
}

class PropertiesEncoding : public ::testing::TestWithParam<EncodingCase> {};

// Loads the file, checks the encoding found and the decoded names, changes one name and saves. As
// only the name of the second row is touched, any other difference in the saved bytes means that
// decoding and encoding are not exact inverses.
TEST_P(PropertiesEncoding, ShowsAccentedNamesAndWritesUneditedFieldsBackByteForByte)
{
    const EncodingCase& c = GetParam();
    const ProgramDir dir;
    dir.writeProperties(c.file);
    const QString path = propertiesFilePath(dir.path());
    LoadResult loaded = loadProperties(path);
    EXPECT_EQ(loaded.encoding, c.encoding);
    QStringList names;
    for (const PropertyRow& row : loaded.properties)
        names << row.name();
    EXPECT_EQ(names, c.names);

    // An assertion that ends the test, since the next line indexes the second row.
    ASSERT_GE(loaded.properties.size(), 2);
    // The ë shows which encoding Save used: it is C3 AB in UTF-8 and the single byte EB in
    // Windows-1252.
    loaded.properties[1].field(InfoCol::Name) = QStringLiteral("Zoë Lodge");
    saveProperties(loaded.properties, path, loaded.encoding);
    EXPECT_EQ(dir.readProperties(), c.saved);
}

// Some literals are split because a hex escape takes in every hex digit after it: "\x9F" followed
// directly by "e 9" would be read as \x9Fe. Only a mark at the very start of the file is stripped;
// the same three bytes at the start of a later line stay in the name as U+FEFF, and a name of just
// that character does not count as empty. In Windows-1252 the bytes 81, 8D, 8F, 90 and 9D have no
// character assigned, so they must show as the code points of the same number and come back as the
// same bytes.
INSTANTIATE_TEST_SUITE_P(
    Files, PropertiesEncoding,
    ::testing::Values(
        EncodingCase{
            "Utf8",
            "Caf\xC3\xA9 du Port\t185000\t4.2\t25\t997,06 \xE2\x82\xAC\r\n"
            "M\xC3\xBC"
            "hle\t240000\t3.85\t20\t1\xC2\xA0"
            "435,38\r\n"
            "\xEF\xBB\xBF"
            "Stra\xC3\x9F"
            "e 9\t1\t2\t3\t4\r\n",
            TextEncoding::Utf8,
            {QStringLiteral("Café du Port"), QStringLiteral("Mühle"), QStringLiteral("\uFEFFStraße 9")},
            "Caf\xC3\xA9 du Port\t185000\t4.2\t25\t997,06 \xE2\x82\xAC\r\n"
            "Zo\xC3\xAB Lodge\t240000\t3.85\t20\t1\xC2\xA0"
            "435,38\r\n"
            "\xEF\xBB\xBF"
            "Stra\xC3\x9F"
            "e 9\t1\t2\t3\t4\r\n"},
        EncodingCase{"Utf8WithByteOrderMark",
                     "\xEF\xBB\xBF"
                     "Caf\xC3\xA9\t1\t2\t3\t4\r\n"
                     "M\xC3\xBC"
                     "hle\t5\t6\t7\t8\r\n"
                     "\xEF\xBB\xBF\t9\r\n",
                     TextEncoding::Utf8Bom,
                     {QStringLiteral("Café"), QStringLiteral("Mühle"), QStringLiteral("\uFEFF")},
                     "\xEF\xBB\xBF"
                     "Caf\xC3\xA9\t1\t2\t3\t4\r\n"
                     "Zo\xC3\xAB Lodge\t5\t6\t7\t8\r\n"
                     "\xEF\xBB\xBF\t9\t\t\t\r\n"},
        EncodingCase{"Windows1252",
                     "Caf\xE9 du Port\t185000\t4.2\t25\t997,06 \x80\r\n"
                     "M\xFChle\t240000\t3.85\t20\t1\xA0"
                     "435,38\r\n"
                     "\x93Stra\xDF"
                     "e\x94 \x81\x8D\x8F\x90\x9D\t1\t2\t3\t4\r\n",
                     TextEncoding::Windows1252,
                     {QStringLiteral("Café du Port"), QStringLiteral("Mühle"),
                      QStringLiteral("\u201CStraße\u201D \u0081\u008D\u008F\u0090\u009D")},
                     "Caf\xE9 du Port\t185000\t4.2\t25\t997,06 \x80\r\n"
                     "Zo\xEB Lodge\t240000\t3.85\t20\t1\xA0"
                     "435,38\r\n"
                     "\x93Stra\xDF"
                     "e\x94 \x81\x8D\x8F\x90\x9D\t1\t2\t3\t4\r\n"},
        // One stray byte makes the whole file Windows-1252, its UTF-8-looking pairs included.
        EncodingCase{"InvalidUtf8IsWindows1252",
                     "Caf\xC3\xA9\t1\t2\t3\t4\r\n"
                     "M\xFChle\t5\t6\t7\t8\r\n",
                     TextEncoding::Windows1252,
                     {QStringLiteral("CafÃ©"), QStringLiteral("Mühle")},
                     "Caf\xC3\xA9\t1\t2\t3\t4\r\n"
                     "Zo\xEB Lodge\t5\t6\t7\t8\r\n"},
        // A UTF-16 file (as Windows' Notepad writes "Unicode") is read and written as UTF-16.
        EncodingCase{"Utf16LittleEndian",
                     utf16(QStringLiteral("Café\t1\t2\t3\t4\r\nMühle\t5\t6\t7\t8\r\n"), true),
                     TextEncoding::Utf16Le,
                     {QStringLiteral("Café"), QStringLiteral("Mühle")},
                     utf16(QStringLiteral("Café\t1\t2\t3\t4\r\nZoë Lodge\t5\t6\t7\t8\r\n"), true)},
        EncodingCase{"Utf16BigEndian",
                     utf16(QStringLiteral("Café\t1\t2\t3\t4\r\nMühle\t5\t6\t7\t8\r\n"), false),
                     TextEncoding::Utf16Be,
                     {QStringLiteral("Café"), QStringLiteral("Mühle")},
                     utf16(QStringLiteral("Café\t1\t2\t3\t4\r\nZoë Lodge\t5\t6\t7\t8\r\n"), false)}),
    [](const ::testing::TestParamInfo<EncodingCase>& info) { return std::string(info.param.name); });

// A list kept in an encoding, the bytes Save writes for it and the encoding it is
// kept in after that Save; the next start must read those bytes in that encoding
// and show every row as it was saved.
struct SavedEncodingCase {
    const char* name;
    // Given to saveProperties as the encoding to use; the cases show that Save may move to another
    // one when the bytes would be misread.
    TextEncoding kept;
    QStringList rows; // the five fields of each row, joined by tabs
    QByteArray saved;
    TextEncoding after;  // the encoding the list is kept in after Save
    // Differs from after only for the all-ASCII list: it stays Windows-1252 in memory, but its
    // bytes hold nothing to tell that from UTF-8, so the next start reports UTF-8.
    TextEncoding readAs; // the encoding the next start finds in the bytes
};

void PrintTo(const SavedEncodingCase& c, std::ostream* os)
{
    *os << c.name;
}

class SavedEncoding : public ::testing::TestWithParam<SavedEncodingCase> {};

// Starts from a list in memory rather than from a file, so it can pair any text with any encoding,
// also pairs that loading would not produce. It checks what Save returns, what is on disk and what
// a new load makes of it.
TEST_P(SavedEncoding, NextStartReadsBackWhatWasSaved)
{
    const SavedEncodingCase& c = GetParam();
    PropertyList properties;
    for (const QString& row : c.rows)
        properties.push_back(property(row));
    const ProgramDir dir;
    const QString path = propertiesFilePath(dir.path());

    // The result carries both the bytes written and the encoding from then on. The bytes are
    // compared here and again as read from the disk, so a result that disagrees with the file is
    // caught.
    const EncodedList written = saveProperties(properties, path, c.kept);
    EXPECT_EQ(written.bytes, c.saved);
    EXPECT_EQ(written.encoding, c.after);
    EXPECT_EQ(dir.readProperties(), c.saved);

    const LoadResult reread = loadProperties(path);
    EXPECT_EQ(reread.encoding, c.readAs);
    // Compared with all the rows, without the filter used in the first test, because each row in
    // this table has a name and none is dropped.
    EXPECT_EQ(propertyRows(reread.properties), c.rows);
}

// The first and third cases hold the same name, whose two characters are the bytes C3 A9 in
// Windows-1252. Beside "Mühle" they can stay, as the byte FC is never valid in UTF-8 and makes the
// whole file Windows-1252. Alone they would come back as "é", so Save moves to UTF-8 and writes
// four bytes, C3 83 C2 A9. Where the first name begins with U+FEFF, EF BB BF is written twice: the
// first is stripped as the mark, the second is the name's own character.
INSTANTIATE_TEST_SUITE_P(
    Lists, SavedEncoding,
    ::testing::Values(
        // Windows-1252 keeps its bytes wherever they cannot be taken for UTF-8, or
        // are plain ASCII, which reads the same in either.
        SavedEncodingCase{
            "Windows1252NotValidUtf8",
            TextEncoding::Windows1252,
            {QStringLiteral("Caf\u00c3\u00a9\t1\t2\t3\t4"), QStringLiteral("M\u00fchle\t5\t6\t7\t8")},
            "Caf\xC3\xA9\t1\t2\t3\t4\r\nM\xFChle\t5\t6\t7\t8\r\n",
            TextEncoding::Windows1252,
            TextEncoding::Windows1252},
        SavedEncodingCase{"Windows1252AllAscii",
                          TextEncoding::Windows1252,
                          {QStringLiteral("Mill Lane\t5\t6\t7\t8")},
                          "Mill Lane\t5\t6\t7\t8\r\n",
                          TextEncoding::Windows1252,
                          TextEncoding::Utf8},
        // Bytes C3 A9 would be read as one UTF-8 character, "é".
        SavedEncodingCase{"Windows1252ThatWouldReadAsUtf8",
                          TextEncoding::Windows1252,
                          {QStringLiteral("Caf\u00c3\u00a9\t1\t2\t3\t4")},
                          "Caf\xC3\x83\xC2\xA9\t1\t2\t3\t4\r\n",
                          TextEncoding::Utf8,
                          TextEncoding::Utf8},
        // Bytes EF BB BF would be read as a byte order mark and the rest as UTF-8.
        SavedEncodingCase{"Windows1252ThatWouldReadAsAByteOrderMark",
                          TextEncoding::Windows1252,
                          {QStringLiteral("\u00ef\u00bb\u00bfHarbour\t1\t2\t3\t4")},
                          "\xC3\xAF\xC2\xBB\xC2\xBFHarbour\t1\t2\t3\t4\r\n",
                          TextEncoding::Utf8,
                          TextEncoding::Utf8},
        // U+FEFF first in the file would be taken for a byte order mark and stripped.
        SavedEncodingCase{"Utf8FirstNameBeginsWithUFeff",
                          TextEncoding::Utf8,
                          {QStringLiteral("\ufeffMill\t1\t2\t3\t4"), QStringLiteral("Caf\u00e9\t5\t6\t7\t8")},
                          "\xEF\xBB\xBF\xEF\xBB\xBFMill\t1\t2\t3\t4\r\nCaf\xC3\xA9\t5\t6\t7\t8\r\n",
                          TextEncoding::Utf8Bom,
                          TextEncoding::Utf8Bom},
        SavedEncodingCase{"SystemEncodingFirstNameBeginsWithUFeff",
                          TextEncoding::Locale,
                          {QStringLiteral("\ufeffMill\t1\t2\t3\t4")},
                          "\xEF\xBB\xBF\xEF\xBB\xBFMill\t1\t2\t3\t4\r\n",
                          TextEncoding::Utf8Bom,
                          TextEncoding::Utf8Bom},
        SavedEncodingCase{"Utf8LaterNameBeginsWithUFeff",
                          TextEncoding::Utf8,
                          {QStringLiteral("Harbour\t1\t2\t3\t4"), QStringLiteral("\ufeffMill\t5\t6\t7\t8")},
                          "Harbour\t1\t2\t3\t4\r\n\xEF\xBB\xBFMill\t5\t6\t7\t8\r\n",
                          TextEncoding::Utf8,
                          TextEncoding::Utf8},
        SavedEncodingCase{"Utf8WithByteOrderMarkFirstNameBeginsWithUFeff",
                          TextEncoding::Utf8Bom,
                          {QStringLiteral("\ufeffMill\t1\t2\t3\t4")},
                          "\xEF\xBB\xBF\xEF\xBB\xBFMill\t1\t2\t3\t4\r\n",
                          TextEncoding::Utf8Bom,
                          TextEncoding::Utf8Bom}),
    [](const ::testing::TestParamInfo<SavedEncodingCase>& info) { return std::string(info.param.name); });

// Puts every byte value but tab, LF and CR into one name and checks that each becomes one
// character and returns as the same byte.
TEST(PropertiesEncoding, EveryByteOfALegacyFileRoundTrips)
{
    QByteArray file;
    // The counter is an int because a char could not reach 256 and the loop would not end.
    for (int b = 0; b < 256; ++b) {
        // A tab would end the name and a CR the line; with LF left out too, 256 - 3 = 253 bytes
        // remain.
        if (b != '\t' && b != '\n' && b != '\r')
            file += char(b);
    }
    // A complete row with four tabs and CR LF, so saving has nothing to normalise and the file can
    // be compared whole.
    file += "\t1\t2\t3\t4\r\n";
    const ProgramDir dir;
    dir.writeProperties(file);
    const QString path = propertiesFilePath(dir.path());
    const LoadResult loaded = loadProperties(path);
    // The checks below count one character per byte, which holds only in a single-byte encoding.
    // The byte 80 right after 7F is not valid UTF-8, so the file cannot be taken for that.
    ASSERT_EQ(loaded.encoding, TextEncoding::Windows1252);
    ASSERT_EQ(loaded.lineCount(), 1);
    EXPECT_EQ(loaded.properties[0].name().size(), 253);
    // Bytes 09, 0A and 0D are not in the name, so byte 80 stands at index 7D.
    EXPECT_EQ(loaded.properties[0].name().at(0x7D), QChar(0x20AC));
    saveProperties(loaded.properties, path, loaded.encoding);
    EXPECT_EQ(dir.readProperties(), file);
}

// Saves with TextEncoding::Locale and no load before it. The expected é is C3 A9, its UTF-8 form,
// so the test counts on a system encoding of UTF-8.
TEST(PropertiesEncoding, AListNeverReadFromAFileIsWrittenInTheSystemEncoding)
{
    const ProgramDir dir;
    const PropertyList properties{property(QStringLiteral("Café\t1\t2\t3\t4"))};
    saveProperties(properties, propertiesFilePath(dir.path()), TextEncoding::Locale);
    EXPECT_EQ(dir.readProperties(), QByteArray("Caf\xC3\xA9\t1\t2\t3\t4\r\n"));
}

// Gives the file read and write for the owner and read for the group, then checks that a save
// leaves exactly that.
TEST(PropertiesFile, KeepsTheFilesPermissions)
{
    const ProgramDir dir;
    dir.writeProperties("A\r\n");
    const QString path = propertiesFilePath(dir.path());
    const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path, mode));
    // An empty list is enough: the file is still written, and only its permissions matter here.
    saveProperties({}, path, TextEncoding::Utf8);
    // Qt also reports the current user's own rights, in the 0x0700 bits, which were not part of
    // what was set. 0x7077 masks them out and keeps owner, group and others, so the result can
    // equal mode, 0x6040.
    const QFileDevice::Permissions ownerGroupOther(0x7077);
    EXPECT_EQ(QFileInfo(path).permissions() & ownerGroupOther, mode);
}

// A name of 10,485,760 characters must not be cut. The short row B after it shows that the end of
// the long line is found too.
TEST(PropertiesFile, ATenMegabyteLineLoadsAndSavesWhole)
{
    QByteArray file(10 * 1024 * 1024, 'x');
    file += "\t1\t2\t3\t4\r\nB\t5\t6\t7\t8\r\n";
    const ProgramDir dir;
    dir.writeProperties(file);
    const QString path = propertiesFilePath(dir.path());
    const LoadResult loaded = loadProperties(path);
    ASSERT_EQ(loaded.lineCount(), 2);
    EXPECT_EQ(loaded.properties[0].name().size(), 10 * 1024 * 1024);
    saveProperties(loaded.properties, path, loaded.encoding);
    // Compared inside EXPECT_TRUE so that a failure does not print both files, ten megabytes each.
    EXPECT_TRUE(dir.readProperties() == file);
}

// Checks count and content for a long list, with a three-byte euro sign in every line so that
// decoding is exercised throughout.
TEST(PropertiesFile, AHundredThousandLinesRoundTrip)
{
    QByteArray file;
    for (int i = 1; i <= 100000; ++i)
        file += "Property number " + QByteArray::number(i) + "\t185000\t4.25\t25\t1,002.21 \xE2\x82\xAC\r\n";
    // Guards the size of the input itself: each line has 46 bytes besides its number, and the
    // numbers 1 to 100000 take 488,895 digits, 5,088,895 bytes in all.
    ASSERT_GT(file.size(), 5'000'000);
    const ProgramDir dir;
    dir.writeProperties(file);
    const QString path = propertiesFilePath(dir.path());

    const LoadResult loaded = loadProperties(path);
    saveProperties(loaded.properties, path, loaded.encoding);

    EXPECT_EQ(loaded.lineCount(), 100000);
    EXPECT_TRUE(dir.readProperties() == file);
}

} // namespace
} // namespace quillmere
