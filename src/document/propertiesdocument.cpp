/*
 * Keeps the property list and its repayment plans in step with their two files: it marks unsaved
 * changes, saves both files together, and deals with what an interrupted Save left behind. Reading
 * leaves snapshots of the rows, the plans and the plans without a property, and the modified mark
 * comes from comparing the document with them. A Save asks its questions first, writes next, and
 * renews the snapshots only once the write has succeeded. The read-only flag set while taking the
 * lock steers both saving and the repair of an unfinished Save, so the lock has to be settled
 * before either. Messages for the user go out through the questions object or come back as text,
 * where an empty text means there is nothing to tell.
 */
#include "document/propertiesdocument.h"

#include "common/error.h"
#include "common/gridlayout.h"
#include "document/commands.h"
#include "document/document.h"
#include "document/plansdocument.h"
#include "document/texts.h"
#include "storage/propertiesformat.h"
#include "storage/safefile.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <optional>
#include <utility>

namespace quillmere {

namespace {

// Whether the property rows hold the same texts in both, row by row. The rows the
// document has not written since are still shared with the saved ones and compare at once.
bool sameList(const QList<ListRow>& rows, const QList<ListRow>& saved)
{
    if (rows.isSharedWith(saved)) {
        return true;
    }
    if (rows.size() != saved.size()) {
        return false;
    }
    // Rows are compared by position, so two rows with different texts that swap places count as a
    // change even though the list holds the same properties.
    for (qsizetype r = 0; r < rows.size(); ++r) {
        if (!rows[r].sameTexts(saved[r])) {
            return false;
        }
    }
    return true;
}

// The first property row without a name that holds a figure (Save leaves rows
// without a name out of the file), counted from 1; 0 for none.
int firstNamelessRowWithFigures(const Document& document)
{
    const QList<ListRow>& rows = document.properties();
    for (qsizetype r = 0; r < rows.size(); ++r) {
        if (!rows[r].name().isEmpty()) {
            continue;
        }
        // Looks at the columns after the name, up to and including the payment; one filled cell is
        // enough. A row with neither name nor figures is passed over, so blank rows do not raise
        // Save's question. With the first such row at index 4 the result is 5, which keeps 0 free
        // to mean none.
        for (int c = InfoCol::Name + 1; c <= InfoCol::Payment; ++c) {
            if (!rows[r].field(c).isEmpty()) {
                return static_cast<int>(r) + 1;
            }
        }
    }
    return 0;
}

// Gives a fragment without capital or full stop, because confirmReplace sets it after a colon in
// the middle of its question.
QString rowsReadText(int rows)
{
    if (rows == 0) {
        return document::tr("no property was read");
    }
    if (rows == 1) {
        return document::tr("only the first property was read");
    }
    return document::tr("only the first %1 properties were read").arg(rows);
}

} // namespace

// The plans file is looked for in the folder of the property list. Its path is built from the
// member m_path, as the parameter has been moved from by then; this relies on m_path being
// declared before m_plans in the class, since members are initialized in the order of declaration.
PropertiesDocument::PropertiesDocument(Document& document, Questions& questions, QString path,
                                       QObject* parent)
    : QObject(parent), m_document(document), m_questions(questions), m_path(std::move(path)),
      m_plans(std::make_unique<PlansDocument>(QFileInfo(m_path).dir().filePath(QStringLiteral("plans.json"))))
{
}

// Defined here, where PlansDocument is a complete type, as a unique_ptr needs when it deletes its
// object.
PropertiesDocument::~PropertiesDocument() = default;

const QString& PropertiesDocument::plansPath() const
{
    return m_plans->path();
}

// Call this once the document holds the rows that were read: the snapshot is taken from the
// document, not from an argument. Rows put in afterwards would count as unsaved changes. The copy
// shares its data with the document's list, so sameList can answer at once until one of them is
// altered.
void PropertiesDocument::setRead(KnownFile known, TextEncoding encoding, int rowsRead)
{
    m_known = std::move(known);
    m_encoding = encoding;
    m_rowsRead = rowsRead;
    m_saved = m_document.properties();
    updateModified();
}

// Needs the property rows in place, since plans are matched to them by name. With two properties
// called "Flat" and three plans for "Flat", the first two plans go to those properties in order
// and the third becomes an orphan. Returns the reading fault and the note about orphans, parted by
// a blank line, or an empty text when there is neither.
QString PropertiesDocument::readPlans()
{
    const PlansRead read = m_plans->read();
    const auto nameOf = [this](qsizetype i) {
        return m_document.properties()[i].name().toString();
    };
    std::vector<NamedPlan> unmatched;
    // Matching works with positions in the list, but the document keeps plans by row id, so each
    // index is turned into an id here. Moving the plan out is fine: the vector being walked is a
    // temporary that lives until the loop ends.
    for (auto& [index, plan] : matchPlans(m_document.propertyCount(), nameOf, read.plans, &unmatched)) {
        m_document.setPlan(m_document.idOf(static_cast<int>(index)), std::move(plan));
    }
    // Plans that found no property stay with the document, so that plansToSave can write them back
    // instead of dropping them.
    m_document.setOrphans(unmatched);
    // The plans as read are the unchanged ones.
    setPlansSaved();
    updateModified();
    QStringList told;
    if (!read.ok()) {
        told << read.fault;
    }
    if (!unmatched.empty()) {
        told << orphansMessage(unmatched, QDir::toNativeSeparators(QFileInfo(m_plans->path()).fileName()));
    }
    return told.join(QStringLiteral("\n\n"));
}

// Walks the rows rather than the map, so the plans come in list order and under the names the rows
// have now. Renaming a property that has a plan therefore changes the result, and plansChanged
// reports it. A plan whose id belongs to no row is not given.
std::vector<NamedPlan> PropertiesDocument::listPlans() const
{
    std::vector<NamedPlan> plans;
    const std::map<quint64, loan::Plan>& byId = m_document.plans();
    if (byId.empty()) {
        return plans;
    }
    // Most properties have no plan: only those that have one are copied.
    for (const ListRow& row : m_document.properties()) {
        const auto found = byId.find(row.id());
        if (found != byId.end()) {
            plans.push_back({row.name().toString(), found->second});
        }
    }
    return plans;
}

// Orphans follow the plans of the list. Reading hands out plans of one name in file order, so an
// orphan that shares its name with a listed property is counted after the plans written for the
// list.
std::vector<NamedPlan> PropertiesDocument::plansToSave() const
{
    std::vector<NamedPlan> plans = listPlans();
    const std::vector<NamedPlan>& orphans = m_document.orphans();
    plans.insert(plans.end(), orphans.begin(), orphans.end());
    return plans;
}

QString PropertiesDocument::orphansMessage(const std::vector<NamedPlan>& orphans, const QString& fileName)
{
    if (orphans.size() == 1) {
        return document::tr(
                   "%1 holds a plan for \u201c%2\u201d, which is not in the list. It is kept in the "
                   "file; Plans Without a Property\u2026 on the property list's context menu gives it "
                   "to a property or deletes it.")
            .arg(fileName, orphans.front().property);
    }
    // The first few names, each once.
    constexpr int kMostNamed = 5;
    QStringList names;
    for (const NamedPlan& orphan : orphans) {
        const QString quoted = QStringLiteral("\u201c%1\u201d").arg(orphan.property);
        // Names are shown once each while the message counts plans: two orphans for "A" and one
        // for "B" read as 3 plans with two names. A repeated name does not use up one of the five
        // places.
        if (!names.contains(quoted)) {
            names << quoted;
        }
        if (names.size() == kMostNamed) {
            break;
        }
    }
    return document::tr("%1 holds %2 plans for properties that are not in the list (%3). They are kept in "
                        "the file; Plans Without a Property\u2026 on the property list's context menu gives "
                        "each to a property or deletes it.")
        .arg(fileName, QLocale().toString(static_cast<qlonglong>(orphans.size())),
             names.join(QStringLiteral(", ")) + (orphans.size() > static_cast<std::size_t>(kMostNamed)
                                                     ? QStringLiteral(", \u2026")
                                                     : QString()));
}

// Works the mark out afresh from both snapshots, so undoing an edit by hand clears it again. Code
// that replaces a snapshot has to do so before calling this, or the mark is judged against the old
// one.
void PropertiesDocument::updateModified()
{
    setModified(listChanged() || plansChanged());
}

bool PropertiesDocument::listChanged() const
{
    // A row without a name but with figures is not in the file, whatever was
    // read or saved: it counts as a change until it has a name or goes.
    return !sameList(m_document.properties(), m_saved) || firstNamelessRowWithFigures(m_document) != 0;
}

// Copies the plans of the list but keeps only the shared pointer to the orphans, so that
// plansChanged can recognize untouched orphans by the pointer alone.
void PropertiesDocument::setPlansSaved()
{
    m_savedPlans = listPlans();
    m_savedOrphans = m_document.sharedOrphans();
}

bool PropertiesDocument::plansChanged() const
{
    const std::shared_ptr<const std::vector<NamedPlan>>& orphans = m_document.sharedOrphans();
    // The same pointer means the same orphans, with no comparison of contents. A different pointer
    // counts as a change only when the contents differ too, or when no orphans were noted before;
    // that null test has to come before the saved pointer is followed.
    return listPlans() != m_savedPlans ||
           (orphans != m_savedOrphans && (!m_savedOrphans || *orphans != *m_savedOrphans));
}

void PropertiesDocument::setModified(bool modified)
{
    // The window is told only when the mark changes.
    if (m_modified != modified) {
        m_modified = modified;
        emit modifiedChanged(modified);
    }
}

// Returns whether the list's file may be replaced. Without a concern nothing is asked; otherwise
// only the answer Overwrite allows it, and any other answer keeps the file.
bool PropertiesDocument::confirmReplace(SaveConcern concern)
{
    const QString file = QDir::toNativeSeparators(QFileInfo(m_path).absoluteFilePath());
    QString question;
    switch (concern) {
    case SaveConcern::None:
        return true;
    case SaveConcern::ChangedOnDisk:
        question =
            document::tr("properties.txt was changed by another program since Quillmere read it.\n\n%1\n\n"
                         "Overwrite it with the list shown here? What the file holds now would be lost.")
                .arg(file);
        break;
    case SaveConcern::ReadIncomplete:
        question =
            document::tr("properties.txt could not be read whole when Quillmere started: %1.\n\n%2\n\n"
                         "Overwrite it with the list shown here? Whatever else the file holds would be lost.")
                .arg(rowsReadText(m_rowsRead), file);
        break;
    }
    // The default is to keep the file.
    return m_questions.ask(question, {Answer::Cancel, Answer::Overwrite}) == Answer::Overwrite;
}

// The counterpart of confirmReplace for plans.json. The concern is judged for the very plans that
// save is about to write, so the caller must pass the same vector here and to fileToSave.
bool PropertiesDocument::confirmReplacePlans(const std::vector<NamedPlan>& plans)
{
    const QString file = QDir::toNativeSeparators(QFileInfo(m_plans->path()).absoluteFilePath());
    QString question;
    switch (m_plans->concernBeforeSave(plans)) {
    case PlansDocument::Concern::None:
        return true;
    case PlansDocument::Concern::ChangedOnDisk:
        question =
            document::tr(
                "plans.json was changed by another program since Quillmere read it.\n\n%1\n\n"
                "Overwrite it with the repayment plans shown here? What the file holds now would be lost.")
                .arg(file);
        break;
    case PlansDocument::Concern::ReadIncomplete:
        question =
            document::tr(
                "plans.json could not be read whole when Quillmere started.\n\n%1\n\n"
                "Overwrite it with the repayment plans shown here? Whatever else the file holds would be "
                "lost.")
                .arg(file);
        break;
    }
    return m_questions.ask(question, {Answer::Cancel, Answer::Overwrite}) == Answer::Overwrite;
}

// Returns true only when the files were written. The order matters: refusals come first, then the
// questions, then the write, then the bookkeeping. A refusal or a declined question thus returns
// before the write begins, and an Error thrown by the write skips the bookkeeping, so the
// snapshots and m_known still describe the last successful read or save.
bool PropertiesDocument::save()
{
    if (m_readOnly) {
        m_questions.tell(document::tr("The property list %1 was not saved: another Quillmere window has it "
                                      "open, and this window opened it read-only. Save your changes in that "
                                      "window, or close it and start Quillmere again to open the list here "
                                      "for editing.")
                             .arg(QDir::toNativeSeparators(QFileInfo(m_path).absoluteFilePath())));
        return false;
    }
    try {
        // A link that leads nowhere, and a target that is no ordinary file, are
        // refused before anything is asked; nothing opens such a file. So is a
        // plans.json that is no ordinary file: the list is not written without its plans.
        const QString target = resolveSaveTarget(m_path);
        // Collected once and used for the refusal, the question and the write, so that all three
        // speak of the same plans.
        const std::vector<NamedPlan> plans = plansToSave();
        // Both checks run before the loop starts, and only the first refusal is told: when the
        // list and the plans are both refused, the user hears about the list.
        for (const QString& refusal :
             {saveRefusalBeforeAsking(m_path), m_plans->refusalBeforeAsking(plans)}) {
            if (!refusal.isEmpty()) {
                m_questions.tell(refusal);
                return false;
            }
        }
        // What the file must still hold just before the new list replaces it: what
        // was read or last saved, or what it held when the user agreed to overwrite it
        // (taken before the question: a change while it is open is caught too).
        KnownFile expected = m_known;
        if (const SaveConcern found = concernBeforeSave(target, m_known); found != SaveConcern::None) {
            expected = fileAsItIsNow(target);
            if (!confirmReplace(found)) {
                return false;
            }
        }
        if (!m_lostOnSave.isEmpty()) {
            const QString question =
                document::tr("Saving would not write back all that was read from properties.txt: "
                             "%1.\n\nSave the list as it is shown here?")
                    .arg(m_lostOnSave);
            if (m_questions.ask(question, {Answer::Cancel, Answer::Save}) != Answer::Save) {
                return false;
            }
        }
        // The question names only the first such row, but agreeing to it covers all rows without a
        // name.
        if (const int row = firstNamelessRowWithFigures(m_document); row != 0) {
            const QString question =
                document::tr(
                    "Row %1 of the property list has figures but no name. Save leaves rows without a name "
                    "out "
                    "of the file, so its figures would be lost.\n\nSave without the rows that have no name?")
                    .arg(row);
            if (m_questions.ask(question, {Answer::Cancel, Answer::Save}) != Answer::Save) {
                return false;
            }
        }
        // The plans are asked about before anything is written, and written with the list.
        if (!confirmReplacePlans(plans)) {
            return false;
        }
        SaveFileOptions options;
        // An empty text lets the save go on; any other text is the reason to stop. The lambda
        // holds a reference to expected, so expected has to outlive the call to savePropertyRows.
        // It therefore sees the state taken when the user agreed to overwrite, not the older
        // m_known. An expected state of Incomplete is let through without a comparison.
        options.lastCheck = [&expected](const QString& file) -> QString {
            if (expected.state == KnownFile::State::Incomplete ||
                concernBeforeSave(file, expected) == SaveConcern::None) {
                return {};
            }
            return document::tr(
                "Another program changed it while the list was being saved. Save again to see what "
                "to do.");
        };
        // Stays empty when fileToSave gives nothing to write for the plans, and otherwise holds
        // exactly one entry, which the bookkeeping after the write relies on.
        std::vector<FileToSave> beside;
        if (std::optional<FileToSave> plansFile = m_plans->fileToSave(plans, m_path)) {
            beside.push_back(std::move(*plansFile));
        }
        // The list and the file beside it go into one call, so both belong to the same Save. The
        // result carries the encoding and the bytes written, and both are kept below.
        EncodedList written =
            savePropertyRows(rowsOf(m_document), m_path, m_encoding, options, beside, m_faults);
        m_encoding = written.encoding;
        // The file now holds only what the list shows, so there is nothing left to warn about and
        // the next Save does not ask this again.
        m_lostOnSave.clear();
        // The bytes just written become what the next Save expects to find on disk; without this,
        // the program's own Save would look like a change by another program.
        m_known = KnownFile::whole(std::move(written.bytes));
        // The saved list is now the document's (a copy that shares its texts),
        // which is therefore unchanged.
        m_saved = m_document.properties();
        // The plans document is told of new content only if its file was part of this Save;
        // otherwise what it knows of the file still holds.
        if (!beside.empty()) {
            m_plans->setSaved(beside.front().bytes);
        }
        setPlansSaved();
        // The list and the plans are the ones just written: only a row left out of
        // the file for want of a name still counts as a change.
        setModified(firstNamelessRowWithFigures(m_document) != 0);
        return true;
    } catch (const Error& error) {
        m_questions.tell(error.message());
        updateModified();
        return false;
    }
}

QString PropertiesDocument::lostOnSave(const LoadResult& loaded)
{
    if (loaded.firstLongLine == 0) {
        return {};
    }
    return document::tr("line %1 has %2 fields; fields after the fifth are not saved")
        .arg(loaded.firstLongLine)
        .arg(loaded.firstLongLineFields);
}

// Takes the lock file that stands beside the list under the list's name plus ".lock". The user is
// asked only when another window holds it, and anything but an explicit OpenAnyway makes this
// window read-only. Run it before askAboutUnfinishedSave, which reads that flag to decide whether
// it may touch files.
QString PropertiesDocument::lockList()
{
    m_lock = ListLock::take(m_path + QStringLiteral(".lock"));
    if (m_lock.state() != ListLock::State::HeldElsewhere) {
        // This window's now, or a folder that takes no lock file; a lock file that
        // is no file was refused, and is told.
        return m_lock.refusal();
    }
    const QString question =
        document::tr(
            "The property list %1 is open in another Quillmere window.\n\nOpen it read-only here (Save is "
            "refused, so the other window's edits stay), or open it anyway?")
            .arg(QDir::toNativeSeparators(QFileInfo(m_path).absoluteFilePath()));
    m_readOnly = m_questions.ask(question, {Answer::ReadOnly, Answer::OpenAnyway}) != Answer::OpenAnyway;
    return m_lock.refusal();
}

namespace {

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// "19/12/2026 10:04, 1,234 bytes, owner anna" in the user's locale.
QString factsText(const FileFacts& facts)
{
    const QLocale locale;
    return document::tr("%1, %2 bytes, owner %3")
        .arg(locale.toString(facts.modified, QLocale::ShortFormat), locale.toString(facts.size), facts.owner);
}

// The resolved file at path, or nothing when its links lead nowhere (start-up tells
// what is wrong with it).
QString resolvedOrNothing(const QString& path)
{
    // An empty path is the sign the caller tests for: such a file is struck from those that
    // finishing may write, and nothing is asked about it.
    try {
        return resolveLinks(path);
    } catch (const Error&) {
        return {};
    }
}

} // namespace

// Finishing a Save or putting a copy back changes files on disk, and nothing here reloads the
// document, so this belongs before the list is read. The recorded Save is finished first, because
// that can settle what the questions about copies and leftovers would otherwise be about.
QString PropertiesDocument::askAboutUnfinishedSave()
{
    // A window that is saving the list right now owns what lies beside it.
    if (unfinishedSave(saveMarkerPath(m_path)).state == UnfinishedSave::State::Busy) {
        return {};
    }
    const QString list = resolvedOrNothing(m_path);
    const QString plans = resolvedOrNothing(m_plans->path());
    QStringList told;
    told << finishSave(list, plans);
    for (const QString& file : {list, plans}) {
        if (!file.isEmpty()) {
            // The operands of << are evaluated from left to right, so the question about the copy
            // is answered, and the copy perhaps restored, before the leftovers are looked up.
            told << askAboutCopy(file) << askAboutLeftovers(file);
        }
    }
    // Steps with nothing to say gave empty texts; left in, they would add stray blank lines to the
    // joined message.
    told.removeAll(QString());
    return told.join(QStringLiteral("\n\n"));
}

// Takes resolved paths, either of which may be empty. A read-only window only looks at the record
// and tells of it, while any other window tries to finish the Save and reports how that went.
QString PropertiesDocument::finishSave(const QString& list, const QString& plans)
{
    const QString marker = saveMarkerPath(m_path);
    if (m_readOnly) {
        if (unfinishedSave(marker).state != UnfinishedSave::State::Recorded) {
            return {};
        }
        return document::tr(
                   "A Save of the property list did not finish: Quillmere was stopped while it wrote "
                   "the files, as %1 records. This window opened the list read-only, so it does not "
                   "finish that Save. Close the other Quillmere window and start Quillmere again to "
                   "finish it.")
            .arg(shown(marker));
    }
    // Limits what finishing may write to the list and the plans file as resolved, whatever paths
    // the record names. Paths that did not resolve are taken out so that an empty one is never
    // passed on as a permitted file.
    QStringList mayWrite{list, plans};
    mayWrite.removeAll(QString());
    const UnfinishedSave save = finishUnfinishedSave(marker, mayWrite);
    QStringList files;
    for (const QString& file : save.state == UnfinishedSave::State::Finished ? save.changed : save.files) {
        files << shown(file);
    }
    switch (save.state) {
    case UnfinishedSave::State::Finished:
        if (files.isEmpty()) {
            return {}; // every file had taken its new content before Quillmere stopped
        }
        return document::tr(
                   "A Save of the property list did not finish: Quillmere was stopped while it wrote "
                   "the files. It is finished now, and these files hold what that Save wrote:\n\n%1")
            .arg(files.join(u'\n'));
    case UnfinishedSave::State::NotFinished:
        return document::tr(
                   "A Save of the property list did not finish: Quillmere was stopped while it wrote "
                   "the files. It could not be finished now: %1\n\nThe files were left as they are; "
                   "what that Save wrote is kept beside them, and Quillmere asks about it next.")
            .arg(save.reason);
    default:
        return {};
    }
}

// Handles the copy of one file from before an unfinished Save. The cases run from the least to the
// most that may be done: no copy, one not owned by the user, one equal to the file, a read-only
// window, a copy older than a later Save, and last the offer to put it back. Returns a message
// only where there is something to tell after the questions.
QString PropertiesDocument::askAboutCopy(const QString& file)
{
    const BeforeSaveCopy facts = beforeSaveCopy(file);
    if (!facts.copy.exists) {
        return {};
    }
    const QString copy = beforeSavePath(file);
    const QString name = QFileInfo(file).fileName();
    const QString both = document::tr("The copy: %1\nThe file: %2")
                             .arg(factsText(facts.copy),
                                  facts.list.exists ? factsText(facts.list) : document::tr("not there"));
    // This test has to stay ahead of the one for equal content, whose branch removes the copy
    // without asking.
    if (!facts.ownedByUser) {
        // Never offered, never copied over the file, never removed.
        return document::tr(
                   "%1 stands beside %2 where a Save that did not finish keeps its copy, but Quillmere "
                   "does not offer it: %3\n\n%4\n\nBoth are left as they are.")
            .arg(shown(copy), shown(file), facts.notOffered, both);
    }
    if (facts.sameAsList) {
        if (!m_readOnly) {
            try {
                removeLeftover(copy); // it holds what the file holds: nothing is lost
            } catch (const Error&) {
                // it stays, and is nothing to ask about
            }
        }
        return {};
    }
    if (m_readOnly) {
        return document::tr("A Save of %1 did not finish, and %2 holds %1 as it was before that Save.\n\n%3"
                            "\n\nThis window opened the list read-only, so it puts nothing back and removes "
                            "nothing. Close the other Quillmere window and start Quillmere again to decide "
                            "about the copy.")
            .arg(name, shown(copy), both);
    }
    // Here only deleting is offered, not restoring, since the file is newer than the copy. Keeping
    // both returns no message, and the question comes again at the next start while the copy is
    // there.
    if (facts.listSavedSince) {
        const QString question =
            document::tr("%1 holds a copy of %2 from a Save that did not finish, but a later Save of %2 "
                         "completed since: the copy is older than the file, and putting it back would undo "
                         "that Save.\n\n%3\n\nDelete the copy, or keep both?")
                .arg(shown(copy), name, both);
        if (m_questions.ask(question, {Answer::Keep, Answer::Delete}) != Answer::Delete) {
            return {};
        }
        try {
            removeLeftover(copy);
        } catch (const Error& error) {
            return error.message();
        }
        return {};
    }
    const QString question =
        document::tr("A Save of %3 did not finish. %3 as it was before that Save is kept in\n\n%1\n\nand %2 "
                     "may be part-written now.\n\n%4\n\nPut the copy back, or keep the file as it is and the "
                     "copy under its name?")
            .arg(shown(copy), shown(file), name, both);
    // The default changes nothing.
    if (m_questions.ask(question, {Answer::Keep, Answer::Restore}) != Answer::Restore) {
        return {};
    }
    // A failed restore is returned as text instead of thrown, so the checks that follow in
    // askAboutUnfinishedSave still run.
    try {
        restoreBeforeSave(file);
    } catch (const Error& error) {
        return error.message();
    }
    return {};
}

// Handles the partly or wholly written files an unfinished Save left beside one file. They are
// only ever kept or deleted here, never put in the file's place, since they may hold just a part
// of the content.
QString PropertiesDocument::askAboutLeftovers(const QString& file)
{
    const std::vector<Leftover> leftovers = leftoversOf(file);
    if (leftovers.empty()) {
        return {};
    }
    constexpr std::size_t kMostNamed = 5;
    QStringList named;
    for (std::size_t i = 0; i < leftovers.size() && i < kMostNamed; ++i) {
        named << document::tr("%1 (%2)").arg(shown(leftovers[i].path), factsText(leftovers[i].facts));
    }
    // Seven leftovers are shown as five names and "and 2 more". The test also guards the
    // subtraction, which is unsigned and would wrap round for fewer than five.
    if (leftovers.size() > kMostNamed) {
        named
            << document::tr("and %1 more").arg(QLocale().toString(qulonglong(leftovers.size() - kMostNamed)));
    }
    const QString name = QFileInfo(file).fileName();
    const QString what =
        document::tr(
            "A Save that did not finish left what it was writing into %1 beside it:\n\n%2\n\n"
            "It may be the whole of what that Save wrote or only a part; %1 holds what it held before "
            "that Save.")
            .arg(name, named.join(u'\n'));
    // The same description serves both cases: a read-only window returns it as a message, any
    // other puts it at the head of a question.
    if (m_readOnly) {
        return what + QStringLiteral("\n\n") +
               document::tr("This window opened the list read-only, so it removes nothing. Look at the files "
                            "in a text editor, and remove them once you no longer need them.");
    }
    const QString question =
        what + QStringLiteral("\n\n") +
        document::tr(
            "Keep both, %1 as it is and these files beside it (to look at them in a text editor), or "
            "delete these files?")
            .arg(name);
    if (m_questions.ask(question, {Answer::Keep, Answer::Delete}) != Answer::Delete) {
        return {};
    }
    QStringList failed;
    // Deletes every leftover, including those the question only counted. Each removal has its own
    // try, so one that fails does not keep the rest from being removed, and the failures are told
    // together.
    for (const Leftover& leftover : leftovers) {
        try {
            removeLeftover(leftover.path);
        } catch (const Error& error) {
            failed << error.message();
        }
    }
    return failed.join(QStringLiteral("\n\n"));
}

// Returns whether the window may close. It relies on m_modified, so edits have to be followed by
// updateModified before this is asked.
bool PropertiesDocument::mayClose()
{
    if (!m_modified) {
        return true;
    }
    // The question names what changed: the list, the plans, or both.
    QString question =
        document::tr("The property list has changes that are not saved. Save them before closing?");
    // The first wording stands when only the list changed; these two replace it when the plans
    // changed, with or without the list.
    if (plansChanged()) {
        question = listChanged() ? document::tr("The property list and the repayment plans have changes that "
                                                "are not saved. Save them before closing?")
                                 : document::tr("The repayment plans have changes that are not saved. Save "
                                                "them before closing?");
    }
    const Answer answer = m_questions.ask(question, {Answer::Save, Answer::Discard, Answer::Cancel});
    switch (answer) {
    case Answer::Save:
        // A Save that is refused, declined or fails keeps the window open. In a read-only window
        // save always returns false, so with changes pending only Discard closes it. A Save that
        // left out rows without a name still returns true, and the window closes although the mark
        // stays on.
        return save();
    case Answer::Discard:
        return true;
    default:
        break;
    }
    return false;
}

} // namespace quillmere
