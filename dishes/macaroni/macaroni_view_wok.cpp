// Stage 1 of the first macaroni screen: the wok comes onto the stove, the knob goes on, milk, onion,
// thyme and garlic go in on the meter, the knob goes off and the wok is carried to its place at the
// left edge, where it waits for the sauce. Sub-steps (the carried item's tag): 1 knob on, 2 pour
// the milk, 3 onion, 4 thyme, 5 garlic, 6 knob off, 7 lift the wok.
#include "dishes/macaroni/macaroni_view.h"

#include "engine/action.h"
#include "engine/audio.h"
#include "frame/kit/hint_animation.h"
#include "frame/kit/kit_effects.h"
#include "frame/kit/kit_particles.h"

using eng::Vec2;
using kitchen::after;
using kitchen::hits;
using kitchen::S;

namespace {

const Vec2 kSetAside(146, 426);
const Vec2 kWokRest(411, 460);

std::vector<Vec2> scaled(std::initializer_list<Vec2> at) {
    std::vector<Vec2> v;
    for (Vec2 p : at) v.push_back(S(p.x, p.y));
    return v;
}

const std::vector<Vec2>& onionInWok() {
    static const std::vector<Vec2> at = scaled({{363, 481}, {395, 495}, {392, 466}, {426, 466}, {439, 491}, {471, 476}});
    return at;
}

const std::vector<Vec2>& garlicInWok() {
    static const std::vector<Vec2> at =
        scaled({{480, 477}, {463, 491}, {463, 462}, {441, 463}, {437, 502}, {441, 480}, {414, 484}, {412, 502},
                {412, 457}, {386, 493}, {388, 480}, {371, 468}});
    return at;
}

// The thyme over the milk: the first eight and the last three fixed, the rest on a staggered lattice
// over the milk (x 370..464, y 460..502).
const std::vector<Vec2>& thymeInWok() {
    static const std::vector<Vec2> at = [] {
        std::vector<Vec2> v = scaled({{438, 502}, {370, 478}, {375, 480}, {374, 471}, {380, 484}, {380, 476},
                                      {382, 486}, {391, 488}});
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 9; ++c) v.push_back(S(374 + 10.0f * c + 5.0f * (r % 2), 463 + 12.0f * r));
        for (Vec2 p : scaled({{439, 473}, {464, 471}, {449, 466}})) v.push_back(p);
        return v;
    }();
    return at;
}

}  // namespace

void Macaroni_view::wokEntry(int k) {
    switch (k) {
        case 0: vesselOnStove(0, wokBack_, wokFront_, kWokStage); break;
        case 1: dropIn("MSV_milk_bottle.png", Vec2(525, 561), [this] { meterArrival(kPourMilk); }); break;
        case 2: dropIn("mac_move_onion_bowl.png", Vec2(562, 578), [this] { meterArrival(kOnion); }); break;
        case 3: dropIn("mac_thyme_bowl.png", Vec2(562, 578), [this] { meterArrival(kThyme); }); break;
        case 4: dropIn("mac_garlic_bowl.png", Vec2(562, 578), [this] { meterArrival(kGarlic); }); break;
        default: break;
    }
}

void Macaroni_view::wokTouch(Vec2 p) {
    eng::Sprite* c = f_.carrier;
    // The wok taken again on its way back to the stove.
    if (f_.items.retake(c, p)) {
        liftWok(p);
        return;
    }
    switch (c->tag()) {
        case kKnobOn:  // no tap sound here
            if (!stove_.knobHit(p)) return;
            stove_.lightUp();
            knobTurned();
            after(stove_.knob(), 1, [this] { nextTool(0); });
            return;
        case kPourMilk:
            if (!hits(this, c, p)) return;
            TapSound();
            c->setTag(kNoStep);
            f_.hideHint();
            c->setRotation(-70);
            milkStream_->resetSystem();
            milkStream_->setRotation(70);
            wokFront_->setLocalZOrder(111);
            eng::Audio::getInstance()->playEffect("milk pour.mp3");
            rate();
            wokMilk_->runAction(eng::Sequence::create(eng::FadeIn::create(2), eng::CallFunc::create([this] {
                wokSteam_->resetSystem();
                f_.carrier->setRotation(0);
                park();
                milkStream_->setVisible(false);
                milkStream_->stopSystem();
                f_.carrier->setTag(kNoStep);
                wokFront_->setLocalZOrder(1);
                stepDone(1, Vec2(411, 477), true);
            })));
            return;
        case kOnion:
            if (hits(this, c, p)) tipBowl(onions_, onionInWok(), 2);
            return;
        case kThyme:
            if (hits(this, c, p)) tipBowl(thyme_, thymeInWok(), 3);
            return;
        case kGarlic:
            if (hits(this, c, p)) tipBowl(garlic_, garlicInWok(), 4);
            return;
        case kWokKnobOff:
            if (!stove_.knobHit(p)) return;
            TapSound();
            stove_.turnOff();
            knobTurned();
            after(stove_.knob(), 1, [this] {
                ShowHint(2);
                f_.carrier->setTag(kLiftWok);
            });
            return;
        case kLiftWok:
            if (f_.items.answers(wokFront_, p)) liftWok(p);
            return;
        default: return;
    }
}

void Macaroni_view::liftWok(Vec2 p) {
    eng::Sprite* c = f_.carrier;
    TapSound();
    f_.hideHint();
    ShowHint(3);
    showWok(false);
    c->setTag(kNoStep);
    f_.objectDrag = true;
    HideOnShare();
    c->setTexture("mac_kadhai_done.png");
    c->setPosition(p);
}

// The onion, thyme or garlic tipped in: the bowl stays where the carried one stood while the pieces
// fly into the milk; the last piece ends the step.
void Macaroni_view::tipBowl(const Pieces& pieces, const std::vector<Vec2>& targets, int tool) {
    TapSound();
    f_.carrier->setTag(kNoStep);
    park();
    rate();
    kitchen::BowlTip tip = bowlTip();
    tip.landed = [this, tool] {
        bowlBack_->setVisible(false);
        bowlFront_->setVisible(false);
        eng::Audio::getInstance()->playEffect("ingredient add in milk.mp3");
        std::function<void()> then;
        if (tool == 4)
            then = [this] {
                // The knob goes off before the next tool: the panel stays locked.
                f_.panel.restorePlate(4);
                ShowHint(1);
                f_.carrier->setTag(kWokKnobOff);
            };
        stepDone(tool, wokFront_->position(), true, false, then);
    };
    kitchen::tipBowl(pieces, targets, tip);
}

void Macaroni_view::showWok(bool shown) {
    for (eng::Node* n : {static_cast<eng::Node*>(wokSteam_), static_cast<eng::Node*>(wokBack_),
                         static_cast<eng::Node*>(wokFront_), static_cast<eng::Node*>(wokMilk_)})
        n->setVisible(shown);
    for (const Pieces* v : {&onions_, &thyme_, &garlic_})
        for (eng::Sprite* s : *v) s->setVisible(shown);
}

// The wok is set down once its picture covers the set-aside place.
void Macaroni_view::wokDrag(Vec2 p) {
    if (!carriedOver(p, kSetAside)) return;
    f_.objectDrag = false;
    ShowOnShare();
    f_.hideHint();
    f_.carrier->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::MoveTo::create(0.5, kSetAside), eng::ScaleBy::create(0.5, 0.75f)),
        eng::CallFunc::create([this] {
            setAsideSteam_->resetSystem();
            f_.carrier->setScale(1);
            park();
            setAsideWok_->setVisible(true);
            AddParticle(this, kSetAside);
        }),
        eng::DelayTime::create(1), eng::CallFunc::create([this] { nextTool(4); })));
}

// Let go short of the place: the wok goes back onto the stove and may be lifted again.
void Macaroni_view::wokRelease() {
    ShowOnShare();
    f_.items.goBack(f_.carrier, kWokRest, kitchen::WayBack::glide(), [this] {
        park();
        showWok(true);
        ShowHint(2);
        f_.carrier->setTag(kLiftWok);
    });
}
