// The taco road as a player plays it, from a launch on a fresh store that has seen the book's
// first-visit hint: the book, the supermarket's thirteen entries, the frying screen, the oven screen
// and the filling screen with every timed tap and hold on the mark, the score board's reward, and
// the book with the dish's done star. Every input aims at a node on view, with the package's
// picture sizes; the recording is scripts/taco.txt (ROAD_SCRIPT=<absolute path> game_tests
// --gtest_filter=TacoRoad.*).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/globals.h"
#include "frame/kit/kitchen_layer.h"
#include "tests/game/road_driving.h"
#include "tests/game/taco_road.h"
#include "tests/game/taco_driving.h"

using kitchen_testing::StepRunner;
using kitchen_testing::Steps;
using road_testing::PlayerInput;
using road_testing::RoadDriving;
using taco_testing::kDish;
using taco_testing::TacoSteps;
using taco_testing::rowsAfter;
using taco_testing::upTo;

namespace {

class TacoRoad : public road_testing::KitchenRoad<road_testing::TacoKitchen> {};

}  // namespace

// Ten words (9 + 1), all counting: nine fill the bar (N = 10), the tenth leaves it at 100 %, so the
// board pays all of the dish's 310. Coins: 200 - 110 (the dish) - 45 (its list) + 310 = 355.
TEST_F(TacoRoad, FromTheBookThroughTheThreeScreensToTheDoneStar) {
    p.note("The taco road: a launch on a fresh store that has seen the book's first-visit hint, the");
    p.note("taco bought, cooked with every timed tap and hold on the mark, paid and starred. Recorded");
    p.note("by tests/game/taco_road_test.cpp (ROAD_SCRIPT=<absolute path> game_tests");
    p.note("--gtest_filter=TacoRoad.*).");
    d.launchGame();
    skipBookHint();
    EXPECT_EQ(coins(), 200);
    p.blank();
    p.note("splash, main screen, the book, the taco for 110 coins");
    mainScreenToBook();
    chooseDish(kDish, false);
    EXPECT_EQ(coins(), 90);
    p.blank();
    p.note("the supermarket: the whole list");
    EXPECT_EQ(shop("TacoView"), 45);
    EXPECT_EQ(coins(), 45);
    p.blank();

    p.note("the frying screen: the onion and the chilli cut and plated, the pan, the knob, the oil,");
    p.note("eight additions (the oregano and the salt held), the stir");
    const Steps fry = frying.fryingPlay();
    play("TacoView", upTo(fry, "pick 3"));
    EXPECT_FALSE(sizzling());
    play("TacoView", upTo(rowsAfter(fry, "pick 3"), "tap 3"));
    EXPECT_TRUE(sizzling()) << "from the oil's tap";
    play("TacoView", upTo(rowsAfter(fry, "tap 3"), "the arrow at the big spoon"));
    EXPECT_TRUE(sizzling());
    play("TacoView", rowsAfter(fry, "the arrow at the big spoon"));
    EXPECT_FALSE(sizzling()) << "the stir stops every effect";
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(StoerString.size(), 9u);
    EXPECT_TRUE(arrive("TacoView1", 300));
    p.expectScene("TacoView1");
    p.blank();

    p.note("the oven screen: the door, the tortillas, three sprays and loads, the bake, the tortillas out");
    play("TacoView1", oven.ovenPlay());
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(StoerString.size(), 9u);
    EXPECT_TRUE(arrive("TacoView2", 120));
    p.expectScene("TacoView2");
    p.blank();

    p.note("the filling screen: the gravy pan on the mark, the noodles, the cabbage, the tomato");
    play("TacoView2", filling.fillingPlay());
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(p.until([&] { return d.findClass("ScoreBoardView") != nullptr; }, 400));
    EXPECT_EQ(StoerString, std::vector<std::string>(10, "Perfect"));
    EXPECT_TRUE(d.store().getBoolForKey(doneFlagKey(kDish)));  // marked as the board opens
    p.blank();
    EXPECT_EQ(collect(), 310);
    EXPECT_TRUE(doneStar(kDish));
    EXPECT_EQ(coins(), 355);
    p.expectStore("CoinValue", "355");
    p.expectStore(doneFlagKey(kDish), "true");
    p.wait(1);

    const std::string road = writeRoad();
    expectReplayEndsTheSame(road);
}
