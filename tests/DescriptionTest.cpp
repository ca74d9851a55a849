#include "winlib/classes/ClassRegistry.h"
#include "winlib/controls/Button.h"
#include "winlib/controls/Image.h"
#include "winlib/forms/Form.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

// A form whose description the test writes.
class TTestForm : public TForm
{
public:
    // The description is read inside the base constructor, before Clicks and LastSender get their
    // initial values below.
    TTestForm(std::string_view description) : TForm(nullptr, ClassInfo, description) {}

    void ButtonClick(TObject* sender)
    {
        ++Clicks;
        LastSender = sender;
    }

    int Clicks = 0;
    TObject* LastSender = nullptr;
    static const TFormClass ClassInfo;
};

const TFormClass TTestForm::ClassInfo{"TTestForm",
                                      {PublishedMethod("ButtonClick", &TTestForm::ButtonClick)}};

// A control that the library does not know, made known by name as the library's own are.
class TTestPanel : public TImage
{
public:
    using TImage::TImage;
};

// The initialiser runs for its side effect; the variable itself is never read. The "UnknownClass"
// case lists the registered classes in its message, so registering another one changes that
// expected text.
[[maybe_unused]] const bool s_registered = winlib::RegisterClass<TTestPanel>("TTestPanel");

} // namespace

TEST(DescriptionTest, CreatesAControlOfAnyClassRegisteredByItsName)
{
    TTestForm form("object F: TTestForm\n  object P: TTestPanel\n    Width = 3\n  end\nend");
    // The cast proves that the registered class itself was created and not just its base TImage.
    auto* panel = dynamic_cast<TTestPanel*>(form.FindComponent("P"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Owner(), &form);
    EXPECT_EQ(panel->Parent(), &form);
    EXPECT_EQ(panel->Width(), 3);
}

TEST(DescriptionTest, BuildsControlsWithTheirPropertiesAndWiring)
{
    TTestForm form(R"(object Main: TTestForm
  Scaled = False
  Left = -3
  Caption = 'It''s '#269'as'   // a quote and a character code
  Color = $00FF8000
  Font.Style = [fsBold, fsItalic]
  object Picture: TImage
    Left = 1
    Top = 2
    Width = 3
    Height = 4
    Hint = 'A picture'
    Center = True
  end
  object Go: TButton
    Caption = 'Go'
    TabOrder = 5
    OnClick = ButtonClick
  end
end
)");
    EXPECT_EQ(form.Name(), "Main");
    EXPECT_EQ(form.Left(), -3);
    EXPECT_EQ(form.Caption(), "It's čas");
    EXPECT_EQ(form.Color(), 0x00FF8000);
    EXPECT_EQ(form.Font().Style(),
              static_cast<int>(TFontStyle::fsBold) | static_cast<int>(TFontStyle::fsItalic));
    ASSERT_EQ(form.ControlCount(), 2);
    auto* image = dynamic_cast<TImage*>(form.FindComponent("Picture"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Parent(), &form);
    EXPECT_EQ((TRect{image->Left(), image->Top(), image->Width(), image->Height()}),
              (TRect{1, 2, 3, 4}));
    EXPECT_EQ(image->Hint(), "A picture");
    EXPECT_TRUE(image->Center());
    EXPECT_FALSE(image->Proportional());
    auto* button = dynamic_cast<TButton*>(form.FindComponent("Go"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->TabOrder(), 5);
    button->Click();
    EXPECT_EQ(form.Clicks, 1);
    EXPECT_EQ(form.LastSender, button);
}

// Line counts from 1. Expected is searched for as a part of the message, so a row may give only
// its beginning, as "IntegerTooLarge" does.
struct TFaultCase
{
    const char* Name;
    const char* Text;
    int Line;
    const char* Expected; // what the message says was expected
};

void PrintTo(const TFaultCase& c, std::ostream* out)
{
    *out << c.Name;
}

class DescriptionFaultTest : public testing::TestWithParam<TFaultCase>
{
};

TEST_P(DescriptionFaultTest, NamesTheLineAndWhatWasExpected)
{
    const TFaultCase& c = GetParam();
    try {
        TTestForm form(c.Text);
        // Reached only if the constructor accepts the faulty text.
        FAIL() << "accepted";
    } catch (const Exception& e) {
        EXPECT_NE(e.Message().find("line " + std::to_string(c.Line) + ":"), String::npos)
            << e.Message();
        EXPECT_NE(e.Message().find(String("expected ") + c.Expected), String::npos) << e.Message();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DescriptionFaultTest,
    testing::Values(
        TFaultCase{"UnknownClass", "object F: TTestForm\n  object L: TLabel\n  end\nend", 2,
                   "a class TButton, TImage or TTestPanel, found TLabel"},
        TFaultCase{"WrongRootClass", "object F: TForm9\nend", 1,
                   "an object of class TTestForm, found TForm9"},
        TFaultCase{"UnknownProperty",
                   "object F: TTestForm\n  object I: TImage\n    Colour = 1\n  end\nend", 3,
                   "a property of TImage, found Colour"},
        TFaultCase{
            "UnknownHandler",
            "object F: TTestForm\n  object B: TButton\n    OnClick = ButtonClick2\n  end\nend", 3,
            "a published method of TTestForm for OnClick, found ButtonClick2"},
        TFaultCase{"TextForInteger", "object F: TTestForm\n  Left = 'ten'\nend", 2,
                   "an integer from -32768 to 32767 for Left, found 'ten'"},
        TFaultCase{"WindowBeyondTheCoordinateRange", "object F: TTestForm\n  Width = 40000\nend", 2,
                   "an integer from 0 to 32767 for Width, found 40000"},
        TFaultCase{"IntegerTooLarge", "object F: TTestForm\n  Top = 2147483648\nend", 2,
                   "an integer from"},
        TFaultCase{"ControlBeyondTheCoordinateRange",
                   "object F: TTestForm\n  object I: TImage\n    Left = 32768\n  end\nend", 3,
                   "an integer from -32768 to 32767 for Left, found 32768"},
        TFaultCase{"NegativeControlSize",
                   "object F: TTestForm\n  object I: TImage\n    Height = -1\n  end\nend", 3,
                   "an integer from 0 to 32767 for Height, found -1"},
        TFaultCase{"UnknownPicture",
                   "object F: TTestForm\n  object I: TImage\n"
                   "    Picture.Resource = 'none.bmp'\n  end\nend",
                   3, "an embedded BMP picture for Picture.Resource, found 'none.bmp'"},
        TFaultCase{"NotABoolean",
                   "object F: TTestForm\n  object I: TImage\n    Center = Yes\n  end\nend", 3,
                   "True or False for Center, found Yes"},
        TFaultCase{"HintNotAString",
                   "object F: TTestForm\n  object I: TImage\n    Hint = Portrait\n  end\nend", 3,
                   "a string for Hint, found Portrait"},
        TFaultCase{"UnknownColour", "object F: TTestForm\n  Color = clPink\nend", 2,
                   "a colour number or"},
        TFaultCase{"ZeroTextHeight", "object F: TTestForm\n  TextHeight = 0\nend", 2,
                   "an integer from 1 to"},
        TFaultCase{"MissingEnd", "object F: TTestForm\n  object I: TImage\n  end\n", 4,
                   "a property, 'object' or 'end', found the end of the text"},
        TFaultCase{"ExtraEnd", "object F: TTestForm\nend\nend\n", 3,
                   "the end of the text after the last 'end', found end"},
        TFaultCase{
            "ObjectInsideControl",
            "object F: TTestForm\n  object I: TImage\n\n    object J: TImage\n    end\n  end\nend",
            4, "'end' of I, found an object inside a TImage"},
        TFaultCase{
            "DuplicateName",
            "object F: TTestForm\n  object I: TImage\n  end\n  object I: TButton\n  end\nend", 4,
            "a name not used before, found I"},
        TFaultCase{"MissingEquals", "object F: TTestForm\n  Left 5\nend", 2, "'=' after Left"},
        TFaultCase{"UnterminatedString", "object F: TTestForm\n  Caption = 'Pixarta\nend", 2,
                   "a closing ' on the same line"},
        TFaultCase{"UnterminatedStringAtTheEnd", "object F: TTestForm\n  Caption = 'Pixarta", 2,
                   "a closing ' on the same line"},
        TFaultCase{"StrayCharacter", "object F: TTestForm\n  Left = 5 ;\nend", 2,
                   "a name, a number, a string or one of"},
        TFaultCase{"Empty", "", 1, "'object', found the end of the text"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(DescriptionTest, DeepNestingIsRefusedNotRecursedInto)
{
    String text;
    // None of these objects is ever closed, so each one sits a level deeper than the last.
    for (int i = 0; i < 10000; ++i)
        text += "object A: TImage\n";
    try {
        TTestForm form("object F: TTestForm\n" + text);
        FAIL() << "accepted";
    } catch (const Exception& e) {
        EXPECT_NE(e.Message().find("line 33: expected at most 32 levels"), String::npos)
            << e.Message();
    }
}
