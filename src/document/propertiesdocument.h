#pragma once

#include "common/property.h"
#include "document/listrow.h"
#include "document/plansfile.h"
#include "document/questions.h"
#include "storage/listlock.h"
#include "storage/propertiesfile.h"
#include "storage/savesafety.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace quillmere {

class Document;
class PlansDocument;

// The property list and its plans as files: what properties.txt and plans.json
// held when they were read or last saved, whether the document differs from them,
// and Save with the questions that keep a list on disk from being destroyed.
//
// The list is changed when its rows differ from those read or saved, compared by
// content: typing a character and deleting it again is no change; so are the plans.
// The window shows it in its caption ("Quillmere" while nothing is changed). The
// schedule and the totals are not part of the files.
class PropertiesDocument : public QObject {
    Q_OBJECT

public:
    PropertiesDocument(Document& document, Questions& questions, QString path, QObject* parent = nullptr);
    ~PropertiesDocument() override;

    const QString& path() const { return m_path; }
    const QString& plansPath() const;
    // The encoding Save writes the list in (that of the file read, or of the last Save).
    TextEncoding encoding() const { return m_encoding; }

    // The start-up read ended: what it found and in which encoding. The list now in
    // the document is the unchanged list (the default row of an empty file included).
    void setRead(KnownFile known, TextEncoding encoding, int rowsRead);

    // Reads plans.json beside the list once the list is in the document, and gives
    // each plan to its property (matchPlans); the plans that go to none are the
    // document's orphans. Returns what start-up tells: the places of the file that
    // could not be read and the plans without a property, or nothing.
    QString readPlans();
    // The plans of the list's properties in list order, each named by its
    // property; properties without a plan are left out.
    std::vector<NamedPlan> listPlans() const;
    // What Save writes into plans.json: those, then the plans without a property.
    std::vector<NamedPlan> plansToSave() const;
    // What start-up tells about plans without a property.
    static QString orphansMessage(const std::vector<NamedPlan>& orphans, const QString& fileName);

    // What the first Save would not write back of what was read, as words for
    // the question Save asks first ("line 1 has 9 fields; ..."), or nothing.
    void setLostOnSave(QString what) { m_lostOnSave = std::move(what); }
    static QString lostOnSave(const LoadResult& loaded);

    // Whether the list or the plans differ from those read or saved.
    bool isModified() const { return m_modified; }
    // Compares the list and the plans with those read or saved; modifiedChanged
    // tells when that changes.
    void updateModified();

    // Save: asks first when the file changed on disk since it was read or saved, or
    // was not read whole at start-up; writes only with a yes. The list and its plans
    // are written as one Save (savePropertyRows with plans.json beside the list): a
    // kill at any moment leaves both as they were or a Save the next start finishes,
    // and a refusal of either writes neither. A failure is told in a message.
    // Returns whether the list is now on disk.
    bool save();

    // Before the list is read at start-up, what a Save that did not finish left:
    // - its record (properties.txt.save-in-progress): the Save is finished, and that
    //   is told; one that cannot be finished is told with why;
    // - a copy that a Save which rewrote the list or plans.json in place kept
    //   (properties.txt.before-save, plans.json.before-save): the question shows the
    //   copy's time, size and owner beside the file's and offers to put it back or
    //   keep both; a copy older than a Save that completed since is said to be so and
    //   offered for deletion instead; a copy that is not the user's is told, never
    //   offered; a copy that holds what the file holds goes without a word;
    // - new files a killed Save wrote beside the list or the plans that hold what the
    //   files do not: offered to keep or delete.
    // A window opened read-only writes nothing: it tells all of it and offers nothing.
    // Returns what start-up tells once the window is on screen, or nothing.
    QString askAboutUnfinishedSave();

    // At start-up, before the list is read: takes the lock beside the list
    // (properties.txt.lock, held while the window lives; see ListLock). When
    // another window holds it, asks whether to open the list read-only (Save then
    // refuses, typing works as always) or anyway. A folder that takes no lock file
    // opens as before. Returns what start-up tells: why the lock file was not used
    // (a link or a folder in its place), or nothing.
    QString lockList();

    // For tests: the faults the next Saves meet.
    void setWriteFaults(WriteFaults faults) { m_faults = std::move(faults); }

    // Closing the window with a changed list or plans asks Save, Discard or Cancel,
    // naming what changed. Returns whether the window may close: Cancel and a Save
    // that fails keep it open.
    bool mayClose();

signals:
    void modifiedChanged(bool modified);

private:
    bool confirmReplace(SaveConcern concern);
    QString finishSave(const QString& list, const QString& plans);
    QString askAboutCopy(const QString& file);
    QString askAboutLeftovers(const QString& file);
    bool confirmReplacePlans(const std::vector<NamedPlan>& plans);
    void setModified(bool modified);
    bool listChanged() const;
    bool plansChanged() const;
    void setPlansSaved();

    Document& m_document;
    Questions& m_questions;
    QString m_path;
    TextEncoding m_encoding = TextEncoding::Locale;
    KnownFile m_known;
    int m_rowsRead = 0;
    QList<ListRow> m_saved; // the rows as read or saved: shared with the document's until it changes them
    // The plans as read or saved: those of the list's properties, and those
    // without a property (shared with the document's until it changes them).
    std::vector<NamedPlan> m_savedPlans;
    std::shared_ptr<const std::vector<NamedPlan>> m_savedOrphans;
    bool m_modified = false;
    std::unique_ptr<PlansDocument> m_plans;
    bool m_readOnly = false;
    QString m_lostOnSave;
    ListLock m_lock;
    WriteFaults m_faults;
};

} // namespace quillmere
