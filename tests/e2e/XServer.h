#pragma once

#include "Process.h"
#include "TempDir.h"
#include "tests/reference/Picture.h"

#include <chrono>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct _XDisplay; // Xlib's Display; its header's macros stay out of the tests

namespace e2e {

// What the screen is read into, to be compared with the pictures the rules give.
using reference::Picture;
using reference::Rect;

using XWindow = unsigned long; // Xlib's Window

// A private Xvfb on a display number nobody else uses, and the test's connection to it.
// Everything the tests do to the program goes through this server: input by XTest,
// pixels by XGetImage, requests as a window manager would send them.
class XServer
{
public:
    struct Size
    {
        int width = 1280;
        int height = 1024;
    };
    XServer(); // 1280 × 1024
    explicit XServer(Size screen);
    // A connection to a server that someone else runs (Xwayland under a compositor).
    explicit XServer(const std::string& display);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const std::string& Name() const { return m_name; }
    // Ends the server under its clients, as a crash or the end of a session does; the test's own
    // connection goes first.
    void Kill();
    int Width() const;
    int Height() const;
    _XDisplay* Dpy() const { return m_display; }
    XWindow Root() const;

    Picture Capture(const Rect& onScreen) const;

    void MovePointer(int x, int y) const;
    void Click(int x, int y) const;
    void PressKey(unsigned long keysym) const; // an X KeySym
    // Held down in their order and let go in the other, such as Insert and keypad Enter.
    void PressKeys(std::initializer_list<unsigned long> keysyms) const;

    // Top-level windows with this title (_NET_WM_NAME, else WM_NAME) that are viewable.
    std::vector<XWindow> ViewableWindowsTitled(const std::string& title) const;
    Rect ClientRectOnScreen(XWindow w) const;
    // The outer rectangle of the window's top-level ancestor: the frame under a window manager.
    Rect TopLevelRect(XWindow w) const;
    // left, right, top, bottom as the window manager publishes them.
    std::optional<std::vector<long>> FrameExtents(XWindow w) const;
    std::optional<std::string> StringProperty(XWindow w, const char* name) const;
    std::vector<std::string> WmClass(XWindow w) const;
    bool HasWindowManager() const;
    // Whether the window manager takes a new window within the time: maps a window of its own
    // and waits for the manager's WM_STATE on it.
    bool ManagerTakesWindows(std::chrono::milliseconds timeout) const;
    XWindow FocusedWindow() const;

    // What a window manager does when the user closes a window.
    void RequestClose(XWindow w) const;
    // _NET_MOVERESIZE_WINDOW: asks the window manager for a new client size.
    void RequestClientSize(XWindow w, int width, int height) const;

private:
    void Prepare() const;
    unsigned long Intern(const char* name) const; // an Atom

    std::unique_ptr<Process> m_xvfb;
    std::string m_name;
    _XDisplay* m_display = nullptr;
};

// A window manager on the given server, with a home of its own: openbox (configured to place
// windows where they ask), icewm, fluxbox or xfwm4 (on a session bus of its own, for its
// settings, and without its compositor).
class WindowManager
{
public:
    explicit WindowManager(const XServer& server, const std::string& name = "openbox");

private:
    TempDir m_home{"pixarta-wm"};
    std::unique_ptr<Process> m_process; // ends before its home goes
};

// Whether the program is on PATH, for tests that skip a set-up the machine lacks.
bool Installed(const std::string& program);

} // namespace e2e
