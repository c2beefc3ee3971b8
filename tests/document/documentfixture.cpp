/*
 * Builds a document with its three tables for the tests, drives the commands on it, and turns what
 * the tables hold into lists of texts that tests can compare. Edits go through the tables and come
 * back through the document they share, so table and command see one state. A failing command is
 * checked by comparing snapshots from before and after it and by counting the document's change
 * signals, while errorOf turns the exception into a kind check and a message.
 */
#include "documentfixture.h"

#include "common/error.h"
#include "common/gridlayout.h"
#include "document/listrow.h"
#include "support/printers.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <array>

namespace quillmere::test {

namespace {

// The array serves only to deduce N, the column count. Column 0 is skipped, so its header cell is
// not written here.
template <std::size_t N>
void writeHeaders(CellTable& table, const std::array<Column, N>&, QString (*header)(int))
{
    for (int c = 1; c < static_cast<int>(N); ++c) {
        DocumentFixture::write(table, kHeaderRow, c, header(c));
    }
}

} // namespace

DocumentFixture::DocumentFixture()
{
    using Mode = QAbstractItemModelTester::FailureReportingMode;
    // The testers attach before the headers are written, so those writes are checked too. Fatal
    // ends the whole test program at the first broken model rule, not just the current test.
    m_testers[0] = std::make_unique<QAbstractItemModelTester>(&info, Mode::Fatal);
    m_testers[1] = std::make_unique<QAbstractItemModelTester>(&results, Mode::Fatal);
    m_testers[2] = std::make_unique<QAbstractItemModelTester>(&totals, Mode::Fatal);
    writeHeaders(info, kInfoColumns, &infoColumnHeader);
    writeHeaders(results, kResultsColumns, &resultsColumnHeader);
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
    // The range includes last, which is why cells() passes cols() - 1.
    for (int c = first; c <= last; ++c) {
        texts << table.text(row, c);
    }
    return texts;
}

std::vector<QStringList> DocumentFixture::cells(const CellTable& table)
{
    std::vector<QStringList> rows;
    for (int r = 0; r < table.rows(); ++r) {
        rows.push_back(rowTexts(table, r, 0, table.cols() - 1));
    }
    return rows;
}

DocumentFixture::Snapshot DocumentFixture::snapshot() const
{
    return {cells(info), cells(results), cells(totals), document.sheet(), document.plans()};
}

QString DocumentFixture::failsWithoutWriting(ErrorKind kind, const std::function<void()>& command)
{
    const Snapshot before = snapshot();
    // The spy catches a change that is announced and then undone, which comparing the snapshots
    // alone would miss. The command must throw its error: one held in an ExpandOutcome counts here
    // as no error.
    QSignalSpy changes(&document, &Document::changed);
    const QString message = errorOf(kind, command);
    EXPECT_EQ(changes.count(), 0) << "the command announced a change";
    EXPECT_EQ(snapshot(), before);
    return message;
}

DocumentStep DocumentFixture::step(const std::function<void()>& change)
{
    document.beginStep();
    try {
        change();
    } catch (...) {
        // A step left open would take in later changes, so it is closed before the exception goes
        // on; its changes are dropped.
        document.endStep();
        throw;
    }
    return document.endStep();
}

void DocumentFixture::typeInfo(int infoCol, const QString& text)
{
    write(info, kFirstPropertyRow, infoCol, text);
}

void DocumentFixture::typeExtra(int month, const QString& text)
{
    write(results, month, ResultsCol::Extra, text);
}

void DocumentFixture::setMonthRows(int monthRows)
{
    const int now = results.rows();
    // One row more than the months, for the header row: 32767 months on a fresh table of 1 row
    // make 32768 wanted, so 32767 empty rows are inserted at row 1.
    const int wanted = monthRows + 1;
    if (wanted > now) {
        EXPECT_TRUE(results.insertTextRows(now, QList<QStringList>(wanted - now)));
    } else if (wanted < now) {
        EXPECT_TRUE(results.removeTextRows(wanted, now - wanted));
    }
}

int DocumentFixture::expand()
{
    const ExpandOutcome outcome = expandSchedule(document);
    // A failed run hands back its exception instead of throwing it, so it is rethrown here to
    // reach its message. The count of rewritten rows is returned either way.
    if (outcome.failure) {
        try {
            std::rethrow_exception(outcome.failure);
        } catch (const Error& error) {
            ADD_FAILURE() << "Expand stopped: " << error.message().toStdString();
        }
    }
    return outcome.rewritten;
}

QStringList DocumentFixture::month(int row) const
{
    return rowTexts(results, row, ResultsCol::Month, ResultsCol::Payment);
}

QStringList DocumentFixture::totalTexts() const
{
    return rowTexts(totals, kTotalsRow, ResultsCol::Interest, ResultsCol::Extra);
}

std::vector<QStringList> DocumentFixture::schedule() const
{
    std::vector<QStringList> rows;
    for (int r = 0; r < results.rows(); ++r) {
        rows.push_back(rowTexts(results, r, 0, ResultsCol::Extra));
    }
    rows.push_back(rowTexts(totals, kTotalsRow, 0, ResultsCol::Extra));
    return rows;
}

void PrintTo(const DocumentFixture::Snapshot& snapshot, std::ostream* os)
{
    const auto table = [os](const char* name, const std::vector<QStringList>& rows) {
        // A schedule can have thousands of rows. The heading still gives the full count, but a
        // difference beyond row 20 does not show in the print.
        constexpr std::size_t kShown = 20;
        *os << name << " (" << rows.size() << " rows):";
        for (std::size_t r = 0; r < rows.size() && r < kShown; ++r) {
            *os << "\n  ";
            ::PrintTo(rows[r], os);
        }
        *os << '\n';
    };
    table("property list", snapshot.info);
    table("schedule", snapshot.results);
    table("totals", snapshot.totals);
    *os << snapshot.plans.size() << " plans";
}

const char* errorKindName(ErrorKind kind)
{
    switch (kind) {
    case ErrorKind::CellValue:
        return "CellValueError";
    case ErrorKind::Arithmetic:
        return "ArithmeticError";
    case ErrorKind::GridRange:
        return "GridRangeError";
    }
    return "?";
}

// An error of the wrong kind fails the test yet still returns its message; only a command that
// raises nothing gives an empty text.
QString errorOf(ErrorKind kind, const std::function<void()>& command)
{
    try {
        command();
    } catch (const CellValueError& error) {
        EXPECT_EQ(kind, ErrorKind::CellValue) << "raised CellValueError: " << error.message().toStdString();
        return error.message();
    } catch (const ArithmeticError& error) {
        EXPECT_EQ(kind, ErrorKind::Arithmetic) << "raised ArithmeticError: " << error.message().toStdString();
        return error.message();
    } catch (const GridRangeError& error) {
        EXPECT_EQ(kind, ErrorKind::GridRange) << "raised GridRangeError: " << error.message().toStdString();
        return error.message();
    } catch (const Error& error) {
        // Handlers are tried in order, so this general one has to stay after the three specific
        // ones.
        ADD_FAILURE() << "raised another error: " << error.message().toStdString();
        return error.message();
    }
    ADD_FAILURE() << "raised no error, expected " << errorKindName(kind);
    return {};
}

QString errorOf(ErrorKind kind, const std::exception_ptr& failure)
{
    return errorOf(kind, [&] {
        // Rethrowing a null pointer is undefined. Skipping it lets the lambda return normally,
        // which the other overload reports as no error raised.
        if (failure) {
            std::rethrow_exception(failure);
        }
    });
}

} // namespace quillmere::test
