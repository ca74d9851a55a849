#include "winlib/forms/Form.h"
#include "winlib/controls/ControlBridge.h"
#include "winlib/forms/Application.h"
#include "winlib/forms/FormBridge.h"
#include "winlib/forms/FrameFit.h"
#include "winlib/graphics/FontBridge.h"
#include "winlib/streaming/Reader.h"

#include <QFontMetrics>
#include <QResource>
#include <QWindow>

#include <algorithm>
#include <climits>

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

} // namespace

namespace {

String StoredDescription(const TFormClass& formClass)
{
    const QResource resource(QStringLiteral(":/forms/") +
                             QString::fromStdString(formClass.ClassName));
    if (!resource.isValid())
        throw Exception("No stored description for form class " + formClass.ClassName);
    return resource.uncompressedData().toStdString();
}

} // namespace

TForm::TForm(TComponent* Owner, const TFormClass& formClass)
    : TForm(Owner, formClass, StoredDescription(formClass))
{
}

TForm::TForm(TComponent* Owner, const TFormClass& formClass, std::string_view description)
    : TPlacedComponent(Owner),
      m_widget(std::make_unique<TFormWidget>(*this)),
      m_className(formClass.ClassName)
{
    m_widget->setAutoFillBackground(true);
    try {
        TReader(*this, formClass).ReadForm(description);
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
    return m_widget->windowTitle().toStdString();
}

void TForm::SetCaption(const String& caption)
{
    m_widget->setWindowTitle(QString::fromStdString(caption));
}

void TForm::SetColor(TColor color)
{
    m_color = color;
    ApplyColor();
}

void TForm::ApplyColor()
{
    const COLORREF rgb = ColorToRGB(m_color);
    QPalette palette = m_widget->palette();
    palette.setColor(QPalette::Window, QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF));
    m_widget->setPalette(palette);
}

void TForm::SetFont(const TFont& font)
{
    m_font = font;
    m_widget->setFont(ToQFont(m_font));
}

void TForm::InsertControl(TControl* control)
{
    m_controls.push_back(control);
}

void TForm::RemoveControl(TControl* control)
{
    std::erase(m_controls, control);
}

TControl* TForm::FirstTabControl() const
{
    TControl* first = nullptr;
    for (TControl* control : m_controls)
        if (control->TabOrder() >= 0 && (!first || control->TabOrder() < first->TabOrder()))
            first = control;
    return first;
}

void TForm::UpdateTabOrder()
{
    std::vector<TControl*> order;
    std::copy_if(m_controls.begin(), m_controls.end(), std::back_inserter(order),
                 [](const TControl* c) { return c->TabOrder() >= 0; });
    std::stable_sort(order.begin(), order.end(), [](const TControl* a, const TControl* b) {
        return a->TabOrder() < b->TabOrder();
    });
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(WidgetOf(*order[i - 1]), WidgetOf(*order[i]));
}

void TForm::Show()
{
    // Until the window manager has framed the window, its client area takes the outer size.
    m_widget->move(Left(), Top());
    m_widget->resize(Width(), Height());
    m_widget->setAttribute(Qt::WA_ShowWithoutActivating, m_showWithoutActivating);
    if (m_windowState == TWindowState::wsNormal && !m_frameFit)
        m_frameFit = std::make_unique<winlib::TFrameFit>(*m_widget, QSize(Width(), Height()));
    switch (m_windowState) {
    case TWindowState::wsNormal:
        m_widget->show();
        break;
    case TWindowState::wsMinimized:
        m_widget->showMinimized();
        break;
    case TWindowState::wsMaximized:
        m_widget->showMaximized();
        break;
    }
    if (m_frameFit)
        m_frameFit->Shown();
}

void TForm::Close()
{
    m_widget->close();
}

bool TForm::Visible() const
{
    return m_widget->isVisible();
}

void TForm::Activated()
{
    if (m_widget->focusWidget())
        return;
    if (TControl* first = FirstTabControl())
        WidgetOf(*first)->setFocus(Qt::ActiveWindowFocusReason);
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
    for (TControl* c : m_controls) {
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
        return TPlacedComponent::ReadProperty(reader, property);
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
