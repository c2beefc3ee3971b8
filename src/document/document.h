#pragma once

#include "common/property.h"
#include "document/listrow.h"
#include "document/plansfile.h"
#include "document/schedulesheet.h"
#include "loan/plan.h"

#include <QList>
#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace quillmere {

// One change of the document as an undo step keeps it: it holds what the document
// does not hold at the moment (the other text of the fields written, the rows out
// of the list, the other plan, extra or schedule), so that applying it once takes
// the change back and applying it again makes it anew, and it costs memory in
// proportion to what it changed.
struct DocumentChange {
    enum class Kind { Fields, Inserted, Removed, Moved, Plan, Extra, Sheet, Orphans };
    Kind kind = Kind::Fields;
    int index = 0; // Fields, Inserted, Removed: the first property's place; Moved: where it was
    // Moved: where it went; Fields: the one field written, or 0 for more;
    // Inserted, Removed: how many rows
    int to = 0;
    QList<ListRow> rows; // Fields: the rows written, as they are not; Inserted, Removed: the rows while out
    quint64 id = 0;      // Plan, Extra: the property's
    int month = 0;       // Extra
    std::optional<loan::Plan> plan;                        // Plan: the other plan (none: no plan)
    std::optional<loan::Extra> extra;                      // Extra: the other extra (none: no extra)
    std::shared_ptr<const ScheduleSheet> sheet;            // Sheet: the other schedule
    std::shared_ptr<const std::vector<NamedPlan>> orphans; // Orphans: the other plans without a property
};

// The changes of one step, in the order they were made.
class DocumentStep {
public:
    bool isEmpty() const { return m_changes.empty(); }
    // Whether the step wrote one text alone (a typed character): one field of one
    // property, or one month's extra; which, in where.
    struct Cell {
        DocumentChange::Kind kind;
        quint64 at; // the property's place, or its id for an extra
        int col;    // the field, or the month of an extra
        bool operator==(const Cell&) const = default;
    };
    std::optional<Cell> singleCell() const;
    // Appends a later step; when both wrote only the same text, the first text is
    // all that taking them back needs.
    void append(DocumentStep&& later);

    std::vector<DocumentChange>& changes() { return m_changes; }

private:
    std::vector<DocumentChange> m_changes;
};

// The property list, each property's repayment plan and the schedule of the first
// property: the data the main window shows and edits, without any widget.
//
// A property is a row of five texts (ListRow) with an id of its own, given when
// the row comes into the list (read, added, pasted) and never given to another:
// it moves with the row, stays while its texts are written, and comes back with
// the row when undo puts a removed row back. A plan belongs to its property by
// that id. The schedule (ScheduleSheet) belongs to the property that was first
// when Expand last ran: when another property becomes the first (a move, an
// insert above it, a delete), the schedule goes back to its start-up state in the
// same change.
//
// Every change runs through the few writers below and is announced by a signal,
// which the tables the grids show follow. While a step is open (beginStep), the
// changes are kept for it, so that undo takes them back and redo makes them again.
class Document : public QObject {
    Q_OBJECT

public:
    explicit Document(QObject* parent = nullptr);
    ~Document() override;

    // The property list, first property first.
    const QList<ListRow>& properties() const { return m_rows; }
    int propertyCount() const { return static_cast<int>(m_rows.size()); }
    PropertyRow property(int index) const { return m_rows[index].toPropertyRow(); }
    PropertyList propertyList() const;
    quint64 idOf(int index) const { return m_rows[index].id(); }
    // The place of the property with the id, or -1.
    int indexOfId(quint64 id) const;
    // The first property's id; 0 when the list is empty.
    quint64 firstId() const { return m_rows.isEmpty() ? 0 : m_rows.front().id(); }

    // Writes rows of width texts each into the fields from infoCol on of the
    // properties from index on.
    void setFields(int index, int infoCol, int width, std::span<const QString> texts);
    // Puts new properties in before index (propertyCount() appends), each with a new id.
    void insertProperties(int index, QList<ListRow> rows);
    void removeProperties(int index, int count);
    void moveProperty(int from, int to);

    // The plans, by property id. A property without a plan has the empty plan.
    const loan::Plan& planOf(quint64 id) const;
    const std::map<quint64, loan::Plan>& plans() const { return m_plans; }
    // An empty plan takes the property's plan away.
    void setPlan(quint64 id, loan::Plan plan);
    // One month's extra; none (or an empty text) takes it away.
    void setExtra(quint64 id, int month, std::optional<loan::Extra> extra);

    // The plans read from plans.json that go to no property of the list (their
    // name is not in it), kept so that Save writes them back until the user gives
    // each to a property or deletes it.
    const std::vector<NamedPlan>& orphans() const { return *m_orphans; }
    // Shared with whoever keeps them as they were (the list as saved): a change
    // makes a new list.
    const std::shared_ptr<const std::vector<NamedPlan>>& sharedOrphans() const { return m_orphans; }
    void setOrphans(std::vector<NamedPlan> orphans);

    // The schedule of the first property and its totals.
    const ScheduleSheet& sheet() const { return *m_sheet; }
    const std::shared_ptr<const ScheduleSheet>& sharedSheet() const { return m_sheet; }
    void setSheet(ScheduleSheet sheet);

    // Undo. endStep gives the changes made since beginStep; a step inside a step
    // is part of the outer one.
    void beginStep();
    DocumentStep endStep();
    bool inStep() const { return m_depth > 0; }
    // Whether the step open now has changed anything so far.
    bool changedSoFar() const { return !m_step.isEmpty(); }
    // Take a finished step back, or make it again: the document must be as the
    // step left it (undo) or found it (redo).
    void undo(DocumentStep& step);
    void redo(DocumentStep& step);

signals:
    void propertiesAboutToBeInserted(int index, int count);
    void propertiesInserted(int index, int count);
    void propertiesAboutToBeRemoved(int index, int count);
    void propertiesRemoved(int index, int count);
    void propertyAboutToMove(int from, int to);
    void propertyMoved(int from, int to);
    // The fields firstCol to lastCol of the properties first to last changed.
    void fieldsChanged(int first, int last, int firstCol, int lastCol);
    // A property's plan changed: a whole plan, or one month's extra.
    void planChanged(quint64 id);
    void extraChanged(quint64 id, int month);
    void sheetChanged(const ScheduleSheet& previous);
    void orphansChanged();
    // Any change, made, taken back or made again.
    void changed();

private:
    void record(DocumentChange change);
    // Makes a change (or takes it back): exchanges what the document holds with what it holds.
    void apply(DocumentChange& change, bool backwards);
    void swapFields(DocumentChange& change);
    void putRows(int index, QList<ListRow> rows);
    QList<ListRow> takeRows(int index, int count);
    void moveRow(int from, int to);
    void swapPlan(quint64 id, std::optional<loan::Plan>& plan);
    void swapExtra(quint64 id, int month, std::optional<loan::Extra>& extra);
    void swapSheet(std::shared_ptr<const ScheduleSheet>& sheet);
    void swapOrphans(std::shared_ptr<const std::vector<NamedPlan>>& orphans);
    // The schedule goes back to its start-up state when another property is first.
    void settle();

    QList<ListRow> m_rows;
    std::map<quint64, loan::Plan> m_plans;
    std::shared_ptr<const ScheduleSheet> m_sheet;
    std::shared_ptr<const std::vector<NamedPlan>> m_orphans;
    quint64 m_lastId = 0;
    int m_depth = 0;
    DocumentStep m_step;
};

} // namespace quillmere
