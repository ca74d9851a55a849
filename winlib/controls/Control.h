#pragma once

#include "winlib/classes/PlacedComponent.h"
#include "winlib/gdi/Gdi.h"
#include "winlib/platform/Platform.h"

#include <memory>

class TWinControl;

// A control: a window, or a part of one at a position relative to its parent's client area. Its
// window is the platform's, and tells it what happens to it.
class TControl : public TPlacedComponent, protected winlib::TWindowEvents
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

    winlib::TWindow& Window() const { return *m_window; }

    void SetParentComponent(TComponent* parent) override;

    bool ReadProperty(winlib::TReader& reader, const winlib::TPropertyNode& property) override;

protected:
    // newWindow makes the control's window, which reports to the control.
    template <class TNewWindow>
    TControl(TComponent* Owner, TNewWindow newWindow)
        : TPlacedComponent(Owner), m_window(newWindow(static_cast<winlib::TWindowEvents&>(*this)))
    {
    }
    void BoundsChanged() override;

private:
    std::unique_ptr<winlib::TWindow> m_window;
    TWinControl* m_parent = nullptr;
    String m_hint;
};
