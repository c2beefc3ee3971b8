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
    return QDir(dir)
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)
        .join(QStringLiteral(", "))
        .toStdString();
}

} // namespace quillmere::test
