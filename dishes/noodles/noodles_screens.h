// What the two noodles screens share: the start of their frame and the meter's caption.
#pragma once

#include "frame/kit/kitchen_screen.h"

namespace noodles {

// The staying caption while a meter rises.
inline const char* const kTapRightTime = "Tap on the right time";

// The start of both screens' frame: the kitchen start (a 3 s busy lock, the hint layer at z 50, the
// settings overlay at z 100; the second screen opens through the iris) and the kept-tag shape.
inline void begin(kitchen::KitchenFrame& f, eng::Layer* screen, const char* name, bool iris = false) {
    kitchen::KitchenFrame::Start start;
    start.name = name;
    start.iris = iris;
    start.hintZ = 50;
    start.settingZ = 100;
    start.startLock = 3;
    f.begin(screen, start);
    f.useShape(kitchen::KitchenFrame::Shape::KeptTag);
}

// The end of both screens' start: the voice after 1 s.
template <class Screen>
void finish(kitchen::KitchenFrame& f, Screen* screen) {
    kitchen::KitchenFrame::Finish finish;
    finish.vocalAfter = 1;
    f.finish(finish, screen);
}

}  // namespace noodles
