#pragma once

#include "Process.h"
#include "TempDir.h"
#include "Wait.h"
#include "XServer.h"
#include "tests/reference/Layout.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

namespace layout = reference::layout;

// How a test runs the program.
struct PixartaOptions
{
    std::vector<std::string> setEnv = {};    // "NAME=value", for the program
    std::vector<std::string> arguments = {}; // on its command line
    // Device pixels per layout pixel: the areas and pictures of the layout are taken this
    // many times larger, each pixel a block.
    int scale = 1;
    // Where the window's pixels are read and input goes, when not on the program's own
    // server: the screen a compositor draws Xwayland's windows on.
    const XServer* screen = nullptr;
    std::string errorFile = {}; // its stderr, when not the test's
    // Where the client area is on the screen, when the X window does not tell: under Wine the X
    // window is the whole window, caption and frame that Wine draws itself included.
    std::function<Rect()> client = {};
};

// One run of the program on a test's X server, seen and driven only through that server.
class Pixarta
{
public:
    using Options = PixartaOptions;

    // Starts the binary and returns once its window shows the built-in picture.
    Pixarta(const XServer& server, const Picture& portrait, const std::string& binary,
            const Options& options = {});

    const Process& Proc() const { return *m_process; }
    XWindow Win() const { return m_window; }
    Rect Client() const;
    // The outer rectangle with the window manager's frame, once the manager has published it.
    std::optional<Rect> Frame() const;
    // The area of the layout, read from the screen in device pixels.
    Picture CaptureInClient(const Rect& r) const;

    // A click in the middle of a control. The pointer stays there: moved away at once, the
    // release can reach the button after the pointer has left it under openbox.
    void Click(const Rect& control) const;
    // Takes the action, then polls the screen until the control's area equals the picture;
    // returns the last difference, empty on success. An area that has settled on another picture
    // fails at once; one that still shows what it showed before the action fails once the program
    // has had ten times as long as its start took, as it may not have got to the action yet.
    std::string AwaitShown(const Rect& control, const Picture& expected,
                           const std::function<void()>& action = {}) const;
    // Requests closing as a window manager does and returns how the program ended.
    std::optional<int> Close();
    // How the program ended, once it has within the time.
    std::optional<int> WaitExit(std::chrono::milliseconds timeout);

private:
    const XServer& m_server;
    const XServer& m_screen;
    int m_scale = 1;
    std::function<Rect()> m_client;
    // A runtime directory of its own keeps parallel runs from sharing (and Qt from warning).
    TempDir m_runtimeDir{"pixarta-runtime"};
    std::unique_ptr<Process> m_process; // ends before its runtime directory goes
    XWindow m_window = 0;
    std::chrono::milliseconds m_started{0}; // from starting the program to its first picture
};

} // namespace e2e
