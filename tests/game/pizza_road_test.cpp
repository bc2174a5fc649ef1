// The pizza as a player plays it, from a first launch on a store that has seen the book's
// first-visit hint: the book, the supermarket's list, the chopping and dough screens with every
// meter stopped on the mark, the rolling screen and the oven, the score board's reward and the done
// star. Every input aims at a node on view, with the package's picture sizes.
//
// The input is recorded in the runner's script words as it is sent, and the recording is played
// again by the runner's player; with ROAD_SCRIPT=FILE it is written there (scripts/pizza.txt).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dishes/pizza/pizza_view.h"
#include "dishes/pizza/pizza_view1.h"
#include "dishes/pizza/pizza_view2.h"
#include "dishes/pizza/pizza_view3.h"
#include "engine/audio.h"
#include "frame/globals.h"
#include "frame/kit/hint_animation.h"
#include "frame/kit/kit_effects.h"
#include "frame/kit/score_board.h"
#include "tests/game/pizza_driving.h"
#include "tests/game/records.h"
#include "tests/game/pizza_road.h"
#include "tests/game/road_driving.h"

using eng::Vec2;
using eng::testing::Driver;
using kitchen_testing::StepRunner;
using kitchen_testing::Steps;
using road_testing::PlayerInput;
using road_testing::RoadDriving;

namespace {

constexpr int kPizza = 11;
constexpr int kInstructions = 7;  // the dough screen's seven words, six of them counting

class PizzaRoad : public road_testing::KitchenRoad<road_testing::PizzaKitchen> {};

}  // namespace

// 120 coins for the dish and 61 for its list from the first 200. The dough's six ratings fill the
// bar ("Good Job" counts nothing): 100 / 6 in single precision six times, summed in double, rounds
// to a full bar, so the button pays the whole 180: 199 in the end.
TEST_F(PizzaRoad, FromTheBookThroughTheFourScreensToTheReward) {
    p.note("The pizza road: a launch on a fresh store that has seen the book's first-visit hint, the");
    p.note("pizza bought and cooked with every meter on the mark, the reward collected. Recorded by");
    p.note("tests/game/pizza_road_test.cpp (ROAD_SCRIPT=<absolute path> game_tests");
    p.note("--gtest_filter=PizzaRoad.FromTheBookThroughTheFourScreensToTheReward).");
    d.launchGame();
    skipBookHint();
    EXPECT_EQ(coins(), 200);
    p.blank();
    p.note("splash, main screen, the book, the pizza for 120 coins");
    mainScreenToBook();
    chooseDish(kPizza, false);
    EXPECT_EQ(coins(), 80);
    p.blank();
    p.note("the supermarket: the whole list");
    EXPECT_EQ(shop("PizzaView"), 61);
    EXPECT_EQ(coins(), 19);
    p.blank();
    chopping();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(StoerString.empty());
    p.blank();
    dough();
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<std::string> words{"Perfect", "Perfect", "Perfect", "Perfect", "Good Job", "Perfect", "Perfect"};
    EXPECT_EQ(StoerString, words);
    EXPECT_TRUE(arrive("PizzaView2", 700));
    p.expectScene("PizzaView2");
    p.blank();
    rolling();
    ASSERT_FALSE(HasFatalFailure());
    p.blank();
    baking();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(StoerString, words) << "nothing recorded after the dough";
    EXPECT_TRUE(d.store().getBoolForKey(doneFlagKey(kPizza))) << "marked as the board opens";
    EXPECT_EQ(coins(), 19) << "nothing paid before the button";
    p.blank();
    auto* board = screen<ScoreBoardView>("ScoreBoardView");
    ASSERT_NE(board, nullptr);
    waitFor([&] { return board->rewardPanel()->scaleX() == 1.0f && board->rewardPanel()->numberOfRunningActions() == 0; },
            "the reward");
    EXPECT_FLOAT_EQ(board->bar()->percentage(), 100) << "the six ratings fill the bar";
    const int reward = collect();
    EXPECT_EQ(reward, 180);
    EXPECT_EQ(reward, earned(StoerString, kPizza, kInstructions));
    EXPECT_TRUE(doneStar(kPizza));
    p.wait(1);
    EXPECT_EQ(coins(), 199) << "paid once";
    // (The book's own silent start effect, with no file, aside.)
    for (unsigned id : d.audio().playingIds())
        EXPECT_EQ(d.audio().fileOf(id), "") << d.audio().fileOf(id) << " plays on in the book";
    p.expectStore("CoinValue", "199");
    p.expectStore(doneFlagKey(kPizza), "true");

    const std::string road = writeRoad();
    expectReplayEndsTheSame(road);
}
