#pragma once

#include "common/gridlayout.h"
#include "grid/grid.h"

#include <QByteArray>
#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// A property list as the main window sets it up before reading the file: six
// columns and the header row alone.
inline std::unique_ptr<quillmere::Grid> makeInfoGrid()
{
    auto grid = std::make_unique<quillmere::Grid>();
    grid->setCols(quillmere::InfoCol::Count);
    grid->setRows(1);
    grid->setRow(quillmere::kHeaderRow);
    const QStringList headers{QStringLiteral("Property Name"), QStringLiteral("Loan amount"),
                              QStringLiteral("Rate (%)"), QStringLiteral("Years"), QStringLiteral("Payment")};
    for (int c = quillmere::InfoCol::Name; c <= quillmere::InfoCol::Payment; ++c) {
        grid->setCol(c);
        grid->setText(headers[c - 1]);
    }
    return grid;
}

// Columns 1 to 5 of every property row, each row's texts joined by tabs.
inline QStringList propertyRows(const quillmere::Grid& grid)
{
    QStringList rows;
    for (int r = quillmere::kFirstPropertyRow; r < grid.rows(); ++r) {
        QStringList texts;
        for (int c = quillmere::InfoCol::Name; c <= quillmere::InfoCol::Payment; ++c)
            texts << grid.textMatrix(r, c);
        rows << texts.join(QLatin1Char('\t'));
    }
    return rows;
}

// Everything in a folder but the properties file: a Save must leave no temporary file behind.
inline QStringList strayFiles(const QString& dir)
{
    QStringList names =
        QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.removeAll(QStringLiteral("properties.txt"));
    return names;
}

// Bytes in test output, control characters escaped.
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

// Readable test output for Qt's strings.
inline void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    *os << '"' << escapedBytes(bytes) << '"';
}
inline void PrintTo(const QString& text, std::ostream* os)
{
    PrintTo(text.toUtf8(), os);
}
