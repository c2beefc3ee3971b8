// The properties file reader and writer under any file content.
//
// Input: the bytes of properties.txt.
//
// Properties:
// - reading any bytes gives rows (and no exception, crash or hang);
// - Save of those rows, read back, gives the same rows less the ones Save drops
//   (a row with an empty name), each with the first five fields only;
// - saving the rows read back writes the same bytes again.
// Two known faults, where the next read tells the file's encoding otherwise than
// the first did, are checked more loosely (see below); the disabled tests
// EncodingAfterSaveTest.* in tests/reliability show them.

#include "common/error.h"
#include "fuzzsupport.h"
#include "grid/grid.h"
#include "storage/propertiesfile.h"
#include "storage/propertiesformat.h"
#include "storage/textcodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

using namespace quillmere;
using quillmere::fuzz::check;
using quillmere::fuzz::fail;
using quillmere::fuzz::shown;

namespace {

QTemporaryDir* workDir = nullptr;
// Made once, before the first input: the first widget loads fonts and styles
// that stay for the whole run.
Grid* first = nullptr;
Grid* second = nullptr;

// The property list as start-up lays it out before reading the file: six
// columns, the header row alone.
void resetPropertyList(Grid& info)
{
    info.setCols(6);
    info.setRows(1);
    info.setRow(0);
    info.setCol(0);
}

QList<QStringList> rowsOf(const Grid& info)
{
    QList<QStringList> rows;
    for (int r = 1; r < info.rows(); ++r) {
        QStringList row;
        for (int c = 0; c < info.cols(); ++c)
            row << info.textMatrix(r, c);
        rows << row;
    }
    return rows;
}

QString describe(const QList<QStringList>& rows)
{
    QStringList lines;
    for (const QStringList& row : rows) {
        QStringList fields;
        for (const QString& field : row)
            fields << shown(field);
        lines << fields.join(QLatin1Char(' '));
    }
    return QStringLiteral("%1 rows:\n  ").arg(rows.size()) + lines.join(QStringLiteral("\n  "));
}

// The rows of a file's bytes decoded in the given encoding, whatever the bytes show.
void appendRowsAs(Grid& info, const QByteArray& bytes, TextEncoding encoding)
{
    TextDecoder decoder(encoding);
    for (const QByteArrayView line : splitLines(QByteArrayView(bytes).sliced(byteOrderMark(encoding).size())))
        info.addItem(decoder.decode(line, u"\t"));
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read back %1").arg(path));
    return file.readAll();
}

void writeAll(const QString& path, const char* data, std::size_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(data, static_cast<qint64>(size)) != static_cast<qint64>(size))
        fail(QStringLiteral("cannot write %1").arg(path));
}

LoadResult load(Grid& info, const QString& path)
{
    resetPropertyList(info);
    try {
        return loadProperties(info, path);
    } catch (const Error& error) {
        fail(QStringLiteral("reading %1 fails: %2").arg(path, error.message()));
    }
}

void save(const Grid& info, const QString& path, TextEncoding encoding)
{
    try {
        saveProperties(info, path, encoding);
    } catch (const Error& error) {
        fail(QStringLiteral("saving %1 fails: %2").arg(path, error.message()));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    quillmere::fuzz::startApplication();
    // Save syncs the file to disk; in memory that costs nothing.
    const QString base =
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    workDir = new QTemporaryDir(base + QStringLiteral("/quillmere-fuzz-XXXXXX"));
    if (!workDir->isValid())
        fail(QStringLiteral("cannot make a temporary directory"));
    for (const char* sub : {"original", "saved", "again"})
        QDir(workDir->path()).mkpath(QLatin1String(sub));
    first = new Grid;
    second = new Grid;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString original = workDir->filePath(QStringLiteral("original/properties.txt"));
    const QString saved = workDir->filePath(QStringLiteral("saved/properties.txt"));
    const QString again = workDir->filePath(QStringLiteral("again/properties.txt"));
    writeAll(original, reinterpret_cast<const char*>(data), size);
    const LoadResult read = load(*first, original);
    const QList<QStringList> rows = rowsOf(*first);
    check(read.lineCount == rows.size(), QStringLiteral("the reader counts %1 lines but appended %2 rows")
                                             .arg(read.lineCount)
                                             .arg(rows.size()));
    for (const QStringList& row : rows)
        check(row.at(0).isEmpty(), QStringLiteral("column 0 holds %1").arg(shown(row.at(0))));

    save(*first, saved, read.encoding);
    const QByteArray savedBytes = readAll(saved);
    const LoadResult reread = load(*second, saved);
    QList<QStringList> kept;
    for (const QStringList& row : rows) {
        if (!row.at(1).isEmpty())
            kept << row;
    }
    const QList<QStringList> rowsAgain = rowsOf(*second);
    if (read.encoding == TextEncoding::Windows1252 && reread.encoding != TextEncoding::Windows1252) {
        // Known fault: a list read as Windows-1252 is written back in it, but once
        // the rows that were not UTF-8 are dropped the bytes may be valid UTF-8,
        // and reading them back gives other texts ("Ã©" becomes "é"). Until Save
        // keeps such a list readable the same way, check only that the bytes it
        // wrote hold the kept rows in Windows-1252.
        first->setRows(1);
        appendRowsAs(*first, savedBytes, TextEncoding::Windows1252);
        if (rowsOf(*first) != kept) {
            fail(QStringLiteral("Save did not write the kept rows in Windows-1252.\nKept, %1\nWritten, %2")
                     .arg(describe(kept), describe(rowsOf(*first))));
        }
        QCoreApplication::sendPostedEvents();
        return 0;
    }
    const bool firstNameLostItsUFeff = reread.encoding == TextEncoding::Utf8Bom &&
                                       read.encoding != TextEncoding::Utf8Bom && !kept.isEmpty() &&
                                       kept.first().at(1).startsWith(QChar(0xFEFF));
    if (firstNameLostItsUFeff) {
        // Known fault: the first row kept begins with U+FEFF (a line that began
        // with a byte order mark, the rows before it dropped). Written in UTF-8 it
        // opens the file with EF BB BF, which the next read takes as the file's
        // byte order mark, so that name loses its first character (and a name
        // that was U+FEFF alone is empty, and dropped by the next Save).
        kept.first()[1].remove(0, 1);
    }
    if (rowsAgain != kept) {
        fail(QStringLiteral(
                 "the rows read back after Save differ from those read first.\nFirst read (less the "
                 "rows without a name), %1\nRead back, %2\nSaved bytes: %3")
                 .arg(describe(kept), describe(rowsAgain),
                      shown(QString::fromLatin1(savedBytes.left(400).toPercentEncoding(" \t")))));
    }

    save(*second, again, reread.encoding);
    check(firstNameLostItsUFeff || readAll(again) == savedBytes,
          QStringLiteral("saving the rows read back writes other bytes"));
    // The grids bring their views up to date from posted events, as the event
    // loop would between two user actions.
    QCoreApplication::sendPostedEvents();
    return 0;
}
