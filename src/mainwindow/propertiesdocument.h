#pragma once

#include "common/property.h"
#include "grid/gridrow.h"
#include "storage/listlock.h"
#include "storage/propertiesfile.h"
#include "storage/savesafety.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace quillmere {

class Grid;
class PlansDocument;
class UserFeedback;
namespace loan {
struct NamedPlan;
}

// The property list as a document: what the file held when it was read or last
// saved, whether the list in grdInfo differs from it, and Save with the questions
// that keep a list on disk from being destroyed.
//
// The list is changed when its rows differ from those read or saved, compared by
// content: typing a character and deleting it again is no change. The window shows
// it through windowModified ("Quillmere" while nothing is changed). The schedule
// and the totals are not part of the file.
class PropertiesDocument : public QObject {
    Q_OBJECT

public:
    PropertiesDocument(QWidget& window, Grid& info, UserFeedback& feedback, QString path);

    const QString& path() const { return m_path; }

    // The repayment plans are saved with the list and count for its changed mark:
    // their document, and the plans as the window holds them now.
    using CurrentPlans = std::function<std::vector<loan::NamedPlan>()>;
    void setPlans(PlansDocument& plans, CurrentPlans current);

    // The start-up read ended: what it found and in which encoding. The list now in
    // grdInfo is the unchanged list (the default row of an empty file included).
    void setRead(KnownFile known, TextEncoding encoding, int rowsRead);

    // What the first Save would not write back of what was read, as words for
    // the question Save asks first ("line 1 has 9 fields; ..."), or nothing.
    void setLostOnSave(QString what) { m_lostOnSave = std::move(what); }
    static QString lostOnSave(const LoadResult& loaded);

    // Whether the list differs from the one read or saved.
    bool isModified() const { return m_modified; }
    // Compares the list with the one read or saved and shows the result in the caption.
    void updateModified();

    // Save: asks first when the file changed on disk since it was read or saved, or
    // was not read whole at start-up; writes only with a yes. A failure is told in a
    // message. Returns whether the list is now on disk.
    bool save();

    // Before the list is read at start-up: a copy of the list that a Save which
    // rewrote it in place left behind (it never finished, so the file may hold a
    // part-written list) is told, with the offer to put it back or to keep the
    // file as it is and the copy where it is.
    void askAboutUnfinishedSave();

    // At start-up, before the list is read: takes the lock beside the list
    // (properties.txt.lock, held while the window lives; see ListLock). When
    // another window holds it, asks whether to open the list read-only (Save then
    // refuses, typing works as always) or anyway. A folder that takes no lock file
    // opens as before.
    void lockList();
    bool isReadOnly() const { return m_readOnly; }

    // Closing the window with a changed list asks Save, Discard or Cancel. Returns
    // whether the window may close: Cancel and a Save that fails keep it open.
    bool mayClose();

private:
    bool confirmReplace(SaveConcern concern);
    bool confirmReplacePlans(const std::vector<loan::NamedPlan>& plans);
    void setModified(bool modified);

    QWidget& m_window;
    Grid& m_info;
    UserFeedback& m_feedback;
    QString m_path;
    TextEncoding m_encoding = TextEncoding::Locale;
    KnownFile m_known;
    int m_rowsRead = 0;
    QList<GridRow> m_saved; // grdInfo's rows as read or saved: shared with the grid's until it changes them
    bool m_modified = false;
    PlansDocument* m_plans = nullptr;
    CurrentPlans m_currentPlans;
    bool m_readOnly = false;
    QString m_lostOnSave;
    ListLock m_lock;
};

} // namespace quillmere
