#pragma once

#include "winlib/controls/Control.h"

// A push button: a click, Space or Enter while it has focus, or Click() runs OnClick.
class TButton : public TControl
{
public:
    explicit TButton(TComponent* Owner);

    String Caption() const;
    void SetCaption(const String& caption);
    int TabOrder() const override { return m_tabOrder; }
    void SetTabOrder(int tabOrder);

    void Click();

    TNotifyEvent OnClick;

    bool ReadProperty(winlib::TReader& reader, const winlib::TPropertyNode& property) override;

protected:
    void Clicked() override;

private:
    winlib::TButtonWindow& ButtonWindow() const;

    int m_tabOrder = 0;
};
