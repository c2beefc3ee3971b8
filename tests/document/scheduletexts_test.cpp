// The schedule's texts for the clipboard and the files, made from the document's
// figures.

#include "common/gridlayout.h"
#include "document/scheduletexts.h"
#include "documentfixture.h"
#include "support/coresupport.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace quillmere::test {
namespace {

// A schedule that shows the given months.
void showMonths(Document& document, const std::vector<loan::MonthFigures>& months)
{
    auto record = std::make_shared<ScheduleRecord>();
    record->schedule.months = months;
    ScheduleSheet sheet;
    sheet.property = document.firstId();
    sheet.rows = static_cast<int>(months.size());
    sheet.shown = record;
    sheet.complete = true;
    sheet.totals = record;
    document.setSheet(std::move(sheet));
}

TEST(ScheduleTextsTest, ThePlainFormHasTheDigitsFormatAmountShows)
{
    // Amounts made from the figures, for CSV, against the amounts on screen with
    // the locale's grouping taken out: halves of a cent, amounts a hair either
    // side of them, negative zeros, large and random amounts.
    ScopedLocale locale("en_US");
    std::vector<double> amounts{0.0,        -0.0,     0.005,       -0.005,      0.125,  2.675,
                                1.005,      -1.005,   0.004999999, 1234567.125, -0.001, 99.995,
                                1e14 + 0.5, 8606.645, -8606.635,   4.35,        0.015,  1e15 - 1};
    QRandomGenerator random(20261219);
    for (int i = 0; i < 20000; ++i)
        amounts.push_back((random.generateDouble() - 0.2) * std::pow(10.0, random.bounded(12)));
    std::vector<loan::MonthFigures> months;
    for (const double amount : amounts) {
        loan::MonthFigures month;
        month.month = static_cast<int>(months.size()) + 1;
        month.balance = std::fabs(amount);
        month.interest = amount;
        months.push_back(month);
    }
    DocumentFixture fixture;
    fixture.addProperty(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
    showMonths(fixture.document, months);
    const ScheduleTexts plain(fixture.document, ScheduleTexts::Form::Plain);
    const ScheduleTexts shown(fixture.document, ScheduleTexts::Form::Shown);
    ASSERT_EQ(plain.rows(), static_cast<int>(amounts.size()) + 2);
    std::vector<QStringView> plainTexts(static_cast<std::size_t>(plain.columns()));
    std::vector<QStringView> shownTexts(static_cast<std::size_t>(shown.columns()));
    for (std::size_t i = 0; i < amounts.size(); ++i) {
        plain.readRow(static_cast<int>(i) + 1, plainTexts.data());
        QStringList plainRow;
        for (const QStringView text : plainTexts)
            plainRow << text.toString();
        shown.readRow(static_cast<int>(i) + 1, shownTexts.data());
        for (const int col : {ResultsCol::Balance, ResultsCol::Interest}) {
            const auto c = static_cast<std::size_t>(col - ResultsCol::Month);
            ASSERT_EQ(plainRow[static_cast<int>(c)], shownTexts[c].toString().remove(u','))
                << "amount " << QString::number(amounts[i], 'g', 17).toStdString();
        }
    }
}

TEST(ScheduleTextsTest, TheShownFormIsWhatEachCellShowsInEveryLocale)
{
    // Copy Schedule and print write the amounts from the figures, with the
    // locale's form read once: each text must be the one its cell draws
    // (FormatAmount), in locales that group by three or in the Indian way, with
    // separators of more than one byte or the Arabic ones, for halves of a cent
    // (written by QLocale), negative zeros, amounts of 10^15 and more, and a
    // month outside the loan (plain zeros).
    const std::vector<double> amounts{0.0,    -0.0,     0.125,         -0.004,     1234567.89, -8606.645,
                                      99.995, 1e15 + 2, -123456789.01, 12345678.5, 0.01};
    std::vector<loan::MonthFigures> months;
    for (const double amount : amounts) {
        loan::MonthFigures month;
        month.month = static_cast<int>(months.size()) + 1;
        month.balance = std::fabs(amount);
        month.interest = amount;
        month.capital = -amount;
        month.payment = amount / 3.0;
        months.push_back(month);
    }
    loan::MonthFigures outside;
    outside.month = static_cast<int>(months.size()) + 1;
    outside.balance = -1.0;
    months.push_back(outside);
    for (const char* name : {"en_US", "de_DE", "hi_IN", "de_CH", "fr_FR", "ar_EG"}) {
        ScopedLocale locale(name);
        DocumentFixture fixture;
        fixture.addProperty(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("1"),
                            QStringLiteral("1"));
        showMonths(fixture.document, months);
        const ScheduleTexts shown(fixture.document, ScheduleTexts::Form::Shown);
        std::vector<QStringView> texts(static_cast<std::size_t>(shown.columns()));
        for (int row = 1; row <= static_cast<int>(months.size()); ++row) {
            shown.readRow(row, texts.data());
            for (int col = ResultsCol::Month; col <= ResultsCol::Payment; ++col) {
                ASSERT_EQ(texts[static_cast<std::size_t>(col - ResultsCol::Month)].toString(),
                          fixture.document.sheet().text(row, col))
                    << name << ", row " << row << ", column " << col;
            }
        }
    }
}

} // namespace
} // namespace quillmere::test
