#pragma once

#include "winlib/graphics/Graphic.h"

#include <memory>

// Holds the graphic of an image panel, of any kind. Its owner's handler, given at construction,
// is told when the graphic is replaced, and the picture hands it to the graphic, which tells it
// of its own changes straight.
class TPicture : public TObject
{
public:
    explicit TPicture(TNotifyEvent onChange = {}) : m_onChange(std::move(onChange)) {}

    TGraphic* Graphic() const { return m_graphic.get(); }
    void SetGraphic(std::unique_ptr<TGraphic> graphic);
    int Width() const { return m_graphic ? m_graphic->Width() : 0; }
    int Height() const { return m_graphic ? m_graphic->Height() : 0; }

private:
    TNotifyEvent m_onChange;
    std::unique_ptr<TGraphic> m_graphic;
};
