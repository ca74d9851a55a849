#include "app/Project1.h"

#include <cerrno>
#include <cstdio>

// The start-up that precedes the entry point: the application object, then WinMain with what
// the launcher passed. Where no display can be reached there is no application: the program
// says on one line what is missing, and ends.
int main(int argc, char* argv[])
{
    try {
        TApplication application(argc, argv);
        char commandLine[] = "";
        return WinMain(nullptr, nullptr, commandLine, CmdShow);
    } catch (const EDisplayError& e) {
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, e.Message().c_str());
        return 1;
    }
}
