#include "tests/support/Screen.h"
#include "winlib/forms/Form.h"
#include "winlib/win32/TestBridge.h"

// What the user sees on Windows: the window's client area as painted, clicks through the
// window's messages, the paints that the event loop takes.

namespace {

reference::Picture Painted(const winlib::TWindow& window)
{
    int width = 0;
    int height = 0;
    const std::vector<std::uint8_t> pixels = winlib::PaintedClientArea(window, width, height);
    return reference::Picture::FromBgrx(pixels.data(), width, height,
                                        static_cast<std::size_t>(width) * 4);
}

} // namespace

reference::Picture Painted(TForm& form)
{
    return Painted(form.Window());
}

reference::Picture Painted(TControl& control)
{
    return Painted(control.Window());
}

void ClickControl(TControl* control)
{
    winlib::ClickWindow(control->Window());
    ProcessEvents();
}

void ProcessEvents()
{
    winlib::ProcessWindowEvents();
}

struct TPaintCount::TWatch
{
    explicit TWatch(const winlib::TWindow& window) : Paints(window) {}

    winlib::TPaintWatch Paints;
};

TPaintCount::TPaintCount(TControl& control) : m_watch(std::make_unique<TWatch>(control.Window())) {}

TPaintCount::~TPaintCount() = default;

int TPaintCount::Count() const
{
    return m_watch->Paints.Count();
}
