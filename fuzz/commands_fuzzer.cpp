// Calculate Payment and Expand under any cell texts, on the plain data that the
// window hands to the loan commands.
//
// Input: UTF-8 text, cut at line feeds: the loan amount, rate, years and payment
// of the first property row, then the "Extra" texts of months 1, 2, ... for a
// second Expand.
//
// Properties: each command either completes or stops with a quillmere::Error
// that has a message (no other exception, no sanitizer report). Calculate Payment,
// when it completes, gives a payment whose text CellValue reads. Expand gives its
// months in order from month 1, none left out, so that each row of the schedule
// holds its own month number; every month has amounts that CellValue reads (or
// the plain zeros of a month past a negative balance); a run that completes
// covers every month row it was given and has totals that CellValue reads, and a
// schedule never holds more months than it can. Once it has completed, Expand
// again on the same inputs gives the same schedule and the same totals.
//
// The schedule grid is followed as plain data: how many rows it has after each
// Expand (the months that reach past its rows are appended) and the "Extra"
// texts typed into them.

#include "common/cellvalue.h"
#include "common/error.h"
#include "common/gridlayout.h"
#include "common/property.h"
#include "fuzzsupport.h"
#include "loan/loancommands.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

using namespace quillmere;
using quillmere::fuzz::check;
using quillmere::fuzz::fail;
using quillmere::fuzz::shown;

namespace {

constexpr int kMaxExtras = 24;

// The texts a schedule's rows show, columns "Month" to "Payment", and its totals.
struct Written {
    std::vector<std::array<QString, loan::MonthRowTexts::kCount>> months;
    std::array<QString, 4> totals;
    bool operator==(const Written&) const = default;
};

// Checks that an error that stopped a command is ours and tells the user something.
void checkStopped(const char* name, const QStringList& inputs, const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const Error& error) {
        check(!error.message().trimmed().isEmpty(),
              QStringLiteral("%1 stops without a message on %2").arg(QLatin1String(name), inputs.join(u'|')));
    } catch (const std::exception& other) {
        fail(QStringLiteral("%1 throws %2 on %3")
                 .arg(QLatin1String(name), QString::fromLocal8Bit(other.what()), inputs.join(u'|')));
    }
}

// Runs a command; its result when it completed, none when it stopped with an Error.
template <typename Command>
auto run(const char* name, const QStringList& inputs, Command&& command) -> std::optional<decltype(command())>
{
    try {
        return command();
    } catch (...) {
        checkStopped(name, inputs, std::current_exception());
        return std::nullopt;
    }
}

bool readable(const QString& text)
{
    return tryCellValue(text, nullptr);
}

// One Expand over a schedule grid of `rows` rows (its header row included) with
// the "Extra" texts of its month rows. Returns what the run gives the grids when
// it completes, none when it stops; `rows` becomes the grid's rows after it.
std::optional<Written> expand(const PropertyRow& first, int& rows, const QList<QString>& extras,
                              const QStringList& inputs)
{
    const int given = rows;
    // The Extra texts are the plan's extras of their months, as the schedule shows them.
    loan::Plan plan;
    for (qsizetype i = 0; i < extras.size(); ++i) {
        if (!extras[i].isEmpty())
            plan.extras[static_cast<int>(i) + 1] = loan::Extra::typed(extras[i]);
    }
    const std::optional<loan::Schedule> result =
        run("Expand", inputs, [&] { return loan::computeSchedule(first, rows - 1, plan); });
    if (!result)
        return std::nullopt; // stopped before any month: the grids are as they were
    const loan::Schedule& schedule = *result;
    if (schedule.failure)
        checkStopped("Expand", inputs, schedule.failure);

    const auto count = static_cast<int>(schedule.months.size());
    check(count <= loan::kMaxMonths, QStringLiteral("Expand made %1 months").arg(count));
    Written written;
    loan::MonthRowTexts texts;
    for (int i = 0; i < count; ++i) {
        const loan::MonthFigures& month = schedule.months[static_cast<std::size_t>(i)];
        // Only a failing month builds its message.
        const auto failAt = [&](const QString& what) {
            fail(QStringLiteral("month %1 of %2 on %3: ").arg(i + 1).arg(count).arg(inputs.join(u'|')) +
                 what);
        };
        // The rows on screen are rewritten and the rest appended in this order:
        // a month out of order would land in another month's row.
        if (month.month != i + 1)
            failAt(QStringLiteral("the schedule gives month %1").arg(month.month));
        const auto& row = texts.texts(month);
        if (row[0] != QString::number(i + 1))
            failAt(QStringLiteral("wrong month number %1").arg(row[0]));
        const bool zeros = row[1] == u"0" && row[2] == u"0" && row[3] == u"0" && row[4] == u"0";
        if (!zeros) {
            for (std::size_t c = 1; c < row.size(); ++c) {
                if (!readable(row[c]))
                    failAt(QStringLiteral("amount %1 is %2").arg(c).arg(shown(row[c])));
            }
        }
        written.months.push_back(row);
    }
    rows = std::max(rows, count + 1);
    if (schedule.failure)
        return std::nullopt;

    check(count >= given - 1,
          QStringLiteral("a completed Expand left month rows out on %1").arg(inputs.join(u'|')));
    const loan::ScheduleTotals& sums = schedule.totals;
    written.totals = {FormatAmount(sums.interest), FormatAmount(sums.capital), FormatAmount(sums.payments),
                      FormatAmount(sums.extra)};
    for (const QString& total : written.totals)
        check(readable(total), QStringLiteral("a total is %1 on %2").arg(shown(total), inputs.join(u'|')));
    return written;
}

// The "Extra" texts of a schedule grid's month rows, as the window reads them:
// those typed into its first rows, blank in the rest.
QList<QString> extrasOf(const QStringList& typed, int rows)
{
    QList<QString> extras = typed.mid(0, std::max(rows - 1, 0));
    while (extras.size() < rows - 1)
        extras << QString();
    return extras;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    quillmere::fuzz::startCoreApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QStringList texts = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)).split(u'\n');
    for (QString& text : texts)
        text.remove(u'\t'); // a cell text holds no tab
    while (texts.size() < 4)
        texts << QString();
    const QStringList inputs = texts.mid(0, 4);
    const QStringList typed = texts.mid(4, kMaxExtras);

    PropertyRow first;
    first.field(InfoCol::Name) = QStringLiteral("Fuzz Row");
    for (int c = InfoCol::LoanAmount; c <= InfoCol::Payment; ++c)
        first.field(c) = inputs.at(c - InfoCol::LoanAmount);

    // Calculate Payment.
    if (const std::optional<double> payment =
            run("Calculate Payment", inputs, [&] { return loan::monthlyPayment(first); })) {
        const QString text = FormatAmount(*payment);
        check(readable(text),
              QStringLiteral("Calculate Payment gives %1 on %2").arg(shown(text), inputs.join(u'|')));
    }

    // Expand on an empty schedule, then again with extras typed into the months
    // it wrote, then once more on the same inputs.
    int rows = 1;
    expand(first, rows, {}, inputs);
    const QStringList withExtras = inputs + typed;
    const QList<QString> extras = extrasOf(typed, rows);
    if (const std::optional<Written> once = expand(first, rows, extras, withExtras)) {
        // The months the second run appended have no extra.
        const std::optional<Written> again = expand(first, rows, extrasOf(extras, rows), withExtras);
        check(again == once,
              QStringLiteral("Expand again changed the schedule on %1").arg(withExtras.join(u'|')));
    }
    return 0;
}
