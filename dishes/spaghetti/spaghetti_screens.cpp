#include "dishes/spaghetti/spaghetti_screens.h"

#include "dishes/spaghetti/spaghetti_view.h"
#include "dishes/spaghetti/spaghetti_view1.h"
#include "engine/action.h"
#include "frame/kit/kit_slide.h"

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
    f.pageStyle.backDelays = {0.0f, 0.4f};
}

Stove addStove(eng::Layer* screen) {
    using kitchen::prop;
    using kitchen::S;
    Stove s;
    s.stove = prop(screen, "BurgerView2StoveImg.png", S(486, 359));
    CommonPanelExit(s.stove, 1);
    s.knob = prop(s.stove, "BurgerView2StoveImgBtn.png", S(164, 87));
    s.flame = prop(s.stove, "BurgerView2FlameFrame1.png", S(172, 195));
    s.flame->setScale(0);
    s.flame->runAction(
        eng::RepeatForever::create(eng::Animate::create(kitchen::frameRange("BurgerView2FlameFrame%d.png", 1, 5, 0.5f))));
    s.steam = kitchen::stoppedParticle(screen, "FryPanSteamParticleNEW.plist", S(475, 479), 2);
    s.steam->setScale(0.5f);
    return s;
}

}  // namespace spaghetti

eng::Scene* makeSpaghettiViewScene() { return SpaghettiView::createScene(); }
eng::Scene* makeSpaghettiView1Scene() { return SpaghettiView1::createScene(); }
