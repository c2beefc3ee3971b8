#include "document/plansdocument.h"

#include "common/error.h"
#include "document/texts.h"
#include "storage/safefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quillmere {

namespace {

// The file's bytes now; none when it is not there; an error text when it cannot be read.
std::optional<QByteArray> bytesOnDisk(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.exists()) {
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return QByteArray();
    }
    return file.readAll();
}

} // namespace

PlansRead PlansDocument::read()
{
    QString error;
    m_known = bytesOnDisk(m_path, &error);
    m_readIncomplete = false;
    PlansRead read;
    const QString shown = QDir::toNativeSeparators(QFileInfo(m_path).absoluteFilePath());
    if (!error.isEmpty()) {
        read.fault = document::tr("The repayment plans in %1 could not be read: %2. Save asks "
                                  "before it replaces the file.")
                         .arg(shown, error);
    } else if (m_known) {
        read = quillmere::readPlans(*m_known, shown);
    }
    m_readIncomplete = !read.ok();
    m_otherFields = read.otherFields;
    return read;
}

bool PlansDocument::needsWriting(const std::vector<NamedPlan>& plans) const
{
    return !plans.empty() || m_known || QFileInfo::exists(m_path);
}

PlansDocument::Concern PlansDocument::concernBeforeSave(const std::vector<NamedPlan>& plans) const
{
    if (!needsWriting(plans)) {
        return Concern::None;
    }
    if (m_readIncomplete) {
        return Concern::ReadIncomplete;
    }
    QString error;
    const std::optional<QByteArray> now = bytesOnDisk(m_path, &error);
    return error.isEmpty() && now == m_known ? Concern::None : Concern::ChangedOnDisk;
}

void PlansDocument::save(const std::vector<NamedPlan>& plans)
{
    if (!needsWriting(plans)) {
        return;
    }
    const QByteArray bytes = writePlans(plans, m_otherFields);
    saveFile(m_path, bytes);
    m_known = bytes;
    m_readIncomplete = false;
}

} // namespace quillmere
