#include "winlib/controls/Control.h"
#include "winlib/forms/Form.h"
#include "winlib/streaming/Reader.h"

#include <QWidget>

TControl::TControl(TComponent* Owner) : TComponent(Owner) {}

TControl::~TControl()
{
    if (m_parent)
        m_parent->RemoveControl(this);
    delete m_widget;
}

void TControl::SetWidget(QWidget* widget)
{
    m_widget = widget;
    m_widget->setGeometry(m_left, m_top, m_width, m_height);
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    if (m_widget)
        m_widget->setGeometry(left, top, width, height);
}

void TControl::SetParent(TForm* parent)
{
    if (m_parent)
        m_parent->RemoveControl(this);
    m_parent = parent;
    if (m_parent)
        m_parent->InsertControl(this);
    m_widget->setParent(parent ? parent->Widget() : nullptr);
    if (parent)
        m_widget->show();
}

void TControl::Invalidate()
{
    m_widget->update();
}

bool TControl::ReadProperty(TReader& reader, const TPropertyNode& property)
{
    if (property.Name == "Left")
        SetLeft(reader.ReadPosition(property));
    else if (property.Name == "Top")
        SetTop(reader.ReadPosition(property));
    else if (property.Name == "Width")
        SetWidth(reader.ReadSize(property));
    else if (property.Name == "Height")
        SetHeight(reader.ReadSize(property));
    else
        return TComponent::ReadProperty(reader, property);
    return true;
}
