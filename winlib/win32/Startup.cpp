#include "winlib/forms/Application.h"

#include <cstdlib>

// On Windows the system enters the program at WinMain, once the run time has started: the
// application object is made before that, as the classic library's own start-up makes it, and
// goes when the program ends. Windows always has a display, so it cannot fail to start.
namespace {

TApplication s_application(__argc, __argv);

} // namespace
