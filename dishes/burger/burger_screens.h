// What the burger screens share: the older screen shape's styles and panel, and the scenes of the
// screens after the first, as the earlier screens (and the tests' starting points) open them.
#pragma once

#include "engine/node.h"
#include "frame/kit/kitchen_screen.h"

namespace burger {

// The start of a burger screen: analytics, hint layer (z 20), settings (z 100), background with its
// 3 s lock, name panel, the iris where the screen opens with it; the kept-tag styles with the given
// click on a take and "other button.mp3" on a page turn.
void begin(kitchen::KitchenFrame& f, eng::Layer* screen, const char* name, bool iris,
           kitchen::Click take = kitchen::Click::Pick);
// The panel of `tools` tools named by a format (%d from 1), with kept tags.
kitchen::ToolPanel::Config panel(const char* format, int tools);
// The finish: the first hint at 2.5 s, the keys after 1 s, Start_Vocal once after 1 s.
kitchen::KitchenFrame::Finish finish();

}  // namespace burger

eng::Scene* makeBurgerView1Scene();
eng::Scene* makeBurgerView2Scene();
eng::Scene* makeBurgerView3Scene();
