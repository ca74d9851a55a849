#pragma once

// The Qt side of graphics, for the Qt backend, tests and benchmarks; not for programs.

#include <QPainter>

namespace winlib {

// A graphic draws with the painter of the widget being painted.
class TPainter : public QPainter
{
public:
    using QPainter::QPainter;
};

} // namespace winlib
