#pragma once

#include <QCoreApplication>
#include <QString>

// The texts of the storage layer, under its one translation context.
namespace quillmere::storage {

inline QString tr(const char* text, const char* disambiguation = nullptr, int n = -1)
{
    return QCoreApplication::translate("quillmere::storage", text, disambiguation, n);
}

} // namespace quillmere::storage
