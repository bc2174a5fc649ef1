// The first kitchen screen of every dish, where a complete shopping list leads. Dishes whose
// screens are not built yet open a stand-in that names the screen it stands for.
#pragma once

#include <string>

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

// Stands in for a kitchen screen that is not built yet; its class name is "<screen> (stand-in)".
class DishStandIn : public eng::Layer {
public:
    const char* className() const override { return className_.c_str(); }
    static eng::Scene* createScene(const std::string& screen);
    static DishStandIn* create(const std::string& screen);
    bool initWith(const std::string& screen);
    const std::string& screen() const { return screen_; }

private:
    std::string screen_;
    std::string className_;
};
