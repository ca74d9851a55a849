#include "XServer.h"

#include "Wait.h"
#include "XReply.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace e2e {

namespace {

// The program's windows come and go under the test's feet; a request on a window that has
// just gone must not end the test process as Xlib's default handler would.
int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

// Either trace is enough: for 100, /tmp/.X100-lock or the socket /tmp/.X11-unix/X100. The
// error_code overload makes a failed look count as absent instead of throwing.
bool DisplayInUse(int n)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    return fs::exists("/tmp/.X" + std::to_string(n) + "-lock", ec) ||
           fs::exists("/tmp/.X11-unix/X" + std::to_string(n), ec);
}

// Waits for Xvfb's own word (via -displayfd) that it listens; EOF means it gave up.
bool AwaitReady(int fd, std::chrono::milliseconds timeout)
{
    pollfd p{fd, POLLIN, 0};
    std::string got;
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        // Short slices let the loop check its deadline; a timeout and an interrupted poll both
        // just go round again.
        if (poll(&p, 1, 50) <= 0)
            continue;
        char buf[32];
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0)
            return false;
        got.append(buf, std::size_t(n));
        // The number may arrive in pieces, and only the newline says it is complete.
        if (got.find('\n') != std::string::npos)
            return true;
    }
    return false;
}

// Counts the zero bits below a colour mask: 0xff0000 gives 16, 0xff00 gives 8, 0xff gives 0. The
// test for a zero mask keeps the loop from running forever.
int MaskShift(unsigned long mask)
{
    int s = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++s;
    }
    return s;
}

} // namespace

XServer::XServer() : XServer(Size{}) {}

XServer::XServer(Size screen)
{
    // Parallel tests each take their own number; starting from the pid spreads them, and a
    // number lost to a race is noticed by Xvfb itself (it exits), so the next one is tried.
    int n = 100 + int(getpid() % 800);
    // The number moves on after every failed attempt, whatever the reason. With pid 12345 the
    // start is 100 + 345 = 445, and the forty attempts reach 484.
    for (int attempt = 0; attempt < 40 && !m_display; ++attempt, ++n) {
        if (DisplayInUse(n))
            continue;
        int fds[2];
        // Close-on-exec keeps other child processes from inheriting the pipe; a stray copy of the
        // write end would hold back the EOF that AwaitReady relies on.
        if (pipe2(fds, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
        // Not ":" + std::to_string(n): GCC 12 at -O3 warns falsely on that (its bug 105651).
        std::string name = ":";
        name += std::to_string(n);
        Process::Options options;
        options.passFd = fds[1];
        options.quiet = true;
        // Xvfb is told to report on descriptor 3, so Process has to present passFd under that
        // number. With -noreset the server keeps its state when its last client disconnects.
        auto xvfb = std::make_unique<Process>(
            std::vector<std::string>{"Xvfb", name, "-displayfd", "3", "-screen", "0",
                                     std::to_string(screen.width) + "x" +
                                         std::to_string(screen.height) + "x24",
                                     "-nolisten", "tcp", "-noreset"},
            options);
        // The parent must drop its own write end before waiting, or an Xvfb that exits would cause
        // no EOF and the wait would last the full ten seconds.
        close(fds[1]);
        const bool ready = AwaitReady(fds[0], std::chrono::seconds(10));
        close(fds[0]);
        if (!ready)
            continue; // the Process ends and reaps the failed server
        m_display = XOpenDisplay(name.c_str());
        // Name and process are kept only together with a connection; otherwise xvfb goes at the
        // end of this round and the loop tries the next number.
        if (m_display) {
            m_name = name;
            m_xvfb = std::move(xvfb);
        }
    }
    if (!m_display)
        throw std::runtime_error("could not start Xvfb on a free display");
    Prepare();
}

// m_xvfb stays empty here, so neither Kill nor the destructor ends the server, only this
// connection.
XServer::XServer(const std::string& display) : m_name(display)
{
    m_display = XOpenDisplay(display.c_str());
    if (!m_display)
        throw std::runtime_error("cannot open display " + display);
    Prepare();
}

void XServer::Prepare() const
{
    // The handler is global to the process and so covers every connection, not just this one.
    XSetErrorHandler(IgnoreXError);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(m_display, &event, &error, &major, &minor))
        throw std::runtime_error(m_name + " offers no XTest");
}

// The body runs before m_xvfb is destroyed, so the connection closes while the server still lives.
// Xlib answers a lost connection by ending the process.
XServer::~XServer()
{
    if (m_display)
        XCloseDisplay(m_display);
}

void XServer::Kill()
{
    if (m_display)
        XCloseDisplay(m_display);
    // Keeps the destructor from closing the connection a second time. Methods that talk to the
    // server must not be called after this.
    m_display = nullptr;
    if (m_xvfb)
        m_xvfb->Stop();
}

int XServer::Width() const
{
    return DisplayWidth(m_display, DefaultScreen(m_display));
}

int XServer::Height() const
{
    return DisplayHeight(m_display, DefaultScreen(m_display));
}

Window XServer::Root() const
{
    return DefaultRootWindow(m_display);
}

unsigned long XServer::Intern(const char* name) const
{
    return XInternAtom(m_display, name, False);
}

Picture XServer::Capture(const Rect& r) const
{
    // Reading from the root window gives what is visible on the screen, overlapping windows
    // included. The rectangle must lie wholly on the screen; otherwise the server refuses and the
    // result is null.
    XImage* image = XGetImage(m_display, Root(), r.x, r.y, unsigned(r.width), unsigned(r.height),
                              AllPlanes, ZPixmap);
    if (!image)
        throw std::runtime_error("XGetImage failed for " + ToString(r));
    const int rs = MaskShift(image->red_mask), gs = MaskShift(image->green_mask),
              bs = MaskShift(image->blue_mask);
    Picture p = Picture::Filled(r.width, r.height, 0);
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            const unsigned long v = XGetPixel(image, x, y);
            // Packs the channels as 0xRRGGBB whatever their order in the pixel: red 0x20, green
            // 0x40 and blue 0x60 become 0x204060. This counts on channels of 8 bits, as depth 24
            // has.
            p.Set(x, y,
                  std::uint32_t(((v & image->red_mask) >> rs) << 16 |
                                ((v & image->green_mask) >> gs) << 8 |
                                ((v & image->blue_mask) >> bs)));
        }
    XDestroyImage(image);
    return p;
}

void XServer::MovePointer(int x, int y) const
{
    // The last argument is a delay in milliseconds; CurrentTime is 0, so the event happens at
    // once.
    XTestFakeMotionEvent(m_display, DefaultScreen(m_display), x, y, CurrentTime);
    XSync(m_display, False);
}

void XServer::Click(int x, int y) const
{
    // Button events carry no position and go to wherever the pointer is, so the move comes first.
    MovePointer(x, y);
    XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
    XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
    XSync(m_display, False);
}

void XServer::PressKey(unsigned long keysym) const
{
    PressKeys({keysym});
}

void XServer::PressKeys(std::initializer_list<unsigned long> keysyms) const
{
    std::vector<KeyCode> codes;
    for (const unsigned long keysym : keysyms) {
        codes.push_back(XKeysymToKeycode(m_display, keysym));
        if (codes.back() == 0)
            throw std::runtime_error("no key code for keysym " + std::to_string(keysym));
    }
    for (const KeyCode code : codes)
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
    for (auto code = codes.rbegin(); code != codes.rend(); ++code)
        XTestFakeKeyEvent(m_display, *code, False, CurrentTime);
    XSync(m_display, False);
}

std::optional<std::string> XServer::StringProperty(Window w, const char* name) const
{
    // Any type is taken because titles come as STRING or UTF8_STRING. The length counts 32-bit
    // units, so a value is cut after 4096 bytes.
    const XProperty p = GetProperty(m_display, w, Intern(name), 1024, AnyPropertyType);
    if (!p.data || p.type == None || p.format != 8)
        return std::nullopt;
    // Built with the count, not up to the first null byte, because WmClass needs the nulls inside
    // the value.
    return std::string(reinterpret_cast<const char*>(p.data.get()), p.count);
}

std::vector<std::string> XServer::WmClass(Window w) const
{
    std::vector<std::string> parts;
    if (const auto value = StringProperty(w, "WM_CLASS")) {
        std::size_t start = 0;
        // The property holds null-terminated strings in a row: "xterm\0XTerm\0" gives "xterm" and
        // "XTerm". A last part without its null is added after the loop.
        for (std::size_t end; (end = value->find('\0', start)) != std::string::npos;
             start = end + 1)
            parts.push_back(value->substr(start, end - start));
        if (start < value->size())
            parts.push_back(value->substr(start));
    }
    return parts;
}

// Walks the whole tree from the root with a stack of its own, since a window manager may have put
// the program's window inside a frame. Windows that vanish during the walk yield neither
// attributes nor children and simply drop out.
std::vector<Window> XServer::ViewableWindowsTitled(const std::string& title) const
{
    std::vector<Window> found;
    std::vector<Window> pending{Root()};
    while (!pending.empty()) {
        const Window w = pending.back();
        pending.pop_back();
        XWindowAttributes a;
        const bool viewable = XGetWindowAttributes(m_display, w, &a) && a.map_state == IsViewable;
        if (viewable && w != Root()) {
            auto name = StringProperty(w, "_NET_WM_NAME");
            if (!name)
                name = StringProperty(w, "WM_NAME");
            // A window without either name never matches, not even an empty title. A match is not
            // searched further, so a child with the same title is not reported as well.
            if (name == title) {
                found.push_back(w);
                continue;
            }
        }
        if (const auto tree = QueryTree(m_display, w))
            pending.insert(pending.end(), tree->children.begin(), tree->children.end());
    }
    return found;
}

Rect XServer::ClientRectOnScreen(Window w) const
{
    XWindowAttributes a;
    if (!XGetWindowAttributes(m_display, w, &a))
        throw std::runtime_error("window has gone");
    int x = 0, y = 0;
    Window child = 0;
    // The attributes give a position relative to the parent, which may be a frame, so the window's
    // own origin is translated to the root instead.
    XTranslateCoordinates(m_display, w, Root(), 0, 0, &x, &y, &child);
    return {x, y, a.width, a.height};
}

// Climbs until the parent is the root. A window without a frame is its own top level.
Rect XServer::TopLevelRect(XWindow w) const
{
    for (;;) {
        const auto tree = QueryTree(m_display, w);
        if (!tree)
            throw std::runtime_error("window has gone");
        if (tree->parent == tree->root)
            break;
        w = tree->parent;
    }
    XWindowAttributes a;
    if (!XGetWindowAttributes(m_display, w, &a))
        throw std::runtime_error("window has gone");
    // The position is that of the border's outer corner, but the size leaves the border out: width
    // 100 with a border of 2 gives 104.
    return {a.x, a.y, a.width + 2 * a.border_width, a.height + 2 * a.border_width};
}

std::optional<std::vector<long>> XServer::FrameExtents(Window w) const
{
    auto extents = GetProperty(m_display, w, Intern("_NET_FRAME_EXTENTS"), 4, XA_CARDINAL).Longs();
    // A missing property, or one of another type, gives an empty list and ends here too.
    if (extents.size() != 4)
        return std::nullopt;
    return extents;
}

bool XServer::HasWindowManager() const
{
    return GetProperty(m_display, Root(), Intern("_NET_SUPPORTING_WM_CHECK"), 1, XA_WINDOW)
               .Longs()
               .size() == 1;
}

bool XServer::ManagerTakesWindows(std::chrono::milliseconds timeout) const
{
    const Window probe = XCreateSimpleWindow(m_display, Root(), 0, 0, 1, 1, 0, 0, 0);
    XMapWindow(m_display, probe);
    const Atom wake = Intern("_PIXARTA_WAKE");
    const bool taken = WaitUntil(
        [&] {
            // openbox publishes its check window before its event loop runs, and a map request
            // read in that time waits unhandled until another event comes: this one.
            XChangeProperty(m_display, Root(), wake, XA_CARDINAL, 32, PropModeReplace, nullptr, 0);
            XSync(m_display, False);
            return GetProperty(m_display, probe, Intern("WM_STATE"), 1, AnyPropertyType).type !=
                   None;
        },
        timeout);
    // Done whether or not the manager answered, so no probe or wake property is left behind for
    // the test.
    XDestroyWindow(m_display, probe);
    XDeleteProperty(m_display, Root(), wake);
    XSync(m_display, False);
    return taken;
}

// The result may be None or PointerRoot, which are no real windows, when no window holds the
// focus.
Window XServer::FocusedWindow() const
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(m_display, &focus, &revert);
    return focus;
}

void XServer::RequestClose(Window w) const
{
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = Intern("WM_PROTOCOLS");
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(Intern("WM_DELETE_WINDOW"));
    e.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the message goes to the client that created the window. That client
    // decides what to do, so the window may still be there on return.
    XSendEvent(m_display, w, False, NoEventMask, &e);
    XSync(m_display, False);
}

void XServer::RequestClientSize(Window w, int width, int height) const
{
    constexpr long kWidthAndHeight = (1L << 10) | (1L << 11);
    constexpr long kFromPager = 2L
                                << 12; // a request on the user's behalf, which the manager honours
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = Intern("_NET_MOVERESIZE_WINDOW");
    e.xclient.format = 32;
    // The two flags mark only width and height as given, so the position fields, left zero, are
    // ignored. The sum is 0x400 + 0x800 + 0x2000 = 0x2c00.
    e.xclient.data.l[0] = kWidthAndHeight | kFromPager;
    e.xclient.data.l[3] = width;
    e.xclient.data.l[4] = height;
    // Sent to the root with the masks a window manager listens on; the event's window field names
    // the client meant. Without a manager nothing happens.
    XSendEvent(m_display, Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XSync(m_display, False);
}

WindowManager::WindowManager(const XServer& server, const std::string& name)
{
    const std::string& home = m_home.Path();
    std::vector<std::string> command;
    if (name == "openbox") {
        // Windows appear where they ask to and take the focus, as on a usual desktop.
        std::ofstream(home + "/rc.xml") << R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <placement><policy>Smart</policy></placement>
  <desktops><number>1</number></desktops>
</openbox_config>
)";
        command = {"openbox", "--sm-disable", "--config-file", home + "/rc.xml"};
    } else if (name == "xfwm4") {
        command = {"dbus-run-session", "--", "xfwm4", "--compositor=off", "--sm-client-disable"};
    } else {
        command = {name};
    }
    Process::Options options;
    options.setEnv = {"DISPLAY=" + server.Name(), "HOME=" + home,
                      "XDG_CONFIG_HOME=" + home,  "XDG_CACHE_HOME=" + home,
                      "XDG_DATA_HOME=" + home,    "NO_AT_BRIDGE=1"};
    options.quiet = true;
    m_process = std::make_unique<Process>(command, options);
    // xfwm4 under its session bus has taken more than 10 s to come up on a loaded core.
    if (!WaitUntil([&] { return server.HasWindowManager() || !m_process->Running(); }, kPatience) ||
        !m_process->Running() || !server.ManagerTakesWindows(kPatience))
        throw std::runtime_error(name + " did not come up");
}

bool Installed(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    // Empty entries are skipped, and an unset PATH finds nothing.
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0)
            return true;
    return false;
}

} // namespace e2e
