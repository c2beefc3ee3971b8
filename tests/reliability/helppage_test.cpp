// The help window over odd files in the place of readme.html, of a page that a link
// leads to, and of a picture: it never waits for a writer, never reads without end,
// and says in its one-paragraph note which file it could not show and why.

#include "help/helpfile.h"
#include "help/webview.h"
#include "support/coresupport.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace quillmere {
namespace {

using namespace std::chrono_literals;
using test::finishesWithin;
using test::ProgramDir;

void makeFifo(const QString& path)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
}

void makeLink(const QString& target, const QString& path)
{
    ASSERT_TRUE(QFile::link(target, path));
}

// A socket bound at the path, left behind as a socket file.
void makeSocket(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    ASSERT_LT(static_cast<std::size_t>(name.size()), sizeof(address.sun_path));
    std::copy(name.begin(), name.end(), address.sun_path);
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
}

// A file of that size that takes no room on the disk.
void makeSparse(const QString& path, qint64 size)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(size));
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

struct OddHelpFile {
    const char* name;
    void (*make)(const ProgramDir& dir, const QString& path);
    const char* problem; // %1 is the program directory
};

void PrintTo(const OddHelpFile& c, std::ostream* os)
{
    *os << c.name;
}

const OddHelpFile kOddFiles[] = {
    {"Fifo", [](const ProgramDir&, const QString& path) { makeFifo(path); },
     "It is a named pipe (FIFO), not a file."},
    {"LinkToDevZero",
     [](const ProgramDir&, const QString& path) { makeLink(QStringLiteral("/dev/zero"), path); },
     "It is a device, not a file."},
    {"LinkToAFifo",
     [](const ProgramDir& dir, const QString& path) {
         makeFifo(dir.filePath(QStringLiteral("pipe")));
         makeLink(dir.filePath(QStringLiteral("pipe")), path);
     },
     "It is a named pipe (FIFO), not a file."},
    {"Folder", [](const ProgramDir&, const QString& path) { ASSERT_TRUE(QDir().mkdir(path)); },
     "It is a folder, not a file."},
    {"Socket", [](const ProgramDir&, const QString& path) { makeSocket(path); },
     "It is a socket, not a file."},
    {"DanglingLink",
     [](const ProgramDir& dir, const QString& path) {
         makeLink(dir.filePath(QStringLiteral("gone.html")), path);
     },
     "It is a link to %1/gone.html, which does not exist."},
    {"LinkLoop", [](const ProgramDir&, const QString& path) { makeLink(path, path); },
     "It is a symbolic link that leads round in a loop."},
    {"SeventeenMebibytes", [](const ProgramDir&, const QString& path) { makeSparse(path, qint64(17) << 20); },
     "It is larger than 16 MiB, the most the help window reads."},
    // Twenty tables one in another took the layout half a minute; thousands of
    // levels crashed it.
    {"TwentyNestedTables",
     [](const ProgramDir&, const QString& path) {
         writeFile(path, QByteArray("<table><tr><td>").repeated(20) + "deep" +
                             QByteArray("</td></tr></table>").repeated(20));
     },
     "It holds tables nested 20 deep; the help window shows tables nested at most 8 deep."},
    {"ThreeThousandNestedLevels",
     [](const ProgramDir&, const QString& path) {
         writeFile(path, QByteArray("<div>").repeated(3000) + "deep" + QByteArray("</div>").repeated(3000));
     },
     "It holds elements nested 3000 deep; the help window shows elements nested at most 200 deep."},
    // Pages made to slip past a check that reads tags as plain text: the window's
    // reader takes a quoted "<!--" or "/>" as part of an attribute, reads a page
    // in UTF-16 by its byte order mark, and a blank after "<" or a no-break space
    // after the name changes nothing. Each froze the window for a minute or more.
    {"CommentInAQuotedAttribute",
     [](const ProgramDir&, const QString& path) {
         writeFile(path, "<p title=\"<!--\">Tables</p>" + QByteArray("<table><tr><td>").repeated(22) +
                             "deep" + QByteArray("</td></tr></table>").repeated(22));
     },
     "It holds tables nested 22 deep; the help window shows tables nested at most 8 deep."},
    {"SlashesInQuotedAttributes",
     [](const ProgramDir&, const QString& path) {
         writeFile(path,
                   QByteArray("<table title=\"/>\"><tr title='/>'><td title=\"/>\">").repeated(22) + "deep");
     },
     "It holds tables nested 22 deep; the help window shows tables nested at most 8 deep."},
    {"FiftyThousandNestedLists",
     [](const ProgramDir&, const QString& path) {
         writeFile(path, QByteArray("<ul><li>").repeated(50000) + "deep" +
                             QByteArray("</li></ul>").repeated(50000));
     },
     "It holds elements nested 100000 deep; the help window shows elements nested at most 200 deep."},
    {"FiftyThousandNestedListsWithSlashes",
     [](const ProgramDir&, const QString& path) {
         writeFile(path, QByteArray("<ul title=\"/>\"><li title=\"/>\">").repeated(50000) + "deep");
     },
     "It holds elements nested 100000 deep; the help window shows elements nested at most 200 deep."},
    {"Utf16WithAByteOrderMark",
     [](const ProgramDir&, const QString& path) {
         const QString page = QStringLiteral("<table><tr><td>").repeated(22) + QStringLiteral("deep");
         writeFile(path, QByteArray("\xFF\xFE") +
                             QByteArray(reinterpret_cast<const char*>(page.utf16()), page.size() * 2));
     },
     "It holds tables nested 22 deep; the help window shows tables nested at most 8 deep."},
    {"BlanksInTags",
     [](const ProgramDir&, const QString& path) {
         writeFile(path, QByteArray("< table\xC2\xA0"
                                    "border=\"1\"><tr\xC2\xA0"
                                    "title=x><\ttd>")
                                 .repeated(22) +
                             "deep");
     },
     "It holds tables nested 22 deep; the help window shows tables nested at most 8 deep."},
};

// Where the odd file stands: readme.html itself, or a page that readme.html links to.
enum class Place { Readme, LinkedPage };

class OddHelpPageTest : public ::testing::TestWithParam<std::tuple<OddHelpFile, Place>> {
protected:
    OddHelpFile odd() const { return std::get<0>(GetParam()); }
    Place place() const { return std::get<1>(GetParam()); }

    // Runs work, which may open the odd file. Should it still run after two seconds,
    // a writer opens a FIFO (which lets a blocked open return) and the test fails; a
    // window that keeps reading a device would fill the memory, so the program ends.
    void withinTwoSeconds(const QString& path, const std::function<void()>& work)
    {
        const bool finished = finishesWithin(2s, work, [path] {
            const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                ::close(fd);
                return;
            }
            std::fprintf(stderr, "the help window is still reading %s\n",
                         QFile::encodeName(path).constData());
            std::_Exit(1);
        });
        EXPECT_TRUE(finished) << "the help window waited on " << path.toStdString();
    }

    ProgramDir dir;
};

TEST_P(OddHelpPageTest, TheWindowSaysWhichFileAndWhyAtOnce)
{
    const QString name =
        place() == Place::Readme ? QStringLiteral("readme.html") : QStringLiteral("page2.html");
    const QString path = dir.filePath(name);
    if (place() == Place::LinkedPage)
        dir.write(QStringLiteral("readme.html"), "<p>First page.</p><p><a href=\"page2.html\">Next</a></p>");
    odd().make(dir, path);
    WebView view(dir.path());
    auto& browser = *view.findChild<QTextBrowser*>(QStringLiteral("WebBrowser1"));

    withinTwoSeconds(path, [&] {
        view.showHelp();
        if (place() == Place::LinkedPage) {
            ASSERT_TRUE(browser.toPlainText().contains(QStringLiteral("First page.")));
            browser.setSource(QUrl(QStringLiteral("page2.html")));
        }
    });

    const QString problem = QString::fromUtf8(odd().problem).arg(dir.path());
    EXPECT_EQ(
        browser.toPlainText(),
        QStringLiteral("The help page %1 cannot be shown: %2").arg(QDir::toNativeSeparators(path), problem));
    EXPECT_EQ(browser.document()->blockCount(), 1);
    EXPECT_TRUE(view.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Kinds, OddHelpPageTest,
                         ::testing::Combine(::testing::ValuesIn(kOddFiles),
                                            ::testing::Values(Place::Readme, Place::LinkedPage)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Place::Readme ? "AsReadme" : "AsLinkedPage");
                         });

class OddHelpPictureTest : public ::testing::TestWithParam<OddHelpFile> {};

TEST_P(OddHelpPictureTest, ThePageShowsWithoutThePicture)
{
    ProgramDir dir;
    dir.write(QStringLiteral("readme.html"), "<p>Before.</p><p><img src=\"picture.png\"></p><p>After.</p>");
    const QString path = dir.filePath(QStringLiteral("picture.png"));
    GetParam().make(dir, path);
    WebView view(dir.path());
    auto& browser = *view.findChild<QTextBrowser*>(QStringLiteral("WebBrowser1"));

    const bool finished = finishesWithin(
        2s,
        [&] {
            view.showHelp();
            // Pictures are read when the page is laid out and drawn.
            browser.document()->adjustSize();
            browser.grab();
        },
        [path] {
            const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
            else
                std::_Exit(1);
        });

    EXPECT_TRUE(finished) << "the help window waited on " << path.toStdString();
    EXPECT_TRUE(browser.toPlainText().contains(QStringLiteral("Before.")));
    EXPECT_TRUE(browser.toPlainText().contains(QStringLiteral("After.")));
}

INSTANTIATE_TEST_SUITE_P(Kinds, OddHelpPictureTest,
                         ::testing::Values(kOddFiles[0], kOddFiles[1], kOddFiles[7]),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HelpPageLink, ALinkToAnOrdinaryFileElsewhereIsShown)
{
    ProgramDir dir;
    ProgramDir elsewhere;
    elsewhere.write(QStringLiteral("help.html"), "<p>The help, kept elsewhere.</p>");
    ASSERT_TRUE(QFile::link(elsewhere.filePath(QStringLiteral("help.html")),
                            dir.filePath(QStringLiteral("readme.html"))));
    WebView view(dir.path());

    view.showHelp();

    EXPECT_EQ(view.findChild<QTextBrowser*>(QStringLiteral("WebBrowser1"))->toPlainText(),
              QStringLiteral("The help, kept elsewhere."));
}

// The reader's limit, one byte either side.
TEST(ReadHelpFile, ReadsUpToTheLimitAndRefusesOneByteMore)
{
    ProgramDir dir;
    dir.write(QStringLiteral("empty.html"), {});
    dir.write(QStringLiteral("full.html"), QByteArray(100, 'x'));
    dir.write(QStringLiteral("over.html"), QByteArray(101, 'x'));

    const HelpFile empty = readHelpFile(dir.filePath(QStringLiteral("empty.html")), 100);
    EXPECT_TRUE(empty.ok());
    EXPECT_EQ(empty.bytes, QByteArray());

    const HelpFile full = readHelpFile(dir.filePath(QStringLiteral("full.html")), 100);
    EXPECT_TRUE(full.ok()) << full.problem.toStdString();
    EXPECT_EQ(full.bytes, QByteArray(100, 'x'));

    const HelpFile over = readHelpFile(dir.filePath(QStringLiteral("over.html")), 100);
    EXPECT_FALSE(over.ok());
    EXPECT_TRUE(over.bytes.isEmpty());
    EXPECT_EQ(over.problem, QStringLiteral("It is larger than 100 bytes, the most the help window reads."));
}

} // namespace
} // namespace quillmere
