#pragma once

// The Qt side of fonts, for the window library's own sources, tests and benchmarks; not for
// programs.

#include "winlib/graphics/Font.h"

#include <QFont>

namespace winlib {

QFont ToQFont(const TFont& font);

} // namespace winlib
