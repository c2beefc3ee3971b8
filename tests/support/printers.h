#pragma once

// Readable Qt strings in test output, for every test program: bytes and texts in
// quotes with their control characters escaped, lists of texts between brackets.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ostream>
#include <string>

// Bytes in test output: CR, LF and tab as \r, \n and \t, other control bytes
// and bytes above 7E as \xNN.
inline std::string escapedBytes(const QByteArray& bytes)
{
    std::string text;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\r')
            text += "\\r";
        else if (c == '\n')
            text += "\\n";
        else if (c == '\t')
            text += "\\t";
        else if (u < 0x20 || u >= 0x7F)
            text += "\\x" + QByteArray::number(u, 16).rightJustified(2, '0').toStdString();
        else
            text += c;
    }
    return text;
}

QT_BEGIN_NAMESPACE
inline void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    *os << '"' << escapedBytes(bytes) << '"';
}
// A text as its UTF-8 bytes, its control characters escaped; letters beyond
// ASCII show as their bytes.
inline void PrintTo(const QString& text, std::ostream* os)
{
    PrintTo(text.toUtf8(), os);
}
inline void PrintTo(const QStringList& texts, std::ostream* os)
{
    *os << '[';
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i > 0)
            *os << " | ";
        PrintTo(texts[i], os);
    }
    *os << ']';
}
QT_END_NAMESPACE
