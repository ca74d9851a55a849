#include "Wine.h"
#include "Wait.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace e2e {

namespace {

constexpr std::chrono::seconds kBootPatience{120};
constexpr const char* kMarlett = "/usr/share/wine/fonts/marlett.ttf";

} // namespace

WinePrefix::WinePrefix(const XServer& server) : m_prefix(m_dir.Path() + "/prefix"), m_server(server)
{
    Process::Options options;
    options.setEnv = Environment();
    options.quiet = true;
    // In the foreground and persistent: it is the test's own child, ended with the test, and it
    // does not go away between one program and the next.
    m_wineserver =
        std::make_unique<Process>(std::vector<std::string>{"wineserver", "-f", "-p"}, options);
    if (RunToEnd({"wineboot", "-i"}, kBootPatience, options) != 0)
        throw std::runtime_error("wineboot -i failed in " + m_prefix);
    // Managed = N: Wine draws caption and frame and places the window where it asks to be.
    if (Run({"reg", "add", R"(HKCU\Software\Wine\X11 Driver)", "/v", "Managed", "/d", "N", "/f"},
            kPatience)
            .exitCode != 0)
        throw std::runtime_error("could not set the X11 driver's Managed to N in " + m_prefix);
    // Debian's Wine does not load the fonts of fonts-wine from its data folder: without Marlett
    // in the prefix, the caption's buttons are drawn as the letters "0 1 r".
    std::filesystem::copy_file(kMarlett, m_prefix + "/drive_c/windows/Fonts/marlett.ttf",
                               std::filesystem::copy_options::overwrite_existing);
}

WinePrefix::~WinePrefix()
{
    // Ends the server and, with it, every program and helper of this prefix and no other.
    Process::Options options;
    options.setEnv = Environment();
    options.quiet = true;
    RunToEnd({"wineserver", "-k"}, kPatience, options);
    m_wineserver->WaitExit(kPatience);
}

std::vector<std::string> WinePrefix::Environment() const
{
    return {"WINEPREFIX=" + m_prefix, "WINEDEBUG=-all", "DISPLAY=" + m_server.Name(),
            // No desktop integration: nothing of the prefix goes into the user's menus.
            "WINEDLLOVERRIDES=winemenubuilder.exe=d"};
}

std::vector<std::string> WinePrefix::Command(const std::vector<std::string>& arguments) const
{
    std::vector<std::string> command = {"wine"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

WinePrefix::Result WinePrefix::Run(const std::vector<std::string>& arguments,
                                   std::chrono::seconds timeout) const
{
    const std::string output = m_dir.Path() + "/output";
    Process::Options options;
    options.setEnv = Environment();
    options.outputFile = output;
    options.errorFile = "/dev/null";
    Result result;
    result.exitCode = RunToEnd(Command(arguments), timeout, options);
    std::ifstream in(output);
    std::ostringstream text;
    text << in.rdbuf();
    result.output = text.str();
    return result;
}

std::map<std::string, std::string> WinePrefix::Ask(const std::string& question,
                                                   const std::string& title) const
{
    const Result r = Run({BuiltFile("PIXARTA_WINE_PROBE"), question, title}, kPatience);
    std::map<std::string, std::string> answer;
    if (r.exitCode != 0)
        return answer;
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto space = line.find(' ');
        answer[line.substr(0, space)] = space == std::string::npos ? "" : line.substr(space + 1);
    }
    return answer;
}

Rect WinePrefix::ToRect(const std::string& answer)
{
    std::istringstream in(answer);
    Rect r{};
    in >> r.x >> r.y >> r.width >> r.height;
    return r;
}

std::string WineMissing()
{
    if (!Installed("wine") || !Installed("wineserver") || !Installed("wineboot"))
        return "wine (the packages wine and wine64)";
    // Without it the caption's buttons are drawn as letters.
    if (access(kMarlett, R_OK) != 0)
        return "fonts-wine";
    return {};
}

std::string BuiltFile(const char* variable)
{
    const char* path = std::getenv(variable);
    if (!path || !*path)
        throw std::runtime_error(std::string(variable) + " names no file: run the test from ctest");
    return path;
}

} // namespace e2e
