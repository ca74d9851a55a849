#pragma once

// The Qt side of graphics, for the window library's own sources, tests and benchmarks; not for
// programs.

#include "winlib/graphics/Graphic.h"

#include <QPainter>

namespace winlib {

// A graphic draws with the painter of the widget being painted.
class TPainter : public QPainter
{
public:
    using QPainter::QPainter;
};

} // namespace winlib
