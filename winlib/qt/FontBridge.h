#pragma once

// The Qt side of fonts, for the Qt backend, tests and benchmarks; not for programs.

#include "winlib/platform/Platform.h"

#include <QFont>

namespace winlib {

QFont ToQFont(const TFontSpec& font);

} // namespace winlib
