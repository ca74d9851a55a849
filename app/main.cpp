#include "app/Project1.h"

// The start-up that precedes the entry point: the application object, then WinMain with what
// the launcher passed.
int main(int argc, char* argv[])
{
    TApplication application(argc, argv);
    char commandLine[] = "";
    return WinMain(nullptr, nullptr, commandLine, CmdShow);
}
