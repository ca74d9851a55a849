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
std::string DisplayOpenFailure(const std::string& platforms);

// Once Qt runs on X11: a connection to the display that breaks (the server gone) ends the program
// with status 1, as Qt ends it, and one line of the program's own on stderr in place of Qt's.
void SayWhenDisplayIsLost(const char* program);

} // namespace winlib
