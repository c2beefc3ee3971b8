#pragma once

#include <QCoreApplication>
#include <QString>

// The texts of the widgets layer, under its one translation context.
namespace quillmere::widgets {

inline QString tr(const char* text, const char* disambiguation = nullptr, int n = -1)
{
    return QCoreApplication::translate("quillmere::widgets", text, disambiguation, n);
}

} // namespace quillmere::widgets
