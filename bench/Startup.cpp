// Start-up figures under Xvfb: time from spawning a program to its window mapped and painted,
// and the program's peak resident memory, for pixarta against a bare Qt window.
#include "Median.h"
#include "Process.h"
#include "XReply.h"
#include "XServer.h"
#include "tests/reference/Layout.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using reference::layout::kImage1;

constexpr auto giveUpAfter = std::chrono::seconds(20);

struct Probe
{
    int x = 0;
    int y = 0;
    unsigned long rgb = 0; // 0x00RRGGBB, as a 24-bit TrueColor visual reads it
};

struct Start
{
    double mappedMs = 0;
    double paintedMs = 0;
    double peakRssMiB = 0;
};

struct Program
{
    std::string label;
    std::string path;
    std::vector<Probe> probes; // all must show their colour for the window to count as painted
    std::vector<Start> starts;
};

// The programs see only the benchmark's server, on their default platform.
e2e::Process::Options ChildOptions(const e2e::XServer& server)
{
    e2e::Process::Options options;
    options.setEnv = {"DISPLAY=" + server.Name()};
    options.unsetEnv = {"QT_QPA_PLATFORM", "XAUTHORITY"};
    return options;
}

// Watches the server's connection for the programs' windows being mapped.
class Observer
{
public:
    explicit Observer(const e2e::XServer& server)
        : m_display(server.Dpy()), m_options(ChildOptions(server))
    {
        m_root = DefaultRootWindow(m_display);
        m_pidAtom = XInternAtom(m_display, "_NET_WM_PID", False);
        XSelectInput(m_display, m_root, SubstructureNotifyMask);
        XSync(m_display, True);
    }

    // Starts the program and watches it until every probe shows its colour; then ends it.
    std::optional<Start> Measure(const std::string& path, const std::vector<Probe>& probes)
    {
        XSync(m_display, True);
        const auto begin = Clock::now();
        e2e::Process program({path}, m_options);
        const pid_t pid = program.Pid();
        Window window = 0;
        Start start;
        bool painted = false;
        // A program that cannot start or ends early is noticed at once, not after the patience is
        // up.
        while (!painted && program.Running() && Clock::now() - begin < giveUpAfter) {
            if (!window && (window = MappedWindow(pid)))
                start.mappedMs = MsSince(begin);
            if (window && Shows(window, probes)) {
                start.paintedMs = MsSince(begin);
                painted = true;
            } else
                WaitForEvents();
        }
        program.Stop();
        if (!painted)
            return std::nullopt;
        start.peakRssMiB = double(program.UsageAtExit().ru_maxrss) / 1024.0;
        return start;
    }

    // The colours a settled window shows at the given points, to learn the probes of a window
    // whose painted look is not known beforehand.
    std::vector<Probe> Settled(const std::string& path, std::vector<Probe> points)
    {
        XSync(m_display, True);
        e2e::Process program({path}, m_options);
        const pid_t pid = program.Pid();
        const auto begin = Clock::now();
        Window window = 0;
        while (!window && program.Running() && Clock::now() - begin < giveUpAfter)
            if (!(window = MappedWindow(pid)))
                WaitForEvents();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        for (auto& p : points)
            p.rgb = window ? PixelAt(window, p.x, p.y) : 0;
        return points;
    }

private:
    static double MsSince(Clock::time_point begin)
    {
        return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
    }

    // The program's top-level window once the server has reported it mapped; 0 until then.
    Window MappedWindow(pid_t pid)
    {
        while (XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect &&
                OwnerPid(event.xmap.window) == pid)
                return event.xmap.window;
        }
        return 0;
    }

    // Up to a millisecond: short against start-up times, long enough not to steal the server.
    void WaitForEvents()
    {
        pollfd connection{ConnectionNumber(m_display), POLLIN, 0};
        poll(&connection, 1, 1);
    }

    pid_t OwnerPid(Window window)
    {
        const auto pid = e2e::GetProperty(m_display, window, m_pidAtom, 1, XA_CARDINAL).Longs();
        return pid.size() == 1 ? pid_t(pid[0]) : -1;
    }

    unsigned long PixelAt(Window window, int x, int y)
    {
        XImage* image = XGetImage(m_display, window, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return ~0UL;
        const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel;
    }

    bool Shows(Window window, const std::vector<Probe>& probes)
    {
        for (const auto& p : probes)
            if (PixelAt(window, p.x, p.y) != p.rgb)
                return false;
        return true;
    }

    Display* m_display = nullptr;
    e2e::Process::Options m_options;
    Window m_root = 0;
    Atom m_pidAtom = 0;
};

std::vector<Probe> PictureProbes(const reference::Picture& picture)
{
    // Spread over the picture, so that a partly painted panel does not count.
    const int points[][2] = {{5, 5}, {283, 7}, {144, 224}, {9, 440}, {280, 443}, {77, 301}};
    std::vector<Probe> probes;
    for (const auto& p : points)
        probes.push_back({kImage1.x + p[0], kImage1.y + p[1], picture.At(p[0], p[1])});
    return probes;
}

void PrintRow(const char* what, double pixarta, double bare, const char* target, bool met)
{
    std::printf("  %-34s %10.1f %10.1f %8.2f   %-8s %s\n", what, pixarta, bare, pixarta / bare,
                target, met ? "met" : "MISSED");
}

} // namespace

int main(int argc, char** argv)
{
    int count = 100;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--starts=", 0) == 0)
            count = std::max(1, std::atoi(arg.c_str() + 9));
        else
            paths.push_back(arg);
    }
    if (paths.size() != 2) {
        std::fprintf(stderr, "usage: %s [--starts=N] PIXARTA BARE_QT_WINDOW\n", argv[0]);
        return 2;
    }
    try {
        const reference::Picture& picture = reference::Portrait();
        e2e::XServer server;
        Observer observer(server);

        Program pixarta{"pixarta", paths[0], PictureProbes(picture), {}};
        // The button's face and the window's background, as the settled reference shows them; as
        // many points as the portrait's, since each read of one is a round trip to the server.
        Program bare{"bare Qt window",
                     paths[1],
                     observer.Settled(paths[1], {{45, 36, 0},
                                                 {20, 30, 0},
                                                 {300, 300, 0},
                                                 {150, 400, 0},
                                                 {500, 100, 0},
                                                 {580, 520, 0}}),
                     {}};

        // Warm-up: the first start of either fills the caches of the file system and fontconfig.
        for (Program* p : {&pixarta, &bare})
            observer.Measure(p->path, p->probes);
        for (int i = 0; i < count; ++i)
            for (Program* p : {&pixarta, &bare}) {
                const auto start = observer.Measure(p->path, p->probes);
                if (!start) {
                    std::fprintf(
                        stderr,
                        "%s: window not painted within %lld s, or the program ended first\n",
                        p->label.c_str(), static_cast<long long>(giveUpAfter.count()));
                    return 1;
                }
                p->starts.push_back(*start);
            }

        auto median = [](const Program& p, auto field) {
            std::vector<double> values;
            for (const auto& s : p.starts)
                values.push_back(s.*field);
            return Median(values);
        };
        const double paintedP = median(pixarta, &Start::paintedMs),
                     paintedB = median(bare, &Start::paintedMs);
        const double rssP = median(pixarta, &Start::peakRssMiB),
                     rssB = median(bare, &Start::peakRssMiB);
        std::printf("\nStart-up under Xvfb, medians of %d starts each\n", count);
        std::printf("  %-34s %10s %10s %8s   %s\n", "", "pixarta", "bare Qt", "ratio", "target");
        std::printf("  %-34s %10.1f %10.1f %8.2f\n", "to window mapped (ms)",
                    median(pixarta, &Start::mappedMs), median(bare, &Start::mappedMs),
                    median(pixarta, &Start::mappedMs) / median(bare, &Start::mappedMs));
        PrintRow("to window painted (ms)", paintedP, paintedB, "<= 1.05",
                 paintedP <= 1.05 * paintedB);
        PrintRow("peak resident memory (MiB)", rssP, rssB, "<= 1.05", rssP <= 1.05 * rssB);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
