#include "winlib/forms/Form.h"
#include "winlib/classes/ComponentReader.h"
#include "winlib/forms/Application.h"
#include "winlib/forms/FormBridge.h"
#include "winlib/forms/FrameFit.h"
#include "winlib/graphics/FontBridge.h"
#include "winlib/streaming/Reader.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QResource>
#include <QWindow>

#include <algorithm>
#include <climits>

using namespace winlib;

namespace {

TForm::TTextHeightMeter s_textHeightMeter = nullptr;

// a × b ÷ c, rounded to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c)
{
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const std::int64_t half = c / 2;
    const std::int64_t result = (product >= 0 ? product + half : product - half) / c;
    return static_cast<int>(std::clamp<std::int64_t>(result, INT_MIN, INT_MAX));
}

String StoredDescription(const TFormClass& formClass)
{
    const QResource resource(QStringLiteral(":/forms/") +
                             QString::fromStdString(formClass.ClassName));
    if (!resource.isValid())
        throw Exception("No stored description for form class " + formClass.ClassName);
    return resource.uncompressedData().toStdString();
}

// The handler that a method name of the form's class binds to, on this form; none for a name the
// class does not publish.
TReader::TFindMethod PublishedMethods(TForm& form, const TFormClass& formClass)
{
    return [&form, &formClass](const String& name) -> TNotifyEvent {
        for (const TPublishedMethod& method : formClass.Methods)
            if (method.Name == name)
                return [&form, call = method.Call](TObject* sender) { call(form, sender); };
        return nullptr;
    };
}

// A form is a frame to assistive technology, named by its caption: screen readers say the title
// of the frame that holds the focus. A top-level QWidget of its own would be a filler.
QAccessibleInterface* FormAccessibleFactory(const QString&, QObject* object)
{
    auto* widget = dynamic_cast<TFormWidget*>(object);
    return widget ? new QAccessibleWidget(widget, QAccessible::Window) : nullptr;
}

// The factory goes in before the first form's window exists, which assistive technology may be
// told of as soon as it is made.
std::unique_ptr<TControlWidget> MakeFormWidget(TForm& form)
{
    [[maybe_unused]] static const bool accessible =
        (QAccessible::installFactory(&FormAccessibleFactory), true);
    return std::make_unique<TControlWidget>(TControlWidget{std::make_unique<TFormWidget>(form)});
}

} // namespace

TForm::TForm(TComponent* Owner, const TFormClass& formClass)
    : TForm(Owner, formClass, StoredDescription(formClass))
{
}

TForm::TForm(TComponent* Owner, const TFormClass& formClass, std::string_view description)
    : TWinControl(Owner, MakeFormWidget(*this)), m_className(formClass.ClassName)
{
    Window().setAutoFillBackground(true);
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
    return Window().windowTitle().toStdString();
}

void TForm::SetCaption(const String& caption)
{
    Window().setWindowTitle(QString::fromStdString(caption));
}

void TForm::ApplyColor()
{
    const COLORREF rgb = ColorToRGB(m_color);
    QPalette palette = Window().palette();
    palette.setColor(QPalette::Window, QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF));
    Window().setPalette(palette);
}

void TForm::SetFont(const TFont& font)
{
    m_font = font;
    Window().setFont(ToQFont(m_font));
}

TFormWidget& TForm::Window() const
{
    return static_cast<TFormWidget&>(*WidgetOf(*this));
}

void TForm::Show()
{
    // Until the window manager has framed the window, its client area takes the outer size.
    Window().move(Left(), Top());
    Window().resize(Width(), Height());
    Window().setAttribute(Qt::WA_ShowWithoutActivating, m_showWithoutActivating);
    if (m_windowState == TWindowState::wsNormal && !m_frameFit)
        m_frameFit = std::make_unique<TFrameFit>(Window(), QSize(Width(), Height()));
    switch (m_windowState) {
    case TWindowState::wsNormal:
        Window().show();
        break;
    case TWindowState::wsMinimized:
        Window().showMinimized();
        break;
    case TWindowState::wsMaximized:
        Window().showMaximized();
        break;
    }
    if (m_frameFit)
        m_frameFit->Shown();
}

void TForm::Close()
{
    Window().close();
}

bool TForm::Visible() const
{
    return Window().isVisible();
}

void TForm::Activated()
{
    if (Window().focusWidget())
        return;
    if (TControl* first = FirstTabControl())
        first->SetFocus();
}

void TForm::Closed()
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
    return QFontMetrics(ToQFont(font)).height();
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
        c->SetBounds(left, top, MulDiv(c->Left() + c->Width(), multiplier, divider) - left,
                     MulDiv(c->Top() + c->Height(), multiplier, divider) - top);
    }
}

bool TForm::ReadProperty(TReader& reader, const TPropertyNode& property)
{
    const String& name = property.Name;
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
    if (m_scaled) {
        const int measured = MeasureTextHeight(m_font);
        if (measured > 0 && measured != m_textHeight)
            ScaleControls(measured, m_textHeight);
    }
    UpdateTabOrder();
}
