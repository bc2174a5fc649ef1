// The macaroni's road as a player plays it from a first launch: the level book, the supermarket,
// the twenty-tool screen and the oven, the score board's reward and the done star. The screens are
// played by their step tables (tests/game/macaroni_driving.h) through the recording player, every
// input aimed at a node on view with the package's picture sizes; with ROAD_SCRIPT=FILE the
// recording is written there (scripts/macaroni.txt).
#include <gtest/gtest.h>

#include <string>

#include "dishes/macaroni/macarani_view_2.h"
#include "dishes/macaroni/macaroni_view.h"
#include "engine/testing/driver.h"
#include "frame/globals.h"
#include "frame/kit/instructions.h"
#include "tests/game/macaroni_driving.h"
#include "tests/game/macaroni_road.h"
#include "tests/game/road_driving.h"

using kitchen_testing::StepRunner;
using kitchen_testing::Steps;
using road_testing::PlayerInput;
using road_testing::RoadDriving;

namespace {

constexpr int kMacaroni = 3;

class MacaroniRoad : public road_testing::KitchenRoad<road_testing::MacaroniKitchen> {};

}  // namespace

// 40 coins for the dish and 45 for its list from the first 200; eighteen counting words fill the
// bar past 100 %, so the button pays the dish's whole 170: 285 in the end.
TEST_F(MacaroniRoad, FromTheBookThroughBothScreensToTheReward) {
    d.launchGame();
    skipBookHint();
    mainScreenToBook();
    chooseDish(kMacaroni, false);
    EXPECT_EQ(coins(), 160);
    EXPECT_EQ(shop("Macaroni_view"), 45);
    EXPECT_EQ(coins(), 115);
    ASSERT_NE(first(), nullptr);

    playKitchen();
    ASSERT_FALSE(HasFatalFailure());

    EXPECT_EQ(StoerString, std::vector<std::string>(18, "Perfect"));
    EXPECT_EQ(earned(StoerString, kMacaroni, int(InstructionStoerString.size())), 170);
    EXPECT_EQ(collect(), 170);
    EXPECT_EQ(coins(), 285);
    EXPECT_TRUE(doneStar(kMacaroni));
    EXPECT_TRUE(d.store().getBoolForKey(doneFlagKey(kMacaroni)));
    p.expectStore("CoinValue", "285");
    p.expectStore(doneFlagKey(kMacaroni), "true");

    const std::string road = writeRoad();
    expectReplayEndsTheSame(road);
}
