// Factories of the screens that other screens open by role.
#pragma once

#include "engine/node.h"

// The first scene of a launch.
eng::Scene* makeSplashScene();

// The level book, where the score board and the exit overlay lead back to.
eng::Scene* makeLevelScreenScene();
