#pragma once

#include <QCoreApplication>
#include <QString>

// The texts of the report layer, under its one translation context.
namespace quillmere::report {

inline QString tr(const char* text, const char* disambiguation = nullptr, int n = -1)
{
    return QCoreApplication::translate("quillmere::report", text, disambiguation, n);
}

} // namespace quillmere::report
