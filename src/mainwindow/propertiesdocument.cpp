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

#include <algorithm>
#include <future>
#include <optional>
#include <vector>

namespace quillmere {

namespace {

using Answer = UserFeedback::Answer;

bool sameList(const Grid& info, const PropertyList& list)
{
    if (info.rows() - kFirstPropertyRow != list.size())
        return false;
    for (int r = kFirstPropertyRow; r < info.rows(); ++r) {
        const PropertyRow& row = list[r - kFirstPropertyRow];
        for (int c = InfoCol::Name; c <= InfoCol::Payment; ++c) {
            if (info.cellText(r, c) != row.field(c))
                return false;
        }
    }
    return true;
}

// A text of the grid's as a string of its own, which the saved list keeps after
// the grid has changed (a cell's text shared, where the grid keeps QStrings).
[[maybe_unused]] QString keptText(const QString& text)
{
    return text;
}
[[maybe_unused]] QString keptText(QStringView text)
{
    return text.toString();
}

// Whether a cell holds the text; a text the cell shares is not read again.
bool sameText(QStringView cell, const QString& text)
{
    return cell.size() == text.size() && (cell.data() == text.constData() || cell == text);
}

// The rows of grdInfo as Save reads them, straight from the grid's cells. Reading
// a row also compares it with the same row of the list last read or saved, so
// that once the file is written that list is brought up to date row by row, where
// it differs, instead of being taken from the grid anew and compared again. Rows
// are read on several threads at once, each noting only its own row.
class RowsForSave {
public:
    RowsForSave(const Grid& info, PropertyList& saved)
        : m_info(info), m_saved(saved), m_grid(rowsOf(info)),
          m_differs(static_cast<std::size_t>(m_grid.count), false)
    {
    }

    PropertyRows rows()
    {
        return {m_grid.count, [this](qsizetype index) {
                    const PropertyFields fields = m_grid.fields(index);
                    const PropertyList& saved = m_saved;
                    if (index >= saved.size() ||
                        !std::equal(fields.cbegin(), fields.cend(), saved[index].fields.cbegin(), sameText))
                        m_differs[static_cast<std::size_t>(index)] = true;
                    return fields;
                }};
    }

    // After the rows were written: the saved list becomes the list in the grid.
    void takeAsSaved()
    {
        m_saved.resize(m_grid.count);
        for (qsizetype index = 0; index < m_grid.count; ++index) {
            if (!m_differs[static_cast<std::size_t>(index)])
                continue;
            PropertyRow& row = m_saved[index];
            for (int c = InfoCol::Name; c <= InfoCol::Payment; ++c)
                row.field(c) = keptText(m_info.cellText(kFirstPropertyRow + static_cast<int>(index), c));
        }
    }

private:
    const Grid& m_info;
    PropertyList& m_saved;
    PropertyRows m_grid;
    // One flag a row, each written by the thread that reads the row: a byte of its
    // own, never a bit shared with other rows.
    std::vector<char> m_differs;
};

QString rowsReadText(int rows)
{
    if (rows == 0)
        return PropertiesDocument::tr("no property was read");
    if (rows == 1)
        return PropertiesDocument::tr("only the first property was read");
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
    m_saved = propertyList(m_info);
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
        // list is encoded; nothing is written before the answer is known.
        std::future<SaveConcern> concern =
            std::async(std::launch::async, [&] { return concernBeforeSave(target, m_known); });
        std::optional<RowsForSave> rows(std::in_place, m_info, m_saved);
        PreparedList prepared = prepareSave(rows->rows(), m_encoding);
        if (const SaveConcern found = concern.get(); found != SaveConcern::None) {
            if (!confirmReplace(found))
                return false;
            // The window's events ran while the question was open: the list is
            // encoded again as it is now.
            rows.emplace(m_info, m_saved);
            prepared = prepareSave(rows->rows(), m_encoding);
        }
        EncodedList written = saveEncodedList(std::move(prepared), m_path);
        m_encoding = written.encoding;
        m_known = KnownFile::whole(std::move(written.bytes));
        // The saved list is now the one in the grid, which is therefore unchanged.
        rows->takeAsSaved();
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
    if (!m_modified)
        return true;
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
