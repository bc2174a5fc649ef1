// The long random play:
//   monkey SEEDS FRAMES [--from NAME|all] [--first SEED] [--frantic] [--record FILE]
//   monkey SEEDS FRAMES --road DISH|all [--first SEED] [--frantic] [--record FILE]
// Plays seeds first..first+SEEDS-1 for FRAMES frames, with the invariants checked after every
// frame: from each starting point, or (--road) as a hurried player on the dish's road from a fresh
// store (--frantic: hardly a pause, many back presses and trips to the background; on a road, twice
// the slips). Prints one line per play; exit status 1 on any fault.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/testing/driver.h"
#include "tests/game/monkey.h"
#include "tests/game/road_player.h"

namespace {

// Parses the command line, picks the roads or starting points it names, and plays each of them
// once per seed. Each play gets its own driver, and its report is added to the running totals,
// printed as one line, then handed to finish for the details and any recording. Faults are counted
// apart from the other totals, in finish and where a play cannot begin, and they alone decide
// between exit status 0 and 1. A bad command line ends in the usage text before anything is
// played.
bool number(const char* s, uint64_t& out) {
    std::string t(s);
    // The whole text must be digits: "12x" parses as 12 but stops short of the end and is refused,
    // as are "", "-1" and a value too large for 64 bits.
    auto r = std::from_chars(t.data(), t.data() + t.size(), out);
    return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

// Returns 2 so that main can return it directly, which keeps a bad command line apart from status
// 1 for faults. The names listed are the ones main matches against.
int usage() {
    std::fprintf(stderr,
                 "usage: monkey SEEDS FRAMES [--from NAME|all] [--first SEED] [--frantic] [--record FILE]\n"
                 "       monkey SEEDS FRAMES --road DISH|all [--first SEED] [--frantic] [--record FILE]\n"
                 "starting points:");
    for (const monkey::Start& s : monkey::starts()) std::fprintf(stderr, " %s", s.name);
    std::fprintf(stderr, "\nroads:");
    for (const std::string& d : monkey::roadDishes()) std::fprintf(stderr, " %s", d.c_str());
    std::fprintf(stderr, "\n");
    return 2;
}

// Sums over all plays. add leaves faults alone, because a road that does not read or a start that
// is not reached is a fault without a report.
struct Totals {
    uint64_t frames = 0;
    int faults = 0, dishes = 0, items = 0, videos = 0, boards = 0, rewards = 0;
    void add(const monkey::Report& r) {
        frames += r.frames;
        dishes += r.dishesPaid;
        items += r.itemsBought;
        videos += r.videoRewards;
        boards += r.boards;
        rewards += r.dishRewards;
    }
};

// An empty list prints as "-", so its field in the output line is never blank.
std::string joined(const std::vector<std::string>& v) {
    std::string out;
    for (const std::string& s : v) out += (out.empty() ? "" : ",") + s;
    return out.empty() ? "-" : out;
}

// The lines every play prints after its own, and the recording of a fault.
void finish(const monkey::Report& r, const std::string& from, uint64_t seed, const std::string& recordFile,
            Totals& t) {
    // The deaf time is counted in frames and shown as seconds at 60 frames a second: 90 frames
    // print as 1.5 s.
    std::printf("  peak actions=%zu timers=%zu nodes=%zu effects=%zu; longest deaf screen %.1f s on %s; playing "
                "at the end: %s\n",
                r.peakActions, r.peakTimers, r.peakNodes, r.peakEffects, r.longestScreenDeaf / 60.0,
                r.longestScreenDeafOn.c_str(), joined(r.effectsAtEnd).c_str());
    // Being set is enough, even to an empty value; it adds the per-screen deaf counts.
    if (std::getenv("MONKEY_MEASURE")) {
        for (const auto& [screen, f] : r.deafByScreen) std::printf("  deaf %s %d\n", screen.c_str(), f);
        for (const auto& [screen, f] : r.meterDeafByScreen) std::printf("  meter-deaf %s %d\n", screen.c_str(), f);
    }
    // The fault text doubles as the flag: empty means the play passed.
    if (!r.fault.empty()) {
        ++t.faults;
        std::printf("%s", r.fault.c_str());
        if (!recordFile.empty()) {
            // Seed 7 from a start named x with --record out goes to "out.x.7". The start and the
            // seed in the name keep several faults of one run from overwriting each other.
            std::ofstream out(recordFile + "." + from + "." + std::to_string(seed));
            for (const monkey::Event& e : r.recorded) out << e.frame << " " << e.text() << "\n";
        }
    }
    // Pushes the lines out after each play, so a crash in a later one does not lose them when the
    // output goes to a file or pipe.
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    uint64_t seeds = 0, frames = 0, first = 1;
    std::string from = "all", roadName, recordFile;
    monkey::Mix mix;
    bool frantic = false, calm = false;
    // The count is tested first, so argv[1] and argv[2] are read only when they exist. Zero seeds
    // is accepted and plays nothing.
    if (argc < 3 || !number(argv[1], seeds) || !number(argv[2], frames)) return usage();
    for (int i = 3; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--calm") {  // a road with no slips (to see the player follow it)
            calm = true;
            continue;
        }
        if (a == "--frantic") {
            mix = monkey::Mix::frantic();
            frantic = true;
            continue;
        }
        // The options without a value have already continued the loop, so what is left needs one.
        // This check keeps the ++i below inside argv.
        if (i + 1 >= argc) return usage();
        if (a == "--from") {
            from = argv[++i];
        } else if (a == "--road") {
            roadName = argv[++i];
        } else if (a == "--first") {
            if (!number(argv[++i], first)) return usage();
        } else if (a == "--record") {
            recordFile = argv[++i];
        } else {
            return usage();
        }
    }
    Totals t;
    // A road takes precedence: with --road given, --from is not looked at.
    if (!roadName.empty()) {
        std::vector<std::string> dishes;
        for (const std::string& d : monkey::roadDishes())
            if (roadName == "all" || roadName == d) dishes.push_back(d);
        // A misspelt dish selects nothing and ends in the usage text instead of a run that passes
        // without playing.
        if (dishes.empty()) return usage();
        for (const std::string& dish : dishes) {
            const monkey::Road* road = monkey::road(dish);
            // Counts one fault for the dish, not one per seed, and goes on to the next dish.
            if (!road) {
                std::printf("from=road:%s: the road does not read\n", dish.c_str());
                ++t.faults;
                continue;
            }
            // The upper end is exclusive: --first 10 with 3 seeds plays 10, 11 and 12.
            for (uint64_t seed = first; seed < first + seeds; ++seed) {
                // Built inside the loop, so no play inherits a driver from the one before. A
                // single seed can then be repeated alone with SEEDS 1 and --first.
                eng::testing::Driver d(monkey::packageOptions());
                // For the slips, --calm wins over --frantic, and hurried is the default. The mix
                // is separate: with both flags the slips are none but the mix stays frantic.
                // Events are recorded only when a file was named.
                monkey::RoadReport r =
                    monkey::playRoad(d, *road, seed, frames,
                                     calm ? monkey::Slips::none() : frantic ? monkey::Slips::frantic() : monkey::Slips::hurried(), mix,
                                     !recordFile.empty());
                t.add(r);
                std::printf("from=road:%s seed=%llu frames=%llu gestures=%llu dishes=%d items=%d videos=%d boards=%d "
                            "rewards=%d coins=%d road=%zu/%zu slips=%d lost=%d found=%d screens=%s %s\n",
                            dish.c_str(), static_cast<unsigned long long>(seed),
                            static_cast<unsigned long long>(r.frames), static_cast<unsigned long long>(r.gestures),
                            r.dishesPaid, r.itemsBought, r.videoRewards, r.boards, r.dishRewards,
                            d.store().getIntegerForKey("CoinValue"), r.reached, r.length, r.slips, r.lost, r.found,
                            joined(r.screens).c_str(), r.fault.empty() ? "ok" : "FAULT");
                // The prefix keeps a road's recordings apart from those of a starting point with
                // the same name.
                finish(r, "road-" + dish, seed, recordFile, t);
            }
        }
    } else {
        // Holds pointers and not copies, so the list behind starts() has to outlive the plays
        // below.
        std::vector<const monkey::Start*> points;
        for (const monkey::Start& s : monkey::starts())
            if (from == "all" || from == s.name) points.push_back(&s);
        if (points.empty()) return usage();
        for (const monkey::Start* s : points) {
            for (uint64_t seed = first; seed < first + seeds; ++seed) {
                eng::testing::Driver d(monkey::packageOptions());
                // The way to the starting point is played anew for each seed, so a failure here
                // counts once per seed. Such a play adds no frames to the totals and has no
                // recording.
                if (!monkey::enter(d, *s)) {
                    std::printf("from=%s: the road did not get there\n", s->name);
                    ++t.faults;
                    continue;
                }
                monkey::Report r = monkey::playChecked(d, seed, frames, mix, !recordFile.empty());
                t.add(r);
                std::printf("from=%s seed=%llu frames=%llu gestures=%llu dishes=%d items=%d videos=%d boards=%d "
                            "rewards=%d coins=%d screens=%s %s\n",
                            s->name, static_cast<unsigned long long>(seed), static_cast<unsigned long long>(r.frames),
                            static_cast<unsigned long long>(r.gestures), r.dishesPaid, r.itemsBought, r.videoRewards,
                            r.boards, r.dishRewards, d.store().getIntegerForKey("CoinValue"),
                            joined(r.screens).c_str(), r.fault.empty() ? "ok" : "FAULT");
                finish(r, s->name, seed, recordFile, t);
            }
        }
    }
    std::printf("monkey: %llu frames, %d fault(s); dishes paid %d, items bought %d, videos paid %d, boards %d, "
                "rewards paid %d\n",
                static_cast<unsigned long long>(t.frames), t.faults, t.dishes, t.items, t.videos, t.boards, t.rewards);
    // Returns 1 and not the count, since POSIX keeps only the low eight bits of an exit status and
    // 256 faults would read as success.
    return t.faults ? 1 : 0;
}
