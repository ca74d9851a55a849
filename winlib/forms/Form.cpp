#include "winlib/forms/Form.h"
#include "winlib/classes/ComponentReader.h"
#include "winlib/forms/Application.h"
#include "winlib/platform/Platform.h"
#include "winlib/streaming/Reader.h"

#include <algorithm>
#include <climits>

using namespace winlib;

namespace {

// Shared by all forms; while it is null, MeasureTextHeight asks Qt's font metrics.
TForm::TTextHeightMeter s_textHeightMeter = nullptr;

// a × b ÷ c, rounded to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c)
{
    // Taken in 64 bits because the product of two ints can overflow an int. Division drops the
    // fraction, so half of c is added away from zero first: 5 × 3 ÷ 2 gives (15 + 1) / 2 = 8, and
    // -5 × 3 ÷ 2 gives -8. This needs c above zero.
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const std::int64_t half = c / 2;
    const std::int64_t result = (product >= 0 ? product + half : product - half) / c;
    return static_cast<int>(std::clamp<std::int64_t>(result, INT_MIN, INT_MAX));
}

String StoredDescription(const TFormClass& formClass)
{
    const auto resource = ProgramResource("forms/" + formClass.ClassName);
    if (!resource)
        throw Exception("No stored description for form class " + formClass.ClassName);
    return {resource->begin(), resource->end()};
}

TFontSpec SpecOf(const TFont& font)
{
    const auto has = [&font](TFontStyle style) {
        return (font.Style() & static_cast<int>(style)) != 0;
    };
    return {font.Name(),
            font.Height(),
            has(TFontStyle::fsBold),
            has(TFontStyle::fsItalic),
            has(TFontStyle::fsUnderline),
            has(TFontStyle::fsStrikeOut)};
}

// The handler that a method name of the form's class binds to, on this form; none for a name the
// class does not publish.
TReader::TFindMethod PublishedMethods(TForm& form, const TFormClass& formClass)
{
    // The lookup refers to formClass, but a handler it returns holds its own copy of Call and a
    // reference to the form, so the handler is valid for as long as the form lives.
    return [&form, &formClass](const String& name) -> TNotifyEvent {
        for (const TPublishedMethod& method : formClass.Methods)
            if (method.Name == name)
                return [&form, call = method.Call](TObject* sender) { call(form, sender); };
        return nullptr;
    };
}

} // namespace

TForm::TForm(TComponent* Owner, const TFormClass& formClass)
    : TForm(Owner, formClass, StoredDescription(formClass))
{
}

TForm::TForm(TComponent* Owner, const TFormClass& formClass, std::string_view description)
    : TWinControl(Owner, &NewFormWindow), m_className(formClass.ClassName)
{
    try {
        TReader reader(formClass.ClassName, PublishedMethods(*this, formClass));
        ReadRootComponent(*this, description, reader);
    } catch (...) {
        // The controls' widgets, children of the form's, go first.
        DestroyComponents();
        throw;
    }
}

TForm::~TForm()
{
    if (Application)
        Application->FormDestroying(this);
    // The controls' widgets, children of the form's, go first.
    DestroyComponents();
}

String TForm::Caption() const
{
    return FormWindow().Text();
}

void TForm::SetCaption(const String& caption)
{
    FormWindow().SetText(caption);
}

void TForm::ApplyColor()
{
    FormWindow().SetColor(ColorToRGB(m_color));
}

void TForm::SetFont(const TFont& font)
{
    m_font = font;
    FormWindow().SetFont(SpecOf(m_font));
}

TFormWindow& TForm::FormWindow() const
{
    return static_cast<TFormWindow&>(Window());
}

void TForm::Show()
{
    FormWindow().SetBounds(Left(), Top(), Width(), Height());
    const TShowState state = m_windowState == TWindowState::wsMaximized   ? TShowState::Maximized
                             : m_windowState == TWindowState::wsMinimized ? TShowState::Minimized
                                                                          : TShowState::Normal;
    FormWindow().Show(state, !m_showWithoutActivating);
}

void TForm::Close()
{
    FormWindow().Close();
}

bool TForm::Visible() const
{
    return FormWindow().Visible();
}

void TForm::Activated()
{
    if (FormWindow().FocusInside())
        return;
    if (TControl* first = FirstTabControl())
        first->SetFocus();
}

void TForm::CloseAsked()
{
    if (Application && Application->MainForm() == this)
        Application->Terminate();
}

void TForm::SetTextHeightMeter(TTextHeightMeter meter)
{
    s_textHeightMeter = meter;
}

int TForm::MeasureTextHeight(const TFont& font)
{
    if (s_textHeightMeter)
        return s_textHeightMeter(font);
    return winlib::TextHeight(SpecOf(font));
}

void TForm::MissingPublished(const String& name) const
{
    throw Exception("The description of " + m_className + " has no component " + name +
                    " of the class its field expects");
}

void TForm::ScaleControls(int multiplier, int divider)
{
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        const int left = MulDiv(c->Left(), multiplier, divider);
        const int top = MulDiv(c->Top(), multiplier, divider);
        // Scales the right and bottom edges and subtracts, rather than scaling the size, so
        // controls that touch still touch. At 16/13, Left 10 and Width 15 give edges 12 and 31, a
        // width of 19; a neighbour at 25 also moves to 31. Scaling the width alone would give 18
        // and a gap.
        c->SetBounds(left, top, MulDiv(c->Left() + c->Width(), multiplier, divider) - left,
                     MulDiv(c->Top() + c->Height(), multiplier, divider) - top);
    }
}

bool TForm::ReadProperty(TReader& reader, const TPropertyNode& property)
{
    const String& name = property.Name;
    // Font and colour parts are only stored here, so the window never gets a half-read font.
    // TextHeight must be at least 1 because ScaleControls divides by it.
    if (name == "Caption")
        SetCaption(reader.ReadString(property));
    else if (name == "Color")
        m_color = reader.ReadColor(property);
    else if (name == "Font.Charset")
        m_font.SetCharset(reader.ReadCharset(property));
    else if (name == "Font.Color")
        m_font.SetColor(reader.ReadColor(property));
    else if (name == "Font.Height")
        m_font.SetHeight(reader.ReadInteger(property, -1000, 1000));
    else if (name == "Font.Name")
        m_font.SetName(reader.ReadString(property));
    else if (name == "Font.Style")
        m_font.SetStyle(reader.ReadFontStyle(property));
    else if (name == "OldCreateOrder")
        m_oldCreateOrder = reader.ReadBoolean(property);
    else if (name == "PixelsPerInch")
        m_pixelsPerInch = reader.ReadInteger(property, 1, INT_MAX);
    else if (name == "TextHeight")
        m_textHeight = reader.ReadInteger(property, 1, INT_MAX);
    else if (name == "Scaled")
        m_scaled = reader.ReadBoolean(property);
    else
        return TWinControl::ReadProperty(reader, property);
    return true;
}

void TForm::Loaded()
{
    SetFont(m_font);
    ApplyColor();
    // The stored positions suit a text height of m_textHeight. If that is 13 and the font measures
    // 16 here, positions and sizes grow by 16/13. The result replaces the old bounds, so a second
    // run would scale them again.
    if (m_scaled) {
        const int measured = MeasureTextHeight(m_font);
        if (measured > 0 && measured != m_textHeight)
            ScaleControls(measured, m_textHeight);
    }
    // A TabOrder read before its control had a parent has not reached Qt yet; this pass links it.
    UpdateTabOrder();
}
