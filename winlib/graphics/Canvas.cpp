#include "winlib/graphics/Canvas.h"
#include "winlib/gdi/GdiObjects.h"
#include "winlib/graphics/Bitmap.h"
#include "winlib/sysutils/Exceptions.h"

using namespace winlib;

TCanvas::TCanvas(TBitmap& bitmap) : m_bitmap(bitmap) {}

TCanvas::~TCanvas()
{
    FreeHandle();
}

void TCanvas::FillRect(const TRect& Rect)
{
    ::FillRect(Handle(), Rect, ColorToRGB(m_brushColor));
    Changed();
}

void TCanvas::PaintDone()
{
    Keep(std::move(m_handle), false);
}

void TCanvas::FreeHandle()
{
    Keep(nullptr, m_changeTold);
}

void TCanvas::CreateHandle()
{
    TDCHandle handle = CreateCompatibleDC();
    if (!handle)
        throw EInvalidOperation("Canvas does not allow drawing");
    SelectObject(handle.get(), m_bitmap.Handle());
    Keep(std::move(handle), m_changeTold);
}

// The first write of a command, and any write outside the bitmap.
void TCanvas::SetPixelsOutsideView(int X, int Y, std::uint32_t Pixel)
{
    SetPixel(Handle(), X, Y, ToColorRef(Pixel));
    Changed();
}

void TCanvas::Changed()
{
    const bool first = !m_changeTold;
    // Also after a write that gave the bitmap pixels of its own.
    Keep(std::move(m_handle), true);
    if (first)
        m_bitmap.Changed();
}

// The one place where the device context and the change flag are set, and with them what follows
// from them: the views, and the wait for the loop to go idle.
void TCanvas::Keep(TDCHandle handle, bool changeTold)
{
    m_handle = std::move(handle);
    m_changeTold = changeTold;
    const HBITMAP bitmap = m_handle ? m_handle->Bitmap : nullptr;
    m_reading = ViewOf(bitmap);
    m_writing = bitmap && !bitmap->Shared && m_changeTold ? m_reading : PixelView{};

    if (m_handle && !m_idleRelease)
        m_idleRelease.emplace([this] { FreeHandle(); });
    else if (!m_handle && m_idleRelease)
        m_idleRelease.reset();
}
