// The two click handlers alone, built for Linux and for Windows alike, so that bench/wine-ratio
// can set the Windows build under Wine against the Linux build on the same core. The window is
// made as at start but never shown; each handler runs through its button's Click(), the commands
// taking turns. Prints, for each command, the median seconds of ROUNDS runs.
//   pixarta_handlers [ROUNDS]
#include "ui/Unit1.h"
#include "winlib/forms/Application.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char* argv[])
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    TApplication application(argc, argv);
    Application->Initialize();
    Application->CreateForm(Form1);
    struct Case
    {
        const char* name;
        TButton* button;
        std::vector<double> seconds;
    };
    Case cases[] = {{"Zmenši", Form1->Button1, {}}, {"Filter", Form1->Button2, {}}};
    for (int round = 0; round < rounds; ++round)
        for (Case& c : cases) {
            const auto begin = std::chrono::steady_clock::now();
            c.button->Click();
            c.seconds.push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
        }
    for (Case& c : cases) {
        std::nth_element(c.seconds.begin(), c.seconds.begin() + rounds / 2, c.seconds.end());
        std::printf("%s %.9f\n", c.name, c.seconds[std::size_t(rounds / 2)]);
    }
    return 0;
}
