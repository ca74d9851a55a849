#pragma once

#include "winlib/classes/Component.h"

// Where a form or a control is and how large it is.
struct TBounds
{
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    bool operator==(const TBounds&) const = default;
};

// A component with a place, forms and controls alike: Left, Top, Width and Height, as its stored
// description gives them.
class TPlacedComponent : public TComponent
{
public:
    using TComponent::TComponent;

    const TBounds& Bounds() const { return m_bounds; }
    int Left() const { return m_bounds.Left; }
    int Top() const { return m_bounds.Top; }
    int Width() const { return m_bounds.Width; }
    int Height() const { return m_bounds.Height; }

    bool ReadProperty(winlib::TReader& reader, const winlib::TPropertyNode& property) override;

protected:
    void SetBounds(const TBounds& bounds);
    // Called whenever the bounds have changed, for a derived class to show them.
    virtual void BoundsChanged() {}

private:
    TBounds m_bounds;
};
