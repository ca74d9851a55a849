#pragma once

// The Qt side of controls, for the Qt backend, tests and benchmarks; not for programs.

#include "winlib/controls/Control.h"
#include "winlib/platform/Platform.h"

#include <QWidget>

#include <memory>

namespace winlib {

// What each of the backend's windows is: a widget that it owns. While the window has a parent
// the widget is a child of the parent's, and a parent frees its controls before its own widget.
class TWidgetHolder
{
public:
    QWidget* Widget() const { return m_widget.get(); }

protected:
    explicit TWidgetHolder(std::unique_ptr<QWidget> widget) : m_widget(std::move(widget)) {}
    ~TWidgetHolder() = default;

private:
    std::unique_ptr<QWidget> m_widget;
};

inline QWidget* WidgetOf(const TWindow& window)
{
    return dynamic_cast<const TWidgetHolder&>(window).Widget();
}

// A window of the seam over its widget.
template <class TInterface>
class TQtWindow : public TInterface, public TWidgetHolder
{
public:
    explicit TQtWindow(std::unique_ptr<QWidget> widget) : TWidgetHolder(std::move(widget))
    {
        Widget()->setGeometry(0, 0, 0, 0);
    }

    void SetBounds(int left, int top, int width, int height) override
    {
        Widget()->setGeometry(left, top, width, height);
    }
    void SetParent(TWindow* parent) override
    {
        Widget()->setParent(parent ? WidgetOf(*parent) : nullptr);
        if (parent)
            Widget()->show();
    }
    void SetFocus() override { Widget()->setFocus(Qt::OtherFocusReason); }
    void Invalidate() override { Widget()->update(); }
};

inline QWidget* WidgetOf(const TControl& control)
{
    return WidgetOf(control.Window());
}

} // namespace winlib
