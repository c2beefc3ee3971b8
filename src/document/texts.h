#pragma once

#include <QCoreApplication>
#include <QString>

// The texts of the document layer, under its one translation context.
namespace quillmere::document {

inline QString tr(const char* text, const char* disambiguation = nullptr, int n = -1)
{
    return QCoreApplication::translate("quillmere::document", text, disambiguation, n);
}

} // namespace quillmere::document
