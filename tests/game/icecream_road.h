// The ice cream's three screens as a player plays them, from the first to the score board: the
// batter, the heating and mixing, the freezing, scooping and toppings, played by their step tables
// (tests/game/icecream_driving.h) through the recording player with every timed tap on the mark.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "dishes/icecream/ice_cream_view.h"
#include "dishes/icecream/ice_cream_view1.h"
#include "dishes/icecream/ice_cream_view2.h"
#include "tests/game/icecream_driving.h"
#include "tests/game/road_driving.h"

namespace road_testing {

class IceCreamKitchen : public Roadside {
public:
    using Roadside::Roadside;

    // The three screens, up to the score board.
    void playKitchen() {
        using namespace icecream_testing;
        playScreen<IceCreamView, BatterPlay>("IceCreamView", "the batter: eight tools, six on the meter");
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        ASSERT_TRUE(arrive("IceCreamView1", 600));
        p.expectScene("IceCreamView1");
        playScreen<IceCreamView1, HeatingPlay>("IceCreamView1", "heating and mixing: eight taps on the meter");
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        ASSERT_TRUE(arrive("IceCreamView2", 300));
        p.expectScene("IceCreamView2");
        playScreen<IceCreamView2, FreezingPlay>("IceCreamView2", "the fridge, three scoops and the toppings");
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        ASSERT_TRUE(p.until([&] { return d.findClass("ScoreBoardView") != nullptr; }, 600));
    }

protected:
    template <class View>
    View* running(const char* cls) const {
        return screen<View>(cls);
    }
    // Plays a screen's table through the recording player; the rows read the screen as it runs.
    template <class View, class Play>
    void playScreen(const char* cls, const std::string& note) {
        p.note(note);
        auto view = [this, cls] { return running<View>(cls); };
        ASSERT_NE(view(), nullptr) << cls;
        const Play play(view);
        kitchen_testing::StepRunner runner(
            d, [view]() -> const kitchen::KitchenFrame* { return view() ? &view()->frame() : nullptr; }, in);
        const kitchen_testing::Steps rows = play.all();
        ASSERT_EQ(runner.play(rows), rows.size()) << cls;
        p.blank();
    }

    PlayerInput in{p};
};

}  // namespace road_testing
