/*
 * Gives the ice-cream screens one common setup for frame and panel, small helpers for props,
 * sounds and actions, and plain functions that build each screen's scene.
 */
#include "dishes/icecream/icecream_screens.h"

#include <string>
#include <vector>

#include "dishes/icecream/ice_cream_view.h"
#include "dishes/icecream/ice_cream_view1.h"
#include "dishes/icecream/ice_cream_view2.h"
#include "engine/action.h"
#include "engine/audio.h"
#include "frame/kit/kit_effects.h"

namespace icecream {

void IceCreamLayer::ViewCompletAfterHint() {
    // Whatever runs on either button ends here, so a pulse meant to last must start after this
    // call, as the last screen does once the fruits are down.
    f_.panel.nextButton()->stopAllActions();
    f_.panel.prevButton()->stopAllActions();
    KitchenLayer::ViewCompletAfterHint();
}

void begin(kitchen::KitchenFrame& f, eng::Layer* screen, const char* name, float startLock, bool iris) {
    kitchen::KitchenFrame::Start start;
    start.name = name;
    start.startLock = startLock;
    start.iris = iris;
    f.begin(screen, start);
    f.useShape(kitchen::KitchenFrame::Shape::FirstDish);
    f.pageStyle.jellyButton = true;
    f.reHintStyle.adoptStep = false;
}

kitchen::ToolPanel::Config panel(const char* format, int tools) {
    kitchen::ToolPanel::Config c;
    // File numbers start at 1 but list positions at 0: with five tools, picture 1 sits at index 0
    // and picture 5 at index 4.
    for (int k = 1; k <= tools; ++k) c.pictures.push_back(getFormatedString(format, k));
    c.panelSound = false;
    c.plateSlide = 500;
    return c;
}

eng::Sprite* hidden(eng::Sprite* s) {
    s->setVisible(false);
    return s;
}

void play(const char* file) { eng::Audio::getInstance()->playEffect(file); }

eng::Action* forever(const char* format, int last, float delay) {
    return eng::RepeatForever::create(eng::Animate::create(kitchen::frameRange(format, 1, last, delay)));
}

eng::Action* moveAway(eng::Vec2 by) { return eng::MoveBy::create(0.5, by); }

}  // namespace icecream

// Callers need only the shared header, not the screen classes.
eng::Scene* makeIceCreamViewScene() { return IceCreamView::createScene(); }
eng::Scene* makeIceCreamView1Scene() { return IceCreamView1::createScene(); }
eng::Scene* makeIceCreamView2Scene() { return IceCreamView2::createScene(); }
