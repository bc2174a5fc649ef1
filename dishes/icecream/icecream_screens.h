// What the three ice-cream screens share: the frame's start and the panel's shape, and the scenes
// as the dish (and random play) opens them.
#pragma once

#include "engine/node.h"
#include "engine/widgets.h"
#include "frame/kit/kitchen_screen.h"

namespace icecream {

// The kitchen start of an ice-cream screen (a busy lock of `startLock` s from the start, the iris
// where the screen opens with it) and its paging: the pressed button bounces, "common pick.mp3".
void begin(kitchen::KitchenFrame& f, eng::Layer* screen, const char* name, float startLock, bool iris);
// The panel of `tools` pictures (a format with %d from 1): it comes in with the kit's entry, not
// the panel's own sound, and the plates slide in by 500.
kitchen::ToolPanel::Config panel(const char* format, int tools);
// A prop that waits hidden (returned for chaining).
eng::Sprite* hidden(eng::Sprite* s);

}  // namespace icecream

// The batter screen, the dish's first.
eng::Scene* makeIceCreamViewScene();
// The heating and mixing screen that follows it.
eng::Scene* makeIceCreamView1Scene();
// The freezing, scooping and topping screen, the last of the dish.
eng::Scene* makeIceCreamView2Scene();
