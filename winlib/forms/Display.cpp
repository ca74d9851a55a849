#include "winlib/forms/Display.h"

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string Quoted(const std::string& s)
{
    return "\"" + s + "\"";
}

std::string Hint(const std::string& variables)
{
    return "; start it inside a desktop session or set " + variables;
}

// Asks libxcb, which Qt's X11 platform connects with, so that the display name is read and the
// server reached and authenticated as Qt will.
bool X11DisplayOpens()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool opens = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return opens;
}

std::string X11Failure()
{
    const std::string display = Env("DISPLAY");
    if (display.empty())
        return "no display to open, DISPLAY is not set" + Hint("DISPLAY");
    if (!X11DisplayOpens())
        return "cannot open display " + Quoted(display) + Hint("DISPLAY");
    return "";
}

// A Wayland compositor listens on a socket named by WAYLAND_DISPLAY, relative to
// XDG_RUNTIME_DIR unless absolute; a connection that is accepted is one Qt can use.
std::string WaylandFailure()
{
    if (!Env("WAYLAND_SOCKET").empty())
        return ""; // the compositor handed over a connection already made
    std::string display = Env("WAYLAND_DISPLAY");
    if (display.empty())
        display = "wayland-0";
    std::string path = display;
    if (display.front() != '/') {
        const std::string dir = Env("XDG_RUNTIME_DIR");
        if (dir.empty())
            return "cannot connect to Wayland display " + Quoted(display) +
                   ", XDG_RUNTIME_DIR is not set" + Hint("XDG_RUNTIME_DIR and WAYLAND_DISPLAY");
        path = dir + "/" + display;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    bool opens = false;
    if (path.size() < sizeof address.sun_path) {
        std::memcpy(address.sun_path, path.c_str(), path.size());
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        opens = fd >= 0 &&
                connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        if (fd >= 0)
            close(fd);
    }
    return opens ? ""
                 : "cannot connect to Wayland display " + Quoted(path) + Hint("WAYLAND_DISPLAY");
}

std::string Failure(const std::string& platform)
{
    // "name:options", as Qt reads the setting
    const std::string name = platform.substr(0, platform.find(':'));
    if (name == "xcb")
        return X11Failure();
    if (name == "wayland" || name == "wayland-egl")
        return WaylandFailure();
    return "";
}

} // namespace

std::string ChoosePlatform()
{
    if (const std::string user = Env("QT_QPA_PLATFORM"); !user.empty())
        return user;
    if (Env("DISPLAY").empty() && !Env("WAYLAND_DISPLAY").empty())
        return "wayland";
    return "xcb";
}

std::string DisplayOpenFailure(const std::string& platforms)
{
    // Qt takes the first of a list "wayland;xcb" that starts; the failure shown is the first's.
    std::istringstream list(platforms);
    std::string first;
    for (std::string platform; std::getline(list, platform, ';');) {
        const std::string failure = Failure(platform);
        if (failure.empty())
            return "";
        if (first.empty())
            first = failure;
    }
    return first;
}
