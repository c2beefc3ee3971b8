#include "documentfixture.h"

#include "common/gridlayout.h"
#include "document/listrow.h"

#include <QCoreApplication>

#include <array>

namespace quillmere::test {

namespace {

template <std::size_t N> void writeHeaders(CellTable& table, const std::array<Column, N>& columns)
{
    for (int c = 1; c < static_cast<int>(N); ++c) {
        DocumentFixture::write(
            table, kHeaderRow, c,
            QCoreApplication::translate("quillmere", columns[static_cast<std::size_t>(c)].header));
    }
}

} // namespace

DocumentFixture::DocumentFixture()
{
    using Mode = QAbstractItemModelTester::FailureReportingMode;
    m_testers[0] = std::make_unique<QAbstractItemModelTester>(&info, Mode::Fatal);
    m_testers[1] = std::make_unique<QAbstractItemModelTester>(&results, Mode::Fatal);
    m_testers[2] = std::make_unique<QAbstractItemModelTester>(&totals, Mode::Fatal);
    writeHeaders(info, kInfoColumns);
    writeHeaders(results, kResultsColumns);
}

void DocumentFixture::addProperty(const QString& name, const QString& amount, const QString& rate,
                                  const QString& years, const QString& payment)
{
    PropertyRow row;
    row.fields = {name, amount, rate, years, payment};
    document.insertProperties(document.propertyCount(), {ListRow(row)});
}

void DocumentFixture::write(CellTable& table, int row, int col, const QString& text)
{
    table.setTexts(row, col, 1, {&text, 1});
}

QStringList DocumentFixture::rowTexts(const CellTable& table, int row, int first, int last)
{
    QStringList texts;
    for (int c = first; c <= last; ++c) {
        texts << table.text(row, c);
    }
    return texts;
}

DocumentStep DocumentFixture::step(const std::function<void()>& change)
{
    document.beginStep();
    try {
        change();
    } catch (...) {
        document.endStep();
        throw;
    }
    return document.endStep();
}

} // namespace quillmere::test
