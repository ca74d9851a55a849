#include "tests/reference/Picture.h"
#include "winlib/controls/Image.h"
#include "winlib/gdi/GdiFaults.h"
#include "winlib/graphics/Bitmap.h"

#include "winlib/platform/Platform.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

using winlib::ClearGdiFaults;
using winlib::SetGdiFault;
using winlib::TGdiCall;

namespace {

// The bitmap most cases draw on.
constexpr int BitmapWidth = 4;
// The height differs from the width, so swapped coordinates show up: (3, 0) is inside the bitmap,
// (0, 3) is not.
constexpr int BitmapHeight = 3;

// Every pixel of the canvas, row by row.
std::vector<TColor> AllPixels(TCanvas& canvas)
{
    // Pixel (x, y) lands at index y * BitmapWidth + x, the layout that every expected vector here
    // relies on. The loops are fixed at 4 × 3, so a bitmap of another size needs its own loops.
    std::vector<TColor> pixels;
    for (int y = 0; y < BitmapHeight; ++y)
        for (int x = 0; x < BitmapWidth; ++x)
            pixels.push_back(canvas.Pixels(x, y));
    return pixels;
}

// One write and its outcome. Read counts only when (X, Y) is inside; for a write outside, the
// whole bitmap has to stay white.
struct TWriteCase
{
    const char* Name;
    int X;
    int Y;
    TColor Written;
    TColor Read; // at (X, Y) afterwards, when inside
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TWriteCase. Failures then show the case name instead of the raw bytes of the struct.
void PrintTo(const TWriteCase& c, std::ostream* out)
{
    *out << c.Name;
}

class CanvasWriteTest : public testing::TestWithParam<TWriteCase>
{
};

} // namespace

TEST_P(CanvasWriteTest, WritesConvertTheColourAndTouchNothingElse)
{
    const TWriteCase& c = GetParam();
    TBitmap bitmap;
    bitmap.SetSize(BitmapWidth, BitmapHeight);
    TCanvas& canvas = *bitmap.Canvas();
    // A newly sized bitmap is white all over, so only the written pixel may differ from this.
    std::vector<TColor> expected(BitmapWidth * BitmapHeight, clWhite);
    const bool inside = c.X >= 0 && c.Y >= 0 && c.X < BitmapWidth && c.Y < BitmapHeight;
    // For "Plain" at (1, 2) the index is 2 * 4 + 1 = 9; that entry becomes 0x123456 and the other
    // eleven stay white.
    if (inside)
        expected[c.Y * BitmapWidth + c.X] = c.Read;
    canvas.SetPixels(c.X, c.Y, c.Written);
    EXPECT_EQ(AllPixels(canvas), expected);
}

// The four single-sided rows lie exactly one step past an edge. "FarOutside" uses coordinates so
// large that y * width, here -(2^30) * 4, no longer fits a 32-bit int, so the bounds have to be
// checked before an offset is computed. The names become part of the test names and therefore must
// be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasWriteTest,
    testing::Values(TWriteCase{"Plain", 1, 2, 0x123456, 0x123456},
                    TWriteCase{"Corner", BitmapWidth - 1, BitmapHeight - 1, 0x00ABCDEF, 0x00ABCDEF},
                    TWriteCase{"InvalidColourIsBlack", 2, 1, static_cast<TColor>(0xFFFFFFFF), 0},
                    TWriteCase{"UnusedSystemIndexIsBlack", 0, 0, SystemColor(25), 0},
                    TWriteCase{"LeftOutside", -1, 0, 0x123456, 0},
                    TWriteCase{"RightOutside", BitmapWidth, 0, 0x123456, 0},
                    TWriteCase{"AboveOutside", 0, -1, 0x123456, 0},
                    TWriteCase{"BelowOutside", 0, BitmapHeight, 0x123456, 0},
                    TWriteCase{"FarOutside", 1 << 30, -(1 << 30), 0x123456, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

// Writes find a pixel from the width, reads from the rows' addresses: in bitmaps of odd widths,
// whose rows would be padded if anything were, every pixel written is the one read back.
TEST(CanvasTest, EveryPixelWrittenIsReadBackInAnyWidth)
{
    for (const auto& size : {std::pair{1, 1}, std::pair{3, 2}, std::pair{289, 3}}) {
        const int width = size.first;
        const int height = size.second;
        TBitmap bitmap;
        bitmap.SetSize(width, height);
        TCanvas& canvas = *bitmap.Canvas();
        const auto colour = [&](int x, int y) { return static_cast<TColor>(y * width + x + 1); };
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                canvas.SetPixels(x, y, colour(x, y));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                EXPECT_EQ(canvas.Pixels(x, y), colour(x, y))
                    << width << " wide at " << x << ", " << y;
    }
}

TEST(CanvasTest, ReadsOutsideGiveTheInvalidColour)
{
    TBitmap bitmap;
    bitmap.SetSize(BitmapWidth, BitmapHeight);
    TCanvas& canvas = *bitmap.Canvas();
    // The cast compares the bit pattern whatever the signedness of TColor. BitmapWidth and
    // BitmapHeight themselves are already outside, since valid coordinates end one below them.
    for (auto [x, y] : {std::pair{-1, 0},
                        {0, -1},
                        {BitmapWidth, 0},
                        {0, BitmapHeight},
                        {BitmapWidth + 7, BitmapHeight + 7},
                        {-(1 << 30), 0}})
        EXPECT_EQ(static_cast<std::uint32_t>(canvas.Pixels(x, y)), 0xFFFFFFFFu) << x << ", " << y;
    EXPECT_EQ(canvas.Pixels(BitmapWidth - 1, BitmapHeight - 1), clWhite);
}

TEST(CanvasTest, ANewSizeGivesWhitePixelsThatTheSameCanvasDrawsOn)
{
    TBitmap bitmap;
    bitmap.SetSize(BitmapWidth, BitmapHeight);
    // This reference is used again after the second SetSize, so resizing must keep the canvas
    // object and only exchange the pixels behind it.
    TCanvas& canvas = *bitmap.Canvas();
    canvas.SetPixels(0, 0, 0x010203);
    // Turned on its side: (3, 0) is outside now, (2, 3) inside.
    bitmap.SetSize(BitmapHeight, BitmapWidth);
    EXPECT_EQ((std::pair{bitmap.Width(), bitmap.Height()}), (std::pair{BitmapHeight, BitmapWidth}));
    // The constants trade places in these loops because the bitmap is now 3 wide and 4 high.
    for (int y = 0; y < BitmapWidth; ++y)
        for (int x = 0; x < BitmapHeight; ++x)
            EXPECT_EQ(canvas.Pixels(x, y), clWhite) << x << ", " << y;
    EXPECT_EQ(static_cast<std::uint32_t>(canvas.Pixels(3, 0)), 0xFFFFFFFFu);
    canvas.SetPixels(2, 3, 0x040506);
    EXPECT_EQ(canvas.Pixels(2, 3), 0x040506);
}

TEST(CanvasTest, FillUsesTheWhiteBrushAndIsClippedToTheBitmap)
{
    TBitmap bitmap;
    bitmap.SetSize(BitmapWidth, BitmapHeight);
    TCanvas& canvas = *bitmap.Canvas();
    EXPECT_EQ(canvas.BrushColor(), clWhite);
    for (int y = 0; y < BitmapHeight; ++y)
        for (int x = 0; x < BitmapWidth; ++x)
            canvas.SetPixels(x, y, 0x010203);
    // Right and bottom are exclusive, so after clipping only columns 0 and 1 of rows 0 and 1 are
    // filled: indices 0, 1, 4 and 5.
    canvas.FillRect(TRect{-5, -5, 2, 2});
    std::vector<TColor> expected(BitmapWidth * BitmapHeight, 0x010203);
    expected[0] = expected[1] = expected[BitmapWidth] = expected[BitmapWidth + 1] = clWhite;
    EXPECT_EQ(AllPixels(canvas), expected);
    canvas.FillRect(TRect{0, 0, BitmapWidth, BitmapHeight});
    EXPECT_EQ(AllPixels(canvas), std::vector<TColor>(BitmapWidth * BitmapHeight, clWhite));
}

// The drawing services' fill in a colour whose bytes differ, and in white, inside part of the
// rows: only the rectangle changes.
TEST(CanvasTest, DrawingServicesFillOnlyTheRectangleInAnyColour)
{
    const winlib::TBitmapHandle bitmap = CreateBitmap(BitmapWidth, BitmapHeight);
    const winlib::TDCHandle dc = CreateCompatibleDC();
    ASSERT_TRUE(bitmap && dc);
    SelectObject(dc.get(), bitmap.get());
    for (const COLORREF colour : {COLORREF{0x00C8D0D4}, COLORREF{0x00FFFFFF}}) {
        FillRect(dc.get(), TRect{0, 0, BitmapWidth, BitmapHeight}, 0x000000);
        FillRect(dc.get(), TRect{1, 1, 3, 5}, colour);
        for (int y = 0; y < BitmapHeight; ++y)
            for (int x = 0; x < BitmapWidth; ++x) {
                const bool inside = x >= 1 && x < 3 && y >= 1;
                EXPECT_EQ(GetPixel(dc.get(), x, y), inside ? colour : 0) << x << ", " << y;
            }
    }
}

TEST(CanvasTest, ChangesAreReportedOnceUntilPainted)
{
    TBitmap bitmap;
    bitmap.SetSize(BitmapWidth, BitmapHeight);
    int reports = 0;
    bitmap.OnChange = [&](TObject*) { ++reports; };
    TCanvas& canvas = *bitmap.Canvas();
    // A hundred writes and the fill after them yield a single report, because nothing calls
    // PaintDone in between.
    for (int i = 0; i < 100; ++i)
        canvas.SetPixels(i % BitmapWidth, 0, i);
    canvas.FillRect(TRect{0, 0, BitmapWidth, BitmapHeight});
    EXPECT_EQ(reports, 1);
    // PaintDone arms the report again; without it the next write would stay silent and the count
    // would remain 1.
    canvas.PaintDone();
    canvas.SetPixels(-1, -1, 0); // even a write outside marks the picture changed
    EXPECT_EQ(reports, 2);
}

namespace {

// One way of drawing, with a single pixel inside the drawn area at which the effect is checked.
struct TInPlaceWriteCase
{
    const char* Name;
    std::function<void(TCanvas&)> Draw;
    int X; // where the drawing shows
    int Y;
    TColor Drawn;
};

constexpr TRect kSquare{100, 200, 150, 250}; // its last pixel at (149, 249)

void PrintTo(const TInPlaceWriteCase& c, std::ostream* out)
{
    *out << c.Name;
}

class CanvasInPlaceTest : public testing::TestWithParam<TInPlaceWriteCase>
{
};

} // namespace

// The program's picture is read where it lies in the program's image; the first drawing on it
// gives the bitmap pixels of its own, which every later read sees.
TEST_P(CanvasInPlaceTest, DrawingOnAPictureReadInPlaceCopiesItFirst)
{
    const TInPlaceWriteCase& c = GetParam();
    const auto resource = winlib::ProgramResource("portrait.bmp");
    ASSERT_TRUE(resource);
    const std::vector<std::uint8_t> file(resource->begin(), resource->end());
    const reference::Picture& portrait = reference::Portrait();
    const auto read = [](TCanvas& canvas, int x, int y) {
        return reference::SwapRedBlue(static_cast<std::uint32_t>(canvas.Pixels(x, y)));
    };
    TBitmap bitmap;
    bitmap.LoadFromResourceName("portrait.bmp");
    TCanvas& canvas = *bitmap.Canvas();
    ASSERT_EQ(read(canvas, c.X, c.Y), portrait.At(c.X, c.Y)); // a read before, in place
    ASSERT_NE(static_cast<std::uint32_t>(c.Drawn), reference::SwapRedBlue(portrait.At(c.X, c.Y)));

    c.Draw(canvas);
    EXPECT_EQ(canvas.Pixels(c.X, c.Y), c.Drawn);
    for (auto [x, y] : {std::pair{0, 0}, {288, 0}, {0, 448}, {288, 448}})
        EXPECT_EQ(read(canvas, x, y), portrait.At(x, y)) << x << ", " << y;
    EXPECT_TRUE(std::equal(file.begin(), file.end(), resource->begin())); // the program's own bytes
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasInPlaceTest,
    testing::Values(TInPlaceWriteCase{"Pixel", [](TCanvas& c) { c.SetPixels(10, 20, 0x123456); },
                                      10, 20, 0x123456},
                    TInPlaceWriteCase{"Fill", [](TCanvas& c) { c.FillRect(kSquare); }, 149, 249,
                                      clWhite}),
    [](const auto& info) { return std::string(info.param.Name); });

namespace {

// A picture kind that is no bitmap.
class TShape : public TGraphic
{
public:
    int Width() const override { return 5; }
    int Height() const override { return 5; }
    void Draw(winlib::TPainter&, const TRect&) override {}
};

} // namespace

TEST(ImageCanvasTest, FirstFetchCreatesAWhiteBitmapOfThePanelsSizeThenKeepsIt)
{
    TImage image(nullptr);
    image.SetBounds(10, 20, 7, 5);
    EXPECT_EQ(image.Picture()->Graphic(), nullptr);
    // The first fetch has the side effect of giving the panel a graphic; before it, Graphic() is
    // null.
    TCanvas* canvas = image.Canvas();
    auto* bitmap = dynamic_cast<TBitmap*>(image.Picture()->Graphic());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Width(), 7);
    EXPECT_EQ(bitmap->Height(), 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(canvas->Pixels(x, y), clWhite);
    EXPECT_EQ(image.ClientRect(), (TRect{0, 0, 7, 5}));

    // Resizing the panel afterwards neither replaces nor resizes the bitmap, so what was drawn and
    // pointers already fetched stay valid.
    image.SetBounds(0, 0, 30, 40);
    EXPECT_EQ(image.Canvas(), canvas);
    EXPECT_EQ(image.Picture()->Graphic(), bitmap);
    EXPECT_EQ(bitmap->Width(), 7);
    EXPECT_EQ(bitmap->Height(), 5);
}

TEST(ImageCanvasTest, APictureThatIsNoBitmapHasNoCanvas)
{
    TImage image(nullptr);
    image.Picture()->SetGraphic(std::make_unique<TShape>());
    try {
        image.Canvas();
        // FAIL records the failure and returns from the test; it is reached only if Canvas() does
        // not throw.
        FAIL() << "no exception";
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), "Can only modify an image if it contains a bitmap");
    }
}

TEST(ImageCanvasTest, FailedBitmapCreationLeavesThePanelWithoutPicture)
{
    TImage image(nullptr);
    image.SetBounds(0, 0, 3, 3);
    SetGdiFault(TGdiCall::CreateBitmap);
    EXPECT_THROW(image.Canvas(), EOutOfResources);
    // The panel must not keep a half-made bitmap, or the next fetch would find a graphic and skip
    // the creation.
    EXPECT_EQ(image.Picture()->Graphic(), nullptr);
    // The fault has to be cleared before the second fetch, which then succeeds on the same panel.
    ClearGdiFaults();
    EXPECT_EQ(image.Canvas()->Pixels(2, 2), clWhite);
}

namespace {

// Expected holds left, top, right and bottom, not a width and height.
struct TPlacementCase
{
    const char* Name;
    bool Center;
    bool Proportional;
    int PictureWidth;
    int PictureHeight;
    TRect Expected; // in a panel of 10 × 8
};

void PrintTo(const TPlacementCase& c, std::ostream* out)
{
    *out << c.Name;
}

class ImagePlacementTest : public testing::TestWithParam<TPlacementCase>
{
};

} // namespace

TEST_P(ImagePlacementTest, PlacesThePictureByCenterAndProportional)
{
    const TPlacementCase& c = GetParam();
    TImage image(nullptr);
    image.SetBounds(0, 0, 10, 8);
    image.SetCenter(c.Center);
    image.SetProportional(c.Proportional);
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(c.PictureWidth, c.PictureHeight);
    image.Picture()->SetGraphic(std::move(bitmap));
    EXPECT_EQ(image.DestRect(), c.Expected);
}

// Centring halves the spare space and truncates towards zero: 5 × 3 gets (10 - 5) / 2 = 2 and (8 -
// 3) / 2 = 2, while a width of 13 gets -3 / 2 = -1, where rounding down would give -2.
// Proportional only shrinks: 20 × 8 is halved to 10 × 4. For 5 × 16 the width 2.5 is cut to 2, and
// centring then puts it at (10 - 2) / 2 = 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImagePlacementTest,
    testing::Values(TPlacementCase{"NaturalSizeAtTopLeft", false, false, 4, 3, {0, 0, 4, 3}},
                    TPlacementCase{"LargerStaysNaturalSize", false, false, 30, 4, {0, 0, 30, 4}},
                    TPlacementCase{"CentredWithTruncatedOffset", true, false, 5, 3, {2, 2, 7, 5}},
                    TPlacementCase{"LargerCentredReachesOut", true, false, 13, 8, {-1, 0, 12, 8}},
                    TPlacementCase{"SmallerNotEnlarged", false, true, 4, 2, {0, 0, 4, 2}},
                    TPlacementCase{"WideShrunkToWidth", false, true, 20, 8, {0, 0, 10, 4}},
                    TPlacementCase{"TallShrunkToHeight", true, true, 5, 16, {4, 0, 6, 8}},
                    TPlacementCase{"PanelSizedShowsAtTopLeft", true, true, 10, 8, {0, 0, 10, 8}}),
    [](const auto& info) { return std::string(info.param.Name); });
