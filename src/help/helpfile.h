#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace quillmere {

// The largest file the help window reads: a help page, or a picture or style sheet
// of one. Far more than any help page needs, and little enough to keep in memory.
inline constexpr qint64 kLargestHelpFile = qint64(16) << 20;

// A file of the help window, read whole, or why it was not.
struct HelpFile {
    QByteArray bytes;
    QString problem; // empty when the file was read: a sentence, "It is a folder, not a file."

    bool ok() const { return problem.isEmpty(); }
};

// Reads a local file for the help window: an ordinary file, or a link to one, of
// at most maxBytes bytes. A folder, a named pipe (FIFO), a device or a socket is
// refused before it is opened, so nothing can make the window wait for a writer or
// read without end; a larger file is refused unread.
HelpFile readHelpFile(const QString& path, qint64 maxBytes = kLargestHelpFile);

// The deepest nesting the help window lays out: tables in tables (whose layout
// takes time that grows steeply with each level), and elements of any kind.
inline constexpr int kDeepestHelpTables = 8;
inline constexpr int kDeepestHelpElements = 200;

// How deep a page nests its elements and its tables, as the help window's reader
// (QTextDocument's) reads it: the elements from its tags (quoted attribute values
// hold any character, "<!--" begins a comment up to the first "-->", and list
// items, paragraphs, cells, rows and definitions go where the reader puts them),
// the tables, when the elements are not too deep, from the page imported as the
// window imports it (without its pictures and style sheets, and not laid out).
struct HelpPageDepth {
    int elements = 0;
    int tables = 0;
};
HelpPageDepth helpPageDepth(QByteArrayView html);

// Why a help page is not shown although it could be read, or nothing: it nests
// tables or other elements deeper than the help window lays out. Settled at once
// for a page of any size the window reads.
QString helpPageProblem(QByteArrayView html);

} // namespace quillmere
