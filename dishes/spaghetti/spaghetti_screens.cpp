#include "dishes/spaghetti/spaghetti_screens.h"

#include "dishes/spaghetti/spaghetti_view.h"
#include "dishes/spaghetti/spaghetti_view1.h"

namespace spaghetti {

const eng::Vec2 kBowlPoints[6] = {{610, 549}, {631, 560}, {616, 568}, {632, 591}, {653, 610}, {643, 581}};
const eng::Vec2 kCorianderPoints[9] = {{648, 616}, {635, 599}, {628, 586}, {622, 572}, {616, 559},
                                       {618, 549}, {650, 576}, {650, 583}, {656, 595}};

void beginFrame(kitchen::KitchenFrame& f, eng::Layer* screen, const char* name) {
    kitchen::KitchenFrame::Start start;
    start.name = name;
    f.begin(screen, start);
    f.meter.build(screen, &f.gate, kitchen::TimingMeter::Config::lockedStart(0));
    f.hints = {{1, 451, 330, 0}};  // the stove knob
    f.useShape(kitchen::KitchenFrame::Shape::StepCode);
}

}  // namespace spaghetti

eng::Scene* makeSpaghettiViewScene() { return SpaghettiView::createScene(); }
eng::Scene* makeSpaghettiView1Scene() { return SpaghettiView1::createScene(); }
