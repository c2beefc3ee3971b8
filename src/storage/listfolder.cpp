#include "storage/listfolder.h"

#include "storage/propertiesfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace quillmere {

namespace {

// Whether the user may make and rename files in the folder, asked of the system
// itself (access lists, read-only mounts and the administrator included).
bool mayWriteIn(const QString& folder)
{
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

} // namespace

QString listFolder(const QString& programDir)
{
    if (mayWriteIn(programDir)) {
        return programDir;
    }
    QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (data.isEmpty() || !QDir().mkpath(data) || !mayWriteIn(data)) {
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
