// The burger as a player plays it, from a first launch: the book (its first visit's hint marked as
// seen), the supermarket, the four burger screens with every timed tap and hold on the mark, the
// score board's reward, back in the book with the done star. Every input aims at a node on view,
// with the package's picture sizes.
//
// The input is recorded in the runner's script words as it is sent; with ROAD_SCRIPT=FILE set, the
// test writes the recording there (that is how scripts/burger.txt is made).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dishes/burger/burger_view.h"
#include "dishes/burger/burger_view1.h"
#include "dishes/burger/burger_view2.h"
#include "dishes/burger/burger_view3.h"
#include "engine/audio.h"
#include "frame/globals.h"
#include "frame/kit/hint_animation.h"
#include "frame/kit/kit_effects.h"
#include "frame/kit/score_board.h"
#include "tests/game/burger_road.h"
#include "tests/game/road_driving.h"

using eng::Vec2;
using eng::testing::Driver;
using road_testing::RoadDriving;

namespace {

constexpr int kBurger = 9;
constexpr int kInstructions = 10;

class BurgerRoad : public road_testing::KitchenRoad<road_testing::BurgerKitchen> {};

}  // namespace

TEST_F(BurgerRoad, FromTheBookToTheDoneStar) {
    p.note("The burger road: from a first launch, every timed tap and hold on the mark. Recorded by");
    p.note("tests/game/burger_road_test.cpp (ROAD_SCRIPT=<absolute path> game_tests");
    p.note("--gtest_filter=BurgerRoad.FromTheBookToTheDoneStar).");
    d.launchGame();
    EXPECT_EQ(coins(), 200);
    skipBookHint();
    p.blank();
    p.note("splash, main screen, the book; the burger for 100 coins");
    mainScreenToBook();
    chooseDish(kBurger, false);
    EXPECT_EQ(coins(), 100);
    p.blank();
    p.note("the supermarket: the whole list");
    EXPECT_EQ(shop("BurgerView"), 45);
    EXPECT_EQ(coins(), 55);
    p.blank();
    chopping();
    ASSERT_FALSE(HasFatalFailure());
    mixing();
    ASSERT_FALSE(HasFatalFailure());
    frying();
    ASSERT_FALSE(HasFatalFailure());
    stacking();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(StoerString, std::vector<std::string>(9, "Perfect"));
    EXPECT_TRUE(d.store().getBoolForKey(doneFlagKey(kBurger))) << "marked as the board opens";
    EXPECT_EQ(coins(), 55) << "nothing paid before the button";
    p.blank();
    auto* board = screen<ScoreBoardView>("ScoreBoardView");
    ASSERT_NE(board, nullptr);
    waitFor([&] { return board->rewardPanel()->scaleX() == 1.0f && board->rewardPanel()->numberOfRunningActions() == 0; },
            "the reward");
    EXPECT_FLOAT_EQ(board->bar()->percentage(), 100) << "nine words fill the bar and it stops there";
    EXPECT_EQ(coins(), 55);
    const int reward = collect();
    EXPECT_EQ(reward, 290);
    EXPECT_EQ(reward, earned(StoerString, kBurger, kInstructions));
    EXPECT_TRUE(doneStar(kBurger));
    p.wait(1);
    EXPECT_EQ(coins(), 345) << "paid once";
    // (The book's own silent start effect, with no file, aside.)
    for (unsigned id : d.audio().playingIds())
        EXPECT_EQ(d.audio().fileOf(id), "") << d.audio().fileOf(id) << " plays on in the book";
    p.expectStore("CoinValue", std::to_string(coins()));
    p.expectStore(doneFlagKey(kBurger), "true");
    const std::string road = writeRoad();
    expectReplayEndsTheSame(road);
}
