// Driving the trifle's kitchen screen in tests: its play as a step table, a tool at a time, aiming
// at nodes by picture name (the rest is tests/game/kitchen_driving.h).
#pragma once

#include <string>
#include <vector>

#include "dishes/trifle/triffle_view.h"
#include "tests/game/kitchen_driving.h"

namespace trifle_testing {

using kitchen_testing::KitchenDriving;
using kitchen_testing::markerAtTick;
using kitchen_testing::Step;
using kitchen_testing::Steps;
using kitchen_testing::Target;
using kitchen_testing::Vec2;

constexpr int kTrifle = 5;
inline const float kPerfectStop = markerAtTick(kitchen_testing::kPerfectTick);
inline const Vec2 kSpoonRest(313, 412);
inline const Vec2 kSpoonTarget(582, 474);
inline const char* const kKnob = "BurgerView2StoveImgBtn.png";

inline Triffle_View* trifle(const KitchenDriving& t) { return static_cast<Triffle_View*>(t.d.findClass("Triffle_View")); }
inline Triffle_View* startTrifle(KitchenDriving& t) { return t.start<Triffle_View>(kTrifle, "Triffle_View"); }

// The armed step is set (the object that rates or acts has come to rest).
inline Step armed(const KitchenDriving& t, int a) {
    return Step::until([&t, a] { return trifle(t) && trifle(t)->armedStep() == a; }, "armed step " + std::to_string(a));
}
// A meter step: waits for the armed step, then taps the carried item at the marker height.
inline Steps meterTap(const KitchenDriving& t, int a, const char* carried, float marker = kPerfectStop) {
    return {armed(t, a), Step::meter(Target(carried), marker)};
}
// A touch the armed step waits for on a scene node.
inline Steps touch(const KitchenDriving& t, int a, const char* picture) { return {armed(t, a), Step::tap(picture)}; }

// What the player does after taking a tool, touch by touch: when the armed step holds, a tap on
// the node showing the picture (at the marker height on a meter), or the spoon's drag over the
// trifle bowl.
struct Touch {
    enum Kind { Tap, Meter, Drag };
    int armed;
    const char* picture;
    Kind kind;
};
inline std::vector<Touch> touchesOf(int k) {
    const char* const spatula = "triffle_pan_spatula.png";
    switch (k) {
        case 1: return {{1, "triffle_brownie_move_bowl.png", Touch::Meter}};
        case 3: return {{2, "triffle_spoon.png", Touch::Drag}, {3, "triffle_spoon.png", Touch::Meter}};
        case 5:
        case 11:
        case 16: return {{4, kKnob, Touch::Tap}};
        case 6:
        case 17: return {{5, "triffle_jug_anim_1.png", Touch::Meter}};
        case 7: return {{6, "triffle_chocolate_bowl.png", Touch::Meter}};
        case 8:
        case 13: return {{7, spatula, Touch::Meter}};
        case 9:
        case 14:
        case 19: return {{8, kKnob, Touch::Tap}, {9, "mac_pan_front.png", Touch::Tap}};
        case 12: return {{10, "triffle_cream_bowl_move.png", Touch::Meter}};
        case 18: return {{11, "triffle_w_chocolate_move.png", Touch::Meter}, {7, spatula, Touch::Tap}};
        case 21: return {{11, "triffle_w_chocolate_move.png", Touch::Meter}};
        case 22: return {{12, "triffle_walnut_move.png", Touch::Meter}};
        case 23: return {{13, "triffle_cream_bowl_move.png", Touch::Meter}, {14, "mixer_ani1.png", Touch::Tap}};
        case 25: return {{15, "triffle_move_liquid_choco.png", Touch::Meter}};
        case 26: return {{16, "triffle_mix_move_bowl.png", Touch::Meter}};
        case 27: return {{17, "triffle_cream_bowl_move.png", Touch::Meter}};
        case 28: return {{18, "triffle_last_brownie_move.png", Touch::Meter}};
        default: return {};  // the slide-ins: bowls, stove
    }
}

// Tool k's play, from its take to the touch that ends its part; meters are stopped at `marker`.
inline Steps toolSteps(KitchenDriving& t, int k, float marker = kPerfectStop) {
    using kitchen_testing::operator+;
    Steps steps = t.takeNext(k);
    for (const Touch& touch : touchesOf(k)) {
        switch (touch.kind) {
            case Touch::Tap: steps = steps + Steps{armed(t, touch.armed), Step::tap(touch.picture)}; break;
            case Touch::Meter: steps = steps + meterTap(t, touch.armed, touch.picture, marker); break;
            case Touch::Drag:
                steps = steps + Steps{armed(t, touch.armed),
                                      Step::drag(touch.picture, t.world(kSpoonTarget),
                                                 [&t, a = touch.armed] { return trifle(t)->armedStep() != a; },
                                                 Step::Gate::None)};
                break;
        }
    }
    return steps;
}
// Tools from..to (inclusive), one after the other.
inline Steps toolsSteps(KitchenDriving& t, int from, int to, float marker = kPerfectStop) {
    using kitchen_testing::operator+;
    Steps all;
    for (int k = from; k <= to; ++k) all = all + toolSteps(t, k, marker);
    return all;
}

}  // namespace trifle_testing
