// The spaghetti road as a player plays it, from a launch on a fresh store that has seen the book's
// first-visit hint: the book, the supermarket's seven entries, the sauce screen and the boiling
// screen with every meter stopped on the mark, the score board's reward, and the book with the
// dish's done star. Every input aims at a node on view, with the package's picture sizes; the
// recording is scripts/spaghetti.txt (ROAD_SCRIPT=<absolute path> game_tests
// --gtest_filter=SpaghettiRoad.*).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dishes/spaghetti/spaghetti_view.h"
#include "dishes/spaghetti/spaghetti_view1.h"
#include "frame/globals.h"
#include "frame/kit/hint_animation.h"
#include "frame/kit/kitchen_screen.h"
#include "tests/game/road_driving.h"
#include "tests/game/spaghetti_road.h"

using eng::Vec2;
using road_testing::RoadDriving;

namespace {

class SpaghettiRoad : public road_testing::KitchenRoad<road_testing::SpaghettiKitchen> {};

}  // namespace

// 15 words (8 + 7), all counting: the bar passes 100 and clamps, so the board pays all of the
// dish's 102. Coins: 200 - 30 (the dish) - 23 (its list) + 102 = 249.
TEST_F(SpaghettiRoad, FromTheBookThroughBothScreensToTheDoneStar) {
    p.note("The spaghetti road: a launch on a fresh store that has seen the book's first-visit hint,");
    p.note("the spaghetti bought, cooked with every meter on the mark, paid and starred. Recorded by");
    p.note("tests/game/spaghetti_road_test.cpp (ROAD_SCRIPT=<absolute path> game_tests");
    p.note("--gtest_filter=SpaghettiRoad.*).");
    d.launchGame();
    skipBookHint();
    EXPECT_EQ(coins(), 200);
    p.blank();
    p.note("splash, main screen, the book, the spaghetti for 30 coins");
    mainScreenToBook();
    chooseDish(2, false);
    p.blank();
    p.note("the supermarket: the whole list");
    EXPECT_EQ(shop("SpaghettiView"), 23);
    EXPECT_EQ(coins(), 147);
    p.blank();
    sauce();
    ASSERT_FALSE(HasFatalFailure());
    p.blank();
    boiling();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(StoerString, std::vector<std::string>(15, "Perfect"));
    EXPECT_TRUE(d.store().getBoolForKey(doneFlagKey(2)));  // marked as the board opens
    p.blank();
    EXPECT_EQ(collect(), 102);
    EXPECT_FALSE(sizzling()) << "the board stops every effect as it leaves";
    EXPECT_TRUE(doneStar(2));
    EXPECT_EQ(coins(), 249);
    p.expectStore("CoinValue", "249");
    p.expectStore(doneFlagKey(2), "true");
    p.wait(1);

    const std::string road = writeRoad();
    expectReplayEndsTheSame(road);
}
