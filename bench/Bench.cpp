#include "Bench.h"

#include "BmpPicture.h"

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

Bench::Colors Bench::FromBgrx(const std::uint8_t* bits, int width, int height, std::size_t stride)
{
    Colors colors { width, height, {} };
    colors.pixels.reserve(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = bits + std::size_t(y) * stride + std::size_t(x) * 4;
            colors.pixels.push_back(std::uint32_t(p[2]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[0]) << 16);
        }
    return colors;
}

bool Bench::SameArea(const Colors& a, const Colors& b, int width, int height)
{
    if (a.width < width || a.height < height || b.width < width || b.height < height)
        return false;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (a.At(x, y) != b.At(x, y))
                return false;
    return true;
}

const BmpPicture& Bench::Picture()
{
    static const BmpPicture picture(PIXARTA_PICTURE_PATH);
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
