#pragma once

#include "winlib/classes/Component.h"
#include "winlib/gdi/Gdi.h"

class QWidget;
class TForm;

// A control on a form: position and size relative to the form's client area.
class TControl : public TComponent
{
public:
    explicit TControl(TComponent* Owner);
    ~TControl() override;

    int Left() const { return m_left; }
    int Top() const { return m_top; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void SetLeft(int left) { SetBounds(left, m_top, m_width, m_height); }
    void SetTop(int top) { SetBounds(m_left, top, m_width, m_height); }
    void SetWidth(int width) { SetBounds(m_left, m_top, width, m_height); }
    void SetHeight(int height) { SetBounds(m_left, m_top, m_width, height); }
    void SetBounds(int left, int top, int width, int height);
    TRect ClientRect() const { return TRect{0, 0, m_width, m_height}; }

    TForm* Parent() const { return m_parent; }
    void SetParent(TForm* parent);
    // Position in the parent's tab order; -1 for controls that take no focus.
    virtual int TabOrder() const { return -1; }

    // Marks the whole control for repainting from the event loop.
    void Invalidate();

    QWidget* Widget() const { return m_widget; }

    bool ReadProperty(TReader& reader, const TPropertyNode& property) override;

protected:
    void SetWidget(QWidget* widget);

private:
    QWidget* m_widget = nullptr;
    TForm* m_parent = nullptr;
    int m_left = 0;
    int m_top = 0;
    int m_width = 0;
    int m_height = 0;
};
