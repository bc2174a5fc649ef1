// One steady frame of a kitchen screen at its busiest moment, a row per screen: CPU time and heap
// allocations per frame. A row gets to its moment by playing its dish's road script (scripts/) from
// a first launch until a condition holds on the running screen; every timed frame after that is
// one more frame of the same play, so the screen's endless sequences, timers and particles run as
// they do for the player (input ends at the moment, the screen left to itself while timed, unless
// the row goes on with input of its own: such a row times its frames by hand, without the input). A
// row without a road opens its screen by itself after the launch. A row named by its screen and a
// frame count stops the road that many frames after the screen came on: the frame of the road where
// the screen runs the most actions and particles, a finger down where the road has one there; it
// is timed for a second and fails if the screen, or the finger, is gone by then.
//
// A row is judged against BM_BusyFrame/100 of the same run. A virtual machine's speed drifts
// within a minute, so run them as
//   benchmarks --benchmark_filter='BM_BusyFrame/100$|BM_KitchenFrame' --benchmark_repetitions=9
//              --benchmark_enable_random_interleaving=true
// and compare medians: every row's runs are then spread over the same minutes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "dishes/brownie/brownie_view.h"
#include "dishes/burger/burger_view3.h"
#include "dishes/icecream/ice_cream_view1.h"
#include "dishes/macaroni/macaroni_view.h"
#include "dishes/milkshake/milkshake_steps.h"
#include "dishes/milkshake/milkshake_view.h"
#include "dishes/noodles/noodles_view.h"
#include "dishes/panipuri/panipuri_screens.h"
#include "dishes/pizza/pizza_view2.h"
#include "dishes/salad/rainbow_salad_steps.h"
#include "dishes/salad/rainbow_salad_view.h"
#include "dishes/spaghetti/spaghetti_view.h"
#include "dishes/taco/taco_view.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/script.h"
#include "engine/testing/driver.h"
#include "frame/globals.h"

namespace {

namespace fs = std::filesystem;
using eng::testing::Driver;

const fs::path kRoot = fs::path(__FILE__).parent_path().parent_path();

struct KitchenRow {
    const char* name;
    const char* road;  // scripts/<road>.txt
    // The moment: checked after every frame of the road.
    std::function<bool(Driver&)> busiest;
    // Or, without a road: the screen made by this after the launch, for the dish, timed from 3 s
    // after its entry (its opening slides and holds are over).
    eng::Scene* (*scene)() = nullptr;
    int dish = 0;
    // A fixed number of timed frames where the moment does not last (0: as many as the library
    // wants); the settling frames come first.
    int iterations = 0;
    // Input the moment goes on with, sent before each settling and timed frame (n counts them);
    // its own cost is not timed.
    std::function<void(Driver&, int n)> input = nullptr;
};

// A moment of a screen along its dish's road: `since` frames after the screen came on.
struct ScreenMoment {
    const char* name;
    const char* road;
    const char* screen;
    int since;
};

constexpr int kMomentFrames = 60;  // the timed frames of a screen moment

bool running(Driver& d, const char* screen) { return d.sceneClass() == screen; }

const std::vector<KitchenRow>& rows() {
    static const std::vector<KitchenRow> all = {
        // The frying screen with the stove lit and the samosas in the oil.
        {"SamosaView3/frying", "samosa",
         [](Driver& d) {
             return running(d, "SamosaView3") && d.findVisible("Samosa_Anim1.png") != nullptr;
         }},
        // The pani puri frying screen as it opens: its hundred bubbles run their endless cycles,
        // hidden, for the screen's whole life.
        {"PaniPuriStart2/entry", nullptr, nullptr, makePaniPuriStart2Scene, 1},
        // The first noodles screen while the water boils: four bubbles with two endless loops each,
        // the flame, the frying steam, and the packet's meter rising (it runs out 289 frames after
        // the take, so the timed frames stop short of it).
        {"NoodlesView/boiling", "noodles",
         [](Driver& d) {
             auto* v = dynamic_cast<NoodlesView*>(d.findClass("NoodlesView"));
             return v && running(d, "NoodlesView") && v->frame().meter.ticking() && v->bubbles()[0]->isVisible();
         },
         nullptr, 4, 200},
        // The sauce screen with the spoon brought in: 25 pieces sizzling for ever, the sauce shaking,
        // four bubble emitters and the meter rising; it runs out 4.8 s after the pick.
        {"SpaghettiView/spoon", "spaghetti",
         [](Driver& d) {
             auto* v = running(d, "SpaghettiView") ? static_cast<SpaghettiView*>(d.findClass("SpaghettiView")) : nullptr;
             return v && v->isArmed && v->stepType == SpaghettiView::kSpoon;
         },
         nullptr, 0, 200},
        // The trifle's first stove cycle stirred: flame, steam, the stir frames and the swinging
        // spatula with its loop (the stir's tap has just rated and stopped the meter). The stir
        // lasts 3 s: 30 frames settle, 120 are timed.
        {"Triffle_View/stir", "trifle",
         [](Driver& d) {
             eng::Node* spatula = d.findVisible("triffle_pan_spatula.png");
             if (!running(d, "Triffle_View") || !spatula || spatula->numberOfRunningActions() == 0) return false;
             for (int n = 1; n <= 6; ++n)
                 if (d.findVisible("triffle_chocolate_anim_" + std::to_string(n) + ".png")) return true;
             return false;
         },
         nullptr, 0, 120},
        // The twenty-tool screen at its first mixing: every stage's pieces on the scene, the hand
        // mixer stirring with its loop and the pan's frames (the mixing lasts 180 frames).
        {"Macaroni_view/first-mixing", "macaroni",
         [](Driver& d) {
             auto* v = dynamic_cast<Macaroni_view*>(d.findClass("Macaroni_view"));
             return v && running(d, "Macaroni_view") && v->stirSound() != 0;
         },
         nullptr, 3, 140},
        // The burger's last screen while buttering: the finger keeps the brush moving beside the
        // bun's patches, so that every frame tests the fourteen patches and draws its erase stamps
        // into the window-sized cover.
        {"BurgerView3/buttering", "burger",
         [](Driver& d) {
             auto* v = dynamic_cast<BurgerView3*>(d.findClass("BurgerView3"));
             return v && running(d, "BurgerView3") && v->frame().stepState == 0 && v->frame().objectDrag;
         },
         nullptr, 0, 0,
         [](Driver& d, int n) {
             const float dx = float(n % 20 < 10 ? n % 20 : 20 - n % 20);
             d.move(eng::Vec2(260 + 8 * dx, 420));
         }},
        // The milkshake's blender switched on: its 46-frame blending, the mixer's loop and the
        // meter rising (the blending runs 4.6 s from the switch, the marker from 1 s after it, so
        // the timed frames end inside both).
        {"milkshakeview/blending", "milkshake",
         [](Driver& d) {
             auto* v = dynamic_cast<milkshakeview*>(d.findClass("milkshakeview"));
             return v && running(d, "milkshakeview") && v->sceneState() == milkshake::kBlending &&
                    v->frame().meter.ticking() && v->blendSprite()->numberOfRunningActions() > 0;
         },
         nullptr, 7, 150},
        // The pizza's rolling screen with the roller taken: the finger rolls it across the dough
        // every frame (the roller's frames, the squashes and the sound gate). Four squashes take
        // 4.8 s of moves, so the timed frames end inside the rolling.
        {"PizzaView2/rolling", "pizza",
         [](Driver& d) {
             auto* v = dynamic_cast<PizzaView2*>(d.findClass("PizzaView2"));
             return v && running(d, "PizzaView2") && v->toolCode == PizzaView2::kRoller && v->dragging;
         },
         nullptr, 0, 200,
         [](Driver& d, int n) {
             auto* v = static_cast<PizzaView2*>(d.findClass("PizzaView2"));
             const eng::Vec2 over = v->convertToWorldSpace(v->doughTarget()->position());
             d.move(over + eng::Vec2(n % 2 ? 40.0f : -40.0f, 0));
         }},
        // The pani puri frying screen from its road at the first puri's landing: fifty bubbles on view.
        {"PaniPuriStart2/frying", "panipuri",
         [](Driver& d) {
             if (!running(d, "PaniPuriStart2")) return false;
             for (const char* b : {"FFOilBubbleFrame_1.png", "FFOilBubbleFrame_2.png", "FFOilBubbleFrame_3.png",
                                   "FFOilBubbleFrame_4.png"})
                 if (d.findVisible(b)) return true;
             return false;
         }},
        // The rainbow salad's second sugar held over the pan: the flame, the steam at 200
        // particles, the spoon's endless swing with its sprinkle and paced sound, the meter rising
        // (it runs out 289 frames after the press, so the timed frames stop short of it).
        {"Rainbow_Salad_View/sugar-hold", "salad",
         [](Driver& d) {
             auto* v = dynamic_cast<Rainbow_Salad_View*>(d.findClass("Rainbow_Salad_View"));
             return v && running(d, "Rainbow_Salad_View") && v->armedStep() == salad::kSugar &&
                    v->frame().meter.ticking() && v->steam()->totalParticles() == 200 && v->steam()->isVisible();
         },
         nullptr, 8, 200},
        // The taco's frying screen with the red powder over the pan: the flame, the steam, the oil's
        // four bubble emitters and the corner bubbles, eight pieces wobbling for ever, the sizzle's
        // loop and the meter rising (it runs out 289 frames after the pick).
        {"TacoView/frying", "taco",
         [](Driver& d) {
             auto* v = running(d, "TacoView") ? static_cast<TacoView*>(d.findClass("TacoView")) : nullptr;
             return v && v->stepId == TacoView::kRedPowder && v->frame().meter.ticking();
         },
         nullptr, 0, 200},
        // The first brownie screen while the double boiler boils under the first hand mixer's meter:
        // four bubbles with two endless sequences each, the steam, the flame and the meter rising (it
        // runs out 289 frames after it starts, so the timed frames stop short of it).
        {"Brownie_View/boiling", "brownie",
         [](Driver& d) {
             auto* v = dynamic_cast<Brownie_View*>(d.findClass("Brownie_View"));
             return v && running(d, "Brownie_View") && v->armed() == Brownie_View::kMixer && v->frame().meter.ticking() &&
                    v->bubbles()[0]->isVisible();
         },
         nullptr, 6, 200},
        // The ice cream's heating screen with the mixer running: the flame's and the jar liquid's
        // endless frames, the steam, the mixer's loop and the meter rising (the timed frames end
        // before the marker's top).
        {"IceCreamView1/mixing", "icecream",
         [](Driver& d) {
             auto* v = dynamic_cast<IceCreamView1*>(d.findClass("IceCreamView1"));
             return v && running(d, "IceCreamView1") && v->mixerSwitch()->tag() >= 25 && v->frame().meter.ticking() &&
                    v->jarLiquid()->numberOfRunningActions() > 0;
         },
         nullptr, 12, 150},
    };
    return all;
}

// Every other kitchen screen at the road's busiest frame on it (the running pictures and captions
// named in the comments).
const std::vector<ScreenMoment>& moments() {
    static const std::vector<ScreenMoment> all = {
        // The stove lit under the filling pan, the bowls' pieces in their slides, the finger down.
        {"SamosaView/stove", "samosa", "SamosaView", 6009},
        // The water jug's pour, the meter rising under "Tap At The Right Time".
        {"SamosaView1/meter", "samosa", "SamosaView1", 1053},
        // The roller held on the dough, "Move The Roller Up and Down" and "Great" on view.
        {"SamosaView2/rolling", "samosa", "SamosaView2", 790},
        // The salt shaken over the pan: its particles and two bursts, the target rings waiting.
        {"PaniPuriStart1/salting", "panipuri", "PaniPuriStart1", 945},
        // The chickpeas tipped into the bowl, a hundred and forty actions at once.
        {"PanipuriView1/channa", "panipuri", "PanipuriView1", 2887},
        // The spoon over the chutney bowl, the target rings and the arrow waiting, the finger down.
        {"PanipuriView2/spooning", "panipuri", "PanipuriView2", 472},
        // The pot boiling: the flame, four water bubbles with their loops, the jug, two bursts.
        {"SpaghettiView1/boiling", "spaghetti", "SpaghettiView1", 4601},
        // The oven switched on: the switch's turn, two bursts and three captions.
        {"macarani_view_2/oven-switch", "macaroni", "macarani_view_2", 728},
        // The meter rising over the stirring spoon and the steam, "Tap on the right time".
        {"NoodlesView1/meter", "noodles", "NoodlesView1", 247},
        // The oven switched on: the switch's turn, two bursts and "Great Work".
        {"BrownieView4/oven-switch", "brownie", "BrownieView4", 2837},
        // The onion sliced: the slices' flights, "Swap On Food" and "Great", a burst.
        {"BurgerView/onion-slices", "burger", "BurgerView", 534},
        // The pepper shaken over the bowl: its particles, the arrow on the next tool.
        {"BurgerView1/pepper", "burger", "BurgerView1", 2340},
        // The big spoon over the pan on the flame, the finger down.
        {"BurgerView2/spoon", "burger", "BurgerView2", 1694},
        // The taco on its plate: the stars, "Outstanding" and "Nice", the arrow.
        {"TacoView1/plating", "taco", "TacoView1", 962},
        // The board over the last screen: its bar, coins and the nine ratings.
        {"TacoView2/board", "taco", "TacoView2", 1608},
        // The cheese grated over the base: its slices, the butter's, two bursts.
        {"PizzaView/cheese", "pizza", "PizzaView", 1129},
        // The meter rising under "Tap At The Right Time", a burst.
        {"PizzaView1/meter", "pizza", "PizzaView1", 215},
        // The oven switched on: the switch's turn, two bursts and two captions.
        {"PizzaView3/oven-switch", "pizza", "PizzaView3", 727},
        // The sauce poured: the chocolate's and the jug's frames, the panel's marks.
        {"IceCreamView/sauce", "icecream", "IceCreamView", 2199},
        // The topping on the cone: two bursts and "Great Work", the arrow.
        {"IceCreamView2/topping", "icecream", "IceCreamView2", 939},
    };
    return all;
}

// The moment's rows, as kitchen rows: the road stops on the frame, and the screen and the finger
// must still be as they were after the timed frames.
const std::vector<KitchenRow>& momentRows() {
    static const std::vector<KitchenRow> all = [] {
        std::vector<KitchenRow> out;
        for (const ScreenMoment& m : moments()) {
            KitchenRow r{m.name, m.road, nullptr};
            r.iterations = kMomentFrames;
            out.push_back(r);
        }
        return out;
    }();
    return all;
}

const ScreenMoment* momentOf(const KitchenRow* row) {
    for (const ScreenMoment& m : moments())
        if (std::string(m.name) == row->name) return &m;
    return nullptr;
}

// Every picture and sound of the package made ready at the launch, as a game preloads its assets,
// so that the timed frames never load a picture or a sound name for the first time (the road's
// own frames then leave the caches as a player's frames leave them).
void preloadAssets(Driver& d) {
    eng::Engine& e = d.engine();
    for (const auto& [name, entry] : e.files().manifest()) {
        if (entry.size)
            e.textures().get(name);
        else if (entry.seconds && fs::path(name).extension() != ".plist")
            e.audio().preloadEffect(name);
    }
}

// At the moment, without a frame more of play: the records the test tools read (the engine's log,
// the sound log, the Java calls) emptied, their storage kept, so that the timed frames do not grow
// a record.
void emptyRecords(Driver& d) {
    eng::Engine& e = d.engine();
    e.logs().clear();
    e.audio().clearLog();
    eng::fakejava::clearCalls();
}

// Plays the row's road to its moment, or opens its screen; false (with the reason given to the
// state) when it could not.
bool reach(benchmark::State& state, const KitchenRow* row, Driver& d) {
    d.launchGame();
    preloadAssets(d);
    if (row->scene) {
        ChoisePlayArea = row->dish;
        StoerString.clear();
        d.engine().director().replaceScene(row->scene());
        d.seconds(3.0);
        return true;
    }
    std::vector<eng::ScriptCommand> script;
    if (!eng::testing::loadScript((kRoot / "scripts" / (std::string(row->road) + ".txt")).string(), "benchmarks",
                                  script)) {
        state.SkipWithError("no road script");
        return false;
    }
    std::function<bool()> stop = [&] { return row->busiest(d); };
    if (const ScreenMoment* m = momentOf(row)) {
        int on = -1;  // frames since the screen came on
        stop = [&d, m, on]() mutable {
            if (d.sceneClass() != m->screen) return false;
            return ++on == m->since;
        };
    }
    const eng::testing::PlayResult r = eng::testing::playUntil(d, script, stop);
    if (!r.stopped) {
        state.SkipWithError("the road never reached the moment");
        return false;
    }
    return true;
}

void BM_KitchenFrame(benchmark::State& state, const KitchenRow* row) {
    eng::testing::DriverOptions o;
    o.manifest = (kRoot / "resources" / "manifest.txt").string();
    auto d = std::make_unique<Driver>(o);
    if (!reach(state, row, *d)) return;
    const ScreenMoment* moment = momentOf(row);
    const bool fingerDown = d->engine().events().touchDown();
    int n = 0;
    // Settle: the first frames of a lasting moment still start actions; a screen moment is timed
    // from its frame.
    for (int i = 0; i < (moment ? 0 : 30); ++i) {
        if (row->input) row->input(*d, n++);
        d->frame();
    }
    emptyRecords(*d);
    long allocs = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        if (row->input) row->input(*d, n++);
        const long before = benchAllocations();
        const Clock::time_point start = Clock::now();
        d->frame();
        if (row->input) state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        allocs += benchAllocations() - before;
    }
    if (row->iterations > 0 && row->busiest && !row->busiest(*d)) state.SkipWithError("the moment ended while timed");
    if (moment && (d->sceneClass() != moment->screen || d->engine().events().touchDown() != fingerDown))
        state.SkipWithError("the moment ended while timed");
    state.counters["allocs/frame"] = benchmark::Counter(double(allocs) / double(state.iterations()));
    state.counters["nodes"] = double(d->nodes().size());
    state.counters["actions"] = double(d->engine().actions().size());
}

const bool registered = [] {
    for (const auto* table : {&rows(), &momentRows()})
        for (const KitchenRow& r : *table) {
            auto* b = benchmark::RegisterBenchmark(("BM_KitchenFrame/" + std::string(r.name)).c_str(), BM_KitchenFrame, &r)
                          ->Unit(benchmark::kMicrosecond);
            if (r.iterations > 0) b->Iterations(r.iterations);
            if (r.input) b->UseManualTime();
        }
    return true;
}();

}  // namespace
