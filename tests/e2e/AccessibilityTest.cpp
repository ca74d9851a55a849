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

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <stdexcept>
#include <string>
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
        const auto timeout =
            static_cast<int>(std::chrono::milliseconds(Pixarta::kPatience).count());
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
            Pixarta::kPatience);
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
            Pixarta::kPatience);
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
        Pixarta::kPatience);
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

TEST_F(AtSpi, ButtonsAndPanelsHaveTheirRolesNamesAndPlaces)
{
    ChangeEvents events;
    Accessible a(m_x);
    EXPECT_EQ(Take(atspi_accessible_get_name(a.Window(), nullptr)), kTitle);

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
    const Picture first = ExpectedFilter(Portrait(), kImage2.width, kImage2.height, draws);
    EXPECT_TRUE(
        NoDifference(a.App().AwaitShown(kImage2, first, [&] { Accessible::Press(filter.get()); })));
    EXPECT_EQ(AwaitChanges(events, panel.get(), 1), 1) << "change events of the result panel";

    const Picture second = ExpectedFilter(Portrait(), kImage2.width, kImage2.height, draws);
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
        const Picture expected =
            step.filter ? ExpectedFilter(Portrait(), kImage2.width, kImage2.height, draws)
                        : ExpectedShrink(Portrait(), kImage2.width, kImage2.height);
        // The steps build on each other: after a wrong one the rest would say nothing.
        ASSERT_TRUE(NoDifference(a.App().AwaitShown(kImage2, expected, [&] {
            for (const unsigned long key : step.keys)
                m_x.PressKey(key);
        }))) << step.what;
        EXPECT_EQ(AwaitChanges(events, panel.get(), ++n), n) << "after " << step.what;
    }
    EXPECT_EQ(DescribeStatus(a.App().Close()), "exit code 0");
}

} // namespace
} // namespace e2e
