#include "help/helpfile.h"

#include "common/filedescriptor.h"
#include "help/texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QStringDecoder>
#include <QStringView>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <QVariant>

#include <algorithm>
#include <cerrno>
#include <initializer_list>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillmere {

namespace {

// The system's reason as a sentence of its own.
QString systemReason(int error)
{
    QString text = qt_error_string(error).trimmed();
    if (text.isEmpty()) {
        return help::tr("The system gave no reason.");
    }
    text[0] = text[0].toUpper();
    if (!text.endsWith(u'.')) {
        text += u'.';
    }
    return text;
}

// Why a file of this kind is not read, or nothing for an ordinary file.
QString kindProblem(mode_t mode)
{
    if (S_ISREG(mode)) {
        return {};
    }
    if (S_ISDIR(mode)) {
        return help::tr("It is a folder, not a file.");
    }
    if (S_ISFIFO(mode)) {
        return help::tr("It is a named pipe (FIFO), not a file.");
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return help::tr("It is a device, not a file.");
    }
    if (S_ISSOCK(mode)) {
        return help::tr("It is a socket, not a file.");
    }
    return help::tr("It is not an ordinary file.");
}

QString sizeProblem(qint64 maxBytes)
{
    return help::tr("It is larger than %1, the most the help window reads.")
        .arg(QLocale().formattedDataSize(maxBytes, 0, QLocale::DataSizeIecFormat));
}

// Why a name leads to nothing: no such file, a dangling link or a loop of links.
QString missingProblem(const QString& path, int error)
{
    if (error == ELOOP) {
        return help::tr("It is a symbolic link that leads round in a loop.");
    }
    if (error != ENOENT) {
        return systemReason(error);
    }
    const QFileInfo file(path);
    if (file.isSymLink()) {
        return help::tr("It is a link to %1, which does not exist.")
            .arg(QDir::toNativeSeparators(file.symLinkTarget()));
    }
    return help::tr("It does not exist.");
}

} // namespace

HelpFile readHelpFile(const QString& path, qint64 maxBytes)
{
    const QByteArray name = QFile::encodeName(path);
    // What the name leads to is settled before it is opened: opening a named pipe
    // would wait for a writer, and a device such as /dev/zero never ends.
    struct stat status {};
    if (::stat(name.constData(), &status) != 0) {
        return {{}, missingProblem(path, errno)};
    }
    if (QString problem = kindProblem(status.st_mode); !problem.isEmpty()) {
        return {{}, problem};
    }
    if (status.st_size > maxBytes) {
        return {{}, sizeProblem(maxBytes)};
    }

    // Without blocking, should the name have been swapped for a pipe meanwhile; what
    // was opened is checked again, and read no further than the limit.
    const FileDescriptor fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        return {{}, errno == ENOENT || errno == ELOOP ? missingProblem(path, errno) : systemReason(errno)};
    }
    if (::fstat(fd.get(), &status) != 0) {
        return {{}, systemReason(errno)};
    }
    if (QString problem = kindProblem(status.st_mode); !problem.isEmpty()) {
        return {{}, problem};
    }

    HelpFile file;
    file.bytes.resize(std::min<qint64>(status.st_size, maxBytes) + 1);
    qint64 size = 0;
    for (;;) {
        if (size == file.bytes.size()) {
            if (size > maxBytes) {
                return {{}, sizeProblem(maxBytes)}; // it grew while it was read
            }
            file.bytes.resize(std::min<qint64>(size * 2, maxBytes + 1));
        }
        const ssize_t got =
            ::read(fd.get(), file.bytes.data() + size, static_cast<size_t>(file.bytes.size() - size));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return {{}, systemReason(errno)};
        }
        if (got == 0) {
            break;
        }
        size += got;
    }
    if (size > maxBytes) {
        return {{}, sizeProblem(maxBytes)};
    }
    file.bytes.truncate(size);
    return file;
}

namespace {

// Elements the reader lets hold no others: they never nest. (It nests others in
// any other element, <input> and <link> among them.)
bool isLeafElement(QStringView name)
{
    return name == u"br" || name == u"hr" || name == u"img" || name == u"meta";
}

// The tags of a page read as the help window's own HTML reader (QTextDocument's)
// reads them, so that the depth it finds is the depth the window would lay out: a
// "<" always begins a tag, blanks may follow it; "<!--" begins a comment that ends
// at the first "-->" after it, or with the page; any other "<!" declaration ends
// at the next ">"; a word in double or single quotes (an attribute's value, even
// the tag's name) holds any character, "<" and ">" among them; a tag has
// attributes only when a blank follows its name, and what its attributes leave
// over up to the next ">" is passed over, a "/" in it closing the tag at once
// (title="/>" in quotes closes nothing). Blanks are what QChar calls blanks, the
// no-break space among them.
class TagReader {
public:
    explicit TagReader(QStringView text) : m_text(text) {}

    struct Tag {
        QStringView name;
        bool closing = false; // </name>
        bool closed = false;  // <name ... /> : opens nothing
    };

    // The next tag with a name, or false at the end of the page.
    bool next(Tag& tag)
    {
        while (m_pos < m_text.size()) {
            if (m_text[m_pos++] != u'<') {
                continue;
            }
            eatSpace();
            if (has(u'!')) {
                ++m_pos;
                if (has(u'-') && has(u'-', 1)) {
                    const qsizetype end = m_text.indexOf(u"-->", m_pos + 2);
                    m_pos = end >= 0 ? end + 3 : m_text.size();
                } else {
                    skipPast(u'>');
                }
                continue;
            }
            tag = {};
            if (has(u'/')) {
                ++m_pos;
                tag.closing = true;
                tag.name = word();
                skipPast(u'>');
            } else {
                tag.name = word();
                if (m_pos < m_text.size() && m_text[m_pos].isSpace()) {
                    attributes();
                }
                // What is left up to ">" is passed over; a "/" in it closes the tag.
                while (m_pos < m_text.size() && m_text[m_pos] != u'>') {
                    tag.closed = tag.closed || m_text[m_pos] == u'/';
                    ++m_pos;
                }
                ++m_pos;
            }
            if (!tag.name.trimmed().isEmpty()) {
                return true;
            }
        }
        return false;
    }

private:
    bool has(char16_t c, qsizetype ahead = 0) const
    {
        return m_pos + ahead < m_text.size() && m_text[m_pos + ahead] == c;
    }

    void eatSpace()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace() &&
               m_text[m_pos] != QChar::ParagraphSeparator) {
            ++m_pos;
        }
    }

    void skipPast(char16_t c)
    {
        while (m_pos < m_text.size() && m_text[m_pos++] != c) {
        }
    }

    // A word: in double quotes, in single quotes (a backslash before one keeps it
    // in the word), or up to a blank, "<", ">", "=" or "/>".
    QStringView word()
    {
        const qsizetype start = m_pos;
        if (has(u'"') || has(u'\'')) {
            const char16_t quote = m_text[m_pos++].unicode();
            while (m_pos < m_text.size()) {
                const char16_t c = m_text[m_pos++].unicode();
                if (c == quote && (quote == u'"' || m_text[m_pos - 2] != u'\\')) {
                    break;
                }
            }
            return m_text.sliced(start + 1, std::max<qsizetype>(m_pos - start - 2, 0));
        }
        while (m_pos < m_text.size()) {
            const QChar c = m_text[m_pos];
            if (c == u'>' || (c == u'/' && has(u'>', 1)) || c == u'<' || c == u'=' || c.isSpace()) {
                break;
            }
            ++m_pos;
        }
        return m_text.sliced(start, m_pos - start);
    }

    // Attributes: name, or name = value, until ">" or "/" or a name that is empty.
    void attributes()
    {
        while (m_pos < m_text.size()) {
            eatSpace();
            if (has(u'>') || has(u'/') || word().isEmpty()) {
                return;
            }
            eatSpace();
            if (has(u'=')) {
                ++m_pos;
                eatSpace();
                word();
            }
        }
    }

    QStringView m_text;
    qsizetype m_pos = 0;
};

// How deep the help window's reader nests the elements of a page, tag by tag:
// each start tag opens a level inside the innermost open element, and each end
// tag closes the levels up to the open element it names (one that names none is
// passed over). Where the reader puts an element elsewhere, so does this: a list
// item or paragraph directly in another goes beside it, a paragraph also closes
// the inline elements (bold, links) between it and a paragraph it is in, a cell
// goes into the nearest open row, a row into the nearest open table (or row
// group), a term or definition into the nearest open definition list (or the top
// of the page), a row outside any table gets a table of its own and a cell
// outside any row a table and a row, even when the tag closes itself. End tags
// that HTML lets a page leave out otherwise only make the page look deeper, never
// shallower. Every element is opened and closed once, so a page of any nesting is
// read at once.
class PageDepth {
public:
    // A start tag; opens it unless the element holds nothing (leaf or closed).
    void open(QStringView name, bool holdsNothing)
    {
        const int id = idOf(name);
        if (id == m_li || id == m_p) {
            closeSameAround(id);
        } else if (id == m_td || id == m_th) {
            if (!closeInside(m_tr)) {
                push(m_table);
                push(m_tr);
            }
        } else if (id == m_tr) {
            // Outside any table, a row gets one of its own, even in a row group.
            if (!isOpen(m_table) || !closeInside(m_table, m_tbody, m_thead, m_tfoot)) {
                push(m_table);
            }
        } else if (id == m_thead || id == m_tbody || id == m_tfoot || id == m_caption) {
            // Outside any table the reader puts it at the top of the page, where
            // it is laid out as a table of its own.
            if (!isOpen(m_table)) {
                closeAll();
                push(m_table);
            } else {
                closeInside(m_table);
            }
        } else if (id == m_dd || id == m_dt) {
            // Outside any definition list the reader puts it at the top of the page.
            if (!isOpen(m_dl)) {
                closeAll();
            } else {
                closeInside(m_dl);
            }
        }
        if (!holdsNothing) {
            push(id);
        }
    }

    void close(QStringView name)
    {
        const int id = idOf(name);
        if (!isOpen(id)) {
            return;
        }
        while (pop() != id) {
        }
    }

    int deepest() const { return m_deepest; }
    int deepestTables() const { return m_deepestTables; }

private:
    // The number of an element's name, in lower case.
    int idOf(QStringView name)
    {
        m_lower.resize(name.size());
        for (qsizetype i = 0; i < name.size(); ++i) {
            m_lower[i] = name[i].toLower();
        }
        const auto found = m_ids.constFind(m_lower);
        if (found != m_ids.cend()) {
            return *found;
        }
        const int id = static_cast<int>(m_openById.size());
        m_ids.insert(m_lower, id);
        m_openById.push_back(0);
        m_inline.push_back(isInlineName(m_lower));
        return id;
    }

    void push(int id)
    {
        m_open.push_back({id, 0});
        ++m_openById[static_cast<std::size_t>(id)];
        m_tables += id == m_table ? 1 : 0;
        m_deepest = std::max(m_deepest, static_cast<int>(m_open.size()));
        m_deepestTables = std::max(m_deepestTables, m_tables);
    }

    bool isCell(int id) const { return id == m_td || id == m_th; }

    // Closes the innermost open element; returns its number. A table that stood in
    // a table outside any of its cells (in a row, a caption, any other element)
    // stays counted in the table around it until that one closes: the window lays
    // out each next such table inside the one before.
    int pop()
    {
        const Open closed = m_open.back();
        m_open.pop_back();
        --m_openById[static_cast<std::size_t>(closed.id)];
        if (closed.id != m_table) {
            return closed.id;
        }
        for (auto around = m_open.rbegin(); around != m_open.rend() && !isCell(around->id); ++around) {
            if (around->id == m_table) {
                around->heldTables += 1 + closed.heldTables;
                return closed.id;
            }
        }
        m_tables -= 1 + closed.heldTables;
        return closed.id;
    }

    void closeAll()
    {
        while (!m_open.empty()) {
            pop();
        }
    }

    bool isOpen(int id) const { return m_openById[static_cast<std::size_t>(id)] > 0; }

    // Whether a table is open inside the innermost open element of those given (or
    // none of them is open).
    template <typename... Ids> bool tableBefore(Ids... ids) const
    {
        for (auto at = m_open.rbegin(); at != m_open.rend(); ++at) {
            if (((at->id == ids) || ...)) {
                return false;
            }
            if (at->id == m_table) {
                return true;
            }
        }
        return true;
    }

    // Closes what is inside the innermost open element of those given, which stays
    // open; false, closing nothing, when none of them is open inside the innermost
    // open table: a table is closed by an end tag only, never by a cell or a row
    // put beside it, so that the tables never look shallower than they are laid out.
    template <typename... Ids> bool closeInside(Ids... ids)
    {
        if (!(isOpen(ids) || ...) || tableBefore(ids...)) {
            return false;
        }
        while (((m_open.back().id != ids) && ...)) {
            pop();
        }
        return true;
    }

    // A list item or paragraph directly in another (for a paragraph, past inline
    // elements only) closes it.
    void closeSameAround(int id)
    {
        if (!isOpen(id)) {
            return;
        }
        std::size_t at = m_open.size();
        // Past the depth the window shows, the page is refused whatever follows,
        // and the search is left out so that no page takes long to read.
        if (id == m_p && m_open.size() <= static_cast<std::size_t>(kDeepestHelpElements)) {
            while (at > 0 && m_open[at - 1].id != id &&
                   m_inline[static_cast<std::size_t>(m_open[at - 1].id)]) {
                --at;
            }
        }
        if (at > 0 && m_open[at - 1].id == id) {
            while (m_open.size() >= at) {
                pop();
            }
        }
    }

    // Elements the reader lays out inline, within a line of text: a paragraph
    // closes them. Any other, an unknown one too, stops a paragraph from closing.
    static bool isInlineName(QStringView name)
    {
        static constexpr const char16_t* kInline[] = {u"a",   u"abbr", u"b",    u"big",   u"cite", u"code",
                                                      u"dfn", u"em",   u"font", u"i",     u"kbd",  u"nobr",
                                                      u"q",   u"s",    u"samp", u"small", u"span", u"strong",
                                                      u"sub", u"sup",  u"tt",   u"u",     u"var"};
        return std::any_of(std::begin(kInline), std::end(kInline),
                           [&](const char16_t* each) { return name == QStringView(each); });
    }

    QString m_lower;             // the name being looked up, in lower case
    QHash<QString, int> m_ids;   // element names, in lower case, by number
    std::vector<int> m_openById; // how many of each are open
    std::vector<bool> m_inline;  // whether each is an inline element
    struct Open {
        int id;
        int heldTables; // of a table: the tables closed in it outside any cell, still counted
    };
    std::vector<Open> m_open; // the open elements, innermost last
    int m_tables = 0;
    int m_deepest = 0;
    int m_deepestTables = 0;
    // The elements whose place the reader decides.
    const int m_table = idOf(u"table");
    const int m_tr = idOf(u"tr");
    const int m_td = idOf(u"td");
    const int m_th = idOf(u"th");
    const int m_thead = idOf(u"thead");
    const int m_tbody = idOf(u"tbody");
    const int m_tfoot = idOf(u"tfoot");
    const int m_caption = idOf(u"caption");
    const int m_li = idOf(u"li");
    const int m_p = idOf(u"p");
    const int m_dl = idOf(u"dl");
    const int m_dd = idOf(u"dd");
    const int m_dt = idOf(u"dt");
};

} // namespace

namespace {

// A document that reads no picture and no style sheet: the page's structure, as
// the window's reader imports it, and nothing else.
class StructureOnly final : public QTextDocument {
protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

// How deep the frames of the document nest its tables.
int tableDepth(QTextFrame* frame)
{
    int deepest = 0;
    for (QTextFrame* child : frame->childFrames()) {
        deepest = std::max(deepest, tableDepth(child) + (qobject_cast<QTextTable*>(child) ? 1 : 0));
    }
    return deepest;
}

} // namespace

HelpPageDepth helpPageDepth(QByteArrayView html)
{
    // The page's text as the help window decodes it: by its byte order mark or
    // its meta charset, UTF-8 otherwise.
    QStringDecoder decoder = QStringDecoder::decoderForHtml(html);
    if (!decoder.isValid()) {
        decoder = QStringDecoder(QStringDecoder::Utf8);
    }
    const QString text = decoder(html);

    PageDepth depth;
    TagReader reader(text);
    TagReader::Tag tag;
    while (reader.next(tag)) {
        const QStringView name = tag.name.trimmed();
        if (tag.closing) {
            depth.close(name);
        } else {
            depth.open(name, tag.closed || isLeafElement(name.toString().toLower()));
        }
    }
    HelpPageDepth found{depth.deepest(), depth.deepestTables()};
    // How the reader nests tables (a table it finds outside the cells of another
    // goes inside the one before it, for one) is told by the reader itself: the
    // page is imported as the window imports it, without laying it out, which is
    // what takes long, and its tables are counted. The elements were counted
    // first, so that no import takes long either (the reader takes time that
    // grows with the square of a list's nesting).
    if (found.elements <= kDeepestHelpElements) {
        StructureOnly document;
        document.setHtml(text);
        found.tables = tableDepth(document.rootFrame());
    }
    return found;
}

QString helpPageProblem(QByteArrayView html)
{
    const HelpPageDepth depth = helpPageDepth(html);
    const int deepestTables = depth.tables;
    const int deepest = depth.elements;
    if (deepestTables > kDeepestHelpTables) {
        return help::tr(
                   "It holds tables nested %1 deep; the help window shows tables nested at most %2 deep.")
            .arg(deepestTables)
            .arg(kDeepestHelpTables);
    }
    if (deepest > kDeepestHelpElements) {
        return help::tr(
                   "It holds elements nested %1 deep; the help window shows elements nested at most %2 deep.")
            .arg(deepest)
            .arg(kDeepestHelpElements);
    }
    return {};
}

} // namespace quillmere
