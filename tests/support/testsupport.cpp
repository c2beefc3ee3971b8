#include "support/testsupport.h"

#include "grid/grid.h"
#include "mainwindow/form1.h"

#include <QFile>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace quillmere::test {

void RecordingFeedback::message(QWidget*, const QString& text)
{
    messages << text;
    events << text;
}

void RecordingFeedback::beep()
{
    ++beeps;
    events << QStringLiteral("<beep>");
}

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

WindowFixture::WindowFixture(const QByteArray& properties)
{
    dir.writeProperties(properties);
    window = std::make_unique<Form1>(dir.path(), feedback);
}

WindowFixture::~WindowFixture() = default;

Grid& WindowFixture::grid(const char* name) const
{
    auto* grid = window->findChild<Grid*>(QLatin1String(name));
    if (!grid)
        throw std::logic_error(std::string("no grid named ") + name);
    return *grid;
}

void WindowFixture::click(const char* buttonName) const
{
    auto* button = window->findChild<QPushButton*>(QLatin1String(buttonName));
    if (!button)
        throw std::logic_error(std::string("no button named ") + buttonName);
    QTest::mouseClick(button, Qt::LeftButton);
}

QStringList rowTexts(const Grid& grid, int row, int first, int last)
{
    QStringList texts;
    for (int c = first; c <= last; ++c)
        texts << grid.textMatrix(row, c);
    return texts;
}

} // namespace quillmere::test
