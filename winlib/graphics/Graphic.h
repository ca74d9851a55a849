#pragma once

#include "winlib/classes/Object.h"
#include "winlib/gdi/Gdi.h"

class TPainter; // what graphics draw with: GraphicBridge.h

// A picture that can be drawn: the base of bitmaps and other image kinds.
class TGraphic : public TObject
{
public:
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    virtual void Draw(TPainter& painter, const TRect& rect) = 0;

    TNotifyEvent OnChange;

protected:
    void Changed()
    {
        if (OnChange)
            OnChange(this);
    }
};
