#pragma once

namespace quillmere {

// The program's title, shown in the caption of the main window and of every message box.
inline constexpr char kApplicationTitle[] = "Quillmere";

} // namespace quillmere
