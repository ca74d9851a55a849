#include "tests/support/BoxWatcher.h"
#include "tests/support/MainWindow.h"
#include "winlib/gdi/GdiFaults.h"

#include <random>

using winlib::ClearGdiFaults;
using winlib::SetGdiFault;
using winlib::TGdiCall;

namespace {

constexpr int Clicks = 2000;
// Every this many "Filter" clicks, and the last one, the picture is checked in full; the others
// only move the test's generator on by the draws the click takes, two per pixel.
constexpr int FilterCheckEvery = 100;
constexpr int DrawsPerFilter = kImage2.width * kImage2.height * 2;

testing::AssertionResult ShowsPanel(const Picture& expected)
{
    return SamePicture(Painted(*Form1->Image2), expected);
}

class SoakTest : public MainWindowTest
{
protected:
    void TearDown() override
    {
        ClearGdiFaults();
        MainWindowTest::TearDown();
    }
};

} // namespace

TEST_F(SoakTest, ThousandsOfMixedClicksEachGiveTheirRuleAndShowNoError)
{
    TBoxWatcher watcher;
    TTestRandom random;
    const Picture shrunk = ExpectedShrink();
    // The order: a fixed pseudo-random mix, with runs of either command and alternations.
    std::minstd_rand order(2026);
    int filters = 0;
    int shrinks = 0;
    for (int click = 0; click < Clicks; ++click) {
        const bool last = click + 1 == Clicks;
        const bool filter = last || (order() >> 8) % 2 == 1;
        ClickControl(filter ? Form1->Button2 : Form1->Button1);
        if (!filter) {
            ++shrinks;
            ASSERT_TRUE(ShowsPanel(shrunk)) << "Zmenši at click " << click;
        } else if (++filters % FilterCheckEvery == 1 || last) {
            ASSERT_TRUE(ShowsPanel(ExpectedFilter(random))) << "Filter at click " << click;
        } else {
            for (int draw = 0; draw < DrawsPerFilter; ++draw)
                random.RandomBelow(8);
        }
    }
    // Every "Filter" drew exactly its two numbers per pixel, and "Zmenši" drew none.
    EXPECT_EQ(RandomState, random.State());
    EXPECT_GT(filters, Clicks / 3);
    EXPECT_GT(shrinks, Clicks / 3);
    for (const TBoxWatcher::TBox& box : watcher.Boxes())
        ADD_FAILURE() << "error box: " << box.Text.toStdString();
}

namespace {

struct TFaultStep
{
    enum TFault
    {
        None,
        Context, // creating a device context fails after Succeeding more calls
        Bitmap,  // creating a bitmap fails
        Keep,    // the fault of the step before stays
    };
    // What the panel holds afterwards.
    enum TLeft
    {
        Drawn,
        Unchanged,
        White,
    };

    const char* Name;
    bool Filter; // else "Zmenši"
    TFault Fault;
    int Succeeding;
    TLeft Left;
};

// Each click takes fresh contexts, as the canvases give theirs back when the loop goes idle.
// "Zmenši" takes the target's for the fill, then the source's; "Filter" draws dy and dx, then
// takes the source's for the first read, then the target's for the first write.
const TFaultStep FaultSteps[] = {
    {"Filter", true, TFaultStep::None, 0, TFaultStep::Drawn},
    {"Zmenši", false, TFaultStep::None, 0, TFaultStep::Drawn},
    {"Zmenši without a target context", false, TFaultStep::Context, 0, TFaultStep::Unchanged},
    {"Filter without a source context", true, TFaultStep::Context, 0, TFaultStep::Unchanged},
    {"Filter", true, TFaultStep::None, 0, TFaultStep::Drawn},
    {"Zmenši without a source context", false, TFaultStep::Context, 1, TFaultStep::White},
    {"Filter without a target context", true, TFaultStep::Context, 1, TFaultStep::Unchanged},
    {"Filter, no bitmap to be had", true, TFaultStep::Bitmap, 0, TFaultStep::Drawn},
    {"Zmenši, no bitmap to be had", false, TFaultStep::Keep, 0, TFaultStep::Drawn},
    {"Zmenši, no contexts at all", false, TFaultStep::Context, 0, TFaultStep::Unchanged},
    {"Filter, still none", true, TFaultStep::Keep, 0, TFaultStep::Unchanged},
    {"Filter, still none", true, TFaultStep::Keep, 0, TFaultStep::Unchanged},
    {"Zmenši, still none", false, TFaultStep::Keep, 0, TFaultStep::Unchanged},
    {"Filter after the faults", true, TFaultStep::None, 0, TFaultStep::Drawn},
    {"Zmenši after the faults", false, TFaultStep::None, 0, TFaultStep::Drawn},
};

} // namespace

TEST_F(SoakTest, FaultsAmidALongRunAreShownKeepWhatWasDrawnAndTheRunGoesOn)
{
    TBoxWatcher watcher;
    TTestRandom random;
    // Well into a run: the panel has its bitmap and the generator has moved on.
    for (int click = 0; click < 50; ++click) {
        const bool filter = click % 3 != 0;
        ClickControl(filter ? Form1->Button2 : Form1->Button1);
        if (filter)
            for (int draw = 0; draw < DrawsPerFilter; ++draw)
                random.RandomBelow(8);
    }
    Picture shown = Painted(*Form1->Image2);
    std::size_t boxes = 0;
    for (const TFaultStep& step : FaultSteps) {
        if (step.Fault != TFaultStep::Keep)
            ClearGdiFaults();
        if (step.Fault == TFaultStep::Context)
            SetGdiFault(TGdiCall::CreateDC, step.Succeeding);
        else if (step.Fault == TFaultStep::Bitmap)
            SetGdiFault(TGdiCall::CreateBitmap);
        const bool fails = step.Left != TFaultStep::Drawn;
        ClickControl(step.Filter ? Form1->Button2 : Form1->Button1);

        if (step.Left == TFaultStep::Drawn)
            shown = step.Filter ? ExpectedFilter(random) : ExpectedShrink();
        else if (step.Left == TFaultStep::White)
            shown = Picture::Filled(kImage2.width, kImage2.height, reference::kWhite);
        if (fails && step.Filter) {
            random.RandomBelow(8); // the first pixel's dy and dx were drawn before the fault
            random.RandomBelow(8);
        }
        EXPECT_TRUE(ShowsPanel(shown)) << step.Name;
        EXPECT_EQ(RandomState, random.State()) << step.Name;
        ASSERT_EQ(watcher.Boxes().size(), boxes + fails) << step.Name;
        if (fails) {
            EXPECT_EQ(watcher.Boxes()[boxes].Text.toStdString(), "Canvas does not allow drawing.")
                << step.Name;
        }
        boxes = watcher.Boxes().size();
    }
}
