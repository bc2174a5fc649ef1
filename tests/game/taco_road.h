// The taco's three screens as a player plays them, from the first to the score board: the frying
// screen, the oven screen and the filling screen, played by their step tables
// (tests/game/taco_driving.h) through the recording player with every timed tap and hold on the mark.
#pragma once

#include <gtest/gtest.h>

#include "frame/kit/kitchen_layer.h"
#include "tests/game/road_driving.h"
#include "tests/game/taco_driving.h"

namespace road_testing {

class TacoKitchen : public Roadside {
public:
    using Roadside::Roadside;

    // The three screens, up to the score board.
    void playKitchen() {
        play("TacoView", frying.fryingPlay());
        ASSERT_TRUE(arrive("TacoView1", 300));
        p.expectScene("TacoView1");
        play("TacoView1", oven.ovenPlay());
        ASSERT_TRUE(arrive("TacoView2", 120));
        p.expectScene("TacoView2");
        play("TacoView2", filling.fillingPlay());
        ASSERT_TRUE(p.until([&] { return d.findClass("ScoreBoardView") != nullptr; }, 400));
    }

protected:
    using Steps = kitchen_testing::Steps;
    using TacoSteps = taco_testing::TacoSteps;

    bool sizzling() const {
        for (unsigned id : d.audio().playingIds())
            if (d.audio().fileOf(id) == taco_testing::kSizzle) return true;
        return false;
    }
    // Plays a screen's table through the recording player; the screen is the running scene's
    // layer of that class.
    void play(const char* screen, const Steps& rows) {
        auto layer = [this, screen] { return dynamic_cast<kitchen::KitchenLayer*>(d.findClass(screen)); };
        kitchen_testing::StepRunner run(
            d, [layer]() -> const kitchen::KitchenFrame* { return layer() ? &layer()->frame() : nullptr; }, in);
        ASSERT_EQ(run.play(rows), rows.size()) << screen;
    }
    eng::Node* running(const char* screen) const { return d.findClass(screen); }

    PlayerInput in{p};
    TacoSteps frying{[this] { return running("TacoView"); }};
    TacoSteps oven{[this] { return running("TacoView1"); }};
    TacoSteps filling{[this] { return running("TacoView2"); }};
};

}  // namespace road_testing
