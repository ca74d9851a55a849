// scripts/lint-includes on small trees of the test's own: a tree that keeps the rules passes, and
// one fault put into it fails with that fault's file and line, and nothing else.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

using TTree = std::map<std::string, std::string>; // path from the root, text

// The project's shape in a few files: the program includes the library, each folder of the
// library its own and those below, by name from the root and beside the file; a backend the seam
// and the layers; Qt only in the Qt backend and the tests, Windows only in the Win32 backend.
const TTree kClean = {
    {"app/Project1.cpp", "#include \"app/Project1.h\"\n#include \"ui/Unit1.h\"\n"},
    {"app/Project1.h", "#pragma once\n#include \"winlib/forms/Application.h\"\n"},
    {"ui/Unit1.h", "#pragma once\n#include \"winlib/forms/Form.h\"\n"},
    {"ui/Unit1.cpp", "#include \"ui/Unit1.h\"\n#include \"rtl/Random.h\"\n"},
    {"rtl/Random.h", "#pragma once\n"},
    {"rtl/Random.cpp", "#include \"Random.h\"\n"},
    {"winlib/forms/Application.h", "#pragma once\n#include \"winlib/classes/Component.h\"\n"},
    {"winlib/forms/Form.h", "#pragma once\n#include \"winlib/controls/Control.h\"\n"},
    {"winlib/forms/Form.cpp",
     "#include \"winlib/forms/Form.h\"\n#include \"../platform/Platform.h\"\n"},
    {"winlib/platform/Platform.h", "#pragma once\n#include <string>\n"},
    {"winlib/qt/ControlBridge.h", "#pragma once\n#include <QWidget>\n"},
    {"winlib/qt/Windows.cpp",
     "#include \"ControlBridge.h\"\n#include \"winlib/controls/Control.h\"\n"
     "#include \"winlib/platform/Platform.h\"\n#include <QPushButton>\n"},
    {"winlib/win32/Window.h", "#pragma once\n#include \"winlib/platform/Platform.h\"\n"},
    {"winlib/win32/Windows.cpp", "#include \"Window.h\"\n#include <windows.h>\n"},
    {"tests/WindowTest.cpp", "#include \"winlib/qt/ControlBridge.h\"\n#include <QTest>\n"},
    {"winlib/controls/Control.h", "#pragma once\n#include \"winlib/classes/Component.h\"\n"},
    {"winlib/controls/Button.cpp", "#include \"Control.h\"\n#include \"../classes/Component.h\"\n"
                                   "#include \"winlib/gdi/GdiObjects.h\"\n"},
    {"winlib/classes/Component.h", "#pragma once\n#include \"winlib/sysutils/Object.h\"\n"},
    {"winlib/gdi/GdiObjects.h", "#pragma once\n"},
    {"winlib/gdi/Gdi.cpp",
     "#include \"winlib/gdi/GdiObjects.h\"\n#include <winlib/sysutils/Object.h>\n"},
    {"winlib/sysutils/Object.h", "#pragma once\n#include <string>\n"},
};

struct TCase
{
    const char* Name;
    TTree Changed;       // files put into the clean tree, or put in place of its own
    const char* Finding; // the one line on stderr, or none
};

void PrintTo(const TCase& c, std::ostream* out)
{
    *out << c.Name;
}

// Runs the check on a tree written to a folder of its own; the status and what went to stderr.
std::pair<int, std::string> Check(const TTree& tree)
{
    std::string folder = (fs::temp_directory_path() / "pixarta-lint-XXXXXX").string();
    if (!mkdtemp(folder.data()))
        throw std::runtime_error("cannot make a folder in " + fs::temp_directory_path().string());
    for (const auto& [path, text] : tree) {
        fs::create_directories((fs::path(folder) / path).parent_path());
        std::ofstream(fs::path(folder) / path) << text;
    }
    const std::string command = "'" LINT_INCLUDES "' '" + folder + "' 2>&1 > /dev/null";
    std::string errors;
    FILE* out = popen(command.c_str(), "r");
    for (char buffer[256]; fgets(buffer, sizeof buffer, out);)
        errors += buffer;
    const int status = pclose(out);
    fs::remove_all(folder);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, errors};
}

class LintIncludes : public testing::TestWithParam<TCase>
{
};

} // namespace

TEST_P(LintIncludes, NamesTheFaultWithItsLineAndNothingElse)
{
    const TCase& c = GetParam();
    TTree tree = kClean;
    for (const auto& [path, text] : c.Changed)
        tree[path] = text;
    const auto [status, errors] = Check(tree);
    if (c.Finding) {
        EXPECT_EQ(status, 1);
        EXPECT_EQ(errors, std::string(c.Finding) + "\n");
    } else {
        EXPECT_EQ(status, 0);
        EXPECT_EQ(errors, "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Trees, LintIncludes,
    testing::Values(
        TCase{"Clean", {}, nullptr},
        TCase{
            "OneLayerUp",
            {{"winlib/controls/Button.cpp",
              "#include \"winlib/controls/Control.h\"\n#include \"winlib/forms/Application.h\"\n"}},
            "winlib/controls/Button.cpp:2: includes winlib/forms/Application.h, above controls"},
        TCase{"LayersUpBesideTheFile",
              {{"winlib/gdi/Gdi.cpp", "#include \"GdiObjects.h\"\n#include \"../forms/Form.h\"\n"}},
              "winlib/gdi/Gdi.cpp:2: includes winlib/forms/Form.h, above gdi"},
        TCase{"TheProgramFromTheLibrary",
              {{"winlib/gdi/Gdi.cpp",
                "#include \"winlib/gdi/GdiObjects.h\"\n\n#include \"ui/Unit1.h\"\n"}},
              "winlib/gdi/Gdi.cpp:3: includes ui/Unit1.h, outside the library"},
        TCase{"TheRunTimeFromTheLibraryInAngleBrackets",
              {{"winlib/sysutils/Object.h", "#pragma once\n  #  include <rtl/Random.h>\n"}},
              "winlib/sysutils/Object.h:2: includes rtl/Random.h, outside the library"},
        TCase{"AFolderThatIsNoLayer",
              {{"winlib/extra/Thing.h", "#pragma once\n"}},
              "winlib/extra/Thing.h:1: the folder extra is no layer or backend of winlib"},
        TCase{"QtOutsideItsBackend",
              {{"winlib/gdi/Gdi.cpp", "#include \"winlib/gdi/GdiObjects.h\"\n#include <QImage>\n"}},
              "winlib/gdi/Gdi.cpp:2: a Qt header outside the Qt backend: #include <QImage>"},
        TCase{"WindowsOutsideItsBackend",
              {{"tests/WindowTest.cpp", "#include <gtest/gtest.h>\n#include <Windows.h>\n"}},
              "tests/WindowTest.cpp:2: a Windows header outside the Win32 backend: #include "
              "<Windows.h>"},
        TCase{"ABackendFromALayer",
              {{"winlib/forms/Form.cpp",
                "#include \"winlib/forms/Form.h\"\n#include \"../qt/ControlBridge.h\"\n"}},
              "winlib/forms/Form.cpp:2: includes winlib/qt/ControlBridge.h, of a backend"},
        TCase{"OneBackendFromTheOther",
              {{"winlib/win32/Windows.cpp",
                "#include \"Window.h\"\n#include \"winlib/qt/ControlBridge.h\"\n"}},
              "winlib/win32/Windows.cpp:2: includes winlib/qt/ControlBridge.h, of a backend"},
        TCase{"ABackendReachedByTheProgram",
              {{"ui/Unit1.h", "#pragma once\n#include \"winlib/forms/Form.h\"\n"
                              "#include \"winlib/win32/Window.h\"\n"}},
              "ui/Unit1.h:3: includes winlib/win32/Window.h, which the program must not reach"},
        TCase{"QtNamedInWhatTheProgramReaches",
              {{"winlib/controls/Control.h",
                "#pragma once\n#include \"winlib/classes/Component.h\"\nclass QWidget;\n"}},
              "winlib/controls/Control.h:3: Qt in what the program includes: class QWidget;"},
        TCase{"DrawingObjectsReachedByTheProgram",
              {{"winlib/forms/Form.h",
                "#pragma once\n#include \"winlib/controls/Control.h\"\n#include "
                "\"../gdi/GdiObjects.h\"\n"}},
              "winlib/forms/Form.h:3: includes winlib/gdi/GdiObjects.h, which the program must not "
              "reach"}),
    [](const auto& info) { return std::string(info.param.Name); });
