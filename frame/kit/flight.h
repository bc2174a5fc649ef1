// A piece thrown out of a bowl: it waits, then turns and moves together, then lands.
#pragma once

#include <functional>

#include "engine/action.h"

namespace kitchen {

// After wait seconds the target turns by turn degrees and moves by by, both over time seconds;
// then landed runs. One action that steps, frame for frame and to the bit, as the engine's
// sequence of a delay, a spawn of a rotate-by and a move-by, and a call does (a screen throwing a
// hundred pieces at once steps a hundred actions instead of six hundred).
eng::ActionInterval* flight(double wait, double time, float turn, eng::Vec2 by, std::function<void()> landed);

}  // namespace kitchen
