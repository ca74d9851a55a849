#pragma once

// The Win32 side of windows for the library's tests, in the library's own terms: it names nothing
// of the system, so that tests include it beside the library's headers. Not for programs.

#include "winlib/platform/Platform.h"

#include <cstdint>
#include <vector>

namespace winlib {

// The window's client area as it has been painted: rows of 32-bit pixels, top row first, each
// blue, green, red and an unused byte.
std::vector<std::uint8_t> PaintedClientArea(const TWindow& window, int& width, int& height);
// A click of a button with the left mouse button, through the button's own messages.
void ClickWindow(const TWindow& window);
// Dispatches what is queued and what that brings, until nothing is, then the moment the event
// loop would wait.
void ProcessWindowEvents();

// Counts the paints of a window that the thread's event loop takes, from its making on.
class TPaintWatch
{
public:
    explicit TPaintWatch(const TWindow& window);
    ~TPaintWatch();
    TPaintWatch(const TPaintWatch&) = delete;
    TPaintWatch& operator=(const TPaintWatch&) = delete;

    int Count() const { return m_count; }

private:
    static void Taken(const void* window);

    const void* m_window;
    int m_count = 0;
};

} // namespace winlib
