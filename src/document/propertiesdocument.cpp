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
        for (int c = InfoCol::Name + 1; c <= InfoCol::Payment; ++c) {
            if (!rows[r].field(c).isEmpty()) {
                return static_cast<int>(r) + 1;
            }
        }
    }
    return 0;
}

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

PropertiesDocument::PropertiesDocument(Document& document, Questions& questions, QString path,
                                       QObject* parent)
    : QObject(parent), m_document(document), m_questions(questions), m_path(std::move(path)),
      m_plans(std::make_unique<PlansDocument>(QFileInfo(m_path).dir().filePath(QStringLiteral("plans.json"))))
{
}

PropertiesDocument::~PropertiesDocument() = default;

const QString& PropertiesDocument::plansPath() const
{
    return m_plans->path();
}

void PropertiesDocument::setRead(KnownFile known, TextEncoding encoding, int rowsRead)
{
    m_known = std::move(known);
    m_encoding = encoding;
    m_rowsRead = rowsRead;
    m_saved = m_document.properties();
    updateModified();
}

QString PropertiesDocument::readPlans()
{
    const PlansRead read = m_plans->read();
    const auto nameOf = [this](qsizetype i) {
        return m_document.properties()[i].name().toString();
    };
    std::vector<NamedPlan> unmatched;
    for (auto& [index, plan] : matchPlans(m_document.propertyCount(), nameOf, read.plans, &unmatched)) {
        m_document.setPlan(m_document.idOf(static_cast<int>(index)), std::move(plan));
    }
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

void PropertiesDocument::updateModified()
{
    // A row without a name but with figures is not in the file, whatever was
    // read or saved: it counts as a change until it has a name or goes. The plans
    // count as well.
    setModified(!sameList(m_document.properties(), m_saved) || firstNamelessRowWithFigures(m_document) != 0 ||
                plansChanged());
}

void PropertiesDocument::setPlansSaved()
{
    m_savedPlans = listPlans();
    m_savedOrphans = m_document.sharedOrphans();
}

bool PropertiesDocument::plansChanged() const
{
    const std::shared_ptr<const std::vector<NamedPlan>>& orphans = m_document.sharedOrphans();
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

bool PropertiesDocument::save()
{
    if (m_readOnly) {
        m_questions.tell(document::tr("The property list was not saved: another Quillmere window has it "
                                      "open, and this window opened it read-only."));
        return false;
    }
    try {
        // A link that leads nowhere, and a target that is no ordinary file, are
        // refused before anything is asked; nothing opens such a file.
        const QString target = resolveSaveTarget(m_path);
        if (const QString refusal = saveRefusalBeforeAsking(m_path); !refusal.isEmpty()) {
            m_questions.tell(refusal);
            return false;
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
        // The plans are asked about before anything is written, and written after the list.
        const std::vector<NamedPlan> plans = plansToSave();
        if (!confirmReplacePlans(plans)) {
            return false;
        }
        SaveFileOptions options;
        options.lastCheck = [&expected](const QString& file) -> QString {
            if (expected.state == KnownFile::State::Incomplete ||
                concernBeforeSave(file, expected) == SaveConcern::None) {
                return {};
            }
            return document::tr(
                "Another program changed it while the list was being saved. Save again to see what "
                "to do.");
        };
        EncodedList written = savePropertyRows(rowsOf(m_document), m_path, m_encoding, options);
        m_encoding = written.encoding;
        m_lostOnSave.clear();
        m_known = KnownFile::whole(std::move(written.bytes));
        // The saved list is now the document's (a copy that shares its texts),
        // which is therefore unchanged.
        m_saved = m_document.properties();
        m_plans->save(plans);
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

void PropertiesDocument::lockList()
{
    m_lock = ListLock::take(m_path + QStringLiteral(".lock"));
    if (m_lock.state() != ListLock::State::HeldElsewhere) {
        return; // this window's now, or a folder that takes no lock file
    }
    const QString question =
        document::tr(
            "The property list %1 is open in another Quillmere window.\n\nOpen it read-only here (Save is "
            "refused, so the other window's edits stay), or open it anyway?")
            .arg(QDir::toNativeSeparators(QFileInfo(m_path).absoluteFilePath()));
    m_readOnly = m_questions.ask(question, {Answer::ReadOnly, Answer::OpenAnyway}) != Answer::OpenAnyway;
}

void PropertiesDocument::askAboutUnfinishedSave()
{
    QString target;
    try {
        target = resolveLinks(m_path);
    } catch (const Error&) {
        return; // start-up tells what is wrong with the file
    }
    const QString copy = beforeSavePath(target);
    if (!QFileInfo::exists(copy) && !QFileInfo(copy).isSymLink()) {
        return;
    }
    const QString question =
        document::tr(
            "A Save of the property list did not finish. The list as it was before that Save is kept "
            "in\n\n%1\n\n"
            "and %2 may hold a part-written list.\n\nPut the copy back, or keep the file as it is and the "
            "copy under its name?")
            .arg(QDir::toNativeSeparators(copy), QDir::toNativeSeparators(target));
    // The default changes nothing.
    if (m_questions.ask(question, {Answer::Keep, Answer::Restore}) != Answer::Restore) {
        return;
    }
    try {
        restoreBeforeSave(target);
    } catch (const Error& error) {
        m_questions.tell(error.message());
    }
}

bool PropertiesDocument::mayClose()
{
    if (!m_modified) {
        return true;
    }
    const Answer answer = m_questions.ask(
        document::tr("The property list has changes that are not saved. Save them before closing?"),
        {Answer::Save, Answer::Discard, Answer::Cancel});
    switch (answer) {
    case Answer::Save:
        return save();
    case Answer::Discard:
        return true;
    default:
        break;
    }
    return false;
}

} // namespace quillmere
