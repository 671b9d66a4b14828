// The cost of kbhit, which reading loops call every 125 bytes, headless and
// with the SDL window (run under a display, e.g. xvfb-run -a), and the length
// of one waiting poll with the window.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/framebuffer.h"
#include "platform/keyboard.h"
#include "platform/sdl_presenter.h"
#include "platform/surface.h"

namespace quarvel {

namespace {

// Opens the SDL window on a 640x480 surface at the first window case and
// keeps it for the others; the case is skipped when there is no display.
bool window_ready(benchmark::State& state) {
    static std::string error;
    static const bool opened = [] {
        setenv("QUARVEL_VIDEO", "sdl", 1);
        resize_surface(640, 480, 1);
        if (install_presenter_from_environment(&error) &&
            current_presenter()->open(640, 480, &error)) {
            return true;
        }
        install_presenter(nullptr);
        return false;
    }();
    if (!opened) state.SkipWithError(("no window (" + error + "); run under xvfb-run -a").c_str());
    return opened;
}

void BM_KbhitHeadless(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(kbhit());
}
// Registered first, so it runs before the window opens.
BENCHMARK(BM_KbhitHeadless);

// A reading loop that draws nothing: the window's events are pumped.
void BM_KbhitWindow(benchmark::State& state) {
    if (!window_ready(state)) return;
    for (auto _ : state) {
        if (kbhit()) clear_keys();
    }
}
BENCHMARK(BM_KbhitWindow);

// A reading loop whose surface is always dirty: refreshed 60 times a second.
void BM_KbhitWindowDrawing(benchmark::State& state) {
    if (!window_ready(state)) return;
    for (auto _ : state) {
        mark_surface_dirty();
        if (kbhit()) clear_keys();
    }
}
BENCHMARK(BM_KbhitWindowDrawing);

// One waiting poll with the window: about 0.1 ms.
void BM_WaitPollWindow(benchmark::State& state) {
    if (!window_ready(state)) return;
    for (auto _ : state) {
        if (wait_poll()) clear_keys();
    }
}
BENCHMARK(BM_WaitPollWindow)->UseRealTime();

}  // namespace

}  // namespace quarvel

using namespace quarvel;

BENCHMARK_MAIN();
