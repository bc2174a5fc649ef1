// The rainbow salad's road as a player plays it from a first launch: the level book, the
// supermarket, the salad's kitchen screen with all twenty-nine tools, the score board and the book
// again with the done star. The screen is played by its step table (tests/game/salad_driving.h)
// through the recording player, every input aimed at a node on view with the package's picture
// sizes; with ROAD_SCRIPT=FILE set the recording is written there (scripts/salad.txt).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dishes/salad/rainbow_salad_view.h"
#include "engine/testing/driver.h"
#include "frame/globals.h"
#include "tests/game/road_driving.h"
#include "tests/game/salad_driving.h"
#include "tests/game/salad_road.h"

using kitchen_testing::Step;
using kitchen_testing::StepRunner;
using kitchen_testing::Steps;
using road_testing::PlayerInput;
using road_testing::RoadDriving;

namespace {

class SaladRoad : public road_testing::KitchenRoad<road_testing::SaladKitchen> {};

}  // namespace

// From a first launch to the book after the salad: 110 coins after the entry, 65 after the list,
// fourteen Perfect words give the full bar and 270 coins, paid once; each stirring silences the
// stove; the board opens 4.5 s after the pour; nothing of the kitchen plays on in the book, where
// the salad has its done star.
TEST_F(SaladRoad, FromTheFirstLaunchToTheDoneStar) {
    p.note("The rainbow salad road: a first launch, the book, the supermarket, the salad's screen with");
    p.note("its twenty-nine tools, the score board and the book. Recorded by tests/game/salad_road_test.cpp");
    p.note("(ROAD_SCRIPT=<absolute path> game_tests --gtest_filter=SaladRoad.*).");
    d.launchGame();
    EXPECT_EQ(coins(), 200);
    skipBookHint();
    p.blank();
    mainScreenToBook();
    chooseDish(salad_testing::kSalad, false);
    EXPECT_EQ(coins(), 110);
    p.blank();
    p.note("the supermarket: the whole list");
    EXPECT_EQ(shop("Rainbow_Salad_View"), 45);
    EXPECT_EQ(coins(), 65);
    ASSERT_NE(salad(), nullptr);

    p.blank();
    p.note("the rainbow salad: the fruit, the two syrups, the serving in the shell");
    playToThePour();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(p.until([&] { return !salad()->servingBowlFront()->isVisible(); }, 120));
    const uint64_t poured = d.frameCount();
    ASSERT_TRUE(p.until([&] { return d.findClass("ScoreBoardView") != nullptr; }, 600));
    EXPECT_NEAR(double(d.frameCount() - poured), 270.0, 1.0) << "the board 4.5 s after the pour";
    EXPECT_EQ(StoerString, std::vector<std::string>(14, "Perfect"));
    EXPECT_TRUE(d.store().getBoolForKey(doneFlagKey(salad_testing::kSalad)));

    p.blank();
    const int reward = collect();
    EXPECT_EQ(reward, 270);
    EXPECT_EQ(reward, earned(StoerString, salad_testing::kSalad, 14));
    EXPECT_EQ(coins(), 335);
    p.expectStore("CoinValue", "335");
    p.expectStore(doneFlagKey(salad_testing::kSalad), "true");
    EXPECT_TRUE(doneStar(salad_testing::kSalad));
    p.wait(1);
    EXPECT_EQ(coins(), 335) << "paid once";
    for (const char* file : {"stove ideal sound.mp3", "salt add.mp3", "whisk stir.mp3", "water pour.mp3"})
        EXPECT_FALSE(playing(file)) << file;

    const std::string road = writeRoad();
    expectReplayEndsTheSame(road);
}
