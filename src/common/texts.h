#pragma once

#include <QCoreApplication>
#include <QString>

// The texts of the common layer, under its one translation context.
namespace quillmere::common {

inline QString tr(const char* text, const char* disambiguation = nullptr, int n = -1)
{
    return QCoreApplication::translate("quillmere::common", text, disambiguation, n);
}

} // namespace quillmere::common
