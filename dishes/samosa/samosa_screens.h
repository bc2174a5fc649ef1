// What the four samosa screens share: their start and the guided first play's meter, and the
// scenes of the screens after the first, as the earlier screens open them.
#pragma once

#include "engine/node.h"
#include "engine/widgets.h"
#include "frame/kit/kitchen_screen.h"

namespace samosa {

// The stored flag of the guided first play: while it is set the settings overlay stays at scale 0
// and the meter stops itself.
inline const char* const kGuidedKey = "SamosaFistTime";

// The start of a samosa screen (the first dish's shape).
void begin(kitchen::KitchenFrame& f, eng::Layer* screen, const char* name);
// The meter of the guided first play.
kitchen::TimingMeter::Config guidedMeter();

}  // namespace samosa

// The dough screen that follows the filling screen.
eng::Scene* makeSamosaView1Scene();
// The rolling, cutting and stuffing screen that follows the dough screen.
eng::Scene* makeSamosaView2Scene();
// The frying and serving screen, the last of the dish.
eng::Scene* makeSamosaView3Scene();
