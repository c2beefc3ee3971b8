#include "storage/listfolder.h"

#include "storage/propertiesfile.h"
#include "storage/safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace quillmere {

namespace {

// Whether the user may make and rename files in the folder, asked of the system
// itself (access lists, read-only mounts and the administrator included).
bool mayWriteIn(const QString& folder)
{
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

// The folder as the kernel finds it, every link and ".." resolved in turn
// (realpath): "o8/link/.." is the parent of the folder the link leads to, not
// o8. Nothing when it does not exist.
QString resolvedFolder(const QString& folder)
{
    char resolved[PATH_MAX];
    if (!::realpath(QFile::encodeName(absoluteAsGiven(folder)).constData(), resolved)) {
        return {};
    }
    return QFile::decodeName(resolved);
}

// Makes the folder and those above it that are missing, each name as the kernel
// reads it (so "link/../data" is made beside the link's target, as a later
// open finds it), with the mode the XDG base directories ask for. Returns the
// folder resolved, or nothing.
QString madeFolder(const QString& folder)
{
    const QByteArray name = QFile::encodeName(absoluteAsGiven(folder));
    for (qsizetype slash = name.indexOf('/', 1); slash != -1; slash = name.indexOf('/', slash + 1)) {
        ::mkdir(name.left(slash).constData(), 0700);
    }
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) {
        return {};
    }
    const QString resolved = resolvedFolder(folder);
    return QFileInfo(resolved).isDir() ? resolved : QString();
}

// The user's data folder for the program: <data home>/Quillmere, where the data
// home is XDG_DATA_HOME when it is an absolute path and ~/.local/share otherwise.
// A relative XDG_DATA_HOME is ignored, as the XDG base directories ask: it would
// lead somewhere else from every working directory.
QString userDataFolder()
{
    // The program's own part of the path (its organization and name) as Qt makes it.
    const QString app = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString generic = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (app.isEmpty() || !app.startsWith(generic)) {
        return {};
    }
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (!dataHome.startsWith(u'/')) {
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    }
    return dataHome + app.mid(generic.size());
}

} // namespace

QString listFolder(const QString& givenProgramDir)
{
    const QString resolved = resolvedFolder(givenProgramDir);
    QString programDir = resolved.isEmpty() ? givenProgramDir : resolved;
    if (mayWriteIn(programDir)) {
        return programDir;
    }
    const QString wanted = userDataFolder();
    QString data = wanted.isEmpty() ? QString() : madeFolder(wanted);
    if (data.isEmpty() || !mayWriteIn(data)) {
        return programDir;
    }
    const QString list = propertiesFilePath(data);
    const QFileInfo existing(list);
    const QString sample = propertiesFilePath(programDir);
    // A list of the user's own, even an empty or a broken one, is never replaced.
    if (!existing.exists() && !existing.isSymLink() && QFileInfo::exists(sample)) {
        QFile::copy(sample, list);
        // The copy is the user's to change, whatever the sample's mode.
        QFile::setPermissions(list,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    return data;
}

} // namespace quillmere
