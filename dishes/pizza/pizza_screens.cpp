/*
 * Holds what the pizza screens have in common: the opening of their frame, the burst and the
 * hiding of the settings overlay, plus one plain function per screen that makes its scene. Through
 * these a screen can move on to another without including its header.
 */
#include "dishes/pizza/pizza_screens.h"

#include "dishes/pizza/pizza_view.h"
#include "dishes/pizza/pizza_view1.h"
#include "dishes/pizza/pizza_view2.h"
#include "dishes/pizza/pizza_view3.h"
#include "frame/kit/kit_particles.h"
#include "frame/kit/custom_actions.h"
#include "frame/kit/setting_panel.h"

namespace pizza {

void PizzaLayer::HideOnShare() { setSettingVisible(false); }
void PizzaLayer::ShowOnShare() { setSettingVisible(true); }

void begin(kitchen::KitchenFrame& f, eng::Layer* screen, const char* name, float startLock, bool namePanel) {
    kitchen::KitchenFrame::Start s;
    s.name = name;
    s.startLock = startLock;
    s.namePanel = namePanel;
    s.background = "Pizza_bg.png";
    f.begin(screen, s);
    f.useShape(kitchen::KitchenFrame::Shape::ListenerLocked);
}

void burst(eng::Node* screen, eng::Vec2 at) { AddParticle(screen, "ToolApplyParticle.plist", at, false, true, 10); }

}  // namespace pizza

eng::Scene* makePizzaViewScene() { return PizzaView::createScene(); }
eng::Scene* makePizzaView1Scene() { return PizzaView1::createScene(); }
eng::Scene* makePizzaView2Scene() { return PizzaView2::createScene(); }
eng::Scene* makePizzaView3Scene() { return PizzaView3::createScene(); }
