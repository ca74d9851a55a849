#pragma once

#include "winlib/controls/Control.h"

#include <vector>

// A control that holds others, forms among them: the controls placed on it, in the order they
// were placed, and their tab order.
class TWinControl : public TControl
{
public:
    ~TWinControl() override;

    int ControlCount() const { return static_cast<int>(m_controls.size()); }
    TControl* Controls(int index) const { return m_controls.at(index); }
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    // The first control in tab order, which gets the focus when the window becomes active.
    TControl* FirstTabControl() const;
    void UpdateTabOrder();

protected:
    using TControl::TControl;

private:
    std::vector<TControl*> m_controls;
};
