#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

namespace quillmere::bench {

// The fields of a property list's lines, five to a line (missing ones empty), for
// stockWindow.
std::vector<QString> stockFields(const QByteArray& list);

// The main window's controls as stock widgets would show them, where Form1 puts its
// own: the list's fields in a QTableView over a plain model, the schedule's and the
// totals' QTableViews, empty, and the five QPushButtons; of the main window's size.
// For insight: what Qt's widgets cost before any of the program's own code runs.
std::unique_ptr<QWidget> stockWindow(std::vector<QString> fields);

} // namespace quillmere::bench
