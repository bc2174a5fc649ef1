// The ice cream as a player plays it, from a first launch: the book (its first visit's hint marked
// as seen), the ice cream's entry on the second spread, the supermarket's whole list, the batter,
// heating and freezing screens played by their step tables (tests/game/icecream_driving.h) through
// the recording player with every timed tap on the mark, the score board's reward, back in the book
// with the done star. With ROAD_SCRIPT=FILE the recording is written there (scripts/icecream.txt).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dishes/icecream/ice_cream_view.h"
#include "dishes/icecream/ice_cream_view1.h"
#include "dishes/icecream/ice_cream_view2.h"
#include "engine/testing/driver.h"
#include "frame/globals.h"
#include "frame/kit/instructions.h"
#include "frame/kit/score_board.h"
#include "tests/game/icecream_driving.h"
#include "tests/game/icecream_road.h"
#include "tests/game/road_driving.h"

using kitchen_testing::StepRunner;
using kitchen_testing::Steps;
using road_testing::PlayerInput;
using road_testing::RoadDriving;

namespace {

constexpr int kIceCream = 12;

class IceCreamRoad : public road_testing::KitchenRoad<road_testing::IceCreamKitchen> {};

}  // namespace

// 130 coins for the dish and 33 for its list from the first 200; fourteen rating words, thirteen
// of them enough to fill the bar, so the button pays the whole 332: 369 in the end.
TEST_F(IceCreamRoad, FromTheBookToTheDoneStar) {
    p.note("The ice-cream road: from a first launch, every timed tap on the mark. Recorded by");
    p.note("tests/game/icecream_road_test.cpp (ROAD_SCRIPT=<absolute path> game_tests");
    p.note("--gtest_filter=IceCreamRoad.FromTheBookToTheDoneStar).");
    d.launchGame();
    EXPECT_EQ(coins(), 200);
    skipBookHint();
    p.blank();
    p.note("splash, main screen, the book; the ice cream for 130 coins on the second spread");
    mainScreenToBook();
    chooseDish(kIceCream, false);
    EXPECT_EQ(coins(), 70);
    p.blank();
    p.note("the supermarket: the whole list");
    EXPECT_EQ(shop("IceCreamView"), 33);
    EXPECT_EQ(coins(), 37);
    p.blank();

    playKitchen();
    ASSERT_FALSE(HasFatalFailure());

    EXPECT_EQ(StoerString, std::vector<std::string>(14, "Perfect"));
    EXPECT_TRUE(d.store().getBoolForKey(doneFlagKey(kIceCream))) << "marked as the board opens";
    auto* board = screen<ScoreBoardView>("ScoreBoardView");
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(p.until([&] { return board->rewardPanel()->scaleX() == 1.0f && board->rewardPanel()->numberOfRunningActions() == 0; }));
    EXPECT_FLOAT_EQ(board->bar()->percentage(), 100) << "thirteen words fill the bar and it stops there";
    EXPECT_EQ(coins(), 37) << "nothing paid before the button";
    const int reward = collect();
    EXPECT_EQ(reward, 332);
    EXPECT_EQ(reward, earned(StoerString, kIceCream, int(InstructionStoerString.size())));
    EXPECT_TRUE(doneStar(kIceCream));
    p.wait(1);
    EXPECT_EQ(coins(), 369) << "paid once";
    for (unsigned id : d.audio().playingIds())
        EXPECT_EQ(d.audio().fileOf(id), "") << d.audio().fileOf(id) << " plays on in the book";
    p.expectStore("CoinValue", "369");
    p.expectStore(doneFlagKey(kIceCream), "true");

    const std::string road = writeRoad();
    expectReplayEndsTheSame(road);
}
