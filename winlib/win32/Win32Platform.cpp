#include "winlib/classes/EventDispatch.h"
#include "winlib/win32/Win32.h"

#include <commctrl.h>

#include <exception>

// The program and its event loop on Win32.

namespace winlib {

namespace {

int s_loops = 0; // event loops running, innermost last

} // namespace

std::wstring Wide(std::string_view text)
{
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    std::wstring wide(MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

std::string Narrow(std::wstring_view text)
{
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    std::string narrow(
        WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(),
                        static_cast<int>(narrow.size()), nullptr, nullptr);
    return narrow;
}

std::string LastErrorText()
{
    const DWORD error = GetLastError();
    if (error == ERROR_SUCCESS)
        return {};
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message(text, length);
    LocalFree(text);
    // The system ends its texts with a line break, which a message box shows as an empty line.
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r'))
        message.pop_back();
    return Narrow(message);
}

void Report(void (*call)(void* context), void* context)
{
    try {
        call(context);
    } catch (...) {
        if (!ApplicationHandleException)
            std::terminate();
        ApplicationHandleException();
    }
}

HINSTANCE Instance()
{
    return GetModuleHandleW(nullptr);
}

HWND ParkingWindow()
{
    static const HWND parking = CreateWindowExW(0, FormClassName, L"", WS_POPUP, 0, 0, 0, 0,
                                                nullptr, nullptr, Instance(), nullptr);
    return parking;
}

std::string StartPlatform(int, char**)
{
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    RegisterWindowClasses();
    return "";
}

void StopPlatform() {}

std::string ProgramFileName()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return Narrow(path.substr(path.find_last_of(L"\\/") + 1));
}

int LauncherShowCommand()
{
    // What the system passes WinMain as its show command.
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    return startup.dwFlags & STARTF_USESHOWWINDOW ? startup.wShowWindow : SW_SHOWDEFAULT;
}

// The taskbar shows the main window's own caption and icon.
void SetProgramTitle(const std::string&) {}

std::string LowerCase(std::string_view text)
{
    std::wstring wide = Wide(text);
    CharLowerBuffW(wide.data(), static_cast<DWORD>(wide.size()));
    return Narrow(wide);
}

std::optional<std::span<const std::uint8_t>> ProgramResource(const std::string& name)
{
    const HRSRC found = FindResourceW(nullptr, Wide(name).c_str(), MAKEINTRESOURCEW(10));
    const HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data)
        return std::nullopt;
    // Resources stay where the program was loaded for as long as it runs.
    return std::span(static_cast<const std::uint8_t*>(data), SizeofResource(nullptr, found));
}

void RunEventLoop()
{
    ++s_loops;
    const int depth = s_loops;
    MSG message;
    for (;;) {
        if (!PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE))
            TIdleWatch::RunAll();
        if (GetMessageW(&message, nullptr, 0, 0) <= 0)
            break;
        // Enter and the keypad's Enter press the focused button, as Space does; held down, it
        // presses once. The dialog manager would press the default button instead.
        if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN) {
            wchar_t className[16] = {};
            GetClassNameW(message.hwnd, className, 16);
            if (lstrcmpiW(className, WC_BUTTONW) == 0) {
                if (!(message.lParam & (1 << 30)))
                    SendMessageW(message.hwnd, BM_CLICK, 0, 0);
                continue;
            }
        }
        // Tab and Shift+Tab move the focus through the window's controls.
        const HWND root = GetAncestor(message.hwnd, GA_ROOT);
        if (root && IsDialogMessageW(root, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    s_loops = depth - 1;
}

void QuitEventLoop()
{
    // Only a loop that runs can end: a quit message left in the queue would end the next modal
    // loop instead, a message box's.
    if (s_loops > 0)
        PostQuitMessage(0);
}

void ShowErrorBox(TWindow* owner, const std::string& title, const std::string& text)
{
    MessageBoxW(owner ? HandleOf(*owner) : nullptr, Wide(text).c_str(), Wide(title).c_str(),
                MB_OK | MB_ICONERROR);
}

int TextHeight(const TFontSpec& font)
{
    const HDC screen = GetDC(nullptr);
    const HFONT handle = NewFont(font);
    const HGDIOBJ previous = SelectObject(screen, handle);
    SIZE size{};
    GetTextExtentPoint32W(screen, L"0", 1, &size);
    SelectObject(screen, previous);
    DeleteObject(handle);
    ReleaseDC(nullptr, screen);
    return size.cy;
}

} // namespace winlib
