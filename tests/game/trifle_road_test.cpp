// The trifle's road as a player plays it from a first launch: the level book, the supermarket and
// the trifle's kitchen screen, every input aimed at a node on view with the package's picture sizes
// and recorded in the runner's script words as it is sent.
#include <gtest/gtest.h>

#include <string>

#include "dishes/trifle/triffle_view.h"
#include "engine/testing/driver.h"
#include "frame/globals.h"
#include "frame/kit/kitchen_screen.h"
#include "tests/game/road_driving.h"

using eng::Vec2;
using eng::testing::Driver;
using road_testing::RoadDriving;

namespace {

constexpr int kTrifle = 5;
// Marker height 521 (tick 202): the middle of the Perfect band.
constexpr float kPerfect = kitchen::kMeterStart + 1.5f * 202;

class TrifleRoad : public RoadDriving {
protected:
    Triffle_View* trifle() const { return screen<Triffle_View>("Triffle_View"); }
    const kitchen::KitchenFrame& f() const { return trifle()->frame(); }

    // A first launch to the trifle's screen: 60 coins for the dish, 18 for its list.
    void toTheTrifle() {
        d.launchGame();
        skipBookHint();
        mainScreenToBook();
        chooseDish(kTrifle, false);
        EXPECT_EQ(coins(), 140);
        EXPECT_EQ(shop("Triffle_View"), 18);
        EXPECT_EQ(coins(), 122);
        ASSERT_NE(trifle(), nullptr);
    }

    // Tool k once it may be taken, turning to its page when the next-page button pulses for it.
    void take(int k) {
        const kitchen::ToolPanel& panel = f().panel;
        ASSERT_TRUE(p.until([&] { return !f().toolInUse && panel.nextIndex() == k && f().gate.touchEnabled(); }))
            << "tool " << k;
        if (!panel.isShown(k)) {
            EXPECT_GT(panel.nextButton()->numberOfRunningActions(), 0) << "no pulse for tool " << k;
            p.tapNode(panel.nextButton());
            ASSERT_TRUE(p.until([&] { return panel.isShown(k) && f().gate.touchEnabled(); })) << "page of tool " << k;
        }
        p.tapNode(panel.tool(k));
    }
    void armed(int a) {
        ASSERT_TRUE(p.until([&] { return trifle()->armedStep() == a; })) << "armed step " << a;
    }
    // Waits for the armed step, then taps the carried item when the marker has reached y.
    void meterTap(int a, float y = kPerfect) {
        armed(a);
        ASSERT_TRUE(p.until([&] { return f().meter.markerY() >= y; }, 900)) << "armed step " << a;
        p.tapNode(f().carrier);
    }

    // Tools 0 to 3, with a tap in each meter's first second that the screen ignores.
    void firstPage() {
        p.note("the trifle: the bowl, the brownie pieces, the liquid bowl, the spoon");
        take(0);
        take(1);
        armed(1);
        p.wait(0.5);
        p.tapNode(f().carrier);  // inside the meter's first second
        EXPECT_TRUE(StoerString.empty());
        meterTap(1);
        take(2);
        take(3);
        armed(2);
        eng::Node* spoon = shown("triffle_spoon.png");
        ASSERT_NE(spoon, nullptr);
        EXPECT_NE(p.dragUntil(spoon, trifle()->convertToWorldSpace(Vec2(582, 474)),
                              [&] { return trifle()->armedStep() != 2; }),
                  0u);
        armed(3);
        p.wait(0.5);
        p.tapNode(f().carrier);
        EXPECT_EQ(StoerString.size(), 1u);
        meterTap(3);
    }
};

}  // namespace

// From the book to the trifle's second page: two words recorded, the first-second taps ignored,
// and the next-page button pulsing for tool 4.
TEST_F(TrifleRoad, FromTheBookToTheSecondPage) {
    toTheTrifle();
    firstPage();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(StoerString, (std::vector<std::string>{"Perfect", "Perfect"}));
    ASSERT_TRUE(p.until([&] { return !f().toolInUse; }));
    EXPECT_EQ(f().panel.nextIndex(), 4);
    EXPECT_FALSE(f().panel.isShown(4));
    EXPECT_GT(f().panel.nextButton()->numberOfRunningActions(), 0);
    expectReplayEndsTheSame(p.script());
}
