#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QTemporaryDir>

namespace quillmere::test {

// Sets the default locale for the lifetime of the object.
class ScopedLocale {
public:
    explicit ScopedLocale(const QLocale& locale);
    explicit ScopedLocale(const char* name) : ScopedLocale(QLocale(QString::fromLatin1(name))) {}
    ~ScopedLocale();
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    QLocale m_previous;
};

// A program directory of its own for one test, with the files the test puts in it.
class ProgramDir {
public:
    ProgramDir();
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    void write(const QString& name, const QByteArray& bytes) const;
    QByteArray read(const QString& name) const;
    // Writes properties.txt.
    void writeProperties(const QByteArray& bytes) const { write(QStringLiteral("properties.txt"), bytes); }
    QByteArray readProperties() const { return read(QStringLiteral("properties.txt")); }

private:
    QTemporaryDir m_dir;
};

// How the messages of a failed load and a failed Save of the file at path begin.
QString readFailurePrefix(const QString& path);
QString saveFailurePrefix(const QString& path);

} // namespace quillmere::test
