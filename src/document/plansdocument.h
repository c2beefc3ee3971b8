#pragma once

#include "document/plansfile.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace quillmere {

// plans.json beside properties.txt as a document: what it held when it was read
// or last written, and writing it back with the same care as the list. No file is
// created while no property has a plan; an existing one is then written with an
// empty list, so that no old extras come back at the next start.
class PlansDocument {
public:
    explicit PlansDocument(QString path) : m_path(std::move(path)) {}

    const QString& path() const { return m_path; }

    // Reads the file at start-up: the plans that could be read, and a message
    // naming the file and the place when part of it could not be (none for a file
    // that is not there).
    PlansRead read();

    enum class Concern { None, ChangedOnDisk, ReadIncomplete };
    // What Save must ask before it replaces the file holding the given plans: a
    // file changed on disk since it was read or written, or one that could not be
    // read whole.
    Concern concernBeforeSave(const std::vector<NamedPlan>& plans) const;

    // Writes the plans (or nothing, when there are none and no file); throws
    // StorageError naming the file.
    void save(const std::vector<NamedPlan>& plans);

private:
    bool needsWriting(const std::vector<NamedPlan>& plans) const;

    QString m_path;
    std::optional<QByteArray> m_known; // the bytes read or written; none when there was no file
    QJsonObject m_otherFields;         // the file's fields besides the plans, written back
    bool m_readIncomplete = false;
};

} // namespace quillmere
