#pragma once

#include "winlib/classes/PlacedComponent.h"
#include "winlib/gdi/Gdi.h"

#include <memory>

class TForm;
struct TControlWidget; // the control's widget on Qt: ControlBridge.h

// A control on a form: position and size relative to the form's client area.
class TControl : public TPlacedComponent
{
public:
    ~TControl() override;

    void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
    void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
    void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
    void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
    void SetBounds(int left, int top, int width, int height)
    {
        TPlacedComponent::SetBounds({left, top, width, height});
    }
    TRect ClientRect() const { return TRect{0, 0, Width(), Height()}; }

    TForm* Parent() const { return m_parent; }
    void SetParent(TForm* parent);
    // Position in the parent's tab order; -1 for controls that take no focus.
    virtual int TabOrder() const { return -1; }
    // A short text about the control. It is never shown on screen (there is no ShowHint); a
    // control without a caption of its own gives it to assistive technology as its name.
    const String& Hint() const { return m_hint; }
    void SetHint(const String& hint) { m_hint = hint; }

    // Marks the whole control for repainting from the event loop.
    void Invalidate();

    TControlWidget& Widget() const { return *m_widget; }

    bool ReadProperty(TReader& reader, const TPropertyNode& property) override;

protected:
    TControl(TComponent* Owner, std::unique_ptr<TControlWidget> widget);
    void BoundsChanged() override;

private:
    std::unique_ptr<TControlWidget> m_widget;
    TForm* m_parent = nullptr;
    String m_hint;
};
