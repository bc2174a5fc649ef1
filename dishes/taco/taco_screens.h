// What the three taco screens share: the frame's start on the pizza background, the meter's form,
// the small one-page panel of the last two screens, and the scenes as the road (and random play)
// opens them.
#pragma once

#include "engine/node.h"
#include "frame/kit/kitchen_screen.h"

namespace taco {

// The kitchen start with the screen's name on "Pizza_bg.png" (a busy lock from the start when given).
void begin(kitchen::KitchenFrame& f, eng::Layer* screen, const char* name, float startLock = 0);
// The meter of the three screens: a 1 s busy lock as it comes in, bar and marker at z 0, touch off
// and "Fail" at the top, a marker at 459 rated low.
kitchen::TimingMeter::Config meter();
// A panel of `tools` tools named by a format (%d from 1) on one page without paging buttons: slots
// from 572 down, 100 apart, the back plates sliding in from 850 to the right.
kitchen::ToolPanel::Config onePage(const char* format, int tools);

}  // namespace taco

eng::Scene* makeTacoViewScene();
eng::Scene* makeTacoView1Scene();
eng::Scene* makeTacoView2Scene();
