#include "winlib/controls/Button.h"
#include "winlib/forms/Application.h"
#include "winlib/forms/Form.h"
#include "winlib/streaming/Reader.h"

#include <QPushButton>

TButton::TButton(TComponent* Owner) : TControl(Owner)
{
    auto* button = new QPushButton;
    QObject::connect(button, &QPushButton::clicked,
                     [this] { Application->Dispatch([this] { Click(); }); });
    SetWidget(button);
}

String TButton::Caption() const
{
    return static_cast<QPushButton*>(Widget())->text().toStdString();
}

void TButton::SetCaption(const String& caption)
{
    static_cast<QPushButton*>(Widget())->setText(QString::fromStdString(caption));
}

void TButton::SetTabOrder(int tabOrder)
{
    m_tabOrder = tabOrder;
    if (Parent())
        Parent()->UpdateTabOrder();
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
