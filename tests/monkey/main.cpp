// The long random play: monkey SEEDS FRAMES [--from NAME|all] [--first SEED] [--frantic] [--record FILE]
// Plays seeds first..first+SEEDS-1 from each starting point for FRAMES frames, with the
// invariants checked after every frame (--frantic: hardly a pause, many back presses and trips to
// the background). Prints one line per play; exit status 1 on any fault.
#include <charconv>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/testing/driver.h"
#include "tests/game/monkey.h"

namespace {

bool number(const char* s, uint64_t& out) {
    std::string t(s);
    auto r = std::from_chars(t.data(), t.data() + t.size(), out);
    return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

int usage() {
    std::fprintf(stderr, "usage: monkey SEEDS FRAMES [--from NAME|all] [--first SEED] [--frantic] [--record FILE]\n"
                 "starting points:");
    for (const monkey::Start& s : monkey::starts()) std::fprintf(stderr, " %s", s.name);
    std::fprintf(stderr, "\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    uint64_t seeds = 0, frames = 0, first = 1;
    std::string from = "all", recordFile;
    monkey::Mix mix;
    if (argc < 3 || !number(argv[1], seeds) || !number(argv[2], frames)) return usage();
    for (int i = 3; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--frantic") {
            mix = monkey::Mix::frantic();
            continue;
        }
        if (i + 1 >= argc) return usage();
        if (a == "--from") {
            from = argv[++i];
        } else if (a == "--first") {
            if (!number(argv[++i], first)) return usage();
        } else if (a == "--record") {
            recordFile = argv[++i];
        } else {
            return usage();
        }
    }
    std::vector<const monkey::Start*> points;
    for (const monkey::Start& s : monkey::starts())
        if (from == "all" || from == s.name) points.push_back(&s);
    if (points.empty()) return usage();

    int faults = 0;
    uint64_t total = 0;
    int dishes = 0, items = 0, videos = 0, boards = 0, rewards = 0;
    for (const monkey::Start* s : points) {
        for (uint64_t seed = first; seed < first + seeds; ++seed) {
            eng::testing::Driver d(monkey::packageOptions());
            if (!monkey::enter(d, *s)) {
                std::printf("from=%s: the road did not get there\n", s->name);
                ++faults;
                continue;
            }
            monkey::Report r = monkey::playChecked(d, seed, frames, mix, !recordFile.empty());
            total += r.frames;
            dishes += r.dishesPaid;
            items += r.itemsBought;
            videos += r.videoRewards;
            boards += r.boards;
            rewards += r.dishRewards;
            std::string seen;
            for (const std::string& c : r.screens) seen += (seen.empty() ? "" : ",") + c;
            std::printf("from=%s seed=%llu frames=%llu gestures=%llu dishes=%d items=%d videos=%d boards=%d "
                        "rewards=%d coins=%d screens=%s%s %s\n",
                        s->name, static_cast<unsigned long long>(seed), static_cast<unsigned long long>(r.frames),
                        static_cast<unsigned long long>(r.gestures), r.dishesPaid, r.itemsBought, r.videoRewards,
                        r.boards, r.dishRewards,
                        d.store().getIntegerForKey("CoinValue"), seen.c_str(), r.deadEnd.empty() ? "" : " (stopped: not built yet)", r.fault.empty() ? "ok" : "FAULT");
            std::string effects;
            for (const std::string& f : r.effectsAtEnd) effects += (effects.empty() ? "" : ",") + f;
            std::printf("  peak actions=%zu timers=%zu nodes=%zu effects=%zu; longest deaf screen %.1f s on %s; playing "
                        "at the end: %s\n",
                        r.peakActions, r.peakTimers, r.peakNodes, r.peakEffects, r.longestScreenDeaf / 60.0,
                        r.longestScreenDeafOn.c_str(), effects.empty() ? "-" : effects.c_str());
            if (!r.fault.empty()) {
                ++faults;
                std::printf("%s", r.fault.c_str());
                if (!recordFile.empty()) {
                    std::ofstream out(recordFile + "." + s->name + "." + std::to_string(seed));
                    for (const monkey::Event& e : r.recorded) out << e.frame << " " << e.text() << "\n";
                }
            }
            std::fflush(stdout);
        }
    }
    std::printf("monkey: %llu frames, %d fault(s); dishes paid %d, items bought %d, videos paid %d, boards %d, "
                "rewards paid %d\n",
                static_cast<unsigned long long>(total), faults, dishes, items, videos, boards, rewards);
    return faults ? 1 : 0;
}
