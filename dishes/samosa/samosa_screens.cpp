#include "dishes/samosa/samosa_screens.h"

#include "dishes/samosa/samosa_view1.h"
#include "dishes/samosa/samosa_view2.h"
#include "dishes/samosa/samosa_view3.h"
#include "engine/store.h"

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

}  // namespace samosa

eng::Scene* makeSamosaView1Scene() { return SamosaView1::createScene(); }
eng::Scene* makeSamosaView2Scene() { return SamosaView2::createScene(); }
eng::Scene* makeSamosaView3Scene() { return SamosaView3::createScene(); }
