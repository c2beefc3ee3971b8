#pragma once

#include <QCoreApplication>
#include <QString>

// The texts of the grid layer, under its one translation context.
namespace quillmere::grid {

inline QString tr(const char* text, const char* disambiguation = nullptr, int n = -1)
{
    return QCoreApplication::translate("quillmere::grid", text, disambiguation, n);
}

} // namespace quillmere::grid
