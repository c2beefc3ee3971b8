/*
 * Guards the plans file between start-up and Save. read remembers the bytes it found and whether
 * they could be read whole; refusalBeforeAsking, concernBeforeSave and fileToSave then serve the
 * steps of a Save, and setSaved makes the written bytes the new state to compare with. Those three
 * first ask needsWriting, so they have nothing to say or write when there are no plans and there
 * is no file, now or remembered.
 */
#include "document/plansdocument.h"

#include "common/error.h"
#include "document/texts.h"
#include "storage/filereading.h"

#include <QDir>
#include <QFileInfo>

namespace quillmere {

namespace {

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// The file's bytes now, read as at start-up; none when it is not there.
std::optional<QByteArray> bytesOnDisk(const QString& path, bool* unreadable)
{
    FileBytes now = readFileBeside(path);
    *unreadable = now.state == FileBytes::State::Unreadable;
    if (now.state == FileBytes::State::Missing) {
        return std::nullopt;
    }
    // An unreadable file comes out here too, with whatever bytes it has, so callers must look at
    // the flag before they use the result.
    return std::move(now.bytes);
}

} // namespace

PlansRead PlansDocument::read()
{
    const FileBytes file = readFileBeside(m_path);
    PlansRead read;
    m_known.reset();
    if (file.state == FileBytes::State::Unreadable) {
        // An empty value rather than none records that a file was there, which makes needsWriting
        // true even with no plans.
        m_known = QByteArray();
        read.fault = document::tr("The repayment plans in %1 could not be read: %2 Quillmere goes on without "
                                  "them, and Save asks before it replaces the file. To have the plans back, "
                                  "put plans.json back as an ordinary file and start Quillmere again.")
                         .arg(shown(m_path), file.reason);
    } else if (file.ok()) {
        m_known = file.bytes;
        read = quillmere::readPlans(file.bytes, shown(m_path));
    }
    m_readIncomplete = !read.ok();
    m_otherFields = read.otherFields;
    return read;
}

bool PlansDocument::needsWriting(const std::vector<NamedPlan>& plans) const
{
    // exists follows a link and is false when its target is gone, so isSymLink is needed to catch
    // a dangling link.
    return !plans.empty() || m_known || QFileInfo::exists(m_path) || QFileInfo(m_path).isSymLink();
}

QString PlansDocument::refusalBeforeAsking(const std::vector<NamedPlan>& plans) const
{
    if (!needsWriting(plans)) {
        return {};
    }
    const QString notAFile = notAFileReason(m_path);
    if (notAFile.isEmpty()) {
        return {};
    }
    return document::tr("The property list and its repayment plans could not be saved: %1 is not a file to "
                        "write the plans to. %2 Nothing was written.")
        .arg(shown(m_path), notAFile);
}

PlansDocument::Concern PlansDocument::concernBeforeSave(const std::vector<NamedPlan>& plans) const
{
    if (!needsWriting(plans)) {
        return Concern::None;
    }
    if (m_readIncomplete) {
        return Concern::ReadIncomplete;
    }
    bool unreadable = false;
    const std::optional<QByteArray> now = bytesOnDisk(m_path, &unreadable);
    // No file then and no file now also compare equal, so a first save raises no concern.
    return !unreadable && now == m_known ? Concern::None : Concern::ChangedOnDisk;
}

std::optional<FileToSave> PlansDocument::fileToSave(const std::vector<NamedPlan>& plans,
                                                    const QString& listPath) const
{
    if (!needsWriting(plans)) {
        return std::nullopt;
    }
    FileToSave file;
    file.path = m_path;
    file.bytes = writePlans(plans, m_otherFields);
    file.options.newFileModeOf = listPath;
    // What the file holds now: what was read or written, or what it held when Save
    // asked about it. A file that could not be read is compared with nothing.
    bool unreadable = false;
    // The disk is read again instead of using m_known, because m_known no longer matches a changed
    // file that the user has agreed to replace. The check holds its own copy, since it runs later.
    const std::optional<QByteArray> expected = bytesOnDisk(m_path, &unreadable);
    if (!unreadable) {
        file.options.lastCheck = [expected](const QString& target) -> QString {
            bool unreadableNow = false;
            if (bytesOnDisk(target, &unreadableNow) == expected && !unreadableNow) {
                return {};
            }
            return document::tr("Another program changed it while the plans were being saved. Save again to "
                                "see what to do.");
        };
    }
    return file;
}

void PlansDocument::setSaved(const QByteArray& bytes)
{
    m_known = bytes;
    m_readIncomplete = false;
}

} // namespace quillmere
