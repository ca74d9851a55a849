#pragma once

// The Qt side of controls, for the window library's own sources, tests and benchmarks; not for
// programs.

#include "winlib/controls/Control.h"

#include <QWidget>

#include <memory>

namespace winlib {

// The widget that shows a control. The control owns it; while the control has a parent it is a
// child of the parent's widget, and a parent frees its controls before its own widget.
struct TControlWidget
{
    std::unique_ptr<QWidget> Widget;
};

// A control's widget, at the control's bounds when it is new: none.
inline std::unique_ptr<TControlWidget> MakeControlWidget(std::unique_ptr<QWidget> widget)
{
    widget->setGeometry(0, 0, 0, 0);
    return std::make_unique<TControlWidget>(TControlWidget{std::move(widget)});
}

inline QWidget* WidgetOf(const TControl& control)
{
    return control.Widget().Widget.get();
}

} // namespace winlib
