// A main screen left open: every idle tick adds one more endless pulse per table item until the
// tick's repeat count runs out. Reports the frame cost and what the engine holds at a given minute,
// and fails when anything still grows after the last tick.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/testing/driver.h"
#include "frame/main_screen.h"

namespace {

using eng::testing::Driver;

eng::testing::DriverOptions withPackage() {
    eng::testing::DriverOptions o;
    o.manifest = (std::filesystem::path(__FILE__).parent_path().parent_path() / "resources" / "manifest.txt").string();
    return o;
}

constexpr int kFramesPerMinute = 60 * 60;
// The last idle tick runs 5 s + 155 x 2 s after the screen is built.
constexpr int kLastTickFrame = int((MainScreen::kIdleDelay + MainScreen::kIdleRepeats * MainScreen::kIdleInterval) * 60);

struct Holdings {
    size_t actions, timers, sounds, logLines, javaCalls;
    bool operator==(const Holdings& o) const {
        return actions == o.actions && timers == o.timers && sounds == o.sounds && logLines == o.logLines &&
               javaCalls == o.javaCalls;
    }
};

Holdings holdings(Driver& d) {
    return {d.engine().actions().size(), d.engine().scheduler().timerCount(), d.audio().log().size(),
            d.logs().engine.size(), eng::fakejava::calls().size()};
}

bool openMainScreen(Driver& d) {
    d.launchGame();
    return d.until([&] { return d.sceneClass() == "MainScreen"; }, 120);
}

// One frame of a main screen that has been open for range(0) minutes; the counters are what the
// engine holds at that minute.
void BM_MainScreenFrameAtMinute(benchmark::State& state) {
    Driver d(withPackage());
    if (!openMainScreen(d)) {
        state.SkipWithError("no main screen");
        return;
    }
    d.frame(int(state.range(0)) * kFramesPerMinute);
    const Holdings before = holdings(d);
    for (auto _ : state) d.frame();
    const bool pastLastTick = state.range(0) * kFramesPerMinute > kLastTickFrame;
    if (pastLastTick && !(holdings(d).actions == before.actions && holdings(d).timers == before.timers))
        state.SkipWithError("the main screen still grows after its last idle tick");
    state.counters["actions"] = double(before.actions);
    state.counters["timers"] = double(before.timers);
}
// Ten seconds of frames from that minute on.
BENCHMARK(BM_MainScreenFrameAtMinute)->Arg(0)->Arg(1)->Arg(3)->Arg(6)->Arg(10)->Iterations(600)->Unit(benchmark::kMicrosecond);

// Ten simulated minutes of an open main screen in one go.
void BM_MainScreenTenMinutes(benchmark::State& state) {
    Holdings afterLastTick{}, atEnd{};
    size_t peakActions = 0;
    std::unique_ptr<Driver> d;
    for (auto _ : state) {
        state.PauseTiming();
        d.reset();  // the previous run's shutdown is not timed
        d = std::make_unique<Driver>(withPackage());
        if (!openMainScreen(*d)) {
            state.SkipWithError("no main screen");
            return;
        }
        state.ResumeTiming();
        for (int f = 1; f <= 10 * kFramesPerMinute; ++f) {
            d->frame();
            if (f % 600 == 0 && d->engine().actions().size() > peakActions) peakActions = d->engine().actions().size();
            if (f == kLastTickFrame + 600) afterLastTick = holdings(*d);
        }
        atEnd = holdings(*d);
    }
    d.reset();
    if (!(afterLastTick == atEnd)) state.SkipWithError("the main screen still grows after its last idle tick");
    state.counters["frames"] = 10 * kFramesPerMinute;
    state.counters["peak actions"] = double(peakActions);
    state.counters["actions at 10 min"] = double(atEnd.actions);
    state.counters["timers at 10 min"] = double(atEnd.timers);
}
BENCHMARK(BM_MainScreenTenMinutes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
