#include "tests/support/MainWindow.h"
#include "winlib/gdi/GdiObjects.h"
#include "winlib/graphics/Bitmap.h"
#include "winlib/platform/Platform.h"
#include "winlib/qt/ControlBridge.h"
#include "winlib/qt/GraphicBridge.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QPushButton>
#include <QResource>
#include <QTest>
#include <QTimer>
#include <QWidget>

using winlib::WidgetOf;

namespace {

using reference::Rect;

// Gives the position as the control itself records it, in the left, top, width, height form of the
// layout table.
Rect BoundsOf(const TPlacedComponent* c)
{
    const TBounds& b = c->Bounds();
    return {b.Left, b.Top, b.Width, b.Height};
}

// Gives the position Qt really uses. For a child widget, geometry() is relative to its parent, so
// it compares directly with the control's bounds.
Rect WidgetBoundsOf(const TControl* c)
{
    const QRect g = WidgetOf(*c)->geometry();
    return {g.x(), g.y(), g.width(), g.height()};
}

TColor Palette(QPalette::ColorRole role)
{
    const QColor c = QApplication::palette().color(QPalette::Active, role);
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

} // namespace

// On Qt the system colours are the desktop's palette.
TEST(DesktopColourTest, ACanvasWritesSystemColoursFromTheDesktopPalette)
{
    TBitmap bitmap;
    bitmap.SetSize(3, 1);
    TCanvas& canvas = *bitmap.Canvas();
    canvas.SetPixels(0, 0, clBtnFace);
    canvas.SetPixels(1, 0, clWindowText);
    canvas.SetPixels(2, 0, clWindow);
    EXPECT_EQ(canvas.Pixels(0, 0), Palette(QPalette::Button));
    EXPECT_EQ(canvas.Pixels(1, 0), Palette(QPalette::WindowText));
    EXPECT_EQ(canvas.Pixels(2, 0), Palette(QPalette::Base));
}

TEST_F(MainWindowTest, MatchesTheLayoutTable)
{
    EXPECT_EQ(Form1->Name(), "Form1");
    EXPECT_EQ(Form1->Caption(), kTitle);
    EXPECT_EQ(BoundsOf(Form1), kWindow);
    EXPECT_EQ(Form1->Color(), clBtnFace);
    EXPECT_EQ(Form1->Font().Name(), "MS Sans Serif");
    // By the GDI convention a negative height is the character height without internal leading,
    // here 11 pixels.
    EXPECT_EQ(Form1->Font().Height(), -11);
    EXPECT_EQ(Form1->Font().Charset(), DEFAULT_CHARSET);
    EXPECT_EQ(Form1->Font().Color(), clWindowText);
    EXPECT_EQ(Form1->Font().Style(), 0);
    EXPECT_EQ(Form1->PixelsPerInch(), 96);
    EXPECT_EQ(Form1->TextHeight(), 13);
    EXPECT_FALSE(Form1->OldCreateOrder());
    EXPECT_TRUE(Form1->Scaled());

    // Published fields in their order, each bound to the control of its name.
    ASSERT_EQ(Form1->ControlCount(), 4);
    EXPECT_EQ(Form1->Controls(0), Form1->Image1);
    EXPECT_EQ(Form1->Controls(1), Form1->Image2);
    EXPECT_EQ(Form1->Controls(2), Form1->Button1);
    EXPECT_EQ(Form1->Controls(3), Form1->Button2);
    EXPECT_EQ(Form1->Image1->Name(), "Image1");
    EXPECT_EQ(Form1->Button2->Name(), "Button2");

    // Pairs each control with its row of the layout table, so that both kinds of bounds are
    // checked in one loop.
    const struct
    {
        TControl* Control;
        Rect Bounds;
    } rows[] = {
        {Form1->Image1, kImage1},
        {Form1->Image2, kImage2},
        {Form1->Button1, kZmensi},
        {Form1->Button2, kFilter},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(BoundsOf(row.Control), row.Bounds) << row.Control->Name();
        EXPECT_EQ(WidgetBoundsOf(row.Control), row.Bounds) << row.Control->Name();
    }
    EXPECT_FALSE(Form1->Image1->Center());
    EXPECT_FALSE(Form1->Image1->Proportional());
    EXPECT_TRUE(Form1->Image2->Center());
    EXPECT_TRUE(Form1->Image2->Proportional());
    // The right panel starts without a graphic; it gets one when a command first draws on it.
    EXPECT_EQ(Form1->Image2->Picture()->Graphic(), nullptr);
    EXPECT_EQ(Form1->Button1->Caption(), "Zmenši");
    EXPECT_EQ(Form1->Button2->Caption(), "Filter");
    EXPECT_EQ(Form1->Button1->TabOrder(), 0);
    EXPECT_EQ(Form1->Button2->TabOrder(), 1);
    EXPECT_EQ(WidgetOf(*Form1->Button1)->font().family(),
              WidgetOf(*Form1)->font().family()); // the buttons take the window's font
}

TEST_F(MainWindowTest, ThePictureIsReadWhereItLiesInTheProgram)
{
    auto* bitmap = dynamic_cast<TBitmap*>(Form1->Image1->Picture()->Graphic());
    ASSERT_NE(bitmap, nullptr);
    const Picture& portrait = reference::Portrait();
    EXPECT_EQ(bitmap->Width(), portrait.width);
    EXPECT_EQ(bitmap->Height(), portrait.height);
    const QResource resource(":/portrait.bmp");
    const auto* begin = resource.data();
    const auto* bits = bitmap->Handle()->Bits;
    // The pixel pointer must fall inside the embedded resource, which shows that loading made no
    // copy.
    EXPECT_TRUE(bits >= begin && bits < begin + resource.size());
    TCanvas* canvas = Form1->Image1->Canvas();
    EXPECT_EQ(bitmap->Handle()->Bits, bits); // fetching the canvas copies nothing
    for (auto [x, y] : {std::pair{0, 0}, {288, 0}, {0, 448}, {288, 448}, {144, 224}})
        EXPECT_EQ(reference::SwapRedBlue(static_cast<std::uint32_t>(canvas->Pixels(x, y))),
                  portrait.At(x, y));
}

TEST_F(MainWindowTest, LeftPanelShowsThePictureAndTheRightOneTheWindowColour)
{
    EXPECT_TRUE(SamePicture(Painted(*Form1->Image1), reference::Portrait()));

    // QRgb carries alpha in its top byte. The mask removes it, leaving 0xRRGGBB as the reference
    // pictures store it.
    const QRgb face = QApplication::palette().color(QPalette::Button).rgb();
    // The whole window is painted and then cropped, because the empty right panel shows the window
    // behind it.
    EXPECT_TRUE(SamePicture(Painted(*Form1).Crop(kImage2),
                            Picture::Filled(kImage2.width, kImage2.height, face & 0xFFFFFF)));
}

// The portrait's unused byte is 0, which a target with alpha takes for transparency: there the
// panel must still show every pixel opaque.
TEST_F(MainWindowTest, ThePictureShowsOpaqueOnTargetsWithAndWithoutAlpha)
{
    const Picture& portrait = reference::Portrait();
    for (const auto format :
         {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied, QImage::Format_ARGB32}) {
        SCOPED_TRACE(format);
        QImage target(kImage1.width, kImage1.height, format);
        target.fill(Qt::transparent);
        WidgetOf(*Form1->Image1)->render(&target);
        const QImage shown = target.convertToFormat(QImage::Format_ARGB32);
        int wrong = 0;
        for (int y = 0; y < portrait.height; ++y)
            for (int x = 0; x < portrait.width; ++x)
                wrong += shown.pixel(x, y) != (0xFF000000 | portrait.At(x, y));
        EXPECT_EQ(wrong, 0);
    }
}

// Pixels read in place are painted where they lie, whichever way up their rows are, onto targets
// that ignore the unused byte and those that do not: the same picture at the same place.
TEST(PaintPixelsTest, RowsTopFirstAndBottomFirstPaintTheSamePicture)
{
    constexpr int width = 3, height = 2, left = 4, top = 5;
    const std::uint32_t picture[height][width] = {{0x010203, 0x040506, 0x070809},
                                                  {0x0A0B0C, 0x0D0E0F, 0x101112}};
    std::vector<std::uint32_t> topFirst, bottomFirst;
    for (int y = 0; y < height; ++y)
        topFirst.insert(topFirst.end(), picture[y], picture[y] + width);
    for (int y = height - 1; y >= 0; --y)
        bottomFirst.insert(bottomFirst.end(), picture[y], picture[y] + width);
    const std::ptrdiff_t rowBytes = width * 4;
    const auto* lastRow = reinterpret_cast<const std::uint8_t*>(&bottomFirst[width * (height - 1)]);
    const struct
    {
        const char* Name;
        const std::uint8_t* Bits; // the top row
        std::ptrdiff_t Stride;
    } layouts[] = {
        {"top row first", reinterpret_cast<const std::uint8_t*>(topFirst.data()), rowBytes},
        {"bottom row first", lastRow, -rowBytes}};
    for (const auto& layout : layouts)
        for (const auto format : {QImage::Format_RGB32, QImage::Format_ARGB32}) {
            SCOPED_TRACE(std::string(layout.Name) + ", format " + std::to_string(format));
            QImage target(left + width + 1, top + height + 1, format);
            target.fill(Qt::black);
            std::unique_ptr<winlib::TPixelStore> store;
            {
                winlib::TPainter painter(&target);
                winlib::PaintPixels(painter, {layout.Bits, layout.Stride, width, height, store},
                                    left, top, width, height);
            }
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    EXPECT_EQ(target.pixel(left + x, top + y), 0xFF000000 | picture[y][x])
                        << x << ", " << y;
            EXPECT_EQ(target.pixel(left - 1, top), 0xFF000000); // nothing beside the place
            EXPECT_EQ(target.pixel(left, top + height), 0xFF000000);
        }
}

TEST_F(MainWindowTest, FocusGoesToZmensiWhenTheWindowBecomesActiveAndTabMovesOn)
{
    WidgetOf(*Form1)->activateWindow();
    // Activation is asynchronous, so the focus may be looked at only after this wait. It is an
    // ASSERT because the key presses below need a focus widget.
    ASSERT_TRUE(QTest::qWaitForWindowActive(WidgetOf(*Form1)));
    EXPECT_EQ(QApplication::focusWidget(), WidgetOf(*Form1->Button1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), WidgetOf(*Form1->Button2));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The second Tab wraps round to the first button, so the image panels take no part in the tab
    // order.
    EXPECT_EQ(QApplication::focusWidget(), WidgetOf(*Form1->Button1));
}

TEST_F(MainWindowTest, ResizingTheWindowMovesAndResizesNoControl)
{
    WidgetOf(*Form1)->resize(900, 700);
    // Lets the first resize take effect before the second; otherwise only the final size might
    // ever reach the window.
    ProcessEvents();
    WidgetOf(*Form1)->resize(200, 100);
    ProcessEvents();
    EXPECT_EQ(WidgetBoundsOf(Form1->Image1), kImage1);
    EXPECT_EQ(WidgetBoundsOf(Form1->Image2), kImage2);
    EXPECT_EQ(WidgetBoundsOf(Form1->Button1), kZmensi);
    EXPECT_EQ(WidgetBoundsOf(Form1->Button2), kFilter);
}

TEST_F(MainWindowTest, ClosingTheMainWindowEndsTheEventLoop)
{
    EXPECT_EQ(Application->MainForm(), Form1);
    // The timer fires only once exec() below is running, so the window is closed from inside the
    // loop.
    QTimer::singleShot(0, [] { Form1->Close(); });
    QTimer::singleShot(5000, [] { QApplication::exit(1); }); // a loop that never ends fails
    // A normal close gives 0; the fallback timer would give 1 after five seconds instead of
    // letting the test hang.
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(Application->Terminated());
    EXPECT_FALSE(Form1->Visible());
}

namespace {

// InjectedHeight is a plain function and can capture nothing, so the height of the current case
// reaches it through this variable.
int s_measured = 13;
int InjectedHeight(const TFont&)
{
    return s_measured;
}

// The text height to pretend, and the bounds each control must then have.
struct TScaleCase
{
    int Measured;
    Rect Image1, Image2, Button1, Button2;
};

void PrintTo(const TScaleCase& c, std::ostream* out)
{
    *out << "measured " << c.Measured;
}

class ScaledWindowTest : public testing::TestWithParam<TScaleCase>
{
protected:
    void SetUp() override
    {
        s_measured = GetParam().Measured;
        // The form is scaled while it is being created, so the meter has to be in place before
        // CreateForm; set later, it would not change the bounds.
        TForm::SetTextHeightMeter(&InjectedHeight);
        Application->CreateForm(Form1);
    }
    void TearDown() override
    {
        // Restores the normal meter, on which FontTest and other forms depend.
        TForm::SetTextHeightMeter(nullptr);
        delete Form1;
        // Form1 is global; without the reset it would keep pointing at the deleted form.
        Form1 = nullptr;
    }
};

} // namespace

TEST_P(ScaledWindowTest, ControlsTakeTheRoundedGeometryAndTheWindowKeepsItsOwn)
{
    const TScaleCase& c = GetParam();
    EXPECT_EQ(BoundsOf(Form1->Image1), c.Image1);
    EXPECT_EQ(BoundsOf(Form1->Image2), c.Image2);
    EXPECT_EQ(BoundsOf(Form1->Button1), c.Button1);
    EXPECT_EQ(BoundsOf(Form1->Button2), c.Button2);
    EXPECT_EQ(WidgetBoundsOf(Form1->Image2), c.Image2);
    // Only the controls are scaled; the bounds of the window stay those of the table.
    EXPECT_EQ(BoundsOf(Form1), kWindow);
}

TEST_P(ScaledWindowTest, ZmensiReadsOutsideThePictureAsBlack)
{
    const TScaleCase& c = GetParam();
    // Calls the handler directly, so no mouse event or event loop is involved.
    Form1->Button1Click(Form1->Button1);
    auto* result = dynamic_cast<TBitmap*>(Form1->Image2->Picture()->Graphic());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->Width(), c.Image2.width); // the panel's size, not the picture's
    EXPECT_EQ(result->Height(), c.Image2.height);
    // At heights 14 and 16 the panel is larger than at 13 while the picture stays the same, so the
    // expected picture is computed for the panel's size.
    EXPECT_TRUE(
        SamePicture(Painted(*Form1->Image2), ExpectedShrink(c.Image2.width, c.Image2.height)));
}

// Each value is scaled by measured / 13, the form's TextHeight, and rounded. For height 14 the
// panel width 289 becomes 289 * 14 / 13 = 311.2, so 311, and the panel height 449 becomes 483.5,
// so 484. The row for 13 has factor 1 and repeats the layout table unchanged.
INSTANTIATE_TEST_SUITE_P(
    Heights, ScaledWindowTest,
    testing::Values(
        TScaleCase{13, kImage1, kImage2, kZmensi, kFilter},
        TScaleCase{14, {0, 60, 311, 484}, {319, 60, 311, 484}, {9, 26, 80, 27}, {138, 26, 81, 27}},
        TScaleCase{
            16, {0, 69, 356, 553}, {364, 69, 356, 553}, {10, 30, 92, 30}, {158, 30, 92, 30}}),
    [](const auto& info) { return "Measured" + std::to_string(info.param.Measured); });

TEST(FontTest, TheStandInFontMeasuresThirteenSoNothingRescales)
{
    TFont font; // "MS Sans Serif", 11 pixels
    // Measures with the meter in normal use. The result equals the form's TextHeight of 13, which
    // makes the scale factor exactly 1; a different font would shift the controls in the other
    // window tests.
    EXPECT_EQ(TForm::MeasureTextHeight(font), 13);
}
