#include "Bench.h"

#include "rtl/Random.h"
#include "ui/Unit1.h"
#include "winlib/controls/ControlBridge.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// Counts the result panel's paint events, to know that a click's result was painted.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QObject* watched)
        : QObject(watched)
    {
        watched->installEventFilter(this);
    }

    int Count() const { return m_count; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_count;
        return false;
    }

private:
    int m_count = 0;
};

PaintCounter* Painted = nullptr;

// What the event loop does between two clicks: repaint what changed, then go idle, where the
// canvases give their device contexts back.
void Settle()
{
    QCoreApplication::processEvents();
    TCanvas::FreeMemoryContexts();
}

void Click(TButton* button)
{
    QTest::mouseClick(WidgetOf(*button), Qt::LeftButton);
}

double Seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// The handler as a click runs it: through the button's OnClick, canvas fetches included.
void HandlerAlone(benchmark::State& state, TButton* button)
{
    for (auto _ : state) {
        const auto begin = Clock::now();
        button->Click();
        state.SetIterationTime(Seconds(begin, Clock::now()));
        Settle();
    }
}

// The click delivered through Qt, then the event loop's repaint of the panel.
void ClickToPainted(benchmark::State& state, TButton* button)
{
    for (auto _ : state) {
        const int paintsBefore = Painted->Count();
        const auto begin = Clock::now();
        Click(button);
        QCoreApplication::processEvents();
        state.SetIterationTime(Seconds(begin, Clock::now()));
        TCanvas::FreeMemoryContexts();
        if (Painted->Count() == paintsBefore) {
            state.SkipWithError("the panel was not painted");
            break;
        }
    }
}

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
    Bench::Picture panel = Bench::Picture::Filled(Form1->Image2->Width(), Form1->Image2->Height(), 0);
    for (int y = 0; y < panel.height; ++y)
        for (int x = 0; x < panel.width; ++x) {
            panel.Set(x, y, reference::SwapRedBlue(std::uint32_t(canvas->Pixels(x, y))));
        }
    return panel;
}

Bench::Picture Shrunk;
Bench::Picture Filtered;

}

MemoryFigures Bench::MeasureClickMemory(int clicks)
{
    MemoryFigures figures { std::min(10, clicks), clicks, 0, 0 };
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

const Bench::Picture& Bench::ShrinkResult() { return Shrunk; }
const Bench::Picture& Bench::FilterFirstResult() { return Filtered; }

void Bench::RegisterWindowCases()
{
    Painted = new PaintCounter(WidgetOf(*Form1->Image2));
    const struct {
        const char* command;
        TButton* button;
    } commands[] = { { "Zmensi", Form1->Button1 }, { "Filter", Form1->Button2 } };
    for (const auto& c : commands) {
        benchmark::RegisterBenchmark((std::string("handler/") + c.command).c_str(), HandlerAlone, c.button)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("click_to_painted/") + c.command).c_str(), ClickToPainted, c.button)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
}
