#include "winlib/win32/Win32.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

// The windows of forms and controls on Win32: a top-level window of the backend's class, BUTTON
// controls and image panels of the backend's class.

namespace winlib {

const wchar_t* const FormClassName = L"PixartaForm";
const wchar_t* const ImageClassName = L"PixartaImage";

namespace {

// The seam's window that a system window shows, kept as a property of the system window.
const wchar_t* const WindowProperty = L"PixartaWindow";

class TWin32WindowBase
{
public:
    HWND Handle() const { return m_handle; }
    TWindowEvents& Events() const { return m_events; }

    static TWin32WindowBase* Of(HWND handle)
    {
        return static_cast<TWin32WindowBase*>(GetPropW(handle, WindowProperty));
    }

protected:
    TWin32WindowBase(TWindowEvents& events, HWND handle) : m_events(events), m_handle(handle)
    {
        SetPropW(m_handle, WindowProperty, this);
    }
    virtual ~TWin32WindowBase()
    {
        RemovePropW(m_handle, WindowProperty);
        DestroyWindow(m_handle);
    }

private:
    TWindowEvents& m_events;
    HWND m_handle;
};

// A control's window: a child, of the parking window until it is placed.
HWND NewChild(const wchar_t* className, DWORD style)
{
    return CreateWindowExW(0, className, L"", WS_CHILD | WS_CLIPSIBLINGS | style, 0, 0, 0, 0,
                           ParkingWindow(), nullptr, Instance(), nullptr);
}

template <class TInterface>
class TWin32Window : public TInterface, public TWin32WindowBase
{
public:
    TWin32Window(TWindowEvents& events, HWND handle) : TWin32WindowBase(events, handle) {}

    void SetBounds(int left, int top, int width, int height) override
    {
        SetWindowPos(Handle(), nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    void SetParent(TWindow* parent) override
    {
        ::SetParent(Handle(), parent ? HandleOf(*parent) : ParkingWindow());
        if (!parent)
            return;
        // A control takes its window's font.
        SendMessageW(Handle(), WM_SETFONT, SendMessageW(HandleOf(*parent), WM_GETFONT, 0, 0),
                     FALSE);
        ShowWindow(Handle(), SW_SHOWNA);
    }
    void SetFocus() override { ::SetFocus(Handle()); }
    void Invalidate() override { InvalidateRect(Handle(), nullptr, TRUE); }
};

std::wstring TextOf(HWND handle)
{
    std::wstring text(GetWindowTextLengthW(handle) + 1, L'\0');
    text.resize(GetWindowTextW(handle, text.data(), static_cast<int>(text.size())));
    return text;
}

class TWin32FormWindow : public TWin32Window<TFormWindow>
{
public:
    explicit TWin32FormWindow(TWindowEvents& events)
        : TWin32Window(events,
                       CreateWindowExW(0, FormClassName, L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                       0, 0, 0, 0, nullptr, nullptr, Instance(), nullptr))
    {
    }
    ~TWin32FormWindow() override
    {
        DeleteObject(m_brush);
        DeleteObject(m_font);
    }

    std::string Text() const override { return Narrow(TextOf(Handle())); }
    void SetText(const std::string& text) override { SetWindowTextW(Handle(), Wide(text).c_str()); }
    void SetColor(std::uint32_t color) override
    {
        DeleteObject(m_brush);
        m_brush = CreateSolidBrush(color);
        InvalidateRect(Handle(), nullptr, TRUE);
    }
    void SetFont(const TFontSpec& font) override
    {
        const HFONT previous = m_font;
        m_font = NewFont(font);
        for (HWND child = GetWindow(Handle(), GW_CHILD); child;
             child = GetWindow(child, GW_HWNDNEXT))
            SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), TRUE);
        DeleteObject(previous);
    }
    void Show(TShowState state, bool activate) override
    {
        int command = activate ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE;
        if (state == TShowState::Minimized)
            command = activate ? SW_SHOWMINIMIZED : SW_SHOWMINNOACTIVE;
        else if (state == TShowState::Maximized)
            command = SW_SHOWMAXIMIZED;
        ShowWindow(Handle(), command);
        UpdateWindow(Handle());
    }
    void Close() override { SendMessageW(Handle(), WM_CLOSE, 0, 0); }
    bool Visible() const override { return IsWindowVisible(Handle()); }
    bool FocusInside() const override { return IsChild(Handle(), GetFocus()); }

    HBRUSH Brush() const { return m_brush; }
    HFONT Font() const { return m_font; }
    // The control that had the focus when the window was last active.
    HWND LastFocus() const { return m_lastFocus; }
    void SetLastFocus(HWND focus) { m_lastFocus = focus; }

private:
    HWND m_lastFocus = nullptr;
    HBRUSH m_brush = nullptr;
    HFONT m_font = nullptr;
};

class TWin32ButtonWindow : public TWin32Window<TButtonWindow>
{
public:
    explicit TWin32ButtonWindow(TWindowEvents& events)
        : TWin32Window(events, NewChild(WC_BUTTONW, WS_TABSTOP | BS_PUSHBUTTON))
    {
    }

    std::string Text() const override { return Narrow(TextOf(Handle())); }
    void SetText(const std::string& text) override { SetWindowTextW(Handle(), Wide(text).c_str()); }
};

class TWin32ImageWindow : public TWin32Window<TImageWindow>
{
public:
    explicit TWin32ImageWindow(TWindowEvents& events)
        : TWin32Window(events, NewChild(ImageClassName, 0))
    {
    }

    void PictureChanged() override { Invalidate(); }
};

// The brush behind a window's controls: its form's colour.
HBRUSH BackgroundOf(HWND window)
{
    auto* form = dynamic_cast<TWin32FormWindow*>(TWin32WindowBase::Of(window));
    return form && form->Brush() ? form->Brush() : GetSysColorBrush(COLOR_BTNFACE);
}

// Erases a window's client area to the colour behind the controls of the form given.
LRESULT EraseTo(HWND window, WPARAM dc, HWND form)
{
    RECT client;
    GetClientRect(window, &client);
    FillRect(reinterpret_cast<HDC>(dc), &client, BackgroundOf(form));
    return 1;
}

LRESULT CALLBACK FormProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* form = dynamic_cast<TWin32FormWindow*>(TWin32WindowBase::Of(window));
    if (!form)
        return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case WM_ERASEBKGND:
        return EraseTo(window, wParam, window);
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<LRESULT>(BackgroundOf(window));
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(form->Font());
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED && lParam)
            if (auto* button = TWin32WindowBase::Of(reinterpret_cast<HWND>(lParam)))
                Report([button] { button->Events().Clicked(); });
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            form->SetLastFocus(IsChild(window, focus) ? focus : nullptr);
            return 0;
        }
        if (HIWORD(wParam)) // minimised
            break;
        if (form->LastFocus() && IsChild(window, form->LastFocus()))
            SetFocus(form->LastFocus());
        Report([form] { form->Events().Activated(); });
        return 0;
    case WM_SYSCOLORCHANGE:
        Report([form] { form->Events().ColorsChanged(); });
        return 0;
    case WM_CLOSE:
        // The form owns its window and destroys it; closing hides it.
        Report([form] { form->Events().CloseAsked(); });
        ShowWindow(window, SW_HIDE);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK ImageProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* image = TWin32WindowBase::Of(window);
    if (!image)
        return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case WM_ERASEBKGND:
        // Without a picture the panel draws nothing, and its window's colour shows.
        return EraseTo(window, wParam, GetParent(window));
    case WM_PAINT: {
        PAINTSTRUCT paint;
        TPainter painter(BeginPaint(window, &paint));
        Report([image, &painter] { image->Events().Paint(painter); });
        EndPaint(window, &paint);
        return 0;
    }
    case WM_GETTEXTLENGTH:
    case WM_GETTEXT: {
        // Assistive technology names a window by its text: a panel's is its hint.
        std::wstring name;
        Report([image, &name] { name = Wide(image->Events().AccessibleName()); });
        if (message == WM_GETTEXTLENGTH)
            return static_cast<LRESULT>(name.size());
        if (wParam == 0)
            return 0;
        const std::size_t length = std::min<std::size_t>(name.size(), wParam - 1);
        name.copy(reinterpret_cast<wchar_t*>(lParam), length);
        reinterpret_cast<wchar_t*>(lParam)[length] = L'\0';
        return static_cast<LRESULT>(length);
    }
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

HWND HandleOf(const TWindow& window)
{
    return dynamic_cast<const TWin32WindowBase&>(window).Handle();
}

HFONT NewFont(const TFontSpec& font)
{
    return CreateFontW(font.Height, 0, 0, 0, font.Bold ? FW_BOLD : FW_NORMAL, font.Italic,
                       font.Underline, font.StrikeOut, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                       Wide(font.Name).c_str());
}

void RegisterWindowClasses()
{
    // The icon of the program's resources, in the caption and on the taskbar.
    const HICON icon = LoadIconW(Instance(), L"MAINICON");
    WNDCLASSEXW form{};
    form.cbSize = sizeof form;
    form.lpfnWndProc = &FormProcedure;
    form.hInstance = Instance();
    form.hIcon = icon;
    form.hIconSm = icon;
    form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    form.lpszClassName = FormClassName;
    RegisterClassExW(&form);
    WNDCLASSEXW image = form;
    image.lpfnWndProc = &ImageProcedure;
    image.hIcon = nullptr;
    image.hIconSm = nullptr;
    image.lpszClassName = ImageClassName;
    RegisterClassExW(&image);
}

std::unique_ptr<TFormWindow> NewFormWindow(TWindowEvents& events)
{
    return std::make_unique<TWin32FormWindow>(events);
}

std::unique_ptr<TButtonWindow> NewButtonWindow(TWindowEvents& events)
{
    return std::make_unique<TWin32ButtonWindow>(events);
}

std::unique_ptr<TImageWindow> NewImageWindow(TWindowEvents& events)
{
    return std::make_unique<TWin32ImageWindow>(events);
}

void SetTabOrder(const std::vector<TWindow*>& order)
{
    // The focus moves through a window's children in their order among their siblings.
    for (std::size_t i = 1; i < order.size(); ++i)
        SetWindowPos(HandleOf(*order[i]), HandleOf(*order[i - 1]), 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

} // namespace winlib
