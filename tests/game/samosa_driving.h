// Driving a samosa kitchen screen in tests: starting it in normal or guided play; the rest is the
// dish-neutral driving of tests/game/kitchen_driving.h. Pictures are the engine's 80 x 80
// placeholders.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/testing/driver.h"
#include "frame/globals.h"
#include "frame/kit/hint_animation.h"
#include "frame/kit/kitchen_screen.h"
#include "tests/game/kitchen_driving.h"
#include "tests/game/records.h"

namespace samosa_testing {

using eng::Vec2;
using eng::testing::Driver;
using kitchen_testing::Words;

inline const char* const kGuided = "SamosaFistTime";
using kitchen_testing::kFail;
using kitchen_testing::kGreat;
using kitchen_testing::kOkay;
using kitchen_testing::kPerfect;
inline const Words kLow{"Bad", "Poor"};  // below 459 and from 565 to 651

class SamosaDriving : public kitchen_testing::KitchenDriving {
protected:
    // The samosa tests run on the engine's 80 x 80 placeholders.
    SamosaDriving() : KitchenDriving(eng::testing::DriverOptions{}) {}

    // Starts a screen class (with its static createScene and frame()) in normal or guided play.
    template <class View>
    View* start(bool guided, const std::string& className) {
        return KitchenDriving::start<View>(0, className, [&] { d.store().setBoolForKey(kGuided, guided); });
    }

    // The moment a meter step may be stopped: at a marker height in normal play, when the guided
    // meter has stopped itself (and touch is back) in guided play.
    void stopPoint(bool guided, float y) {
        if (guided) {
            ASSERT_TRUE(d.until([&] { return !f().meter.ticking() && f().gate.touchEnabled(); }, 600));
        } else {
            waitMarker(y);
        }
    }
};

}  // namespace samosa_testing
