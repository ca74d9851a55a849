// The real program where no display can be reached: one line on stderr that says what is missing
// and how to give it, and exit status 1, not Qt's abort.
#include "Process.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/socket.h>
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

    // The text with $DIR standing for the runtime directory.
    std::string InDir(std::string text) const
    {
        if (const auto at = text.find("$DIR"); at != std::string::npos)
            text.replace(at, 4, m_dir.Path());
        return text;
    }

    // Starts the program with the display variables cleared and then these set.
    Process Start(std::vector<std::string> setEnv, const std::string& errorFile = "") const
    {
        for (auto& e : setEnv)
            e = InDir(e);
        Process::Options options;
        options.unsetEnv = {"DISPLAY",         "WAYLAND_DISPLAY", "WAYLAND_SOCKET",
                            "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR", "XDG_SESSION_TYPE"};
        options.setEnv = std::move(setEnv);
        options.errorFile = errorFile;
        return Process({PIXARTA_BINARY}, options);
    }

    TempDir m_dir{"pixarta-nodisplay"};
};

struct Case
{
    const char* name;
    std::vector<std::string> setEnv;
    std::string line;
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string errors = m_dir.Path() + "/stderr";
        Process program = Start(c.setEnv, errors);
        const auto status = program.WaitExit(std::chrono::seconds(30));
        ASSERT_TRUE(status) << "still running";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << DescribeStatus(status);
        std::ostringstream text;
        text << std::ifstream(errors).rdbuf();
        EXPECT_EQ(text.str(), InDir(c.line) + "\n");
    }
}

// The user's platform wins: one that needs no display starts without one.
TEST_F(NoDisplay, PlatformWithoutDisplayStillStarts)
{
    Process program = Start({"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=$DIR"});
    EXPECT_FALSE(program.WaitExit(std::chrono::seconds(2))) << DescribeStatus(program.WaitExit({}));
}

} // namespace
} // namespace e2e
