#pragma once

#include "Process.h"
#include "TempDir.h"
#include "XServer.h"

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace e2e {

// A Wine prefix of the test's own, made fresh in a temporary folder, whose windows show on the
// test's X server. Wine draws the windows' frames itself, as Windows does, so a top-level window
// shows whole, caption and frame, with no window manager. The prefix's server holds it up between
// runs; it and every program of the prefix end with the owner, however the test ends.
class WinePrefix
{
public:
    explicit WinePrefix(const XServer& server);
    ~WinePrefix();
    WinePrefix(const WinePrefix&) = delete;
    WinePrefix& operator=(const WinePrefix&) = delete;

    const std::string& Path() const { return m_prefix; }
    // What a program of this prefix needs in its environment.
    std::vector<std::string> Environment() const;
    // A command line that runs a Windows program (a Unix path, or a Windows command such as
    // "start") in this prefix.
    std::vector<std::string> Command(const std::vector<std::string>& arguments) const;
    // Runs one to its end; -1 when it did not end within the time.
    struct Result
    {
        int exitCode = -1;
        std::string output;
    };
    Result Run(const std::vector<std::string>& arguments, std::chrono::seconds timeout) const;
    // The probe's answer to a question about the window titled so ("window", "box"), name by
    // name; empty while there is no such window.
    std::map<std::string, std::string> Ask(const std::string& question,
                                           const std::string& title) const;
    // Something that the probe reads as four numbers: "x y width height".
    static Rect ToRect(const std::string& answer);

private:
    TempDir m_dir{"pixarta-wine"};
    std::string m_prefix;
    const XServer& m_server;
    std::unique_ptr<Process> m_wineserver;
};

// What this machine lacks for the Wine tests, named as the package that brings it; empty when
// nothing is missing.
std::string WineMissing();

// A file the test run was given by the build, through the environment variable; throws when the
// build named none.
std::string BuiltFile(const char* variable);

} // namespace e2e
