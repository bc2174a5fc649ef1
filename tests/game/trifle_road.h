// The trifle's screen as a player plays it, its twenty-nine tools in their order with every meter
// stopped in the Perfect band, up to the score board. Played through the recording player.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "dishes/trifle/triffle_view.h"
#include "frame/kit/kitchen_screen.h"
#include "tests/game/road_driving.h"
#include "tests/game/trifle_driving.h"

namespace road_testing {

class TrifleKitchen : public Roadside {
public:
    using Roadside::Roadside;

    // The twenty-nine tools, up to the score board.
    void playKitchen() {
        for (int k = 0; k <= 28; ++k) {
            playTool(k);
            ASSERT_FALSE(::testing::Test::HasFatalFailure()) << "tool " << k;
        }
        ASSERT_TRUE(p.until([&] { return d.findClass("ScoreBoardView") != nullptr; }, 600));
    }

protected:
    // Marker height 521 (tick 202): the middle of the Perfect band.
    static constexpr float kPerfect = kitchen::kMeterStart + 1.5f * 202;

    Triffle_View* trifle() const { return screen<Triffle_View>("Triffle_View"); }
    const kitchen::KitchenFrame& f() const { return trifle()->frame(); }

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

    // Tool k played as trifle_driving.h tells it; with `earlyTaps`, each meter is first tapped in
    // its first second, which the screen ignores. The knob's taps are noted (the frame before).
    void playTool(int k, bool earlyTaps = false) {
        using trifle_testing::Touch;
        take(k);
        for (const Touch& t : trifle_testing::touchesOf(k)) {
            armed(t.armed);
            if (::testing::Test::HasFatalFailure()) return;
            switch (t.kind) {
                case Touch::Meter:
                    if (earlyTaps) {
                        const size_t words = StoerString.size();
                        p.wait(0.5);
                        p.tapNode(f().carrier);
                        EXPECT_EQ(StoerString.size(), words) << "a tap in the meter's first second";
                    }
                    meterTap(t.armed);
                    break;
                case Touch::Tap: {
                    eng::Node* n = shown(t.picture);
                    ASSERT_NE(n, nullptr) << t.picture;
                    if (t.picture == std::string(trifle_testing::kKnob))
                        (t.armed == 4 ? burnerOn : burnerOff).push_back(d.frameCount());
                    p.tapNode(n);
                    break;
                }
                case Touch::Drag: {
                    eng::Node* spoon = shown(t.picture);
                    ASSERT_NE(spoon, nullptr);
                    EXPECT_NE(p.dragUntil(spoon, trifle()->convertToWorldSpace(trifle_testing::kSpoonTarget),
                                          [&] { return trifle()->armedStep() != t.armed; }),
                              0u);
                    break;
                }
            }
        }
    }

    // The frames before the knob's taps that light and put out the burner.
    std::vector<uint64_t> burnerOn, burnerOff;
};

}  // namespace road_testing
