// What the checks of random play cost a frame: one frame of a screen, then the invariants with one
// rule at a time (or all of them, or none), a row per rule and moment. A rule's cost is its row
// less the row without rules in the same moment. The moments: the first macaroni screen waiting
// for its next tool (the most nodes of any screen), and the same screen at its first mixing with
// the meter rising and a loop playing (so that every rule has something to look at).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dishes/macaroni/macaroni_view.h"
#include "engine/director.h"
#include "engine/script.h"
#include "engine/testing/driver.h"
#include "frame/globals.h"
#include "tests/game/invariants.h"

namespace {

namespace fs = std::filesystem;
using eng::testing::Driver;
using monkey::Invariants;

const fs::path kRoot = fs::path(__FILE__).parent_path().parent_path();

struct Rule {
    const char* name;
    unsigned mask;
};
const Rule kRules[] = {{"none", 0},
                       {"Coins", Invariants::Coins},
                       {"StoreFile", Invariants::StoreFile},
                       {"Stuck", Invariants::Stuck},
                       {"Loops", Invariants::Loops},
                       {"Meter", Invariants::Meter},
                       {"Boards", Invariants::Boards},
                       {"SoftLock", Invariants::SoftLock},
                       {"all", Invariants::All}};

// The screen waiting (opened by itself after the launch, 3 s on), or at its first mixing (the
// macaroni road played to it).
bool reach(benchmark::State& state, Driver& d, bool mixing) {
    d.launchGame();
    if (!mixing) {
        ChoisePlayArea = 3;
        StoerString.clear();
        d.engine().director().replaceScene(Macaroni_view::createScene());
        d.seconds(3.0);
        return true;
    }
    std::vector<eng::ScriptCommand> script;
    if (!eng::testing::loadScript((kRoot / "scripts" / "macaroni.txt").string(), "benchmarks", script)) {
        state.SkipWithError("no road script");
        return false;
    }
    const eng::testing::PlayResult r = eng::testing::playUntil(d, script, [&] {
        auto* v = dynamic_cast<Macaroni_view*>(d.findClass("Macaroni_view"));
        return v && d.sceneClass() == "Macaroni_view" && v->stirSound() != 0;
    });
    if (!r.stopped) {
        state.SkipWithError("the road never reached the mixing");
        return false;
    }
    return true;
}

void BM_CheckedFrame(benchmark::State& state, bool mixing, unsigned mask) {
    eng::testing::DriverOptions o;
    o.manifest = (kRoot / "resources" / "manifest.txt").string();
    auto d = std::make_unique<Driver>(o);
    if (!reach(state, *d, mixing)) return;
    Invariants inv(*d, mask);
    for (int i = 0; i < 30; ++i) d->frame();
    inv.rebase();
    size_t faults = 0;
    for (auto _ : state) {
        d->frame();
        if (mask) faults += !inv.check().empty();
    }
    if (faults) state.SkipWithError("an invariant broke while timed");
}

const bool registered = [] {
    for (bool mixing : {false, true})
        for (const Rule& r : kRules) {
            const std::string name =
                std::string("BM_CheckedFrame/") + (mixing ? "Macaroni_view-mixing/" : "Macaroni_view-waiting/") + r.name;
            auto* b = benchmark::RegisterBenchmark(name.c_str(), BM_CheckedFrame, mixing, r.mask)
                          ->Unit(benchmark::kMicrosecond);
            // The mixing lasts 180 frames.
            if (mixing) b->Iterations(140);
        }
    return true;
}();

}  // namespace
