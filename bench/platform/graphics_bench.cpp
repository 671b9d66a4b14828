// What the screens' most frequent drawing costs on the headless surface: a
// full-screen bar (the page background), saving and restoring a window's
// rectangle, a line of stroked text, and the PNG of a snapshot.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/surface.h"

namespace quarvel {

namespace {

void open_surface() {
    int driver = VGA, mode = VGAHI;
    initgraph(&driver, &mode, "");
}

// Argument: the fill pattern (1 solid, 8 cross-hatch).
void BM_FullScreenBar(benchmark::State& state) {
    open_surface();
    setfillstyle(static_cast<int>(state.range(0)), GREEN);
    for (auto _ : state) {
        bar(0, 0, getmaxx(), getmaxy());
        benchmark::DoNotOptimize(surface_view().pixels);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 640 * 480);
    closegraph();
}
BENCHMARK(BM_FullScreenBar)->Arg(SOLID_FILL)->Arg(XHATCH_FILL);

void BM_SaveAndRestoreWindow(benchmark::State& state) {
    open_surface();
    std::vector<unsigned char> slot;
    for (auto _ : state) {
        slot.resize(imagesize(100, 100, 499, 299));
        getimage(100, 100, 499, 299, slot);
        putimage(100, 100, slot, COPY_PUT);
        slot.clear();
        benchmark::ClobberMemory();
    }
    closegraph();
}
BENCHMARK(BM_SaveAndRestoreWindow);

// Argument: the font (1 triplex, 2 small), at user size 3/2.
void BM_StrokedTextLine(benchmark::State& state) {
    open_surface();
    settextstyle(static_cast<int>(state.range(0)), HORIZ_DIR, USER_CHAR_SIZE);
    setusercharsize(3, 2, 3, 2);
    for (auto _ : state) {
        outtextxy(10, 100, "The probability of a value this large is 0.0312");
        benchmark::ClobberMemory();
    }
    closegraph();
}
BENCHMARK(BM_StrokedTextLine)->Arg(TRIPLEX_FONT)->Arg(SMALL_FONT);

// A snapshot of a typical page: the cross-hatch background with a window.
void BM_WriteSurfacePng(benchmark::State& state) {
    open_surface();
    setfillstyle(XHATCH_FILL, GREEN);
    bar(0, 0, getmaxx(), getmaxy());
    setfillstyle(SOLID_FILL, BLUE);
    bar3d(100, 100, 500, 300, 0, 1);
    const std::string path = "graphics_bench_snapshot.png";
    std::string error;
    for (auto _ : state) {
        if (!write_surface_png(path, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    std::remove(path.c_str());
    closegraph();
}
BENCHMARK(BM_WriteSurfacePng)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace quarvel

using namespace quarvel;

BENCHMARK_MAIN();
