#include "Bench.h"

namespace {

struct Check {
    std::string name;
    std::function<std::string()> run;
};

std::vector<Check>& Checks()
{
    static std::vector<Check> checks;
    return checks;
}

}

std::string Bench::AreaDifference(const Picture& a, const Picture& b, int width, int height)
{
    if (a.width < width || a.height < height || b.width < width || b.height < height)
        return "smaller than " + std::to_string(width) + "x" + std::to_string(height);
    const reference::Rect area { 0, 0, width, height };
    return reference::Difference(a.Crop(area), b.Crop(area));
}

void Bench::AddCheck(std::string name, std::function<std::string()> check)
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
