#include "support/coresupport.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace quillmere::test {

ScopedLocale::ScopedLocale(const QLocale& locale) : m_previous(QLocale())
{
    QLocale::setDefault(locale);
}

ScopedLocale::~ScopedLocale()
{
    QLocale::setDefault(m_previous);
}

ProgramDir::ProgramDir()
{
    if (!m_dir.isValid())
        ADD_FAILURE() << "cannot make a temporary directory";
}

void ProgramDir::write(const QString& name, const QByteArray& bytes) const
{
    QFile file(filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << file.fileName().toStdString();
}

QByteArray ProgramDir::read(const QString& name) const
{
    QFile file(filePath(name));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << file.fileName().toStdString();
        return {};
    }
    return file.readAll();
}

QString readFailurePrefix(const QString& path)
{
    return QStringLiteral("The property list could not be read from %1: ")
        .arg(QFileInfo(path).absoluteFilePath());
}

QString saveFailurePrefix(const QString& path)
{
    return QStringLiteral("The property list could not be saved to %1: ")
        .arg(QFileInfo(path).absoluteFilePath());
}

} // namespace quillmere::test
