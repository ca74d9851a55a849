// Feeds arbitrary text to the reader of stored form descriptions. Whatever the text, the reader
// either builds the form or refuses it with an Exception that names a line of the text; anything
// else (another exception, a message without a line, a crash, a sanitizer report) is a finding.

#include "ui/Unit1.h"
#include "winlib/forms/Application.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// The main window's class as the program publishes it, its methods bound to nothing: the
// description can name every handler the real form has, and none of them runs here.
const TFormClass& FuzzClass()
{
    static const TFormClass formClass = [] {
        TFormClass c{TForm1::ClassInfo.ClassName, {}};
        for (const TPublishedMethod& method : TForm1::ClassInfo.Methods)
            c.Methods.push_back({method.Name, [](TForm&, TObject*) {}});
        return c;
    }();
    return formClass;
}

class TFuzzForm : public TForm
{
public:
    // From the class's stored description, the real one.
    TFuzzForm() : TForm(nullptr, FuzzClass()) {}
    explicit TFuzzForm(std::string_view description) : TForm(nullptr, FuzzClass(), description) {}
};

[[noreturn]] void Finding(const char* what, const std::string& message)
{
    std::fprintf(stderr, "%s: %s\n", what, message.c_str());
    std::abort();
}

// True when the message names a line that the text has.
bool NamesALine(const std::string& message, std::string_view text)
{
    const std::size_t at = message.find("line ");
    if (at == std::string::npos)
        return false;
    char* end = nullptr;
    const long line = std::strtol(message.c_str() + at + 5, &end, 10);
    const long lines = std::count(text.begin(), text.end(), '\n') + 1;
    return end != message.c_str() + at + 5 && *end == ':' && line >= 1 && line <= lines;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Qt keeps its arguments, and the fuzzer's own are not for it.
    static int argc = 1;
    static char name[] = "DescriptionFuzz";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Lives as long as the process and goes before Qt's own statics, as it would in a program.
    new TApplication(argc, argv);
    std::atexit([] { delete Application; });
    // Refusing the real description would count as no finding, so every input would pass.
    try {
        TFuzzForm form;
    } catch (const Exception& e) {
        Finding("the form's own description is refused", e.Message());
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        TFuzzForm form(text);
    } catch (const Exception& e) {
        if (!NamesALine(e.Message(), text))
            Finding("refused without a line of the text", e.Message());
    } catch (const std::exception& e) {
        Finding("not the library's Exception", e.what());
    } catch (...) {
        Finding("not the library's Exception", "(unknown)");
    }
    return 0;
}
