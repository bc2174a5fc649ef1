// The brownie's road as a player plays it: a first launch, the level book, the supermarket, both
// kitchen screens with every meter on the mark, the score board and the done star in the book,
// aiming at nodes by picture name; recorded as scripts/brownie.txt.
#include <cmath>

#include "dishes/brownie/brownie_view.h"
#include "dishes/brownie/brownie_view4.h"
#include "frame/kit/hint_animation.h"
#include "tests/game/brownie_road.h"
#include "tests/game/road_driving.h"

using namespace road_testing;

namespace {

// Plays the whole road in one test, from the first launch to the paid reward, then writes it down
// and expects a replay to end the same. It calls the kitchen helpers one by one instead of
// playKitchen, so that it can time the fade, the touch lock, the arrow and the board between them.
// Fatal failures are checked after the kitchen helpers, since an ASSERT_ inside one does not stop
// the test body.
constexpr int kBrownie = 6;

class BrownieRoad : public KitchenRoad<BrownieKitchen> {};

}  // namespace

TEST_F(BrownieRoad, FromTheBookToTheDoneStar) {
    p.note("The brownie road: a first launch, the book, the supermarket, both kitchen screens and the");
    p.note("score board, every meter on the mark. Recorded by tests/game/brownie_road_test.cpp");
    p.note("(ROAD_SCRIPT=<absolute path> game_tests --gtest_filter=BrownieRoad.*).");
    d.launchGame();
    skipBookHint();
    p.blank();
    p.note("splash, main screen, the book; the brownie for 70 coins; its list for 28");
    mainScreenToBook();
    chooseDish(kBrownie, false);
    EXPECT_EQ(coins(), 130);
    EXPECT_EQ(shop("Brownie_View"), 28);
    // 130 left after the 70 for the dish means 200 at the start; the list's 28 then leaves 102.
    EXPECT_EQ(coins(), 102);

    p.blank();
    firstScreen();
    ASSERT_FALSE(HasFatalFailure());
    // Comparing the whole vector checks the number of ratings as well as each word.
    EXPECT_EQ(StoerString, std::vector<std::string>(13, "Perfect"));

    p.blank();
    p.note("the round fade into the oven screen");
    waitFor([&] { return d.sceneClass().rfind("Transition(", 0) == 0; }, "the hand-over");
    // The zero point for the timings below, at 60 frames a second: 60 for the fade, 150 for touch,
    // 156 for the arrow.
    const uint64_t handedOver = d.frameCount();
    ASSERT_TRUE(arrive("BrownieView4", 120));
    EXPECT_NEAR(double(d.frameCount() - handedOver), 60, 1) << "a 1 s fade";
    p.expectScene("BrownieView4");
    oven_ = screen<BrownieView4>("BrownieView4");
    ASSERT_NE(oven_, nullptr);
    screen_ = oven_;
    // Touches count from the oven screen's entry, at the start of the fade.
    waitFor([&] { return frame().gate.touchEnabled(); }, "touch on the oven screen");
    EXPECT_NEAR(double(d.frameCount() - handedOver), 150, 2) << "touches are off for 2.5 s";
    waitFor([&] { return arrowOnTool(0); }, "the arrow on the tray tool");
    EXPECT_NEAR(double(d.frameCount() - handedOver), 156, 2) << "the arrow at about 2.6 s";
    EXPECT_EQ(StoerString.size(), 13u) << "nothing else is handed on";

    trayAndOven();
    ASSERT_FALSE(HasFatalFailure());
    cuttingAndPlating();
    ASSERT_FALSE(HasFatalFailure());
    const uint64_t chocolates = cup();
    ASSERT_FALSE(HasFatalFailure());
    waitFor([&] { return d.findClass("ScoreBoardView") != nullptr; }, "the score board");
    EXPECT_NEAR(double(d.frameCount() - chocolates), 300, 1) << "the board 5.0 s after the chocolates";
    // The oven screen adds two words to the 13, one for the spray and one for the batter.
    EXPECT_EQ(StoerString, std::vector<std::string>(15, "Perfect"));
    EXPECT_TRUE(d.store().getBoolForKey(doneFlagKey(kBrownie)));

    p.blank();
    const int reward = collect();
    EXPECT_EQ(reward, 196) << "the full bar";
    EXPECT_EQ(reward, earned(StoerString, kBrownie, 15));
    // 102 left after the shop and the reward of 196 make 298.
    EXPECT_EQ(coins(), 298);
    p.expectStore("CoinValue", "298");
    p.expectStore(doneFlagKey(kBrownie), "true");
    EXPECT_TRUE(doneStar(kBrownie));
    p.wait(1);
    EXPECT_EQ(coins(), 298) << "paid once";

    const std::string road = writeRoad();
    expectReplayEndsTheSame(road);
}
