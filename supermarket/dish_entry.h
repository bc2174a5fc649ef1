// The first kitchen screen of every dish, where a complete shopping list leads.
#pragma once

#include "engine/node.h"

using SceneFactory = eng::Scene* (*)();

struct DishEntry {
    const char* screen;         // class name of the first kitchen screen
    SceneFactory createScene;   // a new scene holding a new instance of it
};

// The row of a dish, or null for an index outside 0..12.
const DishEntry* firstKitchenScreen(int dish);
// A new scene of the dish's first kitchen screen, or null for an index outside 0..12.
eng::Scene* createFirstKitchenScene(int dish);
