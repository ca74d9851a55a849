#pragma once

// The platform seam: all that the window library asks of the window system beneath it. One
// backend implements it for each system (winlib/qt: Qt Widgets on X11 and Wayland; winlib/win32:
// the Win32 API), and exactly one is built into a program. The library's layers call only what
// is declared here and include no system header; a backend includes its system's headers beside
// this one, so its names are the library's own and clash with none of theirs.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace winlib {

// --- The program and its event loop

// Brings the window system up for the program; the reason it cannot (no display to reach, say)
// as one line, or empty. Called once, before anything else here.
std::string StartPlatform(int argc, char** argv);
// After the last window has gone.
void StopPlatform();

// The program file's name, without its directory.
std::string ProgramFileName();
// How the launcher asked the main window to open: 1 normal, 3 maximised, 7 minimised without
// activation, as the system passes it to WinMain; 1 where the system has no such thing.
int LauncherShowCommand();
// The name the desktop knows the program by; window titles stay as they are.
void SetProgramTitle(const std::string& title);
// The text in lower case, as the system's locale maps it (UTF-8 in and out).
std::string LowerCase(std::string_view text);
// A file embedded in the program under that name, read in place; nullopt when there is none or
// when it is not stored as plain bytes.
std::optional<std::span<const std::uint8_t>> ProgramResource(const std::string& name);

// Takes and dispatches events until QuitEventLoop is called.
void RunEventLoop();
void QuitEventLoop();

// Runs its handler each time the event loop is about to wait for events, for as long as it
// lives. Backends call RunAll before they wait.
class TIdleWatch
{
public:
    explicit TIdleWatch(std::function<void()> handler);
    ~TIdleWatch();
    TIdleWatch(const TIdleWatch&) = delete;
    TIdleWatch& operator=(const TIdleWatch&) = delete;

    static void RunAll();

private:
    std::function<void()> m_handler;
};

// --- Pixels

// 32-bit pixels that the platform keeps, in the layout of gdi/PixelView.h: a bitmap's own (Qt's
// image, a DIB section), or what a backend keeps to paint foreign pixels from.
class TPixelStore
{
public:
    virtual ~TPixelStore() = default;

    std::uint8_t* Bits = nullptr; // the top row; null when empty
    std::ptrdiff_t Stride = 0;    // Width × 4 for a bitmap's own pixels, whose writes rely on it
    int Width = 0;
    int Height = 0;
};

// width × height pixels, of any content; null, with the system's reason in error (or none), when
// the system has no memory for them. Sizes of 0 give an empty store.
std::unique_ptr<TPixelStore> NewPixelStore(int width, int height, std::string& error);
// A picture file of a kind the library does not read in place (BMPs of other depths and
// compressions), decoded by the system; null when it is none.
std::unique_ptr<TPixelStore> DecodePicture(std::span<const std::uint8_t> file);
// The colour 0x00BBGGRR of a classic system colour index, 0 to 30; 0 for one that names none.
std::uint32_t SystemColor(int index);

// --- Windows

class TPainter; // a window being painted, as its backend draws on it

// The pixels of a bitmap drawn into a rectangle of the window being painted, scaled to fit it.
// store holds the bitmap's own pixels, or is null for foreign ones, where the backend may keep
// what it paints them from until the bitmap goes.
struct TPaintedPixels
{
    const std::uint8_t* Bits;
    std::ptrdiff_t Stride;
    int Width;
    int Height;
    std::unique_ptr<TPixelStore>& Store;
};
void PaintPixels(TPainter& painter, const TPaintedPixels& pixels, int left, int top, int width,
                 int height);

// What a window tells the form or control it shows. Backends call these from their event loop.
class TWindowEvents
{
public:
    virtual void Paint(TPainter&) {} // an image panel is painted
    virtual void Clicked() {}        // a button is pressed: a click, Space or Enter
    virtual void Activated() {}      // a top-level window has become the active one
    virtual void CloseAsked() {}     // a top-level window is closing
    virtual void ColorsChanged() {}  // the system's colours have changed
    virtual std::string AccessibleName() const { return {}; } // a panel's, for assistive technology

protected:
    ~TWindowEvents() = default;
};

struct TFontSpec
{
    std::string Name;
    int Height = 0; // negative: the character height in pixels; positive: the cell height
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
};

// A window of the system: a form's top-level window, or a control's child window.
class TWindow
{
public:
    virtual ~TWindow() = default;

    // A top-level window's outer rectangle on the screen, frame included; a child's rectangle in
    // its parent's client area.
    virtual void SetBounds(int left, int top, int width, int height) = 0;
    // A child shows once it has a parent; null takes it off its parent.
    virtual void SetParent(TWindow* parent) = 0;
    virtual void SetFocus() = 0;
    // Marks the whole window for one repaint from the event loop.
    virtual void Invalidate() = 0;
};

class TButtonWindow : public TWindow
{
public:
    virtual std::string Text() const = 0;
    virtual void SetText(const std::string& text) = 0;
};

class TImageWindow : public TWindow
{
public:
    // The panel shows a new picture: repainted once, and told to assistive technology once it is
    // on screen.
    virtual void PictureChanged() = 0;
};

enum class TShowState
{
    Normal,
    Minimized,
    Maximized,
};

class TFormWindow : public TWindow
{
public:
    virtual std::string Text() const = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual void SetColor(std::uint32_t color) = 0;  // 0x00BBGGRR, behind the controls
    virtual void SetFont(const TFontSpec& font) = 0; // the controls' font
    virtual void Show(TShowState state, bool activate) = 0;
    virtual void Close() = 0;
    virtual bool Visible() const = 0;
    // Whether one of its controls has the focus.
    virtual bool FocusInside() const = 0;
};

std::unique_ptr<TFormWindow> NewFormWindow(TWindowEvents& events);
std::unique_ptr<TButtonWindow> NewButtonWindow(TWindowEvents& events);
std::unique_ptr<TImageWindow> NewImageWindow(TWindowEvents& events);
// Tab and Shift+Tab move the focus through the children of one parent in this order.
void SetTabOrder(const std::vector<TWindow*>& order);

// The height in pixels of the digit "0" in the font on the screen.
int TextHeight(const TFontSpec& font);

// The modal error box: an error icon, OK; owned by the window given, or none.
void ShowErrorBox(TWindow* owner, const std::string& title, const std::string& text);

} // namespace winlib
