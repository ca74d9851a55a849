#include "winlib/controls/Button.h"
#include "winlib/classes/ClassRegistry.h"
#include "winlib/classes/EventDispatch.h"
#include "winlib/controls/WinControl.h"
#include "winlib/streaming/Reader.h"

using namespace winlib;

namespace {

[[maybe_unused]] const bool s_registered = RegisterClass<TButton>("TButton");

} // namespace

TButton::TButton(TComponent* Owner) : TControl(Owner, &NewButtonWindow) {}

String TButton::Caption() const
{
    return ButtonWindow().Text();
}

void TButton::SetCaption(const String& caption)
{
    ButtonWindow().SetText(caption);
}

void TButton::SetTabOrder(int tabOrder)
{
    m_tabOrder = tabOrder;
    // Without a parent there are no neighbours to link to; the number waits for the parent's next
    // UpdateTabOrder.
    if (Parent())
        Parent()->UpdateTabOrder();
}

void TButton::Clicked()
{
    DispatchEvent([this] { Click(); });
}

TButtonWindow& TButton::ButtonWindow() const
{
    return static_cast<TButtonWindow&>(Window());
}

void TButton::Click()
{
    if (OnClick)
        OnClick(this);
}

bool TButton::ReadProperty(TReader& reader, const TPropertyNode& property)
{
    if (property.Name == "Caption")
        SetCaption(reader.ReadString(property));
    else if (property.Name == "TabOrder")
        SetTabOrder(reader.ReadInteger(property));
    else if (property.Name == "OnClick")
        OnClick = reader.ReadMethod(property);
    else
        return TControl::ReadProperty(reader, property);
    return true;
}
