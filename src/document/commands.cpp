/*
 * Carries out the user's commands on a Document: filling and editing the property list, computing
 * and clearing the schedule, and changing the plans that hold extras, rates, statements and
 * payments. The loan commands take the first property of the list, and a property id of 0 stands
 * for no property. Plans and the sheet are changed by building a new value beside the document and
 * handing it over whole through setPlan or setSheet. Input is checked before that, so a refused
 * command throws its message for the user with the document as it was; only a file read in part
 * leaves its rows behind along with the error.
 */
#include "document/commands.h"

#include "common/cellvalue.h"
#include "common/error.h"
#include "common/gridlayout.h"
#include "common/plainamount.h"
#include "document/texts.h"
#include "loan/contract.h"
#include "loan/loancommands.h"
#include "storage/sheetformats.h"
#include "storage/textcodec.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <map>

namespace quillmere {

namespace {

// Turns an index counted from 0 into the line number a user counts, so index 0 reads as 1, in the
// digits and grouping of the user's locale.
QString lineNumber(int index)
{
    return QLocale().toString(index + 1);
}

// The first character no cell takes: control characters (a tab or a line break
// only separates cells and lines); -1 when there is none.
qsizetype refusedCharacter(QStringView field)
{
    // The second range takes in DEL and the C1 controls, U+007F to U+009F; the no-break space
    // U+00A0 just after it is accepted.
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char16_t c = field[i].unicode();
        if (c < 0x20 || (c >= 0x7f && c <= 0x9f)) {
            return i;
        }
    }
    return -1;
}

// The position must come from refusedCharacter on the same field. The code is padded to four
// hexadecimal digits in capitals, so a vertical tab is named U+000B.
[[noreturn]] void refuseCharacter(int line, QStringView field, qsizetype at)
{
    throw CellValueError(
        document::tr("Nothing was pasted: line %1 holds the control character U+%2, which no cell takes.")
            .arg(lineNumber(line),
                 QStringLiteral("%1").arg(field[at].unicode(), 4, 16, QLatin1Char('0')).toUpper()));
}

// A property of the pasted or read fields.
ListRow listRow(std::span<const QStringView, PropertyRow::kFieldCount> fields)
{
    return ListRow(fields);
}

// Extras of months one after the other from firstMonth on, written into the plan at once.
void writeExtras(Document& document, quint64 id, int firstMonth, int every,
                 const std::vector<std::optional<loan::Extra>>& extras)
{
    // Entry i belongs to month firstMonth + i * every: from month 3 with a step of 1, the third
    // entry lands in month 5. An entry without a value takes away the extra that month had, and
    // months outside the run keep theirs. The single setPlan at the end makes the whole run one
    // change of the plan.
    loan::Plan plan = document.planOf(id);
    for (std::size_t i = 0; i < extras.size(); ++i) {
        const int month = firstMonth + static_cast<int>(i) * every;
        if (extras[i]) {
            plan.extras[month] = *extras[i];
        } else {
            plan.extras.erase(month);
        }
    }
    document.setPlan(id, std::move(plan));
}

} // namespace

// Gathers the rows while the file is read and adds them to the end of the list in one insertion.
// When the read breaks off with PartialReadError, the rows that arrived before it are still added
// and the error goes on to the caller, who has to report it. Any other error passes through before
// the insertion and leaves the list alone.
LoadResult loadPropertiesInto(Document& document, const QString& path)
{
    QList<ListRow> rows;
    const PropertySink toRows = [&](std::span<const QStringView, PropertyRow::kFieldCount> fields) {
        rows.append(listRow(fields));
    };
    try {
        LoadResult loaded = loadProperties(path, toRows);
        document.insertProperties(document.propertyCount(), std::move(rows));
        return loaded;
    } catch (const PartialReadError&) {
        document.insertProperties(document.propertyCount(), std::move(rows));
        throw;
    }
}

// Builds all rows first, so that the list grows by one insertion at its end, however many
// properties there are.
void appendProperties(Document& document, const PropertyList& properties)
{
    QList<ListRow> rows;
    rows.reserve(properties.size());
    for (const PropertyRow& property : properties) {
        rows.append(ListRow(property));
    }
    document.insertProperties(document.propertyCount(), std::move(rows));
}

// The result reads the document only when it is walked, through a reference it keeps, so the
// document must outlive it and must not change during a walk. The range from index from to index
// to leaves out to itself.
PropertyRows rowsOf(const Document& document)
{
    return {document.propertyCount(),
            [&document](qsizetype from, qsizetype to, const PropertyRows::Each& each) {
                // One array is refilled for every row, so a receiver that needs the fields after
                // its call returns has to keep copies of its own.
                PropertyFields fields;
                const QList<ListRow>& rows = document.properties();
                for (qsizetype index = from; index < to; ++index) {
                    for (int c = InfoCol::Name; c <= InfoCol::Payment; ++c) {
                        fields[static_cast<std::size_t>(c - InfoCol::Name)] = rows[index].field(c);
                    }
                    each(fields);
                }
            }};
}

// Gives a copy of the first row and doubles as the guard of the loan commands: with an empty list
// it throws before they go on to ask for the first id or its plan.
PropertyRow firstProperty(const Document& document)
{
    if (document.propertyCount() == 0) {
        throw GridRangeError(document::tr(
            "The property list is empty: the loan is taken from its first row, and there is no such row."));
    }
    return document.property(0);
}

// Computes the monthly payment from the first property and its plan and writes it into that
// property's Payment cell. The text has to be one the list's encoding can store: where 8.76 would
// be written 8٫76 and the encoding lacks that separator, the cell gets the plain 8.76. The check
// starts from false, so an encoding that cannot be tested takes the plain form as well.
void calculatePayment(Document& document, TextEncoding listEncoding)
{
    const PropertyRow first = firstProperty(document);
    const double amount = loan::monthlyPayment(first, document.planOf(document.firstId()));
    QString payment = FormatAmount(amount);
    bool holds = false;
    try {
        holds = encodingHolds(listEncoding, payment);
    } catch (const StorageError&) {
        // no codec for the encoding: the plain form, which every encoding holds
    }
    if (!holds) {
        payment = plainAmountText(amount);
    }
    document.setFields(0, InfoCol::Payment, 1, {&payment, 1});
}

// Computes the schedule into a new record and only then replaces the sheet, so an error thrown on
// the way leaves the old schedule on screen. The record keeps the inputs and the plan it was
// computed from, which scheduleOutOfDate later compares with the document. A run that stops early
// is no exception here: its failure is handed back in the outcome beside the months it did reach.
ExpandOutcome expandSchedule(Document& document)
{
    const PropertyRow first = firstProperty(document);
    const quint64 id = document.firstId();
    const loan::Plan& plan = document.planOf(id);
    const ScheduleSheet& old = document.sheet();

    auto record = std::make_shared<ScheduleRecord>();
    record->schedule = loan::computeSchedule(first, old.rows, plan);
    record->inputs = first;
    record->plan = plan;
    const loan::Schedule& schedule = record->schedule;

    // Month i of the record is row i: the rows on screen first, then the months
    // appended after them. The rows a run that stopped did not reach keep what
    // they showed, as texts of their own.
    const int months = static_cast<int>(schedule.months.size());
    // The sheet never gets shorter here. With 360 rows on screen and a run that stopped after 100
    // months, rows 101 to 360 are carried over and the outcome counts 100; with 400 months
    // computed, the sheet grows to 400 rows, nothing is carried over and the outcome counts 360.
    ScheduleSheet next;
    next.property = id;
    next.rows = std::max(old.rows, months);
    next.complete = !schedule.failure;
    for (int row = months + 1; row <= old.rows; ++row) {
        // The Extra column is left out, because the extras live in the plan and not in the sheet's
        // own texts.
        for (int col = ResultsCol::Month; col <= ResultsCol::Payment; ++col) {
            if (QString text = old.text(row, col); !text.isEmpty()) {
                next.own.emplace(std::pair{row, col}, std::move(text));
            }
        }
    }
    // After a stopped run the totals row goes on showing the earlier totals. This line has to come
    // before the next one, which moves the record away; the schedule reference stays good, since
    // the record itself lives on in the new sheet.
    next.totals = schedule.failure ? old.totals : record;
    next.shown = std::move(record);
    ExpandOutcome outcome{std::min(months, old.rows), schedule.failure};
    document.setSheet(std::move(next));
    return outcome;
}

// Clears the one-off extras and the rows but keeps the recurring extras, while clearExtras drops
// the recurring ones and leaves the rows. The plan is written only when it has extras to lose.
void clearSchedule(Document& document)
{
    const ScheduleSheet& old = document.sheet();
    // The one-off extras of the schedule's property go with the rows (its
    // recurring extras stay); a schedule in its start-up state shows none.
    const quint64 id = old.property != 0 ? old.property : (old.rows > 0 ? document.firstId() : 0);
    if (id != 0 && !document.planOf(id).extras.empty()) {
        loan::Plan plan = document.planOf(id);
        plan.extras.clear();
        document.setPlan(id, std::move(plan));
    }
    // The property and the row count are taken from the document as it stands after setPlan. A
    // schedule of 360 rows comes down to 1, and one of 0 rows stays at 0.
    ScheduleSheet next;
    next.property = document.sheet().property;
    // The schedule keeps its header row and one blank row, however long it was.
    next.rows = std::min(document.sheet().rows, 1);
    document.setSheet(std::move(next));
}

// Tells whether the schedule on screen still matches what it was computed from. The four fields
// from the loan amount to the payment are compared as texts, so 4.5 retyped as 4.50 counts as a
// change, while a new name does not. A sheet without a record cannot be out of date, and a record
// with no property left in the list is.
bool scheduleOutOfDate(const Document& document)
{
    const ScheduleRecord* record = document.sheet().record();
    if (!record) {
        return false;
    }
    if (document.propertyCount() == 0) {
        return true;
    }
    // The fields are compared with whichever property is first now, so moving another one to the
    // top shows up here as soon as one of its four texts differs; the plan is that of the sheet's
    // own property.
    const ListRow& first = document.properties().front();
    for (int c = InfoCol::LoanAmount; c <= InfoCol::Payment; ++c) {
        if (first.field(c) != record->inputs.field(c)) {
            return true;
        }
    }
    // The start month changes no figure, but the overview's dates and yearly bars
    // come from the schedule's record.
    return document.planOf(document.sheet().property) != record->plan;
}

// The sheet remembers its property by id, so the name is found wherever the property has moved in
// the list; when the id is no longer listed the name is empty.
QString scheduleName(const Document& document)
{
    const int index = document.indexOfId(document.sheet().property);
    return index >= 0 ? document.properties()[index].name().toString().trimmed() : QString();
}

// Adds one recurring rule to the first property's plan, beside the rules already there, and leaves
// the one-off extras of single months untouched. The rule arrives with its months only; its amount
// is replaced by the number read from the text.
void fillExtras(Document& document, const QString& amount, loan::RecurringExtra months)
{
    double value = 0.0;
    if (!tryCellValue(amount, &value)) {
        throw CellValueError(notANumberMessage(document::tr("Nothing was filled: the amount"), amount));
    }
    if (value < 0.0) {
        throw CellValueError(document::tr("Nothing was filled: the amount %1 is below 0, and an extra "
                                          "repayment cannot be negative.")
                                 .arg(quotedCellText(amount)));
    }
    // Called only for its exception: an empty list is refused here, before the first id is used.
    firstProperty(document);
    const quint64 id = document.firstId();
    loan::Plan plan = document.planOf(id);
    months.amount = value;
    if (const QString wrong = recurringRefusal(months, plan.start); !wrong.isEmpty()) {
        throw CellValueError(document::tr("Nothing was filled: %1.").arg(wrong));
    }
    plan.recurring.push_back(std::move(months));
    document.setPlan(id, std::move(plan));
}

// Gives the empty text for a rule that can be kept, otherwise the reason as a clause without a
// capital or a full stop, since the callers set it into sentences of their own. The first rule
// broken is the one named, so the last month is compared with the first only after both are known
// to lie in range.
QString recurringRefusal(const loan::RecurringExtra& rule, const QDate& start)
{
    const QLocale locale;
    const auto isMonth = [](int month) {
        return month >= 1 && month <= loan::kMaxMonths;
    };
    // Written as a negated comparison so that a NaN amount is refused too; a test for below 0
    // would let it through.
    if (!(rule.amount >= 0.0)) {
        return document::tr("the amount %1 is below 0, and an extra repayment cannot be negative")
            .arg(FormatAmount(rule.amount));
    }
    if (!isMonth(rule.from)) {
        return document::tr("the first month, %1, is not a month from 1 to %2")
            .arg(locale.toString(rule.from), locale.toString(loan::kMaxMonths));
    }
    if (rule.to && !isMonth(*rule.to)) {
        return document::tr("the last month, %1, is not a month from 1 to %2")
            .arg(locale.toString(*rule.to), locale.toString(loan::kMaxMonths));
    }
    // The same first and last month is allowed and makes a rule of a single month.
    if (rule.to && *rule.to < rule.from) {
        return document::tr("the last month, %1, comes before the first month, %2")
            .arg(locale.toString(*rule.to), locale.toString(rule.from));
    }
    // A calendar month of 0 marks a rule that steps by a number of months; it needs no start date.
    // For a rule with a calendar month, the step is not looked at.
    if (rule.calendarMonth == 0) {
        if (!isMonth(rule.every)) {
            return document::tr("every %1 months is not a step from 1 to %2 months")
                .arg(locale.toString(rule.every), locale.toString(loan::kMaxMonths));
        }
        return {};
    }
    if (rule.calendarMonth < 1 || rule.calendarMonth > 12) {
        return document::tr("the calendar month %1 is not one from 1 to 12").arg(rule.calendarMonth);
    }
    // Loan months are only numbered, so a calendar month can be placed only when the month of
    // month 1 is known: with a start in March, December is month 10.
    if (!start.isValid()) {
        return document::tr("an extra every %1 needs the calendar month of month 1: choose it under "
                            "\u201cMonth 1 is\u201d in Loan Plan")
            .arg(locale.standaloneMonthName(rule.calendarMonth));
    }
    return {};
}

// Describes a rule in one phrase for lists and messages. It is also called for rules that
// recurringRefusal has just turned down, so it must cope with values out of range and does no
// checking itself. A rule without a last month reads as running until repaid.
QString recurringSummary(const loan::RecurringExtra& rule)
{
    const QLocale locale;
    const QString amount = loan::Extra::of(rule.amount).text;
    const QString from = locale.toString(rule.from);
    const QString to = rule.to ? locale.toString(*rule.to) : QString();
    if (rule.calendarMonth != 0) {
        const QString month = locale.standaloneMonthName(rule.calendarMonth);
        // A calendar rule from month 1 leaves its beginning out: with a last month of 24 it reads
        // as every December up to month 24.
        if (rule.from <= 1) {
            return rule.to ? document::tr("%1 every %2 up to month %3").arg(amount, month, to)
                           : document::tr("%1 every %2 until repaid").arg(amount, month);
        }
        return rule.to ? document::tr("%1 every %2 from month %3 to month %4").arg(amount, month, from, to)
                       : document::tr("%1 every %2 from month %3 until repaid").arg(amount, month, from);
    }
    if (rule.every == 1) {
        return rule.to ? document::tr("%1 every month from month %2 to month %3").arg(amount, from, to)
                       : document::tr("%1 every month from month %2 until repaid").arg(amount, from);
    }
    // The step goes in as the count n, from which the translation picks its plural form; the
    // numbered places are filled afterwards.
    return rule.to ? document::tr("%1 every %n months from month %2 to month %3", nullptr, rule.every)
                         .arg(amount, from, to)
                   : document::tr("%1 every %n months from month %2 until repaid", nullptr, rule.every)
                         .arg(amount, from);
}

// Drops every recurring extra of the first property, but one-off extras only for months the
// schedule shows.
void clearExtras(Document& document)
{
    const quint64 id = document.firstId();
    const int months = document.sheet().rows;
    loan::Plan cleared = document.planOf(id);
    cleared.recurring.clear();
    if (months >= 1) {
        // With 12 rows and extras in months 3, 12 and 20, upper_bound(12) stops at month 20, so 3
        // and 12 go and 20 stays.
        cleared.extras.erase(cleared.extras.begin(), cleared.extras.upper_bound(months));
    }
    document.setPlan(id, std::move(cleared));
}

// Writes the lines into consecutive months from firstMonth on. All lines are read and checked into
// a list before the plan is touched, so one bad line means that none is pasted.
void pasteExtras(Document& document, int firstMonth, const QString& text)
{
    const QList<QList<QStringView>> lines = splitTabSeparated(text);
    if (lines.isEmpty()) {
        return;
    }
    const int lastMonth = document.sheet().rows;
    // Both ends count: from month 10 of 12 there is room for 3 lines. A first month past the end
    // gives 0, not a negative count.
    const int available = std::max(lastMonth - firstMonth + 1, 0);
    if (lines.size() > available) {
        throw CellValueError(
            document::tr("Nothing was pasted: the clipboard holds %1 lines, and the schedule "
                         "has %2 months from month %3 on.")
                .arg(QLocale().toString(lines.size()), QLocale().toString(available),
                     QLocale().toString(firstMonth)));
    }
    std::vector<std::optional<loan::Extra>> extras;
    extras.reserve(static_cast<std::size_t>(lines.size()));
    for (int i = 0; i < lines.size(); ++i) {
        const QList<QStringView>& fields = lines[i];
        if (fields.size() > 1) {
            QStringList texts;
            for (const QStringView field : fields) {
                texts.append(field.toString());
            }
            throw CellValueError(
                document::tr("Nothing was pasted: line %1 (%2) holds more than one cell; the Extra column "
                             "takes one number to a line.")
                    .arg(lineNumber(i), quotedCellText(texts.join(u' '))));
        }
        const QString field = fields.front().toString();
        if (const qsizetype at = refusedCharacter(field); at >= 0) {
            refuseCharacter(i, field, at);
        }
        // An empty line stands for an empty cell: its entry has no value, and writeExtras then
        // removes that month's extra.
        if (field.isEmpty()) {
            extras.emplace_back();
            continue;
        }
        const loan::Extra extra = loan::Extra::typed(field);
        if (!extra.value) {
            throw CellValueError(document::tr("Nothing was pasted: line %1 (%2) is not a number.")
                                     .arg(lineNumber(i), quotedCellText(field)));
        }
        if (*extra.value < 0.0) {
            throw CellValueError(document::tr("Nothing was pasted: line %1 (%2) is below 0, and an extra "
                                              "repayment cannot be negative.")
                                     .arg(lineNumber(i), quotedCellText(field)));
        }
        extras.emplace_back(extra);
    }
    // Comes after the checks, so a text that cannot be pasted is reported even when there is no
    // property to receive it.
    const quint64 id = document.firstId();
    if (id == 0) {
        return;
    }
    writeExtras(document, id, firstMonth, 1, extras);
}

// Pastes a block of cells with its top left corner at the given property and column. The first
// loop only checks, and nothing is written until every line has passed. A line may have fewer
// fields than there are columns; over an existing property it then leaves the cells to its right
// as they were.
void pasteProperties(Document& document, int index, int infoCol, const QString& text)
{
    const QList<QList<QStringView>> lines = splitTabSeparated(text);
    if (lines.isEmpty()) {
        return;
    }
    // Starting at the rate, column 3, there is room for 3 fields: rate, years and payment.
    const int columns = InfoCol::Payment - infoCol + 1;
    for (int i = 0; i < lines.size(); ++i) {
        const QList<QStringView>& fields = lines[i];
        if (fields.size() > columns) {
            throw CellValueError(
                document::tr("Nothing was pasted: line %1 has %2 fields, and the property list has %3 "
                             "columns from the current one on.")
                    .arg(lineNumber(i), QLocale().toString(fields.size()), QLocale().toString(columns)));
        }
        for (const QStringView field : fields) {
            if (const qsizetype at = refusedCharacter(field); at >= 0) {
                refuseCharacter(i, field, at);
            }
        }
    }
    // The lines over properties the list has are written into them, lines of as
    // many fields one after the other as one block; the lines past its last
    // property become properties of their own, added at once. So a paste costs in
    // proportion to its lines.
    const qsizetype overwritten = std::clamp<qsizetype>(document.propertyCount() - index, 0, lines.size());
    std::vector<QString> block;
    for (qsizetype first = 0, end = 0; first < overwritten; first = end) {
        const qsizetype width = lines[first].size();
        block.clear();
        // The inner loop takes at least the line it starts from, so the outer one always moves on.
        // Lines of 2, 2 and 3 fields make two blocks, the first of two rows. Each block holds its
        // cells row by row, which is why its width is passed along.
        for (end = first; end < overwritten && lines[end].size() == width; ++end) {
            for (const QStringView field : lines[end]) {
                block.push_back(field.toString());
            }
        }
        document.setFields(index + static_cast<int>(first), infoCol, static_cast<int>(width), block);
    }
    QList<ListRow> added;
    added.reserve(lines.size() - overwritten);
    std::array<QStringView, PropertyRow::kFieldCount> fields{}; // the fields before infoCol stay empty
    for (qsizetype i = overwritten; i < lines.size(); ++i) {
        // Emptied for each line, or a short line would take over the last fields of a longer one
        // before it. Starting at the rate, the first field goes to position 2 of the array.
        fields.fill({});
        std::copy(lines[i].cbegin(), lines[i].cend(), fields.begin() + (infoCol - InfoCol::Name));
        added.append(listRow(fields));
    }
    document.insertProperties(document.propertyCount(), std::move(added));
}

// The id is taken and its plan emptied while the property still stands at this index; after the
// removal the same index would name the next property or none.
void deleteProperty(Document& document, int index)
{
    const quint64 id = document.idOf(index);
    document.setPlan(id, {});
    document.removeProperties(index, 1);
}

// Keeps the recurring extras the plan has, yet still sends them through the check against the new
// start: taking the start away is refused while one of them names a calendar month.
void setPlanChoices(Document& document, loan::AfterExtra afterExtra, const QDate& start,
                    const std::vector<loan::RateChange>& rates)
{
    setPlanChoices(document, afterExtra, start, rates, document.planOf(document.firstId()).recurring);
}

void setPlanChoices(Document& document, loan::AfterExtra afterExtra, const QDate& start,
                    const std::vector<loan::RateChange>& rates,
                    const std::vector<loan::RecurringExtra>& recurring)
{
    const quint64 id = document.firstId();
    if (id == 0) {
        return;
    }
    // The rules are checked against the start being set, not the one the plan holds now, and all
    // of them before anything is written.
    for (const loan::RecurringExtra& rule : recurring) {
        if (const QString wrong = recurringRefusal(rule, start); !wrong.isEmpty()) {
            throw CellValueError(
                document::tr("The plan was not changed: the recurring extra %1 cannot be kept: %2.")
                    .arg(recurringSummary(rule), wrong));
        }
    }
    // Working on a copy of the current plan keeps the parts that are not chosen here, such as the
    // one-off extras, the statements and the payments made.
    loan::Plan plan = document.planOf(id);
    plan.afterExtra = afterExtra;
    plan.start = start;
    plan.rates = rates;
    plan.recurring = recurring;
    document.setPlan(id, std::move(plan));
}

// Checks the rule against the plan the document holds; the empty list is caught first, as it has
// no first property to ask for a plan.
QString allowanceWarning(const Document& document, const loan::RecurringExtra& added)
{
    if (document.propertyCount() == 0) {
        return {};
    }
    return allowanceWarning(document, document.planOf(document.firstId()), added);
}

// Computes the contract figures twice, with and without the added rule, on copies, so neither the
// plan nor the document changes. It gives the warning for the first year that the rule pushes
// further over the allowance, and the empty text when there is no such year, no allowance, or no
// schedule to be computed.
QString allowanceWarning(const Document& document, const loan::Plan& plan, const loan::RecurringExtra& added)
{
    if (document.propertyCount() == 0 || !plan.allowance) {
        return {};
    }
    loan::Plan with = plan;
    with.recurring.push_back(added);
    try {
        const PropertyRow first = firstProperty(document);
        const auto yearsOf = [&](const loan::Plan& of) {
            // The row count is 0 and not the sheet's, so the comparison does not depend on how
            // long the schedule on screen is.
            const loan::ContractFigures figures =
                loan::contractFigures(loan::computeSchedule(first, 0, of), false);
            std::map<int, double> over;
            for (const loan::AllowanceYearFigures& year : figures.allowanceYears.years) {
                over[year.year] = year.over;
            }
            return std::pair{figures, over};
        };
        const auto [before, overBefore] = yearsOf(plan);
        const auto [after, overAfter] = yearsOf(with);
        for (const loan::AllowanceYearFigures& year : after.allowanceYears.years) {
            const auto was = overBefore.find(year.year);
            // A year already over is reported only when it gets worse: 200 over before and after
            // gives no warning, 350 after does. A year that the plan alone did not have counts as
            // soon as it is over at all.
            if (year.over > 0.0 && (was == overBefore.end() || year.over > was->second)) {
                return document::tr("This extra goes over the contract's yearly allowance: %1.")
                    .arg(loan::allowanceNote(year, after.allowanceYears.counted));
            }
        }
    } catch (const Error&) {
        // Expand says why the schedule cannot be computed
    }
    return {};
}

// Takes over the terms through setTermsOf and leaves the rest of the plan as it is. Terms equal to
// those already held cause no setPlan.
void setPlanTerms(Document& document, const loan::Plan& terms)
{
    const quint64 id = document.firstId();
    if (id == 0) {
        return;
    }
    loan::Plan plan = document.planOf(id);
    loan::setTermsOf(plan, terms);
    if (plan != document.planOf(id)) {
        document.setPlan(id, std::move(plan));
    }
}

namespace {

// The first property's plan changed by change after the month and amount are
// checked, as one change of the plan.
template <typename Change>
void changeMonthOfPlan(Document& document, int month, std::optional<double> amount, Change change)
{
    const quint64 id = document.firstId();
    if (id == 0) {
        return;
    }
    if (month < 1) {
        throw CellValueError(document::tr("Month %1 is not a month of the loan.").arg(month));
    }
    // No amount means removal and passes; NaN fails the comparison and is refused together with
    // negative amounts.
    if (amount && !(*amount >= 0.0)) {
        throw CellValueError(document::tr("An amount cannot be below 0."));
    }
    loan::Plan plan = document.planOf(id);
    change(plan);
    // Removing an entry that is not there, or setting the value it already has, leaves the plan
    // equal and the document untouched.
    if (plan != document.planOf(id)) {
        document.setPlan(id, std::move(plan));
    }
}

} // namespace

// Without a balance the month's whole statement goes, its other fields included; with one, the
// statement is made if the month has none.
void setStatement(Document& document, int month, std::optional<double> balance)
{
    changeMonthOfPlan(document, month, balance, [&](loan::Plan& plan) {
        if (!balance) {
            plan.statements.erase(month);
            return;
        }
        // A statement already there keeps whether it is followed and its other fields.
        plan.statements[month].balance = *balance;
    });
}

// An amount of 0 is kept as an entry of its own; only a missing amount removes the month.
void setPaidAsMade(Document& document, int month, std::optional<double> amount)
{
    changeMonthOfPlan(document, month, amount, [&](loan::Plan& plan) {
        if (!amount) {
            plan.paid.erase(month);
        } else {
            plan.paid[month] = *amount;
        }
    });
}

// Moves a plan that belongs to no listed property to the property with this id. The target must be
// in the list and its plan empty, so no plan is ever overwritten; otherwise nothing happens.
void giveOrphanPlan(Document& document, int orphan, quint64 id)
{
    std::vector<NamedPlan> orphans = document.orphans();
    if (orphan < 0 || orphan >= static_cast<int>(orphans.size()) || document.indexOfId(id) < 0 ||
        !document.planOf(id).isEmpty()) {
        return;
    }
    // The list is a copy, so the plan can be moved out of it, and that has to happen before the
    // erase, which destroys or overwrites its place.
    loan::Plan plan = std::move(orphans[static_cast<std::size_t>(orphan)].plan);
    orphans.erase(orphans.begin() + orphan);
    document.setOrphans(std::move(orphans));
    document.setPlan(id, std::move(plan));
}

// An index outside the list is ignored, as in giveOrphanPlan.
void deleteOrphanPlan(Document& document, int orphan)
{
    std::vector<NamedPlan> orphans = document.orphans();
    if (orphan < 0 || orphan >= static_cast<int>(orphans.size())) {
        return;
    }
    orphans.erase(orphans.begin() + orphan);
    document.setOrphans(std::move(orphans));
}

// Lists what a plan holds in a fixed order, separated by commas, and skips the kinds it has none
// of. The counts go in as n so that each translation picks its own plural form.
QString planSummary(const loan::Plan& plan)
{
    QStringList parts;
    if (plan.start.isValid()) {
        parts << document::tr("from %1").arg(QLocale().toString(plan.start, QStringLiteral("MMM yyyy")));
    }
    if (!plan.extras.empty()) {
        parts << document::tr("%n extra(s)", nullptr, static_cast<int>(plan.extras.size()));
    }
    if (!plan.recurring.empty()) {
        parts << document::tr("%n recurring extra(s)", nullptr, static_cast<int>(plan.recurring.size()));
    }
    if (!plan.rates.empty()) {
        parts << document::tr("%n rate change(s)", nullptr, static_cast<int>(plan.rates.size()));
    }
    if (plan.afterExtra == loan::AfterExtra::LowerPayment) {
        parts << document::tr("a lower payment after an extra");
    }
    return parts.isEmpty() ? document::tr("fields of other programs only") : parts.join(QStringLiteral(", "));
}

// Adds the budget's extras to each property's plan. An addition without amounts, or for a property
// no longer in the list, is passed over without stopping the rest.
void applyToPlans(Document& document, const std::vector<loan::PlanAddition>& additions)
{
    const quint64 first = document.firstId();
    bool firstChanged = false;
    for (const loan::PlanAddition& addition : additions) {
        if (addition.cents.empty() || document.indexOfId(addition.id) < 0) {
            continue;
        }
        document.setPlan(addition.id, loan::withBudgetExtras(document.planOf(addition.id), addition.cents));
        // Once set it stays set, so the sheet is reset a single time, after all the plans are
        // written.
        firstChanged = firstChanged || addition.id == first;
    }
    // The schedule on screen no longer shows its plan: back to its start, so that
    // Expand shows the plan with the budget's extras.
    if (firstChanged) {
        document.setSheet(ScheduleSheet{});
    }
}

} // namespace quillmere
