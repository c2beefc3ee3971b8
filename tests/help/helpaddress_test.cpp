/*
 * Checks the steps from the program's directory to the help page that is opened. helpPageAddress
 * joins scheme, directory and page name as plain text, with slashes for backslashes and nothing
 * escaped; helpPageUrl makes a URL of that text, whose local path has to be the directory's own
 * even where its name holds characters special to a URL. helpPageName picks the page for a
 * language by what lies in the directory, and such a name can be handed to helpPageAddress as its
 * second argument. The address and URL tests work on strings alone, the page name test on
 * temporary directories.
 */
#include "help/webview.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace quillmere {
namespace {

struct AddressCase {
    // Becomes part of the test's name, so it has to be unique and made of letters and digits.
    const char* name;
    const char* programDir;
    const char* address;
};

void PrintTo(const AddressCase& c, std::ostream* os)
{
    *os << c.programDir << " -> " << c.address;
}

class HelpPageAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(HelpPageAddress, JoinsSchemeDirectoryAndPageName)
{
    const AddressCase& c = GetParam();
    EXPECT_EQ(helpPageAddress(QString::fromUtf8(c.programDir)).toStdString(), c.address);
}

INSTANTIATE_TEST_SUITE_P(
    Directories, HelpPageAddress,
    ::testing::Values(
        AddressCase{"DriveDirectory", R"(C:\Apps\Loans)", "file://C:/Apps/Loans/readme.html"},
        AddressCase{"SpaceStaysAsItIs", R"(C:\My Apps\Loans)", "file://C:/My Apps/Loans/readme.html"},
        AddressCase{"TrailingBackslashDoublesTheSlash", R"(C:\)", "file://C://readme.html"},
        AddressCase{"NetworkShareGivesFourSlashes", R"(\\server\share\loans)",
                    "file:////server/share/loans/readme.html"},
        AddressCase{"SlashesPassUnchanged", "/opt/loans", "file:///opt/loans/readme.html"},
        AddressCase{"MixedSeparators", R"(C:\Apps/Loans\2024)", "file://C:/Apps/Loans/2024/readme.html"},
        AddressCase{"NothingEscaped", "/opt/Loans #1?100%", "file:///opt/Loans #1?100%/readme.html"}),
    [](const ::testing::TestParamInfo<AddressCase>& info) { return std::string(info.param.name); });

struct UrlCase {
    const char* name;
    const char* programDir;
};

void PrintTo(const UrlCase& c, std::ostream* os)
{
    *os << c.programDir;
}

// The URL of the page must name readme.html inside the directory itself, whatever
// characters the directory's name holds.
class HelpPageUrl : public ::testing::TestWithParam<UrlCase> {};

TEST_P(HelpPageUrl, NamesTheReadmeInsideTheDirectory)
{
    const QString dir = QString::fromUtf8(GetParam().programDir);
    const QUrl url = helpPageUrl(helpPageAddress(dir));

    ASSERT_TRUE(url.isValid()) << url.errorString().toStdString();
    EXPECT_TRUE(url.isLocalFile());
    // A "#" left unescaped would start the fragment and cut the path short: "/opt/loans #1" would
    // come back as "/opt/loans ". A "?" would do the same with the query, hence the two checks
    // that follow.
    EXPECT_EQ(url.toLocalFile().toStdString(), (dir + QStringLiteral("/readme.html")).toStdString());
    EXPECT_FALSE(url.hasFragment());
    EXPECT_FALSE(url.hasQuery());
}

// A directory named "loans%41%20" has to keep that name and not turn into "loansA ". The literal
// with the non-ASCII name is split because the "b" after the break is a hex digit and would be
// read as part of the escape before it.
INSTANTIATE_TEST_SUITE_P(Directories, HelpPageUrl,
                         ::testing::Values(UrlCase{"Plain", "/opt/loans"}, UrlCase{"Space", "/opt/my loans"},
                                           UrlCase{"Hash", "/opt/loans #1"},
                                           UrlCase{"Question", "/opt/loans?"},
                                           UrlCase{"Percent", "/opt/100% loans"},
                                           UrlCase{"PercentBeforeHexDigits", "/opt/loans%41%20"},
                                           UrlCase{"HashQuestionAndPercent", "/tmp/a#b?c%d"},
                                           UrlCase{"OtherPunctuation", "/opt/a&b=c;d+e[1]@x,y'z"},
                                           UrlCase{"NonAscii", "/opt/H\xc3\xa4user/\xc3\x9c"
                                                               "bersicht"}),
                         [](const ::testing::TestParamInfo<UrlCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(HelpPageUrl, AnOrdinaryAddressReadsBackAsItStands)
{
    // toString() shows a space as a space, so both addresses come back unchanged; a "#" in the
    // path would come back as "%23".
    for (const char* dir : {"/opt/loans", "/opt/my loans"}) {
        const QString address = helpPageAddress(QString::fromUtf8(dir));
        EXPECT_EQ(helpPageUrl(address).toString().toStdString(), address.toStdString());
    }
}

} // namespace
} // namespace quillmere

namespace quillmere {
namespace {

// The page Help opens for a language: the language's own where it lies beside
// readme.html, readme.html otherwise.
TEST(HelpPageName, IsTheLanguagesPageWhereThereIsOne)
{
    QTemporaryDir withGerman;
    QTemporaryDir englishOnly;
    for (const QTemporaryDir* dir : {&withGerman, &englishOnly}) {
        // The pages are left empty, since the choice is between names and not contents.
        QFile page(dir->filePath(QStringLiteral("readme.html")));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    }
    QFile german(withGerman.filePath(QStringLiteral("readme.de.html")));
    ASSERT_TRUE(german.open(QIODevice::WriteOnly));
    // A folder of that name is no page.
    ASSERT_TRUE(QDir(englishOnly.path()).mkdir(QStringLiteral("readme.fr.html")));

    struct Case {
        const QTemporaryDir* dir;
        QLocale::Language language;
        const char* page;
    };
    // French falls back to readme.html in both directories: the first has no such page, and in the
    // second the name belongs to a folder.
    for (const Case& c : {Case{&withGerman, QLocale::German, "readme.de.html"},
                          Case{&withGerman, QLocale::English, "readme.html"},
                          Case{&withGerman, QLocale::French, "readme.html"},
                          Case{&englishOnly, QLocale::German, "readme.html"},
                          Case{&englishOnly, QLocale::French, "readme.html"}}) {
        EXPECT_EQ(helpPageName(c.dir->path(), c.language).toStdString(), c.page)
            << QLocale::languageToString(c.language).toStdString();
    }
    // The page name given here takes the place of readme.html, which the calls with a directory
    // alone end in.
    EXPECT_EQ(helpPageAddress(QStringLiteral("/opt/loans"), QStringLiteral("readme.de.html")).toStdString(),
              "file:///opt/loans/readme.de.html");
}

} // namespace
} // namespace quillmere
