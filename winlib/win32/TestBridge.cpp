#include "winlib/win32/TestBridge.h"
#include "winlib/win32/Win32.h"

#include <cstring>

#include <algorithm>
#include <vector>

namespace winlib {

namespace {

std::vector<TPaintWatch*> s_paintWatches;
HHOOK s_paintHook = nullptr;
void (*s_paintTaken)(const void* window) = nullptr;

// Sees every message that the thread takes from its queue, paints among them.
LRESULT CALLBACK TakenMessage(int code, WPARAM removed, LPARAM message)
{
    const auto* taken = reinterpret_cast<const MSG*>(message);
    if (code >= 0 && removed == PM_REMOVE && taken->message == WM_PAINT)
        s_paintTaken(taken->hwnd);
    return CallNextHookEx(s_paintHook, code, removed, message);
}

} // namespace

std::vector<std::uint8_t> PaintedClientArea(const TWindow& window, int& width, int& height)
{
    const HWND handle = HandleOf(window);
    UpdateWindow(handle);
    RECT client;
    GetClientRect(handle, &client);
    width = client.right;
    height = client.bottom;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const HBITMAP copy = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HDC from = GetDC(handle);
    const HDC to = CreateCompatibleDC(from);
    const HGDIOBJ previous = SelectObject(to, copy);
    BitBlt(to, 0, 0, width, height, from, 0, 0, SRCCOPY);
    GdiFlush();
    if (bits)
        std::memcpy(pixels.data(), bits, pixels.size());
    SelectObject(to, previous);
    DeleteDC(to);
    ReleaseDC(handle, from);
    DeleteObject(copy);
    return pixels;
}

void ClickWindow(const TWindow& window)
{
    // Press and release in one go: posted apart, a focus change that the X server reports in
    // between (Wine 10) releases the button unclicked.
    SendMessageW(HandleOf(window), BM_CLICK, 0, 0);
}

void ProcessWindowEvents()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    TIdleWatch::RunAll();
}

TPaintWatch::TPaintWatch(const TWindow& window) : m_window(HandleOf(window))
{
    if (s_paintWatches.empty()) {
        s_paintTaken = &TPaintWatch::Taken;
        s_paintHook =
            SetWindowsHookExW(WH_GETMESSAGE, &TakenMessage, nullptr, GetCurrentThreadId());
    }
    s_paintWatches.push_back(this);
}

TPaintWatch::~TPaintWatch()
{
    std::erase(s_paintWatches, this);
    if (s_paintWatches.empty()) {
        UnhookWindowsHookEx(s_paintHook);
        s_paintHook = nullptr;
    }
}

void TPaintWatch::Taken(const void* window)
{
    for (TPaintWatch* watch : s_paintWatches)
        if (watch->m_window == window)
            ++watch->m_count;
}

} // namespace winlib
