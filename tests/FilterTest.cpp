#include "tests/support/MainWindow.h"
#include "winlib/graphics/Bitmap.h"

#include <thread>

TEST_F(MainWindowTest, FilterFetchesEveryPixelFromTheDrawnDisplacement)
{
    ClickControl(Form1->Button2);
    const TPanel shown = PaintedPanel(Form1->Image2);
    // The fixed points of the first click after start.
    const TAsset& source = TAsset::Portrait();
    EXPECT_EQ(shown.At(0, 0), source.Pixel(4, 5));
    EXPECT_EQ(shown.At(1, 0), source.Pixel(1, 2));
    EXPECT_EQ(shown.At(2, 0), source.Pixel(5, 0));
    EXPECT_EQ(shown.At(3, 0), source.Pixel(9, 4));

    TTestRandom random;
    EXPECT_TRUE(SamePanel(ExpectedFilter(random), shown));
    EXPECT_EQ(RandomState, random.State()); // two draws per pixel, no more

    // The second click continues the sequence and so gives another picture.
    ClickControl(Form1->Button2);
    const TPanel second = PaintedPanel(Form1->Image2);
    EXPECT_TRUE(SamePanel(ExpectedFilter(random), second));
    EXPECT_FALSE(SamePanel(shown, second));
}

TEST_F(MainWindowTest, FilterLeavesBlackOnlyWhereTheReadFellOutsideThePicture)
{
    ClickControl(Form1->Button2);
    const TPanel shown = PaintedPanel(Form1->Image2);
    TTestRandom random;
    int fringe = 0;
    for (int row = 0; row < 449; ++row)
        for (int col = 0; col < 289; ++col) {
            const int dy = random.RandomBelow(8);
            const int dx = random.RandomBelow(8);
            const bool outside = col + dx >= 289 || row + dy >= 449;
            fringe += outside;
            if (outside) {
                EXPECT_EQ(shown.At(col, row), 0u) << col << ", " << row;
            }
            // Top and left never read outside: only the last 7 columns and rows can.
            if (col < 282 && row < 442) {
                EXPECT_FALSE(outside);
            }
        }
    EXPECT_GT(fringe, 0);
}

TEST_F(MainWindowTest, FilterOverwritesEverythingAndZmensiWipesTheFilteredPicture)
{
    TTestRandom random;
    // "Filter" as first command: the white surface appears and is entirely overwritten.
    ClickControl(Form1->Button2);
    auto* bitmap = dynamic_cast<TBitmap*>(Form1->Image2->Picture()->Graphic());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Width(), 289);
    EXPECT_TRUE(SamePanel(ExpectedFilter(random), PaintedPanel(Form1->Image2)));

    ClickControl(Form1->Button1);
    EXPECT_TRUE(SamePanel(ExpectedShrink(289, 449), PaintedPanel(Form1->Image2)));

    ClickControl(Form1->Button2);
    EXPECT_TRUE(SamePanel(ExpectedFilter(random), PaintedPanel(Form1->Image2)));
}

TEST_F(MainWindowTest, AFreshRunTimeReproducesTheFirstPicture)
{
    // Each thread starts from the run time's seed, as each start of the program does.
    std::uint64_t fresh = 0;
    std::thread([&] { fresh = RandomState; }).join();
    RandomState = fresh;
    ClickControl(Form1->Button2);
    const TPanel first = PaintedPanel(Form1->Image2);
    ClickControl(Form1->Button2);
    RandomState = fresh;
    ClickControl(Form1->Button2);
    EXPECT_TRUE(SamePanel(first, PaintedPanel(Form1->Image2)));
}
