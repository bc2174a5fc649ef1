// The gameplay kit: everything the screens call for feedback, slide-ins, captions, particles,
// the game's own actions, the round fade and the hint layer.
#pragma once

#include "frame/kit/captions.h"
#include "frame/kit/custom_actions.h"
#include "frame/kit/hint_animation.h"
#include "frame/kit/kit_effects.h"
#include "frame/kit/kit_extras.h"
#include "frame/kit/kit_particles.h"
#include "frame/kit/kit_slide.h"
#include "frame/kit/round_fade.h"
