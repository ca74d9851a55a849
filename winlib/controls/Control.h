#pragma once

#include "winlib/classes/PlacedComponent.h"
#include "winlib/gdi/Gdi.h"

#include <memory>

class TWinControl;

namespace winlib {
struct TControlWidget; // the control's widget on Qt: ControlBridge.h
}

// A control: a window, or a part of one at a position relative to its parent's client area.
class TControl : public TPlacedComponent
{
public:
    ~TControl() override;

    void SetBounds(int left, int top, int width, int height)
    {
        TPlacedComponent::SetBounds({left, top, width, height});
    }
    TRect ClientRect() const { return TRect{0, 0, Width(), Height()}; }

    TWinControl* Parent() const { return m_parent; }
    void SetParent(TWinControl* parent);
    // Position in the parent's tab order; -1 for controls that take no focus.
    virtual int TabOrder() const { return -1; }
    // A short text about the control. It is never shown on screen (there is no ShowHint); a
    // control without a caption of its own gives it to assistive technology as its name.
    const String& Hint() const { return m_hint; }
    void SetHint(const String& hint) { m_hint = hint; }
    void SetFocus();

    // Marks the whole control for repainting from the event loop.
    void Invalidate();

    winlib::TControlWidget& Widget() const { return *m_widget; }

    void SetParentComponent(TComponent* parent) override;

    bool ReadProperty(winlib::TReader& reader, const winlib::TPropertyNode& property) override;

protected:
    TControl(TComponent* Owner, std::unique_ptr<winlib::TControlWidget> widget);
    void BoundsChanged() override;

private:
    std::unique_ptr<winlib::TControlWidget> m_widget;
    TWinControl* m_parent = nullptr;
    String m_hint;
};
