#include "tests/support/BoxWatcher.h"
#include "tests/support/MainWindow.h"

#include <QImage>

#include <random>

namespace {

constexpr int Clicks = 2000;
constexpr int PanelWidth = 289;
constexpr int PanelHeight = 449;
// Every this many "Filter" clicks, and the last one, the picture is checked in full; the others
// only move the test's generator on by the draws the click takes, two per pixel.
constexpr int FilterCheckEvery = 100;
constexpr int DrawsPerFilter = PanelWidth * PanelHeight * 2;

QImage ToImage(const TPanel& panel)
{
    QImage image(panel.Width, panel.Height, QImage::Format_RGB32);
    for (int y = 0; y < panel.Height; ++y)
        for (int x = 0; x < panel.Width; ++x) {
            const std::uint32_t c = panel.At(x, y);
            image.setPixel(x, y, qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
        }
    return image;
}

// Exact and cheap: the painted panel against the expected one as a whole; pixel detail on failure.
testing::AssertionResult ShowsPanel(const TPanel& expected, const QImage& expectedImage)
{
    if (PaintedControl(*Form1->Image2) == expectedImage)
        return testing::AssertionSuccess();
    return SamePanel(expected, PaintedPanel(Form1->Image2));
}

} // namespace

TEST_F(MainWindowTest, ThousandsOfMixedClicksEachGiveTheirRuleAndShowNoError)
{
    TBoxWatcher watcher;
    TTestRandom random;
    const TPanel shrunk = ExpectedShrink(PanelWidth, PanelHeight);
    const QImage shrunkImage = ToImage(shrunk);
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
            ASSERT_TRUE(ShowsPanel(shrunk, shrunkImage)) << "Zmenši at click " << click;
        } else if (++filters % FilterCheckEvery == 1 || last) {
            const TPanel expected = ExpectedFilter(random, PanelWidth, PanelHeight);
            ASSERT_TRUE(ShowsPanel(expected, ToImage(expected))) << "Filter at click " << click;
        } else {
            for (int draw = 0; draw < DrawsPerFilter; ++draw)
                random.Below8();
        }
    }
    // Every "Filter" drew exactly its two numbers per pixel, and "Zmenši" drew none.
    EXPECT_EQ(RandomState, random.State);
    EXPECT_GT(filters, Clicks / 3);
    EXPECT_GT(shrinks, Clicks / 3);
    for (const TBoxWatcher::TBox& box : watcher.Boxes())
        ADD_FAILURE() << "error box: " << box.Text.toStdString();
}
