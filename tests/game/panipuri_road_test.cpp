// The pani puri road as a player plays it, from a fresh launch: the book, the dish paid, its list
// bought, the four kitchen screens, the score board's reward and the done star; recorded in the
// runner's script words (with ROAD_SCRIPT=FILE the recording is written there: scripts/panipuri.txt).
// A second pass after the recording lets a meter run out.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "dishes/panipuri/pani_puri_start1.h"
#include "dishes/panipuri/pani_puri_start2.h"
#include "dishes/panipuri/panipuri_view1.h"
#include "dishes/panipuri/panipuri_view2.h"
#include "engine/testing/driver.h"
#include "frame/globals.h"
#include "frame/kit/hint_animation.h"
#include "frame/kit/instructions.h"
#include "frame/kit/kitchen_screen.h"
#include "tests/game/panipuri_road.h"
#include "tests/game/road_driving.h"

using eng::Vec2;
using eng::testing::Driver;
using road_testing::RoadDriving;

namespace {

constexpr int kPaniPuri = 1;

class PaniPuriRoad : public road_testing::KitchenRoad<road_testing::PaniPuriKitchen> {};

}  // namespace

TEST_F(PaniPuriRoad, FromTheBookToTheDoneStar) {
    p.note("The pani puri road: from a fresh launch, the dish bought and cooked on its four screens,");
    p.note("every meter stopped on the mark, the reward collected. Recorded by");
    p.note("tests/game/panipuri_road_test.cpp (ROAD_SCRIPT=<absolute path> game_tests --gtest_filter=PaniPuriRoad.*).");
    d.launchGame();
    EXPECT_EQ(coins(), 200);
    skipBookHint();
    p.blank();
    p.note("the main screen, the book (\"LVLLevel_L_3_2.png\"), the pani puri for 20 coins");
    mainScreenToBook();
    chooseDish(kPaniPuri, false);
    EXPECT_EQ(coins(), 180);
    p.blank();
    p.note("the supermarket: the whole list");
    EXPECT_EQ(shop("PaniPuriStart1"), 38);
    EXPECT_EQ(coins(), 142);
    p.blank();
    dough();
    ASSERT_FALSE(HasFatalFailure());
    frying();
    ASSERT_FALSE(HasFatalFailure());
    filling();
    ASSERT_FALSE(HasFatalFailure());
    serving();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(StoerString, std::vector<std::string>(11, "Perfect"));
    EXPECT_TRUE(d.store().getBoolForKey(doneFlagKey(kPaniPuri)));
    EXPECT_EQ(collect(), 116);
    EXPECT_EQ(earned(StoerString, kPaniPuri, int(instructionTexts(kPaniPuri).size())), 116);
    EXPECT_TRUE(doneStar(kPaniPuri));
    EXPECT_EQ(coins(), 258);
    p.expectStore("CoinValue", "258");
    p.expectStore(doneFlagKey(kPaniPuri), "true");
    p.wait(1);
    const std::string road = writeRoad();
    expectReplayEndsTheSame(road);

    // A second pass, not recorded: the flour's meter runs out; the failure board pays nothing and
    // the done flag stays.
    chooseDish(kPaniPuri, false);
    EXPECT_EQ(shop("PaniPuriStart1"), 38);
    auto* v = screen<PaniPuriStart1>("PaniPuriStart1");
    ASSERT_NE(v, nullptr);
    const kitchen::KitchenFrame& f = v->frame();
    take(f, toolPicture("PanipuriStart_panelItem%d.png", 0), 0);
    take(f, toolPicture("PanipuriStart_panelItem%d.png", 1), 1);
    when(f, [&] { return v->flourSpoon()->numberOfRunningActions() == 0; }, "the flour spoon");
    ASSERT_NE(p.dragUntil(v->flourSpoon(), world(v, Vec2(531, 712)),
                          [&] { return v->spoonInUse()->opacity() == kitchen::kSetDown; }),
              0u);
    ASSERT_TRUE(p.until([] { return ViewFail; }, 900));
    EXPECT_EQ(StoerString, std::vector<std::string>{"Fail"});
    leaveFailureBoard();
    EXPECT_EQ(coins(), 258 - 20 - 38);
    EXPECT_TRUE(d.store().getBoolForKey(doneFlagKey(kPaniPuri)));
}
