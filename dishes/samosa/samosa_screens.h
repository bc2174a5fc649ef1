// The scenes of the samosa screens after the first, as the earlier screens open them.
#pragma once

#include "engine/node.h"

// The dough screen that follows the filling screen.
eng::Scene* makeSamosaView1Scene();
