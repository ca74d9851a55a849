#include "tests/support/MainWindow.h"
#include "winlib/graphics/Bitmap.h"

#include <thread>

TEST_F(MainWindowTest, FilterFetchesEveryPixelFromTheDrawnDisplacement)
{
    ClickControl(Form1->Button2);
    const Picture shown = Painted(*Form1->Image2);
    // The first sixteen draws after start, two for each of the first eight pixels of the top
    // row, the vertical one first: (0, 0) from (4, 5), (1, 0) from (1, 2), (2, 0) from (5, 0),
    // (3, 0) from (9, 4), and so on. The portrait's pixels around them all differ, so each shows
    // which displacement the program drew.
    const int firstDraws[] = {5, 4, 2, 0, 0, 3, 4, 6, 6, 5, 1, 4, 0, 4, 3, 3};
    const Picture& source = reference::Portrait();
    for (int col = 0; col < 8; ++col) {
        const int dy = firstDraws[2 * col], dx = firstDraws[2 * col + 1];
        EXPECT_EQ(shown.At(col, 0), source.At(col + dx, dy)) << "column " << col;
    }

    TTestRandom random;
    EXPECT_TRUE(SamePicture(shown, ExpectedFilter(random)));
    EXPECT_EQ(RandomState, random.State()); // two draws per pixel, no more

    // The second click continues the sequence and so gives another picture.
    ClickControl(Form1->Button2);
    const Picture second = Painted(*Form1->Image2);
    EXPECT_TRUE(SamePicture(second, ExpectedFilter(random)));
    EXPECT_NE(second, shown);
}

TEST_F(MainWindowTest, FilterLeavesBlackOnlyWhereTheReadFellOutsideThePicture)
{
    ClickControl(Form1->Button2);
    const Picture shown = Painted(*Form1->Image2);
    TTestRandom random;
    int fringe = 0;
    for (int row = 0; row < kImage2.height; ++row)
        for (int col = 0; col < kImage2.width; ++col) {
            const int dy = random.RandomBelow(8);
            const int dx = random.RandomBelow(8);
            const bool outside = !reference::Portrait().Contains(col + dx, row + dy);
            fringe += outside;
            if (outside) {
                EXPECT_EQ(shown.At(col, row), reference::kBlack) << col << ", " << row;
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
    EXPECT_EQ(bitmap->Width(), kImage2.width);
    EXPECT_TRUE(SamePicture(Painted(*Form1->Image2), ExpectedFilter(random)));

    ClickControl(Form1->Button1);
    EXPECT_TRUE(SamePicture(Painted(*Form1->Image2), ExpectedShrink()));

    ClickControl(Form1->Button2);
    EXPECT_TRUE(SamePicture(Painted(*Form1->Image2), ExpectedFilter(random)));
}

TEST_F(MainWindowTest, AFreshRunTimeReproducesTheFirstPicture)
{
    // Each thread starts from the run time's seed, as each start of the program does.
    std::uint64_t fresh = 0;
    std::thread([&] { fresh = RandomState; }).join();
    RandomState = fresh;
    ClickControl(Form1->Button2);
    const Picture first = Painted(*Form1->Image2);
    ClickControl(Form1->Button2);
    RandomState = fresh;
    ClickControl(Form1->Button2);
    EXPECT_TRUE(SamePicture(Painted(*Form1->Image2), first));
}
