// Random play over the road, with the invariants checked after every frame. A few seeds for a
// short stretch from each starting point; scripts/monkey.sh runs the long version.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/testing/driver.h"
#include "frame/globals.h"
#include "tests/game/monkey.h"

using eng::testing::Driver;

namespace monkey {
// Test names show the starting point by name.
void PrintTo(const Start& s, std::ostream* os) { *os << s.name; }
}  // namespace monkey

class MonkeyFrom : public ::testing::TestWithParam<monkey::Start> {};

TEST_P(MonkeyFrom, RandomPlayKeepsTheInvariants) {
    const uint64_t kFrames = 3000;
    for (uint64_t seed : {1u, 2u}) {
        SCOPED_TRACE("seed " + std::to_string(seed) + (seed == 2 ? ", frantic" : ""));
        const long live = eng::Ref::liveCount();
        {
            Driver d(monkey::packageOptions());
            ASSERT_TRUE(monkey::enter(d, GetParam()));
            monkey::Report r = monkey::playChecked(d, seed, kFrames, seed == 2 ? monkey::Mix::frantic() : monkey::Mix{});
            EXPECT_EQ(r.fault, "");
            if (r.deadEnd.empty()) {
                EXPECT_EQ(r.frames, kFrames);
            }
        }
        EXPECT_EQ(eng::Ref::liveCount(), live) << "engine objects outlived the game";
    }
}

INSTANTIATE_TEST_SUITE_P(Starts, MonkeyFrom, ::testing::ValuesIn(monkey::starts()),
                         [](const ::testing::TestParamInfo<monkey::Start>& i) {
                             std::string n = i.param.name;
                             for (char& c : n)
                                 if (c == '-') c = '_';
                             return n;
                         });

TEST(Monkey, SameSeedSamePlay) {
    auto play = [](uint64_t seed) {
        Driver d(monkey::packageOptions());
        d.launchGame();
        monkey::Report r = monkey::playChecked(d, seed, 1500, {}, true);
        std::string trace;
        for (const monkey::Event& e : r.recorded) trace += std::to_string(e.frame) + " " + e.text() + "\n";
        return trace + d.sceneClass() + " " + std::to_string(d.store().getIntegerForKey("CoinValue"));
    };
    const std::string a = play(7);
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, play(7));
    EXPECT_NE(a, play(8));
}

TEST(Monkey, ReplayRepeatsARecordedPlay) {
    std::vector<monkey::Event> events;
    std::string screen;
    int coins = 0;
    {
        Driver d(monkey::packageOptions());
        monkey::enter(d, *monkey::findStart("filling"));
        monkey::Report r = monkey::playChecked(d, 3, 1200, {}, true);
        ASSERT_EQ(r.fault, "");
        events = r.recorded;
        screen = d.sceneClass();
        coins = d.store().getIntegerForKey("CoinValue");
    }
    ASSERT_FALSE(events.empty());
    Driver d(monkey::packageOptions());
    monkey::enter(d, *monkey::findStart("filling"));
    const uint64_t start = d.frameCount();
    monkey::replay(d, events, 0);
    d.frame(int(1200 - (d.frameCount() - start)));
    EXPECT_EQ(d.sceneClass(), screen);
    EXPECT_EQ(d.store().getIntegerForKey("CoinValue"), coins);
}

TEST(Monkey, CoinChangesTheGameMakes) {
    struct Case {
        int delta, dish;
        bool allowed;
    } cases[] = {
        {0, 0, true},     {-10, 0, true},   {-130, 12, true}, {-20, 0, false}, {-2, 5, true},  {-3, 0, true},
        {-5, 0, true},    {-4, 0, false},   {-1, 0, false},   {100, 0, true},  {86, 0, true},  {87, 0, false},
        {1, 0, true},     {332, 12, true},  {333, 12, false}, {200, 0, false}, {-10, 3, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(monkey::allowedCoinChange(c.delta, c.dish), c.allowed) << c.delta << " on dish " << c.dish;
}

TEST(Monkey, InvariantsCatchAStrayCoinChangeAStaleStoreFileAndAStuckScreen) {
    Driver d(monkey::packageOptions());
    d.launchGame();
    d.frame();
    monkey::Invariants inv(d);
    EXPECT_EQ(inv.check(), "");

    d.store().setIntegerForKey("CoinValue", d.store().getIntegerForKey("CoinValue") - 7);
    d.frame();
    EXPECT_NE(inv.check().find("CoinValue"), std::string::npos);

    d.store().setIntegerForKey("CoinValue", -3);
    d.frame();
    EXPECT_NE(inv.check().find("negative"), std::string::npos);

    // Changed in memory after the frame's write: the file is behind.
    d.store().setIntegerForKey("CoinValue", 200);
    d.frame();
    inv.rebase();
    EXPECT_EQ(inv.check(), "");
    d.store().setBoolForKey("FistTimeHint", true);
    EXPECT_NE(inv.check().find("store"), std::string::npos);
    d.frame();
    EXPECT_EQ(inv.check(), "");

    // A screen that hears nothing and runs nothing is stuck; one that only animates forever is
    // stuck once a minute has passed without a listener.
    eng::Scene* dead = eng::Scene::create();
    dead->addChild(eng::Layer::create());
    d.engine().director().replaceScene(dead);
    d.frame();
    EXPECT_NE(inv.check().find("stuck"), std::string::npos);
    inv.rebase();
    eng::Layer* spinning = eng::Layer::create();
    dead->addChild(spinning);
    spinning->runAction(eng::RepeatForever::create(eng::RotateBy::create(1, 90)));
    std::string why;
    int frames = 0;
    while (why.empty() && frames < 2 * monkey::Invariants::kLongestDeafFrames) {
        d.frame();
        ++frames;
        why = inv.check();
    }
    EXPECT_NE(why.find("stuck"), std::string::npos);
    EXPECT_EQ(frames, monkey::Invariants::kLongestDeafFrames + 1);
}
