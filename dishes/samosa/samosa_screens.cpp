/*
 * The building blocks the samosa screens share; they work on the caller's frame and keep no state
 * here. A screen calls begin first, builds its meter from the guidedMeter settings, then brings a
 * tool in with meterToolIn and calls rate when that tool is tapped. The scene makers at the end
 * let one screen open another without including its class.
 */
#include "dishes/samosa/samosa_screens.h"

#include "dishes/samosa/samosa_view1.h"
#include "dishes/samosa/samosa_view2.h"
#include "dishes/samosa/samosa_view3.h"
#include "engine/store.h"
#include "frame/kit/timing_meter.h"

namespace samosa {

void begin(kitchen::KitchenFrame& f, eng::Layer* screen, const char* name) {
    kitchen::KitchenFrame::Start start;
    start.name = name;
    start.guidedKey = kGuidedKey;
    f.begin(screen, start);
    f.useShape(kitchen::KitchenFrame::Shape::FirstDish);
}

kitchen::TimingMeter::Config guidedMeter() {
    kitchen::TimingMeter::Config meter;
    meter.guided = [] { return eng::Store::getInstance()->getBoolForKey(kGuidedKey); };
    return meter;
}

void rate(kitchen::KitchenLayer* screen) {
    if (!screen->frame().meter.guided()) kitchen::showRating(screen, screen->StopProgressBar());
}

kitchen::KitchenFrame::Done propIn(int tool) {
    kitchen::KitchenFrame::Done d;
    d.tool = tool;
    d.burstAt = kTableMiddle;
    d.starDelay = kitchen::kStarDelay;
    return d;
}

void meterToolIn(kitchen::KitchenFrame& f, kitchen::KitchenLayer* screen, float x, float y, int state) {
    // Starts 500 above the goal, so the move by -500 below ends exactly on (x, y) after scaling.
    f.carrier->setPosition(above(x, y, 500));
    screen->ComeProgessBar(0);
    f.meter.stopBy(f.carrier);
    f.hideHint();
    f.toolInUse = true;
    f.caption(kTapRightTime, true, false);
    f.carrier->runAction(kitchen::enterBy(eng::Vec2(0, -500)));
    f.stepState = state;
}

eng::Vec2 above(float x, float y, float lift) { return eng::Vec2(x * kitchen::sx(), y * kitchen::sy() + lift); }

}  // namespace samosa

eng::Scene* makeSamosaView1Scene() { return SamosaView1::createScene(); }
eng::Scene* makeSamosaView2Scene() { return SamosaView2::createScene(); }
eng::Scene* makeSamosaView3Scene() { return SamosaView3::createScene(); }
