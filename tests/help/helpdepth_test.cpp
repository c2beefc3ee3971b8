// How deep the help window's reader nests a page, found before the page is shown:
// never less than the depth QTextDocument lays out (so no page freezes the window),
// and a page that leaves out end tags HTML lets it leave out is not taken for a
// deep one.

#include "help/helpfile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <gtest/gtest.h>

#include <ctime>

#include <random>

namespace quillmere {
namespace {

// How deep the document nests its tables.
int tableDepth(QTextFrame* frame)
{
    int deepest = 0;
    for (QTextFrame* child : frame->childFrames())
        deepest = std::max(deepest, tableDepth(child) + (qobject_cast<QTextTable*>(child) ? 1 : 0));
    return deepest;
}

int laidOutTableDepth(const QByteArray& html)
{
    QTextDocument document;
    document.setHtml(QString::fromUtf8(html));
    return tableDepth(document.rootFrame());
}

struct DepthCase {
    const char* name;
    QByteArray html;
    int elements;
    int tables;
};

void PrintTo(const DepthCase& c, std::ostream* os)
{
    *os << c.name;
}

class HelpPageDepthTest : public ::testing::TestWithParam<DepthCase> {};

TEST_P(HelpPageDepthTest, ReadsTheTagsAsTheWindowsReaderDoes)
{
    const HelpPageDepth depth = helpPageDepth(GetParam().html);
    EXPECT_EQ(depth.elements, GetParam().elements);
    EXPECT_EQ(depth.tables, GetParam().tables);
    EXPECT_GE(depth.tables, laidOutTableDepth(GetParam().html));
}

INSTANTIATE_TEST_SUITE_P(
    Pages, HelpPageDepthTest,
    ::testing::Values(
        DepthCase{"Nested", "<div><p><b>x</b></p></div>", 3, 0},
        DepthCase{"TwoTables", "<table><tr><td><table><tr><td>x</td></tr></table></td></tr></table>", 6, 2},
        // Three hundred list items, paragraphs and cells without their end tags
        // stand beside each other, as the reader lays them out.
        DepthCase{"ListItemsWithoutEndTags", "<ul>" + QByteArray("<li>item").repeated(300) + "</ul>", 2, 0},
        DepthCase{"ParagraphsWithoutEndTags", QByteArray("<p>text <b>bold ").repeated(300), 2, 0},
        DepthCase{"CellsWithoutEndTags", "<table><tr>" + QByteArray("<td>cell").repeated(300) + "</table>", 3,
                  1},
        DepthCase{"RowsWithoutEndTags", "<table>" + QByteArray("<tr><td>cell").repeated(300) + "</table>", 3,
                  1},
        DepthCase{"DefinitionsWithoutEndTags", "<dl>" + QByteArray("<dt>term<dd>meaning").repeated(300), 2,
                  0},
        // A list in a list item nests; a list item in a paragraph in a list item
        // nests too (the reader closes a list item only directly in another).
        DepthCase{"NestedLists", QByteArray("<ul><li>").repeated(30), 60, 0},
        DepthCase{"ListItemInAParagraph", "<ul><li><p>a<li><p>b</ul>", 5, 0},
        // A paragraph in a division in a paragraph does not close the outer one.
        DepthCase{"ParagraphPastABlock", "<p><div><p>x", 3, 0},
        // Comments as the reader ends them: at the first "-->" after "<!--".
        DepthCase{"Comment", "<!-- <table><tr><td> -->x", 0, 0},
        DepthCase{"UnendedComment", "<!-- <table><tr><td>", 0, 0},
        DepthCase{"CommentOfThreeDashes", "<!---><table><tr><td>x", 0, 0},
        DepthCase{"Declaration", "<!DOCTYPE html><div>x</div>", 1, 0},
        // Quoted values hold anything; a "/" outside them closes the tag at once.
        DepthCase{"QuotedComment", "<p title=\"<!--\"><table><tr><td>x", 4, 1},
        DepthCase{"QuotedSlash", "<div title=\"/>\"><div title='/>'>x", 2, 0},
        DepthCase{"SelfClosed", "<div/><div />x", 0, 0},
        DepthCase{"UnendedQuote", "<p title=\"<table><tr><td>", 1, 0},
        DepthCase{"QuoteNotAfterEquals", "<p a\"b=c><table><tr><td>x", 4, 1},
        // A "<" inside a tag ends nothing; the rest up to ">" is passed over.
        DepthCase{"AngleInATag", "<p <table>x", 1, 0},
        DepthCase{"EndTagWithJunk", "<div></div <table>><table><tr><td>x", 3, 1},
        // A row or cell outside any table is put in a table of its own.
        DepthCase{"CellOutsideATable", "<div><td>x", 4, 1}, DepthCase{"RowOutsideATable", "<tr><td>x", 3, 1},
        // An end tag closes up to the element it names; one naming none is passed over.
        DepthCase{"EndTagClosesInside", "<div><span><b>x</div><i>y", 3, 0},
        DepthCase{"StrayEndTag", "</table></div><div>x", 1, 0},
        DepthCase{"VoidElements", "<br><img src=x><hr><div>x", 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Random pages of the pieces a page could be made of to mislead a reader: the
// depth found is never less than the depth QTextDocument lays out.
TEST(HelpPageDepthTest, NeverLessThanTheLaidOutDepthOfRandomPages)
{
    const std::vector<QByteArray> pieces{"<table>",
                                         "<tr>",
                                         "<td>",
                                         "<th>",
                                         "</td>",
                                         "</tr>",
                                         "</table>",
                                         "<tbody>",
                                         "<caption>",
                                         "<table/>",
                                         "<td title=\"/>\">",
                                         "<p title=\"<!--\">",
                                         "<!--",
                                         "-->",
                                         "<!x>",
                                         "</",
                                         "<",
                                         ">",
                                         "/",
                                         "=",
                                         "\"",
                                         "'",
                                         " ",
                                         "\xC2\xA0",
                                         "<li>",
                                         "<ul>",
                                         "</ul>",
                                         "<dl>",
                                         "<dd>",
                                         "<p>",
                                         "<b>",
                                         "</b>",
                                         "<div>",
                                         "</div>",
                                         "<br>",
                                         "<img src='a>b'>",
                                         "text",
                                         "&lt;",
                                         "<?x?>",
                                         "<![CDATA[",
                                         "]]>",
                                         "<td/>",
                                         "<tr a=b/>"};
    std::mt19937 random(20261219);
    std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(1, 80);
    int failures = 0;
    for (int page = 0; page < 3000; ++page) {
        QByteArray html;
        for (int i = length(random); i > 0; --i)
            html += pieces[piece(random)];
        const int laidOut = laidOutTableDepth(html);
        const int found = helpPageDepth(html).tables;
        if (found < laidOut && ++failures <= 5)
            ADD_FAILURE() << "found tables " << found << " deep, laid out " << laidOut << ": "
                          << html.toStdString();
    }
    EXPECT_EQ(failures, 0);
}

// The largest page the window reads, nested to take long to check: nested
// lists (whose import takes time that grows with the square of their nesting),
// paragraphs after a hundred thousand inline elements, nested elements each with
// quoted slashes, and an unended quote or tag. Each of these 16 MB pages is
// checked in under a second of the processor's time (two allowed; a check that
// took time growing with the square of the page would take hours), counted for
// this thread alone, so that other programs on a busy machine do not count; the
// pages of the odd-page table, of 400 KB and less, take milliseconds. The
// sanitizers' build runs some thirty times slower.
TEST(HelpPageDepthTest, ANestedPageOfAnySizeIsCheckedAtOnce)
{
#if defined(__SANITIZE_ADDRESS__)
    constexpr qint64 kLimitMs = 60000;
#else
    constexpr qint64 kLimitMs = 2000;
#endif
    const qsizetype size = kLargestHelpFile;
    const std::vector<QByteArray> pages{
        "<p><div>" + QByteArray("<b>").repeated(100000) + QByteArray("<p></p>").repeated((size - 300000) / 7),
        QByteArray("<ul><li>").repeated(size / 8),
        QByteArray("<div title=\"/>\">").repeated(size / 16),
        "<p title=\"" + QByteArray("<table><tr><td>").repeated(size / 15),
        QByteArray("<a ").repeated(size / 3),
        QByteArray("<").repeated(size),
    };
    const auto threadMs = [] {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<qint64>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    };
    for (const QByteArray& page : pages) {
        const qint64 started = threadMs();
        const QString problem = helpPageProblem(page);
        EXPECT_LT(threadMs() - started, kLimitMs) << page.left(40).toStdString();
        (void)problem;
    }
}

// The page is imported to count its tables without anything it refers to:
// /dev/zero as a picture or a style sheet would be read without end.
TEST(HelpPageDepthTest, ThePicturesAndStyleSheetsOfAPageAreNotRead)
{
    QElapsedTimer timer;
    timer.start();
    // (The window's reader puts what follows a <link> inside it, unseen: it comes last.)
    const HelpPageDepth depth =
        helpPageDepth("<style>@import url(/dev/zero);</style>"
                      "<table><tr><td><img src=\"/dev/zero\">"
                      "<p style=\"background-image: url(/dev/zero)\">x</p></td></tr></table>"
                      "<link rel=\"stylesheet\" href=\"/dev/zero\">");
    EXPECT_LT(timer.elapsed(), 2000);
    EXPECT_EQ(depth.tables, 1);
}

// The help pages that ship with the program are shown.
TEST(HelpPageDepthTest, TheShippedPagesAreShown)
{
    for (const char* page : {QUILLMERE_DATA "/readme.html", QUILLMERE_DATA "/readme.de.html"}) {
        QFile file(QString::fromUtf8(page));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page;
        EXPECT_EQ(helpPageProblem(file.readAll()), QString()) << page;
    }
}

} // namespace
} // namespace quillmere
