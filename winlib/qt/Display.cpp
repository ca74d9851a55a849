#include "winlib/qt/Display.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace winlib {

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

// Whether an X server answers and has the screen asked for takes a connection of its own, which
// Qt makes anyway as it starts; for X11 alone that is asked only once Qt has failed (Again).
enum class TReach
{
    Assume,
    Connect,
    Again,
};

// libxcb writes a server's reason for refusing a client on stderr, which Qt's attempt has
// written already.
xcb_connection_t* ConnectQuietly(int* screen)
{
    const int saved = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const bool quiet = saved >= 0 && null >= 0 && dup2(null, STDERR_FILENO) >= 0;
    xcb_connection_t* connection = xcb_connect(nullptr, screen);
    if (quiet)
        dup2(saved, STDERR_FILENO);
    for (const int fd : {saved, null})
        if (fd >= 0)
            close(fd);
    return connection;
}

// Asks libxcb, which Qt's X11 platform connects with, so that the display name is read and the
// server reached and authenticated as Qt will, and the screen it names looked for as Qt does.
std::string X11Failure(TReach reach)
{
    const std::string display = Env("DISPLAY");
    if (display.empty())
        return "no display to open, DISPLAY is not set" + Hint("DISPLAY");
    if (reach == TReach::Assume)
        return "";
    int screen = 0;
    xcb_connection_t* connection =
        reach == TReach::Again ? ConnectQuietly(&screen) : xcb_connect(nullptr, &screen);
    const int error = xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    if (error == XCB_CONN_CLOSED_INVALID_SCREEN) {
        char* host = nullptr;
        int number = 0;
        xcb_parse_display(nullptr, &host, &number, &screen);
        std::free(host);
        return "cannot open display " + Quoted(display) + ", the server has no screen " +
               std::to_string(screen) + Hint("DISPLAY");
    }
    if (error != 0)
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

std::string Failure(const std::string& platform, TReach reach)
{
    // "name:options", as Qt reads the setting
    const std::string name = platform.substr(0, platform.find(':'));
    if (name == "xcb")
        return X11Failure(reach);
    if (name == "wayland" || name == "wayland-egl")
        return WaylandFailure();
    return "";
}

// Qt takes the first of a list "wayland;xcb" that starts; the failure shown is the first's.
std::string FirstFailure(const std::string& platforms, TReach reach)
{
    // Split by hand: a string stream would set up the C++ locales, a third of a megabyte of
    // memory at start.
    std::string first;
    for (std::size_t begin = 0; begin < platforms.size();) {
        const std::size_t end = std::min(platforms.find(';', begin), platforms.size());
        const std::string failure = Failure(platforms.substr(begin, end - begin), reach);
        if (failure.empty())
            return "";
        if (first.empty())
            first = failure;
        begin = end + 1;
    }
    return first;
}

// A message of Qt's, copied: a platform plugin that failed may be unloaded with its strings.
struct THeldMessage
{
    QtMsgType Type;
    std::string File;
    int Line;
    std::string Function;
    std::string Category;
    QString Text;
};

std::string Copy(const char* s)
{
    return s ? s : "";
}

void PassOn(QtMessageHandler handler, const THeldMessage& m)
{
    const QMessageLogContext context(m.File.c_str(), m.Line, m.Function.c_str(),
                                     m.Category.c_str());
    handler(m.Type, context, m.Text);
}

std::mutex s_startLock; // Qt's threads may log while it starts
bool s_starting = false;
std::vector<THeldMessage> s_held;
std::string s_program;
std::string s_platforms;
QtMessageHandler s_beforeStart = nullptr;

// Qt aborts when none of its platforms starts, after warnings of its own and a hint to reinstall.
// Its messages are held until it has started; should it abort, the program says why in one line,
// as it says what it finds before Qt starts, and ends as Qt ends on a lost display.
void WhileStarting(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    std::unique_lock lock(s_startLock);
    if (!s_starting) {
        lock.unlock();
        s_beforeStart(type, context, text);
        return;
    }
    if (type != QtFatalMsg) {
        s_held.push_back({type, Copy(context.file), context.line, Copy(context.function),
                          Copy(context.category), text});
        return;
    }
    if (const std::string failure = FirstFailure(s_platforms, TReach::Again); !failure.empty()) {
        std::fputs((s_program + ": " + failure + "\n").c_str(), stderr);
        std::_Exit(1); // Qt is half made: nothing of it may run at exit
    }
    // Not for want of a display: Qt says what it has to say, and aborts.
    for (const THeldMessage& m : s_held)
        PassOn(s_beforeStart, m);
    s_held.clear();
    s_starting = false;
    lock.unlock();
    s_beforeStart(type, context, text);
}

xcb_connection_t* s_x11 = nullptr;
std::string s_lostLine;
QtMessageHandler s_qtMessages = nullptr;

// Qt tells of a lost X11 connection in words of its own, then ends the process with status 1.
void OnQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (s_x11 && xcb_connection_has_error(s_x11)) {
        static std::atomic_flag said;
        if (!said.test_and_set())
            std::fputs(s_lostLine.c_str(), stderr);
        return;
    }
    s_qtMessages(type, context, text);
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
    // Of a list, Qt would try the others when X11 fails, and some say why on stderr themselves.
    return FirstFailure(platforms, platforms.find(';') == std::string::npos ? TReach::Assume
                                                                            : TReach::Connect);
}

void SayWhenDisplayCannotOpen(const char* program, const std::string& platforms)
{
    const std::scoped_lock lock(s_startLock);
    s_program = program;
    s_platforms = platforms;
    s_starting = true;
    s_beforeStart = qInstallMessageHandler(WhileStarting);
}

void DisplayOpened()
{
    const std::scoped_lock lock(s_startLock);
    qInstallMessageHandler(s_beforeStart);
    // In order, before any that come later.
    for (const THeldMessage& m : s_held)
        PassOn(s_beforeStart, m);
    s_held.clear();
    s_starting = false;
}

void SayWhenDisplayIsLost(const char* program)
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection() || s_x11)
        return;
    s_x11 = x11->connection();
    s_lostLine =
        std::string(program) + ": lost the connection to display " + Quoted(Env("DISPLAY")) + "\n";
    s_qtMessages = qInstallMessageHandler(OnQtMessage);
    // Forgotten before Qt frees the connection: the application's children go first.
    QObject::connect(new QObject(qGuiApp), &QObject::destroyed, [] { s_x11 = nullptr; });
}

} // namespace winlib
