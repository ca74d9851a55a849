// The real program under its own X server: found by its title, driven by XTest input and
// window-manager requests, its panels read back from the screen and compared pixel by pixel
// with pictures computed here from the asset and the commands' rules.
#include "Pixarta.h"
#include "Wait.h"
#include "XServer.h"
#include "tests/reference/PictureAssert.h"
#include "tests/reference/Rules.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace e2e {
namespace {

using namespace layout;
using namespace reference;

// The anchors of the rules, so that a slip in this file's own model cannot pass for a fault
// of the program (or hide one).
TEST(ExpectedPictures, AnchorOnTheFixedPoints)
{
    RandomDraws draws;
    std::vector<int> first;
    for (int i = 0; i < 16; ++i)
        first.push_back(draws.RandomBelow(8));
    EXPECT_EQ(first, (std::vector<int>{5, 4, 2, 0, 0, 3, 4, 6, 6, 5, 1, 4, 0, 4, 3, 3}));

    ASSERT_EQ(Portrait().width, 289);
    ASSERT_EQ(Portrait().height, 449);
    RandomDraws fresh;
    const Picture filtered = FilteredResultPanel(fresh);
    const Picture& shrunk = ShrunkResultPanel();
    struct Anchor
    {
        const Picture& result;
        int x, y;
        int sourceX, sourceY; // -1: white
    };
    const Anchor anchors[] = {
        {filtered, 0, 0, 4, 5},   {filtered, 1, 0, 1, 2},   {filtered, 2, 0, 5, 0},
        {filtered, 3, 0, 9, 4},   {shrunk, 0, 0, 0, 0},     {shrunk, 143, 223, 286, 446},
        {shrunk, 144, 0, -1, -1}, {shrunk, 0, 224, -1, -1}, {shrunk, 288, 448, -1, -1},
    };
    for (const Anchor& a : anchors)
        EXPECT_EQ(a.result.At(a.x, a.y),
                  a.sourceX < 0 ? kWhite : Portrait().At(a.sourceX, a.sourceY))
            << "at (" << a.x << "," << a.y << ")";
}

struct Command
{
    const char* name;
    Rect button;
};
constexpr Command kShrink{"Zmenši", kZmensi};
constexpr Command kScatter{"Filter", kFilter};

// What the result panel shows after the command; "Filter" draws on, as the program does.
Picture ResultOf(const Command& command, RandomDraws& draws)
{
    return command.button == kZmensi ? ShrunkResultPanel() : FilteredResultPanel(draws);
}

class Session : public testing::Test
{
protected:
    std::unique_ptr<Pixarta> Start()
    {
        return std::make_unique<Pixarta>(m_x, Portrait(), PIXARTA_BINARY);
    }

    // The window's own colour, from the gap between the two panels.
    static std::uint32_t WindowColour(const Pixarta& app)
    {
        return app.CaptureInClient({kImage1.x + kImage1.width + 3, kImage1.CenterY(), 1, 1})
            .At(0, 0);
    }

    XServer m_x;
};

using WithoutWindowManager = Session;

class UnderWindowManager : public Session
{
protected:
    // The manager frames the window first; the program may then correct its size once.
    static std::optional<Rect> AwaitFrame(const Pixarta& app, const Rect& expected)
    {
        std::optional<Rect> frame;
        WaitUntil(
            [&] {
                frame = app.Frame();
                return frame == expected;
            },
            std::chrono::seconds(10));
        return frame;
    }

    WindowManager m_wm{m_x};
};

TEST_F(WithoutWindowManager, OpensAtItsPlaceWithThePictureAndAnEmptyResultPanel)
{
    const auto app = Start();
    EXPECT_EQ(ToString(app->Client()), ToString(kWindow));
    EXPECT_TRUE(SamePicture(app->CaptureInClient(kImage1), Portrait()));

    const std::uint32_t colour = WindowColour(*app);
    EXPECT_NE(colour, kWhite) << "the empty result panel must not look like a white bitmap";
    EXPECT_TRUE(SamePicture(app->CaptureInClient(kImage2),
                            Picture::Filled(kImage2.width, kImage2.height, colour)));

    EXPECT_EQ(DescribeStatus(app->Close()), "exit code 0");
}

// Its icon is read without Qt's image and icon plugins, whose loading delayed the first paint:
// once the window shows its picture, the process has none of them mapped.
TEST_F(WithoutWindowManager, ShowsItsWindowWithoutAnImageOrIconPlugin)
{
    const auto app = Start();
    std::ifstream maps("/proc/" + std::to_string(app->Proc().Pid()) + "/maps");
    ASSERT_TRUE(maps.is_open());
    for (std::string line; std::getline(maps, line);)
        for (const char* folder : {"/imageformats/", "/iconengines/"})
            EXPECT_EQ(line.find(folder), std::string::npos) << line;
    EXPECT_EQ(DescribeStatus(app->Close()), "exit code 0");
}

TEST_F(WithoutWindowManager, EachClickOfASequenceShowsItsExactResult)
{
    const Command clicks[] = {kShrink, kScatter, kScatter, kShrink, kScatter};
    RandomDraws draws;
    const auto app = Start();
    int n = 0;
    for (const Command& click : clicks) {
        const Picture expected = ResultOf(click, draws);
        EXPECT_TRUE(
            NoDifference(app->AwaitShown(kImage2, expected, [&] { app->Click(click.button); })))
            << "click " << ++n << " on " << click.name;
        EXPECT_TRUE(SamePicture(app->CaptureInClient(kImage1), Portrait()))
            << "the picture must stay";
    }
}

TEST_F(WithoutWindowManager, SecondStartReproducesTheFirstFilter)
{
    RandomDraws draws;
    const Picture first = ResultOf(kScatter, draws);
    for (int run = 1; run <= 2; ++run) {
        const auto app = Start();
        EXPECT_TRUE(NoDifference(app->AwaitShown(kImage2, first, [&] { app->Click(kFilter); })))
            << "run " << run;
        EXPECT_EQ(DescribeStatus(app->Close()), "exit code 0") << "run " << run;
    }
}

TEST_F(UnderWindowManager, OuterFrameTakesTheWindowsPlaceAndSize)
{
    const auto app = Start();
    const auto frame = AwaitFrame(*app, kWindow);
    ASSERT_TRUE(frame) << "the window manager published no _NET_FRAME_EXTENTS";
    EXPECT_EQ(ToString(*frame), ToString(kWindow)) << "client rectangle and frame extents";
    EXPECT_EQ(ToString(m_x.TopLevelRect(app->Win())), ToString(kWindow)) << "the frame window";
    EXPECT_EQ(DescribeStatus(app->Close()), "exit code 0");
}

TEST_F(UnderWindowManager, ResizingMovesAndResizesNoControl)
{
    const auto app = Start();
    AwaitFrame(*app, kWindow);
    m_x.MovePointer(0, 0); // no hover highlight in the buttons' pictures
    const Picture zmensi = app->CaptureInClient(kZmensi);
    const Picture filter = app->CaptureInClient(kFilter);
    const Rect before = app->Client();

    const int width = before.width + 160, height = before.height + 120;
    m_x.RequestClientSize(app->Win(), width, height);
    ASSERT_TRUE(
        WaitUntil([&] { return app->Client().width == width && app->Client().height == height; },
                  std::chrono::seconds(10)))
        << "client is " << ToString(app->Client());

    // Each control looks as before at its old place, and the new room holds nothing but the
    // window's colour: a control that moved or grew would show in one or the other.
    EXPECT_TRUE(NoDifference(app->AwaitShown(kZmensi, zmensi))) << "Zmenši";
    EXPECT_TRUE(NoDifference(app->AwaitShown(kFilter, filter))) << "Filter";
    EXPECT_TRUE(NoDifference(app->AwaitShown(kImage1, Portrait())));
    const std::uint32_t colour = WindowColour(*app);
    const int right = kImage2.x + kImage2.width, bottom = kImage2.y + kImage2.height;
    const Rect newRoom[] = {{right, 0, width - right, height}, {0, bottom, width, height - bottom}};
    for (const Rect& r : newRoom)
        EXPECT_TRUE(NoDifference(app->AwaitShown(r, Picture::Filled(r.width, r.height, colour))))
            << ToString(r);

    // The buttons still answer where they were and the result lands where the panel was.
    RandomDraws draws;
    for (const Command& click : {kShrink, kScatter}) {
        const Picture expected = ResultOf(click, draws);
        EXPECT_TRUE(NoDifference(app->AwaitShown(kImage2, expected, [&] {
            app->Click(click.button);
        }))) << click.name;
    }
}

TEST_F(UnderWindowManager, TabMovesTheFocusAndSpacePressesTheFocusedButton)
{
    const auto app = Start();
    ASSERT_TRUE(
        WaitUntil([&] { return m_x.FocusedWindow() == app->Win(); }, std::chrono::seconds(10)))
        << "the window never got the keyboard focus";

    struct Keys
    {
        std::vector<unsigned long> keys; // KeySyms
        Command runs;
    };
    // Focus starts on "Zmenši", Tab passes it to "Filter", where it stays for the next Space.
    const Keys steps[] = {
        {{XK_space}, kShrink}, {{XK_Tab, XK_space}, kScatter}, {{XK_space}, kScatter}};
    RandomDraws draws;
    for (const Keys& step : steps) {
        const Picture expected = ResultOf(step.runs, draws);
        const auto press = [&] {
            for (const unsigned long key : step.keys)
                m_x.PressKey(key);
        };
        EXPECT_TRUE(NoDifference(app->AwaitShown(kImage2, expected, press)))
            << "expected " << step.runs.name;
    }
    EXPECT_EQ(DescribeStatus(app->Close()), "exit code 0");
}

} // namespace
} // namespace e2e
