#pragma once

#include "winlib/controls/WinControl.h"
#include "winlib/forms/FormClass.h"
#include "winlib/graphics/Color.h"
#include "winlib/graphics/Font.h"

#include <memory>
#include <string_view>

enum class TWindowState
{
    wsNormal,
    wsMinimized,
    wsMaximized,
};

// A top-level window. Creating one reads the stored description of its class, which lays out its
// controls; Left, Top, Width and Height are its outer rectangle, frame included.
class TForm : public TWinControl
{
public:
    TForm(TComponent* Owner, const TFormClass& formClass);
    // Builds the form from the given description instead of the stored one.
    TForm(TComponent* Owner, const TFormClass& formClass, std::string_view description);
    ~TForm() override;

    String Caption() const;
    void SetCaption(const String& caption);
    TColor Color() const { return m_color; }
    const TFont& Font() const { return m_font; }
    void SetFont(const TFont& font);
    int PixelsPerInch() const { return m_pixelsPerInch; }
    int TextHeight() const { return m_textHeight; }
    bool Scaled() const { return m_scaled; }
    bool OldCreateOrder() const { return m_oldCreateOrder; }
    TWindowState WindowState() const { return m_windowState; }
    void SetWindowState(TWindowState state) { m_windowState = state; }
    // Shows the window without taking the focus from the active one.
    void SetShowWithoutActivating(bool value) { m_showWithoutActivating = value; }

    void Show();
    void Close();
    bool Visible() const;

    // How the window measures the height of "0" in its font; tests put their own in.
    using TTextHeightMeter = int (*)(const TFont& font);
    static void SetTextHeightMeter(TTextHeightMeter meter);
    static int MeasureTextHeight(const TFont& font);

    bool ReadProperty(winlib::TReader& reader, const winlib::TPropertyNode& property) override;
    void Loaded() override;

protected:
    // For the fields of a derived form: the component that its description created by that name.
    template <class T>
    T* Published(const String& name) const
    {
        T* component = dynamic_cast<T*>(FindComponent(name));
        if (!component)
            MissingPublished(name);
        return component;
    }

    // The window takes its bounds when it is shown.
    void BoundsChanged() override {}
    void Activated() override;
    void CloseAsked() override;
    void ColorsChanged() override { ApplyColor(); }

private:
    [[noreturn]] void MissingPublished(const String& name) const;
    void ScaleControls(int multiplier, int divider);
    void ApplyColor();

    winlib::TFormWindow& FormWindow() const;

    String m_className;
    TColor m_color = clBtnFace;
    TFont m_font;
    int m_pixelsPerInch = 96;
    int m_textHeight = 13;
    bool m_scaled = true;
    bool m_oldCreateOrder = false;
    bool m_showWithoutActivating = false;
    TWindowState m_windowState = TWindowState::wsNormal;
};
