#pragma once

#include "Process.h"
#include "TempDir.h"
#include "XServer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace e2e {

// weston on a test's X server: its X11 backend draws its one output into a window at the
// screen's top-left corner, so that XTest input reaches the compositor and its output can be read
// back there; the pointer waits outside it.
// With Xwayland it also runs an X server of its own for X11 clients.
class Weston
{
public:
    static constexpr std::uint32_t kBackground = 0x204060;
    static constexpr reference::Rect kOutput{0, 0, 1200, 1000}; // on the screen

    Weston(const XServer& screen, bool xwayland);

    // For its clients: XDG_RUNTIME_DIR, WAYLAND_DISPLAY, and Xwayland's DISPLAY.
    const std::string& RuntimeDir() const { return m_runtimeDir.Path(); }
    const std::string& Socket() const { return m_socket; }
    const std::string& XwaylandDisplay() const { return m_xwayland; }

private:
    TempDir m_runtimeDir{"pixarta-weston"};
    std::string m_socket = "wayland-pixarta";
    std::string m_xwayland;
    std::unique_ptr<Process> m_process; // ends before its runtime directory goes
};

} // namespace e2e
