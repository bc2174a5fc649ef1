/*
 * Holds what both spaghetti screens run on: the route of a press, the start of the frame, and
 * small helpers for the meter, the sounds and the bowl pieces. A screen calls beginFrame before it
 * builds its sprites, and its steps then use timedTap and rate in pairs: one brings the meter in,
 * the other stops it at the tap.
 */
#include "dishes/spaghetti/spaghetti_screens.h"

#include "dishes/spaghetti/spaghetti_view.h"
#include "dishes/spaghetti/spaghetti_view1.h"
#include "engine/audio.h"
#include "frame/kit/kit_effects.h"

namespace spaghetti {

const eng::Vec2 kBowlPoints[6] = {{610, 549}, {631, 560}, {616, 568}, {632, 591}, {653, 610}, {643, 581}};
const eng::Vec2 kCorianderPoints[9] = {{648, 616}, {635, 599}, {628, 586}, {622, 572}, {616, 559},
                                       {618, 549}, {650, 576}, {650, 583}, {656, 595}};

// The meter is given the address of the frame's own gate, so the two share one busy lock.
void beginFrame(kitchen::KitchenFrame& f, eng::Layer* screen, const char* name) {
    kitchen::KitchenFrame::Start start;
    start.name = name;
    f.begin(screen, start);
    f.meter.build(screen, &f.gate, kitchen::TimingMeter::Config::lockedStart(0));
    f.hints = {{1, 451, 330, 0}};  // the stove knob
    f.useShape(kitchen::KitchenFrame::Shape::StepCode);
}

// The press is claimed even when the gate is busy, and an armed tap does not end the chain: the
// same point still goes to the panel.
bool StepScreen::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    const eng::Vec2 p = f_.touchAt(touch);
    if (f_.gate.busy()) return true;
    f_.tapPaging(p);
    if (isArmed) armedTap(p);
    f_.tapTools(p, [this](int k) { toolTaken(k); });
    return true;
}

void StepScreen::onTouchesMoved(eng::Touch* touch, eng::Event*) { f_.touchAt(touch); }

void StepScreen::onTouchesEnded(eng::Touch* touch, eng::Event*) { f_.touchAt(touch); }

void StepScreen::rate() { kitchen::showRating(this, StopProgressBar()); }

void play(const char* file) { eng::Audio::getInstance()->playEffect(file); }

// Starts the meter but arms nothing: the caller sets the step code itself.
void timedTap(kitchen::KitchenFrame& f, eng::Node* stopper, bool caption) {
    f.meter.comeIn(0);
    f.meter.stopBy(stopper);
    if (caption) f.caption(kTapRightTime, true, false);
}

// Appends in point order, so piece i starts at point i and can be paired with a landing table by
// index.
void hiddenPieces(eng::Node* screen, const char* picture, const eng::Vec2* at, int n, std::vector<eng::Sprite*>& out,
                  int z) {
    for (int i = 0; i < n; ++i) {
        eng::Sprite* s = kitchen::prop(screen, picture, kitchen::S(at[i].x, at[i].y), z);
        s->setVisible(false);
        out.push_back(s);
    }
}

}  // namespace spaghetti

eng::Scene* makeSpaghettiViewScene() { return SpaghettiView::createScene(); }
eng::Scene* makeSpaghettiView1Scene() { return SpaghettiView1::createScene(); }
