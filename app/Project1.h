#pragma once

#include "winlib/forms/Application.h"

// The program's entry point: brings up the main window and runs until it is closed. Named as the
// system names it, which on Windows enters the program here.
extern "C" int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
