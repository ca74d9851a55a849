// The Windows program under Wine, on an X server and in a Wine prefix of the test's own: the
// window seen from X and from the system's own GetWindowRect (through the probe, a small Windows
// program that asks from inside the prefix), its panels read back from the screen and compared
// pixel by pixel with pictures computed here from the asset and the commands' rules, the keyboard,
// the launcher's show command, the error box and the exit status. A suite shares one prefix:
// making one costs far more than a run of the program in it.
#include "Wine.h"
#include "Pixarta.h"
#include "Wait.h"
#include "tests/reference/PictureAssert.h"
#include "tests/reference/Rules.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace e2e {
namespace {

using namespace layout;
using namespace reference;

// Z: is the root of the Unix file system in every prefix.
std::string WindowsPath(const std::string& unixPath)
{
    std::string path = "Z:" + unixPath;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

class WineSuite : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!WineMissing().empty())
            return;
        s_x = std::make_unique<XServer>();
        s_wine = std::make_unique<WinePrefix>(*s_x);
    }

    static void TearDownTestSuite()
    {
        s_wine.reset(); // its programs go before their X server
        s_x.reset();
    }

    void SetUp() override
    {
        if (const std::string missing = WineMissing(); !missing.empty())
            GTEST_SKIP() << missing << " is not installed (scripts/setup installs it)";
    }

    static const XServer& X() { return *s_x; }
    static const WinePrefix& Wine() { return *s_wine; }
    static std::string Exe() { return BuiltFile("PIXARTA_WINDOWS_EXE"); }

    static std::map<std::string, std::string> AskWindow() { return Wine().Ask("window", kTitle); }

    // Starts the program through the launcher and returns once its window shows the portrait.
    // Under Wine the X window is the whole window, so the client area is the system's answer.
    static std::unique_ptr<Pixarta> Start(const std::vector<std::string>& launcher = {},
                                          const std::string& exe = Exe(),
                                          const std::vector<std::string>& setEnv = {})
    {
        Pixarta::Options options;
        options.arguments = launcher;
        options.arguments.push_back(exe);
        options.setEnv = Wine().Environment();
        options.setEnv.insert(options.setEnv.end(), setEnv.begin(), setEnv.end());
        auto client = std::make_shared<std::optional<Rect>>();
        options.client = [client] {
            if (!*client) {
                const auto answer = AskWindow();
                if (answer.contains("client"))
                    *client = WinePrefix::ToRect(answer.at("client"));
            }
            return client->value_or(Rect{});
        };
        return std::make_unique<Pixarta>(X(), Portrait(), "wine", options);
    }

    // Closes the window as its system menu does and returns how the program ended.
    static std::string Close(Pixarta& app)
    {
        Wine().Run({BuiltFile("PIXARTA_WINE_PROBE"), "close", kTitle}, kPatience);
        return DescribeStatus(app.WaitExit(kPatience));
    }

private:
    static inline std::unique_ptr<XServer> s_x;
    static inline std::unique_ptr<WinePrefix> s_wine;
};

using WineWindow = WineSuite;

TEST_F(WineWindow, OpensAtItsPlaceWithThePortraitAndTheFocusOnZmensi)
{
    const auto app = Start();
    EXPECT_EQ(ToString(X().TopLevelRect(app->Win())), ToString(kWindow)) << "seen from X";
    const auto answer = AskWindow();
    EXPECT_EQ(answer.at("rect"), "250 170 606 548") << "GetWindowRect";
    EXPECT_EQ(answer.at("state"), "normal");
    EXPECT_EQ(answer.at("focus"), "Zmenši");
    EXPECT_TRUE(SamePicture(app->CaptureInClient(kImage1), Portrait()));
    // Before any command the result panel shows the window's colour (from the gap between the
    // panels), not a white bitmap.
    const std::uint32_t colour =
        app->CaptureInClient({kImage1.x + kImage1.width + 3, kImage1.CenterY(), 1, 1}).At(0, 0);
    EXPECT_NE(colour, kWhite);
    EXPECT_TRUE(SamePicture(app->CaptureInClient(kImage2),
                            Picture::Filled(kImage2.width, kImage2.height, colour)));
    EXPECT_EQ(Close(*app), "exit code 0");
}

TEST_F(WineWindow, EachClickShowsItsExactResult)
{
    struct Click
    {
        const char* name;
        Rect button;
    };
    const Click clicks[] = {
        {"Zmenši", kZmensi}, {"Filter", kFilter}, {"Filter", kFilter}, {"Zmenši", kZmensi}};
    RandomDraws draws;
    const auto app = Start();
    int n = 0;
    for (const Click& click : clicks) {
        const Picture expected =
            click.button == kZmensi ? ShrunkResultPanel() : FilteredResultPanel(draws);
        EXPECT_TRUE(
            NoDifference(app->AwaitShown(kImage2, expected, [&] { app->Click(click.button); })))
            << "click " << ++n << " on " << click.name;
        EXPECT_TRUE(SamePicture(app->CaptureInClient(kImage1), Portrait()))
            << "the picture must stay";
    }
    EXPECT_EQ(Close(*app), "exit code 0");
}

TEST_F(WineWindow, KeyboardMovesTheFocusAndPressesTheFocusedButton)
{
    RandomDraws draws;
    const Picture& shrunk = ShrunkResultPanel();
    const Picture filtered1 = FilteredResultPanel(draws);
    const Picture filtered2 = FilteredResultPanel(draws);
    struct Step
    {
        const char* keys;
        unsigned long modifier; // held with the key; 0 for none
        unsigned long key;
        const char* focus;     // afterwards
        const Picture* result; // what the result panel shows afterwards; null: unchanged
    };
    const Step steps[] = {
        {"Space", 0, XK_space, "Zmenši", &shrunk},
        {"Tab", 0, XK_Tab, "Filter", nullptr},
        {"Enter", 0, XK_Return, "Filter", &filtered1},
        {"keypad Enter", 0, XK_KP_Enter, "Filter", &filtered2},
        {"Shift+Tab", XK_Shift_L, XK_Tab, "Zmenši", nullptr},
        {"Tab", 0, XK_Tab, "Filter", nullptr},
        {"Tab", 0, XK_Tab, "Zmenši", nullptr},
        {"Enter", 0, XK_Return, "Zmenši", &shrunk},
    };
    const auto app = Start();
    // Keys go where X has its focus: the window is the active one once the system says so.
    ASSERT_TRUE(WaitUntil([] { return AskWindow()["foreground"] == "yes"; }, kPatience));
    for (const Step& step : steps) {
        const auto press = [&] {
            if (step.modifier)
                X().PressKeys({step.modifier, step.key});
            else
                X().PressKey(step.key);
        };
        if (step.result) {
            EXPECT_TRUE(NoDifference(app->AwaitShown(kImage2, *step.result, press))) << step.keys;
        } else {
            press();
        }
        std::string focus;
        EXPECT_TRUE(WaitUntil(
            [&] {
                focus = AskWindow()["focus"];
                return focus == step.focus;
            },
            kPatience))
            << "after " << step.keys << " the focus is on \"" << focus << "\"";
    }
    EXPECT_EQ(Close(*app), "exit code 0");
}

// The launcher's show command: 3 opens the window maximised, 7 minimised and not activated,
// every other value as laid out. The probe starts the program with the value as a launcher
// does; "start" is Wine's own launcher, whose /min passes 2.
using WineShowCommand = WineSuite;

TEST_F(WineShowCommand, OnlyMaximiseAndMinimiseWithoutActivatingAreHonoured)
{
    struct Case
    {
        const char* how;
        std::vector<std::string> launcher; // the program's path follows
        const char* state;
        bool activated;
    };
    const std::string probe = BuiltFile("PIXARTA_WINE_PROBE");
    const Case cases[] = {
        {"start /max", {"start", "/wait", "/max", "/unix"}, "maximized", true},
        {"show command 3", {probe, "run", "3"}, "maximized", true},
        {"show command 7", {probe, "run", "7"}, "minimized", false},
        {"start /min (show command 2)", {"start", "/wait", "/min", "/unix"}, "normal", true},
        {"show command 0", {probe, "run", "0"}, "normal", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        std::vector<std::string> command = Wine().Command(c.launcher);
        command.push_back(c.launcher.front() == probe ? WindowsPath(Exe()) : Exe());
        Process::Options options;
        options.setEnv = Wine().Environment();
        Process launcher(command, options);

        std::map<std::string, std::string> answer;
        ASSERT_TRUE(WaitUntil(
            [&] {
                answer = AskWindow();
                return answer["visible"] == "yes" && answer["state"] == c.state;
            },
            kPatience))
            << "state " << answer["state"];
        EXPECT_EQ(answer["foreground"] == "yes", c.activated);
        const auto windows = X().ViewableWindowsTitled(kTitle);
        ASSERT_EQ(windows.size(), 1U);
        const Rect onScreen = X().TopLevelRect(windows.front());
        if (std::string(c.state) == "normal") {
            EXPECT_EQ(ToString(onScreen), ToString(kWindow));
        } else if (std::string(c.state) == "maximized") {
            EXPECT_TRUE(onScreen.x <= 0 && onScreen.y <= 0 &&
                        onScreen.x + onScreen.width >= X().Width() &&
                        onScreen.y + onScreen.height >= X().Height())
                << ToString(onScreen);
        } else {
            EXPECT_LT(onScreen.width, kWindow.width) << "no open window: " << ToString(onScreen);
        }
        Wine().Run({probe, "close", kTitle}, kPatience);
        EXPECT_EQ(DescribeStatus(launcher.WaitExit(kPatience)), "exit code 0");
    }
}

// The error box, through the program's test variant, whose drawing service fails on request
// (PIXARTA_TEST_FAULT=CALL:SUCCEEDING[:TEXT]): the system's message box, titled after the program
// file's name, with the message and a full stop where it ends in a character after ".", the
// system's error icon and OK, owned by the window. The loop goes on after it; a start that fails
// shows the box with no window and ends with status 0 all the same.
using WineErrorBox = WineSuite;

struct BoxCase
{
    const char* name;
    const char* fault;
    const char* fileName; // the program file is copied to this name
    bool atStart;         // the window's construction fails, else the first command
    const char* title;
    const char* text;
};

// The portrait takes one bitmap; the result panel's is the next.
const BoxCase kBoxCases[] = {
    {"FirstCommand", "CreateBitmap:1", "pixarta.exe", false, "pixarta", "Out of system resources."},
    {"SystemsReason",
     "CreateBitmap:1:Not enough memory resources are available to process this command.",
     "PIXARTA.Test.exe", false, "Pixarta",
     "Not enough memory resources are available to process this command."},
    {"Start", "CreateBitmap:0", "pixarta.exe", true, "pixarta", "Out of system resources."},
};

TEST_F(WineErrorBox, ShowsTheErrorInTheSystemsBoxAndGoesOn)
{
    TempDir folder("pixarta-faults");
    for (const BoxCase& c : kBoxCases) {
        SCOPED_TRACE(c.name);
        const std::string exe = folder.Path() + "/" + c.fileName;
        std::filesystem::copy_file(BuiltFile("PIXARTA_WINDOWS_FAULTS_EXE"), exe,
                                   std::filesystem::copy_options::overwrite_existing);
        const std::string fault = std::string("PIXARTA_TEST_FAULT=") + c.fault;

        std::map<std::string, std::string> box;
        const auto awaitBox = [&] {
            return WaitUntil(
                [&] {
                    box = Wine().Ask("box", c.title);
                    return !box.empty();
                },
                kPatience);
        };
        // OK by the keyboard, as the box has the focus; the box goes, the program goes on.
        const auto dismiss = [&] {
            X().PressKey(XK_Return);
            EXPECT_TRUE(WaitUntil([&] { return Wine().Ask("box", c.title).empty(); }, kPatience))
                << "the box stays";
        };
        const auto expectBox = [&](const char* owner) {
            EXPECT_EQ(box["text"], c.text);
            EXPECT_EQ(box["buttons"], "OK");
            EXPECT_EQ(box["icon"], "error");
            EXPECT_EQ(box["owner"], owner);
        };

        if (c.atStart) {
            Process::Options options;
            options.setEnv = Wine().Environment();
            options.setEnv.push_back(fault);
            Process program(Wine().Command({exe}), options);
            ASSERT_TRUE(awaitBox()) << "no box titled \"" << c.title << "\"";
            expectBox("");
            EXPECT_TRUE(X().ViewableWindowsTitled(kTitle).empty()) << "a window after all";
            dismiss();
            EXPECT_EQ(DescribeStatus(program.WaitExit(kPatience)), "exit code 0");
            continue;
        }
        const auto app = Start({}, exe, {fault});
        for (int click = 1; click <= 2; ++click) {
            SCOPED_TRACE("click " + std::to_string(click));
            app->Click(kZmensi);
            ASSERT_TRUE(awaitBox()) << "no box titled \"" << c.title << "\"";
            expectBox(kTitle);
            dismiss();
        }
        EXPECT_EQ(Close(*app), "exit code 0");
    }
}

// The installer as a user runs it, silently: the program in Program Files and in the Start menu,
// started from there, and all of it gone again after the uninstaller.
using WineInstaller = WineSuite;

// Where Windows lists the installed programs, for Settings > Apps.
constexpr const char* kUninstallKey =
    R"(HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Pixarta)";

TEST_F(WineInstaller, InstallsStartsAndUninstallsSilently)
{
    namespace fs = std::filesystem;
    const fs::path driveC = fs::path(Wine().Path()) / "drive_c";
    const fs::path folder = driveC / "Program Files" / "Pixarta";
    const auto startMenuEntries = [&] {
        std::vector<fs::path> found;
        for (const auto& e : fs::recursive_directory_iterator(driveC))
            if (e.path().filename() == "Pixarta.lnk" &&
                e.path().string().find("Start Menu") != std::string::npos)
                found.push_back(e.path());
        return found;
    };

    ASSERT_EQ(Wine()
                  .Run({BuiltFile("PIXARTA_WINDOWS_INSTALLER"), "/S"}, std::chrono::seconds(120))
                  .exitCode,
              0);
    for (const char* file : {"pixarta.exe", "LICENSE.txt", "README.txt", "Uninstall.exe"})
        EXPECT_TRUE(fs::exists(folder / file)) << folder / file;
    EXPECT_EQ(startMenuEntries().size(), 1U);
    const auto registered = [] {
        return Wine().Run({"reg", "query", kUninstallKey}, kPatience).exitCode == 0;
    };
    EXPECT_TRUE(registered()) << "no entry among the installed programs";

    {
        const auto app = Start({}, (folder / "pixarta.exe").string());
        EXPECT_EQ(ToString(X().TopLevelRect(app->Win())), ToString(kWindow));
        EXPECT_EQ(Close(*app), "exit code 0");
    }

    // The uninstaller hands over to a copy of itself and returns at once; what it removes goes
    // when that copy gets to it.
    ASSERT_EQ(
        Wine().Run({(folder / "Uninstall.exe").string(), "/S"}, std::chrono::seconds(120)).exitCode,
        0);
    EXPECT_TRUE(WaitUntil([&] { return !fs::exists(folder) && startMenuEntries().empty(); },
                          std::chrono::seconds(60)))
        << "left behind: " << (fs::exists(folder) ? folder.string() : "")
        << (startMenuEntries().empty() ? "" : " the Start-menu entry");
    EXPECT_FALSE(registered()) << "still among the installed programs";
}

} // namespace
} // namespace e2e
