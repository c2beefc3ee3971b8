/*
 * Works out what the Extra column shows for one month by setting the plan as it stands now against
 * the schedule shown. extraCell takes the text and the kind of extra from the plan, then looks up
 * what the schedule applied and marks the cell when that fell short. The caller passes in the
 * result of repaidMonth, so it can be worked out once for many rows.
 */
#include "document/extracells.h"

#include "common/cellvalue.h"
#include "document/commands.h"
#include "document/texts.h"
#include "loan/overview.h"

#include <QLocale>
#include <QStringList>

namespace quillmere {

namespace {

// Less than half a cent apart: what the run applied is what was planned.
constexpr double kHalfCent = 0.005;

// The recurring extras that cover the month, in words.
QStringList coveringRules(const loan::Plan& plan, int month, int repaid)
{
    QStringList names;
    for (const loan::RecurringExtra& rule : plan.recurring) {
        // An open-ended rule stops counting after the repaid month: with repaid 40 it is left out
        // for month 41, while a rule that covers month 41 and has a last month of 60 still counts.
        // A repaid of 0 means no such month, and open-ended rules are then not cut off.
        if (rule.covers(month, plan.start) && (rule.to || repaid <= 0 || month <= repaid)) {
            names << recurringSummary(rule);
        }
    }
    return names;
}

} // namespace

int repaidMonth(const ScheduleSheet& sheet)
{
    return sheet.shown ? loan::paidOffMonth(sheet.shown->schedule.months) : 0;
}

ExtraCell extraCell(const loan::Plan& plan, const ScheduleSheet& sheet, int repaid, int month, bool withTip)
{
    ExtraCell cell;
    const loan::MonthExtra planned = loan::extraOfMonth(plan, month, repaid);
    if (!planned.any()) {
        return cell;
    }
    if (planned.oneOff) {
        cell.text = planned.oneOff->text;
    } else {
        cell.text = loan::Extra::of(planned.recurring).text;
        cell.recurring = true;
    }
    QStringList tips;
    if (withTip && !plan.recurring.empty()) {
        if (const QStringList rules = coveringRules(plan, month, repaid); !rules.isEmpty()) {
            const QString names = rules.join(QStringLiteral("; "));
            const bool one = rules.size() == 1;
            if (cell.recurring) {
                tips << (one ? document::tr("Recurring extra: %1") : document::tr("Recurring extras: %1"))
                            .arg(names);
            } else {
                tips << (one ? document::tr("Typed in place of the recurring extra: %1")
                             : document::tr("Typed in place of the recurring extras: %1"))
                            .arg(names);
            }
        }
    }
    // What the schedule shown applied, when it ran through the month with the
    // extra the month has now.
    const std::optional<double> amount = planned.value();
    if (amount && sheet.shown && month >= 1 && month <= sheet.recordMonths()) {
        const double applied = sheet.shown->schedule.months[static_cast<std::size_t>(month - 1)].extra;
        // The amounts are compared only if the plan the schedule ran with gives the same extra for
        // this month as the current plan; after an edit the old run says nothing about the new
        // amount. With 500 planned and 200 applied, the gap of 300 marks the cell.
        if (loan::extraOfMonth(sheet.shown->plan, month, repaid).value() == amount &&
            *amount - applied >= kHalfCent) {
            cell.notApplied = true;
            if (withTip) {
                const QLocale locale;
                if (applied > 0.0) {
                    tips << (cell.recurring ? document::tr("%1 planned, %2 applied")
                                            : document::tr("%1 typed, %2 applied"))
                                .arg(FormatAmount(*amount), FormatAmount(applied));
                } else if (repaid > 0 && month >= repaid) {
                    tips << document::tr("not applied: the loan is repaid in month %1")
                                .arg(locale.toString(repaid));
                } else {
                    tips << document::tr("not applied: nothing is owed in month %1")
                                .arg(locale.toString(month));
                }
            }
        }
    }
    cell.tip = tips.join(u'\n');
    return cell;
}

} // namespace quillmere
