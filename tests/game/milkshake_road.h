// The milkshake's screen as a player plays it, tool by tool up to the score board, by its step
// table (tests/game/milkshake_driving.h) through the recording player.
#pragma once

#include <gtest/gtest.h>

#include "dishes/milkshake/milkshake_view.h"
#include "tests/game/kitchen_driving.h"
#include "tests/game/milkshake_driving.h"
#include "tests/game/road_driving.h"

namespace road_testing {

class MilkshakeKitchen : public Roadside {
public:
    using Roadside::Roadside;

    // The screen, up to the score board.
    void playKitchen() {
        PlayerInput in(p);
        playKitchen(in);
    }
    // The same through an input that records as the player does.
    void playKitchen(kitchen_testing::Input& in) {
        p.note("the milkshake: the bowl, two strawberries, the blender, the glass");
        kitchen_testing::StepRunner play(
            d, [this]() -> const kitchen::KitchenFrame* { return view() ? &view()->frame() : nullptr; }, in);
        const kitchen_testing::Steps all = milkshake_testing::dishSteps(d);
        ASSERT_EQ(play.play(all), all.size());
        ASSERT_TRUE(in.until([&] { return d.findClass("ScoreBoardView") != nullptr; }, 600));
    }

protected:
    milkshake_testing::View* view() const { return screen<milkshake_testing::View>("milkshakeview"); }
};

}  // namespace road_testing
