// The noodles as a player plays them, from a first launch: the book (its first visit's hint marked
// as seen), the supermarket, both noodles screens and the score board's reward, back in the book
// with the done star. Every input aims at a node on view, with the package's picture sizes.
//
// The input is recorded in the runner's script words as it is sent; with ROAD_SCRIPT=FILE set, the
// first test writes the recording there (that is how scripts/noodles.txt is made).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dishes/noodles/noodles_view.h"
#include "dishes/noodles/noodles_view1.h"
#include "engine/audio.h"
#include "frame/globals.h"
#include "frame/kit/hint_animation.h"
#include "frame/kit/kit_effects.h"
#include "frame/kit/score_board.h"
#include "tests/game/noodles_road.h"
#include "tests/game/road_driving.h"

using eng::Vec2;
using eng::testing::Driver;
using road_testing::RoadDriving;

namespace {

constexpr int kNoodles = 4;
constexpr int kInstructions = 6;

using Stops = road_testing::NoodlesStops;
constexpr Stops kPerfect = road_testing::kNoodlesOnTheMark;
constexpr Stops kTwoLow{360, 400, 521, 521, 521, 521};

class NoodlesRoad : public road_testing::KitchenRoad<road_testing::NoodlesKitchen> {
protected:
    // The road from the launch to the book after the dish. Returns the reward.
    int cook(const Stops& s) {
        d.launchGame();
        EXPECT_EQ(coins(), 200);
        skipBookHint();
        p.blank();
        p.note("splash, main screen, the book; the noodles for 50 coins");
        mainScreenToBook();
        chooseDish(kNoodles, false);
        EXPECT_EQ(coins(), 150);
        p.blank();
        p.note("the supermarket: the whole list");
        EXPECT_EQ(shop("NoodlesView"), 17);
        EXPECT_EQ(coins(), 133);
        p.blank();
        slicingAndBoiling(s);
        if (HasFatalFailure()) return 0;
        bowlAndTea(s);
        if (HasFatalFailure()) return 0;
        EXPECT_EQ(StoerString.size(), 6u) << ::testing::PrintToString(StoerString);
        EXPECT_TRUE(d.store().getBoolForKey(doneFlagKey(kNoodles)));  // marked as the board opens
        p.blank();
        auto* board = screen<ScoreBoardView>("ScoreBoardView");
        EXPECT_NE(board, nullptr);
        if (!board) return 0;
        waitFor([&] { return board->rewardPanel()->scaleX() == 1.0f && board->rewardPanel()->numberOfRunningActions() == 0; },
                "the reward");
        percent = board->percentLabel()->string();
        const int reward = collect();
        EXPECT_EQ(reward, earned(StoerString, kNoodles, kInstructions)) << ::testing::PrintToString(StoerString);
        EXPECT_TRUE(doneStar(kNoodles));
        p.wait(1);
        EXPECT_EQ(coins(), 133 + reward) << "paid once";
        p.expectStore("CoinValue", std::to_string(coins()));
        p.expectStore(doneFlagKey(kNoodles), "true");
        return reward;
    }

    std::string percent;  // the bar's label once the reward shows
};

}  // namespace

TEST_F(NoodlesRoad, FromTheBookToTheDoneStar) {
    p.note("The noodles road: from a first launch on an empty store, every meter on the mark.");
    p.note("Recorded by tests/game/noodles_road_test.cpp (ROAD_SCRIPT=<absolute path> game_tests");
    p.note("--gtest_filter=NoodlesRoad.FromTheBookToTheDoneStar).");
    const int reward = cook(kPerfect);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(StoerString, std::vector<std::string>(6, "Perfect"));
    EXPECT_EQ(percent, "100%");
    EXPECT_EQ(reward, 128);
    EXPECT_EQ(coins(), 261);
    const std::string road = writeRoad();
    expectReplayEndsTheSame(road);
}

// Two words that count nothing: 4 x 20 % on the bar, 80 % of 128 coins.
TEST_F(NoodlesRoad, TwoLowWordsPayEightyPercent) {
    const int reward = cook(kTwoLow);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(StoerString.size(), 6u);
    for (size_t i = 0; i < 2; ++i) EXPECT_TRUE(StoerString[i] == "Bad" || StoerString[i] == "Poor") << StoerString[i];
    EXPECT_EQ(percent, "80%");
    EXPECT_EQ(reward, 102);
    EXPECT_EQ(coins(), 235);
}
