// Stage 2 of the first macaroni screen: the cheese-sauce base in the pan. The pan comes in, the
// knob goes on, butter and spoon, a spoonful of flour, the set-aside milk strained into the pan,
// the first mixing, nutmeg and cayenne, pepper and salt shaken while held, the hand mixer taken up
// again for a second mixing, and the knob off, after which everything moves to its stage-3 place.
// Sub-steps (the carried item's tag): 1 knob on, 2 stir the butter, 3 flour bag, 4 flour spoon in
// the pan, 5 set-aside wok, 6 wok over the strainer, 7 first mixing, 8 nutmeg, 9 cayenne, 10 pepper
// held, 11 salt held, 15 pick the hand mixer up again, 12 second mixing, 13 knob off.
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
using namespace kitchen::names;

namespace {

const Vec2 kFlourDrop(496, 585);
const Vec2 kFlourRest(798, 441);
const Vec2 kStrainDrop(576, 653);
const Vec2 kMixerDrop(515, 558);
const Vec2 kSpiceBowl(560, 635);
const Vec2 kShakerRest(547, 647);
const eng::Rect kFlourBagTop(700, 400, 200, 140);

eng::Action* mixForever() {
    return eng::RepeatForever::create(
        eng::Sequence::create(eng::MoveBy::create(1, Vec2(-140, 0)), eng::MoveBy::create(1, Vec2(140, 0))));
}

}  // namespace

void Macaroni_view::sauceEntry(int k) {
    eng::Sprite* c = f_.carrier;
    switch (k) {
        case 5: vesselOnStove(5, panBack_, panFront_, kSauceStage); break;
        case 6:
            kitchen::slideIn({butter_}, Vec2(0, -1000), false, [this] {
                wokSteam_->setVisible(true);
                wokSteam_->setTotalParticles(60);
                stepDone(6, butter_->position(), false, true);
            }, {});
            break;
        case 7:
            kitchen::slideIn({spoon_}, Vec2(0, -1000), false, [this] {
                AddParticle(this, butter_->position());
                after(spoon_, 1, [this] { meterArrival(kStirButter, false, spoon_); });
            }, {});
            break;
        case 8:
            c->setTexture("MSV_move_flour.png");
            c->setPosition(1551, 372);
            c->runAction(eng::Sequence::create(eng::MoveTo::create(0.5, Vec2(751, 372)), eng::CallFunc::create([this] {
                AddParticle(this, f_.carrier->position());
                ShowHint(4);
                f_.carrier->setTag(kFlourSpoon);
                park();
                flourBag_->setVisible(true);
            })));
            break;
        case 9:
            kitchen::slideIn({strainerFront_, strainer_}, Vec2(-800, 0), false, [this] {
                AddParticle(this, strainer_->position());
                ShowHint(6);
                f_.carrier->setTag(kFetchMilk);
                park();
            }, {});
            break;
        case 10:
            c->setScale(-1, 1);
            panFront_->setLocalZOrder(111);
            f_.dropIn("MSV_hand_mixer.png", Vec2(515, 558), false, -1, [this] {
                AddParticle(this, f_.carrier->position());
                after(f_.carrier, 1, [this] { meterArrival(kFirstMix); });
            });
            break;
        case 11:
        case 12:
            bowlBack_->setPosition(kSpiceBowl);
            bowlFront_->setPosition(kSpiceBowl);
            bowlBack_->setVisible(false);
            bowlFront_->setVisible(false);
            dropIn(k == 11 ? "mac_move_nutmeg.png" : "mac_move_cayenne.png", kSpiceBowl,
                   [this, k] { meterArrival(k == 11 ? kNutmeg : kCayenne); });
            break;
        case 13:
        case 14:
            c->setPosition(kShakerRest.x, kShakerRest.y + 1000);
            c->setTexture(k == 13 ? "mac_paper_bottle.png" : "BurgerViewMainSolat.png");
            c->setAnchorPoint(Vec2(1, 0));
            c->runAction(eng::Sequence::create(
                eng::Spawn::create(eng::EaseBackOut(eng::MoveTo::create(0.5, kShakerRest)), eng::RotateTo::create(0.5, -120)),
                eng::CallFunc::create([this, k] { meterArrival(k == 13 ? kPepper : kSalt, true); })));
            break;
        default: break;
    }
}

// What a sub-step's press must land on: the knob, the carried item, the spoon in the pan, or what
// the step tests itself.
enum class Macaroni_view::On { Knob, Carried, Spoon, Own };

bool Macaroni_view::pressOn(On on, Vec2 p) const {
    switch (on) {
        case On::Knob: return stove_.knobHit(p);
        case On::Carried: return f_.items.answers(f_.carrier, p);
        case On::Spoon: return f_.items.answers(spoon_, p);
        case On::Own: return true;
    }
    return false;
}

void Macaroni_view::sauceTouch(Vec2 p) {
    // By sub-step: where its press must land and what it starts.
    struct Tap {
        int step;
        On on;
        void (*run)(Macaroni_view&, Vec2);
    };
    static const Tap kTaps[] = {
        {kKnobOn, On::Knob, [](Macaroni_view& v, Vec2) { v.panKnobOn(); }},
        {kStirButter, On::Spoon, [](Macaroni_view& v, Vec2) { v.stirButter(); }},
        {kFlourSpoon, On::Own, [](Macaroni_view& v, Vec2 at) { v.takeSpoonful(at); }},
        {kPourFlour, On::Carried, [](Macaroni_view& v, Vec2) { v.pourFlour(); }},
        {kFetchMilk, On::Own, [](Macaroni_view& v, Vec2 at) { v.fetchMilk(at); }},
        {kStrainMilk, On::Carried, [](Macaroni_view& v, Vec2) { v.strainMilk(); }},
        {kFirstMix, On::Carried, [](Macaroni_view& v, Vec2) { v.firstMix(); }},
        {kNutmeg, On::Carried, [](Macaroni_view& v, Vec2) { v.addSpice(11, v.nutmegDust_, v.nutmegLayer_, nullptr); }},
        {kCayenne, On::Carried,
         [](Macaroni_view& v, Vec2) { v.addSpice(12, v.cayenneDust_, v.cayenneLayer_, "mac_bowl_cayenne.png"); }},
        {kPepper, On::Carried, [](Macaroni_view& v, Vec2) { v.pressShaker(Held::Pepper); }},
        {kSalt, On::Carried, [](Macaroni_view& v, Vec2) { v.pressShaker(Held::Salt); }},
        {kTakeMixer, On::Own, [](Macaroni_view& v, Vec2 at) { v.takeMixer(at); }},
        {kSecondMix, On::Carried, [](Macaroni_view& v, Vec2) { v.secondMix(); }},
        {kSauceKnobOff, On::Knob, [](Macaroni_view& v, Vec2) { v.panKnobOff(); }},
    };
    for (const Tap& t : kTaps) {
        if (t.step != f_.carrier->tag()) continue;
        if (pressOn(t.on, p)) t.run(*this, p);
        return;
    }
}

void Macaroni_view::panKnobOn() {
    TapSound();
    stove_.lightUp();
    knobTurned();
    after(stove_.knob(), 1, [this] { nextTool(5); });
}

void Macaroni_view::stirButter() {
    wokSteam_->setTotalParticles(200);
    TapSound();
    f_.carrier->setTag(kNoStep);
    rate();
    after(this, 1, [this] { Go_Progressbar(); });
    spoon_->setTexture("BurgerViewMainSpoonMix2.png");
    spoon_->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::MoveBy::create(1, Vec2(-120, 0)), eng::MoveBy::create(1, Vec2(120, 0)))));
    butter_->runAction(eng::Sequence::create(eng::MoveBy::create(4, Vec2(0, -50)), eng::FadeOut::create(1)));
    runAction(eng::Repeat::create(
        eng::Sequence::create(eng::CallFunc::create([] {
                                  eng::Audio::getInstance()->playEffect("mixture add in small bowl.mp3");
                              }),
                              eng::DelayTime::create(0.97)),
        5));
    std::vector<std::string> melt = {"mac_butter_anim_1.png", "mac_butter_anim_2.png", "mac_butter_anim_3.png"};
    for (int i = 0; i < 9; ++i) {
        melt.push_back("mac_butter_anim_4.png");
        melt.push_back("mac_butter_anim_5.png");
    }
    panContents_->runAction(eng::Sequence::create(
        eng::ScaleTo::create(4, 1), eng::Animate::create(eng::Animation::create(melt, 0.3f)),
        eng::CallFunc::create([this] {
            spoon_->stopAllActions();
            spoon_->setPosition(kParked);
            stepDone(7, butter_->position(), false);
        })));
}

// A spoonful from the bag's opening, or the spoon taken again on its way back there.
void Macaroni_view::takeSpoonful(Vec2 p) {
    eng::Sprite* c = f_.carrier;
    if (!(flourBag_->tag() == 0 && kFlourBagTop.containsPoint(p)) && !f_.items.retake(c, p)) return;
    TapSound();
    f_.hideHint();
    f_.objectDrag = true;
    HideOnShare();
    ShowHint(5);
    kitchen::takeFlourSpoon(flourBag_, c, p);
    held_ = Held::FlourSpoon;
}

// Once the meter's start has run (the screen runs nothing).
void Macaroni_view::pourFlour() {
    if (numberOfRunningActions() > 0) return;
    TapSound();
    f_.carrier->setTag(kBusy);
    rate();
    flourBag_->setTag(-1);
    f_.hideHint();
    eng::Audio::getInstance()->playEffect("flour pour.mp3");
    kitchen::tipFlourSpoon(f_.carrier, flourDust_);
    panFront_->setLocalZOrder(111);
    flourLayer_->runAction(eng::Sequence::create(eng::FadeIn::create(2), eng::CallFunc::create([this] {
        flourDust_->stopSystem();
        flourDust_->setVisible(false);
        f_.carrier->setRotation(0);
        park();
        flourBag_->setVisible(false);
        flourBag_->setPosition(kParked);
        panFront_->setLocalZOrder(1);
        stepDone(8, flourLayer_->position(), true);
    })));
}

// The set-aside wok from its place, or taken again on its way back there.
void Macaroni_view::fetchMilk(Vec2 p) {
    eng::Sprite* c = f_.carrier;
    if (!f_.items.retake(c, p) && !f_.items.answers(setAsideWok_, p)) return;
    TapSound();
    f_.hideHint();
    setAsideWok_->setVisible(false);
    setAsideSteam_->setVisible(false);
    f_.objectDrag = true;
    HideOnShare();
    ShowHint(7);
    held_ = Held::Wok;
    c->setScale(0.75f);
    c->setTexture("mac_kadhai_done.png");
    c->setPosition(p);
}

void Macaroni_view::strainMilk() {
    f_.carrier->setTag(kBusy);
    rate();
    TapSound();
    f_.hideHint();
    milkPour_->resetSystem();
    f_.carrier->setScale(1);
    park();
    tiltedWokBack_->setVisible(true);
    eng::Audio::getInstance()->playEffect("ingredient add in milk.mp3");
    tiltedWokFront_->setVisible(true);
    milkDrain_->runAction(eng::ProgressTo::create(2, 0));
    milkDrain_->setVisible(true);
    onionMix_->setVisible(true);
    panContents_->setTexture("mac_pan_flour_anim_1.png");
    panContents_->setPositionY(panContents_->position().y - 7);
    flourLayer_->runAction(eng::FadeOut::create(2));
    onionMix_->runAction(eng::Spawn::create(eng::MoveTo::create(2, Vec2(438, 539)), eng::ScaleTo::create(2, 0.6f, 0.8f)));
    onionMix_->runAction(eng::Sequence::create(
        eng::DelayTime::create(1), eng::RotateBy::create(1, 50), eng::CallFunc::create([this] {
            milkPour_->setVisible(false);
            for (eng::Node* n :
                 {static_cast<eng::Node*>(onionMix_), static_cast<eng::Node*>(flourLayer_),
                  static_cast<eng::Node*>(milkDrain_), static_cast<eng::Node*>(tiltedWokBack_),
                  static_cast<eng::Node*>(tiltedWokFront_), static_cast<eng::Node*>(strainer_),
                  static_cast<eng::Node*>(strainerFront_)})
                n->setPosition(kParked);
            stepDone(9, panContents_->position(), true);
        })));
}

void Macaroni_view::firstMix() {
    f_.carrier->setTag(kBusy);
    TapSound();
    rate();
    f_.hideHint();
    mix("mac_pan_flour_anim_%d.png", {1, 2, 3, 4, 3, 4, 3, 4, 3, 4}, [this] {
        handMixer_->setVisible(true);
        f_.carrier->stopAllActions();
        stopStir();
        f_.carrier->setScale(1);
        park();
        panFront_->setLocalZOrder(1);
        stepDone(10, panContents_->position(), true);
    });
}

// The hand mixer from its rest, or taken again on its way back there.
void Macaroni_view::takeMixer(Vec2 p) {
    eng::Sprite* c = f_.carrier;
    if (!f_.items.answers(handMixer_, p) && !f_.items.retake(c, p)) return;
    f_.hideHint();
    f_.objectDrag = true;
    HideOnShare();
    c->setScale(-1, 1);
    c->setTexture("MSV_hand_mixer.png");
    c->setPosition(p);
    c->setRotation(0);
    held_ = Held::Mixer;
    handMixer_->setVisible(false);
    ShowHint(9);
}

// No star.
void Macaroni_view::secondMix() {
    f_.carrier->setTag(kBusy);
    TapSound();
    rate();
    f_.hideHint();
    for (eng::Sprite* layer : {saltLayer_, pepperLayer_, cayenneLayer_, nutmegLayer_})
        layer->runAction(eng::FadeOut::create(0.5));
    mix("mac_pan_last_anim_%d.png", {1, 2, 3, 4, 3, 4, 3, 4, 3, 4, 5}, [this] {
        f_.carrier->stopAllActions();
        AddParticle(this, panContents_->position());
        Go_Progressbar();
        f_.carrier->setScale(1);
        park();
        panFront_->setLocalZOrder(1);
        stopStir();
        after(panContents_, 1, [this] {
            ShowHint(1);
            f_.carrier->setTag(kSauceKnobOff);
        });
    });
}

// The stove leaves and the pan moves down for the bowl stage.
void Macaroni_view::panKnobOff() {
    TapSound();
    stove_.turnOff("ingredient add in milk.mp3");
    knobTurned();
    toTheBowlStage();
}

// The carried item mixes in the pan with the stir loop while the pan contents play their frames;
// then `then` runs.
void Macaroni_view::mix(const char* format, const std::vector<int>& frames, std::function<void()> then) {
    f_.carrier->runAction(mixForever());
    stirSound_ = eng::Audio::getInstance()->playEffect("ladle stir in bowl.mp3", true);
    std::vector<std::string> names;
    for (int n : frames) names.push_back(getFormatedString(format, n));
    panContents_->runAction(eng::Sequence::create(eng::Animate::create(eng::Animation::create(names, 0.3f)),
                                                  eng::CallFunc::create(std::move(then))));
}

void Macaroni_view::stopStir() {
    eng::Audio::getInstance()->stopEffect(stirSound_);
    stirSound_ = 0;
}

// Nutmeg or cayenne shaken from its bowl: the drain empties the bowl in 2 s while the layer comes
// up in the pan. The carried item leaves its sub-step at once, so that the next spice's bowl, the
// same sprite coming in, does not answer for this one.
void Macaroni_view::addSpice(int tool, eng::ParticleSystem* dust, eng::Sprite* layer, const char* drainPicture) {
    rate();
    TapSound();
    eng::Audio::getInstance()->playEffect("ingredient add in milk.mp3");
    f_.hideHint();
    f_.carrier->setScale(1);
    f_.carrier->setTag(kNoStep);
    park();
    dust->resetSystem();
    bowlBack_->setVisible(true);
    bowlFront_->setVisible(true);
    spiceDrain_->setVisible(true);
    layer->runAction(eng::FadeIn::create(2));
    if (drainPicture) spiceDrain_->setSprite(eng::Sprite::create(drainPicture));
    spiceDrain_->runAction(eng::Sequence::create(eng::ProgressTo::create(2, 0), eng::CallFunc::create([this, tool, dust] {
        spiceDrain_->setPercentage(100);
        spiceDrain_->setVisible(false);
        dust->setVisible(false);
        bowlFront_->setVisible(false);
        bowlBack_->setVisible(false);
        stepDone(tool, nutmegLayer_->position(), true);
    })));
}

// A shaker pressed (the pepper or the salt): the meter rises while it is held, and it swings over
// the pan.
void Macaroni_view::pressShaker(Held shaker) {
    const bool pepper = shaker == Held::Pepper;
    f_.objectDrag = true;
    HideOnShare();
    panFront_->setLocalZOrder(111);
    f_.meter.startTick();
    kitchen::shakeOver(f_.carrier, pepper ? pepperDust_ : saltDust_, f_.background, S(603, 679), S(547, 647));
    (pepper ? pepperLayer_ : saltLayer_)->runAction(eng::Sequence::create(eng::DelayTime::create(0.2), eng::FadeIn::create(1)));
    held_ = shaker;
}

void Macaroni_view::releaseShaker(int tool, eng::ParticleSystem* dust) {
    ShowOnShare();
    dust->stopSystem();
    eng::Sprite* c = f_.carrier;
    c->setAnchorPoint(Vec2(0.5f, 0.5f));
    c->setTag(kBusy);
    c->stopAllActions();
    c->setRotation(0);
    panFront_->setLocalZOrder(1);
    rate();
    park();
    after(this, 1, [this, tool] {
        std::function<void()> then;
        if (tool == 14)
            then = [this] {
                // The hand mixer is taken up from its rest, not from the panel: the panel stays locked.
                f_.panel.restorePlate(14);
                f_.carrier->setTag(kTakeMixer);
                ShowHint(8);
            };
        stepDone(tool, pepperLayer_->position(), true, false, then);
    });
}

void Macaroni_view::toTheBowlStage() {
    auto later = [](float wait, eng::Action* move) { return eng::Sequence::create(eng::DelayTime::create(wait), move); };
    stove_.knob()->runAction(later(1, eng::MoveBy::create(0.5, Vec2(-800, 0))));
    stove_.stove()->runAction(later(1, eng::MoveTo::create(0.5, Vec2(-800, 0))));
    panFront_->runAction(later(1.5f, eng::MoveTo::create(0.5, Vec2(284, 399))));
    panBack_->runAction(later(1.5f, eng::MoveTo::create(0.5, Vec2(411, 451))));
    wokSteam_->runAction(later(1.5f, eng::MoveBy::create(0.5, Vec2(-1, 75))));
    panContents_->runAction(eng::Sequence::create(eng::DelayTime::create(1.5), eng::MoveTo::create(0.5, Vec2(405, 431)),
                                                  eng::CallFunc::create([this] {
                                                      stage_ = kBowlStage;
                                                      nextTool(14);
                                                  })));
}

// The carried spoon, wok or mixer is set down once it covers its drop point; its meter comes then.
void Macaroni_view::sauceDrag(Vec2 p) {
    switch (held_) {
        case Held::FlourSpoon:
            if (!carriedOver(p, kFlourDrop)) return;
            flourBag_->setTag(-1);
            setDown(kFlourDrop, [this] { meterArrival(kPourFlour); });
            return;
        case Held::Wok:
            if (carriedOver(p, kStrainDrop)) setDown(kStrainDrop, [this] { meterArrival(kStrainMilk); });
            return;
        case Held::Mixer:
            if (!carriedOver(p, kMixerDrop)) return;
            setDown(kMixerDrop, [this] {
                panFront_->setLocalZOrder(111);
                meterArrival(kSecondMix);
            });
            return;
        default: return;
    }
}

void Macaroni_view::setDown(Vec2 at, std::function<void()> then) {
    f_.hideHint();
    held_ = Held::Nothing;
    f_.objectDrag = false;
    ShowOnShare();
    f_.carrier->runAction(eng::Sequence::create(eng::MoveTo::create(0.2, at), eng::CallFunc::create(std::move(then))));
}

// Let go: a carried spoon, wok or mixer short of its drop point goes back; a held shaker stops
// its meter.
void Macaroni_view::sauceRelease() {
    const Held held = held_;
    held_ = Held::Nothing;
    switch (held) {
        case Held::FlourSpoon:
            giveBack(kFlourRest, true, [this] {
                flourBag_->setTag(0);
                flourBag_->setTexture("MSV_move_flour.png");
                ShowHint(4);
            });
            return;
        case Held::Wok:
            giveBack(setAsideWok_->position(), true, [this] {
                setAsideSteam_->setVisible(true);
                setAsideWok_->setVisible(true);
                ShowHint(6);
            });
            return;
        case Held::Pepper: releaseShaker(13, pepperDust_); return;
        case Held::Salt: releaseShaker(14, saltDust_); return;
        case Held::Mixer:
            giveBack(handMixer_->position(), false, [this] {
                handMixer_->setVisible(true);
                ShowHint(8);
            });
            return;
        case Held::Nothing: return;
    }
}

// The carried thing goes back to its place (a jump, or a glide) and is parked there; then `then`.
void Macaroni_view::giveBack(Vec2 place, bool jump, std::function<void()> then) {
    ShowOnShare();
    f_.hideHint();
    f_.items.goBack(f_.carrier, place, jump ? kitchen::WayBack::jump() : kitchen::WayBack::glide(),
                    [this, then = std::move(then)] {
                        park();
                        then();
                    });
}
