#pragma once

#include "winlib/graphics/Graphic.h"

#include <memory>

// Holds the graphic of an image panel, of any kind, and tells when it changes.
class TPicture : public TObject
{
public:
    TGraphic* Graphic() const { return m_graphic.get(); }
    void SetGraphic(std::unique_ptr<TGraphic> graphic);
    int Width() const { return m_graphic ? m_graphic->Width() : 0; }
    int Height() const { return m_graphic ? m_graphic->Height() : 0; }

    TNotifyEvent OnChange;

private:
    void Changed();

    std::unique_ptr<TGraphic> m_graphic;
};
