// Photographs the program's window, framed by openbox, at start and after each command
// (run from the keyboard: Space on the focused "Zmenši", then Tab and Space on "Filter").
// Usage: pixarta_screenshots DIR [BINARY]
#include "Pixarta.h"
#include "Wait.h"
#include "XServer.h"
#include "tests/reference/Rules.h"

#include <QImage>
#include <X11/keysym.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace {

void Save(const e2e::Picture& p, const std::string& path)
{
    QImage image(p.width, p.height, QImage::Format_RGB32);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            image.setPixel(x, y, 0xFF000000u | p.At(x, y));
    if (!image.save(QString::fromStdString(path), "PNG"))
        throw std::runtime_error("cannot write " + path);
    std::printf("%s\n", path.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DIR [BINARY]\n", argv[0]);
        return 2;
    }
    try {
        using namespace e2e::layout;
        const std::string dir = argv[1];
        std::filesystem::create_directories(dir);
        const e2e::Picture portrait = reference::LoadBmp32(PIXARTA_PORTRAIT);
        e2e::XServer x;
        e2e::WindowManager wm(x);
        e2e::Pixarta app(x, portrait, argc > 2 ? argv[2] : PIXARTA_BINARY);
        std::optional<e2e::Rect> frame;
        e2e::WaitUntil([&] { return (frame = app.Frame()) == kWindow; }, std::chrono::seconds(10));
        if (!frame)
            throw std::runtime_error("no window frame");
        x.MovePointer(0, 0);
        e2e::WaitUntil([&] { return x.FocusedWindow() == app.Win(); }, std::chrono::seconds(10));

        // Each shot after a command waits until the result panel shows what the command draws.
        auto shoot = [&](const std::string& name) { Save(x.Capture(*frame), dir + "/" + name); };
        auto shootAfter = [&](const std::string& name, const e2e::Picture& result,
                              const std::function<void()>& command) {
            if (const std::string d = app.AwaitShown(kImage2, result, command); !d.empty())
                throw std::runtime_error(name + ": " + d);
            shoot(name);
        };
        reference::RandomDraws draws;
        shoot("start.png");
        // Keys rather than clicks, so that no hover highlight stays in the pictures.
        shootAfter("after-zmensi.png",
                   reference::ExpectedShrink(portrait, kImage2.width, kImage2.height),
                   [&] { x.PressKey(XK_space); });
        shootAfter("after-filter.png",
                   reference::ExpectedFilter(portrait, kImage2.width, kImage2.height, draws), [&] {
                       x.PressKey(XK_Tab);
                       x.PressKey(XK_space);
                   });
        app.Close();
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
