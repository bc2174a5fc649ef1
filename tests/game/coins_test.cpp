// The coin box: the stored balance changes at once, the label follows frame by frame or in timed
// steps; and the coin rules.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/testing/driver.h"
#include "frame/globals.h"
#include "frame/kit/coin_count.h"
#include "tests/game/package.h"
#include "tests/game/records.h"

using eng::testing::Driver;
using game_testing::withPackage;

namespace {

// Fixture that runs a scene with one layer and puts each coin box on that layer. Balances are read
// from the driver's store, not from the box, so a stored amount and a shown amount can be checked
// apart.
class Coins : public ::testing::Test {
protected:
    void SetUp() override {
        scene = eng::Scene::create();
        screen = eng::Layer::create();
        scene->addChild(screen);
        d.run(scene);
        d.frame();
    }

    // The balance goes into the store before the box is created, because the label starts from it.
    // CoinClass is pointed at the new box so that the calls through the global reach it.
    CoinCount* addBox(int balance) {
        d.store().setIntegerForKey("CoinValue", balance);
        CoinCount* box = CoinCount::create();
        screen->addChild(box, 20);
        CoinClass = box;
        d.frame();
        return box;
    }
    int stored() { return d.store().getIntegerForKey("CoinValue"); }
    static int shown(CoinCount* box) { return std::stoi(box->label()->string()); }
    int plays(const std::string& file) { return game_testing::soundPlays(d, file); }
    // The label values as they change, with the frame (counted from now) of each change.
    std::vector<std::pair<int, int>> labelChanges(CoinCount* box, int frames) {
        std::vector<std::pair<int, int>> out;
        int last = shown(box);
        for (int f = 1; f <= frames; ++f) {
            d.frame();
            // The value is read once after each frame, so of several changes within one frame only
            // the last is recorded.
            if (shown(box) != last) out.push_back({f, last = shown(box)});
        }
        return out;
    }

    // gtest builds the fixture anew for each test, but the cases looped over inside one test share
    // this driver, its store and its sound counts.
    Driver d{withPackage()};
    eng::Scene* scene = nullptr;
    eng::Layer* screen = nullptr;
};

TEST_F(Coins, AddCoinStoresAtOnceAndCountsUpOneCoinPerFrame) {
    struct Case {
        int balance, amount;
    };
    for (Case c : {Case{200, 100}, Case{200, 0}, Case{37, 5}}) {
        SCOPED_TRACE(c.amount);
        CoinCount* box = addBox(c.balance);
        box->AddCoin(c.amount);
        EXPECT_EQ(stored(), c.balance + c.amount);
        std::vector<int> seen;
        // One frame more than the amount, since the first frame still shows the old balance: 37
        // plus 5 gives 37, 38, 39, 40, 41, 42 over six frames.
        for (int f = 0; f <= c.amount; ++f) {
            d.frame();
            seen.push_back(shown(box));
        }
        std::vector<int> expected;
        for (int v = c.balance; v <= c.balance + c.amount; ++v) expected.push_back(v);
        EXPECT_EQ(seen, expected);
        // The tick gets one further frame to unschedule itself after the last coin.
        d.frame();
        EXPECT_FALSE(box->isUpdateScheduled());
        EXPECT_EQ(shown(box), c.balance + c.amount);
        box->removeFromParent();
    }
}

// The stored balance drops at once; the label walks down in 25 steps of whole coins and the last
// one shows the stored balance. Steps closer than a frame apart show only the last of the frame.
TEST_F(Coins, CoinDeductStepsTheLabelDownToTheStoredBalance) {
    struct Case {
        int balance, amount;
        std::vector<int> steps;  // the value each step shows
        double lastStepSeconds;
        bool stepsApartByFrames;
    };
    // A step is a 25th of the amount rounded up to whole coins: 130 / 25 = 5.2 gives 6, and 10 /
    // 25 gives 1. The rounding carries the label past its goal: after 24 steps it shows 200 - 24 *
    // 6 = 56, and the 25th sets it back up to 70. With 10 coins it reaches 176, then 190.
    std::vector<int> by6, by1;
    for (int v = 194; v >= 56; v -= 6) by6.push_back(v);
    by6.push_back(70);
    for (int v = 199; v >= 176; --v) by1.push_back(v);
    by1.push_back(190);
    // The first step comes at 0.3 s and the other 24 follow 0.5 / amount seconds apart. For 10
    // coins that is 0.05 s, or 3 frames, so each step is seen; for 130 about four steps fall into
    // one frame.
    for (const Case& c : {Case{200, 130, by6, 0.3 + 12.0 / 130, false}, Case{200, 10, by1, 1.5, true}}) {
        SCOPED_TRACE(c.amount);
        CoinCount* box = addBox(c.balance);
        const int burstsBefore = plays("ToolApplyParticle.mp3");
        box->CoinDeduct(c.amount);
        EXPECT_EQ(stored(), c.balance - c.amount);
        EXPECT_EQ(plays("ToolApplyParticle.mp3"), burstsBefore + 1);
        EXPECT_NE(d.find("CoinDecparticle.plist", box), nullptr);

        auto changes = labelChanges(box, 150);
        std::vector<int> labels;
        for (auto& ch : changes) labels.push_back(ch.second);
        if (c.stepsApartByFrames) {
            EXPECT_EQ(labels, c.steps);
        } else {
            // The index only moves forward, so the labels must appear among the steps in the same
            // order, though steps may be skipped. A value not found leaves it at the end, and the
            // later labels fail too.
            size_t at = 0;
            for (int v : labels) {
                while (at < c.steps.size() && c.steps[at] != v) ++at;
                EXPECT_LT(at, c.steps.size()) << v << " is no step value, or out of order";
            }
            EXPECT_GT(labels.size(), 2u);
        }
        ASSERT_FALSE(changes.empty());
        EXPECT_EQ(changes.back().second, c.balance - c.amount);
        EXPECT_NEAR(changes.front().first, 18, 1);  // 0.3 s
        // At 60 frames a second the last step falls on frame 24 (0.392 s) for 130 coins and on
        // frame 90 for 10, well within the 150 frames watched.
        EXPECT_NEAR(changes.back().first, std::ceil(60 * c.lastStepSeconds), 1);
        EXPECT_FALSE(box->isUpdateScheduled());
        box->removeFromParent();
    }
}

TEST_F(Coins, DeductingNothingDoesNothing) {
    CoinCount* box = addBox(120);
    box->CoinDeduct(0);
    EXPECT_EQ(stored(), 120);
    EXPECT_EQ(plays("ToolApplyParticle.mp3"), 0);
    // 120 frames is 2 s, far past the 0.3 s at which a first step would show.
    EXPECT_TRUE(labelChanges(box, 120).empty());
    EXPECT_EQ(shown(box), 120);
}

// A deduction that comes while a count-up runs turns the tick into a count-down to the new balance.
TEST_F(Coins, DeductionDuringACountUpCountsDownToTheNewBalance) {
    for (bool atOnce : {true, false}) {
        SCOPED_TRACE(atOnce);
        CoinCount* box = addBox(100);
        box->AddCoin(50);
        // Ten frames into the count the label stands at 109, while the store already holds 150.
        d.frame(10);
        if (atOnce) {
            box->CoinDeduct2(5);
            EXPECT_EQ(shown(box), 145);
        } else {
            box->CoinDeduct(5);
        }
        EXPECT_EQ(stored(), 145);
        d.frame();
        // Both ways of deducting give 150 here: the tick restarts from the balance before the
        // deduction, overwriting even the 145 that CoinDeduct2 had just shown, and then counts
        // down.
        EXPECT_EQ(shown(box), 150);
        d.frame(200);
        EXPECT_FALSE(box->isUpdateScheduled());
        EXPECT_EQ(shown(box), 145);
        box->removeFromParent();
    }
}

TEST_F(Coins, CoinDeduct2ShowsTheNewBalanceAtOnce) {
    CoinCount* box = addBox(150);
    box->CoinDeduct2(5);
    EXPECT_EQ(stored(), 145);
    EXPECT_EQ(shown(box), 145);
    EXPECT_EQ(plays("ToolApplyParticle.mp3"), 1);
    // Unlike CoinDeduct, no timed steps follow; 60 frames would be enough to see the first of
    // them.
    EXPECT_TRUE(labelChanges(box, 60).empty());
}

TEST_F(Coins, PriceRules) {
    d.store().setIntegerForKey("CoinValue", 50);
    // True means the price is more than the balance: with 50 coins, 50 can still be paid and 51
    // cannot.
    EXPECT_FALSE(GameCoinCheck(50));
    EXPECT_TRUE(GameCoinCheck(51));
    EXPECT_FALSE(GameCoinCheck(0));
    // The price is 10 * (index + 1).
    EXPECT_EQ(PayCoin(0), 10);
    EXPECT_EQ(PayCoin(4), 50);
    EXPECT_EQ(PayCoin(12), 130);

    ChoisePlayArea = 4;
    UsedCoinAdd();
    EXPECT_EQ(stored(), 50 + 128);
    EXPECT_FALSE(d.store().dirty());
    // Takes the price of the chosen area, PayCoin(4) = 50, from 178. As after the adding, the
    // store must have nothing left unsaved.
    DeduceCoin();
    EXPECT_EQ(stored(), 128);
    EXPECT_FALSE(d.store().dirty());
}

// CoinClass is cleared when its box goes; the calls through it then still move the balance.
TEST_F(Coins, CallsThroughTheGlobalSurviveTheBoxGoing) {
    CoinCount* box = addBox(200);
    addCoinsThroughBox(10);
    EXPECT_EQ(stored(), 210);
    d.frame(2);
    EXPECT_TRUE(box->isUpdateScheduled());

    // The scene is replaced while the count-up is still running, so the box goes with its tick
    // scheduled. From here on only the global and the store are read, not the box pointer.
    d.engine().director().replaceScene(eng::Scene::create());
    d.frame(3);
    EXPECT_EQ(CoinClass, nullptr);
    addCoinsThroughBox(100);
    deductCoinsThroughBox(30);
    deductCoinsAtOnceThroughBox(20);
    // 210 + 100 - 30 - 20, with no box to show it.
    EXPECT_EQ(stored(), 260);
}

// The box records touches but keeps none from the screen it sits on.
TEST_F(Coins, TouchesPassThroughToTheScreen) {
    int screenTouches = 0;
    auto* l = eng::TouchListener::create();
    l->onTouchBegan = [&](eng::Touch*, eng::Event*) {
        ++screenTouches;
        return true;
    };
    d.engine().events().addListenerWithSceneGraphPriority(l, screen);
    CoinCount* box = addBox(200);
    d.tap({500, 300});
    // A box that swallowed the touch would leave this at 0.
    EXPECT_EQ(screenTouches, 1);
    // The box keeps the point in its own coordinates, not the screen's.
    EXPECT_EQ(box->lastTouch(), box->convertToNodeSpace(eng::Vec2(500, 300)));
}

}  // namespace
