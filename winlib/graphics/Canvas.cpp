#include "winlib/graphics/Canvas.h"
#include "winlib/graphics/Bitmap.h"
#include "winlib/sysutils/Exceptions.h"

#include <algorithm>
#include <vector>

namespace {
std::vector<TCanvas*> s_withHandle;
}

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
    m_changeReported = false;
    UpdateViews();
}

// The first write of a command, and any write outside the bitmap.
void TCanvas::SetPixelFirst(int X, int Y, std::uint32_t Pixel)
{
    SetPixel(Handle(), X, Y, ToColorRef(Pixel));
    Changed();
}

void TCanvas::Changed()
{
    if (!m_changeReported) {
        m_changeReported = true;
        if (OnChange)
            OnChange(this);
    }
    // Also after a write that gave the bitmap pixels of its own.
    UpdateViews();
}

void TCanvas::UpdateViews()
{
    const HBITMAP bitmap = m_handle ? m_handle->Bitmap : nullptr;
    m_reading = ViewOf(bitmap);
    m_writing = bitmap && !bitmap->Shared && m_changeReported ? m_reading : PixelView{};
}

void TCanvas::CreateHandle()
{
    HDC dc = CreateCompatibleDC();
    if (!dc)
        throw EInvalidOperation("Canvas does not allow drawing");
    SelectObject(dc, m_bitmap.Handle());
    m_handle = dc;
    s_withHandle.push_back(this);
    UpdateViews();
}

void TCanvas::FreeHandle()
{
    if (!m_handle)
        return;
    DeleteDC(m_handle);
    m_handle = nullptr;
    std::erase(s_withHandle, this);
    UpdateViews();
}

void TCanvas::FreeMemoryContexts()
{
    while (!s_withHandle.empty())
        s_withHandle.back()->FreeHandle();
}
