// What the Wine tests ask the system itself, from inside the prefix: where a window is by
// GetWindowRect, its show state and focus, and what an error box holds. One question per run,
// answered as "name value" lines on stdout in UTF-8; exit code 1 when the window is not there.
//   probe window TITLE      the top-level window with this title
//   probe box TITLE         the message box with this title
//   probe close TITLE       asks the window to close, as its system menu does
//   probe run SHOW PROGRAM  starts the program with that show command, as a launcher does, and
//                           returns its exit code once it has ended
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string Utf8(const std::wstring& s)
{
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, s.c_str(), int(s.size()), nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, s.c_str(), int(s.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring Text(HWND w)
{
    std::wstring s(std::size_t(GetWindowTextLengthW(w)) + 1, L'\0');
    s.resize(std::size_t(GetWindowTextW(w, s.data(), int(s.size()))));
    return s;
}

std::wstring ClassOf(HWND w)
{
    wchar_t name[256] = {};
    GetClassNameW(w, name, 256);
    return name;
}

void Line(const char* name, const std::string& value)
{
    std::printf("%s %s\n", name, value.c_str());
}

void RectLine(const char* name, int x, int y, int width, int height)
{
    std::printf("%s %d %d %d %d\n", name, x, y, width, height);
}

int Window(HWND w)
{
    RECT r{};
    GetWindowRect(w, &r);
    RectLine("rect", r.left, r.top, r.right - r.left, r.bottom - r.top);
    RECT c{};
    GetClientRect(w, &c);
    POINT origin{0, 0};
    ClientToScreen(w, &origin);
    RectLine("client", origin.x, origin.y, c.right, c.bottom);
    Line("visible", IsWindowVisible(w) ? "yes" : "no");
    Line("state", IsIconic(w) ? "minimized" : IsZoomed(w) ? "maximized" : "normal");
    Line("foreground", GetForegroundWindow() == w ? "yes" : "no");
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(w, nullptr), &info);
    Line("focus", info.hwndFocus ? Utf8(Text(info.hwndFocus)) : "");
    return 0;
}

// The standard icon that the box's icon control shows: each one drawn here on the box's
// background and compared with what the screen shows of the control. The nearest one, as the
// control may blend it otherwise than DrawIconEx does here (Wine 10 does), when it is clearly
// nearer than the others: a control that shows none of them is "unclear".
std::string IconShown(HWND box)
{
    HWND control = nullptr;
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if ((GetWindowLongW(c, GWL_STYLE) & SS_TYPEMASK) == SS_ICON && IsWindowVisible(c))
            control = c;
    if (!control)
        return "none";
    RECT r{};
    GetWindowRect(control, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    const auto grab = [&](auto draw) {
        void* bits = nullptr;
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(dc, bitmap);
        draw(dc);
        GdiFlush();
        std::string pixels(static_cast<const char*>(bits), std::size_t(width) * height * 4);
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        return pixels;
    };
    const std::string shown = grab([&](HDC dc) {
        HDC screen = GetDC(nullptr);
        BitBlt(dc, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
        ReleaseDC(nullptr, screen);
    });
    const struct
    {
        const wchar_t* id;
        const char* name;
    } icons[] = {{IDI_ERROR, "error"},
                 {IDI_WARNING, "warning"},
                 {IDI_INFORMATION, "information"},
                 {IDI_QUESTION, "question"}};
    std::string nearest;
    long long least = -1, second = -1;
    for (const auto& icon : icons) {
        const std::string drawn = grab([&](HDC dc) {
            RECT all{0, 0, width, height};
            FillRect(dc, &all, GetSysColorBrush(COLOR_3DFACE));
            DrawIconEx(dc, 0, 0, LoadIconW(nullptr, icon.id), 0, 0, 0, nullptr, DI_NORMAL);
        });
        long long distance = 0;
        for (std::size_t i = 0; i < drawn.size(); ++i)
            if (i % 4 != 3) // blue, green, red; the fourth byte is no colour
                distance += std::abs(int(static_cast<unsigned char>(drawn[i])) -
                                     int(static_cast<unsigned char>(shown[i])));
        if (least < 0 || distance < least) {
            second = least;
            least = distance;
            nearest = icon.name;
        } else if (second < 0 || distance < second) {
            second = distance;
        }
    }
    return 2 * least < second ? nearest : "unclear";
}

int Box(HWND box)
{
    if (!IsWindowVisible(box))
        return 1;
    const HWND owner = GetWindow(box, GW_OWNER);
    Line("owner", owner ? Utf8(Text(owner)) : "");
    // The message is the static control that is no icon; the buttons are the rest.
    std::string buttons;
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (!IsWindowVisible(c))
            continue;
        const std::wstring cls = ClassOf(c);
        if (_wcsicmp(cls.c_str(), L"Static") == 0 &&
            (GetWindowLongW(c, GWL_STYLE) & SS_TYPEMASK) != SS_ICON)
            Line("text", Utf8(Text(c)));
        else if (_wcsicmp(cls.c_str(), L"Button") == 0)
            buttons += (buttons.empty() ? "" : ",") + Utf8(Text(c));
    }
    Line("buttons", buttons);
    Line("icon", IconShown(box));
    return 0;
}

int Run(int show, const wchar_t* program)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = WORD(show);
    PROCESS_INFORMATION process{};
    std::wstring commandLine = std::wstring(L"\"") + program + L"\"";
    if (!CreateProcessW(program, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return 126;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return int(code);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const std::wstring question = argc > 1 ? argv[1] : L"";
    if (question == L"run" && argc == 4)
        return Run(_wtoi(argv[2]), argv[3]);
    if (argc != 3)
        return 2;
    if (question == L"box") {
        HWND box = FindWindowW(L"#32770", argv[2]);
        return box ? Box(box) : 1;
    }
    HWND w = FindWindowW(nullptr, argv[2]);
    if (!w)
        return 1;
    if (question == L"window")
        return Window(w);
    if (question == L"close")
        return PostMessageW(w, WM_SYSCOMMAND, SC_CLOSE, 0) ? 0 : 1;
    return 2;
}
