#include "tests/support/MainWindow.h"
#include "winlib/graphics/Bitmap.h"

TEST_F(MainWindowTest, ZmensiCopiesEverySecondPixelOfEverySecondRowOntoWhite)
{
    ClickControl(Form1->Button1);
    const Picture shown = Painted(*Form1->Image2);
    EXPECT_TRUE(SamePicture(shown, ExpectedShrink()));

    // The fixed points: 144 × 224 copied, column 144 and row 224 left white although source
    // column 288 and row 448 exist.
    EXPECT_EQ(shown.At(143, 223), reference::Portrait().At(286, 446));
    EXPECT_EQ(shown.At(144, 0), reference::kWhite);
    EXPECT_EQ(shown.At(0, 224), reference::kWhite);
    EXPECT_EQ(SourceCanvas, Form1->Image1->Canvas());
    EXPECT_EQ(TargetCanvas, Form1->Image2->Canvas());
}

TEST_F(MainWindowTest, ZmensiAsFirstCommandCreatesTheWhiteSurfaceAtThePanelsSize)
{
    EXPECT_EQ(Form1->Image2->Picture()->Graphic(), nullptr);
    ClickControl(Form1->Button1);
    auto* bitmap = dynamic_cast<TBitmap*>(Form1->Image2->Picture()->Graphic());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Width(), kImage2.width);
    EXPECT_EQ(bitmap->Height(), kImage2.height);
}

TEST_F(MainWindowTest, ZmensiTwiceGivesTheSamePictureAndWipesWhatWasThere)
{
    ClickControl(Form1->Button1);
    TCanvas* canvas = Form1->Image2->Canvas();
    // The marks fall both in the copied area and in the white margin from column 144 and row 224
    // on, so a second click that only copied would leave some behind.
    for (int y = 0; y < kImage2.height; y += 3)
        for (int x = 0; x < kImage2.width; x += 2)
            canvas->SetPixels(x, y, 0x00123456);
    ClickControl(Form1->Button1);
    EXPECT_TRUE(SamePicture(Painted(*Form1->Image2), ExpectedShrink()));
}

TEST_F(MainWindowTest, TheResultIsPaintedOnlyAfterTheHandlerReturns)
{
    Form1->Button1Click(Form1->Button1);
    const TPaintCount paints(*Form1->Image2);
    EXPECT_EQ(paints.Count(), 0);
    ProcessEvents();
    EXPECT_EQ(paints.Count(), 1);
}
