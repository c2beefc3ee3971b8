#pragma once

#include "document/document.h"
#include "loan/plan.h"
#include "loan/portfolio.h"
#include "storage/propertiesfile.h"
#include "storage/propertiesformat.h"

#include <QDate>
#include <QString>

#include <exception>
#include <vector>

namespace quillmere {

// The commands of the main window on the document: each reads what it needs from
// it and writes its result into it, through the document's writers, so that a
// command run in an undo step is undone whole. The window moves the current
// cells as each says. A failure throws quillmere::Error with a message for the
// user, leaving behind whatever was written before the failing step.

// Reads the property list from the file at path (loadProperties) straight into
// the document: one property for each line, appended at once, with no property
// list in between, so a long list is never held twice. Returns what
// loadProperties returns, its list empty. When reading stops part-way, the
// properties of the whole lines read before the failure are in the document
// before the PartialReadError leaves.
LoadResult loadPropertiesInto(Document& document, const QString& path);
// Appends the properties, each with a new id.
void appendProperties(Document& document, const PropertyList& properties);

// The property list read where the document keeps it, for Save.
PropertyRows rowsOf(const Document& document);

// The first property; throws GridRangeError when the list has none.
PropertyRow firstProperty(const Document& document);

// Calculate Payment: the annuity payment of the first property in FormatAmount
// form, written into its Payment field (the window then makes that cell
// current). Where the encoding the list is saved in cannot hold that form (the
// Arabic decimal separator in a Windows-1252 list), the plain form ("8.76") is
// written instead, so that the list saves and reads back anywhere. Nothing is
// written when the payment cannot be computed.
void calculatePayment(Document& document, TextEncoding listEncoding = TextEncoding::Locale);

// Expand: the month-by-month schedule of the first property's loan with its
// plan's extras. The schedule runs over the term, or over every month row on
// screen when there are at least as many; the rows on screen are rewritten,
// columns Month to Payment showing their months, and the months after them
// appended. When a month fails, the months before it are shown, the rows the run
// did not reach keep the texts they showed, and the totals keep theirs. A run
// that shows what the schedule shows already changes nothing. Gives how many
// rows on screen were rewritten (the window puts the schedule's current cell on
// the Payment cell of the last) and the failure, which the window tells after
// that; errors in the inputs throw before anything is written.
struct ExpandOutcome {
    int rewritten = 0;
    std::exception_ptr failure;
};
ExpandOutcome expandSchedule(Document& document);

// Clear: the schedule shortened to one blank row (none when it had none), the
// totals blank, and the one-off extras of the schedule's property erased; its
// recurring extras stay.
void clearSchedule(Document& document);

// Whether what the schedule shows was computed from other inputs than the first
// property's texts and plan hold now: the totals are then drawn greyed.
bool scheduleOutOfDate(const Document& document);

// The name of the property the schedule belongs to; none before Expand.
QString scheduleName(const Document& document);

// Fill Extra: a recurring extra of the amount typed over the months of
// `months` (its own amount not read), added to the first property's plan. It
// covers the months it names whether they are on screen or not; Expand applies
// it. Checked before anything is written (recurringRefusal): an amount that is
// no number or below 0, or months that make no recurring extra, throw
// CellValueError and write nothing.
void fillExtras(Document& document, const QString& amount, loan::RecurringExtra months);

// Why a recurring extra cannot be one of a plan whose month 1 is start (invalid:
// none): months from or to outside 1 to 32,767, every below 1, to before from, a
// calendar month outside 1 to 12 or without a start month. Empty when it can.
QString recurringRefusal(const loan::RecurringExtra& rule, const QDate& start);

// A recurring extra in words, as Loan Plan lists it and the Extra cells it
// fills name it: "200.00 every month from month 37 to month 120", "5,000.00
// every December until repaid".
QString recurringSummary(const loan::RecurringExtra& rule);

// Clear Extras: the first property's one-off extras of the months on screen and
// all its recurring extras erased, in one change of its plan.
void clearExtras(Document& document);

// Paste into the schedule's "Extra" column: one number to a line, the first into
// the given month, the others into the months below it. Every line is read as
// CellValue reads it before anything is written; an empty line leaves the month
// without an extra. Throws CellValueError, naming the line and quoting its text,
// and writes nothing when a line holds no number, more than one field, or a
// month that is not in the schedule.
void pasteExtras(Document& document, int firstMonth, const QString& text);

// Paste into the property list: rows of tab-separated fields fill the fields
// from the given property and field right and down; properties are added below
// the last one as needed. Throws CellValueError and writes nothing when a line
// has more fields than there are from the given one on, or holds a character
// that no field takes (a control character).
void pasteProperties(Document& document, int index, int infoCol, const QString& text);

// Delete Property: the property and its plan.
void deleteProperty(Document& document, int index);

// Loan Plan: the first property's choice after an extra, start month and rate
// changes. A start month taken away while a recurring extra is for a calendar
// month throws CellValueError and writes nothing.
void setPlanChoices(Document& document, loan::AfterExtra afterExtra, const QDate& start,
                    const std::vector<loan::RateChange>& rates);
// The same with the plan's recurring extras, all in one change of the plan;
// each is checked as recurringRefusal checks it against the start month given.
void setPlanChoices(Document& document, loan::AfterExtra afterExtra, const QDate& start,
                    const std::vector<loan::RateChange>& rates,
                    const std::vector<loan::RecurringExtra>& recurring);

// What Fill Extra says before a recurring extra takes a year's extras over the
// plan's yearly allowance (or further over it): the first such year as the
// schedule's tooltip says it, or the empty text when none is, when the plan
// has no allowance, or when the first property's schedule cannot be computed.
QString allowanceWarning(const Document& document, const loan::RecurringExtra& added);
// The same against a plan of the first property as it would be (Loan Plan's, before OK).
QString allowanceWarning(const Document& document, const loan::Plan& plan, const loan::RecurringExtra& added);

// Loan Plan: the first property's contract terms, statements and payments as
// made (loan::setTermsOf), in one change of the plan; checked by the dialog.
void setPlanTerms(Document& document, const loan::Plan& terms);

// Bank Says Owed…: what the bank's statement says the first property owes after
// month's payment and extras; the schedule then goes on from that figure in the
// month after. No balance: the month's statement taken away. Paid This Month…:
// what was paid in month where it differed from the plan (0: nothing); none: the
// month paid as planned. Each one change of the plan; a month below 1 or an
// amount below 0 throws CellValueError and writes nothing.
void setStatement(Document& document, int month, std::optional<double> balance);
void setPaidAsMade(Document& document, int month, std::optional<double> amount);

// Plans Without a Property: the orphan at that place given to the property with
// the id (which must have no plan of its own), or deleted.
void giveOrphanPlan(Document& document, int orphan, quint64 id);
void deleteOrphanPlan(Document& document, int orphan);

// A plan in a few words, for a list of plans: its start month, how many extras,
// recurring extras and rate changes it holds ("from Mar 2025, 3 extras, 1 rate
// change").
QString planSummary(const loan::Plan& plan);

// Apply to Plans: the budget's extras added to the plans of the properties they
// name. When the first property's plan changes, the schedule goes back to its
// start, so that Expand shows the plan's extras.
void applyToPlans(Document& document, const std::vector<loan::PlanAddition>& additions);

} // namespace quillmere
