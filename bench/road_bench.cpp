// Every dish's whole road (scripts/<dish>.txt) from a first launch, two ways:
// - BM_Road/<dish>: played in the engine of this program: frames per second of CPU time, the same
//   as a multiple of real time (60 frames a second) and the process's peak resident memory (run a
//   row alone, --benchmark_filter=Road/<dish>$, for the road's own);
// - BM_RoadProcess/<dish>: the headless runner as a fresh process, as the random and coverage-guided
//   players start it (`headless --script scripts/<dish>.txt --resources resources --store F
//   --fresh`): its user and system CPU time from start to exit, store writes included, as a multiple
//   of real time (the median run and the slowest of the runs) and its own peak resident memory.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/script.h"
#include "engine/testing/driver.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using eng::testing::Driver;

const fs::path kRoot = fs::path(__FILE__).parent_path().parent_path();

const char* const kDishes[] = {"samosa", "panipuri", "spaghetti", "macaroni", "noodles", "trifle",   "brownie",
                               "milkshake", "salad", "burger", "taco",   "pizza",    "icecream"};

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

std::string roadText(const std::string& dish) {
    std::ifstream f(kRoot / "scripts" / (dish + ".txt"));
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// The frames the road's summary line records ("# frames=N scene=..."), 0 without one.
uint64_t recordedFrames(const std::string& text) {
    const size_t at = text.rfind("\n# frames=");
    return at == std::string::npos ? 0 : std::stoull(text.substr(at + 10));
}

void BM_Road(benchmark::State& state, const char* dish) {
    const std::string text = roadText(dish);
    std::vector<eng::ScriptCommand> script;
    eng::ScriptError err;
    if (text.empty() || !eng::parseScript(text, script, err)) {
        state.SkipWithError("the road script is missing or does not parse");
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

// The resident peak of a stopped process's own memory ("VmHWM" in /proc/<pid>/status), or -1.
double ownPeakMiB(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;  // kB
    return -1;
}

// Starts path as a traced child with its output on out (nothing in this frame for vfork to clobber).
__attribute__((noinline)) pid_t startTraced(const char* path, char* const* argv, int out) {
    const pid_t pid = vfork();
    if (pid == 0) {
#ifndef __SANITIZE_ADDRESS__  // a sanitized runner's leak check stops it by tracing it itself
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);  // if refused, the kernel's count is used
#endif
        dup2(out, 1);
        execve(path, argv, environ);
        _exit(127);
    }
    return pid;
}

// One run of the runner: false (and why) when it could not run or did not end well. The peak is
// read from the runner as it exits (the kernel's own count for a child started without a copy of
// this process starts from this process's peak, which the kitchen rows make far bigger): the
// runner is traced, stopping only at its start and its exit.
bool runRunner(const std::string& dish, const std::string& store, double& cpu, double& peakMiB, std::string& why) {
    const std::string script = (kRoot / "scripts" / (dish + ".txt")).string();
    const std::string resources = (kRoot / "resources").string();
    std::vector<std::string> args = {GAME_HEADLESS, "--script", script, "--resources", resources,
                                     "--store",     store,      "--fresh"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);  // for the summary line
    if (devNull < 0) {
        why = "cannot open /dev/null";
        return false;
    }
    const pid_t pid = startTraced(GAME_HEADLESS, argv.data(), devNull);
    ::close(devNull);
    if (pid < 0) {
        why = "cannot start " + std::string(GAME_HEADLESS);
        return false;
    }
    double own = -1;
    bool started = false;
    int status = 0;
    rusage u{};
    for (;;) {
        if (wait4(pid, &status, 0, &u) != pid) {
            why = "lost the runner";
            return false;
        }
        if (!WIFSTOPPED(status)) break;
        int signal = WSTOPSIG(status);
        if (signal == SIGTRAP && !started) {  // the start
            started = true;
            signal = 0;
            ptrace(PTRACE_SETOPTIONS, pid, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL));
        } else if (signal == SIGTRAP && (status >> 16) == PTRACE_EVENT_EXIT) {
            own = ownPeakMiB(pid);
            signal = 0;
        }
        ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(intptr_t(signal)));
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        why = "the runner did not play the road";
        return false;
    }
    cpu = double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
    peakMiB = own >= 0 ? own : double(u.ru_maxrss) / 1024.0;
    return true;
}

void BM_RoadProcess(benchmark::State& state, const char* dish) {
    const uint64_t frames = recordedFrames(roadText(dish));
    if (frames == 0) {
        state.SkipWithError("the road script has no summary line");
        return;
    }
    const std::string store = (fs::temp_directory_path() / ("road_bench_" + std::to_string(getpid()) + "_" + dish))
                                  .string();
    std::vector<double> runs;  // CPU seconds of each run
    double peak = 0;
    for (auto _ : state) {
        double c = 0, p = 0;
        std::string why;
        if (!runRunner(dish, store, c, p, why)) {
            state.SkipWithError(why.c_str());
            break;
        }
        runs.push_back(c);
        if (p > peak) peak = p;
        state.SetIterationTime(c);
    }
    eng::FileStoreBackend::remove(store);
    if (runs.empty() || runs.front() <= 0) return;
    std::sort(runs.begin(), runs.end());
    const double realSeconds = double(frames) / 60.0;
    state.counters["frames"] = double(frames);
    state.counters["x real time"] = realSeconds / runs[runs.size() / 2];
    state.counters["x real time (min)"] = realSeconds / runs.back();
    state.counters["peak MiB"] = peak;
}

const bool registered = [] {
    for (const char* dish : kDishes)
        benchmark::RegisterBenchmark(("BM_Road/" + std::string(dish)).c_str(), BM_Road, dish)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
    for (const char* dish : kDishes)
        benchmark::RegisterBenchmark(("BM_RoadProcess/" + std::string(dish)).c_str(), BM_RoadProcess, dish)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(9);
    return true;
}();

}  // namespace
