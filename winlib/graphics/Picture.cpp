/*
 * Frees the old graphic, wires up the new one, then reports the swap, even to null.
 */
#include "winlib/graphics/Picture.h"

void TPicture::SetGraphic(std::unique_ptr<TGraphic> graphic)
{
    m_graphic = std::move(graphic);
    if (m_graphic)
        m_graphic->OnChange = m_onChange;
    if (m_onChange)
        m_onChange(this);
}
