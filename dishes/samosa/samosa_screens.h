// What the four samosa screens share: their start and the guided first play's meter, and the
// scenes of the screens after the first, as the earlier screens open them.
#pragma once

#include "engine/node.h"
#include "engine/widgets.h"
#include "frame/kit/kitchen_layer.h"
#include "frame/kit/kitchen_screen.h"

namespace samosa {

// The stored flag of the guided first play: while it is set the settings overlay stays at scale 0
// and the meter stops itself.
inline const char* const kGuidedKey = "SamosaFistTime";

// The caption over a meter that a tap stops.
inline const char* const kTapRightTime = "Tap At The Right Time";
// The middle of the table (a design point), where a prop brought in bursts.
inline const eng::Vec2 kTableMiddle(486, 416);

// The start of a samosa screen (the first dish's shape).
void begin(kitchen::KitchenFrame& f, eng::Layer* screen, const char* name);
// The meter of the guided first play.
kitchen::TimingMeter::Config guidedMeter();
// The stopped meter's rating word on the screen; the guided first play shows none and leaves the
// marker running.
void rate(kitchen::KitchenLayer* screen);
// The step end of a prop brought onto the table: its burst at the table's middle, the star late.
kitchen::KitchenFrame::Done propIn(int tool);
// The carried tool comes down onto the table at design point (x, y) with the meter rising, a tap on
// it stopping the meter; the step waits for that tap in `state`.
void meterToolIn(kitchen::KitchenFrame& f, kitchen::KitchenLayer* screen, float x, float y, int state);
// A point `lift` design units above a scaled one (the lift is not scaled): where a prop waits to
// come down onto the table.
eng::Vec2 above(float x, float y, float lift);

}  // namespace samosa

// The dough screen that follows the filling screen.
eng::Scene* makeSamosaView1Scene();
// The rolling, cutting and stuffing screen that follows the dough screen.
eng::Scene* makeSamosaView2Scene();
// The frying and serving screen, the last of the dish.
eng::Scene* makeSamosaView3Scene();
