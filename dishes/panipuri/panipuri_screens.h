// The scenes of the pani puri screens after the first, as the earlier screens open them.
#pragma once

#include "engine/node.h"

// The dough screen, the first of the dish.
eng::Scene* makePaniPuriStart1Scene();
// The frying screen that follows the dough screen.
eng::Scene* makePaniPuriStart2Scene();
// The filling screen that follows the frying screen.
eng::Scene* makePanipuriView1Scene();
// The serving screen, the last of the dish.
eng::Scene* makePanipuriView2Scene();
