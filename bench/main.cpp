// Benchmarks of the two commands on the laid-out window (offscreen), against floors and peers.
#include "Bench.h"
#include "Report.h"

#include "ui/Unit1.h"
#include "winlib/forms/Application.h"
#include "winlib/qt/ControlBridge.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

using winlib::WidgetOf;

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // Defaults that keep the whole run short; flags given on the command line come later and win.
    std::vector<char*> args{argv[0]};
    char repetitions[] = "--benchmark_repetitions=10";
    char minTime[] = "--benchmark_min_time=0.1";
    char aggregates[] = "--benchmark_display_aggregates_only=true";
    // Repetitions of all cases in random order, so that a busy spell of the host falls on
    // numerator and denominator of a ratio alike.
    char interleaving[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.end(), {repetitions, minTime, aggregates, interleaving});
    // --clicks=N sets the length of the memory run (0 leaves it out); the rest goes to the library.
    int clicks = 1000;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--clicks=", 9) == 0)
            clicks = std::max(0, std::atoi(argv[i] + 9));
        else
            args.push_back(argv[i]);
    }
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 2;

    int qtArgc = 1;
    TApplication application(qtArgc, argv);
    Application->Initialize();
    Application->CreateForm(Form1);
    Form1->Show();
    if (!QTest::qWaitForWindowExposed(WidgetOf(*Form1))) {
        std::fprintf(stderr, "the window was not shown\n");
        return 1;
    }

    // The first clicks of the process, before timing adds its own thousands.
    std::optional<MemoryFigures> memory;
    if (clicks > 0)
        memory = Bench::MeasureClickMemory(clicks);
    Bench::CaptureResults();

    Bench::RegisterWindowCases();
    Bench::RegisterFillCases();
    Bench::RegisterPeerWindow();
    Bench::RegisterFloors();
#ifdef PIXARTA_BENCH_OPENCV
    Bench::RegisterOpenCvPeer();
#endif
#ifdef PIXARTA_BENCH_MAGICK
    Bench::RegisterMagickPeer();
#endif
#ifdef PIXARTA_BENCH_GEGL
    Bench::RegisterGeglPeer();
#endif
    Bench::RegisterRatios();
    const std::vector<CheckResult> checks = Bench::RunChecks();

    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintTable(reporter, checks, memory ? &*memory : nullptr);
    benchmark::Shutdown();
    // A peer that no longer draws what the program draws is a fault, unlike any figure.
    return std::all_of(checks.begin(), checks.end(),
                       [](const CheckResult& c) { return c.difference.empty(); })
               ? 0
               : 1;
}
