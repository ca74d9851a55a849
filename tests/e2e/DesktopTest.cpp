// The real program on the desktops its users run: each set-up on X servers of its own, so that
// the set-ups run side by side. On each the window must take its stored place and size, frame
// included, show the panels exactly, and end with status 0 when closed. A set-up whose programs
// the machine lacks is skipped, saying which.
#include "Pixarta.h"
#include "TwoStepManager.h"
#include "Wait.h"
#include "Weston.h"
#include "XServer.h"
#include "tests/reference/PictureAssert.h"
#include "tests/reference/Rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace e2e {
namespace {

using namespace layout;
using namespace reference;

Rect Scaled(const Rect& r, int s)
{
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

// Within the given distance on each of width and height, and exactly at its place.
testing::AssertionResult Near(const Rect& actual, const Rect& expected, int width, int height)
{
    if (actual.x == expected.x && actual.y == expected.y &&
        std::abs(actual.width - expected.width) <= width &&
        std::abs(actual.height - expected.height) <= height)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << ToString(actual) << " where " << ToString(expected) << " was expected (size within "
           << width << ", " << height << ")";
}

struct Desktop
{
    const char* name;
    const char* windowManager; // none when empty
    int scale;
};

void PrintTo(const Desktop& s, std::ostream* out)
{
    *out << s.name;
}

class OnX11 : public testing::TestWithParam<Desktop>
{
};

TEST_P(OnX11, TakesItsPlaceShowsThePanelsExactlyAndClosesWithStatusZero)
{
    const Desktop& s = GetParam();
    const std::string wmName = s.windowManager;
    if (!wmName.empty() && !Installed(wmName))
        GTEST_SKIP() << wmName << " is not installed (scripts/setup installs it)";
    if (wmName == "xfwm4" && !Installed("dbus-run-session"))
        GTEST_SKIP() << "xfwm4 needs dbus-run-session for its settings, which is not installed";

    XServer x(XServer::Size{2560, 1600}); // room for the window at scale 2
    std::optional<WindowManager> wm;
    if (!wmName.empty())
        wm.emplace(x, wmName);
    Pixarta app(x, Portrait(), PIXARTA_BINARY,
                {.setEnv = {"QT_SCALE_FACTOR=" + std::to_string(s.scale)}, .scale = s.scale});

    const Rect expected = Scaled(kWindow, s.scale);
    if (wmName.empty()) {
        EXPECT_EQ(app.Client(), expected);
    } else {
        // The client can only be a whole number of layout pixels: where the frame's extents
        // along an axis are not, the outer size may miss by one device pixel.
        std::optional<std::vector<long>> e;
        ASSERT_TRUE(
            WaitUntil([&] { return (e = x.FrameExtents(app.Win())).has_value(); }, kPatience))
            << wmName << " published no _NET_FRAME_EXTENTS";
        const int width = ((*e)[0] + (*e)[1]) % s.scale != 0;
        const int height = ((*e)[2] + (*e)[3]) % s.scale != 0;
        const auto fitted = [&] {
            const auto frame = app.Frame();
            return frame && Near(*frame, expected, width, height) &&
                   Near(x.TopLevelRect(app.Win()), expected, width, height);
        };
        WaitUntil(fitted, kPatience);
        EXPECT_TRUE(Near(app.Frame().value_or(Rect{}), expected, width, height))
            << "from the client and _NET_FRAME_EXTENTS";
        EXPECT_TRUE(Near(x.TopLevelRect(app.Win()), expected, width, height)) << "the frame window";
    }

    EXPECT_TRUE(SamePicture(app.CaptureInClient(kImage1), Enlarged(Portrait(), s.scale)));
    EXPECT_TRUE(NoDifference(app.AwaitShown(kImage2, ShrunkResultPanel(), [&] {
        app.Click(kZmensi);
    }))) << "after Zmenši";
    EXPECT_EQ(DescribeStatus(app.Close()), "exit code 0");
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, OnX11,
    testing::Values(Desktop{"NoWindowManager", "", 1}, Desktop{"Openbox", "openbox", 1},
                    Desktop{"Icewm", "icewm", 1}, Desktop{"Fluxbox", "fluxbox", 1},
                    Desktop{"Xfwm4", "xfwm4", 1}, Desktop{"ScaleTwoNoWindowManager", "", 2},
                    Desktop{"ScaleTwoOpenbox", "openbox", 2}),
    [](const auto& info) { return std::string(info.param.name); });

// A manager that maps the window in a frame it has not finished and finishes it only once the
// program has handled the map, or the size it asked for: the window takes its size from the final
// frame, whichever of the frame and its extents comes first, and also when only the extents
// change, late, around a frame window that holds more than they do.
class UnderManagerFramingInTwoSteps : public testing::TestWithParam<TwoStepManager::Order>
{
};

TEST_P(UnderManagerFramingInTwoSteps, WindowTakesItsPlaceAndSizeInTheFinalFrame)
{
    XServer x;
    const TwoStepManager wm(x, GetParam());
    Pixarta app(x, Portrait(), PIXARTA_BINARY);
    const int u =
        GetParam() == TwoStepManager::Order::ExtentsAfterResize ? TwoStepManager::kUndrawn : 0;
    const Rect frameWindow{kWindow.x - u, kWindow.y - u, kWindow.width + 2 * u,
                           kWindow.height + 2 * u};
    constexpr TwoStepManager::Margins m = TwoStepManager::kFinal;
    const Rect client{kWindow.x + m.left, kWindow.y + m.top, kWindow.width - m.left - m.right,
                      kWindow.height - m.top - m.bottom};
    const bool published = GetParam() != TwoStepManager::Order::FrameAfterClient;
    const auto fitted = [&] {
        return x.TopLevelRect(app.Win()) == frameWindow && app.Client() == client &&
               (!published || app.Frame() == kWindow);
    };
    WaitUntil(fitted, kPatience);
    EXPECT_EQ(x.TopLevelRect(app.Win()), frameWindow) << "the frame window";
    EXPECT_EQ(app.Client(), client) << "the client";
    if (published) {
        EXPECT_EQ(app.Frame().value_or(Rect{}), kWindow)
            << "from the client and _NET_FRAME_EXTENTS";
    }
    EXPECT_EQ(DescribeStatus(app.Close()), "exit code 0");
}

INSTANTIATE_TEST_SUITE_P(Orders, UnderManagerFramingInTwoSteps,
                         testing::Values(TwoStepManager::Order::FrameThenExtents,
                                         TwoStepManager::Order::ExtentsThenFrame,
                                         TwoStepManager::Order::ExtentsAfterResize,
                                         TwoStepManager::Order::FrameAfterClient),
                         [](const auto& info) { return testing::PrintToString(info.param); });

// Weston, with its X11 backend on a test's Xvfb: the compositor's output is read back there and
// XTest input reaches it.
class OnWeston : public testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* program : {"weston", "Xwayland"})
            if (!Installed(program))
                GTEST_SKIP() << program << " is not installed (scripts/setup installs it)";
    }

    // A colour of the frames that weston and Qt draw, unlike weston's background and shadows.
    static bool Light(std::uint32_t rgb)
    {
        return std::min({rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF}) >= 0xA0;
    }

    // The outer rectangle of the window as drawn: how far the frame's colours reach along a row
    // and a column that cross it; all else on the screen is background.
    Rect DrawnOuter(int row, int column) const
    {
        const Picture screen = m_screen.Capture({0, 0, m_screen.Width(), m_screen.Height()});
        int left = screen.width, right = -1, top = screen.height, bottom = -1;
        for (int x = 0; x < screen.width; ++x)
            if (Light(screen.At(x, row)))
                left = std::min(left, x), right = x;
        for (int y = 0; y < screen.height; ++y)
            if (Light(screen.At(column, y)))
                top = std::min(top, y), bottom = y;
        return {left, top, right - left + 1, bottom - top + 1};
    }

    XServer m_screen;
};

// Under weston's X11 window manager, which publishes no frame extents and whose frame window
// holds a shadow around the frame it draws.
TEST_F(OnWeston, XwaylandWindowTakesItsPlaceShowsThePanelsAndClosesWithStatusZero)
{
    const Weston weston(m_screen, true);
    const XServer xwayland(weston.XwaylandDisplay());
    Pixarta app(xwayland, Portrait(), PIXARTA_BINARY,
                {.setEnv = {"QT_QPA_PLATFORM=xcb"}, .screen = &m_screen});

    Rect outer;
    const auto drawn = [&] {
        const Rect c = app.Client();
        return DrawnOuter(c.CenterY(), c.x + 1);
    };
    WaitUntil([&] { return (outer = drawn()) == kWindow; }, kPatience);
    EXPECT_EQ(outer, kWindow) << "the frame weston draws";

    EXPECT_TRUE(NoDifference(app.AwaitShown(kImage2, ShrunkResultPanel(), [&] {
        app.Click(kZmensi);
    }))) << "after Zmenši";
    EXPECT_EQ(DescribeStatus(app.Close()), "exit code 0");
}

// Natively on Wayland: weston places the window, Qt draws its frame, and closing is a click on
// the frame's close button, as there is no window manager to ask.
TEST_F(OnWeston, NativeWindowHasItsOuterSizeShowsThePanelsAndClosesWithStatusZero)
{
    const Weston weston(m_screen, false);
    Process::Options options;
    options.setEnv = {"WAYLAND_DISPLAY=" + weston.Socket(),
                      "XDG_RUNTIME_DIR=" + weston.RuntimeDir()};
    options.unsetEnv = {"DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "QT_FONT_DPI"};
    Process app({PIXARTA_BINARY}, options);

    // The client is where the portrait shows.
    std::optional<Rect> client;
    WaitUntil(
        [&] {
            const Picture screen = m_screen.Capture({0, 0, m_screen.Width(), m_screen.Height()});
            for (int y = 0; y + Portrait().height <= screen.height && !client; ++y)
                for (int x = 0; x + Portrait().width <= screen.width && !client; ++x)
                    if (screen.At(x, y) == Portrait().At(0, 0) &&
                        screen.Crop({x, y, Portrait().width, Portrait().height}) == Portrait())
                        client = Rect{x - kImage1.x, y - kImage1.y, 0, 0};
            return client || !app.Running();
        },
        kPatience);
    ASSERT_TRUE(client) << "the portrait never showed; program "
                        << DescribeStatus(app.WaitExit({}));

    const Rect outer = DrawnOuter(client->y + kImage1.CenterY(), client->x + 1);
    EXPECT_EQ(outer.width, kWindow.width) << ToString(outer);
    EXPECT_EQ(outer.height, kWindow.height) << ToString(outer);

    const auto at = [&](const Rect& control) {
        return Rect{client->x + control.x, client->y + control.y, control.width, control.height};
    };
    // The pointer stays on the button, where weston draws it, away from the result panel.
    m_screen.Click(at(kZmensi).CenterX(), at(kZmensi).CenterY());
    std::string difference;
    WaitUntil(
        [&] {
            return (difference = Difference(m_screen.Capture(at(kImage2)), ShrunkResultPanel()))
                .empty();
        },
        kPatience);
    EXPECT_TRUE(NoDifference(difference)) << "after Zmenši";

    // Qt's frame has its close button at the right of the title bar; the frame takes a press
    // only where it has seen the pointer hover, which nothing outside tells, so the click is
    // made again until the program has ended.
    const int closeX = outer.x + outer.width - 17, closeY = outer.y + 15;
    std::optional<int> status;
    WaitUntil(
        [&] {
            m_screen.MovePointer(closeX - 1, closeY);
            m_screen.Click(closeX, closeY);
            return (status = app.WaitExit(std::chrono::milliseconds(250))).has_value();
        },
        kPatience);
    EXPECT_EQ(DescribeStatus(status), "exit code 0");
}

} // namespace
} // namespace e2e
