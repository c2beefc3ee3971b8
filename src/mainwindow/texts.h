#pragma once

#include <QCoreApplication>
#include <QString>

// The texts of the mainwindow layer, under its one translation context.
namespace quillmere::mainwindow {

inline QString tr(const char* text, const char* disambiguation = nullptr, int n = -1)
{
    return QCoreApplication::translate("quillmere::mainwindow", text, disambiguation, n);
}

} // namespace quillmere::mainwindow
