#pragma once

#include "winlib/gdi/Gdi.h"
#include "winlib/sysutils/Object.h"

namespace winlib {
class TPainter; // what graphics draw with: GraphicBridge.h
}

// A picture that can be drawn: the base of bitmaps and other image kinds.
class TGraphic : public TObject
{
public:
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    virtual void Draw(winlib::TPainter& painter, const TRect& rect) = 0;

    // Told of every change that needs the graphic painted again; a picture gives its own owner's
    // handler to the graphic it holds.
    TNotifyEvent OnChange;

protected:
    void Changed()
    {
        if (OnChange)
            OnChange(this);
    }
};
