#include "document/plansfile.h"

#include "document/texts.h"
#include "loan/loanmath.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <map>

namespace quillmere {

using namespace loan;

namespace {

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
    static const QRegularExpression form(QStringLiteral("^(\\d{4})-(\\d{2})$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch()) {
        return {};
    }
    return QDate(match.captured(1).toInt(), match.captured(2).toInt(), 1);
}

// Reads the rate changes of a plan into read, in month order; returns a message
// for the first one that is wrong, or none. Two changes for one month keep the
// later one and say so in note.
QString readRates(const QJsonValue& value, std::vector<RateChange>& read, QString& note)
{
    if (!value.isArray()) {
        return document::tr("\u201crates\u201d is not a list of rate changes");
    }
    const QJsonArray list = value.toArray();
    std::map<int, RateChange> byMonth;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString place = QLocale().toString(static_cast<qlonglong>(i + 1));
        const QJsonObject change = list[i].toObject();
        if (!list[i].isObject() || !change.contains(kFromMonth) || !change.contains(kRate)) {
            return document::tr("rate change %1 is not an object with \u201c"
                                "fromMonth\u201d and \u201crate\u201d")
                .arg(place);
        }
        const double month = change.value(kFromMonth).toDouble(-1.0);
        if (!change.value(kFromMonth).isDouble() || month != std::floor(month) || month < 1 ||
            month > kMaxMonths) {
            return document::tr("the \u201c"
                                "fromMonth\u201d of rate change %1 is not a month from 1 to %2")
                .arg(place, QLocale().toString(kMaxMonths));
        }
        RateChange read;
        read.fromMonth = static_cast<int>(month);
        if (!change.value(kRate).isDouble()) {
            return document::tr("the \u201crate\u201d of rate change %1 is not a number").arg(place);
        }
        read.rate = change.value(kRate).toDouble();
        if (read.rate < 0.0) {
            return document::tr(
                       "the \u201crate\u201d of rate change %1 is %2 %, and a rate cannot be below 0")
                .arg(place, QLocale().toString(read.rate));
        }
        if (change.contains(kPayment)) {
            if (!change.value(kPayment).isDouble()) {
                return document::tr("the \u201cpayment\u201d of rate change %1 is not a number").arg(place);
            }
            read.payment = change.value(kPayment).toDouble();
        }
        for (auto field = change.begin(); field != change.end(); ++field) {
            if (field.key() != kFromMonth && field.key() != kRate && field.key() != kPayment) {
                read.otherFields.insert(field.key(), field.value());
            }
        }
        if (byMonth.count(read.fromMonth) && note.isEmpty()) {
            note = document::tr("two rate changes are for month %1, and the later one is used")
                       .arg(QLocale().toString(read.fromMonth));
        }
        byMonth[read.fromMonth] = read;
    }
    for (const auto& [month, change] : byMonth) {
        read.push_back(change);
    }
    return {};
}

// Reads one plan; returns a message for the first field that is wrong, or none.
// A fault that leaves the plan usable is told in note.
QString readPlan(const QJsonObject& object, NamedPlan& read, QString& note)
{
    for (auto field = object.begin(); field != object.end(); ++field) {
        const QString& key = field.key();
        const QJsonValue value = field.value();
        if (key == kProperty) {
            if (!value.isString()) {
                return document::tr("\u201cproperty\u201d is not a text");
            }
            read.property = value.toString();
        } else if (key == kAfterExtra) {
            if (value.toString() == kShorterTerm) {
                read.plan.afterExtra = AfterExtra::ShorterTerm;
            } else if (value.toString() == kLowerPayment) {
                read.plan.afterExtra = AfterExtra::LowerPayment;
            } else {
                return document::tr(
                    "\u201c"
                    "afterExtra\u201d is neither \u201cshorterTerm\u201d nor \u201clowerPayment\u201d");
            }
        } else if (key == kExtras) {
            if (!value.isObject()) {
                return document::tr("\u201c"
                                    "extras\u201d is not an object of months and amounts");
            }
            const QJsonObject extras = value.toObject();
            for (auto extra = extras.begin(); extra != extras.end(); ++extra) {
                bool isNumber = false;
                const int month = extra.key().toInt(&isNumber);
                if (!isNumber || month < 1 || month > kMaxMonths) {
                    return document::tr("the month \u201c%1\u201d of \u201c"
                                        "extras\u201d is not a month from 1 to %2")
                        .arg(extra.key(), QLocale().toString(kMaxMonths));
                }
                const QJsonValue amount = extra.value();
                if (amount.isDouble()) {
                    read.plan.extras[month] = Extra::of(amount.toDouble());
                } else if (amount.isString()) {
                    // An empty text is an Extra cell left empty: no extra.
                    if (!amount.toString().isEmpty()) {
                        read.plan.extras[month] = Extra::typed(amount.toString());
                    }
                } else {
                    return document::tr("the extra of month %1 is neither a number nor a text")
                        .arg(QLocale().toString(month));
                }
            }
        } else if (key == kStart) {
            read.plan.start = readMonth(value.toString());
            if (!value.isString() || !read.plan.start.isValid()) {
                return document::tr("\u201cstart\u201d is not a calendar month written as 2025-03");
            }
        } else if (key == kRates) {
            if (QString wrong = readRates(value, read.plan.rates, note); !wrong.isEmpty()) {
                return wrong;
            }
        } else {
            read.plan.otherFields.insert(key, value);
        }
    }
    if (!object.contains(kProperty)) {
        return document::tr("it names no \u201cproperty\u201d");
    }
    return {};
}

} // namespace

PlansRead readPlans(const QByteArray& bytes, const QString& fileName)
{
    PlansRead result;
    const auto fail = [&](const QString& what) {
        if (result.fault.isEmpty()) {
            result.fault =
                document::tr("The repayment plans in %1 could not be read whole: %2. The plans that could "
                             "be read are used; Save asks before it replaces the file.")
                    .arg(fileName, what);
        }
    };
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        fail(document::tr("%1 at %2").arg(error.errorString(), placeOfOffset(bytes, error.offset)));
        return result;
    }
    if (!document.isObject() || !document.object().value(kPlans).isArray()) {
        fail(document::tr("it holds no list \u201cplans\u201d"));
        return result;
    }
    const QJsonArray plans = document.object().value(kPlans).toArray();
    for (qsizetype i = 0; i < plans.size(); ++i) {
        const QString place = document::tr("plan %1").arg(QLocale().toString(static_cast<qlonglong>(i + 1)));
        if (!plans[i].isObject()) {
            fail(document::tr("%1 is not an object").arg(place));
            continue;
        }
        NamedPlan read;
        QString note;
        if (const QString wrong = readPlan(plans[i].toObject(), read, note); !wrong.isEmpty()) {
            fail(document::tr("%1: %2").arg(place, wrong));
            continue;
        }
        if (!note.isEmpty()) {
            fail(document::tr("%1: %2").arg(place, note));
        }
        result.plans.push_back(std::move(read));
    }
    return result;
}

QByteArray writePlans(const std::vector<NamedPlan>& plans)
{
    QJsonArray list;
    for (const NamedPlan& named : plans) {
        QJsonObject object = named.plan.otherFields;
        object.insert(kProperty, named.property);
        object.insert(kAfterExtra,
                      named.plan.afterExtra == AfterExtra::LowerPayment ? kLowerPayment : kShorterTerm);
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
        if (!named.plan.rates.empty()) {
            QJsonArray rates;
            for (const RateChange& change : named.plan.rates) {
                QJsonObject written = change.otherFields;
                written.insert(kFromMonth, change.fromMonth);
                written.insert(kRate, change.rate);
                if (change.payment) {
                    written.insert(kPayment, *change.payment);
                }
                rates.append(written);
            }
            object.insert(kRates, rates);
        }
        list.append(object);
    }
    QJsonObject root;
    root.insert(kPlans, list);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::vector<std::pair<qsizetype, Plan>> matchPlans(qsizetype count,
                                                   const std::function<QString(qsizetype)>& nameOf,
                                                   const std::vector<NamedPlan>& plans)
{
    std::vector<std::pair<qsizetype, Plan>> matched;
    if (plans.empty()) {
        return matched;
    }
    // The plans of each name, in the order they come.
    std::map<QString, std::vector<const Plan*>> byName;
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
        std::size_t& n = used[name];
        if (n < found->second.size() && !found->second[n]->isEmpty()) {
            matched.emplace_back(i, *found->second[n]);
        }
        ++n;
    }
    return matched;
}

} // namespace quillmere
