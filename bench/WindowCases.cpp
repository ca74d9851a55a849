#include "Bench.h"

#include "rtl/Random.h"
#include "tests/reference/Layout.h"
#include "tests/support/PaintCounter.h"
#include "ui/Unit1.h"
#include "winlib/gdi/Gdi.h"
#include "winlib/graphics/Bitmap.h"
#include "winlib/graphics/Picture.h"
#include "winlib/qt/ControlBridge.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <string>

using winlib::WidgetOf;

namespace {

// What the event loop tells as it goes idle, where the canvases give their device contexts back.
void GoIdle()
{
    QAbstractEventDispatcher::instance()->aboutToBlock();
}

// What the event loop does between two clicks: repaint what changed, then go idle.
void Settle()
{
    QCoreApplication::processEvents();
    GoIdle();
}

void Click(TButton* button)
{
    QTest::mouseClick(WidgetOf(*button), Qt::LeftButton);
}

// The handler as a click runs it: through the button's OnClick, canvas fetches included.
double HandlerAlone(TButton* button)
{
    const double seconds = Bench::Timed([&] { button->Click(); });
    Settle();
    return seconds;
}

// The click delivered through Qt, then the event loop's repaint of the panel; nothing when the
// panel was not painted.
std::optional<double> ClickToPainted(QWidget* button, const PaintCounter& painted)
{
    const int paintsBefore = painted.Count();
    const double seconds = Bench::Timed([&] {
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    });
    GoIdle();
    if (painted.Count() == paintsBefore)
        return std::nullopt;
    return seconds;
}

// The peer of a click: the least a Qt window does to show a new picture of the result panel's
// size. Its button fills the picture natively and has the widget that shows it repainted.
class PeerPanel : public QWidget
{
public:
    explicit PeerPanel(QWidget* parent) : QWidget(parent) {}

    void Fill()
    {
        m_picture.fill(Qt::white);
        benchmark::DoNotOptimize(m_picture.constBits());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, m_picture);
    }

private:
    QImage m_picture{reference::layout::kImage2.width, reference::layout::kImage2.height,
                     QImage::Format_RGB32};
};

double ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6));
    return 0;
}

// The panel as the canvas reads it, its colours 0x00BBGGRR turned into the picture's 0x00RRGGBB.
Bench::Picture ResultPanel()
{
    TCanvas* canvas = Form1->Image2->Canvas();
    Bench::Picture panel =
        Bench::Picture::Filled(Form1->Image2->Width(), Form1->Image2->Height(), 0);
    for (int y = 0; y < panel.height; ++y)
        for (int x = 0; x < panel.width; ++x) {
            panel.Set(x, y, reference::SwapRedBlue(std::uint32_t(canvas->Pixels(x, y))));
        }
    return panel;
}

Bench::Picture Shrunk;
Bench::Picture Filtered;

} // namespace

MemoryFigures Bench::MeasureClickMemory(int clicks)
{
    MemoryFigures figures{std::min(10, clicks), clicks, 0, 0};
    for (int i = 0; i < figures.totalClicks; ++i) {
        Click(i % 2 ? Form1->Button2 : Form1->Button1);
        Settle();
        if (i + 1 == figures.earlyClicks)
            figures.earlyKiB = ResidentKiB();
    }
    figures.totalKiB = ResidentKiB();
    return figures;
}

void Bench::CaptureResults()
{
    Click(Form1->Button1);
    Settle();
    Shrunk = ResultPanel();
    const std::uint64_t saved = RandomState;
    RandomState = SeededRandomState(1);
    Click(Form1->Button2);
    Settle();
    Filtered = ResultPanel();
    RandomState = saved;
}

const Bench::Picture& Bench::ShrinkResult()
{
    return Shrunk;
}
const Bench::Picture& Bench::FilterFirstResult()
{
    return Filtered;
}

void Bench::RegisterWindowCases()
{
    const auto* painted = new PaintCounter(WidgetOf(*Form1->Image2));
    const struct
    {
        const char* command;
        TButton* button;
    } commands[] = {{"Zmensi", Form1->Button1}, {"Filter", Form1->Button2}};
    for (const auto& c : commands) {
        AddCase(std::string("handler/") + c.command,
                [button = c.button] { return HandlerAlone(button); });
        AddCase(
            std::string("click_to_painted/") + c.command,
            [button = WidgetOf(*c.button), painted] { return ClickToPainted(button, *painted); });
    }
}

void Bench::RegisterFillCases()
{
    // The drawing services' fill of the result panel, as "Zmenši" starts with it, in the brush's
    // white and in a colour whose bytes differ.
    // Kept until the process ends, as the window is, where the leak checker sees it.
    static auto* const s_context = CreateCompatibleDC().release();
    auto* const context = s_context;
    const auto* bitmap = dynamic_cast<TBitmap*>(Form1->Image2->Picture()->Graphic());
    if (!context || !bitmap)
        return;
    SelectObject(context, bitmap->Handle());
    const TRect panel = Form1->Image2->ClientRect();
    const struct
    {
        const char* name;
        COLORREF color;
    } fills[] = {{"fill/FillRect_white", 0x00FFFFFF}, {"fill/FillRect_grey", 0x00C8D0D4}};
    for (const auto& f : fills)
        AddCase(f.name, [context, panel, color = f.color] {
            return Timed([&] { FillRect(context, panel, color); });
        });
}

void Bench::RegisterPeerWindow()
{
    using namespace reference::layout;
    // Laid out as the program's window, and like it never destroyed before the process ends.
    static QWidget* window = new QWidget;
    window->setWindowTitle("peer");
    window->resize(kWindow.width, kWindow.height);
    auto* button = new QPushButton("Zmenši", window);
    button->setGeometry(kZmensi.x, kZmensi.y, kZmensi.width, kZmensi.height);
    auto* panel = new PeerPanel(window);
    panel->setGeometry(kImage2.x, kImage2.y, kImage2.width, kImage2.height);
    QObject::connect(button, &QPushButton::clicked, panel, [panel] {
        panel->Fill();
        panel->update();
    });
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return;
    const auto* painted = new PaintCounter(panel);
    AddCase("peer/click_to_painted",
            [button, painted] { return ClickToPainted(button, *painted); });
    AddCase("peer/fill", [panel] { return Timed([&] { panel->Fill(); }); });
}
