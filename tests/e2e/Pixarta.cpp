#include "Pixarta.h"

#include "Wait.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <thread>

namespace e2e {

Pixarta::Pixarta(const XServer& server, const Picture& portrait, const std::string& binary,
                 const Options& options)
    : m_server(server),
      m_screen(options.screen ? *options.screen : server),
      m_scale(options.scale),
      m_client(options.client)
{
    Process::Options run;
    run.setEnv = {"DISPLAY=" + server.Name(), "XDG_RUNTIME_DIR=" + m_runtimeDir.Path()};
    run.setEnv.insert(run.setEnv.end(), options.setEnv.begin(), options.setEnv.end());
    run.unsetEnv = {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "QT_SCALE_FACTOR", "QT_FONT_DPI"};
    run.errorFile = options.errorFile;
    std::vector<std::string> command = {binary};
    command.insert(command.end(), options.arguments.begin(), options.arguments.end());
    const auto start = std::chrono::steady_clock::now();
    m_process = std::make_unique<Process>(command, run);

    std::vector<XWindow> windows;
    WaitUntil(
        [&] {
            windows = server.ViewableWindowsTitled(layout::kTitle);
            return windows.size() == 1 || !m_process->Running();
        },
        kPatience);
    if (windows.size() != 1)
        throw std::runtime_error("expected one window titled \"" + std::string(layout::kTitle) +
                                 "\", found " + std::to_string(windows.size()) + "; program " +
                                 DescribeStatus(m_process->WaitExit({})));
    m_window = windows.front();
    if (const std::string d = AwaitShown(layout::kImage1, portrait); !d.empty())
        throw std::runtime_error("the left panel never showed the built-in picture: " + d);
    m_started = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
}

Rect Pixarta::Client() const
{
    if (m_client)
        return m_client();
    return m_server.ClientRectOnScreen(m_window);
}

std::optional<Rect> Pixarta::Frame() const
{
    const auto e = m_server.FrameExtents(m_window);
    if (!e)
        return std::nullopt;
    const Rect c = Client();
    const auto [left, right, top, bottom] =
        std::array<int, 4>{int((*e)[0]), int((*e)[1]), int((*e)[2]), int((*e)[3])};
    return Rect{c.x - left, c.y - top, c.width + left + right, c.height + top + bottom};
}

Picture Pixarta::CaptureInClient(const Rect& r) const
{
    const Rect client = Client();
    const int s = m_scale;
    return m_screen.Capture({client.x + r.x * s, client.y + r.y * s, r.width * s, r.height * s});
}

void Pixarta::Click(const Rect& control) const
{
    const Rect client = Client();
    m_screen.Click(client.x + control.CenterX() * m_scale, client.y + control.CenterY() * m_scale);
}

std::string Pixarta::AwaitShown(const Rect& control, const Picture& expected,
                                const std::function<void()>& action) const
{
    // Reads this far apart, this many alike in a row: the program has finished drawing.
    constexpr auto kSettleInterval = std::chrono::milliseconds(40);
    constexpr int kSettledReads = 3;
    // An area that still shows what it showed before the action may only be waiting for the
    // program to get to the action. The program is given ten times as long as its whole start
    // took in this run, and never less than 5 s: the start (Qt, the fonts, the description, the
    // first paint) is far more work than any action, done on the same machine under the same
    // load. Before the start has been seen through, only the patience limits the wait.
    const auto unchangedLimit =
        action && m_started.count() > 0
            ? std::max<std::chrono::milliseconds>(std::chrono::seconds(5), 10 * m_started)
            : std::chrono::milliseconds(kPatience);

    const Picture wanted = reference::Enlarged(expected, m_scale);
    const Picture before = CaptureInClient(control);
    if (action)
        action();
    const auto start = std::chrono::steady_clock::now();
    Picture last = before;
    int alike = 1;
    for (;;) {
        Picture shown = CaptureInClient(control);
        const std::string difference = reference::Difference(shown, wanted);
        if (difference.empty())
            return {};
        const auto waited = std::chrono::steady_clock::now() - start;
        alike = shown == last ? alike + 1 : 1;
        if (alike >= kSettledReads && shown != before)
            return "settled on a wrong picture: " + difference;
        if (alike >= kSettledReads && waited >= unchangedLimit)
            return "as before the action after " + std::to_string(unchangedLimit.count()) +
                   " ms (the start took " + std::to_string(m_started.count()) +
                   " ms): " + difference;
        if (waited >= kPatience)
            return "still changing after " + std::to_string(kPatience.count()) +
                   " s: " + difference;
        last = std::move(shown);
        std::this_thread::sleep_for(kSettleInterval);
    }
}

std::optional<int> Pixarta::Close()
{
    m_server.RequestClose(m_window);
    return m_process->WaitExit(kPatience);
}

std::optional<int> Pixarta::WaitExit(std::chrono::milliseconds timeout)
{
    return m_process->WaitExit(timeout);
}

} // namespace e2e
