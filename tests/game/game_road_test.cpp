// The whole game as a player has it over many days: from a first launch on a fresh store, the
// thirteen dishes in book order in one store, each bought in the book, shopped in the supermarket,
// cooked with every rating on the mark and its reward collected, the app ended as the system ends
// it and started again between dishes (in the book, on the main screen). Each dish's screens are
// played by its kitchen (tests/game/<dish>_road.h) through the recording player; with
// ROAD_SCRIPT=FILE the recording is written there (scripts/game.txt).
#include <gtest/gtest.h>

#include <string>

#include "engine/testing/driver.h"
#include "frame/globals.h"
#include "frame/kit/instructions.h"
#include "frame/level_screen.h"
#include "tests/game/brownie_road.h"
#include "tests/game/burger_road.h"
#include "tests/game/icecream_road.h"
#include "tests/game/macaroni_road.h"
#include "tests/game/milkshake_road.h"
#include "tests/game/noodles_road.h"
#include "tests/game/panipuri_road.h"
#include "tests/game/pizza_road.h"
#include "tests/game/road_driving.h"
#include "tests/game/salad_road.h"
#include "tests/game/samosa_road.h"
#include "tests/game/spaghetti_road.h"
#include "tests/game/taco_road.h"
#include "tests/game/trifle_road.h"

using eng::testing::Driver;
using road_testing::Player;
using road_testing::RoadDriving;

namespace {

template <class Kitchen>
void cook(Driver& d, Player& p) {
    Kitchen k(d, p);
    k.playKitchen();
}

// A dish of the book, in book order: its first kitchen screen, how its screens are played, and
// whether the app is relaunched after it (back in the book, or first back on the main screen).
struct Course {
    const char* name;
    const char* firstScreen;
    void (*play)(Driver&, Player&);
    enum Relaunch { No, InTheBook, OnTheMainScreen } relaunch;
};

const Course kCourses[kDishCount] = {
    {"samosa", "SamosaView", &cook<road_testing::SamosaKitchen>, Course::InTheBook},
    {"pani puri", "PaniPuriStart1", &cook<road_testing::PaniPuriKitchen>, Course::No},
    {"spaghetti", "SpaghettiView", &cook<road_testing::SpaghettiKitchen>, Course::No},
    {"macaroni", "Macaroni_view", &cook<road_testing::MacaroniKitchen>, Course::OnTheMainScreen},
    {"noodles", "NoodlesView", &cook<road_testing::NoodlesKitchen>, Course::No},
    {"trifle", "Triffle_View", &cook<road_testing::TrifleKitchen>, Course::No},
    {"brownie", "Brownie_View", &cook<road_testing::BrownieKitchen>, Course::InTheBook},
    {"milkshake", "milkshakeview", &cook<road_testing::MilkshakeKitchen>, Course::No},
    {"rainbow salad", "Rainbow_Salad_View", &cook<road_testing::SaladKitchen>, Course::OnTheMainScreen},
    {"burger", "BurgerView", &cook<road_testing::BurgerKitchen>, Course::No},
    {"taco", "TacoView", &cook<road_testing::TacoKitchen>, Course::InTheBook},
    {"pizza", "PizzaView", &cook<road_testing::PizzaKitchen>, Course::No},
    {"ice cream", "IceCreamView", &cook<road_testing::IceCreamKitchen>, Course::No},
};

class GameRoad : public RoadDriving {
protected:
    // What a relaunch keeps: the coins, the done flags of the dishes finished so far (and only
    // those), the samosa's guided play and the book's hint as seen.
    void expectKept(int coinValue, int dishesDone) {
        EXPECT_EQ(d.sceneClass(), "SplashScreen");
        EXPECT_EQ(coins(), coinValue);
        for (int dish = 0; dish < kDishCount; ++dish)
            EXPECT_EQ(d.store().getBoolForKey(doneFlagKey(dish)), dish < dishesDone) << kCourses[dish].name;
        EXPECT_FALSE(d.store().getBoolForKey("SamosaFistTime"));
        EXPECT_TRUE(d.store().getBoolForKey("FistTimeHint"));
        p.expectStore("CoinValue", std::to_string(coinValue));
    }

    // The book's done star on each of the first n dishes, and on no other.
    void expectStars(int n) {
        for (int dish = 0; dish < kDishCount; ++dish) EXPECT_EQ(doneStar(dish), dish < n) << kCourses[dish].name;
    }

    void relaunch(Course::Relaunch where, int dishesDone) {
        const int kept = coins();
        if (where == Course::OnTheMainScreen) {
            p.note("back to the main screen, and the app ended there");
            auto* book = screen<LevelScreen>("LevelScreen");
            ASSERT_NE(book, nullptr);
            ASSERT_TRUE(p.until([&] { return !book->isBusy() && book->touchListener()->isEnabled(); }, 600));
            p.back();
            ASSERT_TRUE(arrive("MainScreen", 300));
            p.expectScene("MainScreen");
            p.wait(2.5);
        } else {
            p.note("the app ended in the book");
            p.wait(1);
        }
        p.relaunch();
        p.expectScene("SplashScreen");
        expectKept(kept, dishesDone);
        p.note("started again: splash, main screen, the book");
        mainScreenToBook();
    }
};

// 200 coins at the first launch; each dish takes its price in the book and its list in the
// supermarket and pays its whole reward; five relaunches on the way keep it all.
TEST_F(GameRoad, ThirteenDishesInOneStoreWithRelaunches) {
    p.note("The game road: a first launch on a fresh store, the thirteen dishes in book order, each");
    p.note("bought, cooked with every rating on the mark and its reward collected, the app ended and");
    p.note("started again between dishes. Recorded by tests/game/game_road_test.cpp");
    p.note("(ROAD_SCRIPT=<absolute path> game_tests --gtest_filter=GameRoad.*).");
    d.launchGame();
    EXPECT_EQ(coins(), 200);
    p.blank();
    p.note("splash, main screen, the book's first visit");
    mainScreenToBook();

    int relaunches = 0;
    for (int dish = 0; dish < kDishCount; ++dish) {
        const Course& c = kCourses[dish];
        SCOPED_TRACE(c.name);
        p.blank();
        p.note(std::to_string(dish + 1) + ". the " + c.name + ": the book, the supermarket, the kitchen, the reward");
        const int before = coins();
        chooseDish(dish, dish == 0);
        ASSERT_FALSE(HasFatalFailure());
        const int price = before - coins();
        const int list = shop(c.firstScreen);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_GT(list, 0);
        c.play(d, p);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(d.store().getBoolForKey(doneFlagKey(dish))) << "marked as the board opens";
        EXPECT_EQ(coins(), before - price - list) << "nothing paid before the button";
        const int reward = collect();
        EXPECT_EQ(reward, int(ChoiseTheMaxCoin(dish))) << "every rating on the mark";
        EXPECT_EQ(coins(), before - price - list + reward);
        expectStars(dish + 1);
        p.expectStore("CoinValue", std::to_string(coins()));
        p.expectStore(doneFlagKey(dish), "true");
        if (c.relaunch != Course::No) {
            relaunch(c.relaunch, dish + 1);
            ASSERT_FALSE(HasFatalFailure());
            ++relaunches;
            expectStars(dish + 1);
        }
    }
    EXPECT_GE(relaunches, 4);

    p.blank();
    p.note("in the book after the last reward: every dish done");
    p.wait(1);
    expectStars(kDishCount);
    for (int dish = 0; dish < kDishCount; ++dish) p.expectStore(doneFlagKey(dish), "true");
    p.expectScene("LevelScreen");

    const std::string road = writeRoad();
    const int endCoins = coins();
    expectReplayEndsTheSame(road);

    // The store read back by a launch after a normal exit.
    d.relaunch();
    EXPECT_EQ(coins(), endCoins);
    for (int dish = 0; dish < kDishCount; ++dish)
        EXPECT_TRUE(d.store().getBoolForKey(doneFlagKey(dish))) << kCourses[dish].name;
}

}  // namespace
