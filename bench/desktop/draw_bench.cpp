// The cost of drawing one frame of the game's screens with the desktop host's renderer (in memory,
// for a window and for screenshots alike) at the design size and at twice that.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "dishes/samosa/samosa_view.h"
#include "engine/host/desktop/desktop.h"
#include "engine/testing/driver.h"

namespace {

eng::testing::DriverOptions package() {
    eng::testing::DriverOptions o;
    o.resources = GAME_RESOURCES;
    return o;
}

void drawFrames(benchmark::State& state, eng::testing::Driver& d) {
    const int w = int(state.range(0)), h = w * 3 / 4;
    desk::FrameRenderer r;
    if (!r.resize(w, h)) {
        state.SkipWithError("no frame");
        return;
    }
    eng::Scene* s = d.engine().director().runningScene();
    r.drawScene(s, d.engine().director().winSize());  // first frame: textures made
    for (auto _ : state) r.drawScene(s, d.engine().director().winSize());
    state.counters["pictures"] = double(r.pictureCacheSize());
}

void BM_DrawMainScreen(benchmark::State& state) {
    eng::testing::Driver d(package());
    d.launchGame();
    d.frame(400);
    drawFrames(state, d);
}
BENCHMARK(BM_DrawMainScreen)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);

void BM_DrawSamosaScreen(benchmark::State& state) {
    eng::testing::Driver d(package());
    d.launchGame();
    d.engine().director().replaceScene(SamosaView::createScene());
    d.frame(300);
    drawFrames(state, d);
}
BENCHMARK(BM_DrawSamosaScreen)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
