/*
 * Supplies the taco screens with their common frame start and with meter and panel settings,
 * returned by value so that a screen can adjust its copy before building from it.
 */
#include "dishes/taco/taco_screens.h"

#include "dishes/taco/taco_view.h"
#include "dishes/taco/taco_view1.h"
#include "dishes/taco/taco_view2.h"
#include "frame/kit/kit_effects.h"

namespace taco {

void begin(kitchen::KitchenFrame& f, eng::Layer* screen, const char* name, float startLock) {
    kitchen::KitchenFrame::Start start;
    start.name = name;
    start.startLock = startLock;
    start.background = "Pizza_bg.png";
    f.begin(screen, start);
    f.useShape(kitchen::KitchenFrame::Shape::FirstDish);
}

kitchen::TimingMeter::Config meter() { return kitchen::TimingMeter::Config::lockedStart(0); }

kitchen::ToolPanel::Config onePage(const char* format, int tools) {
    kitchen::ToolPanel::Config c;
    // File numbers start at 1 but list positions at 0: with three tools, picture 1 lands at index
    // 0 and picture 3 at index 2.
    for (int k = 1; k <= tools; ++k) c.pictures.push_back(getFormatedString(format, k));
    c.slotY = 572;
    c.rowStep = 100;
    c.pagingButtons = false;
    c.plateSlide = 850;
    return c;
}

}  // namespace taco

// Lets one screen open another without including its class, as TacoView's stir does.
eng::Scene* makeTacoViewScene() { return TacoView::createScene(); }
eng::Scene* makeTacoView1Scene() { return TacoView1::createScene(); }
eng::Scene* makeTacoView2Scene() { return TacoView2::createScene(); }
