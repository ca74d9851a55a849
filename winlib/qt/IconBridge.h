#pragma once

// The program's icon for Qt, for the window library's own sources and tests; not for programs.

#include <QIcon>

#include <cstdint>
#include <span>

namespace winlib {

// The images of an icon file (ICO) in 2, 16 or 256 colours with their transparency masks, read
// here rather than by Qt's image plugins, whose search and loading would delay the window's
// first paint. Empty for a file or image of any other kind.
QIcon ReadIcon(std::span<const std::uint8_t> file);

} // namespace winlib
