// Factories of the screens that other screens open by role.
#pragma once

#include "engine/node.h"

// The first scene of a launch.
eng::Scene* makeSplashScene();

// The level book, where the score board and the exit overlay lead back to.
eng::Scene* makeLevelScreenScene();

// The title screen, where the level book leads back to.
eng::Scene* makeMainScreenScene();

// The supermarket of the chosen dish, where the level book leads on to.
eng::Scene* makeSupermarketScene();
