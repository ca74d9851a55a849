/*
 * Holds a component's bounds and fills them from its stored description one property at a time; a
 * change either way goes through SetBounds, so BoundsChanged follows it.
 */
#include "winlib/classes/PlacedComponent.h"
#include "winlib/streaming/Reader.h"

void TPlacedComponent::SetBounds(const TBounds& bounds)
{
    m_bounds = bounds;
    BoundsChanged();
}

bool TPlacedComponent::ReadProperty(winlib::TReader& reader, const winlib::TPropertyNode& property)
{
    // Starts from the current bounds, so reading Width leaves Left, Top and Height alone.
    TBounds bounds = m_bounds;
    if (property.Name == "Left")
        bounds.Left = reader.ReadPosition(property);
    else if (property.Name == "Top")
        bounds.Top = reader.ReadPosition(property);
    else if (property.Name == "Width")
        bounds.Width = reader.ReadSize(property);
    else if (property.Name == "Height")
        bounds.Height = reader.ReadSize(property);
    else
        return TComponent::ReadProperty(reader, property);
    SetBounds(bounds);
    return true;
}
