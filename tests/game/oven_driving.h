// Driving an oven screen in tests (the screens built on kitchen::Oven that bake one food carried in
// and out): the door, the food and the switch aimed at as nodes, the waits on their states
// (opacities), and the checks every oven screen shares. The play reads the screen through a getter,
// so that a screen test and a road (through its recording player) play the same rows. `each` is
// played after every row that acts (a caption check, say).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/game/kitchen_driving.h"

namespace kitchen_testing {

// View has door(), ovenSwitch() and isDragging(); `food` names its carried food.
template <class View>
class OvenSteps {
public:
    using Part = eng::Sprite* (View::*)() const;
    OvenSteps(const Driver& d, std::function<View*()> view, Part food)
        : d_(d), view_(std::move(view)), food_(food) {}

    View* view() const { return view_(); }
    eng::Sprite* foodSprite() const { return (view()->*food_)(); }
    Vec2 world(float x, float y) const { return view()->convertToWorldSpace(Vec2(x, y)); }
    Target door() const { return node(&View::door); }
    Target food() const { return node(food_); }
    Target ovenSwitch() const { return node(&View::ovenSwitch); }
    // The frame the food was last taken where it was carried to, and of the last switch-on tap.
    uint64_t placed() const { return placed_; }
    uint64_t switchedOn() const { return switchedOn_; }

    // Frames until the part holds the opacity.
    Step at(Part part, uint8_t opacity) const {
        return Step::until([this, part, opacity] { return (view()->*part)()->opacity() == opacity; });
    }
    Step foodAt(uint8_t opacity) const { return at(food_, opacity); }

    // Up to the door open and the food armed on the table.
    Steps doorOpened(const Step& each = Step::call([] {})) const {
        return {at(&View::door, 254), Step::tap(door()), each, foodAt(254)};
    }
    // Up to the food in the oven, the door shut and the switch armed.
    Steps loadAndShut(const Step& each = Step::call([] {})) const {
        return doorOpened(each) + Steps{foodTo(515, 444), each, Step::tap(door()), each, at(&View::ovenSwitch, 254)};
    }
    // The switch on and the bake, until the switch may be turned off.
    Steps bake(const Step& each = Step::call([] {})) const {
        return {Step::tap(ovenSwitch()), Step::call([this] { switchedOn_ = d_.frameCount(); }), each,
                at(&View::ovenSwitch, 250), each};
    }
    // The bake, the switch off, the door open again and the food armed to come out.
    Steps bakeAndOpen(const Step& each = Step::call([] {})) const {
        return bake(each) + Steps{Step::tap(ovenSwitch()), at(&View::door, 253), Step::tap(door()), each,
                                  foodAt(253)};
    }
    // The food carried out onto the table until its step takes it; the end follows.
    Step foodOut() const { return foodTo(124, 273); }
    // The food carried toward a design point of the screen until its step takes it (opacity 255).
    Step foodTo(float x, float y) const {
        return Step::drag(food(), world(x, y), [this] {
            if (foodSprite()->opacity() != 255) return false;
            placed_ = d_.frameCount();  // the drag ends at the first frame this holds
            return true;
        });
    }

private:
    Target node(Part part) const {
        return Target(std::function<eng::Node*()>([this, part] { return static_cast<eng::Node*>((view()->*part)()); }));
    }

    const Driver& d_;
    std::function<View*()> view_;
    Part food_;
    mutable uint64_t placed_ = 0;
    mutable uint64_t switchedOn_ = 0;
};

// The first second: taps on the door, the food and the switch do nothing; at 1 s the door is armed
// with the arrow on it, and a tap opens it with its sound.
template <class View>
void expectNothingBeforeTheDoor(KitchenDriving& t, const OvenSteps<View>& o, const std::string& doorSound,
                                const std::string& pickSound) {
    View* v = o.view();
    t.d.seconds(0.5);
    for (eng::Sprite* s : {v->door(), o.foodSprite(), v->ovenSwitch()}) t.d.tap(Driver::tapPoint(s));
    EXPECT_FALSE(t.played(doorSound));
    EXPECT_FALSE(t.played(pickSound));
    EXPECT_FALSE(t.played("oven on off.mp3"));
    EXPECT_FALSE(v->isDragging());
    EXPECT_EQ(t.caption(), "");
    ASSERT_TRUE(t.d.until([&] { return v->door()->opacity() == 254; }, 60));
    EXPECT_NEAR(double(t.d.frameCount()), 60, 2);
    EXPECT_TRUE(t.arrowAtDesign(542, 535));
    t.d.tap(Driver::tapPoint(v->door()));
    EXPECT_TRUE(t.played(doorSound));
}

// After bake(): the switch answered 9.7 s after it was turned on, the dial stays on its last
// frame, the glow is lit and the arrow is on the switch.
template <class View>
void expectBaked(const KitchenDriving& t, const OvenSteps<View>& o) {
    EXPECT_NEAR(double(t.d.frameCount() - o.switchedOn()), 9.7 * 60, 2);
    EXPECT_NE(t.d.findVisible("timer_frame12.png"), nullptr) << "the dial stays on its last frame";
    EXPECT_EQ(t.d.find("PizzaView3_Oven_red.png")->opacity(), 255);
    EXPECT_TRUE(t.arrowAtDesign(833, 462));
}

// The switch-off tap: every effect stopped but the switch's own click, the oven unlit, the door
// armed and the arrow back on it.
template <class View>
void expectSwitchedOff(KitchenDriving& t, const OvenSteps<View>& o) {
    t.d.tap(Driver::tapPoint(o.view()->ovenSwitch()));
    std::vector<std::string> playing;
    for (unsigned id : t.d.audio().playingIds()) playing.push_back(t.d.audio().fileOf(id));
    EXPECT_EQ(playing, std::vector<std::string>{"oven on off.mp3"});
    EXPECT_EQ(t.d.find("PizzaView3_Oven_red.png"), nullptr) << "the glow gone";
    EXPECT_EQ(o.view()->door()->opacity(), 253);
    EXPECT_TRUE(t.arrowAtDesign(542, 535));
}

}  // namespace kitchen_testing
