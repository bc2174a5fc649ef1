// The whole road as a player plays it, from the start function on an empty store: splash, main
// screen, the level book's first visit, the samosa bought and cooked in its guided first play, the
// score board's reward and the done star; a second samosa in normal play with a mix of ratings; a
// third lost on a timing meter; and a relaunch that keeps coins and flags. Every input aims at a
// node on view, with the package's picture sizes.
//
// The input is recorded in the runner's script words as it is sent; with ROAD_SCRIPT=FILE set, the
// test writes the recording there (that is how scripts/samosa.txt is made: the runner plays it
// frame for frame as this test does).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "dishes/samosa/samosa_view.h"
#include "dishes/samosa/samosa_view1.h"
#include "dishes/samosa/samosa_view2.h"
#include "dishes/samosa/samosa_view3.h"
#include "engine/testing/driver.h"
#include "frame/globals.h"
#include "frame/kit/hint_animation.h"
#include "frame/kit/instructions.h"
#include "frame/kit/kitchen_layer.h"
#include "frame/kit/kitchen_screen.h"
#include "frame/kit/score_board.h"
#include "frame/kit/setting_panel.h"
#include "frame/level_screen.h"
#include "frame/main_screen.h"
#include "supermarket/supermarket_view.h"
#include "tests/game/monkey.h"
#include "tests/game/road_driving.h"
#include "tests/game/samosa_road.h"

using eng::Vec2;
using eng::testing::Driver;
using road_testing::Player;
using road_testing::RoadDriving;

namespace {

const char* const kGuided = "SamosaFistTime";

using Play = road_testing::SamosaPlay;

class Road : public road_testing::KitchenRoad<road_testing::SamosaKitchen> {
protected:
    void chooseSamosa(bool firstVisit) { chooseDish(0, firstVisit); }
    int shop() { return Roadside::shop("SamosaView"); }

    static int earned(const std::vector<std::string>& words) { return Roadside::earned(words, 0, 15); }

    bool samosaDoneStar() {
        auto* book = screen<LevelScreen>("LevelScreen");
        return book && d.find("LevleCompletstar.png", book->backEntry(3, 0)) != nullptr;
    }

    void expectProgress(int coinValue, bool done, bool guided) {
        eng::Store& s = d.store();
        EXPECT_EQ(s.getIntegerForKey("CoinValue"), coinValue);
        EXPECT_EQ(s.getBoolForKey(doneFlagKey(0)), done);
        EXPECT_EQ(s.getBoolForKey(kGuided), guided);
        p.expectStore("CoinValue", std::to_string(coinValue));
        p.expectStore(doneFlagKey(0), done ? "true" : "false");
        p.expectStore(kGuided, guided ? "true" : "false");
    }

};

}  // namespace

TEST_F(Road, SamosaFromTheFirstLaunchToTheDoneStarAndARelaunch) {
    p.note("The samosa road: from a first launch on an empty store, a guided samosa, a normal one");
    p.note("with a mix of ratings and one lost on the first timing meter. Recorded by");
    p.note("tests/game/road_test.cpp (ROAD_SCRIPT=<absolute path> game_tests --gtest_filter=Road.*).");
    d.launchGame();
    EXPECT_EQ(coins(), 200);
    EXPECT_TRUE(d.store().getBoolForKey(kGuided));
    EXPECT_EQ(d.sceneClass(), "SplashScreen");

    // ---- first samosa: the guided first play ------------------------------------------------
    p.blank();
    p.note("1. splash, main screen, the book's first visit (hint), the samosa for 10 coins");
    mainScreenToBook();
    chooseSamosa(true);
    p.blank();
    p.note("the supermarket: the whole list");
    const int list = shop();
    EXPECT_EQ(list, 33);
    const Play guided{Play::Guided, {}, {}, 0};
    p.blank();
    ASSERT_TRUE(filling(guided));
    dough(guided);
    rolling();
    frying(guided);
    EXPECT_EQ(StoerString, std::vector<std::string>(15, "Perfect"));
    EXPECT_TRUE(d.store().getBoolForKey(doneFlagKey(0)));  // marked as the board opens
    const int firstReward = collect();
    EXPECT_EQ(firstReward, 86);
    EXPECT_TRUE(samosaDoneStar());
    int expected = 200 - 10 - list + firstReward;
    expectProgress(expected, true, false);

    // ---- second samosa: normal play, a mix of ratings --------------------------------------
    p.blank();
    p.note("2. the samosa again in normal play, meters stopped early, late and on the mark");
    chooseSamosa(false);
    EXPECT_EQ(shop(), 33);
    const Play mixed{Play::Normal,
                     {520, 320, 480, 545, 520, 600, 520, 545, 520},  // oil .. mixer
                     {520, 400, 470, 545, 600},                       // water, flour, oil, salt, mixer
                     545};
    ASSERT_TRUE(filling(mixed));
    dough(mixed);
    rolling();
    frying(mixed);
    ASSERT_EQ(StoerString.size(), 15u);
    // Low, middling, on-the-mark and just-late words all came up.
    for (const std::set<std::string>& words :
         {std::set<std::string>{"Bad", "Poor"}, {"Okay", "Nice"}, {"Perfect"}, {"Great", "Not Bad"}}) {
        EXPECT_TRUE(std::any_of(StoerString.begin(), StoerString.end(), [&](const std::string& w) { return words.count(w); }))
            << *words.begin() << " in " << ::testing::PrintToString(StoerString);
    }
    const int secondReward = collect();
    EXPECT_EQ(secondReward, earned(StoerString)) << ::testing::PrintToString(StoerString);
    EXPECT_GT(secondReward, 0);
    EXPECT_LT(secondReward, 86);
    expected += -10 - 33 + secondReward;
    expectProgress(expected, true, false);

    // ---- third samosa: the first meter runs out ---------------------------------------------
    p.blank();
    p.note("3. the samosa once more, its first meter left to run out: the failure board pays nothing");
    chooseSamosa(false);
    EXPECT_EQ(shop(), 33);
    expected -= 10 + 33;
    const Play lost{Play::LoseFirstMeter, {}, {}, 0};
    EXPECT_FALSE(filling(lost));
    EXPECT_EQ(StoerString, std::vector<std::string>{"Fail"});
    ASSERT_TRUE(p.until([&] { return d.findClass("ScoreBoardView") != nullptr; }, 120));
    auto* board = screen<ScoreBoardView>("ScoreBoardView");
    EXPECT_TRUE(board->isFailureForm());
    ASSERT_TRUE(p.until([&] { return board->stamp()->scaleX() == 1.0f; }, 600));
    p.tapNode(board->failureButton());
    EXPECT_TRUE(arrive("LevelScreen", 300));
    p.expectScene("LevelScreen");
    expectProgress(expected, true, false);
    EXPECT_TRUE(samosaDoneStar());
    p.wait(1);

    const std::string road = p.script();
    const uint64_t roadFrames = d.frameCount();
    if (const char* out = std::getenv("ROAD_SCRIPT")) {
        // The summary line closes the file; the build's check of the runner's play reads it there.
        std::ofstream f(out);
        f << road << "\n# the runner's summary line after this road:\n# frames=" << roadFrames
          << " scene=" << d.sceneClass() << " coins=" << coins() << "\n";
    }

    // ---- a relaunch over the same store -----------------------------------------------------
    d.relaunch();
    EXPECT_EQ(d.sceneClass(), "SplashScreen");
    EXPECT_EQ(coins(), expected);
    EXPECT_TRUE(d.store().getBoolForKey(doneFlagKey(0)));
    EXPECT_FALSE(d.store().getBoolForKey(kGuided));
    for (int dish = 1; dish <= 14; ++dish) EXPECT_FALSE(d.store().getBoolForKey(doneFlagKey(dish))) << dish;
    mainScreenToBook();
    auto* book = screen<LevelScreen>("LevelScreen");
    ASSERT_NE(book, nullptr);
    EXPECT_FALSE(book->isHintMode());
    EXPECT_TRUE(samosaDoneStar());
    EXPECT_EQ(coins(), expected);

    // ---- the recording, played by the runner's player on a fresh game, ends the same way --
    {
        std::vector<eng::ScriptCommand> script;
        eng::ScriptError err;
        ASSERT_TRUE(eng::parseScript(road, script, err)) << err.line << ": " << err.reason;
        Driver again(monkey::packageOptions());
        again.launchGame();
        eng::testing::PlayResult r = eng::testing::play(again, script);
        EXPECT_EQ(r.status, 0) << r.message;
        EXPECT_EQ(again.frameCount(), roadFrames);
        EXPECT_EQ(again.sceneClass(), "LevelScreen");
        EXPECT_EQ(again.store().getIntegerForKey("CoinValue"), expected);
    }
}

namespace {

// ---- the dishes played from the level book by their roads --------------------------------------

struct DishRoad {
    const char* road;  // scripts/<road>.txt, recorded from the same prepared store (200 coins)
    int dish;
    int reward;        // the board's button pays it once
    int coins;         // at the end of the road
};

std::ostream& operator<<(std::ostream& o, const DishRoad& r) { return o << r.road; }

class DishRoads : public RoadDriving, public ::testing::WithParamInterface<DishRoad> {
protected:
    std::vector<eng::ScriptCommand> script() const { return recordedRoad(GetParam().road); }
    // A kitchen screen of the running scene whose meter rises.
    bool meterRising() {
        bool rising = false;
        eng::testing::walk(d.engine().director().runningScene(), [&](eng::Node* n) {
            if (auto* k = dynamic_cast<kitchen::KitchenLayer*>(n)) rising = rising || k->frame().meter.ticking();
        });
        return rising;
    }
    // What is still heard in the book once its own short effects are over (its silent start
    // effect has no file): no kitchen loop.
    void expectNoLoopInTheBook() {
        EXPECT_EQ(d.sceneClass(), "LevelScreen");
        d.seconds(3);
        for (unsigned id : d.audio().playingIds())
            EXPECT_EQ(d.audio().fileOf(id), "") << d.audio().fileOf(id) << " plays on in the book";
    }
};

// Every timed tap on the mark: the reward paid once, the done flag set, the book quiet.
TEST_P(DishRoads, EveryTapOnTheMarkPaysTheRewardOnce) {
    const DishRoad& r = GetParam();
    d.launchGame();
    int last = coins(), rises = 0, paid = 0;
    const eng::testing::PlayResult res = eng::testing::playUntil(d, script(), [&] {
        if (coins() > last) {
            ++rises;
            paid += coins() - last;
        }
        last = coins();
        return false;
    });
    EXPECT_EQ(res.status, 0) << res.message;
    EXPECT_EQ(rises, 1);
    EXPECT_EQ(paid, r.reward);
    EXPECT_EQ(coins(), r.coins);
    EXPECT_TRUE(d.store().getBoolForKey(doneFlagKey(r.dish)));
    expectNoLoopInTheBook();
}

// The road up to its first rising meter, then the meter left alone: the failure board, nothing
// paid, the done flag left unset, back in the book with no kitchen loop heard.
TEST_P(DishRoads, AMeterLeftAloneLosesTheDish) {
    const DishRoad& r = GetParam();
    d.launchGame();
    const eng::testing::PlayResult res = eng::testing::playUntil(d, script(), [&] { return meterRising(); });
    ASSERT_TRUE(res.stopped) << "no meter on the road";
    d.up(eng::Vec2(0, 0));  // the road may stop in a drag (the pizza's flour spoon): let go off to the side
    d.frame();
    const int before = coins();
    ASSERT_TRUE(p.until([] { return ViewFail; }, 600));
    leaveFailureBoard();
    EXPECT_EQ(StoerString.back(), "Fail");
    EXPECT_EQ(coins(), before);
    EXPECT_FALSE(d.store().getBoolForKey(doneFlagKey(r.dish)));
    expectNoLoopInTheBook();
}

// From 200 coins: 200 - the dish's price - its list + the reward.
const DishRoad kDishRoads[] = {
    {"brownie", 6, 196, 298},
    {"burger", 9, 290, 345},
    {"taco", 10, 310, 355},
    {"pizza", 11, 180, 199},
    {"icecream", 12, 332, 369},
};

INSTANTIATE_TEST_SUITE_P(Dishes, DishRoads, ::testing::ValuesIn(kDishRoads),
                         [](const ::testing::TestParamInfo<DishRoad>& i) { return std::string(i.param.road); });

}  // namespace
