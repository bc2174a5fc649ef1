// Coverage-guided play: the input is a runner script, played on a fresh store exactly as written
// (a tap on a picture not on view is left out, expectations are not checked) with the game's
// invariants checked after every frame; a broken invariant is a finding. The seed corpus is the
// dishes' road scripts, so mutations start deep in the dishes' steps.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <string>
#include <vector>

#include "engine/script.h"
#include "engine/testing/driver.h"
#include "tests/game/monkey.h"
#include "tests/game/road_player.h"

namespace {
// The longest road (the samosa's three passes) and a little more.
constexpr uint64_t kMostFrames = 40000;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<eng::ScriptCommand> cmds;
    eng::ScriptError err;
    if (!eng::parseScript(text, cmds, err)) return 0;
    const monkey::Road road = monkey::compileRoad("fuzz", cmds, kMostFrames);
    eng::testing::DriverOptions o = monkey::packageOptions();
    // Each run writes its store a few hundred times and syncs every write: in memory where the
    // machine has a memory file system.
    static const bool shm = std::filesystem::is_directory("/dev/shm");
    if (shm) o.store = "/dev/shm/tumblestew-fuzz-road-" + std::to_string(getpid()) + ".store";
    std::filesystem::remove(o.store);
    eng::testing::Driver d(o);
    const monkey::RoadReport r = monkey::playExactly(d, road, kMostFrames);
    if (shm) std::filesystem::remove(o.store);
    if (!r.fault.empty()) {
        std::fprintf(stderr, "rule broken: %s\n", r.fault.c_str());
        std::abort();
    }
    return 0;
}
