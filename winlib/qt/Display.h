#pragma once

#include <string>

// Where the application's windows go: which of Qt's platforms, and whether its display can be
// reached. Read from the environment before Qt starts, because Qt aborts when it cannot open a
// display.

namespace winlib {

// The platform (list) for QT_QPA_PLATFORM: the user's own setting, else X11 where DISPLAY is
// set, else Wayland where only WAYLAND_DISPLAY is, else X11, which then reports the missing
// DISPLAY.
std::string ChoosePlatform();

// Why none of the platforms can open its display, as one line that says what is missing and how
// to give it; empty when one can, and for platforms that need no display (offscreen, vnc, ...).
// Where X11 is the one platform, whether its server answers on DISPLAY and has the screen it names
// is left to Qt, which connects as it starts (below).
std::string DisplayOpenFailure(const std::string& platforms);

// While Qt starts, from the first call to the second: should none of the platforms start, the
// program ends with status 1 and the line "program: " and what is missing, in place of Qt's abort.
// Qt's messages meanwhile are held back, and passed on once it has started.
void SayWhenDisplayCannotOpen(const char* program, const std::string& platforms);
void DisplayOpened();

// Once Qt runs on X11: a connection to the display that breaks (the server gone) ends the program
// with status 1, as Qt ends it, and one line of the program's own on stderr in place of Qt's.
void SayWhenDisplayIsLost(const char* program);

} // namespace winlib
