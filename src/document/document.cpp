/*
 * Carries out every write to the property list, the plans, the schedule and the orphans, and takes
 * it back or makes it again. A setter first drops a write that changes nothing, then exchanges the
 * new value with the held one, so the DocumentChange ends up with the old value, and hands that to
 * record(). undo() and redo() run the same exchange helpers through apply(), without recording.
 * Writers that add, remove or move rows call settle() last, so a schedule reset lands in the step
 * after the row change that caused it.
 */
#include "document/document.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace quillmere {

namespace {

const loan::Plan& noPlan()
{
    // Static, because planOf() returns a reference to it that must outlive the call.
    static const loan::Plan none;
    return none;
}

} // namespace

std::optional<DocumentStep::Cell> DocumentStep::singleCell() const
{
    if (m_changes.size() != 1) {
        return std::nullopt;
    }
    const DocumentChange& change = m_changes.front();
    if (change.kind == DocumentChange::Kind::Fields && change.rows.size() == 1 && change.to != 0) {
        return Cell{change.kind, static_cast<quint64>(change.index), change.to};
    }
    if (change.kind == DocumentChange::Kind::Extra) {
        return Cell{change.kind, change.id, change.month};
    }
    return std::nullopt;
}

// The later step must directly follow this one. Typing 1, 12, 123 into one field gives a step
// holding "1" and a later one holding "12"; only the first is kept, so undo swaps "1" in and takes
// "123" out, which redo then puts back.
void DocumentStep::append(DocumentStep&& later)
{
    const std::optional<Cell> mine = singleCell();
    if (mine && mine == later.singleCell()) {
        return; // taking both back goes back to the first text; making them again swaps the last one in
    }
    m_changes.insert(m_changes.end(), std::make_move_iterator(later.m_changes.begin()),
                     std::make_move_iterator(later.m_changes.end()));
    later.m_changes.clear();
}

// Sheet and orphans start as empty objects, not null, since sheet() and orphans() dereference them
// unchecked.
Document::Document(QObject* parent)
    : QObject(parent), m_sheet(std::make_shared<const ScheduleSheet>()),
      m_orphans(std::make_shared<const std::vector<NamedPlan>>())
{
}

Document::~Document() = default;

PropertyList Document::propertyList() const
{
    PropertyList list;
    list.reserve(m_rows.size());
    for (const ListRow& row : m_rows) {
        list.append(row.toPropertyRow());
    }
    return list;
}

// A linear search. Id 0 stands for no property: new ids are counted up from 1.
int Document::indexOfId(quint64 id) const
{
    if (id == 0) {
        return -1;
    }
    const auto found =
        std::find_if(m_rows.cbegin(), m_rows.cend(), [id](const ListRow& row) { return row.id() == id; });
    return found == m_rows.cend() ? -1 : static_cast<int>(found - m_rows.cbegin());
}

// Outside a step the change is dropped, so that write cannot be undone.
void Document::record(DocumentChange change)
{
    if (m_depth > 0) {
        m_step.changes().push_back(std::move(change));
    }
}

// The texts run row by row, width to a row; a remainder that fills no row is ignored (7 texts of
// width 3 write 2 rows). The rows written must already be in the list.
void Document::setFields(int index, int infoCol, int width, std::span<const QString> texts)
{
    if (width <= 0 || texts.empty()) {
        return;
    }
    const int count = static_cast<int>(texts.size() / static_cast<std::size_t>(width));
    const auto rowTexts = [&](int r) {
        return texts.subspan(static_cast<std::size_t>(r) * width, static_cast<std::size_t>(width));
    };
    // Only the rows that change are kept, from the first of them to the last.
    int first = -1, last = -1;
    for (int r = 0; r < count; ++r) {
        const std::span<const QString> row = rowTexts(r);
        for (int c = 0; c < width; ++c) {
            if (m_rows[index + r].field(infoCol + c) != row[static_cast<std::size_t>(c)]) {
                first = first < 0 ? r : first;
                last = r;
                break;
            }
        }
    }
    // With index 10 and four rows of which the second and fourth differ, first is 1 and last is 3:
    // places 11 to 13 are kept and rewritten, the unchanged 12 among them.
    if (first < 0) {
        return;
    }
    DocumentChange change;
    change.kind = DocumentChange::Kind::Fields;
    change.index = index + first;
    change.to = width == 1 && first == last ? infoCol : 0;
    // Copied before the loop below overwrites them; these old rows are what undo swaps back.
    change.rows = m_rows.mid(index + first, last - first + 1);
    for (int r = first; r <= last; ++r) {
        m_rows[index + r].setFields(infoCol, rowTexts(r));
    }
    emit fieldsChanged(index + first, index + last, infoCol, infoCol + width - 1);
    record(std::move(change));
    emit changed();
}

// Ids the rows bring along are overwritten. m_lastId only grows, so a removed property's id is
// free for undo to bring back. The change holds no rows while they are in the list, only their
// count.
void Document::insertProperties(int index, QList<ListRow> rows)
{
    if (rows.isEmpty()) {
        return;
    }
    for (ListRow& row : rows) {
        row.setId(++m_lastId);
    }
    DocumentChange change;
    change.kind = DocumentChange::Kind::Inserted;
    change.index = index;
    change.to = static_cast<int>(rows.size());
    putRows(index, std::move(rows));
    record(std::move(change));
    settle();
    emit changed();
}

// The plans of the removed rows stay in m_plans under their ids; a caller that wants them gone
// must also call setPlan() with an empty plan.
void Document::removeProperties(int index, int count)
{
    if (count <= 0) {
        return;
    }
    DocumentChange change;
    change.kind = DocumentChange::Kind::Removed;
    change.index = index;
    change.to = count;
    change.rows = takeRows(index, count);
    record(std::move(change));
    settle();
    emit changed();
}

// The second place is counted after the move: moving 0 to 2 turns A B C into B C A, and undo moves
// 2 to 0.
void Document::moveProperty(int from, int to)
{
    if (from == to) {
        return;
    }
    moveRow(from, to);
    DocumentChange change;
    change.kind = DocumentChange::Kind::Moved;
    change.index = from;
    change.to = to;
    record(std::move(change));
    settle();
    emit changed();
}

// The reference into m_plans holds only until that plan is replaced or erased.
const loan::Plan& Document::planOf(quint64 id) const
{
    const auto found = m_plans.find(id);
    return found == m_plans.end() ? noPlan() : found->second;
}

void Document::setPlan(quint64 id, loan::Plan plan)
{
    if (id == 0 || planOf(id) == plan) {
        return;
    }
    DocumentChange change;
    change.kind = DocumentChange::Kind::Plan;
    change.id = id;
    // An empty plan stays as none in the change, so that m_plans never holds an empty one.
    if (!plan.isEmpty()) {
        change.plan = std::move(plan);
    }
    swapPlan(id, change.plan);
    record(std::move(change));
    emit changed();
}

void Document::setExtra(quint64 id, int month, std::optional<loan::Extra> extra)
{
    if (extra && extra->text.isEmpty()) {
        extra.reset();
    }
    const loan::Plan& plan = planOf(id);
    const auto found = plan.extras.find(month);
    // Same means no extra held and none given, or both present and equal.
    const bool same = found == plan.extras.end() ? !extra : extra && *extra == found->second;
    if (id == 0 || same) {
        return;
    }
    DocumentChange change;
    change.kind = DocumentChange::Kind::Extra;
    change.id = id;
    change.month = month;
    change.extra = std::move(extra);
    swapExtra(id, month, change.extra);
    record(std::move(change));
    emit changed();
}

void Document::setSheet(ScheduleSheet sheet)
{
    if (sheet == *m_sheet) {
        return;
    }
    DocumentChange change;
    change.kind = DocumentChange::Kind::Sheet;
    change.sheet = std::make_shared<const ScheduleSheet>(std::move(sheet));
    swapSheet(change.sheet);
    record(std::move(change));
    emit changed();
}

void Document::setOrphans(std::vector<NamedPlan> orphans)
{
    if (orphans == *m_orphans) {
        return;
    }
    DocumentChange change;
    change.kind = DocumentChange::Kind::Orphans;
    change.orphans = std::make_shared<const std::vector<NamedPlan>>(std::move(orphans));
    swapOrphans(change.orphans);
    record(std::move(change));
    emit changed();
}

// A sheet with property 0 belongs to no property and is left alone. Undo and redo don't come here:
// the reset is a Sheet change of its own in the step.
void Document::settle()
{
    const quint64 property = m_sheet->property;
    if (property != 0 && property != firstId()) {
        setSheet(ScheduleSheet{});
    }
}

void Document::beginStep()
{
    ++m_depth;
}

DocumentStep Document::endStep()
{
    // With two steps open, the inner end lowers the depth to 1 and returns an empty step, while
    // m_step goes on collecting. An end without a begin also returns an empty one and leaves the
    // depth at 0.
    if (m_depth == 0 || --m_depth > 0) {
        return {};
    }
    return std::exchange(m_step, {});
}

void Document::undo(DocumentStep& step)
{
    std::vector<DocumentChange>& changes = step.changes();
    // Last change first, because each place was counted in the list as the earlier changes had
    // left it.
    for (auto change = changes.rbegin(); change != changes.rend(); ++change) {
        apply(*change, true);
    }
    emit changed();
}

void Document::redo(DocumentStep& step)
{
    for (DocumentChange& change : step.changes()) {
        apply(change, false);
    }
    emit changed();
}

void Document::apply(DocumentChange& change, bool backwards)
{
    using Kind = DocumentChange::Kind;
    // True for redoing an insertion and for undoing a removal: both put rows in. The other two
    // cases take rows out and keep them in the change.
    const bool puts = (change.kind == Kind::Inserted) == !backwards;
    switch (change.kind) {
    case Kind::Fields:
        swapFields(change);
        break;
    case Kind::Inserted:
    case Kind::Removed:
        if (puts) {
            putRows(change.index, std::exchange(change.rows, {}));
        } else {
            change.rows = takeRows(change.index, change.to);
        }
        break;
    case Kind::Moved:
        if (backwards) {
            moveRow(change.to, change.index);
        } else {
            moveRow(change.index, change.to);
        }
        break;
    case Kind::Plan:
        swapPlan(change.id, change.plan);
        break;
    case Kind::Extra:
        swapExtra(change.id, change.month, change.extra);
        break;
    case Kind::Sheet:
        swapSheet(change.sheet);
        break;
    case Kind::Orphans:
        swapOrphans(change.orphans);
        break;
    }
}

void Document::swapFields(DocumentChange& change)
{
    const int count = static_cast<int>(change.rows.size());
    for (int r = 0; r < count; ++r) {
        std::swap(m_rows[change.index + r], change.rows[r]);
    }
    // Whole rows were exchanged and the change need not name one field, so all fields are
    // announced.
    emit fieldsChanged(change.index, change.index + count - 1, InfoCol::Name, InfoCol::Payment);
}

void Document::putRows(int index, QList<ListRow> rows)
{
    const int count = static_cast<int>(rows.size());
    emit propertiesAboutToBeInserted(index, count);
    if (index == propertyCount() && rows.size() > m_rows.size()) {
        // More rows than the list holds (a long list read at start-up): the few
        // rows go in front of them, so that a long list is never held twice.
        rows.append(m_rows);
        // With 2 rows held and 1000 added, rows is the 1000 followed by the 2; the rotation brings
        // those 2 to the front.
        std::rotate(rows.begin(), rows.end() - m_rows.size(), rows.end());
        m_rows = std::move(rows);
    } else if (index == propertyCount()) {
        m_rows.append(std::move(rows));
    } else {
        // Opens the gap once with blank rows, then fills it, so the rows behind shift a single
        // time.
        m_rows.insert(index, count, ListRow());
        std::move(rows.begin(), rows.end(), m_rows.begin() + index);
    }
    emit propertiesInserted(index, count);
}

QList<ListRow> Document::takeRows(int index, int count)
{
    emit propertiesAboutToBeRemoved(index, count);
    QList<ListRow> taken = m_rows.mid(index, count);
    m_rows.remove(index, count);
    emit propertiesRemoved(index, count);
    return taken;
}

void Document::moveRow(int from, int to)
{
    emit propertyAboutToMove(from, to);
    m_rows.move(from, to);
    emit propertyMoved(from, to);
}

void Document::swapPlan(quint64 id, std::optional<loan::Plan>& plan)
{
    const auto found = m_plans.find(id);
    std::optional<loan::Plan> held;
    if (found != m_plans.end()) {
        held = std::move(found->second);
        // Erased first, because emplace() leaves an existing entry as it is.
        m_plans.erase(found);
    }
    if (plan) {
        m_plans.emplace(id, std::move(*plan));
    }
    plan = std::move(held);
    emit planChanged(id);
}

void Document::swapExtra(quint64 id, int month, std::optional<loan::Extra>& extra)
{
    // Creates an empty plan when the property has none; the check at the end erases it again if it
    // is still empty, or if its last content was this extra.
    loan::Plan& plan = m_plans[id];
    std::optional<loan::Extra> held;
    if (const auto found = plan.extras.find(month); found != plan.extras.end()) {
        held = std::move(found->second);
        plan.extras.erase(found);
    }
    if (extra) {
        plan.extras.emplace(month, std::move(*extra));
    }
    extra = std::move(held);
    if (plan.isEmpty()) {
        m_plans.erase(id);
    }
    emit extraChanged(id, month);
}

void Document::swapOrphans(std::shared_ptr<const std::vector<NamedPlan>>& orphans)
{
    std::swap(m_orphans, orphans);
    emit orphansChanged();
}

void Document::swapSheet(std::shared_ptr<const ScheduleSheet>& sheet)
{
    std::swap(m_sheet, sheet);
    // After the swap, the parameter holds the previous schedule, which the signal passes on.
    emit sheetChanged(*sheet);
}

} // namespace quillmere
