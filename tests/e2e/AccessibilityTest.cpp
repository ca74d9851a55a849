// The real program as assistive technology meets it: on a session bus and an accessibility bus
// with its registry of the test's own (at-spi2-core's bus launcher), the test is the screen
// reader's side of AT-SPI. It reads the controls' roles and names, presses a button through its
// action, and counts the change events of the result panel; the keyboard goes through XTest.
#include "Pixarta.h"
#include "Process.h"
#include "TempDir.h"
#include "Wait.h"
#include "XServer.h"
#include "tests/reference/PictureAssert.h"
#include "tests/reference/Rules.h"

#include <X11/keysym.h>
#include <atspi/atspi.h>
#include <dbus/dbus.h>
#include <gtest/gtest.h>

#include <QtGlobal>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace e2e {
namespace {

using namespace layout;
using namespace reference;

constexpr const char* kBusLauncher = "/usr/libexec/at-spi-bus-launcher";
constexpr const char* kRegistry = "/usr/libexec/at-spi2-registryd";
// What the result panel sends when it shows a new picture (Qt passes no visible-data-changed on).
constexpr const char* kChangeEvent = "object:property-change:accessible-description";

// What a test needs that the machine may lack, or empty.
std::string Missing()
{
    if (!Installed("dbus-daemon"))
        return "dbus-daemon (package dbus-daemon)";
    for (const char* program : {kBusLauncher, kRegistry})
        if (access(program, X_OK) != 0)
            return std::string(program) + " (package at-spi2-core)";
    return {};
}

struct GUnref
{
    void operator()(void* object) const { g_object_unref(object); }
};
template <class T>
using GRef = std::unique_ptr<T, GUnref>;

std::string Take(gchar* text)
{
    std::string s = text ? text : "";
    g_free(text);
    return s;
}

// Throws the library's message when a call has set one, which fails the test.
void Check(GError* error, const std::string& what)
{
    if (!error)
        return;
    const std::string message = what + ": " + error->message;
    g_error_free(error);
    throw std::runtime_error(message);
}

// Lets the client library deliver what has come in: events and its own bookkeeping.
void Pump()
{
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

// A session bus of the test's own, with at-spi2-core's bus launcher on it; the launcher starts
// the accessibility bus, whose daemon starts the registry when the first client asks for it.
// The test's process is the client, so the buses are set up once for all its tests.
class AccessibilityBuses
{
public:
    static AccessibilityBuses& Get()
    {
        static AccessibilityBuses buses;
        return buses;
    }

    const std::string& SessionAddress() const { return m_address; }

    AccessibilityBuses(const AccessibilityBuses&) = delete;
    AccessibilityBuses& operator=(const AccessibilityBuses&) = delete;

private:
    AccessibilityBuses()
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe2 failed");
        Process::Options options;
        options.passFd = fds[1];
        options.quiet = true;
        m_session = std::make_unique<Process>(
            std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--print-address=3"},
            options);
        close(fds[1]);
        m_address = ReadLine(fds[0]);
        close(fds[0]);
        if (m_address.empty())
            throw std::runtime_error("dbus-daemon printed no address");

        // The client library finds the accessibility bus through the session bus, not through a
        // display or an address of the machine's own session.
        setenv("DBUS_SESSION_BUS_ADDRESS", m_address.c_str(), 1);
        for (const char* name : {"AT_SPI_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY"})
            unsetenv(name);
        // The launcher puts the accessibility bus's socket in the runtime directory, which must
        // be the test's own, as tests run side by side.
        Process::Options launcher;
        launcher.setEnv = {"XDG_RUNTIME_DIR=" + m_runtimeDir.Path()};
        launcher.quiet = true;
        m_launcher = std::make_unique<Process>(
            std::vector<std::string>{kBusLauncher, "--launch-immediately"}, launcher);
        AwaitBusName("org.a11y.Bus");
        if (atspi_init() > 1)
            throw std::runtime_error("atspi_init failed");
    }

    static std::string ReadLine(int fd)
    {
        std::string line;
        pollfd p{fd, POLLIN, 0};
        const auto timeout = static_cast<int>(std::chrono::milliseconds(kPatience).count());
        while (line.find('\n') == std::string::npos && poll(&p, 1, timeout) == 1) {
            char buffer[256];
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            line.append(buffer, static_cast<std::size_t>(n));
        }
        return line.substr(0, line.find('\n'));
    }

    void AwaitBusName(const char* name) const
    {
        DBusError error;
        dbus_error_init(&error);
        DBusConnection* bus = dbus_connection_open_private(m_address.c_str(), &error);
        if (!bus || !dbus_bus_register(bus, &error)) {
            const std::string message = error.message ? error.message : "no connection";
            dbus_error_free(&error);
            if (bus) {
                dbus_connection_close(bus);
                dbus_connection_unref(bus);
            }
            throw std::runtime_error("session bus: " + message);
        }
        const bool owned = WaitUntil(
            [&] { return m_launcher->Running() && dbus_bus_name_has_owner(bus, name, nullptr); },
            kPatience);
        dbus_connection_close(bus);
        dbus_connection_unref(bus);
        if (!owned)
            throw std::runtime_error(std::string(name) + " never appeared on the session bus");
    }

    TempDir m_runtimeDir{"pixarta-atspi"}; // goes after the buses that use it
    std::unique_ptr<Process> m_session;
    std::unique_ptr<Process> m_launcher; // ends before the session bus it is on
    std::string m_address;
};

// One control as assistive technology sees it.
struct Seen
{
    AtspiRole role = ATSPI_ROLE_INVALID; // by number: its name changes between at-spi versions
    std::string name;
    Rect extents; // on the screen
};

// Counts the result panel's change events while it lives.
class ChangeEvents
{
public:
    ChangeEvents() : m_listener(atspi_event_listener_new(&ChangeEvents::Received, this, nullptr))
    {
        GError* error = nullptr;
        atspi_event_listener_register(m_listener.get(), kChangeEvent, &error);
        Check(error, std::string("listening to ") + kChangeEvent);
    }
    ~ChangeEvents() { atspi_event_listener_deregister(m_listener.get(), kChangeEvent, nullptr); }
    ChangeEvents(const ChangeEvents&) = delete;
    ChangeEvents& operator=(const ChangeEvents&) = delete;

    void Watch(AtspiAccessible* panel) { m_panel = panel; }
    int FromPanel() const { return m_fromPanel; }
    int FromOthers() const { return m_fromOthers; }

private:
    static void Received(AtspiEvent* event, void* self)
    {
        auto& events = *static_cast<ChangeEvents*>(self);
        ++(event->source == events.m_panel ? events.m_fromPanel : events.m_fromOthers);
        g_boxed_free(ATSPI_TYPE_EVENT, event);
    }

    GRef<AtspiEventListener> m_listener;
    AtspiAccessible* m_panel = nullptr;
    int m_fromPanel = 0;
    int m_fromOthers = 0;
};

// The program started on the test's buses, and its main window found through the registry.
class Accessible
{
public:
    Accessible(const XServer& x)
        : m_app(
              x, Portrait(), PIXARTA_BINARY,
              {.setEnv = {"DBUS_SESSION_BUS_ADDRESS=" + AccessibilityBuses::Get().SessionAddress(),
                          "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"}})
    {
        const pid_t pid = m_app.Proc().Pid();
        GRef<AtspiAccessible> desktop(atspi_get_desktop(0));
        WaitUntil(
            [&] {
                Pump();
                for (int i = 0; i < atspi_accessible_get_child_count(desktop.get(), nullptr); ++i) {
                    GRef<AtspiAccessible> app(
                        atspi_accessible_get_child_at_index(desktop.get(), i, nullptr));
                    if (app && atspi_accessible_get_process_id(app.get(), nullptr) == guint(pid) &&
                        atspi_accessible_get_child_count(app.get(), nullptr) > 0)
                        m_window.reset(atspi_accessible_get_child_at_index(app.get(), 0, nullptr));
                }
                return m_window != nullptr;
            },
            kPatience);
        if (!m_window)
            throw std::runtime_error("the program never appeared in the accessibility registry");
    }

    Pixarta& App() { return m_app; }
    AtspiAccessible* Window() const { return m_window.get(); }

    std::vector<GRef<AtspiAccessible>> Controls() const
    {
        std::vector<GRef<AtspiAccessible>> controls;
        GError* error = nullptr;
        const int n = atspi_accessible_get_child_count(Window(), &error);
        Check(error, "child count of the window");
        for (int i = 0; i < n; ++i) {
            controls.emplace_back(atspi_accessible_get_child_at_index(Window(), i, &error));
            Check(error, "child of the window");
        }
        return controls;
    }

    // The control whose name this is; throws if there is none.
    GRef<AtspiAccessible> Named(const std::string& name) const
    {
        for (auto& control : Controls())
            if (Describe(control.get()).name == name)
                return std::move(control);
        throw std::runtime_error("no control named " + name);
    }

    static Seen Describe(AtspiAccessible* control)
    {
        GError* error = nullptr;
        Seen seen;
        seen.role = atspi_accessible_get_role(control, &error);
        Check(error, "role");
        seen.name = Take(atspi_accessible_get_name(control, &error));
        Check(error, "name");
        seen.extents = Extents(control);
        return seen;
    }

    // Asked of the program every time, never cached: its answer comes after every event the
    // program sent before it, so once it is here, so are they.
    static Rect Extents(AtspiAccessible* control)
    {
        GError* error = nullptr;
        GRef<AtspiComponent> component(atspi_accessible_get_component_iface(control));
        if (!component)
            throw std::runtime_error("a control without the Component interface");
        AtspiRect* r =
            atspi_component_get_extents(component.get(), ATSPI_COORD_TYPE_SCREEN, &error);
        Check(error, "extents");
        const Rect extents{r->x, r->y, r->width, r->height};
        g_free(r);
        return extents;
    }

    static void Press(AtspiAccessible* control)
    {
        GRef<AtspiAction> action(atspi_accessible_get_action_iface(control));
        if (!action)
            throw std::runtime_error("a button without the Action interface");
        GError* error = nullptr;
        const int n = atspi_action_get_n_actions(action.get(), &error);
        Check(error, "actions");
        for (int i = 0; i < n; ++i)
            if (Take(atspi_action_get_action_name(action.get(), i, nullptr)) == "Press") {
                atspi_action_do_action(action.get(), i, &error);
                Check(error, "Press");
                return;
            }
        throw std::runtime_error("a button without the action Press");
    }

private:
    Pixarta m_app;
    GRef<AtspiAccessible> m_window;
};

Rect OnScreen(const Pixarta& app, const Rect& r)
{
    const Rect client = app.Client();
    return {client.x + r.x, client.y + r.y, r.width, r.height};
}

// Waits until the change events of the panel number n, then until the program has answered a
// call made after that, and returns the count then: more than n would show in it.
int AwaitChanges(ChangeEvents& events, AtspiAccessible* panel, int n)
{
    WaitUntil(
        [&] {
            Pump();
            return events.FromPanel() >= n;
        },
        kPatience);
    Accessible::Extents(panel);
    Pump();
    return events.FromPanel();
}

class AtSpi : public testing::Test
{
protected:
    void SetUp() override
    {
        if (const std::string missing = Missing(); !missing.empty())
            GTEST_SKIP() << missing << " is not installed (scripts/setup installs it)";
        AccessibilityBuses::Get();
    }

    XServer m_x;
};

TEST_F(AtSpi, WindowIsAFrameButtonsAndPanelsHaveTheirRolesNamesAndPlaces)
{
    ChangeEvents events;
    Accessible a(m_x);
    EXPECT_EQ(Take(atspi_accessible_get_name(a.Window(), nullptr)), kTitle);
    EXPECT_EQ(atspi_accessible_get_role(a.Window(), nullptr), ATSPI_ROLE_FRAME);

    struct Expected
    {
        AtspiRole role;
        const char* name;
        Rect bounds;
    };
    const Expected expected[] = {
        {ATSPI_ROLE_IMAGE, "Portrait", kImage1},
        {ATSPI_ROLE_IMAGE, "Result", kImage2},
        {ATSPI_ROLE_PUSH_BUTTON, "Zmenši", kZmensi},
        {ATSPI_ROLE_PUSH_BUTTON, "Filter", kFilter},
    };
    const auto controls = a.Controls();
    ASSERT_EQ(controls.size(), std::size(expected));
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const Seen seen = Accessible::Describe(controls[i].get());
        EXPECT_EQ(seen.role, expected[i].role) << "control " << i;
        EXPECT_EQ(seen.name, expected[i].name) << "control " << i;
        EXPECT_EQ(ToString(seen.extents), ToString(OnScreen(a.App(), expected[i].bounds)))
            << expected[i].name;
    }
    EXPECT_EQ(DescribeStatus(a.App().Close()), "exit code 0");
}

TEST_F(AtSpi, FilterPressedThroughItsActionFillsTheResultPanelAndTellsItOnce)
{
    ChangeEvents events;
    Accessible a(m_x);
    const auto panel = a.Named("Result");
    events.Watch(panel.get());
    const auto filter = a.Named("Filter");

    EXPECT_EQ(AwaitChanges(events, panel.get(), 0), 0) << "a change told before any command";
    RandomDraws draws;
    const Picture first = FilteredResultPanel(draws);
    EXPECT_TRUE(
        NoDifference(a.App().AwaitShown(kImage2, first, [&] { Accessible::Press(filter.get()); })));
    EXPECT_EQ(AwaitChanges(events, panel.get(), 1), 1) << "change events of the result panel";

    const Picture second = FilteredResultPanel(draws);
    EXPECT_TRUE(NoDifference(
        a.App().AwaitShown(kImage2, second, [&] { Accessible::Press(filter.get()); })));
    EXPECT_EQ(AwaitChanges(events, panel.get(), 2), 2) << "change events of the result panel";
    EXPECT_EQ(events.FromOthers(), 0) << "the portrait and the buttons do not change";
    EXPECT_EQ(DescribeStatus(a.App().Close()), "exit code 0");
}

TEST_F(AtSpi, EnterKeypadEnterAndSpacePressTheFocusedButton)
{
    if (!Installed("openbox"))
        GTEST_SKIP() << "openbox is not installed (scripts/setup installs it)";
    WindowManager wm(m_x); // gives the window the keyboard focus
    ChangeEvents events;
    Accessible a(m_x);
    const auto panel = a.Named("Result");
    events.Watch(panel.get());
    ASSERT_TRUE(
        WaitUntil([&] { return m_x.FocusedWindow() == a.App().Win(); }, std::chrono::seconds(10)))
        << "the window never got the keyboard focus";

    struct Step
    {
        std::vector<unsigned long> keys; // KeySyms
        bool filter;                     // else "Zmenši"
        const char* what;
    };
    // Focus starts on "Zmenši" and Tab moves it between the two buttons; the commands alternate,
    // so that each step changes the panel.
    const Step steps[] = {
        {{XK_Return}, false, "Enter on Zmenši"},
        {{XK_Tab, XK_KP_Enter}, true, "keypad Enter on Filter"},
        {{XK_Tab, XK_KP_Enter}, false, "keypad Enter on Zmenši"},
        {{XK_Tab, XK_space}, true, "Space on Filter"},
        {{XK_Tab, XK_space}, false, "Space on Zmenši"},
        {{XK_Tab, XK_Return}, true, "Enter on Filter"},
    };
    RandomDraws draws;
    int n = 0;
    for (const Step& step : steps) {
        const Picture expected = step.filter ? FilteredResultPanel(draws) : ShrunkResultPanel();
        // The steps build on each other: after a wrong one the rest would say nothing.
        ASSERT_TRUE(NoDifference(a.App().AwaitShown(kImage2, expected, [&] {
            for (const unsigned long key : step.keys)
                m_x.PressKey(key);
        }))) << step.what;
        EXPECT_EQ(AwaitChanges(events, panel.get(), ++n), n) << "after " << step.what;
    }
    EXPECT_EQ(DescribeStatus(a.App().Close()), "exit code 0");
}

// What Orca speaks, from its debug log. Orca writes the log through a buffer that goes to a file
// only every few kilobytes, and what is still in it is lost when Orca is killed; to a terminal it
// goes line by line. So the log goes to a pseudo-terminal, which a thread of the test reads as
// Orca writes.
class SpokenLog
{
public:
    SpokenLog()
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
            throw std::runtime_error("no pseudo-terminal for Orca's log");
        m_terminal = ptsname(m_master);
        // Held open by the test, so that the terminal stays while Orca comes and goes; raw, so
        // that lines arrive as written.
        m_slave = open(m_terminal.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios t{};
        if (m_slave < 0 || tcgetattr(m_slave, &t) != 0)
            throw std::runtime_error("cannot open " + m_terminal);
        cfmakeraw(&t);
        tcsetattr(m_slave, TCSANOW, &t);
        if (pipe2(m_wake, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe2 failed");
        m_reader = std::thread([this] { Read(); });
    }

    ~SpokenLog()
    {
        close(m_wake[1]);
        m_reader.join();
        for (const int fd : {m_wake[0], m_slave, m_master})
            close(fd);
    }

    SpokenLog(const SpokenLog&) = delete;
    SpokenLog& operator=(const SpokenLog&) = delete;

    const std::string& Terminal() const { return m_terminal; }

    // The whole log, for a look after a failure: written to a file of its own, whose name it
    // returns.
    std::string Save() const
    {
        std::string path = "/tmp/pixarta-orca-XXXXXX.log";
        const int fd = mkstemps(path.data(), 4);
        if (fd < 0)
            return "(not saved)";
        const std::lock_guard lock(m_mutex);
        for (const std::string& line : m_lines) {
            const std::string text = line + "\n";
            if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
                break;
        }
        close(fd);
        return path;
    }

    // What was spoken, one utterance a line, for a failure's message.
    std::string Transcript() const
    {
        std::string text = "\nOrca said:";
        for (const std::string& s : Spoken())
            text += "\n  '" + s + "'";
        return text;
    }

    // Everything spoken so far, in order.
    std::vector<std::string> Spoken() const
    {
        const std::lock_guard lock(m_mutex);
        return m_spoken;
    }

    // Waits until Orca has spoken `text` at or after the utterance `from`; returns its index, or
    // nothing once the patience is over.
    std::optional<std::size_t> Await(const std::string& text, std::size_t from) const
    {
        std::unique_lock lock(m_mutex);
        std::optional<std::size_t> found;
        m_grown.wait_for(lock, kPatience, [&] {
            for (std::size_t i = from; i < m_spoken.size() && !found; ++i)
                if (m_spoken[i] == text)
                    found = i;
            return found.has_value();
        });
        return found;
    }

    // Orca's major version, from the line of its log that names it ("ORCA: Launching version
    // 43.1", "Orca version 48.1, AT-SPI2 version: 2.56.2"), or 0 if none does in time.
    int OrcaVersion() const
    {
        std::unique_lock lock(m_mutex);
        int major = 0;
        m_grown.wait_for(lock, kPatience, [&] {
            for (const std::string& line : m_lines)
                if ((major = MajorVersionIn(line)) > 0)
                    return true;
            return false;
        });
        return major;
    }

private:
    // N of the first "version N." or "Version N." in the line, 0 if there is none. (GCC 12 finds
    // std::regex's own code maybe uninitialised in the sanitizer build.)
    static int MajorVersionIn(const std::string& line)
    {
        for (std::size_t at = line.find("ersion "); at != std::string::npos;
             at = line.find("ersion ", at + 1)) {
            const std::size_t digits = at + 7;
            std::size_t end = digits;
            while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end])))
                ++end;
            if (at > 0 && (line[at - 1] == 'v' || line[at - 1] == 'V') && end > digits &&
                end < line.size() && line[end] == '.')
                return std::stoi(line.substr(digits, end - digits));
        }
        return 0;
    }

    void Read()
    {
        std::string partial;
        for (;;) {
            pollfd fds[] = {{m_master, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
            if (poll(fds, 2, -1) < 0 || fds[1].revents)
                return;
            char buffer[4096];
            const ssize_t n = read(m_master, buffer, sizeof buffer);
            if (n <= 0)
                return;
            partial.append(buffer, static_cast<std::size_t>(n));
            for (std::size_t end; (end = partial.find('\n')) != std::string::npos;) {
                Take(partial.substr(0, end));
                partial.erase(0, end + 1);
            }
        }
    }

    // "12:00:00.000000 - SPEECH OUTPUT: 'Filter push button.'{'established': False}": the text
    // between the first quote and the last one before the voice.
    void Take(const std::string& line)
    {
        const std::lock_guard lock(m_mutex);
        m_lines.push_back(line);
        m_grown.notify_all();
        const std::string mark = "SPEECH OUTPUT: '";
        const std::size_t start = line.find(mark);
        const std::size_t voice = line.rfind('{');
        if (start == std::string::npos || voice == std::string::npos)
            return;
        const std::size_t end = line.rfind('\'', voice);
        if (end == std::string::npos || end < start + mark.size())
            return;
        m_spoken.push_back(line.substr(start + mark.size(), end - start - mark.size()));
    }

    int m_master = -1;
    int m_slave = -1;
    int m_wake[2] = {-1, -1};
    std::string m_terminal;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_grown;
    std::vector<std::string> m_lines;
    std::vector<std::string> m_spoken;
    std::thread m_reader; // last: it reads the members above
};

// Orca on the test's buses and display, with its settings, home and runtime folder under a
// temporary folder. It starts no speech server (its log has every utterance all the same) and keeps
// its settings in memory. Orca will not start while another Orca of the same user runs, which it
// asks pgrep; as tests and other users' Orca run side by side, its pgrep finds none.
class Orca
{
public:
    Orca(const XServer& x, const SpokenLog& log)
    {
        const std::string bin = m_home.Path() + "/bin";
        std::filesystem::create_directory(bin);
        std::ofstream(bin + "/pgrep") << "#!/bin/sh\nexit 1\n"; // pgrep's "none found"
        std::filesystem::permissions(bin + "/pgrep", std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        Process::Options options;
        options.setEnv = {"PATH=" + bin + ":" + (path ? path : "/usr/bin:/bin"),
                          "DISPLAY=" + x.Name(),
                          "DBUS_SESSION_BUS_ADDRESS=" + AccessibilityBuses::Get().SessionAddress(),
                          "HOME=" + m_home.Path(),
                          "XDG_CONFIG_HOME=" + m_home.Path() + "/config",
                          "XDG_DATA_HOME=" + m_home.Path() + "/data",
                          "XDG_CACHE_HOME=" + m_home.Path() + "/cache",
                          "XDG_RUNTIME_DIR=" + m_home.Path(),
                          "GSETTINGS_BACKEND=memory",
                          "SPEECHD_CMD=/bin/false"};
        options.quiet = true;
        m_process = std::make_unique<Process>(
            std::vector<std::string>{"orca", "-u", m_home.Path() + "/prefs",
                                     "--debug-file=" + log.Terminal()},
            options);
    }

    // Orca ignores SIGTERM. What it started goes with it, in its process group.
    ~Orca() { m_process->Kill(); }

    Orca(const Orca&) = delete;
    Orca& operator=(const Orca&) = delete;

private:
    TempDir m_home{"pixarta-orca"};
    std::unique_ptr<Process> m_process; // ends before its home goes
};

// What Orca makes of the result panel's announcement: Qt 6.8 announces it, and Orca speaks the
// text; before 6.8 the panel shows a notification named with it, which Orca speaks with its role.
std::string SpokenAnnouncement()
{
    const std::string text = "Result changed"; // the panel's hint, and what happened to it
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    return text;
#else
    return "notification " + text + ".";
#endif
}

class ScreenReader : public AtSpi
{
protected:
    void SetUp() override
    {
        AtSpi::SetUp();
        if (IsSkipped())
            return;
        for (const char* program : {"orca", "openbox"})
            if (!Installed(program))
                GTEST_SKIP() << program << " is not installed (package " << program
                             << ", which scripts/setup installs)";
    }
};

// How Orca says a window and a button after their names: Orca 43 (Debian 12) ends each with a full
// stop and says "push button", Orca 48 (Debian 13) ends a window without one and says "button".
struct OrcaWords
{
    std::string frame;
    std::string button;
};

OrcaWords WordsOf(int orcaVersion)
{
    if (orcaVersion < 48)
        return {" frame.", " push button."};
    return {" frame", " button."};
}

TEST_F(ScreenReader, OrcaSpeaksTheTitleTheFocusedButtonAndEachCommandsResult)
{
    WindowManager wm(m_x); // gives the window the keyboard focus
    SpokenLog log;
    struct SaveOnFailure
    {
        const SpokenLog& log;
        ~SaveOnFailure()
        {
            if (HasFailure())
                std::cerr << "Orca's log: " << log.Save() << "\n";
        }
    } save{log};
    // Orca starts once the window is up and active, and finds it itself, as it finds the window
    // that is active when a user turns it on. Started after Orca on a busy machine, the program
    // was once heard of and then never again: Orca got none of its first window and focus events.
    Accessible a(m_x);
    Pixarta& app = a.App();
    ASSERT_TRUE(WaitUntil(
        [&] {
            Pump();
            GRef<AtspiStateSet> states(atspi_accessible_get_state_set(a.Window()));
            return m_x.FocusedWindow() == app.Win() &&
                   atspi_state_set_contains(states.get(), ATSPI_STATE_ACTIVE);
        },
        kPatience))
        << "the window never became active";
    Orca orca(m_x, log);
    ASSERT_TRUE(log.Await("Screen reader on.", 0)) << "Orca never started" << log.Transcript();
    const OrcaWords words = WordsOf(log.OrcaVersion());
    const auto button = [&](const char* name) { return name + words.button; };

    // The active window is said by its name and role, then the focused control.
    const auto focused = log.Await(button("Zmenši"), 0);
    ASSERT_TRUE(focused) << "Orca never said the focused button" << log.Transcript();
    std::vector<std::string> atStart = log.Spoken();
    atStart.resize(*focused);
    EXPECT_TRUE(std::find(atStart.begin(), atStart.end(), kTitle + words.frame) != atStart.end())
        << "Orca did not say the window's title and role" << log.Transcript();

    // Orca's "speak the title bar", Insert and keypad Enter in its desktop layout, finds the
    // title on the frame. It comes first: Orca takes keypad Enter soon after Return for a second
    // press, which speaks the status bar.
    m_x.PressKeys({XK_Insert, XK_KP_Enter});
    EXPECT_TRUE(log.Await(std::string(kTitle), *focused))
        << "the title bar command said no title" << log.Transcript();

    const std::string announcement = SpokenAnnouncement();
    struct Step
    {
        const char* what;
        std::function<void()> action;
        std::string focused; // the button Orca says first, or none
        bool command;
    };
    const Step steps[] = {
        {"Tab", [&] { m_x.PressKey(XK_Tab); }, button("Filter"), false},
        {"Space on Filter", [&] { m_x.PressKey(XK_space); }, {}, true},
        {"Tab", [&] { m_x.PressKey(XK_Tab); }, button("Zmenši"), false},
        {"Return on Zmenši", [&] { m_x.PressKey(XK_Return); }, {}, true},
        {"a click on Filter", [&] { app.Click(layout::kFilter); }, button("Filter"), true},
        // What the program told before this focus change has been said once this is.
        {"Tab", [&] { m_x.PressKey(XK_Tab); }, button("Zmenši"), false},
    };
    bool commanded = false;
    for (const Step& step : steps) {
        const std::size_t before = log.Spoken().size();
        step.action();
        std::size_t heard = before;
        if (!step.focused.empty()) {
            const auto moved = log.Await(step.focused, before);
            ASSERT_TRUE(moved) << "Orca did not say " << step.focused << " after " << step.what
                               << log.Transcript();
            heard = *moved;
        }
        if (step.command) {
            if (!commanded) {
                const auto spoken = log.Spoken();
                for (std::size_t i = 0; i < before; ++i)
                    EXPECT_EQ(spoken[i].find("Result"), std::string::npos)
                        << "spoken before the first command: " << spoken[i] << log.Transcript();
            }
            commanded = true;
            EXPECT_TRUE(log.Await(announcement, heard))
                << "Orca did not say '" << announcement << "' after " << step.what
                << log.Transcript();
        }
    }

    // Each command was announced once.
    const auto spoken = log.Spoken();
    const auto announced = std::count(spoken.begin(), spoken.end(), announcement);
    EXPECT_EQ(announced, 3) << "announcements of three commands" << log.Transcript();
    EXPECT_EQ(DescribeStatus(app.Close()), "exit code 0");
}

} // namespace
} // namespace e2e
