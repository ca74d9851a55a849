#pragma once

// What the Win32 backend's sources share. They include the seam and the system, and of the
// library's layers nothing that names its own GDI (HBITMAP, GetPixel, CLR_INVALID, ...), which
// would clash with the system's.

#include "winlib/platform/Platform.h"

// The wide functions throughout, for text beyond the system's code page ("Zmenši").
#ifndef UNICODE
#define UNICODE
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <string_view>
#include <type_traits>

namespace winlib {

// A window being painted: the device context that BeginPaint gave.
class TPainter
{
public:
    explicit TPainter(HDC dc) : Dc(dc) {}

    HDC Dc;
};

std::wstring Wide(std::string_view text);
std::string Narrow(std::wstring_view text);
// The system's text for the calling thread's last error; empty when it gives none.
std::string LastErrorText();

// Runs what a window reports to the library. No exception may unwind through the system's
// frames: one that escapes goes to the application's handler.
void Report(void (*call)(void* context), void* context);
template <class F>
void Report(F&& f)
{
    using TCall = std::remove_reference_t<F>;
    Report([](void* context) { (*static_cast<TCall*>(context))(); }, &f);
}

// The system's window behind one of the seam's.
HWND HandleOf(const TWindow& window);
HFONT NewFont(const TFontSpec& font);

HINSTANCE Instance();
// A hidden top-level window that controls wait in until they are placed on a parent.
HWND ParkingWindow();
// The window classes of forms and image panels.
extern const wchar_t* const FormClassName;
extern const wchar_t* const ImageClassName;
void RegisterWindowClasses();

} // namespace winlib
