// The scenes of the samosa screens after the first, as the earlier screens open them.
#pragma once

#include "engine/node.h"

// The dough screen that follows the filling screen.
eng::Scene* makeSamosaView1Scene();
// The rolling, cutting and stuffing screen that follows the dough screen.
eng::Scene* makeSamosaView2Scene();
// The frying and serving screen, the last of the dish.
eng::Scene* makeSamosaView3Scene();
