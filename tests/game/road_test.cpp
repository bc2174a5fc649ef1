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

using eng::Vec2;
using eng::testing::Driver;
using road_testing::Player;
using road_testing::RoadDriving;

namespace {

const char* const kGuided = "SamosaFistTime";

// How a samosa is played: the guided first play, a normal play stopping each meter at a marker
// height, or a normal play that leaves the first meter to run out.
struct Play {
    enum Mode { Guided, Normal, LoseFirstMeter } mode;
    std::vector<float> fillingStops;  // nine meter steps of the filling screen
    std::vector<float> doughStops;    // five of the dough screen
    float fryingStop = 0;             // the frying screen's oil
};

class Road : public RoadDriving {
protected:
    void chooseSamosa(bool firstVisit) { chooseDish(0, firstVisit); }
    int shop() { return RoadDriving::shop("SamosaView"); }

    // ---- the samosa's screens ------------------------------------------------------------------

    // Waits for the moment a meter step is stopped: the guided meter stops itself (and touch is
    // back); a normal one is stopped once the marker has reached the height.
    void meterStop(const kitchen::KitchenFrame& f, const Play& play, float y) {
        if (play.mode == Play::Guided) {
            ASSERT_TRUE(p.until([&] { return !f.meter.ticking() && f.gate.touchEnabled(); }, 600));
        } else {
            ASSERT_TRUE(p.until([&] { return f.meter.markerY() >= y; }, 600)) << "marker below " << y;
        }
    }
    void waitTouch(const kitchen::KitchenFrame& f) {
        ASSERT_TRUE(p.until([&] { return f.gate.touchEnabled(); }, 600));
    }
    // Presses the node and holds it until the meter stops (guided) or reaches y, then lets go.
    void holdFor(const kitchen::KitchenFrame& f, const Play& play, const std::string& picture, float y) {
        eng::Node* n = shown(picture);
        ASSERT_NE(n, nullptr) << picture;
        const Vec2 at = Driver::tapPoint(n);
        p.down(at);
        if (play.mode == Play::Guided)
            ASSERT_TRUE(p.until([&] { return !f.meter.ticking(); }, 600));
        else
            ASSERT_TRUE(p.until([&] { return f.meter.markerY() >= y; }, 600));
        p.up(at);
    }

    // The potato filling. Returns false when the dish was lost on its first meter.
    bool filling(const Play& play) {
        auto* v = screen<SamosaView>("SamosaView");
        EXPECT_NE(v, nullptr);
        if (!v) return false;
        const kitchen::KitchenFrame& f = v->frame();
        const char* tool = "Samosa_1_panelItme_%d.png";
        size_t stop = 0;
        auto next = [&] { return play.fillingStops.empty() ? 0.0f : play.fillingStops[stop++]; };

        p.note("the filling: stove, pan, knob on");
        p.wait(2.5);
        tapTool(tool, 0);
        p.wait(4.2);
        tapTool(tool, 1);
        p.wait(4.2);
        tapShown("BurgerView2StoveImgBtn.png");
        p.wait(0.6);

        p.note("oil");
        tapTool(tool, 2);
        if (play.mode == Play::LoseFirstMeter) {
            p.note("the meter left to run out");
            EXPECT_TRUE(p.until([] { return ViewFail; }, 600));
            return false;
        }
        p.wait(1.6);
        meterStop(f, play, next());
        tapShown("BurgerViewMainOilBottle.png");
        p.wait(4.8);

        const char* bowls[] = {"SamosaView_Move_potatobowl.png", "SamosaView_Move_onionbowl.png",
                               "SamosaView_Move_greenchillibowl.png", "SamosaView_Move_corienderbowl.png"};
        p.note("potato, onion, chilli, coriander");
        for (int k = 3; k <= 6; ++k) {
            if (k == 4) {
                waitTouch(f);
                tapShown("CommonPaneldownBtn.png");
                p.wait(1.0);
            }
            tapTool(tool, k);
            p.wait(1.0);
            meterStop(f, play, next());
            tapShown(bowls[k - 3]);
            p.wait(k == 3 ? 4.8 : 5.8);
        }
        p.note("red chilli powder and sugar, by the spoon");
        for (int k = 7; k <= 8; ++k) {
            if (k == 8) {
                waitTouch(f);
                tapShown("CommonPaneldownBtn.png");
                p.wait(1.0);
            }
            tapTool(tool, k);
            p.wait(0.8);
            eng::Node* spoon = shown("samosa_red_chilli_spoon.png");
            EXPECT_NE(spoon, nullptr);
            if (!spoon) return false;
            EXPECT_NE(p.dragUntil(spoon, v->convertToWorldSpace(Vec2(644, 598)), [&] { return spoon->opacity() == 250; }),
                      0u);
            p.wait(1.0);
            meterStop(f, play, next());
            p.tapNode(spoon);
            p.wait(4.8);
        }
        p.note("salt, held");
        tapTool(tool, 9);
        p.wait(1.0);
        holdFor(f, play, "BurgerViewMainSolat.png", next());
        p.wait(4.8);
        p.note("mixer, knob off, the pan into the bowl");
        tapTool(tool, 10);
        meterStop(f, play, next());
        tapShown("SamosaView_Move_mixer.png");
        p.wait(6.8);
        tapShown("BurgerView2StoveImgBtn.png");
        p.wait(2.6);
        eng::Node* pan = shown("BurgerView2PanImg.png");
        EXPECT_NE(pan, nullptr);
        if (!pan) return false;
        EXPECT_NE(p.dragUntil(pan, v->convertToWorldSpace(Vec2(649, 520)), [&] { return pan->opacity() == 250; }), 0u);
        EXPECT_TRUE(arrive("SamosaView1", 300));
        p.expectScene("SamosaView1");
        return true;
    }

    void dough(const Play& play) {
        auto* v = screen<SamosaView1>("SamosaView1");
        ASSERT_NE(v, nullptr);
        const kitchen::KitchenFrame& f = v->frame();
        const char* tool = "Samosa_2_panelItme_%d.png";
        size_t stop = 0;
        auto next = [&] { return play.doughStops.empty() ? 0.0f : play.doughStops[stop++]; };

        p.note("the dough: bowl, water");
        p.wait(2.5);
        tapTool(tool, 0);
        p.wait(4.2);
        tapTool(tool, 1);
        meterStop(f, play, next());
        tapShown("MSV_water_jug_1.png");
        p.wait(6.3);
        p.note("flour, by the spoon");
        tapTool(tool, 2);
        p.wait(0.8);
        eng::Node* spoon = shown("PizzaViewMainFloorSpoon.png");
        eng::Node* loaded = d.find("PizzaViewFloorSpoonuse.png");
        ASSERT_NE(spoon, nullptr);
        ASSERT_NE(loaded, nullptr);
        EXPECT_NE(p.dragUntil(spoon, v->convertToWorldSpace(Vec2(661, 550)), [&] { return loaded->opacity() == 250; }),
                  0u);
        meterStop(f, play, next());
        tapShown("PizzaViewFloorSpoonuse.png");
        p.wait(5.1);
        waitTouch(f);
        p.note("oil, then the salt on the next page, held");
        tapTool(tool, 3);
        p.wait(1.6);
        meterStop(f, play, next());
        tapShown("BurgerViewMainOilBottle.png");
        p.wait(4.8);
        waitTouch(f);
        tapShown("CommonPaneldownBtn.png");
        p.wait(1.0);
        tapTool(tool, 4);
        p.wait(1.0);
        holdFor(f, play, "BurgerViewMainSolat.png", next());
        p.wait(4.4);
        p.note("mixer");
        tapTool(tool, 5);
        meterStop(f, play, next());
        tapShown("mixer_ani1.png");
        ASSERT_TRUE(arrive("SamosaView2", 600));
        p.expectScene("SamosaView2");
    }

    void rolling() {
        auto* v = screen<SamosaView2>("SamosaView2");
        ASSERT_NE(v, nullptr);
        const char* tool = "Samosa_3_panelItme_%d.png";
        auto world = [&](float x, float y) { return v->convertToWorldSpace(kitchen::S(x, y)); };

        p.note("rolling: the ball onto the board, the pin up and down");
        p.wait(2.5);
        tapTool(tool, 0);
        p.wait(4.2);
        eng::Sprite* ball = v->doughBall();
        ASSERT_NE(p.dragUntil(ball, world(547, 352), [&] { return ball->opacity() == 250; }), 0u);
        tapTool(tool, 1);
        p.wait(1.1);
        const Vec2 pin = Driver::tapPoint(v->rollingPin());
        p.down(pin);
        for (int k = 1; k <= 900 && v->rollingPin()->isVisible(); ++k) p.move(pin + Vec2(0, (k / 5) % 2 ? 12.0f : -12.0f));
        ASSERT_FALSE(v->rollingPin()->isVisible());
        p.up(pin);
        p.wait(3.7);
        p.note("the cut, four folds");
        p.down(world(530, 320));
        p.move(world(600, 320));
        p.up(world(600, 320));
        for (int k = 0; k < 4; ++k) {
            p.tapNode(v->sheet());
            p.wait(1.6);
        }
        p.note("the plate, the filling by the spoon, the closing fold, serving");
        tapTool(tool, 2);
        p.wait(4.2);
        tapTool(tool, 3);
        p.wait(1.1);
        eng::Sprite* spoon = v->spoon();
        ASSERT_NE(p.dragUntil(spoon, world(560, 430), [&] { return spoon->opacity() == 255; }), 0u);
        p.wait(6.3);
        p.tapNode(v->sheet());
        p.wait(1.6);
        eng::Sprite* sheet = v->sheet();
        ASSERT_NE(p.dragUntil(sheet, world(247, 265), [&] { return sheet->tag() == SamosaView2::kServed; }), 0u);
        ASSERT_TRUE(arrive("SamosaView3", 300));
        p.expectScene("SamosaView3");
    }

    // Frying and serving, up to the score board on the screen.
    void frying(const Play& play) {
        auto* v = screen<SamosaView3>("SamosaView3");
        ASSERT_NE(v, nullptr);
        const kitchen::KitchenFrame& f = v->frame();
        const char* tool = "Samosa_4_panelItme_%d.png";
        p.note("frying: stove, pan, knob, oil");
        p.wait(2.5);
        tapTool(tool, 0);
        p.wait(4.2);
        tapTool(tool, 1);
        p.wait(4.2);
        tapShown("BurgerView2StoveImgBtn.png");
        p.wait(0.6);
        tapTool(tool, 2);
        p.wait(1.6);
        meterStop(f, play, play.fryingStop);
        tapShown("BurgerViewMainOilBottle.png");
        p.wait(6.4);
        p.note("the samosa into the pan; the ladle to the plate");
        eng::Node* samosa = shown("full_roti_cut_part5.png");
        ASSERT_NE(samosa, nullptr);
        ASSERT_NE(p.dragUntil(samosa, v->convertToWorldSpace(Vec2(537, 496)), [&] { return samosa->opacity() == 255; }),
                  0u);
        ASSERT_TRUE(p.until([&] { return f.hint->hintArrow()->opacity() == 255 &&
                                         f.hint->hintArrow()->position().distance(f.panel.slot(3) - Vec2(80, 50)) < 25; },
                            900));
        tapTool(tool, 3);
        p.wait(4.2);
        eng::Node* ladle = shown("SamosaView_handle.png");
        ASSERT_NE(ladle, nullptr);
        const size_t sounds = d.audio().log().size();
        ASSERT_NE(p.dragUntil(ladle, v->convertToWorldSpace(Vec2(245, 261)),
                              [&] {
                                  const auto& log = d.audio().log();
                                  for (size_t i = sounds; i < log.size(); ++i)
                                      if (log[i].kind == eng::SoundEvent::Play && log[i].file == "samosa put in plate.mp3")
                                          return true;
                                  return false;
                              }),
                  0u);
        ASSERT_TRUE(p.until([&] { return d.findClass("ScoreBoardView") != nullptr; }, 600));
    }

    static int earned(const std::vector<std::string>& words) { return RoadDriving::earned(words, 0, 15); }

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
    std::vector<eng::ScriptCommand> script() const {
        std::vector<eng::ScriptCommand> out;
        const std::string path = (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() /
                                  "scripts" / (std::string(GetParam().road) + ".txt"))
                                     .string();
        EXPECT_TRUE(eng::testing::loadScript(path, "game_tests", out)) << path;
        return out;
    }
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
