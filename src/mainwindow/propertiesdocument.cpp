#include "mainwindow/propertiesdocument.h"

#include "common/error.h"
#include "common/gridlayout.h"
#include "grid/grid.h"
#include "mainwindow/feedback.h"
#include "mainwindow/gridcommands.h"
#include "storage/propertiesformat.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include <future>
#include <utility>

namespace quillmere {

namespace {

using Answer = UserFeedback::Answer;

bool sameList(const Grid& info, const CellRows& saved)
{
    return info.cells().sameTexts(saved, kFirstPropertyRow, InfoCol::Name, InfoCol::Payment);
}

QString rowsReadText(int rows)
{
    if (rows == 0) {
        return PropertiesDocument::tr("no property was read");
    }
    if (rows == 1) {
        return PropertiesDocument::tr("only the first property was read");
    }
    return PropertiesDocument::tr("only the first %1 properties were read").arg(rows);
}

} // namespace

PropertiesDocument::PropertiesDocument(QWidget& window, Grid& info, UserFeedback& feedback, QString path)
    : QObject(&window), m_window(window), m_info(info), m_feedback(feedback), m_path(std::move(path))
{
}

void PropertiesDocument::setRead(KnownFile known, TextEncoding encoding, int rowsRead)
{
    m_known = std::move(known);
    m_encoding = encoding;
    m_rowsRead = rowsRead;
    m_saved = m_info.cells();
    updateModified();
}

void PropertiesDocument::updateModified()
{
    m_modified = !sameList(m_info, m_saved);
    m_window.setWindowModified(m_modified);
}

bool PropertiesDocument::confirmReplace(SaveConcern concern)
{
    const QString file = QDir::toNativeSeparators(QFileInfo(m_path).absoluteFilePath());
    QString question;
    switch (concern) {
    case SaveConcern::None:
        return true;
    case SaveConcern::ChangedOnDisk:
        question = tr("properties.txt was changed by another program since Quillmere read it.\n\n%1\n\n"
                      "Overwrite it with the list shown here? What the file holds now would be lost.")
                       .arg(file);
        break;
    case SaveConcern::ReadIncomplete:
        question = tr("properties.txt could not be read whole when Quillmere started: %1.\n\n%2\n\n"
                      "Overwrite it with the list shown here? Whatever else the file holds would be lost.")
                       .arg(rowsReadText(m_rowsRead), file);
        break;
    }
    // The default is to keep the file.
    return m_feedback.ask(&m_window, question, {Answer::Cancel, Answer::Overwrite}) == Answer::Overwrite;
}

bool PropertiesDocument::save()
{
    try {
        // A link that leads nowhere is refused before anything is asked.
        const QString target = resolveSaveTarget(m_path);
        // The file on disk is compared with the one last read or written while the
        // list is encoded (on this thread when no other can be started); nothing is
        // written before the answer is known.
        std::future<SaveConcern> concern = std::async(std::launch::async | std::launch::deferred,
                                                      [&] { return concernBeforeSave(target, m_known); });
        PreparedList prepared = prepareSave(rowsOf(m_info), m_encoding);
        if (const SaveConcern found = concern.get(); found != SaveConcern::None) {
            if (!confirmReplace(found)) {
                return false;
            }
            // The window's events ran while the question was open: the list is
            // encoded again as it is now.
            prepared = prepareSave(rowsOf(m_info), m_encoding);
        }
        EncodedList written = saveEncodedList(std::move(prepared), m_path);
        m_encoding = written.encoding;
        m_known = KnownFile::whole(std::move(written.bytes));
        // The saved list is now the one in the grid (a copy that shares its
        // texts), which is therefore unchanged.
        m_saved = m_info.cells();
        m_modified = false;
        m_window.setWindowModified(false);
        return true;
    } catch (const Error& error) {
        m_feedback.message(&m_window, error.message());
        return false;
    }
}

bool PropertiesDocument::mayClose()
{
    if (!m_modified) {
        return true;
    }
    const Answer answer = m_feedback.ask(
        &m_window, tr("The property list has changes that are not saved. Save them before closing?"),
        {Answer::Save, Answer::Discard, Answer::Cancel});
    switch (answer) {
    case Answer::Save:
        return save();
    case Answer::Discard:
        return true;
    case Answer::Overwrite:
    case Answer::Cancel:
        break;
    }
    return false;
}

} // namespace quillmere
