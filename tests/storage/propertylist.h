#pragma once

#include "common/property.h"
#include "support/printers.h"

#include <QByteArray>
#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

// A property from its five fields joined by tabs; missing fields stay empty.
inline quillmere::PropertyRow property(const QString& tabbed)
{
    quillmere::PropertyRow row;
    const QStringList fields = tabbed.split(QLatin1Char('\t'));
    for (int i = 0; i < quillmere::PropertyRow::kFieldCount && i < fields.size(); ++i)
        row.fields[static_cast<std::size_t>(i)] = fields[i];
    return row;
}

// The five fields of every property, each property's joined by tabs.
inline QStringList propertyRows(const quillmere::PropertyList& properties)
{
    QStringList rows;
    for (const quillmere::PropertyRow& row : properties) {
        QStringList texts(row.fields.begin(), row.fields.end());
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
