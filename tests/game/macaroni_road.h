// The macaroni's two screens as a player plays them, from the first to the score board: the
// twenty-tool screen (the milk, the cheese sauce, the bowl) and the oven, played by their step
// tables (tests/game/macaroni_driving.h) through the recording player.
#pragma once

#include <gtest/gtest.h>

#include "dishes/macaroni/macarani_view_2.h"
#include "dishes/macaroni/macaroni_view.h"
#include "tests/game/macaroni_driving.h"
#include "tests/game/road_driving.h"

namespace road_testing {

class MacaroniKitchen : public Roadside {
public:
    using Roadside::Roadside;

    // Both screens, up to the score board.
    void playKitchen() {
        using kitchen_testing::StepRunner;
        using kitchen_testing::Steps;
        p.note("the first macaroni screen: the wok, the cheese sauce, the bowl");
        const macaroni_testing::MacaroniPlay screen1(d, [this] { return first(); });
        StepRunner play1(d, [this] { return frameOf(first()); }, in);
        const Steps all = screen1.all();
        ASSERT_EQ(play1.play(all), all.size());
        p.expectScene("macarani_view_2");

        p.note("the oven");
        const macaroni_testing::OvenPlay screen2(d, [this] { return oven(); });
        StepRunner play2(d, [this] { return frameOf(oven()); }, in);
        const Steps bake = screen2.loadAndShut() + screen2.bakeAndOpen() + Steps{screen2.trayOut()};
        ASSERT_EQ(play2.play(bake), bake.size());
        ASSERT_TRUE(p.until([&] { return d.findClass("ScoreBoardView") != nullptr; }, 300));
    }

protected:
    Macaroni_view* first() const { return screen<Macaroni_view>("Macaroni_view"); }
    macarani_view_2* oven() const { return screen<macarani_view_2>("macarani_view_2"); }
    template <class View>
    static const kitchen::KitchenFrame* frameOf(View* v) {
        return v ? &v->frame() : nullptr;
    }

    PlayerInput in{p};
};

}  // namespace road_testing
