// The fault seam of the program's test variant (faults/pixarta.exe, built with the tests only),
// for end-to-end tests that need the error box. Before the program starts, the environment
// variable PIXARTA_TEST_FAULT=CALL:SUCCEEDING[:TEXT] makes the drawing service CALL
// (CreateBitmap or CreateDC) fail after SUCCEEDING more successful calls, with TEXT as the
// system's reason (none when left out). The portrait takes one CreateBitmap, so
// "CreateBitmap:1" fails the first command with "Out of system resources.", and
// "CreateBitmap:0" the start. The program itself reads no environment.
#include "winlib/gdi/GdiFaults.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool InstallFault()
{
    const char* setting = std::getenv("PIXARTA_TEST_FAULT");
    if (!setting)
        return false;
    const std::string value = setting;
    const std::size_t colon = value.find(':');
    const std::string call = value.substr(0, colon);
    const std::string rest = colon == std::string::npos ? "" : value.substr(colon + 1);
    const std::size_t second = rest.find(':');
    const std::string count = rest.substr(0, second);
    const std::string text = second == std::string::npos ? "" : rest.substr(second + 1);
    const bool known = call == "CreateBitmap" || call == "CreateDC";
    if (!known || count.empty() || count.find_first_not_of("0123456789") != std::string::npos ||
        count.size() > 6) {
        std::fprintf(stderr,
                     "PIXARTA_TEST_FAULT: expected CreateBitmap|CreateDC:COUNT[:TEXT], found %s\n",
                     setting);
        std::exit(2);
    }
    winlib::SetGdiFault(call == "CreateBitmap" ? winlib::TGdiCall::CreateBitmap
                                               : winlib::TGdiCall::CreateDC,
                        std::stoi(count), text);
    return true;
}

[[maybe_unused]] const bool s_installed = InstallFault();

} // namespace
