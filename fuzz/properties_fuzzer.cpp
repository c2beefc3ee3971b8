// The properties file reader and writer under any file content.
//
// Input: the bytes of properties.txt.
//
// Properties:
// - reading any bytes gives one property for each line (and no exception, crash or hang);
// - Save of those rows, read back, gives the same rows less the ones Save drops
//   (a row with an empty name), each with the first five fields only;
// - saving the rows read back writes the same bytes again.

#include "common/error.h"
#include "fuzzsupport.h"
#include "storage/propertiesfile.h"
#include "storage/propertiesformat.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace quillmere;
using quillmere::fuzz::check;
using quillmere::fuzz::fail;
using quillmere::fuzz::shown;

namespace {

QTemporaryDir* workDir = nullptr;

QString describe(const PropertyList& rows)
{
    QStringList lines;
    for (const PropertyRow& row : rows) {
        QStringList fields;
        for (const QString& field : row.fields)
            fields << shown(field);
        lines << fields.join(QLatin1Char(' '));
    }
    return QStringLiteral("%1 rows:\n  ").arg(rows.size()) + lines.join(QStringLiteral("\n  "));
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

LoadResult load(const QString& path)
{
    try {
        return loadProperties(path);
    } catch (const Error& error) {
        fail(QStringLiteral("reading %1 fails: %2").arg(path, error.message()));
    }
}

void save(const PropertyList& rows, const QString& path, TextEncoding encoding)
{
    try {
        saveProperties(rows, path, encoding);
    } catch (const Error& error) {
        fail(QStringLiteral("saving %1 fails: %2").arg(path, error.message()));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    quillmere::fuzz::startCoreApplication();
    // Save syncs the file to disk; in memory that costs nothing.
    const QString base =
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    workDir = new QTemporaryDir(base + QStringLiteral("/quillmere-fuzz-XXXXXX"));
    if (!workDir->isValid())
        fail(QStringLiteral("cannot make a temporary directory"));
    for (const char* sub : {"original", "saved", "again"})
        QDir(workDir->path()).mkpath(QLatin1String(sub));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString original = workDir->filePath(QStringLiteral("original/properties.txt"));
    const QString saved = workDir->filePath(QStringLiteral("saved/properties.txt"));
    const QString again = workDir->filePath(QStringLiteral("again/properties.txt"));
    writeAll(original, reinterpret_cast<const char*>(data), size);
    const LoadResult read = load(original);
    const PropertyList& rows = read.properties;

    // The start-up route, each property handed over as it is read, reads the same.
    PropertyList sent;
    const LoadResult streamed =
        parsePropertyList(QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)),
                          [&](std::span<const QStringView, PropertyRow::kFieldCount> fields) {
                              PropertyRow& row = sent.emplace_back();
                              for (std::size_t i = 0; i < fields.size(); ++i)
                                  row.fields[i] = fields[i].toString();
                          });
    check(streamed.encoding == read.encoding && streamed.lineCount() == read.lineCount() &&
              streamed.properties.isEmpty() && sent == rows,
          QStringLiteral("reading property by property gives other rows: %1, not %2")
              .arg(describe(sent), describe(rows)));

    save(rows, saved, read.encoding);
    const QByteArray savedBytes = readAll(saved);
    const LoadResult reread = load(saved);
    PropertyList kept;
    for (const PropertyRow& row : rows) {
        if (!row.name().isEmpty())
            kept << row;
    }
    const PropertyList& rowsAgain = reread.properties;
    if (rowsAgain != kept) {
        fail(QStringLiteral(
                 "the rows read back after Save differ from those read first.\nFirst read (less the "
                 "rows without a name), %1\nRead back, %2\nSaved bytes: %3")
                 .arg(describe(kept), describe(rowsAgain),
                      shown(QString::fromLatin1(savedBytes.left(400).toPercentEncoding(" \t")))));
    }

    save(rowsAgain, again, reread.encoding);
    check(readAll(again) == savedBytes, QStringLiteral("saving the rows read back writes other bytes"));
    return 0;
}
