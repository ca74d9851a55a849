/*
 * Ties a control to its Qt widget and to its parent. Bounds, focus and repainting go straight to
 * the widget, while SetParent keeps the parent's list, m_parent and the widget's own parent in
 * step.
 */
#include "winlib/controls/Control.h"
#include "winlib/controls/ControlBridge.h"
#include "winlib/controls/WinControl.h"
#include "winlib/streaming/Reader.h"

using namespace winlib;

TControl::TControl(TComponent* Owner, std::unique_ptr<TControlWidget> widget)
    : TPlacedComponent(Owner), m_widget(std::move(widget))
{
}

TControl::~TControl()
{
    // The parent's list holds plain pointers, so the control must leave it before it is gone.
    if (m_parent)
        m_parent->RemoveControl(this);
}

void TControl::BoundsChanged()
{
    m_widget->Widget->setGeometry(Left(), Top(), Width(), Height());
}

void TControl::SetParent(TWinControl* parent)
{
    if (m_parent)
        m_parent->RemoveControl(this);
    m_parent = parent;
    if (m_parent)
        m_parent->InsertControl(this);
    QWidget* widget = m_widget->Widget.get();
    // Qt hides a widget when its parent is set, hence the show() that follows; without a parent it
    // stays hidden.
    widget->setParent(parent ? WidgetOf(*parent) : nullptr);
    if (parent)
        widget->show();
}

void TControl::SetParentComponent(TComponent* parent)
{
    SetParent(dynamic_cast<TWinControl*>(parent));
}

void TControl::SetFocus()
{
    m_widget->Widget->setFocus(Qt::OtherFocusReason);
}

void TControl::Invalidate()
{
    m_widget->Widget->update();
}

bool TControl::ReadProperty(TReader& reader, const TPropertyNode& property)
{
    if (property.Name != "Hint")
        return TPlacedComponent::ReadProperty(reader, property);
    SetHint(reader.ReadString(property));
    return true;
}
