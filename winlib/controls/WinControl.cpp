#include "winlib/controls/WinControl.h"

#include <algorithm>

using namespace winlib;

// SetParent(nullptr) calls back into RemoveControl, which shortens the list and so ends the loop.
TWinControl::~TWinControl()
{
    // Controls that outlive their parent are left without one.
    while (!m_controls.empty())
        m_controls.back()->SetParent(nullptr);
}

void TWinControl::InsertControl(TControl* control)
{
    m_controls.push_back(control);
}

void TWinControl::RemoveControl(TControl* control)
{
    std::erase(m_controls, control);
}

TControl* TWinControl::FirstTabControl() const
{
    TControl* first = nullptr;
    // On equal TabOrder the control placed earlier wins, as with the stable sort in
    // UpdateTabOrder.
    for (TControl* control : m_controls)
        if (control->TabOrder() >= 0 && (!first || control->TabOrder() < first->TabOrder()))
            first = control;
    return first;
}

void TWinControl::UpdateTabOrder()
{
    std::vector<TControl*> order;
    std::copy_if(m_controls.begin(), m_controls.end(), std::back_inserter(order),
                 [](const TControl* c) { return c->TabOrder() >= 0; });
    std::stable_sort(order.begin(), order.end(), [](const TControl* a, const TControl* b) {
        return a->TabOrder() < b->TabOrder();
    });
    std::vector<winlib::TWindow*> windows;
    for (TControl* control : order)
        windows.push_back(&control->Window());
    winlib::SetTabOrder(windows);
}
