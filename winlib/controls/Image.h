#pragma once

#include "winlib/controls/Control.h"
#include "winlib/graphics/Canvas.h"
#include "winlib/graphics/Picture.h"

// A panel that shows a picture.
class TImage : public TControl
{
public:
    explicit TImage(TComponent* Owner);

    TPicture* Picture() { return &m_picture; }
    // The canvas of the picture's bitmap. A panel without a picture first gets a white bitmap of
    // its size at this moment, which it keeps from then on.
    TCanvas* Canvas();
    bool Center() const { return m_center; }
    void SetCenter(bool center);
    bool Proportional() const { return m_proportional; }
    void SetProportional(bool proportional);

    // Where the picture is drawn, in the panel's coordinates.
    TRect DestRect() const;
    void Paint(winlib::TPainter& painter) override;

    bool ReadProperty(winlib::TReader& reader, const winlib::TPropertyNode& property) override;

protected:
    // Assistive technology names a panel by its hint.
    std::string AccessibleName() const override { return Hint(); }

private:
    TPicture m_picture;
    bool m_center = false;
    bool m_proportional = false;
};
