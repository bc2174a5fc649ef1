// The runner's relaunch in the middle of a dish: a recorded road is played by the runner's player
// up to a moment, then the script's "relaunch" ends the app as the system ends it and starts it
// again over the store as written. The app lands on its first screen and from there in the book,
// with what the store held: the prices paid stay paid, nothing is paid a second time, a dish done
// only once its score board opened.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/script.h"
#include "engine/testing/driver.h"
#include "frame/globals.h"
#include "tests/game/road_driving.h"

using eng::testing::Driver;
using road_testing::RoadDriving;

namespace {

struct Moment {
    const char* name;
    const char* road;  // scripts/<road>.txt, from a fresh store
    int dish;
    std::function<bool(const Driver&)> reached;  // checked after every frame of the road
    int coins;                                    // kept by the relaunch
    bool done;                                    // the dish's done flag
    bool guided;                                  // the samosa's guided play still to come
};

std::ostream& operator<<(std::ostream& o, const Moment& m) { return o << m.name; }

int storedCoins(const Driver& d) { return d.store().getIntegerForKey("CoinValue"); }

bool onBoard(const Driver& d) { return d.findClass("ScoreBoardView") != nullptr; }

class Relaunch : public RoadDriving, public ::testing::WithParamInterface<Moment> {
protected:
    void relaunch() {
        std::vector<eng::ScriptCommand> line;
        eng::ScriptError err;
        ASSERT_TRUE(eng::parseScript("relaunch\n", line, err)) << err.reason;
        const eng::testing::PlayResult r = eng::testing::play(d, line);
        ASSERT_EQ(r.status, 0) << r.message;
    }
    void expectStored(const Moment& m) {
        EXPECT_EQ(coins(), m.coins);
        EXPECT_EQ(d.store().getBoolForKey(doneFlagKey(m.dish)), m.done);
        EXPECT_EQ(d.store().getBoolForKey("SamosaFistTime"), m.guided);
        EXPECT_TRUE(d.store().getBoolForKey("FistTimeHint"));
    }
};

TEST_P(Relaunch, LandsOnTheFirstScreenWithWhatTheStoreHeld) {
    const Moment& m = GetParam();
    d.launchGame();
    const uint64_t before = d.runFrames();
    const eng::testing::PlayResult r =
        eng::testing::playUntil(d, recordedRoad(m.road), [&] { return m.reached(d); });
    ASSERT_EQ(r.status, 0) << r.message;
    ASSERT_TRUE(r.stopped) << "the road never reached the moment";
    const uint64_t played = d.runFrames();
    EXPECT_GT(played, before);
    EXPECT_EQ(ChoisePlayArea, m.dish) << "the dish under way";

    relaunch();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(d.sceneClass(), "SplashScreen");
    EXPECT_EQ(d.runFrames(), played) << "the run's frames go on";
    EXPECT_EQ(d.frameCount(), 0u);
    EXPECT_TRUE(StoerString.empty()) << "nothing but the store is kept";
    EXPECT_EQ(ChoisePlayArea, 3) << "the chosen dish is back at its load value";
    expectStored(m);

    mainScreenToBook();
    ASSERT_FALSE(HasFatalFailure());
    p.wait(3);
    expectStored(m);
    EXPECT_EQ(doneStar(m.dish), m.done);
}

// From a fresh store: the samosa costs 10 and its list 33 (5 and 2 for the first two entries),
// the pizza 120 and 61.
const Moment kMoments[] = {
    {"SupermarketAfterTwoEntries", "samosa", 0,
     [](const Driver& d) { return d.sceneClass() == "SupermarketView1" && storedCoins(d) == 183; }, 183, false, true},
    {"SamosaSecondScreen", "samosa", 0, [](const Driver& d) { return d.sceneClass() == "SamosaView1"; }, 157, false,
     true},
    {"SamosaBoardBeforeItsButton", "samosa", 0, onBoard, 157, true, false},
    {"PizzaRollingScreen", "pizza", 11, [](const Driver& d) { return d.sceneClass() == "PizzaView2"; }, 19, false,
     true},
    {"PizzaBoardBeforeItsButton", "pizza", 11, onBoard, 19, true, true},
};

INSTANTIATE_TEST_SUITE_P(Moments, Relaunch, ::testing::ValuesIn(kMoments),
                         [](const ::testing::TestParamInfo<Moment>& i) { return std::string(i.param.name); });

}  // namespace
