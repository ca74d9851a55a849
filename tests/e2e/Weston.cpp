#include "Weston.h"

#include "Wait.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace e2e {

Weston::Weston(const XServer& screen, bool xwayland)
{
    const std::string& runtimeDir = m_runtimeDir.Path();
    // A plain background and no panel, so that only windows differ from it; nothing locks or
    // fades the screen while a test runs.
    std::ostringstream background;
    background << std::hex << (0xFF000000 | kBackground);
    std::ofstream(runtimeDir + "/weston.ini") << "[core]\nidle-time=0\n"
                                              << "[shell]\npanel-position=none\nlocking=false\n"
                                              << "animation=none\nstartup-animation=none\n"
                                              << "background-color=0x" << background.str() << "\n";
    const std::string log = runtimeDir + "/weston.log";
    std::vector<std::string> command = {"weston",
                                        "--backend=x11-backend.so",
                                        "--use-pixman",
                                        "--width=" + std::to_string(kOutput.width),
                                        "--height=" + std::to_string(kOutput.height),
                                        "--socket=" + m_socket,
                                        "--config=" + runtimeDir + "/weston.ini",
                                        "--log=" + log};
    if (xwayland)
        command.push_back("--xwayland");
    Process::Options options;
    options.setEnv = {"DISPLAY=" + screen.Name(), "XDG_RUNTIME_DIR=" + runtimeDir};
    options.unsetEnv = {"WAYLAND_DISPLAY", "WAYLAND_SOCKET"};
    options.quiet = true;
    // The pointer outside the output when its window maps, so that moving in enters it: weston
    // takes no pointer input before it has seen the pointer enter.
    screen.MovePointer(screen.Width() - 1, screen.Height() - 1);
    // Ready when the shell has drawn the background and, with Xwayland, weston has named the
    // display it listens on. Now and then weston's shell draws nothing; then it starts afresh.
    const std::string listening = "xserver listening on display ";
    const auto ready = [&] {
        if (screen.Capture({0, 0, 1, 1}).At(0, 0) != kBackground)
            return false;
        if (!xwayland)
            return true;
        std::ifstream in(log);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        const std::size_t at = text.find(listening);
        if (at == std::string::npos)
            return false;
        const std::size_t from = at + listening.size();
        m_xwayland = text.substr(from, text.find_first_not_of(":0123456789", from) - from);
        return true;
    };
    for (int attempt = 0; attempt < 3 && !(m_process && m_process->Running() && ready());
         ++attempt) {
        m_process = std::make_unique<Process>(command, options);
        WaitUntil([&] { return !m_process->Running() || ready(); }, std::chrono::seconds(10));
    }
    if (!m_process->Running() || !ready()) {
        m_runtimeDir.Keep();
        throw std::runtime_error("weston did not come up; see its log: " + log);
    }
}

} // namespace e2e
