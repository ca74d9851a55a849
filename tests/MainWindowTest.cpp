#include "tests/support/MainWindow.h"
#include "winlib/controls/ControlBridge.h"
#include "winlib/forms/FormBridge.h"
#include "winlib/graphics/Bitmap.h"

#include <QApplication>
#include <QPalette>
#include <QPushButton>
#include <QResource>
#include <QTest>
#include <QTimer>
#include <QWidget>

// Found by GoogleTest's printer beside TBounds.
std::ostream& operator<<(std::ostream& out, const TBounds& b)
{
    return out << "(" << b.Left << ", " << b.Top << ", " << b.Width << " x " << b.Height << ")";
}

namespace {

TBounds BoundsOf(const TControl* c)
{
    return c->Bounds();
}

TBounds WidgetBoundsOf(const TControl* c)
{
    const QRect g = WidgetOf(*c)->geometry();
    return {g.x(), g.y(), g.width(), g.height()};
}

} // namespace

TEST_F(MainWindowTest, MatchesTheLayoutTable)
{
    EXPECT_EQ(Form1->Name(), "Form1");
    EXPECT_EQ(Form1->Caption(), "Pixarta III.");
    EXPECT_EQ((TBounds{Form1->Left(), Form1->Top(), Form1->Width(), Form1->Height()}),
              (TBounds{250, 170, 606, 548}));
    EXPECT_EQ(Form1->Color(), clBtnFace);
    EXPECT_EQ(Form1->Font().Name(), "MS Sans Serif");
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

    const struct
    {
        TControl* Control;
        TBounds Bounds;
    } rows[] = {
        {Form1->Image1, {0, 56, 289, 449}},
        {Form1->Image2, {296, 56, 289, 449}},
        {Form1->Button1, {8, 24, 75, 25}},
        {Form1->Button2, {128, 24, 75, 25}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(BoundsOf(row.Control), row.Bounds) << row.Control->Name();
        EXPECT_EQ(WidgetBoundsOf(row.Control), row.Bounds) << row.Control->Name();
    }
    EXPECT_FALSE(Form1->Image1->Center());
    EXPECT_FALSE(Form1->Image1->Proportional());
    EXPECT_TRUE(Form1->Image2->Center());
    EXPECT_TRUE(Form1->Image2->Proportional());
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
    EXPECT_EQ(bitmap->Width(), 289);
    EXPECT_EQ(bitmap->Height(), 449);
    const QResource resource(":/portrait.bmp");
    const auto* begin = resource.data();
    const auto* bits = bitmap->Handle()->Bits;
    EXPECT_TRUE(bits >= begin && bits < begin + resource.size());
    TCanvas* canvas = Form1->Image1->Canvas();
    EXPECT_EQ(bitmap->Handle()->Bits, bits); // fetching the canvas copies nothing
    const TAsset& asset = TAsset::Portrait();
    for (auto [x, y] : {std::pair{0, 0}, {288, 0}, {0, 448}, {288, 448}, {144, 224}})
        EXPECT_EQ(static_cast<std::uint32_t>(canvas->Pixels(x, y)), asset.Pixel(x, y));
}

TEST_F(MainWindowTest, LeftPanelShowsThePictureAndTheRightOneTheWindowColour)
{
    TPanel picture(289, 449, 0);
    for (int y = 0; y < 449; ++y)
        for (int x = 0; x < 289; ++x)
            picture.At(x, y) = TAsset::Portrait().Pixel(x, y);
    EXPECT_TRUE(SamePanel(picture, PaintedPanel(Form1->Image1)));

    const QImage window = PaintedForm(*Form1);
    const QColor face = QApplication::palette().color(QPalette::Button);
    const std::uint32_t faceColor = face.red() | (face.green() << 8) | (face.blue() << 16);
    TPanel right(289, 449, faceColor);
    TPanel shown(289, 449, 0);
    for (int y = 0; y < 449; ++y)
        for (int x = 0; x < 289; ++x)
            shown.At(x, y) = ColorAt(window, 296 + x, 56 + y);
    EXPECT_TRUE(SamePanel(right, shown));
}

TEST_F(MainWindowTest, FocusGoesToZmensiWhenTheWindowBecomesActiveAndTabMovesOn)
{
    WidgetOf(*Form1)->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(WidgetOf(*Form1)));
    EXPECT_EQ(QApplication::focusWidget(), WidgetOf(*Form1->Button1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), WidgetOf(*Form1->Button2));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), WidgetOf(*Form1->Button1));
}

TEST_F(MainWindowTest, ResizingTheWindowMovesAndResizesNoControl)
{
    WidgetOf(*Form1)->resize(900, 700);
    ProcessEvents();
    WidgetOf(*Form1)->resize(200, 100);
    ProcessEvents();
    EXPECT_EQ(WidgetBoundsOf(Form1->Image1), (TBounds{0, 56, 289, 449}));
    EXPECT_EQ(WidgetBoundsOf(Form1->Image2), (TBounds{296, 56, 289, 449}));
    EXPECT_EQ(WidgetBoundsOf(Form1->Button1), (TBounds{8, 24, 75, 25}));
    EXPECT_EQ(WidgetBoundsOf(Form1->Button2), (TBounds{128, 24, 75, 25}));
}

TEST_F(MainWindowTest, ClosingTheMainWindowEndsTheEventLoop)
{
    EXPECT_EQ(Application->MainForm(), Form1);
    QTimer::singleShot(0, [] { Form1->Close(); });
    QTimer::singleShot(5000, [] { QApplication::exit(1); }); // a loop that never ends fails
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(Application->Terminated());
    EXPECT_FALSE(Form1->Visible());
}

namespace {

int s_measured = 13;
int InjectedHeight(const TFont&)
{
    return s_measured;
}

struct TScaleCase
{
    int Measured;
    TBounds Image1, Image2, Button1, Button2;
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
        TForm::SetTextHeightMeter(&InjectedHeight);
        Application->CreateForm(Form1);
    }
    void TearDown() override
    {
        TForm::SetTextHeightMeter(nullptr);
        delete Form1;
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
    EXPECT_EQ((TBounds{Form1->Left(), Form1->Top(), Form1->Width(), Form1->Height()}),
              (TBounds{250, 170, 606, 548}));
}

TEST_P(ScaledWindowTest, ZmensiReadsOutsideThePictureAsBlack)
{
    const TScaleCase& c = GetParam();
    Form1->Button1Click(Form1->Button1);
    auto* result = dynamic_cast<TBitmap*>(Form1->Image2->Picture()->Graphic());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->Width(), c.Image2.Width); // the panel's size, not the picture's
    EXPECT_EQ(result->Height(), c.Image2.Height);
    EXPECT_TRUE(
        SamePanel(ExpectedShrink(c.Image2.Width, c.Image2.Height), PaintedPanel(Form1->Image2)));
}

INSTANTIATE_TEST_SUITE_P(
    Heights, ScaledWindowTest,
    testing::Values(
        TScaleCase{13, {0, 56, 289, 449}, {296, 56, 289, 449}, {8, 24, 75, 25}, {128, 24, 75, 25}},
        TScaleCase{14, {0, 60, 311, 484}, {319, 60, 311, 484}, {9, 26, 80, 27}, {138, 26, 81, 27}},
        TScaleCase{
            16, {0, 69, 356, 553}, {364, 69, 356, 553}, {10, 30, 92, 30}, {158, 30, 92, 30}}),
    [](const auto& info) { return "Measured" + std::to_string(info.param.Measured); });

TEST(FontTest, TheStandInFontMeasuresThirteenSoNothingRescales)
{
    TFont font; // "MS Sans Serif", 11 pixels
    EXPECT_EQ(TForm::MeasureTextHeight(font), 13);
}
