#include "Bench.h"

namespace {

struct Check {
    std::string name;
    std::function<bool()> run;
};

std::vector<Check>& Checks()
{
    static std::vector<Check> checks;
    return checks;
}

}

bool Bench::SameArea(const Picture& a, const Picture& b, int width, int height)
{
    if (a.width < width || a.height < height || b.width < width || b.height < height)
        return false;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (a.At(x, y) != b.At(x, y))
                return false;
    return true;
}

const Bench::Picture& Bench::Portrait()
{
    static const Picture picture = reference::LoadBmp32(PIXARTA_PORTRAIT);
    return picture;
}

void Bench::AddCheck(std::string name, std::function<bool()> check)
{
    Checks().push_back({ std::move(name), std::move(check) });
}

std::vector<CheckResult> Bench::RunChecks()
{
    std::vector<CheckResult> results;
    for (const Check& check : Checks())
        results.push_back({ check.name, check.run() });
    return results;
}
