/*
 * Turns the JSON of a plans file into plans and back, and hands plans to properties by name.
 * Reading goes from readPlans through readPlan to the readers of the fields; a reader returns a
 * message when its whole entry is refused, or adds to a list of faults and lets the rest stand.
 * Unknown fields are kept in otherFields, and writing starts from these before it adds the known
 * ones, so they survive a save. Checks that need two fields of a plan wait until all its fields
 * are read. matchPlans then pairs plans with properties of the same name by order.
 */
#include "document/plansfile.h"

#include "document/texts.h"
#include "loan/compare.h"
#include "loan/loanmath.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>

namespace quillmere {

using namespace loan;

namespace {

// Reader and writer share these names, so a change here changes both at once, and a file saved
// before would then have the old name land in otherFields and lose its meaning. Some texts serve
// twice, such as payment as a field and as a value of keep.
const QString kPlans = QStringLiteral("plans");
const QString kProperty = QStringLiteral("property");
const QString kAfterExtra = QStringLiteral("afterExtra");
const QString kExtras = QStringLiteral("extras");
const QString kShorterTerm = QStringLiteral("shorterTerm");
const QString kLowerPayment = QStringLiteral("lowerPayment");
const QString kStart = QStringLiteral("start");
const QString kRates = QStringLiteral("rates");
const QString kFromMonth = QStringLiteral("fromMonth");
const QString kRate = QStringLiteral("rate");
const QString kPayment = QStringLiteral("payment");
const QString kRecurring = QStringLiteral("recurring");
const QString kAmount = QStringLiteral("amount");
const QString kFrom = QStringLiteral("from");
const QString kEvery = QStringLiteral("every");
const QString kTo = QStringLiteral("to");
const QString kCalendarMonth = QStringLiteral("calendarMonth");
const QString kKeep = QStringLiteral("keep");
const QString kRepaymentRate = QStringLiteral("repaymentRate");
const QString kRounding = QStringLiteral("rounding");
const QString kCent = QStringLiteral("cent");
const QString kFixedUntil = QStringLiteral("fixedUntil");
const QString kAllowance = QStringLiteral("allowance");
const QString kPercent = QStringLiteral("percent");
const QString kYear = QStringLiteral("year");
const QString kCalendar = QStringLiteral("calendar");
const QString kContract = QStringLiteral("contract");
const QString kInterestOnly = QStringLiteral("interestOnly");
const QString kHolidays = QStringLiteral("holidays");
const QString kFees = QStringLiteral("fees");
const QString kMonth = QStringLiteral("month");
const QString kStatements = QStringLiteral("statements");
const QString kBalance = QStringLiteral("balance");
const QString kFollow = QStringLiteral("follow");
const QString kPaid = QStringLiteral("paid");
// Values of keep, not field names; readRateChange compares against them and keepName gives them
// back.
const QString kTermKeep = QStringLiteral("term");
const QString kEndKeep = QStringLiteral("end");
const QString kPaymentKeep = QStringLiteral("payment");

// Where in the text a parse error stands, as a line and a column from 1.
QString placeOfOffset(const QByteArray& bytes, qsizetype offset)
{
    int line = 1;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < offset && i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return document::tr("line %1, column %2")
        .arg(QLocale().toString(line), QLocale().toString(static_cast<qlonglong>(offset - lineStart + 1)));
}

// A calendar month as the file writes it, "2025-03"; an invalid date when the
// text is none.
QDate readMonth(const QString& text)
{
    // The pattern settles only the form: 2025-13 passes it, and QDate then gives an invalid date
    // because there is no month 13. Day 1 stands for the whole month. The expression is static so
    // that it is compiled once.
    static const QRegularExpression form(QStringLiteral("^(\\d{4})-(\\d{2})$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch()) {
        return {};
    }
    return QDate(match.captured(1).toInt(), match.captured(2).toInt(), 1);
}

// A month of a plan written as the file writes it: a plain positive whole
// number, without sign, blank or leading zero, from 1 to kMaxMonths; 0 when it
// is none.
int readMonthKey(const QString& key)
{
    // At most five digits pass, so toInt cannot overflow before the limit is tested. 12 gives 12,
    // while 012, +12 and 0 give 0, which no valid month uses and callers take as a refusal.
    static const QRegularExpression plain(QStringLiteral("^[1-9][0-9]{0,4}$"));
    if (!plain.match(key).hasMatch()) {
        return 0;
    }
    const int month = key.toInt();
    return month <= kMaxMonths ? month : 0;
}

// A month given as a JSON number: a whole number from 1 to kMaxMonths; 0 when it is none.
int readMonthNumber(const QJsonValue& value)
{
    // A value that is no number becomes -1 and fails; 12.5 fails because it differs from its
    // floor. The range is tested on the double, before the cast, since casting a double too large
    // for an int is undefined.
    const double month = value.toDouble(-1.0);
    if (!value.isDouble() || month != std::floor(month) || month < 1 || month > kMaxMonths) {
        return 0;
    }
    return static_cast<int>(month);
}

QString months()
{
    return QLocale().toString(kMaxMonths);
}

bool isPercentage(double percent)
{
    return percent >= 0.0 && percent <= 100.0;
}

// The fields of an object besides those named, as a plans file keeps them.
QJsonObject otherFieldsOf(const QJsonObject& object, std::initializer_list<QString> read)
{
    // The list must name each field the reader takes over. One left off it would stay in the
    // result, and since writing starts from these fields, its old value would be written again
    // after the plan had dropped it.
    QJsonObject other;
    for (auto field = object.begin(); field != object.end(); ++field) {
        if (std::find(read.begin(), read.end(), field.key()) == read.end()) {
            other.insert(field.key(), field.value());
        }
    }
    return other;
}

// A number that is an amount of money: a JSON number not below 0.
bool isAmount(const QJsonValue& value)
{
    return value.isDouble() && value.toDouble() >= 0.0;
}

// Reads one rate change, or says why it is none.
QString readRateChange(const QJsonValue& value, const QString& place, RateChange& read)
{
    // toObject gives an empty object for any other kind of value, so it can be taken before the
    // isObject test. A returned text means the caller drops the change; read may be half filled by
    // then and must not be used.
    const QJsonObject change = value.toObject();
    if (!value.isObject() || !change.contains(kFromMonth) || !change.contains(kRate)) {
        return document::tr("rate change %1 is not an object with \u201c"
                            "fromMonth\u201d and \u201crate\u201d")
            .arg(place);
    }
    read.fromMonth = readMonthNumber(change.value(kFromMonth));
    if (read.fromMonth == 0) {
        return document::tr("the \u201c"
                            "fromMonth\u201d of rate change %1 is not a month from 1 to %2")
            .arg(place, months());
    }
    if (!change.value(kRate).isDouble()) {
        return document::tr("the \u201crate\u201d of rate change %1 is not a number").arg(place);
    }
    read.rate = change.value(kRate).toDouble();
    if (read.rate < 0.0) {
        return document::tr("the \u201crate\u201d of rate change %1 is %2 %, and a rate cannot be below 0")
            .arg(place, QLocale().toString(read.rate));
    }
    // payment, repaymentRate and keep are optional and stay empty when the file has none. A wrong
    // one refuses the whole change instead of falling back to a change without it.
    if (change.contains(kPayment)) {
        if (!change.value(kPayment).isDouble()) {
            return document::tr("the \u201cpayment\u201d of rate change %1 is not a number").arg(place);
        }
        read.payment = change.value(kPayment).toDouble();
        if (*read.payment < 0.0) {
            return document::tr(
                       "the \u201cpayment\u201d of rate change %1 is %2, and a payment cannot be below 0")
                .arg(place, QLocale().toString(*read.payment));
        }
    }
    if (change.contains(kRepaymentRate)) {
        const QJsonValue rate = change.value(kRepaymentRate);
        if (!rate.isDouble() || !isPercentage(rate.toDouble())) {
            return document::tr(
                       "the \u201crepaymentRate\u201d of rate change %1 is not a number from 0 to 100")
                .arg(place);
        }
        read.repaymentRate = rate.toDouble();
    }
    if (change.contains(kKeep)) {
        const QString keep = change.value(kKeep).toString();
        if (keep == kTermKeep) {
            read.keep = KeepOnChange::Term;
        } else if (keep == kEndKeep) {
            read.keep = KeepOnChange::End;
        } else if (keep == kPaymentKeep) {
            read.keep = KeepOnChange::Payment;
        } else {
            return document::tr("the \u201ckeep\u201d of rate change %1 is none of \u201cterm\u201d, "
                                "\u201c"
                                "end\u201d and \u201cpayment\u201d")
                .arg(place);
        }
    }
    // At most one of the three may be given. A change with payment 900 and keep term counts 2 and
    // is refused; one with none of them counts 0 and passes.
    if (const int named = (read.payment ? 1 : 0) + (read.repaymentRate ? 1 : 0) + (read.keep ? 1 : 0);
        named > 1) {
        return document::tr("rate change %1 names more than one of \u201cpayment\u201d, "
                            "\u201crepaymentRate\u201d and \u201ckeep\u201d")
            .arg(place);
    }
    read.otherFields = otherFieldsOf(change, {kFromMonth, kRate, kPayment, kRepaymentRate, kKeep});
    return {};
}

// Reads the rate changes of a plan into read, in month order; each that is wrong
// is left out and told in faults, and so are two changes for one month, of which
// the later is used.
void readRates(const QJsonValue& value, std::vector<RateChange>& read, QStringList& faults)
{
    if (!value.isArray()) {
        faults << document::tr("\u201crates\u201d is not a list of rate changes");
        return;
    }
    const QJsonArray list = value.toArray();
    // The map does two jobs: it finds a month that comes twice and it sorts by month. A file with
    // changes for months 24, 12 and 24 gives 12 and then the second 24, with one fault told. A
    // refused change does not enter the map, so it cannot replace an earlier good one for its
    // month.
    std::map<int, RateChange> byMonth;
    for (qsizetype i = 0; i < list.size(); ++i) {
        RateChange change;
        const QString place = QLocale().toString(static_cast<qlonglong>(i + 1));
        if (const QString wrong = readRateChange(list[i], place, change); !wrong.isEmpty()) {
            faults << wrong;
            continue;
        }
        if (byMonth.count(change.fromMonth)) {
            faults << document::tr("two rate changes are for month %1, and the later one is used")
                          .arg(QLocale().toString(change.fromMonth));
        }
        byMonth[change.fromMonth] = change;
    }
    for (const auto& [month, change] : byMonth) {
        read.push_back(change);
    }
}

// Reads the extras of a plan into read; each that is wrong is left out and told in faults.
void readExtras(const QJsonValue& value, std::map<int, Extra>& read, QStringList& faults)
{
    if (!value.isObject()) {
        faults << document::tr("\u201c"
                               "extras\u201d is not an object of months and amounts");
        return;
    }
    const QJsonObject extras = value.toObject();
    // A refused extra is skipped by itself, and the other months stand. Both numbers and texts are
    // taken, since extrasObject and writePlans write a text for an extra that has no value.
    for (auto extra = extras.begin(); extra != extras.end(); ++extra) {
        const int month = readMonthKey(extra.key());
        if (month == 0) {
            faults << document::tr("the month \u201c%1\u201d of \u201c"
                                   "extras\u201d is not a month from 1 to %2 written in plain digits")
                          .arg(extra.key(), months());
            continue;
        }
        const QJsonValue amount = extra.value();
        Extra kept;
        if (amount.isDouble()) {
            kept = Extra::of(amount.toDouble());
        } else if (amount.isString()) {
            // An empty text is an Extra cell left empty: no extra.
            if (amount.toString().isEmpty()) {
                continue;
            }
            kept = Extra::typed(amount.toString());
        } else {
            faults << document::tr("the extra of month %1 is neither a number nor a text")
                          .arg(QLocale().toString(month));
            continue;
        }
        // This catches texts as well as numbers, since a typed extra may hold a value too. A text
        // without a value passes and is kept as it is, so it is not lost at the next save.
        if (kept.value && *kept.value < 0.0) {
            faults << document::tr("the extra of month %1 is %2, and an extra repayment cannot be below 0")
                          .arg(QLocale().toString(month), kept.text);
            continue;
        }
        read[month] = std::move(kept);
    }
}

// Reads one recurring extra, or says why it is none. A field that is wrong would
// change the months it covers, so the whole extra is left out.
QString readRecurringExtra(const QJsonValue& value, const QString& place, RecurringExtra& read)
{
    const QJsonObject rule = value.toObject();
    if (!value.isObject() || !rule.contains(kAmount)) {
        return document::tr("recurring extra %1 is not an object with an \u201c"
                            "amount\u201d")
            .arg(place);
    }
    if (!rule.value(kAmount).isDouble()) {
        return document::tr("the \u201c"
                            "amount\u201d of recurring extra %1 is not a number")
            .arg(place);
    }
    read.amount = rule.value(kAmount).toDouble();
    if (read.amount < 0.0) {
        return document::tr("the \u201c"
                            "amount\u201d of recurring extra %1 is %2, and an extra repayment cannot "
                            "be below 0")
            .arg(place, QLocale().toString(read.amount));
    }
    // A month field, when the extra has it: a month from 1 to kMaxMonths.
    const auto month = [&](const QString& key, int* into) {
        // A field that is absent counts as good and leaves the default in place. For a wrong one
        // the target becomes 0, so the rule must not be used after a false; the callers return a
        // message and the rule is dropped.
        if (!rule.contains(key)) {
            return true;
        }
        *into = readMonthNumber(rule.value(key));
        return *into != 0;
    };
    if (!month(kFrom, &read.from)) {
        return document::tr("the \u201c"
                            "from\u201d of recurring extra %1 is not a month from 1 to %2")
            .arg(place, months());
    }
    if (rule.contains(kTo)) {
        // from has to be read first, since to is measured against it: from 13 with to 12 is
        // refused, from 13 with to 13 is accepted. The local variable keeps read.to empty until
        // the value has passed.
        int to = 0;
        if (!month(kTo, &to) || to < read.from) {
            return document::tr("the \u201cto\u201d of recurring extra %1 is not a month from its "
                                "\u201c"
                                "from\u201d to %2")
                .arg(place, months());
        }
        read.to = to;
    }
    if (rule.contains(kCalendarMonth)) {
        const QJsonValue calendar = rule.value(kCalendarMonth);
        // The calendar month has its own limit of 12, so readMonthNumber with its limit of
        // kMaxMonths does not fit. Having every as well is refused, because a rule repeats either
        // at a distance in months or in a named month of the year, and recurringArray writes just
        // one of the two.
        const double number = calendar.toDouble(0.0);
        if (!calendar.isDouble() || number != std::floor(number) || number < 1 || number > 12) {
            return document::tr("the \u201c"
                                "calendarMonth\u201d of recurring extra %1 is not a month from 1 to 12")
                .arg(place);
        }
        if (rule.contains(kEvery)) {
            return document::tr("recurring extra %1 has both \u201c"
                                "every\u201d and \u201c"
                                "calendarMonth\u201d")
                .arg(place);
        }
        read.calendarMonth = static_cast<int>(number);
    } else if (!month(kEvery, &read.every)) {
        return document::tr("the \u201c"
                            "every\u201d of recurring extra %1 is not a number of months from 1 to %2")
            .arg(place, months());
    }
    read.otherFields = otherFieldsOf(rule, {kAmount, kFrom, kEvery, kTo, kCalendarMonth});
    return {};
}

// Reads the recurring extras of a plan into read, in file order; each that is
// wrong is left out and told in faults.
void readRecurring(const QJsonValue& value, std::vector<RecurringExtra>& read, QStringList& faults)
{
    if (!value.isArray()) {
        faults << document::tr("\u201crecurring\u201d is not a list of recurring extras");
        return;
    }
    const QJsonArray list = value.toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        RecurringExtra rule;
        const QString place = QLocale().toString(static_cast<qlonglong>(i + 1));
        if (const QString wrong = readRecurringExtra(list[i], place, rule); !wrong.isEmpty()) {
            faults << wrong;
            continue;
        }
        read.push_back(std::move(rule));
    }
}

// Reads one range of months {"from": m, "to": m} of the list key, or says why it is none.
QString readRange(const QJsonValue& value, const QString& key, const QString& place, PlanRange& read)
{
    const QJsonObject range = value.toObject();
    if (!value.isObject() || !range.contains(kFrom) || !range.contains(kTo)) {
        return document::tr("range %1 of \u201c%2\u201d is not an object with \u201c"
                            "from\u201d and \u201cto\u201d")
            .arg(place, key);
    }
    // Both ends are required and belong to the range: from 5 to 5 is one month. key serves the
    // messages, since the same reader handles the interest-only months and the holidays.
    read.from = readMonthNumber(range.value(kFrom));
    if (read.from == 0) {
        return document::tr("the \u201c"
                            "from\u201d of range %1 of \u201c%2\u201d is not a month from 1 to %3")
            .arg(place, key, months());
    }
    read.to = readMonthNumber(range.value(kTo));
    if (read.to == 0 || read.to < read.from) {
        return document::tr("the \u201cto\u201d of range %1 of \u201c%2\u201d is not a month from its "
                            "\u201c"
                            "from\u201d to %3")
            .arg(place, key, months());
    }
    read.otherFields = otherFieldsOf(range, {kFrom, kTo});
    return {};
}

// Reads the ranges of months of the list key into read, in file order; each that
// is wrong is left out and told in faults.
void readRanges(const QJsonValue& value, const QString& key, std::vector<PlanRange>& read,
                QStringList& faults)
{
    if (!value.isArray()) {
        faults << document::tr("\u201c%1\u201d is not a list of ranges of months").arg(key);
        return;
    }
    const QJsonArray list = value.toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        PlanRange range;
        const QString place = QLocale().toString(static_cast<qlonglong>(i + 1));
        if (const QString wrong = readRange(list[i], key, place, range); !wrong.isEmpty()) {
            faults << wrong;
            continue;
        }
        read.push_back(std::move(range));
    }
}

// A month can be interest-only or a holiday, not both nor twice: a range that
// overlaps one before it (the interest-only months first) is left out and told.
void leaveOutOverlaps(Plan& plan, QStringList& faults)
{
    // A range already accepted, with the list and the place it came from, so that a fault can name
    // the range it collides with.
    struct Kept {
        QString key;
        qsizetype place;
        MonthRange months;
    };
    // Shared by both calls of sift below, which is how a holiday is checked against the
    // interest-only months as well as against other holidays.
    std::vector<Kept> kept;
    const auto sift = [&](const QString& key, std::vector<PlanRange>& ranges) {
        std::vector<PlanRange> left;
        for (qsizetype i = 0; i < static_cast<qsizetype>(ranges.size()); ++i) {
            const MonthRange months = ranges[static_cast<std::size_t>(i)].months();
            const auto other = std::find_if(kept.begin(), kept.end(), [&](const Kept& k) {
                // Two ranges overlap when each starts no later than the other ends. 1 to 6 and 6
                // to 12 share month 6 and overlap; for 7 to 12 after 1 to 6 the first test fails,
                // as 7 is above 6.
                return months.from <= k.months.to && k.months.from <= months.to;
            });
            if (other != kept.end()) {
                const QLocale locale;
                faults << document::tr(
                              "range %1 of \u201c%2\u201d (months %3 to %4) overlaps range %5 of "
                              "\u201c%6\u201d (months %7 to %8), and a month can be in one range only")
                              .arg(locale.toString(i + 1), key, locale.toString(months.from),
                                   locale.toString(months.to), locale.toString(other->place + 1), other->key,
                                   locale.toString(other->months.from), locale.toString(other->months.to));
                continue;
            }
            // Only accepted ranges count from here on. With 1 to 6, 6 to 12 and 10 to 14, the
            // second is left out and so cannot push out the third.
            kept.push_back({key, i, months});
            left.push_back(std::move(ranges[static_cast<std::size_t>(i)]));
        }
        ranges = std::move(left);
    };
    sift(kInterestOnly, plan.interestOnly);
    sift(kHolidays, plan.holidays);
}

// Reads one fee, or says why it is none.
QString readFee(const QJsonValue& value, const QString& place, PlanFee& read)
{
    const QJsonObject fee = value.toObject();
    if (!value.isObject() || !fee.contains(kMonth) || !fee.contains(kAmount)) {
        return document::tr("fee %1 is not an object with a \u201cmonth\u201d and an \u201c"
                            "amount\u201d")
            .arg(place);
    }
    // Zero is tested apart, because readMonthNumber returns 0 for what it refuses and a valid
    // month 0 would look like a fault. The default of -1 keeps a value that is no number from
    // passing as 0.
    const QJsonValue month = fee.value(kMonth);
    // Month 0 is the fee taken from what is paid out.
    if (month.toDouble(-1.0) == 0.0 && month.isDouble()) {
        read.month = 0;
    } else if (read.month = readMonthNumber(month); read.month == 0) {
        return document::tr("the \u201cmonth\u201d of fee %1 is not a month from 0 to %2")
            .arg(place, months());
    }
    if (!isAmount(fee.value(kAmount))) {
        return document::tr("the \u201c"
                            "amount\u201d of fee %1 is not a number from 0 on")
            .arg(place);
    }
    read.amount = fee.value(kAmount).toDouble();
    read.otherFields = otherFieldsOf(fee, {kMonth, kAmount});
    return {};
}

// Reads the fees in file order and leaves out the wrong ones with a fault. Several fees for one
// month are all kept, since they go into a list and not into a map by month.
void readFees(const QJsonValue& value, std::vector<PlanFee>& read, QStringList& faults)
{
    if (!value.isArray()) {
        faults << document::tr("\u201c"
                               "fees\u201d is not a list of fees");
        return;
    }
    const QJsonArray list = value.toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        PlanFee fee;
        if (const QString wrong = readFee(list[i], QLocale().toString(static_cast<qlonglong>(i + 1)), fee);
            !wrong.isEmpty()) {
            faults << wrong;
            continue;
        }
        read.push_back(std::move(fee));
    }
}

// Reads the months of an object of months (key names it) and hands each to take,
// which says why its value is wrong, or gives the empty text.
void readMonths(const QJsonValue& value, const QString& key, QStringList& faults,
                const std::function<QString(int, const QJsonValue&)>& take)
{
    // Serves both the statements and the payments made. A key that is no month is told here and
    // does not reach take; take stores a good value itself, so it must not have stored a value for
    // which it returns a message.
    if (!value.isObject()) {
        faults << document::tr("\u201c%1\u201d is not an object of months").arg(key);
        return;
    }
    const QJsonObject object = value.toObject();
    for (auto field = object.begin(); field != object.end(); ++field) {
        const int month = readMonthKey(field.key());
        if (month == 0) {
            faults << document::tr("the month \u201c%1\u201d of \u201c%2\u201d is not a month from 1 to %3 "
                                   "written in plain digits")
                          .arg(field.key(), key, months());
            continue;
        }
        if (const QString wrong = take(month, field.value()); !wrong.isEmpty()) {
            faults << wrong;
        }
    }
}

// A statement: what is owed as a number, or {"balance": ..., "follow": false}.
QString readStatement(int month, const QJsonValue& value, std::map<int, PlanStatement>& read)
{
    PlanStatement statement;
    // Either form ends in balance, so one test below serves both: a plain 150000 stands for
    // itself, and an object whose balance is 150000 gives the same number. An object without a
    // balance gives an undefined value, which isAmount refuses.
    QJsonValue balance = value;
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        balance = object.value(kBalance);
        if (object.contains(kFollow)) {
            if (!object.value(kFollow).isBool()) {
                return document::tr("the \u201c"
                                    "follow\u201d of the statement of month %1 is neither true nor false")
                    .arg(QLocale().toString(month));
            }
            // When follow is absent PlanStatement's own default stays, and writeTerms leaves the
            // field out when follow is true. The two fit together only as long as that default is
            // true.
            statement.follow = object.value(kFollow).toBool();
        }
        statement.otherFields = otherFieldsOf(object, {kBalance, kFollow});
    }
    if (!isAmount(balance)) {
        return document::tr("the statement of month %1 is not an amount from 0 on, nor an object with a "
                            "\u201c"
                            "balance\u201d that is one")
            .arg(QLocale().toString(month));
    }
    statement.balance = balance.toDouble();
    read[month] = std::move(statement);
    return {};
}

// Reads the plan's fields of the contract's terms; false when key is none of them.
bool readTerm(const QString& key, const QJsonValue& value, Plan& plan, QStringList& faults)
{
    // The answer true means the key is known, even when its value is wrong. The wrong value is
    // then told and dropped; with false, readPlan would go on to file it under otherFields, and it
    // would be written back at the next save.
    if (key == kRounding) {
        if (value.toString() == kCent) {
            plan.rounding = Rounding::Cent;
        } else {
            faults << document::tr("\u201crounding\u201d is not \u201c"
                                   "cent\u201d");
        }
    } else if (key == kRepaymentRate) {
        if (value.isDouble() && isPercentage(value.toDouble())) {
            plan.repaymentRate = value.toDouble();
        } else {
            faults << document::tr("\u201crepaymentRate\u201d is not a number from 0 to 100");
        }
    } else if (key == kFixedUntil) {
        // 0 means no fixed-rate period, which is also what a refused value leaves behind; readPlan
        // and writeTerms both test for above 0.
        plan.fixedUntil = readMonthNumber(value);
        if (plan.fixedUntil == 0) {
            faults << document::tr("\u201c"
                                   "fixedUntil\u201d is not a month from 1 to %1")
                          .arg(months());
        }
    } else if (key == kAllowance) {
        // percent and year are both required, and a missing year reads as the empty text, which is
        // neither of the two names. The tests run in this order, so an entry wrong in both gets
        // the message about percent.
        const QJsonObject object = value.toObject();
        const QJsonValue percent = object.value(kPercent);
        const QString year = object.value(kYear).toString();
        if (!value.isObject() || !percent.isDouble() || !isPercentage(percent.toDouble())) {
            faults << document::tr(
                "\u201c"
                "allowance\u201d is not an object with a \u201cpercent\u201d from 0 to 100");
        } else if (year != kCalendar && year != kContract) {
            faults << document::tr("the \u201cyear\u201d of \u201c"
                                   "allowance\u201d is neither \u201c"
                                   "calendar\u201d nor \u201c"
                                   "contract\u201d");
        } else {
            plan.allowance = Allowance{percent.toDouble(),
                                       year == kCalendar ? AllowanceYear::Calendar : AllowanceYear::Contract,
                                       otherFieldsOf(object, {kPercent, kYear})};
        }
    } else if (key == kInterestOnly || key == kHolidays) {
        // The ranges are taken as they come here; leaveOutOverlaps compares the two lists once the
        // plan's fields are read, whichever came first.
        readRanges(value, key, key == kInterestOnly ? plan.interestOnly : plan.holidays, faults);
    } else if (key == kFees) {
        readFees(value, plan.fees, faults);
    } else if (key == kStatements) {
        readMonths(value, key, faults,
                   [&](int month, const QJsonValue& v) { return readStatement(month, v, plan.statements); });
    } else if (key == kPaid) {
        readMonths(value, key, faults, [&](int month, const QJsonValue& v) {
            if (!isAmount(v)) {
                return document::tr("the payment made in month %1 is not an amount from 0 on")
                    .arg(QLocale().toString(month));
            }
            plan.paid[month] = v.toDouble();
            // Written out as QString because the lambda has two returns, whose types must agree
            // for the return type to be deduced; empty braces would not compile.
            return QString();
        });
    } else {
        return false;
    }
    return true;
}

// The variants of a plan (loan::PlanVariant), each a name and what it changes.

const QString kVariants = QStringLiteral("variants");
// Fields of a variant, of its follow-up and of its forward loan. Several spell the same word as a
// field of the plan but have a constant of their own. Others, such as kAmount, kRate and kPayment,
// are used for both, so changing those changes the variants too.
const QString kVariantName = QStringLiteral("name");
const QString kVariantYears = QStringLiteral("years");
const QString kVariantFixedUntil = QStringLiteral("fixedUntil");
const QString kVariantFollowUp = QStringLiteral("followUp");
const QString kVariantForward = QStringLiteral("forward");
const QString kForwardMonths = QStringLiteral("months");
const QString kForwardSurcharge = QStringLiteral("surcharge");
const QString kFollowUpRepaymentRate = QStringLiteral("repaymentRate");
const QString kFollowUpKeep = QStringLiteral("keep");
const QString kFollowUpKeepTerm = QStringLiteral("term");
const QString kFollowUpKeepEnd = QStringLiteral("end");
const QString kFollowUpKeepPayment = QStringLiteral("payment");

// A number of a variant from low to high (high infinite: no limit), or none, with the fault told.
std::optional<double> readVariantNumber(const QJsonObject& object, const QString& key, double low,
                                        double high, const QString& place, QStringList& faults)
{
    const QJsonValue value = object.value(key);
    // Both limits count as valid. The comparisons are negated, so a number that does not compare
    // true is refused. An infinite high lets through any finite number from low on, and the
    // message then names the lower limit alone.
    if (!value.isDouble() || !(value.toDouble() >= low) || !(value.toDouble() <= high)) {
        faults << (std::isinf(high)
                       ? document::tr("the \u201c%1\u201d of %2 is not a number from %3 up")
                             .arg(key, place, QLocale().toString(low))
                       : document::tr("the \u201c%1\u201d of %2 is not a number from %3 to %4")
                             .arg(key, place, QLocale().toString(low), QLocale().toString(high)));
        return std::nullopt;
    }
    return value.toDouble();
}

// Reads a follow-up rate; a follow-up with a field that is wrong is left out whole.
std::optional<FollowUp> readFollowUp(const QJsonValue& value, const QString& place, QStringList& faults)
{
    const QString where = document::tr("the follow-up of %1").arg(place);
    if (!value.isObject()) {
        faults << document::tr("%1 is not an object").arg(where);
        return std::nullopt;
    }
    const QJsonObject object = value.toObject();
    FollowUp read;
    // faults may already hold messages from earlier fields and variants, so testing it for being
    // empty would prove nothing; its growth since this point shows that something in this
    // follow-up was wrong.
    const qsizetype before = faults.size();
    for (auto field = object.begin(); field != object.end(); ++field) {
        const QString& key = field.key();
        if (key == kRate) {
            read.rate = readVariantNumber(object, key, 0.0, 100.0, where, faults);
        } else if (key == kPayment) {
            read.payment = readVariantNumber(object, key, 0.0, HUGE_VAL, where, faults);
        } else if (key == kFollowUpRepaymentRate) {
            read.repaymentRate = readVariantNumber(object, key, 0.0, 100.0, where, faults);
        } else if (key == kFollowUpKeep) {
            const QString keep = field.value().toString();
            if (keep == kFollowUpKeepTerm) {
                read.keep = KeepOnChange::Term;
            } else if (keep == kFollowUpKeepEnd) {
                read.keep = KeepOnChange::End;
            } else if (keep == kFollowUpKeepPayment) {
                read.keep = KeepOnChange::Payment;
            } else {
                faults << document::tr("the \u201ckeep\u201d of %1 is none of \u201cterm\u201d, \u201c"
                                       "end\u201d and \u201cpayment\u201d")
                              .arg(where);
            }
        } else {
            read.otherFields.insert(key, field.value());
        }
    }
    // A field that was refused above is empty and not counted here, but its fault alone already
    // drops the follow-up.
    if (int(read.payment.has_value()) + int(read.repaymentRate.has_value()) + int(read.keep.has_value()) >
        1) {
        faults << document::tr("%1 names more than one of \u201cpayment\u201d, \u201crepaymentRate\u201d and "
                               "\u201ckeep\u201d")
                      .arg(where);
    }
    if (faults.size() != before) {
        return std::nullopt;
    }
    return read;
}

// Reads a forward loan; one with a field that is wrong is left out whole.
std::optional<ForwardLoan> readForward(const QJsonValue& value, const QString& place, QStringList& faults)
{
    const QString where = document::tr("the forward loan of %1").arg(place);
    const QJsonObject object = value.toObject();
    // Unlike a follow-up, whose fields may all be absent, a forward loan needs these three.
    // variantsArray therefore writes them even when they are 0.
    if (!value.isObject() || !object.contains(kRate) || !object.contains(kForwardMonths) ||
        !object.contains(kForwardSurcharge)) {
        faults << document::tr("%1 is not an object with \u201crate\u201d, \u201cmonths\u201d and "
                               "\u201csurcharge\u201d")
                      .arg(where);
        return std::nullopt;
    }
    ForwardLoan read;
    const qsizetype before = faults.size();
    for (auto field = object.begin(); field != object.end(); ++field) {
        const QString& key = field.key();
        if (key == kRate) {
            // The 0 taken for a refused number is a filler that does not leave this function: the
            // fault told with it makes the count below differ, and the loan is dropped.
            read.rate = readVariantNumber(object, key, 0.0, 100.0, where, faults).value_or(0.0);
        } else if (key == kForwardSurcharge) {
            read.surcharge = readVariantNumber(object, key, 0.0, 100.0, where, faults).value_or(0.0);
        } else if (key == kForwardMonths) {
            // 0 is a valid number of months here, so readMonthNumber, which starts at 1 and uses 0
            // for a refusal, does not fit. 2.5 is refused by the floor test and a text by the
            // isDouble test.
            const double lead = field.value().toDouble(-1.0);
            if (!field.value().isDouble() || lead != std::floor(lead) || lead < 0 || lead > kMaxMonths) {
                faults << document::tr("the \u201cmonths\u201d of %1 is not a whole number from 0 to %2")
                              .arg(where, months());
            } else {
                read.months = static_cast<int>(lead);
            }
        } else {
            read.otherFields.insert(key, field.value());
        }
    }
    if (faults.size() != before) {
        return std::nullopt;
    }
    return read;
}

// Reads one variant. One without a name is not read; any other field that is
// wrong is left out and told in faults.
QString readVariant(const QJsonValue& value, const QString& place, PlanVariant& read, QStringList& faults)
{
    // There are two ways to report: the returned text refuses the variant, while faults takes what
    // is wrong in a field and lets the variant stand without it. An empty name is still a text and
    // is accepted.
    const QJsonObject object = value.toObject();
    if (!value.isObject() || !object.value(kVariantName).isString()) {
        return document::tr("%1 is not an object with a \u201cname\u201d text").arg(place);
    }
    read.name = object.value(kVariantName).toString();
    for (auto field = object.begin(); field != object.end(); ++field) {
        const QString& key = field.key();
        const QJsonValue fieldValue = field.value();
        if (key == kVariantName) {
            continue;
        }
        if (key == kAmount || key == kPayment || key == kVariantYears) {
            // These three share one rule, a number from 0 with no upper limit, and the line below
            // picks the member that gets it. A refused number gives an empty optional, as if the
            // variant did not name the field.
            const std::optional<double> number = readVariantNumber(object, key, 0.0, HUGE_VAL, place, faults);
            (key == kAmount ? read.amount : key == kPayment ? read.payment : read.years) = number;
        } else if (key == kRate) {
            read.rate = readVariantNumber(object, key, 0.0, 100.0, place, faults);
        } else if (key == kExtras) {
            // The faults go into a list of their own first, because readExtras does not know the
            // variant; the loop below puts the variant's place before each.
            QStringList extraFaults;
            std::map<int, Extra> extras;
            readExtras(fieldValue, extras, extraFaults);
            // An unset extras and an empty one differ: an empty object in the file gives a variant
            // that names extras and has none, whereas a value that is no object leaves the member
            // unset, as if the field were not there. The recurring extras below follow the same
            // rule with a list.
            if (fieldValue.isObject()) {
                read.extras = std::move(extras);
            }
            for (const QString& fault : extraFaults) {
                faults << document::tr("%1: %2").arg(place, fault);
            }
        } else if (key == kRecurring) {
            QStringList ruleFaults;
            std::vector<RecurringExtra> rules;
            readRecurring(fieldValue, rules, ruleFaults);
            if (fieldValue.isArray()) {
                read.recurring = std::move(rules);
            }
            for (const QString& fault : ruleFaults) {
                faults << document::tr("%1: %2").arg(place, fault);
            }
        } else if (key == kAfterExtra) {
            if (fieldValue.toString() == kShorterTerm) {
                read.afterExtra = AfterExtra::ShorterTerm;
            } else if (fieldValue.toString() == kLowerPayment) {
                read.afterExtra = AfterExtra::LowerPayment;
            } else {
                faults << document::tr("%1: \u201c"
                                       "afterExtra\u201d is neither \u201cshorterTerm\u201d nor "
                                       "\u201clowerPayment\u201d")
                              .arg(place);
            }
        } else if (key == kVariantFixedUntil) {
            const int month = readMonthNumber(fieldValue);
            if (month == 0) {
                faults << document::tr("the \u201c"
                                       "fixedUntil\u201d of %1 is not a month from 1 to %2")
                              .arg(place, months());
            } else {
                read.fixedUntil = month;
            }
        } else if (key == kVariantFollowUp) {
            read.followUp = readFollowUp(fieldValue, place, faults);
        } else if (key == kVariantForward) {
            read.forward = readForward(fieldValue, place, faults);
        } else {
            read.otherFields.insert(key, fieldValue);
        }
    }
    return {};
}

// Reads the variants of a plan, in file order, at most loan::kMaxVariants of them.
void readVariants(const QJsonValue& value, std::vector<PlanVariant>& read, QStringList& faults)
{
    if (!value.isArray()) {
        faults << document::tr("\u201cvariants\u201d is not a list of variants");
        return;
    }
    const QJsonArray list = value.toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString place =
            document::tr("variant %1").arg(QLocale().toString(static_cast<qlonglong>(i + 1)));
        // Only variants that were read count towards the limit, so a refused one does not use up a
        // place. The test comes before the reading, so a surplus variant is told as left out and
        // its own faults are not looked at.
        if (read.size() >= static_cast<std::size_t>(kMaxVariants)) {
            faults << document::tr("%1 is left out: a plan keeps at most %2 variants")
                          .arg(place, QLocale().toString(kMaxVariants));
            continue;
        }
        PlanVariant variant;
        if (const QString wrong = readVariant(list[i], place, variant, faults); !wrong.isEmpty()) {
            faults << wrong;
            continue;
        }
        read.push_back(std::move(variant));
    }
}

// Reads one plan. A plan that names no property cannot be given to one: the
// message says why, and it is not read. Any other field that is wrong is left
// out and told in faults; the rest of the plan is read.
QString readPlan(const QJsonObject& object, NamedPlan& read, QStringList& faults)
{
    // The name comes first because a plan without one is refused, and nothing else need be read
    // then. Both refusals return before the loop, so faults is still untouched when a text is
    // returned. An empty name is accepted.
    const QJsonValue name = object.value(kProperty);
    if (name.isUndefined()) {
        return document::tr("it names no \u201cproperty\u201d");
    }
    if (!name.isString()) {
        return document::tr("\u201cproperty\u201d is not a text");
    }
    read.property = name.toString();
    for (auto field = object.begin(); field != object.end(); ++field) {
        const QString& key = field.key();
        const QJsonValue value = field.value();
        if (key == kProperty) {
            continue;
        }
        if (key == kAfterExtra) {
            if (value.toString() == kShorterTerm) {
                read.plan.afterExtra = AfterExtra::ShorterTerm;
            } else if (value.toString() == kLowerPayment) {
                read.plan.afterExtra = AfterExtra::LowerPayment;
            } else {
                faults << document::tr(
                    "\u201c"
                    "afterExtra\u201d is neither \u201cshorterTerm\u201d nor \u201clowerPayment\u201d");
            }
        } else if (key == kExtras) {
            readExtras(value, read.plan.extras, faults);
        } else if (key == kStart) {
            const QDate start = readMonth(value.toString());
            if (!value.isString() || !isStartMonthInRange(start)) {
                faults << document::tr("\u201cstart\u201d is not a calendar month from %1 to %2 written as "
                                       "2025-03")
                              .arg(firstStartMonth().toString(QStringLiteral("yyyy-MM")),
                                   lastStartMonth().toString(QStringLiteral("yyyy-MM")));
            } else {
                read.plan.start = start;
            }
        } else if (key == kRates) {
            readRates(value, read.plan.rates, faults);
        } else if (key == kRecurring) {
            readRecurring(value, read.plan.recurring, faults);
        } else if (readTerm(key, value, read.plan, faults)) {
            // a term of the contract
        } else if (key == kVariants) {
            readVariants(value, read.plan.variants, faults);
        } else {
            read.plan.otherFields.insert(key, value);
        }
    }
    leaveOutOverlaps(read.plan, faults);
    // The rate is fixed up to the fixed-rate period's last month.
    if (read.plan.fixedUntil > 0) {
        std::vector<RateChange>& rates = read.plan.rates;
        // Telling and removing are two passes, so the faults are told in month order before
        // erase_if moves the entries. With fixedUntil 120 a change from month 120 goes and one
        // from month 121 stays.
        for (const RateChange& change : rates) {
            if (change.fromMonth <= read.plan.fixedUntil) {
                faults << document::tr("the rate change of month %1 falls within \u201c"
                                       "fixedUntil\u201d, month %2")
                              .arg(QLocale().toString(change.fromMonth),
                                   QLocale().toString(read.plan.fixedUntil));
            }
        }
        std::erase_if(rates,
                      [&](const RateChange& change) { return change.fromMonth <= read.plan.fixedUntil; });
    }
    // A calendar month needs the start month, which may come after the list.
    if (!read.plan.start.isValid()) {
        // calendarMonth is 0 for a rule that repeats by every; such a rule needs no start and
        // stays. Without a start there is no telling which month of the plan is a January, so the
        // others are told and removed.
        std::vector<RecurringExtra>& rules = read.plan.recurring;
        for (std::size_t i = 0; i < rules.size(); ++i) {
            if (rules[i].calendarMonth != 0) {
                faults << document::tr("recurring extra %1 is for every %2, and the plan has no "
                                       "\u201cstart\u201d")
                              .arg(QLocale().toString(static_cast<qlonglong>(i) + 1),
                                   QLocale().standaloneMonthName(rules[i].calendarMonth));
            }
        }
        std::erase_if(rules, [](const RecurringExtra& rule) { return rule.calendarMonth != 0; });
    }
    return {};
}

QString keepName(KeepOnChange keep)
{
    // Term leaves the switch with break and takes the return at the end, so the function has a
    // text to return on that path too, while the switch still names all three values.
    switch (keep) {
    case KeepOnChange::Term:
        break;
    case KeepOnChange::End:
        return kEndKeep;
    case KeepOnChange::Payment:
        return kPaymentKeep;
    }
    return kTermKeep;
}

QJsonArray rangesOf(const std::vector<PlanRange>& ranges)
{
    QJsonArray list;
    for (const PlanRange& range : ranges) {
        // Begins with the unknown fields and lays the known ones over them, since insert replaces
        // a value under the same key. The other writers below do the same, and the order matters:
        // the other way round an old value from otherFields could win.
        QJsonObject written = range.otherFields;
        written.insert(kFrom, range.from);
        written.insert(kTo, range.to);
        list.append(written);
    }
    return list;
}

// The plan's fields of the contract's terms, each only when the plan has it.
void writeTerms(const Plan& plan, QJsonObject& object)
{
    // Rounding has one written value, the one readTerm accepts. For any other the field is left
    // out, and reading then leaves the plan's default.
    if (plan.rounding == Rounding::Cent) {
        object.insert(kRounding, kCent);
    }
    // Tests whether the optional is set, not its number, so a repayment rate of 0 is written.
    if (plan.repaymentRate) {
        object.insert(kRepaymentRate, *plan.repaymentRate);
    }
    if (plan.fixedUntil > 0) {
        object.insert(kFixedUntil, plan.fixedUntil);
    }
    if (plan.allowance) {
        QJsonObject allowance = plan.allowance->otherFields;
        allowance.insert(kPercent, plan.allowance->percent);
        allowance.insert(kYear, plan.allowance->year == AllowanceYear::Calendar ? kCalendar : kContract);
        object.insert(kAllowance, allowance);
    }
    if (!plan.interestOnly.empty()) {
        object.insert(kInterestOnly, rangesOf(plan.interestOnly));
    }
    if (!plan.holidays.empty()) {
        object.insert(kHolidays, rangesOf(plan.holidays));
    }
    if (!plan.fees.empty()) {
        QJsonArray fees;
        for (const PlanFee& fee : plan.fees) {
            QJsonObject written = fee.otherFields;
            written.insert(kMonth, fee.month);
            written.insert(kAmount, fee.amount);
            fees.append(written);
        }
        object.insert(kFees, fees);
    }
    if (!plan.statements.empty()) {
        QJsonObject statements;
        for (const auto& [month, statement] : plan.statements) {
            // What is owed alone when the statement moves the schedule and has no other field.
            if (statement.follow && statement.otherFields.isEmpty()) {
                // QString::number writes plain digits whatever the locale, as readMonthKey
                // demands. QLocale could put a separator into a number above 999, and the month
                // would be refused on reading.
                statements.insert(QString::number(month), statement.balance);
                continue;
            }
            QJsonObject written = statement.otherFields;
            written.insert(kBalance, statement.balance);
            if (!statement.follow) {
                written.insert(kFollow, false);
            }
            statements.insert(QString::number(month), written);
        }
        object.insert(kStatements, statements);
    }
    if (!plan.paid.empty()) {
        QJsonObject paid;
        for (const auto& [month, amount] : plan.paid) {
            paid.insert(QString::number(month), amount);
        }
        object.insert(kPaid, paid);
    }
}

// A plan's one-off extras as the file holds them: each a number, or its text when it holds none.
QJsonObject extrasObject(const std::map<int, Extra>& extras)
{
    QJsonObject written;
    for (const auto& [month, extra] : extras) {
        // An extra with a value is written as that number even when it was typed, so its typed
        // form is not kept in the file. The text is written only when there is no number, and
        // readExtras takes it back through Extra::typed.
        if (extra.value) {
            written.insert(QString::number(month), *extra.value);
        } else {
            written.insert(QString::number(month), extra.text);
        }
    }
    return written;
}

QJsonArray recurringArray(const std::vector<RecurringExtra>& rules)
{
    QJsonArray recurring;
    for (const RecurringExtra& rule : rules) {
        QJsonObject written = rule.otherFields;
        written.insert(kAmount, rule.amount);
        // calendarMonth and every are never written together, as readRecurringExtra refuses a rule
        // with both. For a calendar month a from of 1 is left out, which counts on 1 being the
        // default when the rule is read; a rule with from 13 and calendarMonth 6 writes both.
        if (rule.calendarMonth != 0) {
            written.insert(kCalendarMonth, rule.calendarMonth);
            if (rule.from != 1) {
                written.insert(kFrom, rule.from);
            }
        } else {
            written.insert(kFrom, rule.from);
            written.insert(kEvery, rule.every);
        }
        if (rule.to) {
            written.insert(kTo, *rule.to);
        }
        recurring.append(written);
    }
    return recurring;
}

// A plan's variants: each its name and only the fields it names.
QJsonArray variantsArray(const std::vector<PlanVariant>& variants)
{
    QJsonArray list;
    for (const PlanVariant& variant : variants) {
        QJsonObject written = variant.otherFields;
        written.insert(kVariantName, variant.name);
        // Writes a number the variant names, 0 included, and nothing for one it leaves unset. That
        // keeps the two apart on reading, where a missing field stays unset.
        const auto number = [&](const QString& key, const std::optional<double>& value) {
            if (value) {
                written.insert(key, *value);
            }
        };
        number(kAmount, variant.amount);
        number(kRate, variant.rate);
        number(kVariantYears, variant.years);
        number(kPayment, variant.payment);
        // Tests that extras is set, not that it has entries. An empty map is written as an empty
        // object and reads back as extras that are named with none in them; leaving it out would
        // change the variant.
        if (variant.extras) {
            written.insert(kExtras, extrasObject(*variant.extras));
        }
        if (variant.recurring) {
            written.insert(kRecurring, recurringArray(*variant.recurring));
        }
        if (variant.afterExtra) {
            written.insert(kAfterExtra,
                           *variant.afterExtra == AfterExtra::LowerPayment ? kLowerPayment : kShorterTerm);
        }
        if (variant.fixedUntil) {
            written.insert(kVariantFixedUntil, *variant.fixedUntil);
        }
        // The fields are written only when set. A follow-up with none set still gives an empty
        // object, which readFollowUp accepts, so that it is not lost.
        if (variant.followUp) {
            QJsonObject followUp = variant.followUp->otherFields;
            if (variant.followUp->rate) {
                followUp.insert(kRate, *variant.followUp->rate);
            }
            if (variant.followUp->payment) {
                followUp.insert(kPayment, *variant.followUp->payment);
            }
            if (variant.followUp->repaymentRate) {
                followUp.insert(kFollowUpRepaymentRate, *variant.followUp->repaymentRate);
            }
            if (variant.followUp->keep) {
                const KeepOnChange keep = *variant.followUp->keep;
                followUp.insert(kFollowUpKeep, keep == KeepOnChange::End       ? kFollowUpKeepEnd
                                               : keep == KeepOnChange::Payment ? kFollowUpKeepPayment
                                                                               : kFollowUpKeepTerm);
            }
            written.insert(kVariantFollowUp, followUp);
        }
        if (variant.forward) {
            QJsonObject forward = variant.forward->otherFields;
            forward.insert(kRate, variant.forward->rate);
            forward.insert(kForwardMonths, variant.forward->months);
            forward.insert(kForwardSurcharge, variant.forward->surcharge);
            written.insert(kVariantForward, forward);
        }
        list.append(written);
    }
    return list;
}

} // namespace

PlansRead readPlans(const QByteArray& bytes, const QString& fileName)
{
    PlansRead result;
    QStringList faults;
    // Puts the faults gathered so far into result.fault. It must run before a return once faults
    // may hold something; without it a damaged file would come back with no message.
    const auto tell = [&] {
        if (faults.isEmpty()) {
            return;
        }
        // A file with a fault in every one of a million plans is told in a few lines.
        constexpr qsizetype kMostTold = 8;
        // With 11 faults the first 8 are joined, and the remaining 3 are given as a count. tr
        // fills in %n here and leaves %1 for the arg call.
        QString what = faults.mid(0, kMostTold).join(QStringLiteral("; "));
        if (faults.size() > kMostTold) {
            what = document::tr("%1; and %n more", nullptr, static_cast<int>(faults.size() - kMostTold))
                       .arg(what);
        }
        // One arg call fills both places at once, so a percent sign and digit in the file name or
        // in a quoted key is not taken for a place marker.
        result.fault =
            document::tr("The repayment plans in %1 could not be read whole: %2. The plans that could "
                         "be read are used; Save asks before it replaces the file.")
                .arg(fileName, what);
    };
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // A syntax error ends the reading with no plans at all, as Qt's parser gives no partial
    // document. The offset it reports is turned into a line and a column for the user.
    if (error.error != QJsonParseError::NoError) {
        faults << document::tr("%1 at %2").arg(error.errorString(), placeOfOffset(bytes, error.offset));
        tell();
        return result;
    }
    // An empty list passes this test, and writePlans produces one when it is given no plans. A
    // document whose root is a list, or one without plans, is refused here.
    if (!document.isObject() || !document.object().value(kPlans).isArray()) {
        faults << document::tr("it holds no list \u201cplans\u201d");
        tell();
        return result;
    }
    const QJsonObject root = document.object();
    for (auto field = root.begin(); field != root.end(); ++field) {
        if (field.key() != kPlans) {
            result.otherFields.insert(field.key(), field.value());
        }
    }
    const QJsonArray plans = root.value(kPlans).toArray();
    for (qsizetype i = 0; i < plans.size(); ++i) {
        const QString place = document::tr("plan %1").arg(QLocale().toString(static_cast<qlonglong>(i + 1)));
        if (!plans[i].isObject()) {
            faults << document::tr("%1 is not an object").arg(place);
            continue;
        }
        NamedPlan read;
        // Faults of one plan are gathered apart and then told with the plan's number before them.
        // When readPlan refuses the plan it has gathered none, so its message alone is enough.
        QStringList planFaults;
        if (const QString wrong = readPlan(plans[i].toObject(), read, planFaults); !wrong.isEmpty()) {
            faults << document::tr("%1: %2").arg(place, wrong);
            continue;
        }
        for (const QString& fault : planFaults) {
            faults << document::tr("%1: %2").arg(place, fault);
        }
        // A plan with faults is still used, without the parts refused. The file's order has to be
        // kept, because matchPlans gives out plans of the same name in that order.
        result.plans.push_back(std::move(read));
    }
    tell();
    return result;
}

QByteArray writePlans(const std::vector<NamedPlan>& plans, const QJsonObject& otherFields)
{
    QJsonArray list;
    for (const NamedPlan& named : plans) {
        QJsonObject object = named.plan.otherFields;
        object.insert(kProperty, named.property);
        // Like property and extras, afterExtra is written for every plan; the remaining known
        // fields appear only when the plan has them.
        object.insert(kAfterExtra,
                      named.plan.afterExtra == AfterExtra::LowerPayment ? kLowerPayment : kShorterTerm);
        // The same form as extrasObject gives the variants. A change to how an extra is written
        // has to be made in both places, or a plan and its variants would differ in the file.
        QJsonObject extras;
        for (const auto& [month, extra] : named.plan.extras) {
            if (extra.value) {
                extras.insert(QString::number(month), *extra.value);
            } else {
                extras.insert(QString::number(month), extra.text);
            }
        }
        object.insert(kExtras, extras);
        if (named.plan.start.isValid()) {
            object.insert(kStart, named.plan.start.toString(QStringLiteral("yyyy-MM")));
        }
        if (!named.plan.recurring.empty()) {
            // Keeps the form recurringArray writes for variants: a rule with from 1 and every 12
            // is written with both, while one for a calendar month from month 1 on has
            // calendarMonth without from.
            QJsonArray recurring;
            for (const RecurringExtra& rule : named.plan.recurring) {
                QJsonObject written = rule.otherFields;
                written.insert(kAmount, rule.amount);
                if (rule.calendarMonth != 0) {
                    written.insert(kCalendarMonth, rule.calendarMonth);
                    if (rule.from != 1) {
                        written.insert(kFrom, rule.from);
                    }
                } else {
                    written.insert(kFrom, rule.from);
                    written.insert(kEvery, rule.every);
                }
                if (rule.to) {
                    written.insert(kTo, *rule.to);
                }
                recurring.append(written);
            }
            object.insert(kRecurring, recurring);
        }
        if (!named.plan.rates.empty()) {
            QJsonArray rates;
            for (const RateChange& change : named.plan.rates) {
                QJsonObject written = change.otherFields;
                written.insert(kFromMonth, change.fromMonth);
                written.insert(kRate, change.rate);
                if (change.payment) {
                    written.insert(kPayment, *change.payment);
                }
                if (change.repaymentRate) {
                    written.insert(kRepaymentRate, *change.repaymentRate);
                }
                if (change.keep) {
                    written.insert(kKeep, keepName(*change.keep));
                }
                rates.append(written);
            }
            object.insert(kRates, rates);
        }
        writeTerms(named.plan, object);
        if (!named.plan.variants.empty()) {
            object.insert(kVariants, variantsArray(named.plan.variants));
        }
        list.append(object);
    }
    QJsonObject root = otherFields;
    // Inserted last, and also when the list is empty: readPlans takes a file without plans for a
    // faulty one, and an empty list is what clears old plans from the file.
    root.insert(kPlans, list);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::vector<std::pair<qsizetype, Plan>> matchPlans(qsizetype count,
                                                   const std::function<QString(qsizetype)>& nameOf,
                                                   const std::vector<NamedPlan>& plans,
                                                   std::vector<NamedPlan>* unmatched)
{
    // Plans go out by name and order: the second property called A gets the second plan for A.
    // With properties A, B, A and three plans for A, none of them empty, positions 0 and 2 get the
    // first two, and the third plan is unmatched. Positions in the result count from 0.
    std::vector<std::pair<qsizetype, Plan>> matched;
    if (plans.empty()) {
        return matched;
    }
    // The plans of each name, in the order they come.
    std::map<QString, std::vector<const Plan*>> byName;
    // The pointers lead into plans, so that vector must not change while byName is in use; a plan
    // is copied only when it is handed out.
    for (const NamedPlan& named : plans) {
        byName[named.property].push_back(&named.plan);
    }
    std::map<QString, std::size_t> used;
    for (qsizetype i = 0; i < count; ++i) {
        const QString name = nameOf(i);
        const auto found = byName.find(name);
        if (found == byName.end()) {
            continue;
        }
        // A reference into used, where a new name starts at 0. Names that have no plan were
        // skipped above and get no entry.
        std::size_t& n = used[name];
        if (n < found->second.size() && !found->second[n]->isEmpty()) {
            matched.emplace_back(i, *found->second[n]);
        }
        // Counted even when the plan was empty or none was left, so an empty plan uses up its
        // turn. If the first plan for A is empty and the second is not, the second property A
        // still gets the second.
        ++n;
    }
    // The plans whose name no property has, or more of a name than the list has.
    if (unmatched) {
        // Counts through the plans again in the same order, so n is the turn a plan had above.
        // used says how many properties have the name: with 2 of them, turns 0 and 1 were theirs,
        // and a plan with turn 2 goes to unmatched. Empty plans are not reported.
        std::map<QString, std::size_t> given;
        for (const NamedPlan& named : plans) {
            const std::size_t n = given[named.property]++;
            const auto taken = used.find(named.property);
            if ((taken == used.end() || n >= taken->second) && !named.plan.isEmpty()) {
                unmatched->push_back(named);
            }
        }
    }
    return matched;
}

} // namespace quillmere
