// The milkshake's road as a player plays it from a first launch: the level book, the supermarket,
// the milkshake's kitchen screen tool by tool and the score board's reward, back in the book with
// the done star. Every input aims at a node on view, with the package's picture sizes, and is
// recorded in the runner's script words as it is sent; with ROAD_SCRIPT=FILE set, the whole road
// is written there (that is how scripts/milkshake.txt is made).
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "dishes/milkshake/milkshake_view.h"
#include "engine/testing/driver.h"
#include "frame/globals.h"
#include "frame/kit/instructions.h"
#include "frame/kit/kitchen_screen.h"
#include "tests/game/kitchen_driving.h"
#include "tests/game/milkshake_driving.h"
#include "tests/game/milkshake_road.h"
#include "tests/game/road_driving.h"

using eng::Vec2;
using eng::testing::Driver;
using road_testing::RoadDriving;

namespace {

using kitchen_testing::StepRunner;
using kitchen_testing::Steps;
using milkshake_testing::kDish;
using milkshake_testing::View;
using road_testing::PlayerInput;

// The recording player, noting after each of its inputs and waiting frames every iris laid over
// the milkshake's screen (an iris lives 66 frames, longer than any input).
class IrisWatch : public PlayerInput {
public:
    IrisWatch(road_testing::Player& p, const Driver& d) : PlayerInput(p), d_(d) {}
    void tap(Vec2 at, eng::Node* aimed) override {
        PlayerInput::tap(at, aimed);
        look();
    }
    void down(Vec2 at) override {
        PlayerInput::down(at);
        look();
    }
    void move(Vec2 at) override {
        PlayerInput::move(at);
        look();
    }
    void up(Vec2 at) override {
        PlayerInput::up(at);
        look();
    }
    bool until(const std::function<bool()>& cond, int cap) override {
        return PlayerInput::until(
            [&] {
                look();
                return cond();
            },
            cap);
    }
    std::set<uint64_t> irises;

private:
    void look() {
        View* v = milkshake_testing::milkshake(d_);
        for (eng::Node* n : d_.findAll("CCTransitionRoundFade.png"))
            if (v && n->parent() == v) irises.insert(n->serial());
    }
    const Driver& d_;
};

class MilkshakeRoad : public road_testing::KitchenRoad<road_testing::MilkshakeKitchen> {
protected:
    // A first launch to the milkshake's screen: 80 coins for the dish, 21 for its list.
    void toTheMilkshake() {
        d.launchGame();
        skipBookHint();
        mainScreenToBook();
        chooseDish(kDish, false);
        EXPECT_EQ(coins(), 120);
        EXPECT_EQ(shop("milkshakeview"), 21);
        EXPECT_EQ(coins(), 99);
        ASSERT_NE(view(), nullptr);
    }

    IrisWatch in{p, d};
};

}  // namespace

// The whole road of a first launch: the milkshake bought (120 coins left) and shopped (99), its
// fourteen tools with every meter stopped in the Perfect band, thirteen words that fill the bar,
// the board's reward of 202 paid on its button (301), the done flag and star; the table swept by
// the iris twice, and no loop of the screen playing on in the book. The recording is
// scripts/milkshake.txt.
TEST_F(MilkshakeRoad, TheWholeRoadFromTheFirstLaunch) {
    toTheMilkshake();
    playKitchen(in);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(StoerString, std::vector<std::string>(13, "Perfect"));
    ASSERT_EQ(InstructionStoerString.size(), 13u);
    EXPECT_EQ(in.irises.size(), 2u);

    const int reward = collect();
    EXPECT_EQ(reward, 202);
    EXPECT_EQ(reward, earned(StoerString, kDish, 13));
    EXPECT_EQ(coins(), 301);
    p.expectStore("CoinValue", "301");
    EXPECT_TRUE(d.store().getBoolForKey(doneFlagKey(kDish)));
    p.expectStore(doneFlagKey(kDish), "true");
    EXPECT_TRUE(doneStar(kDish));
    for (unsigned id : d.audio().playingIds())
        for (const char* loop : {"mixer sound.mp3", "flour pour.mp3", "essence drop.mp3"})
            EXPECT_NE(d.audio().fileOf(id), loop) << "plays on in the book";

    const std::string road = writeRoad();
    expectReplayEndsTheSame(road);
}
