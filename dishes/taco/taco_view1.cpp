#include "dishes/taco/taco_view1.h"

#include "dishes/taco/taco_screens.h"
#include "engine/action.h"
#include "frame/kit/custom_actions.h"
#include "frame/kit/kit_effects.h"
#include "frame/kit/kit_particles.h"
#include "frame/kit/kit_slide.h"

using eng::Vec2;
using kitchen::after;
using kitchen::hits;
using kitchen::prop;
using kitchen::S;
using namespace kitchen::names;

namespace {

const kitchen::HintTable kHints = {
    {0, 287, 535, 2},   // the oven door
    {2, 781, 348, 2},   // the oiled tortilla
    {3, 279, 455, 2},   // the oven, a tortilla in hand
    {4, 348, 278, 2},   // the door, all three in
    {5, 578, 462, 2},   // the switch
    {6, 204, 437, 2},   // tortilla 1 in the oven
    {7, 781, 359, 2},   // the plate, a baked tortilla in hand
    {8, 304, 466, 2},   // tortilla 2
    {9, 430, 434, 2},   // tortilla 3
    {10, 650, 447, 2},  // the spray can
};

// A tortilla's way in (steps 10..12) and out (13..15): its drop square, where it lands, where its
// burst goes, and where a missed drop leaves it.
struct Way {
    Vec2 drop, landing, burst, back;
};
const Way kWays[6] = {
    {{304, 390}, {161, 392}, {181, 392}, {778, 320}}, {{304, 390}, {284, 390}, {304, 390}, {778, 310}},
    {{304, 390}, {401, 390}, {421, 390}, {778, 301}}, {{781, 359}, {794, 343}, {794, 343}, {141, 392}},
    {{770, 300}, {770, 300}, {770, 300}, {264, 390}}, {{697, 305}, {697, 305}, {697, 305}, {381, 390}},
};
// The hint a missed drop shows again.
const int kBackHint[6] = {3, 3, 3, 6, 8, 9};

// A prop coming down onto the table with the panel's entry sound.
eng::Action* comeDown() { return kitchen::enterBy(Vec2(0, -1000), kitchen::Entry::withSound("panel entry.mp3")); }

}  // namespace

eng::Scene* TacoView1::createScene() { return eng::Scene::with<TacoView1>(); }

TacoView1* TacoView1::create() { return eng::create<TacoView1>(); }

bool TacoView1::init() {
    if (!eng::Layer::init()) return false;
    taco::begin(f_, this, "TacoView1");
    f_.hints = kHints;
    f_.slotHint = 1;
    // Built and parked; nothing brings it in on this screen.
    f_.meter.build(this, &f_.gate, taco::meter());
    f_.panel.build(this, taco::onePage("Tacoview2_PanelItem%d.png", 3));
    f_.panel.tool(1)->setTag(0);
    f_.panel.tool(2)->setTag(0);

    kitchen::Oven::Config c;
    c.bodyAt = Vec2(319, 397);
    c.steamAt = Vec2(261, 356);
    c.doorAt = Vec2(288, 262);
    c.doorOpenAt = Vec2(288, 289);
    c.doorZ = 15;
    c.timerAt = Vec2(549, 507);
    c.switchAt = Vec2(543, 400);
    oven_.attach(this, c);
    oven_.addBody();
    oven_.addSteam();
    oven_.addGlow();
    oven_.addDoor();

    rotiPlate_ = prop(this, "taco_small_rotiplate.png", S(772, 1301));
    rotiPlate_->setScale(0.7f, 0.5f);
    // Added 3, 2, 1: tortilla 1 lies on top.
    const Vec2 rest[3] = {{778, 320}, {778, 310}, {778, 301}};
    for (int i = 2; i >= 0; --i) {
        eng::Sprite* t = prop(this, "taco_plate_roti.png", S(rest[i].x, rest[i].y + 1000));
        const eng::Size s = t->contentSize();
        oilLayers_[i] = prop(t, "taco_oil_spray_on_roti.png", Vec2(s.width * 0.5f, s.height / 1.5f));
        oilLayers_[i]->setOpacity(0);
        t->setTag(kOnPlate);
        tortillas_[i] = t;
    }
    sprayCan_ = prop(this, "Taciview_oilspray.png", S(627, 1323));
    oven_.addTimer();
    oven_.addSwitch();

    kitchen::KitchenFrame::Finish finish;
    finish.firstHintDelay = 1.0f;
    f_.finish(finish, this, [this] {
        ShowHint(0);
        oven_.door()->setOpacity(kDoorToOpen);
    });
    return true;
}

// The listener off for t seconds, inline as the screen does it (the pending switch-on dropped first
// at the spray and at the first tool's reward only).
void TacoView1::touchOff(float t, bool dropPending) { f_.gate.holdTouchOff(t, dropPending); }

// ---- touches ----------------------------------------------------------------------------------

// Each test on its own, in this order.
bool TacoView1::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    const Vec2 p = f_.touchAt(touch);
    if (toolBusy && stepId == 2 && hits(this, sprayCan_, p)) spray();
    f_.tapTools(p, [this](int k) { choose(k); });
    for (int i = 0; i < 3; ++i)
        if (tortillas_[i]->tag() == kOiled && f_.items.answers(tortillas_[i], p)) grab(i, false, p);
    eng::Sprite* door = oven_.door();
    eng::Sprite* button = oven_.ovenSwitch();
    if (door->opacity() == kDoorToOpen && hits(this, door, p)) openDoor(false);
    if (door->opacity() == kDoorToShut && hits(this, door, p)) shutDoor();
    if (button->opacity() == kSwitchToTurnOn && f_.items.answers(button, p)) switchOn();
    if (button->opacity() == kSwitchToTurnOff && f_.items.answers(button, p)) switchOff();
    if (door->opacity() == kDoorToReopen && hits(this, door, p)) openDoor(true);
    for (int i = 0; i < 3; ++i)
        if (tortillas_[i]->tag() == kBaked && f_.items.answers(tortillas_[i], p)) grab(i, true, p);
    return true;
}

// A tortilla on its hop back follows only the finger that takes it again.
eng::Sprite* TacoView1::inHand() const {
    if (!held_ || stepId < 10 || stepId > 15) return nullptr;
    eng::Sprite* t = tortillas_[(stepId - 10) % 3];
    return f_.items.goingBack(t) ? nullptr : t;
}

void TacoView1::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    const Vec2 p = f_.touchAt(touch);
    eng::Sprite* t = inHand();
    if (!t) return;
    const int step = stepId;
    t->setPosition(p);
    HideOnShare();
    t->setLocalZOrder(step <= 12 ? 100 : 200);
    if (kitchen::dropHit(t, kWays[step - 10].drop)) land(step);
}

// A missed drop: the tortilla hops back; it stays in hand, so that every later release hops it again.
void TacoView1::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    f_.touchAt(touch);
    eng::Sprite* t = inHand();
    if (!t) return;
    const int step = stepId;
    const Way& w = kWays[step - 10];
    f_.items.goBack(t, S(w.back.x, w.back.y), kitchen::WayBack::jump(0.2f), [this, t, step] {
        t->setTag(step <= 12 ? kOiled : kBaked);
        ShowHint(kBackHint[step - 10]);
    });
}

// Taken again on its hop back, the tortilla stops there and follows the finger.
void TacoView1::grab(int i, bool out, Vec2 p) {
    f_.items.stop(tortillas_[i]);
    TapButtonSound();
    held_ = true;
    f_.hideHint();
    tortillas_[i]->setPosition(p);
    ShowHint(out ? 7 : 3);
    stepId = (out ? 13 : 10) + i;
}

void TacoView1::land(int step) {
    const Way& w = kWays[step - 10];
    eng::Sprite* t = tortillas_[(step - 10) % 3];
    held_ = false;
    ShowOnShare();
    toolBusy = false;
    f_.hideHint();
    t->setPosition(S(w.landing.x, w.landing.y));
    AddParticle(this, "ToolApplyParticle.plist", S(w.burst.x, w.burst.y), false, true, 10);
    f_.caption("Nice", false, false);
    if (step <= 12) {
        t->setScale(0.6f, 0.8f);
        t->setTag(kInOven);
        // The landing does not look at the door: it may be shut from now on.
        oven_.door()->setOpacity(kDoorToShut);
        if (step < 12) {
            stepId = 1;
            ShowHint(1);
            sprayCan_->setPositionX(627 * kitchen::sx());
            sprayCan_->setRotation(0);
            f_.panel.setNext(1);
        } else {
            ShowHint(4);
            rotiPlate_->runAction(eng::MoveBy::create(0.5, Vec2(0, 1000)));
        }
        return;
    }
    touchOff(0.5f, false);
    t->setTag(kServed);
    if (step == 13) {
        tortillas_[1]->setTag(kBaked);
        ShowHint(8);
    } else if (step == 14) {
        tortillas_[2]->setTag(kBaked);
        ShowHint(9);
    } else {
        after(f_.background, 0.5f, [this] { f_.replaceWith(makeTacoView2Scene()); });
    }
}

// ---- the panel ----------------------------------------------------------------------------------

// A tool's props have come down: 0.5 s later the burst at `at`, the praise and, where `star`, the
// star to the tool's check mark, then `landed`; `then` `wait` s after that.
void TacoView1::arrived(int k, eng::Node* at, const char* praise, bool star, float wait, std::function<void()> landed,
                        std::function<void()> then) {
    f_.hideHint();
    after(this, 0.5f, [this, k, at, praise, star, wait, landed, then] {
        PlayParticleToolComplete(this, at->position());
        f_.caption(praise, false, false);
        if (star) starToMark(k);
        if (landed) landed();
        after(this, wait, then);
    });
}

void TacoView1::starToMark(int k) {
    Star_Particle(this, kStarDelay, kitchen::windowCentre(), f_.panel.tool(k)->position(), f_.panel.mark(k), 100);
}

void TacoView1::choose(int k) {
    eng::Sprite* tool = f_.panel.tool(k);
    switch (k) {
        case 0:
            for (eng::Sprite* s : {rotiPlate_, tortillas_[0], tortillas_[1], tortillas_[2]}) s->runAction(comeDown());
            arrived(0, tortillas_[1], "Good", true, kAdvanceAfter, [this] { touchOff(kStepHold, true); }, [this, tool] {
                stepId = 1;
                ShowHint(1);
                f_.panel.setNext(1);
                toolBusy = false;
                tool->setTag(kTagUsedTool);
            });
            break;
        case 1:
            ++canVisits_;
            TapButtonSound();
            sprayCan_->runAction(comeDown());
            // The can's third visit ends its step: the star comes then.
            arrived(1, sprayCan_, "Outstanding", false, 0.5f, [this] { if (canVisits_ == 3) starToMark(1); }, [this, tool] {
                toolBusy = true;
                stepId = 2;
                ShowHint(10);
                tool->setTag(kTagUsedTool);
            });
            break;
        case 2:
            TapButtonSound();
            rotiPlate_->runAction(comeDown());
            arrived(2, tortillas_[1], "Great", true, kAdvanceAfter, [this] { toolBusy = true; }, [this, tool] {
                ShowHint(6);
                tool->setTag(kTagUsedTool);
                tortillas_[0]->setTag(kBaked);
            });
            break;
        default: break;
    }
}

// The n-th spray oils tortilla n; the can sweeps over it and leaves upwards.
void TacoView1::spray() {
    TapButtonSound();
    if (sprays_ >= 3) return;
    const int n = sprays_++;
    sprayCan_->setRotation(61.9f);
    touchOff(2.0f, true);
    f_.hideHint();
    sprayCan_->runAction(eng::Animate::create(eng::Animation::create({"Taciview_oilspray1.png", "Taciview_oilspray.png"}, 0.35f)));
    sprayCan_->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.5), eng::MoveTo::create(0.35, S(693, 270)), eng::MoveTo::create(0.35, S(750, 299)),
         eng::MoveTo::create(0.35, S(707, 315)), eng::MoveBy::create(0.5, Vec2(0, 1000)),
         eng::CallFunc::create([this] { ShowHint(2); })}));
    oilLayers_[n]->runAction(eng::FadeIn::create(0.8));
    tortillas_[n]->setTag(kOiled);
}

// ---- the oven -----------------------------------------------------------------------------------

void TacoView1::openDoor(bool baked) {
    eng::Sprite* door = oven_.door();
    oven_.openDoor();
    f_.hideHint();
    door->setOpacity(kIdle);
    AddParticle(this, "ToolApplyParticle.plist", door->position(), false, true, 10);
    f_.caption(baked ? "Good Job" : "Great", false, false);
    after(door, 0.2f, [this, baked] {
        if (baked) {
            stepId = 2;
            f_.panel.setNext(2);
        }
        ShowHint(1);
    });
}

void TacoView1::shutDoor() {
    eng::Sprite* door = oven_.door();
    oven_.closeDoor();
    f_.hideHint();
    door->setOpacity(kIdle);
    AddParticle(this, "ToolApplyParticle.plist", door->position(), false, true, 10);
    f_.caption("Good", true, false);
    after(door, 0.36f, [this] {
        ShowHint(5);
        oven_.ovenSwitch()->setOpacity(kSwitchToTurnOn);
    });
}

// The bake runs whatever lies in the oven: the baked look comes to all three tortillas.
void TacoView1::switchOn() {
    eng::Sprite* button = oven_.ovenSwitch();
    oven_.switchOn([this, button] {
        AddParticle(this, "ToolApplyParticle.plist", oven_.glow()->position(), false, true, 10);
        f_.caption("Great Work", false, false);
        button->setOpacity(kSwitchToTurnOff);
        ShowHint(5);
    });
    f_.hideHint();
    button->setOpacity(kIdle);
    AddParticle(this, "ToolApplyParticle.plist", button->position(), false, true, 10);
    f_.caption("Well Done", false, false);
    after(this, 4.0f, [this] { bakeLook(); });
}

void TacoView1::bakeLook() {
    for (int i = 0; i < 3; ++i) {
        oilLayers_[i]->setVisible(false);
        tortillas_[i]->setTexture("Tacoimage_oven.png");
        tortillas_[i]->runAction(eng::ScaleTo::create(1.0, 1));
    }
}

// The switch has done its job: it takes no tap any more (a second switch-off would open the door
// for the baked tortillas again, and tool 2 would bring their plate a second time).
void TacoView1::switchOff() {
    oven_.switchOff();
    oven_.ovenSwitch()->setOpacity(kIdle);
    f_.items.retire(oven_.ovenSwitch());
    f_.hideHint();
    ShowHint(0);
    oven_.door()->setOpacity(kDoorToReopen);
}
