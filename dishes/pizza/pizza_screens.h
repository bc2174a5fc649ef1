// What the four pizza screens share: their base (the settings overlay hidden and shown as a whole),
// the start of their frame, the eased entries of their props, and the scenes as the dish's screens
// (and the tests' starting points) open them.
#pragma once

#include "engine/action.h"
#include "engine/node.h"
#include "frame/kit/kitchen_layer.h"

namespace pizza {

constexpr int kDish = 11;
// A step's end: the next item this long after the star's start.
constexpr float kNextItemAfter = 3.0f;

class PizzaLayer : public kitchen::KitchenLayer {
public:
    // The whole settings overlay made invisible and visible again (nothing on the screens calls them).
    void HideOnShare();
    void ShowOnShare();
};

// The start of a pizza screen: analytics, hint layer and settings (both z 20000), "Pizza_bg.png"
// with a busy lock of `startLock` s (0: none), and the name panel where the screen has one.
void begin(kitchen::KitchenFrame& f, eng::Layer* screen, const char* name, float startLock, bool namePanel = true);

// The tool-apply burst at a point of the screen (z 10, with its sound).
void burst(eng::Node* screen, eng::Vec2 at);

}  // namespace pizza

eng::Scene* makePizzaViewScene();
eng::Scene* makePizzaView1Scene();
eng::Scene* makePizzaView2Scene();
eng::Scene* makePizzaView3Scene();
