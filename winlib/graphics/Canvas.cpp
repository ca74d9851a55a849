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

void TCanvas::ReportChange()
{
    m_changeReported = true;
    if (OnChange)
        OnChange(this);
}

void TCanvas::CreateHandle()
{
    HDC dc = CreateCompatibleDC();
    if (!dc)
        throw EInvalidOperation("Canvas does not allow drawing");
    SelectObject(dc, m_bitmap.Handle());
    m_handle = dc;
    s_withHandle.push_back(this);
}

void TCanvas::FreeHandle()
{
    if (!m_handle)
        return;
    DeleteDC(m_handle);
    m_handle = nullptr;
    std::erase(s_withHandle, this);
}

void TCanvas::FreeMemoryContexts()
{
    while (!s_withHandle.empty())
        s_withHandle.back()->FreeHandle();
}
