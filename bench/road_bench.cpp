// The whole scripted samosa road (scripts/samosa.txt) played in the engine from a first launch:
// frames per second of CPU time, the same as a multiple of real time (60 frames a second) and
// the process's peak resident memory (run alone, --benchmark_filter=SamosaRoad, for the road's own).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/script.h"
#include "engine/testing/driver.h"

namespace {

namespace fs = std::filesystem;
using eng::testing::Driver;

const fs::path kRoot = fs::path(__FILE__).parent_path().parent_path();

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double peakResidentMiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;  // KiB on Linux
}

void BM_SamosaRoad(benchmark::State& state) {
    std::ifstream f(kRoot / "scripts" / "samosa.txt");
    const std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::vector<eng::ScriptCommand> script;
    eng::ScriptError err;
    if (text.empty() || !eng::parseScript(text, script, err)) {
        state.SkipWithError("scripts/samosa.txt is missing or does not parse");
        return;
    }
    eng::testing::DriverOptions o;
    o.manifest = (kRoot / "resources" / "manifest.txt").string();

    uint64_t frames = 0;
    double cpu = 0;
    std::unique_ptr<Driver> d;
    for (auto _ : state) {
        state.PauseTiming();
        d.reset();  // the previous run's shutdown is not timed
        d = std::make_unique<Driver>(o);
        state.ResumeTiming();
        const double start = threadCpuSeconds();
        d->launchGame();
        const eng::testing::PlayResult r = eng::testing::play(*d, script);
        cpu += threadCpuSeconds() - start;
        frames += d->frameCount();
        if (r.status != 0) {
            state.SkipWithError(("the road did not play: " + r.message).c_str());
            break;
        }
    }
    d.reset();
    if (cpu <= 0) return;
    const double fps = double(frames) / cpu;
    state.counters["frames"] = double(frames) / double(state.iterations());
    state.counters["fps (cpu)"] = fps;
    state.counters["x real time"] = fps / 60.0;
    state.counters["peak MiB"] = peakResidentMiB();
}
BENCHMARK(BM_SamosaRoad)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
