// The real program where no display can be reached, or where the one it had goes: one line on
// stderr that says what is missing and how to give it, and exit status 1, not Qt's abort. Qt's own
// options on the command line change nothing, as the program takes none.
#include "Pixarta.h"
#include "Process.h"
#include "TempDir.h"
#include "Wait.h"
#include "XServer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace e2e {
namespace {

// An empty runtime directory of the test's own, with a socket that a compositor left behind:
// the file is there but nothing listens.
class NoDisplay : public testing::Test
{
protected:
    void SetUp() override
    {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string stale = m_dir.Path() + "/wayland-stale";
        stale.copy(address.sun_path, sizeof address.sun_path - 1);
        ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        close(fd);
    }

    // The text with $DIR standing for the runtime directory and $X for a display that works.
    std::string InDir(std::string text) const
    {
        for (const auto& [name, value] :
             {std::pair<std::string, std::string>{"$DIR", m_dir.Path()}, {"$X", m_server.Name()}})
            if (const auto at = text.find(name); at != std::string::npos)
                text.replace(at, name.size(), value);
        return text;
    }

    // Starts the program with the display variables cleared and then these set.
    Process Start(std::vector<std::string> setEnv, const std::string& errorFile = "",
                  const std::vector<std::string>& arguments = {}) const
    {
        for (auto& e : setEnv)
            e = InDir(e);
        std::vector<std::string> command = {PIXARTA_BINARY};
        for (const auto& a : arguments)
            command.push_back(InDir(a));
        Process::Options options;
        options.unsetEnv = {"DISPLAY",         "WAYLAND_DISPLAY", "WAYLAND_SOCKET",
                            "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR", "XDG_SESSION_TYPE"};
        options.setEnv = std::move(setEnv);
        options.errorFile = errorFile;
        return Process(command, options);
    }

    std::string ErrorText() const
    {
        std::ostringstream text;
        text << std::ifstream(m_dir.Path() + "/stderr").rdbuf();
        return text.str();
    }

    TempDir m_dir{"pixarta-nodisplay"};
    XServer m_server; // a display that works, for the cases that name one
};

struct Case
{
    const char* name;
    std::vector<std::string> setEnv;
    std::string line;
    std::vector<std::string> arguments = {};
};

TEST_F(NoDisplay, SaysWhatIsMissingInOneLineAndExitsWithStatusOne)
{
    // Nothing serves X display 65000 here; the test's X servers take numbers below 1000.
    const Case cases[] = {
        {"nothing set",
         {},
         "pixarta: no display to open, DISPLAY is not set; start it inside a desktop session or "
         "set DISPLAY"},
        {"X11 asked for, DISPLAY unset",
         {"QT_QPA_PLATFORM=xcb"},
         "pixarta: no display to open, DISPLAY is not set; start it inside a desktop session or "
         "set DISPLAY"},
        {"no X server on DISPLAY",
         {"DISPLAY=:65000"},
         "pixarta: cannot open display \":65000\"; start it inside a desktop session or set "
         "DISPLAY"},
        {"no X server on DISPLAY, WAYLAND_DISPLAY set as well",
         {"DISPLAY=:65000", "WAYLAND_DISPLAY=wayland-stale", "XDG_RUNTIME_DIR=$DIR"},
         "pixarta: cannot open display \":65000\"; start it inside a desktop session or set "
         "DISPLAY"},
        {"Wayland asked for, no compositor",
         {"QT_QPA_PLATFORM=wayland", "XDG_RUNTIME_DIR=$DIR"},
         "pixarta: cannot connect to Wayland display \"$DIR/wayland-0\"; start it inside a "
         "desktop session or set WAYLAND_DISPLAY"},
        {"only WAYLAND_DISPLAY set, a stale socket",
         {"WAYLAND_DISPLAY=wayland-stale", "XDG_RUNTIME_DIR=$DIR"},
         "pixarta: cannot connect to Wayland display \"$DIR/wayland-stale\"; start it inside a "
         "desktop session or set WAYLAND_DISPLAY"},
        {"WAYLAND_DISPLAY as a path, nothing there",
         {"WAYLAND_DISPLAY=$DIR/wayland-none"},
         "pixarta: cannot connect to Wayland display \"$DIR/wayland-none\"; start it inside a "
         "desktop session or set WAYLAND_DISPLAY"},
        {"Wayland without a runtime directory",
         {"WAYLAND_DISPLAY=wayland-1"},
         "pixarta: cannot connect to Wayland display \"wayland-1\", XDG_RUNTIME_DIR is not set; "
         "start it inside a desktop session or set XDG_RUNTIME_DIR and WAYLAND_DISPLAY"},
        {"a list of platforms, none reachable",
         {"QT_QPA_PLATFORM=wayland;xcb", "XDG_RUNTIME_DIR=$DIR"},
         "pixarta: cannot connect to Wayland display \"$DIR/wayland-0\"; start it inside a "
         "desktop session or set WAYLAND_DISPLAY"},
        {"a server that is there, a screen that is not",
         {"DISPLAY=$X.9"},
         "pixarta: cannot open display \"$X.9\", the server has no screen 9; start it inside a "
         "desktop session or set DISPLAY"},
        // A display given only as Qt's option is not one.
        {"Qt's -display, DISPLAY unset",
         {},
         "pixarta: no display to open, DISPLAY is not set; start it inside a desktop session or "
         "set DISPLAY",
         {"-display", "$X"}},
        {"Qt's -platform, DISPLAY unset",
         {},
         "pixarta: no display to open, DISPLAY is not set; start it inside a desktop session or "
         "set DISPLAY",
         {"-platform", "offscreen"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Process program = Start(c.setEnv, m_dir.Path() + "/stderr", c.arguments);
        const auto status = program.WaitExit(std::chrono::seconds(30));
        ASSERT_TRUE(status) << "still running";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << DescribeStatus(status);
        EXPECT_EQ(ErrorText(), InDir(c.line) + "\n");
    }
}

// With a display that works, Qt's own options change nothing: taken, they would send the program
// to a display or platform that is not there (Qt's abort), or move and size its window.
TEST_F(NoDisplay, QtOptionsOnTheCommandLineChangeNothing)
{
    const std::vector<std::vector<std::string>> cases = {
        {"-display", ":65000"},
        {"-platform", "wayland"},
        {"-platform=offscreen"},
        {"-qwindowgeometry", "300x200+10+10"},
        {"--display", ":65000", "-name", "other", "-reverse"},
    };
    for (const auto& arguments : cases) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        Pixarta app(m_server, reference::Portrait(), PIXARTA_BINARY,
                    {.arguments = arguments, .errorFile = m_dir.Path() + "/stderr"});
        EXPECT_EQ(app.Client(), reference::layout::kWindow) << "the window's place and size";
        EXPECT_EQ(DescribeStatus(app.Close()), "exit code 0");
        EXPECT_EQ(ErrorText(), "");
    }
}

// The X server goes while the program runs, as when a session ends or the server crashes.
TEST_F(NoDisplay, LostDisplayEndsWithOneLineAndStatusOne)
{
    XServer server;
    Pixarta app(server, reference::Portrait(), PIXARTA_BINARY,
                {.errorFile = m_dir.Path() + "/stderr"});
    server.Kill();
    const auto status = app.WaitExit(kPatience);
    ASSERT_TRUE(status) << "still running";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << DescribeStatus(status);
    EXPECT_EQ(ErrorText(), "pixarta: lost the connection to display \"" + server.Name() + "\"\n");
}

// Whether the process's main thread is blocked in poll(2): where an event loop with nothing to do
// waits. A program that ends for want of a display does so before Qt is there to wait.
bool WaitsForEvents(pid_t pid)
{
    std::ifstream call("/proc/" + std::to_string(pid) + "/syscall"); // "running" while it runs
    long number = -1;
    if (!(call >> number))
        return false;
#ifdef SYS_poll
    if (number == SYS_poll)
        return true;
#endif
    return number == SYS_ppoll;
}

// The user's platform wins: one that needs no display starts without one, up to its message loop.
TEST_F(NoDisplay, PlatformWithoutDisplayStillStarts)
{
    Process program = Start({"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=$DIR"});
    bool waiting = false;
    WaitUntil([&] { return !program.Running() || (waiting = WaitsForEvents(program.Pid())); },
              kPatience);
    EXPECT_TRUE(waiting) << "never waited for events; program "
                         << DescribeStatus(program.WaitExit({}));
}

} // namespace
} // namespace e2e
