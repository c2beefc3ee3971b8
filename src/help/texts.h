#pragma once

#include <QCoreApplication>
#include <QString>

// The texts of the help layer, under its one translation context.
namespace quillmere::help {

inline QString tr(const char* text, const char* disambiguation = nullptr, int n = -1)
{
    return QCoreApplication::translate("quillmere::help", text, disambiguation, n);
}

} // namespace quillmere::help
