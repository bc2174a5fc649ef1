// The rainbow salad's screen as a player plays it, its twenty-nine tools up to the score board, by
// its step table (tests/game/salad_driving.h) through the recording player.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "dishes/salad/rainbow_salad_view.h"
#include "tests/game/road_driving.h"
#include "tests/game/salad_driving.h"

namespace road_testing {

class SaladKitchen : public Roadside {
public:
    using Roadside::Roadside;

    // The screen, up to the score board.
    void playKitchen() {
        p.note("the rainbow salad: the fruit, the two syrups, the serving in the shell");
        playToThePour();
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        ASSERT_TRUE(p.until([&] { return !salad()->servingBowlFront()->isVisible(); }, 120));
        ASSERT_TRUE(p.until([&] { return d.findClass("ScoreBoardView") != nullptr; }, 600));
    }

protected:
    Rainbow_Salad_View* salad() const { return screen<Rainbow_Salad_View>("Rainbow_Salad_View"); }
    bool playing(const std::string& file) const {
        for (unsigned id : d.audio().playingIds())
            if (d.audio().fileOf(id) == file) return true;
        return false;
    }
    // The tools up to the pour, each stirring waited out and the stove silent after it.
    void playToThePour() {
        using kitchen_testing::Step;
        kitchen_testing::StepRunner run(d, [this] { return salad() ? &salad()->frame() : nullptr; }, in);
        kitchen_testing::Steps all = upTo(play_.all(), "pour");
        for (const char* stir : {"stir sugar", "stir onion", "stir juice"})
            all = insertAfter(all, stir,
                              {Step::until([this] { return salad()->spoon()->numberOfRunningActions() == 0; }, "stirred"),
                               Step::call([this, stir] { EXPECT_FALSE(playing("stove ideal sound.mp3")) << stir; })});
        ASSERT_EQ(run.play(all), all.size());
    }

    PlayerInput in{p};
    const salad_testing::SaladPlay play_{d, [this] { return salad(); }};
};

}  // namespace road_testing
