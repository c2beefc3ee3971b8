#pragma once

// Helpers shared by the fuzz targets: a failed property prints what was wrong
// and aborts, so libFuzzer keeps the input as a crash and stops.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace quillmere::fuzz {

[[noreturn]] inline void fail(const QString& what)
{
    std::fprintf(stderr, "\nPROPERTY FAILED: %s\n", what.toLocal8Bit().constData());
    std::fflush(stderr);
    std::abort();
}

inline void check(bool ok, const QString& what)
{
    if (!ok)
        fail(what);
}

// A text shown in a message: quoted, control characters escaped, cut when long.
inline QString shown(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text.left(200)) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    if (text.size() > 200)
        out += QStringLiteral("...(%1 characters)").arg(text.size());
    return out + QLatin1Char('"');
}

// Starts a QCoreApplication in en_US, once per process, for the fuzz targets of
// the layers without widgets.
void startCoreApplication();

// Starts the offscreen QApplication in en_US that widgets need, once per process
// (fuzzwidgets.cpp, linked only into the fuzz targets of widgets).
void startApplication();

} // namespace quillmere::fuzz
