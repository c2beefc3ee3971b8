/*
 * Starts the main window over a prepared directory and lists a directory as one string for exact
 * comparison.
 */
#include "reliabilitysupport.h"

#include "mainwindow/form1.h"

#include <QDir>

namespace quillmere::test {

void StartUp::start()
{
    window = std::make_unique<Form1>(dir.path(), feedback);
    showWindow(*window);
}

std::string entriesOf(const QString& dir)
{
    // System also lists dangling links and pipes, so no leftover goes unseen.
    QStringList names = QDir(dir).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    names.removeAll(QStringLiteral("properties.txt.lock"));
    return names.join(QStringLiteral(", ")).toStdString();
}

} // namespace quillmere::test
