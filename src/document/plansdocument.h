#pragma once

#include "document/plansfile.h"
#include "storage/safefile.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace quillmere {

// plans.json beside properties.txt as a document: what it held when it was read
// or last written, and what Save writes back, with the same care as the list and
// in the same Save (PropertiesDocument). No file is created while no property has
// a plan; an existing one is then written with an empty list, so that no old
// extras come back at the next start.
class PlansDocument {
public:
    explicit PlansDocument(QString path) : m_path(std::move(path)) {}

    const QString& path() const { return m_path; }

    // Reads the file at start-up, as the list is read (readFileBeside: nothing that
    // is no ordinary file is opened, nothing larger than a list can be is read):
    // the plans that could be read, and a message naming the file, the place and
    // what to do when part of it, or all, could not be (none for a file that is not
    // there). A file that could not be read is not replaced without a question.
    PlansRead read();

    // Why Save refuses before it asks or writes anything, the list included: the
    // file it would write the plans to is no ordinary file (a pipe, a link to a
    // device); a message naming it and what to do, or nothing.
    QString refusalBeforeAsking(const std::vector<NamedPlan>& plans) const;

    enum class Concern { None, ChangedOnDisk, ReadIncomplete };
    // What Save must ask before it replaces the file holding the given plans: a
    // file changed on disk since it was read or written, or one that could not be
    // read whole.
    Concern concernBeforeSave(const std::vector<NamedPlan>& plans) const;

    // The file Save writes for the plans, or none when no file is needed: a new one
    // takes the mode of the list at listPath from the moment it is made, and just
    // before it replaces the old one, that must still hold what it held when Save
    // asked (or what was read or written last).
    std::optional<FileToSave> fileToSave(const std::vector<NamedPlan>& plans, const QString& listPath) const;
    // The Save of the file fileToSave gave completed.
    void setSaved(const QByteArray& bytes);

private:
    bool needsWriting(const std::vector<NamedPlan>& plans) const;

    QString m_path;
    std::optional<QByteArray> m_known; // the bytes read or written; none when there was no file
    QJsonObject m_otherFields;         // the file's fields besides the plans, written back
    bool m_readIncomplete = false;
};

} // namespace quillmere
