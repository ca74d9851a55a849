// What an installation puts on a machine: the install tree of `cmake --install`, the Debian
// package as lintian sees it, and the package installed by apt, started from /usr/bin and removed
// again.
#include "Pixarta.h"
#include "Process.h"
#include "TempDir.h"
#include "XServer.h"
#include "tests/reference/Picture.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Each size is checked twice over: LoadIco32 decodes the drawn icon once, AreaMean computes from
// it what the installed PNG of that size should hold, and Differ counts the pixels that disagree.
// At 64, 128 and 256 an icon pixel lies wholly inside one drawn pixel, so it is a plain copy; the
// other sizes above 32 and those below it blend neighbours.
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

const Process::Options kQuiet = [] {
    Process::Options o;
    o.quiet = true;
    return o;
}();

// The icon as drawn: 32x32, 16 colours from its palette, and a mask whose set bits are
// transparent. Returned as ARGB, bottom-up rows turned upright.
std::vector<std::uint32_t> LoadIco32(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> b{std::istreambuf_iterator<char>(in),
                                       std::istreambuf_iterator<char>()};
    // Offsets into the file: 6 bytes of directory and 16 of its one entry, then a 40-byte bitmap
    // header, 16 palette entries of 4 bytes, 512 bytes of colour indices at two pixels a byte, and
    // the mask at one bit a pixel. That puts the palette at 62, the colours at 126 and the mask at
    // 638.
    constexpr std::size_t kHeader = 6 + 16, kPalette = kHeader + 40, kColours = kPalette + 16 * 4;
    constexpr std::size_t kMask = kColours + 32 * 32 / 2;
    // The length, 766 bytes, is compared first, so that a short or unreadable file throws before
    // any byte is indexed. The bytes after it are the entry's width and height and the header's
    // bits per pixel.
    if (b.size() != kMask + 32 * 4 || b[6] != 32 || b[7] != 32 || b[kHeader + 14] != 4)
        throw std::runtime_error(path + ": not the 32x32 16-colour icon");
    std::vector<std::uint32_t> argb(32 * 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const int row = 31 - y;
            // A row takes 16 bytes here and 4 in the mask, and the leftmost pixel is in the
            // highest bits. For x = 5 the index is the low half of the row's byte 2, and the mask
            // bit is 0x04 of its byte 0.
            const unsigned char pair = b[kColours + std::size_t(row * 16 + x / 2)];
            const int index = x % 2 ? pair & 0x0F : pair >> 4;
            // Palette entries are stored blue, green, red, so the bytes are swapped round to make
            // ARGB.
            const unsigned char* c = &b[kPalette + std::size_t(index) * 4];
            const bool transparent = b[kMask + std::size_t(row * 4 + x / 8)] & (0x80 >> (x % 8));
            argb[std::size_t(y * 32 + x)] = transparent ? 0u
                                                        : 0xFF000000u | std::uint32_t(c[2]) << 16 |
                                                              std::uint32_t(c[1]) << 8 | c[0];
        }
    return argb;
}

// The value of the first line that starts with the key and an equals sign, so a translated
// "Name[cs]=" does not pass for "Name". Groups are not told apart. A missing file and a missing
// key both give an empty string.
std::string DesktopKey(const fs::path& entry, const std::string& key)
{
    std::ifstream in(entry);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    return {};
}

// The entry validates and names the program, its icon, the window class it will show and the
// words a desktop search finds it by.
void ExpectGoodDesktopEntry(const fs::path& entry)
{
    // A failure here leaves only this function; the calling test goes on with its other checks.
    ASSERT_TRUE(fs::exists(entry)) << entry;
    EXPECT_EQ(RunToEnd({"desktop-file-validate", entry.string()}, 30s), 0) << entry;
    EXPECT_EQ(DesktopKey(entry, "Exec"), "pixarta");
    EXPECT_EQ(DesktopKey(entry, "Icon"), "pixarta");
    EXPECT_FALSE(DesktopKey(entry, "Name").empty());
    EXPECT_FALSE(DesktopKey(entry, "Comment").empty());
    EXPECT_FALSE(DesktopKey(entry, "Categories").empty());
    EXPECT_FALSE(DesktopKey(entry, "Keywords").empty());
}

// Debian wants no library search path of the program's own: it needs only the system's libraries.
void ExpectNoRunPath(const fs::path& binary)
{
    const char* script = "d=$(readelf -d \"$0\") && ! grep -E '\\((RPATH|RUNPATH)\\)' <<<\"$d\"";
    EXPECT_EQ(RunToEnd({"bash", "-c", script, binary.string()}, 30s), 0)
        << binary << " carries a search path, or readelf could not read it";
}

// The icon at `size` by the rule of its making: each pixel is the mean of the drawn pixels it
// covers, weighted by the area covered and by their alpha. Areas are counted in 1/size of a drawn
// pixel along each axis, so they are whole numbers.
std::vector<std::uint32_t> AreaMean(const std::vector<std::uint32_t>& drawn, int size)
{
    auto overlap = [size](int i, int k) { // of icon span [i*32, i*32+32) and drawn [k*size, ...)
        // At size 48, icon pixel 1 spans [32, 64) and drawn pixels 0 and 1 span [0, 48) and [48,
        // 96), so each overlaps it by 16. Along an axis the overlaps of one icon pixel add up to
        // 32.
        return std::max(0, std::min(i * 32 + 32, k * size + size) - std::max(i * 32, k * size));
    };
    std::vector<std::uint32_t> icon(std::size_t(size * size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            std::int64_t a = 0, r = 0, g = 0, b = 0;
            for (int ky = 0; ky < 32; ++ky)
                for (int kx = 0; kx < 32; ++kx) {
                    const std::uint32_t p = drawn[std::size_t(ky * 32 + kx)];
                    const std::int64_t w =
                        std::int64_t(overlap(x, kx)) * overlap(y, ky) * (p >> 24);
                    a += w;
                    r += w * (p >> 16 & 0xFF);
                    g += w * (p >> 8 & 0xFF);
                    b += w * (p & 0xFF);
                }
            const auto mean = [a](std::int64_t sum) {
                // Rounds sum / a to the nearest whole number without leaving integers. It divides
                // by a, so it may be called only where a is not 0.
                return std::uint32_t((2 * sum + a) / (2 * a));
            };
            icon[std::size_t(y * size + x)] =
                a == 0 ? 0u
                       : std::uint32_t((2 * a + 32 * 32) / (2 * 32 * 32)) << 24 | mean(r) << 16 |
                             mean(g) << 8 | mean(b);
        }
    return icon;
}

// Channels apart by more than rounding; under full transparency only the alpha counts.
bool Differ(std::uint32_t want, std::uint32_t got)
{
    // Colour under zero alpha is invisible, and tools may write anything there. A pixel
    // transparent on one side only differs even if the other alpha is 1.
    if ((want >> 24) == 0 || (got >> 24) == 0)
        return (want >> 24) != (got >> 24);
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int(want >> shift & 0xFF) - int(got >> shift & 0xFF)) > 1)
            return true;
    return false;
}

TEST(InstallTree, HoldsTheProgramItsManualDesktopEntryMetainfoAndIcons)
{
    const TempDir folder("pixarta-prefix");
    const fs::path prefix = folder.Path();
    ASSERT_EQ(RunToEnd({"cmake", "--install", PIXARTA_BUILD_DIR, "--prefix", prefix.string()}, 120s,
                       kQuiet),
              0);

    EXPECT_EQ(access((prefix / "bin/pixarta").c_str(), X_OK), 0);
    ExpectNoRunPath(prefix / "bin/pixarta");
    ExpectGoodDesktopEntry(prefix / "share/applications/pixarta.desktop");
    EXPECT_TRUE(fs::exists(prefix / "share/doc/pixarta/changelog.Debian.gz"));

    const fs::path manual = prefix / "share/man/man1/pixarta.1.gz";
    for (const char* section :
         {"NAME", "SYNOPSIS", "DESCRIPTION", "ENVIRONMENT", "\"EXIT STATUS\""})
        EXPECT_EQ(RunToEnd({"sh", "-c", "gzip -dc \"$0\" | grep -qxF \".SH $1\"", manual.string(),
                            section},
                           30s),
                  0)
            << manual << " has no section " << section;

    const fs::path metainfo =
        prefix / "share/metainfo/example.c_seed_7f8d876d.maintainers.pixarta.metainfo.xml";
    ASSERT_TRUE(fs::exists(metainfo)) << metainfo;
    // Errors and warnings fail, but for the missing homepage, which AppStream 1.0 (Debian 13)
    // warns of: the project has no address that could be reached. AppStream 0.16 (Debian 12)
    // knows no such tag, so it cannot be overridden by name on both.
    const char* validate =
        "out=$(appstreamcli validate --no-net \"$0\"); status=$?; printf '%s\\n' \"$out\"; "
        "[ $status -eq 0 ] || [ $status -eq 3 ] || exit 1; "
        "! printf '%s\\n' \"$out\" | grep -E '^[EW]:' | grep -v ': url-homepage-missing$'";
    EXPECT_EQ(RunToEnd({"bash", "-c", validate, metainfo.string()}, 60s), 0)
        << "appstreamcli found errors or warnings in " << metainfo;

    const std::vector<std::uint32_t> drawn = LoadIco32(PIXARTA_ICON);
    for (const int size : kIconSizes) {
        const fs::path png = prefix / ("share/icons/hicolor/" + std::to_string(size) + "x" +
                                       std::to_string(size) + "/apps/pixarta.png");
        const QImage icon =
            QImage(QString::fromStdString(png.string())).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(icon.width(), size) << png;
        ASSERT_EQ(icon.height(), size) << png;
        const std::vector<std::uint32_t> want = AreaMean(drawn, size);
        int differing = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                differing += Differ(want[std::size_t(y * size + x)], icon.pixel(x, y));
        EXPECT_EQ(differing, 0) << png;
    }
}

fs::path NewestDeb(const fs::path& dir)
{
    fs::path newest;
    std::error_code ec;
    // With the error code, a directory that cannot be opened gives no entries instead of throwing;
    // the empty path returned then is for the caller to check.
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().filename().string().rfind("pixarta_", 0) == 0 &&
            e.path().extension() == ".deb" &&
            (newest.empty() || fs::last_write_time(e.path()) > fs::last_write_time(newest)))
            newest = e.path();
    return newest;
}

bool PackageInstalled()
{
    // The status decides, not dpkg-query's success: a package removed with its configuration files
    // left behind is still known to dpkg, but not as "install ok installed".
    return RunToEnd({"sh", "-c",
                     "dpkg-query -W -f='${Status}' pixarta 2>/dev/null | grep -q 'install ok "
                     "installed'"},
                    30s) == 0;
}

TEST(DebianPackage, PassesLintianWithoutErrorsOrWarnings)
{
    const fs::path deb = NewestDeb(PIXARTA_PACKAGE_DIR);
    ASSERT_FALSE(deb.empty()) << "no pixarta_*.deb in " << PIXARTA_PACKAGE_DIR;
    // Debian 13's lintian validates the metainfo too and fails on AppStream 1.0's warning of the
    // missing homepage; InstallTree validates it with only that finding allowed, so lintian's
    // tag for it is left out where lintian has it. Debian 12's knows no such tag.
    const char* lintian =
        "tag=appstream-metadata-validation-failed; skip=(); "
        "lintian-explain-tags --list-tags | grep -qx \"$tag\" && skip=(--suppress-tags \"$tag\"); "
        "lintian --fail-on error,warning \"${skip[@]}\" \"$0\"";
    EXPECT_EQ(RunToEnd({"bash", "-c", lintian, deb.string()}, 300s), 0)
        << "lintian found errors or warnings in " << deb;
}

// The README installs the package by its file name, which must be the one cpack makes from the
// project's version.
TEST(DebianPackage, IsTheFileTheReadmeInstalls)
{
    std::ifstream readme(PIXARTA_SOURCE_DIR "/README.md");
    const std::string command = "apt-get install ./build/package/";
    std::string named;
    for (std::string line; std::getline(readme, line);)
        if (const auto at = line.find(command); at != std::string::npos)
            named = line.substr(at + command.size());
    ASSERT_FALSE(named.empty()) << "the README installs no package from build/package/";
    const fs::path deb = NewestDeb(PIXARTA_PACKAGE_DIR);
    ASSERT_FALSE(deb.empty()) << "no pixarta_*.deb in " << PIXARTA_PACKAGE_DIR;
    EXPECT_EQ(named, deb.filename().string());
}

TEST(DebianPackage, InstallsStartsFromUsrBinAndRemoves)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "installing a package needs root";
    if (PackageInstalled())
        GTEST_SKIP() << "a pixarta package is installed already; leaving it alone";
    const fs::path deb = NewestDeb(PIXARTA_PACKAGE_DIR);
    ASSERT_FALSE(deb.empty()) << "no pixarta_*.deb in " << PIXARTA_PACKAGE_DIR;

    const std::vector<std::string> apt = {"apt-get", "-y", "-q", "-o", "DPkg::Lock::Timeout=120"};
    auto withApt = [&](std::vector<std::string> args) {
        args.insert(args.begin(), apt.begin(), apt.end());
        return args;
    };
    Process::Options noQuestions;
    noQuestions.setEnv = {"DEBIAN_FRONTEND=noninteractive"};
    // Removed again however the test ends.
    struct Removal
    {
        std::vector<std::string> command;
        const Process::Options& options;
        bool done = false;
        int Run() { return done = true, RunToEnd(command, 300s, options); }
        ~Removal() { done || Run(); }
    } removal{withApt({"remove", "pixarta"}), noQuestions};
    ASSERT_EQ(RunToEnd(withApt({"install", deb.string()}), 300s, noQuestions), 0);

    ExpectGoodDesktopEntry("/usr/share/applications/pixarta.desktop");
    ExpectNoRunPath("/usr/bin/pixarta");
    {
        XServer x;
        Pixarta app(x, reference::LoadBmp32(PIXARTA_PORTRAIT), "/usr/bin/pixarta");
        const std::vector<std::string> wmClass = x.WmClass(app.Win());
        const std::string startupClass =
            DesktopKey("/usr/share/applications/pixarta.desktop", "StartupWMClass");
        EXPECT_NE(std::find(wmClass.begin(), wmClass.end(), startupClass), wmClass.end())
            << "a desktop could not match the window to its entry by WM_CLASS";
        EXPECT_EQ(DescribeStatus(app.Close()), "exit code 0");
    }

    EXPECT_EQ(removal.Run(), 0);
    EXPECT_FALSE(fs::exists("/usr/bin/pixarta"));
    EXPECT_FALSE(PackageInstalled());
}

} // namespace
} // namespace e2e
