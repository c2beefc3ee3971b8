#include "help/helpfile.h"

#include "common/filedescriptor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillmere {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("quillmere", text);
}

// The system's reason as a sentence of its own.
QString systemReason(int error)
{
    QString text = qt_error_string(error).trimmed();
    if (text.isEmpty()) {
        return tr("The system gave no reason.");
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
        return tr("It is a folder, not a file.");
    }
    if (S_ISFIFO(mode)) {
        return tr("It is a named pipe (FIFO), not a file.");
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return tr("It is a device, not a file.");
    }
    if (S_ISSOCK(mode)) {
        return tr("It is a socket, not a file.");
    }
    return tr("It is not an ordinary file.");
}

QString sizeProblem(qint64 maxBytes)
{
    return tr("It is larger than %1, the most the help window reads.")
        .arg(QLocale().formattedDataSize(maxBytes, 0, QLocale::DataSizeIecFormat));
}

// Why a name leads to nothing: no such file, a dangling link or a loop of links.
QString missingProblem(const QString& path, int error)
{
    if (error == ELOOP) {
        return tr("It is a symbolic link that leads round in a loop.");
    }
    if (error != ENOENT) {
        return systemReason(error);
    }
    const QFileInfo file(path);
    if (file.isSymLink()) {
        return tr("It is a link to %1, which does not exist.")
            .arg(QDir::toNativeSeparators(file.symLinkTarget()));
    }
    return tr("It does not exist.");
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

bool isNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Elements that hold no others: they never nest.
bool isVoidElement(QByteArrayView name)
{
    static constexpr const char* kVoid[] = {"area",  "base", "br",   "col",   "embed",  "hr",    "img",
                                            "input", "link", "meta", "param", "source", "track", "wbr"};
    for (const char* v : kVoid) {
        if (name.compare(QByteArrayView(v), Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

QString helpPageProblem(QByteArrayView html)
{
    // A plain scan of the tags: each start tag opens a level and each end tag
    // closes one (end tags that HTML lets a page leave out only make a page look
    // deeper, never shallower).
    int depth = 0;
    int deepest = 0;
    int tables = 0;
    int deepestTables = 0;
    for (qsizetype i = html.indexOf('<'); i >= 0 && i + 1 < html.size(); i = html.indexOf('<', i + 1)) {
        if (html.sliced(i).startsWith("<!--")) {
            const qsizetype end = html.indexOf("-->", i + 4);
            if (end < 0) {
                break;
            }
            i = end;
            continue;
        }
        const bool closing = html[i + 1] == '/';
        qsizetype from = i + (closing ? 2 : 1);
        qsizetype to = from;
        while (to < html.size() && isNameChar(html[to])) {
            ++to;
        }
        if (to == from) {
            continue;
        }
        const QByteArrayView name = html.sliced(from, to - from);
        const bool table = name.compare("table", Qt::CaseInsensitive) == 0;
        if (closing) {
            depth = std::max(depth - 1, 0);
            if (table) {
                tables = std::max(tables - 1, 0);
            }
            continue;
        }
        const qsizetype end = html.indexOf('>', to);
        if (isVoidElement(name) || (end > 0 && html[end - 1] == '/')) {
            continue;
        }
        deepest = std::max(deepest, ++depth);
        if (table) {
            deepestTables = std::max(deepestTables, ++tables);
        }
    }
    if (deepestTables > kDeepestHelpTables) {
        return tr("It holds tables nested %1 deep; the help window shows tables nested at most %2 deep.")
            .arg(deepestTables)
            .arg(kDeepestHelpTables);
    }
    if (deepest > kDeepestHelpElements) {
        return tr("It holds elements nested %1 deep; the help window shows elements nested at most %2 deep.")
            .arg(deepest)
            .arg(kDeepestHelpElements);
    }
    return {};
}

} // namespace quillmere
