#include "winlib/controls/Control.h"
#include "winlib/controls/WinControl.h"
#include "winlib/streaming/Reader.h"

using namespace winlib;

TControl::~TControl()
{
    // The parent's list holds plain pointers, so the control must leave it before it is gone.
    if (m_parent)
        m_parent->RemoveControl(this);
}

void TControl::BoundsChanged()
{
    m_window->SetBounds(Left(), Top(), Width(), Height());
}

void TControl::SetParent(TWinControl* parent)
{
    if (m_parent)
        m_parent->RemoveControl(this);
    m_parent = parent;
    if (m_parent)
        m_parent->InsertControl(this);
    m_window->SetParent(parent ? &parent->Window() : nullptr);
}

void TControl::SetParentComponent(TComponent* parent)
{
    SetParent(dynamic_cast<TWinControl*>(parent));
}

void TControl::SetFocus()
{
    m_window->SetFocus();
}

void TControl::Invalidate()
{
    m_window->Invalidate();
}

bool TControl::ReadProperty(TReader& reader, const TPropertyNode& property)
{
    if (property.Name != "Hint")
        return TPlacedComponent::ReadProperty(reader, property);
    SetHint(reader.ReadString(property));
    return true;
}
