#pragma once

#include <QCoreApplication>
#include <QString>

// The texts of the loan layer, under its one translation context.
namespace quillmere::loan {

inline QString tr(const char* text, const char* disambiguation = nullptr, int n = -1)
{
    return QCoreApplication::translate("quillmere::loan", text, disambiguation, n);
}

} // namespace quillmere::loan
