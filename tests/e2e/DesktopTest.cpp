// The real program on the desktops its users run: each set-up on X servers of its own, so that
// the set-ups run side by side. On each the window must take its stored place and size, frame
// included, show the panels exactly, and end with status 0 when closed. A set-up whose programs
// the machine lacks is skipped, saying which.
#include "Pixarta.h"
#include "Wait.h"
#include "Weston.h"
#include "XServer.h"
#include "tests/reference/PictureAssert.h"
#include "tests/reference/Rules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <thread>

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

const Picture& Shrunk()
{
    static const Picture p = ExpectedShrink(Portrait(), kImage2.width, kImage2.height);
    return p;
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
        ASSERT_TRUE(WaitUntil([&] { return (e = x.FrameExtents(app.Win())).has_value(); },
                              std::chrono::seconds(10)))
            << wmName << " published no _NET_FRAME_EXTENTS";
        const int width = ((*e)[0] + (*e)[1]) % s.scale != 0;
        const int height = ((*e)[2] + (*e)[3]) % s.scale != 0;
        const auto fitted = [&] {
            const auto frame = app.Frame();
            return frame && Near(*frame, expected, width, height) &&
                   Near(x.TopLevelRect(app.Win()), expected, width, height);
        };
        WaitUntil(fitted, std::chrono::seconds(10));
        EXPECT_TRUE(Near(app.Frame().value_or(Rect{}), expected, width, height))
            << "from the client and _NET_FRAME_EXTENTS";
        EXPECT_TRUE(Near(x.TopLevelRect(app.Win()), expected, width, height)) << "the frame window";
    }

    EXPECT_TRUE(SamePicture(app.CaptureInClient(kImage1), Enlarged(Portrait(), s.scale)));
    EXPECT_TRUE(NoDifference(app.AwaitShown(kImage2, Shrunk(), [&] { app.Click(kZmensi); })))
        << "after Zmenši";
    EXPECT_EQ(DescribeStatus(app.Close()), "exit code 0");
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, OnX11,
    testing::Values(Desktop{"NoWindowManager", "", 1}, Desktop{"Openbox", "openbox", 1},
                    Desktop{"Icewm", "icewm", 1}, Desktop{"Fluxbox", "fluxbox", 1},
                    Desktop{"Xfwm4", "xfwm4", 1}, Desktop{"ScaleTwoNoWindowManager", "", 2},
                    Desktop{"ScaleTwoOpenbox", "openbox", 2}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace e2e
