#pragma once

#include "document/document.h"
#include "document/tables.h"

#include <QAbstractItemModelTester>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace quillmere::test {

// A document with the three tables the main window's grids show, each watched
// by a QAbstractItemModelTester, so that a change announced wrongly fails at once.
// The tables' header rows hold the column headers, as the window lays them out.
struct DocumentFixture {
    DocumentFixture();

    // Appends a property, as the properties file gives it.
    void addProperty(const QString& name, const QString& amount, const QString& rate, const QString& years,
                     const QString& payment = {});
    // Writes a cell through its table, as the grid writes what the user types.
    static void write(CellTable& table, int row, int col, const QString& text);
    // The texts of one row from column first to column last.
    static QStringList rowTexts(const CellTable& table, int row, int first, int last);

    // Runs change as one step of the history and gives its changes.
    DocumentStep step(const std::function<void()>& change);

    Document document;
    PropertyTable info{document};
    ScheduleTable results{document};
    TotalsTable totals{document};

private:
    std::unique_ptr<QAbstractItemModelTester> m_testers[3];
};

} // namespace quillmere::test
