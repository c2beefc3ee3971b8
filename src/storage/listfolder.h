#pragma once

#include <QString>

namespace quillmere {

// The folder that holds the user's property list, properties.txt, and what is
// kept beside it. It is the program folder whenever the user may write there, as
// it always was. A program folder the user may not write, as /usr/lib/quillmere
// of the Debian package, only offers its sample list: then the list is kept in
// the user's data folder (QStandardPaths::AppDataLocation, such as
// ~/.local/share/Quillmere), made when missing, and its first use starts it with
// a copy of the program folder's properties.txt. Should that folder not be made,
// the program folder it is, and Save says why it cannot write there.
// The folder is resolved once, as the kernel resolves it (realpath: every link
// followed, and a ".." after a link leads to the parent of the link's target), so
// that the list is read and written in one place. XDG_DATA_HOME counts only when
// it is an absolute path, as the XDG base directories ask; ~/.local/share is the
// data folder otherwise.
QString listFolder(const QString& programDir);

} // namespace quillmere
