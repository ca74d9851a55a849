/*
 * Shows a push button through a QPushButton and turns its clicks into calls of OnClick. The
 * widget's clicked signal, whether from the mouse, Space or Enter, goes through DispatchEvent to
 * Click(), which runs the handler if one is set. The caption lives in the widget, while the tab
 * order is kept here and makes the parent relink its controls.
 */
#include "winlib/controls/Button.h"
#include "winlib/classes/ClassRegistry.h"
#include "winlib/classes/EventDispatch.h"
#include "winlib/controls/ControlBridge.h"
#include "winlib/controls/WinControl.h"
#include "winlib/streaming/Reader.h"

#include <QKeyEvent>
#include <QPushButton>

using namespace winlib;

namespace {

// Enter and the keypad's Enter press the focused button, as Space does; outside a dialog a
// QPushButton would let them pass.
class ButtonWidget : public QPushButton
{
protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
            QPushButton::keyPressEvent(event);
            return;
        }
        // Held down, Space clicks once; so does Enter.
        if (!event->isAutoRepeat())
            click();
        // Accepted on auto-repeat too, so a held Enter does not travel on to the parent widget.
        event->accept();
    }
};

[[maybe_unused]] const bool s_registered = RegisterClass<TButton>("TButton");

QPushButton* ButtonOf(const TButton& button)
{
    // The cast holds because the constructor gives the control a ButtonWidget.
    return static_cast<QPushButton*>(WidgetOf(button));
}

} // namespace

TButton::TButton(TComponent* Owner)
    : TControl(Owner, MakeControlWidget(std::make_unique<ButtonWidget>()))
{
    QObject::connect(ButtonOf(*this), &QPushButton::clicked,
                     [this] { DispatchEvent([this] { Click(); }); });
}

String TButton::Caption() const
{
    return ButtonOf(*this)->text().toStdString();
}

void TButton::SetCaption(const String& caption)
{
    ButtonOf(*this)->setText(QString::fromStdString(caption));
}

void TButton::SetTabOrder(int tabOrder)
{
    m_tabOrder = tabOrder;
    // Without a parent there are no neighbours to link to; the number waits for the parent's next
    // UpdateTabOrder.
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
