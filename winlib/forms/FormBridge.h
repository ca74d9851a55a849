#pragma once

// The Qt side of forms, for the window library's own sources, tests and benchmarks; not for
// programs.

#include "winlib/controls/ControlBridge.h"
#include "winlib/forms/Form.h"

#include <QCloseEvent>
#include <QWidget>

namespace winlib {

// The form's top-level window; it tells the form what the window system does to it.
class TFormWidget : public QWidget
{
public:
    explicit TFormWidget(TForm& form) : m_form(form) {}

protected:
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::ActivationChange && isActiveWindow())
            m_form.Activated();
        else if (event->type() == QEvent::ApplicationPaletteChange)
            m_form.ApplyColor();
    }

    void closeEvent(QCloseEvent* event) override
    {
        event->accept();
        m_form.Closed();
    }

private:
    TForm& m_form;
};

} // namespace winlib
