// Random play over the road, with the invariants checked after every frame. A few seeds for a
// short stretch from each starting point; scripts/monkey.sh runs the long version.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "dishes/macaroni/macaroni_view.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/testing/driver.h"
#include "frame/globals.h"
#include "frame/kit/instructions.h"
#include "frame/kit/kit_effects.h"
#include "frame/screens.h"
#include "tests/game/monkey.h"
#include "tests/game/road_player.h"

using eng::testing::Driver;

namespace monkey {
// Test names show the starting point by name.
void PrintTo(const Start& s, std::ostream* os) { *os << s.name; }
}  // namespace monkey

class MonkeyFrom : public ::testing::TestWithParam<monkey::Start> {};

TEST_P(MonkeyFrom, RandomPlayKeepsTheInvariants) {
    const uint64_t kFrames = 3000;
    for (uint64_t seed : {1u, 2u}) {
        SCOPED_TRACE("seed " + std::to_string(seed) + (seed == 2 ? ", frantic" : ""));
        const long live = eng::Ref::liveCount();
        {
            Driver d(monkey::packageOptions());
            ASSERT_TRUE(monkey::enter(d, GetParam()));
            monkey::Report r = monkey::playChecked(d, seed, kFrames, seed == 2 ? monkey::Mix::frantic() : monkey::Mix{});
            EXPECT_EQ(r.fault, "");
            EXPECT_EQ(r.frames, kFrames);
        }
        EXPECT_EQ(eng::Ref::liveCount(), live) << "engine objects outlived the game";
    }
}

INSTANTIATE_TEST_SUITE_P(Starts, MonkeyFrom, ::testing::ValuesIn(monkey::starts()),
                         [](const ::testing::TestParamInfo<monkey::Start>& i) {
                             std::string n = i.param.name;
                             for (char& c : n)
                                 if (c == '-') c = '_';
                             return n;
                         });

TEST(Monkey, SameSeedSamePlay) {
    auto play = [](uint64_t seed) {
        Driver d(monkey::packageOptions());
        d.launchGame();
        monkey::Report r = monkey::playChecked(d, seed, 1500, {}, true);
        std::string trace;
        for (const monkey::Event& e : r.recorded) trace += std::to_string(e.frame) + " " + e.text() + "\n";
        return trace + d.sceneClass() + " " + std::to_string(d.store().getIntegerForKey("CoinValue"));
    };
    const std::string a = play(7);
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, play(7));
    EXPECT_NE(a, play(8));
}

TEST(Monkey, ReplayRepeatsARecordedPlay) {
    std::vector<monkey::Event> events;
    std::string screen;
    int coins = 0;
    {
        Driver d(monkey::packageOptions());
        monkey::enter(d, *monkey::findStart("filling"));
        monkey::Report r = monkey::playChecked(d, 3, 1200, {}, true);
        ASSERT_EQ(r.fault, "");
        events = r.recorded;
        screen = d.sceneClass();
        coins = d.store().getIntegerForKey("CoinValue");
    }
    ASSERT_FALSE(events.empty());
    Driver d(monkey::packageOptions());
    monkey::enter(d, *monkey::findStart("filling"));
    const uint64_t start = d.frameCount();
    monkey::replay(d, events, 0);
    d.frame(int(1200 - (d.frameCount() - start)));
    EXPECT_EQ(d.sceneClass(), screen);
    EXPECT_EQ(d.store().getIntegerForKey("CoinValue"), coins);
}

TEST(Monkey, CoinChangesTheGameMakes) {
    struct Case {
        int delta, dish;
        bool allowed;
    } cases[] = {
        {0, 0, true},     {-10, 0, true},   {-130, 12, true}, {-20, 0, false}, {-2, 5, true},  {-3, 0, true},
        {-5, 0, true},    {-4, 0, false},   {-1, 0, false},   {100, 0, true},  {86, 0, true},  {87, 0, false},
        {1, 0, true},     {332, 12, true},  {333, 12, false}, {200, 0, false}, {-10, 3, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(monkey::allowedCoinChange(c.delta, c.dish), c.allowed) << c.delta << " on dish " << c.dish;
}

TEST(Monkey, InvariantsCatchAStrayCoinChangeAStaleStoreFileAndAStuckScreen) {
    Driver d(monkey::packageOptions());
    d.launchGame();
    d.frame();
    monkey::Invariants inv(d);
    EXPECT_EQ(inv.check(), "");

    d.store().setIntegerForKey("CoinValue", d.store().getIntegerForKey("CoinValue") - 7);
    d.frame();
    EXPECT_NE(inv.check().find("CoinValue"), std::string::npos);

    d.store().setIntegerForKey("CoinValue", -3);
    d.frame();
    EXPECT_NE(inv.check().find("negative"), std::string::npos);

    // Changed in memory after the frame's write: the file is behind.
    d.store().setIntegerForKey("CoinValue", 200);
    d.frame();
    inv.rebase();
    EXPECT_EQ(inv.check(), "");
    d.store().setBoolForKey("FistTimeHint", true);
    EXPECT_NE(inv.check().find("store"), std::string::npos);
    d.frame();
    EXPECT_EQ(inv.check(), "");

    // A screen that hears nothing and runs nothing is stuck; one that only animates forever is
    // stuck once a minute has passed without a listener (the soft lock, which comes sooner, left
    // out here).
    monkey::Invariants deaf(d, monkey::Invariants::All & ~monkey::Invariants::SoftLock);
    eng::Scene* dead = eng::Scene::create();
    dead->addChild(eng::Layer::create());
    d.engine().director().replaceScene(dead);
    d.frame();
    EXPECT_NE(deaf.check().find("stuck"), std::string::npos);
    deaf.rebase();
    eng::Layer* spinning = eng::Layer::create();
    dead->addChild(spinning);
    spinning->runAction(eng::RepeatForever::create(eng::RotateBy::create(1, 90)));
    std::string why;
    int frames = 0;
    while (why.empty() && frames < 2 * monkey::Invariants::kLongestDeafFrames) {
        d.frame();
        ++frames;
        why = deaf.check();
    }
    EXPECT_NE(why.find("stuck"), std::string::npos);
    EXPECT_EQ(frames, monkey::Invariants::kLongestDeafFrames + 1);
}

// ---------------------------------------------------------------------------------------------
// The invariants against a screen broken on purpose
// ---------------------------------------------------------------------------------------------

namespace {

// The first macaroni screen with its frame in reach, to break it.
class OpenMacaroni : public Macaroni_view {
public:
    ENG_CLASS(OpenMacaroni)
    kitchen::KitchenFrame& kit() { return f_; }
};

}  // namespace

TEST(Invariants, CatchAScreenBrokenOnPurpose) {
    struct Case {
        const char* what;
        std::function<void(Driver&, OpenMacaroni*)> breakIt;
        const char* caught;  // a part of the fault
    } cases[] = {
        {"a loop left playing after its screen",
         [](Driver&, OpenMacaroni*) {
             eng::Audio::getInstance()->playEffect("stove ideal sound.mp3", true);
             eng::Director::getInstance()->replaceScene(makeLevelScreenScene());
         },
         "still plays after its screen was left"},
        {"a loop left playing under the board",
         [](Driver&, OpenMacaroni* v) {
             eng::Audio::getInstance()->playEffect("mixture add in small bowl.mp3", true);
             AddScoreBord(v);
         },
         "still plays under the score board"},
        {"a held tool's loop under the failure board",
         [](Driver&, OpenMacaroni* v) {
             v->kit().meter.comeIn(1);
             v->kit().meter.startTick();
             eng::Audio::getInstance()->playEffect("flour pour.mp3", true);
         },
         "\"flour pour.mp3\" still plays under the score board"},
        {"a meter rising for a target parked off the screen",
         [](Driver&, OpenMacaroni* v) {
             eng::Sprite* target = kitchen::prop(v, "mac_kadhai_done.png", eng::Vec2(100000, 100000));
             v->kit().meter.comeIn(0);
             v->kit().meter.stopBy(target);
         },
         "waits for a tap on \"mac_kadhai_done.png\""},
        {"a meter rising under a switched-off listener",
         [](Driver&, OpenMacaroni* v) {
             v->kit().meter.comeIn(0);
             v->kit().gate.disableTouch();
         },
         "has taken no tap"},
        {"a screen that takes no touch for long",
         [](Driver&, OpenMacaroni* v) { v->kit().gate.disableTouch(); }, "soft lock"},
        {"two boards for one dish", [](Driver&, OpenMacaroni* v) {
             AddScoreBord(v);
             AddScoreBord(v);
         },
         "a second score board"},
        {"coins paid outside the supermarket",
         [](Driver& d, OpenMacaroni*) {
             d.store().setIntegerForKey("CoinValue", d.store().getIntegerForKey("CoinValue") - 5);
         },
         "outside the supermarket"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Driver d(monkey::packageOptions());
        d.launchGame();
        ChoisePlayArea = 3;
        StoerString.clear();
        OpenMacaroni* v = eng::create<OpenMacaroni>();
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(v);
        d.engine().director().replaceScene(scene);
        d.seconds(4);  // its opening holds are over
        monkey::Invariants inv(d);
        for (int k = 0; k < 30; ++k) {
            d.frame();
            ASSERT_EQ(inv.check(), "") << "before the break";
        }
        c.breakIt(d, v);
        std::string why;
        for (int k = 0; k < 20 * 60 && why.empty(); ++k) {
            d.frame();
            why = inv.check();
        }
        EXPECT_NE(why.find(c.caught), std::string::npos) << why;
    }
}

// ---------------------------------------------------------------------------------------------
// The road player
// ---------------------------------------------------------------------------------------------

namespace {

// The summary line a road script closes with: "# frames=N scene=S coins=C".
struct Summary {
    uint64_t frames = 0;
    std::string scene;
    int coins = -1;
};

Summary summaryOf(const std::string& dish) {
    std::ifstream f(std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "scripts" /
                    (dish + ".txt"));
    Summary s;
    std::string line;
    while (std::getline(f, line)) {
        char scene[64] = {};
        unsigned long long frames = 0;
        if (std::sscanf(line.c_str(), "# frames=%llu scene=%63s coins=%d", &frames, scene, &s.coins) == 3) {
            s.frames = frames;
            s.scene = scene;
        }
    }
    return s;
}

}  // namespace

class RoadOf : public ::testing::TestWithParam<std::string> {};

// With no slips the player makes every gesture of the road at its own frame: the play ends as the
// script does, and nothing on the way breaks an invariant.
TEST_P(RoadOf, WithoutSlipsThePlayEndsAsItsScript) {
    const monkey::Road* road = monkey::road(GetParam());
    ASSERT_NE(road, nullptr);
    const Summary want = summaryOf(GetParam());
    ASSERT_GT(want.frames, 0u);
    EXPECT_EQ(road->fault, "");
    Driver d(monkey::packageOptions());
    const monkey::RoadReport r = monkey::playRoad(d, *road, 1, 0, monkey::Slips::none());
    EXPECT_EQ(r.fault, "");
    EXPECT_EQ(r.slips, 0);
    EXPECT_EQ(r.reached, r.length);
    EXPECT_EQ(r.frames, want.frames);
    EXPECT_EQ(d.sceneClass(), want.scene);
    EXPECT_EQ(d.store().getIntegerForKey("CoinValue"), want.coins);
}

INSTANTIATE_TEST_SUITE_P(Dishes, RoadOf, ::testing::ValuesIn(monkey::roadDishes()),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

// A hurried player slips, finds its place again and still gets the dish to its board.
TEST(RoadPlayer, SlipsAndFindsItsPlaceToTheBoard) {
    const monkey::Road* road = monkey::road("noodles");
    ASSERT_NE(road, nullptr);
    for (uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Driver d(monkey::packageOptions());
        const monkey::RoadReport r =
            monkey::playRoad(d, *road, seed, 30000, seed == 3 ? monkey::Slips::frantic() : monkey::Slips::hurried());
        EXPECT_EQ(r.fault, "");
        EXPECT_GT(r.slips, 0);
        EXPECT_GT(r.found, 0);
        EXPECT_GE(r.boards, 1);
        EXPECT_EQ(r.reached, r.length);
    }
}

// The road's gestures as the script gives them: a tap on a picture, a drag, a hold, a knife stroke.
TEST(RoadPlayer, ReadsAScriptIntoGestures) {
    std::vector<eng::ScriptCommand> cmds;
    eng::ScriptError err;
    ASSERT_TRUE(eng::parseScript("set FistTimeHint bool true\nframes 60\ntapnode MS_Play.png\nwait 0.5\n"
                                 "drag 100 100 300 100 0.1\nframes 3\ndown 50 50\nframes 20\nup 50 50\n"
                                 "down 10 10\nmove 12 10\nup 40 10\nback\nframes 7\n",
                                 cmds, err));
    const monkey::Road r = monkey::compileRoad("test", cmds);
    ASSERT_EQ(r.gestures.size(), 5u);
    EXPECT_EQ(r.gestures[0].gap, 60);
    EXPECT_EQ(r.gestures[0].sets.size(), 1u);
    EXPECT_EQ(r.gestures[0].frames.size(), 2u);
    EXPECT_EQ(r.gestures[1].gap, 30);
    EXPECT_TRUE(r.gestures[1].drag);
    EXPECT_EQ(r.gestures[1].frames.size(), 8u);  // press, six moves, release
    EXPECT_TRUE(r.gestures[2].hold);
    EXPECT_EQ(r.gestures[2].frames.size(), 22u);
    EXPECT_FALSE(r.gestures[3].drag);  // a knife stroke (one move) is no drag
    EXPECT_EQ(r.gestures[4].frames[0][0].kind, monkey::Event::Back);
    EXPECT_EQ(r.tail, 7);
}

// A wait or a drag of days is compiled only as far as the frames the road may play (a mutated
// script once asked for a drag of 10,000,000 seconds and ran out of memory spelling it out).
TEST(RoadPlayer, CompilesNoMoreFramesThanItMayPlay) {
    struct Case {
        const char* script;
        size_t most;  // frames of the gestures and their gaps, at most
    } cases[] = {
        {"tap 10 10\ndrag 368 462 581 220 10000000\ntap 20 20\n", 110},
        {"down 10 10\nwait 10000000\nup 10 10\nframes 999999999\n", 110},
        {"frames 999999999\nframes 999999999\ntap 5 5\n", 110},
    };
    for (const Case& c : cases) {
        std::vector<eng::ScriptCommand> cmds;
        eng::ScriptError err;
        ASSERT_TRUE(eng::parseScript(c.script, cmds, err)) << c.script;
        const monkey::Road r = monkey::compileRoad("test", cmds, 100);
        size_t frames = size_t(r.tail);
        for (const monkey::RoadGesture& g : r.gestures) frames += size_t(g.gap) + g.frames.size();
        EXPECT_LE(frames, c.most) << c.script;
        EXPECT_GE(frames, 100u) << c.script;
    }
}

// A store entry the script sets between two gestures is set as the next frame begins, as the
// runner sets it: on disk by that frame's end, no fault of the store's.
TEST(RoadPlayer, SetsTheScriptsStoreEntriesBetweenFrames) {
    std::vector<eng::ScriptCommand> cmds;
    eng::ScriptError err;
    ASSERT_TRUE(eng::parseScript("frames 200\ntap 716 386\nset FistTimeHint bool true\nframes 3\ntap 20 20\nframes 30\n",
                                 cmds, err));
    const monkey::Road road = monkey::compileRoad("test", cmds);
    Driver d(monkey::packageOptions());
    const monkey::RoadReport r = monkey::playExactly(d, road, 1000);
    EXPECT_EQ(r.fault, "");
    EXPECT_TRUE(d.store().getBoolForKey("FistTimeHint"));
}
