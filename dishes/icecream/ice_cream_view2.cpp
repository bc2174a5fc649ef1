#include "dishes/icecream/ice_cream_view2.h"

#include <functional>
#include <utility>

#include "dishes/icecream/icecream_screens.h"
#include "engine/action.h"
#include "frame/globals.h"
#include "frame/kit/custom_actions.h"
#include "frame/kit/hint_animation.h"
#include "frame/kit/instructions.h"
#include "frame/kit/kit_effects.h"
#include "frame/kit/kit_particles.h"
#include "frame/kit/kit_slide.h"

using eng::Vec2;
using icecream::hidden;
using kitchen::after;
using kitchen::prop;
using kitchen::S;
using namespace kitchen::names;

namespace {

constexpr int kScoops = 3;

// The arrows (ShowHint ids): 0 is the next panel item, the others the table's objects.
enum Hint : int {
    kHintItem = 0,
    kHintDoor,
    kHintBoxOnTable,
    kHintFridgeInside,
    kHintOpenDoor,
    kHintSwitch,
    kHintBoxInFridge,
    kHintSpoon,
    kHintCup,
};
const kitchen::HintTable kHints = {
    {kHintDoor, 320, 485, 2},     {kHintBoxOnTable, 749, 399, 2}, {kHintFridgeInside, 318, 462, 2},
    {kHintOpenDoor, 220, 485, 2}, {kHintSwitch, 269, 356, 2},     {kHintBoxInFridge, 317, 539, 2},
    {kHintSpoon, 767, 393, 0},    {kHintCup, 317, 543, 0},
};

const Vec2 kTable(726, 321);       // the glass box on the table; also the drop target back out
const Vec2 kInFridge(301, 477);    // ... in the fridge; also the drop target in
const Vec2 kSpoonRest(781, 349);
const Vec2 kCupTarget(320, 461);   // the spoon's drop target
const Vec2 kSpoonOnCup(320, 491);
const eng::Size kTarget(100, 100);
const Vec2 kScoopAt[kScoops] = {{270, 448}, {299, 485}, {343, 448}};
constexpr float kBoxScale = 0.7f;

// The toppings' places (they wait 1000 above them).
const Vec2 kCreamAt(301, 472);
const Vec2 kFruitsAt(302, 471);
const Vec2 kSticksAt(306, 536);

eng::Action* presented(float scale, float dx) {
    return eng::Spawn::create(eng::ScaleTo::create(0.5, scale), eng::MoveBy::create(0.5, Vec2(dx, 0)));
}

}  // namespace

eng::Scene* IceCreamView2::createScene() { return eng::Scene::with<IceCreamView2>(); }

IceCreamView2* IceCreamView2::create() { return eng::create<IceCreamView2>(); }

bool IceCreamView2::init() {
    if (!eng::Layer::init()) return false;
    icecream::begin(f_, this, "IceCreamView2", 1, true);
    f_.hint->setVisible(false);
    f_.hints = kHints;
    f_.takeStyle.effect = kitchen::KitchenFrame::TakeStyle::Effect::Squash;
    f_.takeStyle.hideArrow = true;
    f_.reHintStyle.holdOff = 0;
    f_.pageStyle.whileToolInUse = true;
    buildProps();
    f_.finish(kitchen::KitchenFrame::Finish{}, this, [this] { firstHint(); });
    return true;
}

void IceCreamView2::buildProps() {
    f_.meter.build(this, &f_.gate, kitchen::TimingMeter::Config{});
    f_.panel.build(this, icecream::panel("IceCream2_panelItem%d.png", 5));
    // No item is next until the glass box is back out of the fridge.
    f_.panel.setTaken(0);

    kitchen::Oven::Config c = kitchen::Oven::Config::fridge();
    c.bakeCarrier = f_.background;  // input is locked while the fridge runs
    fridge_.attach(this, c);
    fridge_.addBody();
    glassBox_ = prop(this, "icecream_fridge_container.png", S(kTable.x, kTable.y));
    lid_ = hidden(prop(this, "IceCreamGlassBoxCap.png", S(726, 351)));
    lid_->setScale(kBoxScale);
    fridge_.addSteam();
    fridge_.addSwitch();
    fridge_.addDoor();
    fridge_.addTimer();

    cup_ = prop(this, "icecream_cup.png", S(298, 374));
    CommonPanelExit(cup_, 0);
    spoon_ = prop(this, "ice_cream_spoon.png", S(kSpoonRest.x, kSpoonRest.y));
    CommonPanelExit(spoon_, 1);
    boxFront_ = hidden(prop(this, "IceCreamGlassBoxFront.png", S(722, 306), 2));
    boxFront_->setScale(kBoxScale);
    for (int i = 0; i < kScoops; ++i) {
        scoops_[i] = prop(this, "ic_scoop_1.png", kScoopAt[i]);
        scoops_[i]->setOpacity(0);
    }
    cupFront_ = hidden(prop(this, "icecream_cup_front.png", S(298, 374)));
    cream_ = prop(this, "icecream_cream.png", S(kCreamAt.x, kCreamAt.y) + Vec2(0, 1000));
    sticks_ = prop(this, "icecream_sticks.png", S(kSticksAt.x, kSticksAt.y) + Vec2(0, 1000));
    fruits_ = prop(this, "icecream_fruits.png", S(kFruitsAt.x, kFruitsAt.y) + Vec2(0, 1000));
}

// At 2.5 s: the arrow on the door, which may be opened from now on.
void IceCreamView2::firstHint() {
    ShowHint(kHintDoor);
    f_.hint->setVisible(true);
    fridgeDoor()->setTag(kDoorShut);
}

// ---- touches ----------------------------------------------------------------------------------

// Every test runs on every touch, in this order, each seeing the tags the earlier ones have set.
bool IceCreamView2::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    const Vec2 p = f_.touchAt(touch);
    if (f_.gate.busy()) return true;
    // A page turn ends the other button's pulse too.
    eng::Sprite* other = f_.panel.nextHit(p) ? f_.panel.prevButton() : f_.panel.nextButton();
    if (f_.tapPaging(p)) other->stopAllActions();

    eng::Sprite* door = fridgeDoor();
    eng::Sprite* sw = fridgeSwitch();
    if (door->tag() == kDoorShut && f_.items.answers(door, p)) openDoor(kDoorOpened, kBoxOnTable, kHintBoxOnTable);
    if (door->tag() == kDoorLoaded && f_.items.answers(door, p)) closeDoor();
    if (glassBox_->tag() == kBoxOnTable && f_.items.answers(glassBox_, p)) pickBox(p, kBoxIn, kHintFridgeInside);
    if (sw->tag() == kSwitchOff && f_.items.answers(sw, p)) switchOn();
    if (sw->tag() == kSwitchDone && f_.items.answers(sw, p)) switchOff();
    if (door->tag() == kDoorFrozen && f_.items.answers(door, p)) openDoor(kDoorReopened, kBoxFrozen, kHintBoxInFridge);
    if (glassBox_->tag() == kBoxFrozen && f_.items.answers(glassBox_, p)) pickBox(p, kBoxOut, kHintBoxOnTable);
    f_.tapTools(p, [this](int k) { useItem(k); });
    if (glassBox_->tag() == kBoxLidOn && f_.items.answers(glassBox_, p)) openLid();
    const int loaded = spoon_->tag() - kSpoonLoaded;
    if (loaded >= 1 && loaded <= kScoops && f_.items.answers(spoon_, p)) pickSpoon(p);
    return true;
}

// The dragged object follows the finger and drops as soon as its box meets the target.
void IceCreamView2::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    const Vec2 p = f_.touchAt(touch);
    if (!dragging) return;
    HideOnShare();
    switch (stepState) {
        case kBoxIn:
            glassBox_->setPosition(p);
            if (kitchen::dropHit(glassBox_, kInFridge, kTarget)) boxIn();
            break;
        case kBoxOut:
            glassBox_->setPosition(p);
            if (kitchen::dropHit(glassBox_, kTable, kTarget)) boxOut();
            break;
        case kScoop1:
        case kScoop2:
        case kScoop3:
            spoon_->setLocalZOrder(100);
            spoon_->setPosition(p);
            if (kitchen::dropHit(spoon_, kCupTarget, kTarget)) spoonDropped();
            break;
        default: break;
    }
}

void IceCreamView2::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    f_.touchAt(touch);
    if (dragging) missedDrop();
}

// Released short of the target: the object jumps back where it was taken and waits for the same
// touch again (taken again on its way, it stops there). The home button stays hidden until a
// later drop lands.
void IceCreamView2::missedDrop() {
    dragging = false;
    busy = true;
    HideOnShare();
    f_.hideHint();
    switch (stepState) {
        case kBoxIn:
            glassBox_->setLocalZOrder(0);
            glassBox_->setTag(kBoxOnTable);
            f_.items.goBack(glassBox_, S(kTable.x, kTable.y), kitchen::WayBack::jump(), [this] { ShowHint(kHintBoxOnTable); });
            break;
        case kBoxOut:
            glassBox_->setLocalZOrder(0);
            glassBox_->setTag(kBoxFrozen);
            f_.items.goBack(glassBox_, S(kInFridge.x, kInFridge.y), kitchen::WayBack::jump(), [this] { ShowHint(kHintBoxInFridge); });
            break;
        case kScoop1:
        case kScoop2:
        case kScoop3:
            spoon_->setLocalZOrder(0);
            spoon_->setTag(kSpoonLoaded + scoopCount_);
            f_.items.goBack(spoon_, S(kSpoonRest.x, kSpoonRest.y), kitchen::WayBack::jump(0.2f), [this] { ShowHint(kHintSpoon); });
            break;
        default: break;
    }
}

// ---- the fridge -------------------------------------------------------------------------------

// The switch keeps its tag after the switch-off, so the door can be opened again; a box that is
// no longer in the fridge by the end of the second is not armed again.
void IceCreamView2::openDoor(int openedTag, int boxTag, int boxHint) {
    fridge_.openDoor();
    f_.hideHint();
    fridgeDoor()->setTag(openedTag);
    PlayParticleToolComplete(this, fridgeDoor()->position());
    after(this, 1.0f, [this, boxTag, boxHint] {
        const int now = glassBox_->tag();
        if (boxTag == kBoxFrozen && now != kBoxInside && now != kBoxFrozen) return;
        ShowHint(boxHint);
        glassBox_->setTag(boxTag);
    });
}

void IceCreamView2::closeDoor() {
    fridge_.closeDoor();
    f_.hideHint();
    fridgeDoor()->setTag(kDoorClosed);
    PlayParticleToolComplete(this, fridgeDoor()->position());
    after(this, 1.0f, [this] {
        ShowHint(kHintSwitch);
        fridgeSwitch()->setTag(kSwitchOff);
    });
}

void IceCreamView2::pickBox(Vec2 p, int state, int hint) {
    f_.items.stop(glassBox_);
    TapButtonSound();
    glassBox_->setPosition(p);
    f_.hideHint();
    dragging = true;
    ShowHint(hint);
    stepState = state;
}

// The box lands at a drop point (in the fridge, or back on the table) with its new tag; half a
// second later `then` runs on it.
void IceCreamView2::landBox(Vec2 at, int tag, std::function<void()> then) {
    glassBox_->setPosition(S(at.x, at.y));
    ShowOnShare();
    glassBox_->setScale(kBoxScale);
    dragging = false;
    f_.hideHint();
    busy = true;
    glassBox_->setTag(tag);
    after(glassBox_, 0.5f, std::move(then));
}

void IceCreamView2::boxIn() {
    landBox(kInFridge, kBoxInside, [this] { ShowHint(kHintOpenDoor); });
    fridgeDoor()->setTag(kDoorLoaded);
}

// The dial's twelve frames, then (9.7 s on, the input locked all along) the run sound loops until
// the switch-off.
void IceCreamView2::switchOn() {
    eng::Sprite* sw = fridgeSwitch();
    f_.hideHint();
    sw->setOpacity(kIdle);
    sw->setTag(kSwitchRunning);
    fridge_.switchOn([this] {
        eng::Sprite* s = fridgeSwitch();
        AddParticle(this, "ToolApplyParticle.plist", s->position(), false, true, 10);
        f_.caption("Great Work", false, false);
        s->setOpacity(kSwitchToTurnOff);
        s->setTag(kSwitchDone);
        ShowHint(kHintSwitch);
    });
    AddParticle(this, "ToolApplyParticle.plist", sw->position(), false, true, 10);
    f_.caption("Well Done", false, false);
}

// Every sound stops (the run sound with them).
void IceCreamView2::switchOff() {
    fridge_.switchOff();
    f_.hideHint();
    ShowHint(kHintDoor);
    fridgeDoor()->setTag(kDoorFrozen);
}

void IceCreamView2::boxOut() {
    landBox(kTable, kBoxBack, [this] { fridgeDone(); });
}

// The panel opens with the cup; the fridge leaves.
void IceCreamView2::fridgeDone() {
    stepState = 0;
    ShowHint(kHintItem);
    f_.panel.setNext(0);
    f_.panel.tool(0)->setOpacity(kIdle);
    busy = false;
    for (eng::Sprite* s : {fridgeSwitch(), timer(), fridgeDoor(), fridge_.body()}) CommonPanelExit(s, 0);
}

// ---- the panel --------------------------------------------------------------------------------

// The frame has taken the item (plates, squash, click, arrow hidden); the busy flag is set.
void IceCreamView2::useItem(int item) {
    switch (item) {
        case 0:
            CommonPanelEntry(cup_, 0);
            after(this, 0.5f, [this] {
                PlayParticleToolComplete(this, S(298, 374));
                busy = false;
                f_.panel.tool(0)->setOpacity(kToolDone);
                Star_Particle(this, kStarDelay, kitchen::windowCentre(), f_.panel.tool(0)->position(), f_.panel.mark(0), 250);
                f_.gate.lock(kStepLock);
                after(this, kStepHold, [this] {
                    for (eng::Sprite* s : {cupFront_, lid_, boxFront_}) s->setVisible(true);
                    ShowHint(kHintBoxOnTable);
                    f_.panel.tool(0)->setTag(kitchen::kTagDoneTool);
                    glassBox_->setTag(kBoxLidOn);
                });
            });
            break;
        case 1:
            // The item answers nothing until this scoop's hand-over, so that a second tap cannot
            // bring a spoon that is already out.
            f_.panel.setAside(1, true);
            CommonPanelEntry(spoon_, 1);
            spoon_->setTexture("ice_cream_spoon_withicecream.png");
            ++scoopCount_;
            after(this, 0.5f, [this] {
                PlayParticleToolComplete(this, S(kSpoonRest.x, kSpoonRest.y));
                busy = false;
                f_.panel.tool(1)->setOpacity(kToolDone);
                f_.gate.lock(1.2f);
                after(this, 0.5f, [this] {
                    ShowHint(kHintSpoon);
                    spoon_->setTag(kSpoonLoaded + scoopCount_);
                });
            });
            break;
        case 2: topping(2, cream_, kCreamAt, false); break;
        case 3: topping(3, fruits_, kFruitsAt, false); break;
        case 4:
            unscheduleAllCallbacks();
            f_.namePanel->stopAllActions();
            f_.hideHint();
            topping(4, sticks_, kSticksAt, true);
            break;
        default: break;
    }
}

void IceCreamView2::openLid() {
    TapButtonSound();
    glassBox_->setTag(kBoxLidOff);
    glassBox_->setTexture("icecream_fridge_container_use.png");
    lid_->runAction(eng::MoveTo::create(0.5, Vec2(522, 231)));
    f_.hideHint();
    after(glassBox_, 0.5f, [this] {
        stepState = 1;
        ShowHint(kHintItem);
        f_.panel.setNext(1);
        f_.panel.tool(1)->setOpacity(kIdle);
        f_.panel.tool(0)->setTag(kitchen::kTagDoneTool);
        f_.panel.tool(0)->setOpacity(kToolDone);
        busy = false;
    });
}

void IceCreamView2::pickSpoon(Vec2 p) {
    f_.items.stop(spoon_);
    TapButtonSound();
    spoon_->setPosition(p);
    spoon_->setTexture("ice_cream_spoon_withicecream.png");
    f_.hideHint();
    stepState = kScoop1 + scoopCount_ - 1;
    dragging = true;
    ShowHint(kHintCup);
}

// The scoop of the spoon's state comes down into the cup.
void IceCreamView2::spoonDropped() {
    eng::Sprite* scoop = scoops_[stepState - kScoop1];
    spoon_->setLocalZOrder(0);
    spoon_->setPosition(S(kSpoonOnCup.x, kSpoonOnCup.y));
    ShowOnShare();
    spoon_->setTexture("ice_cream_spoon.png");
    const Vec2 at = scoop->position();
    scoop->setPosition(at + Vec2(0, 30));
    scoop->setScale(0.5f);
    scoop->runAction(eng::Spawn::create(eng::EaseBackInOut(eng::MoveBy::create(0.5, Vec2(0, -30))),
                                        eng::ScaleTo::create(0.5, 1), eng::FadeTo::create(0.5, 255)));
    PlayParticleToolComplete(this, at);
    dragging = false;
    f_.hideHint();
    busy = true;
    spoon_->setTag(kSpoonDropped);
    after(f_.background, 0.5f, [this] { scoopHandOver(); });
}

// After scoops 1 and 2 the spoon goes back off to the right and the item waits for the next tap;
// after the third the glass box and the spoon go and the item is done.
void IceCreamView2::scoopHandOver() {
    if (scoopCount_ < kScoops) {
        spoon_->setPosition(S(kSpoonRest.x, kSpoonRest.y));
        CommonPanelExit(spoon_, 1);
        stepState = 1;
        ShowHint(kHintItem);
        f_.panel.setNext(1);
        f_.panel.tool(1)->setOpacity(kIdle);
        f_.panel.setAside(1, false);
        busy = false;
        return;
    }
    for (eng::Sprite* s : {glassBox_, lid_, boxFront_, spoon_}) s->setPosition(kParked);
    Star_Particle(this, kStarDelay, kitchen::windowCentre(), f_.panel.tool(1)->position(), f_.panel.mark(1), 250);
    f_.gate.lock(kStepLock);
    after(this, kAdvanceAfter, [this] {
        stepState = 2;
        ShowHint(kHintItem);
        f_.panel.tool(1)->setTag(kitchen::kTagDoneTool);
        f_.panel.setNext(2);
        busy = false;
        f_.panel.tool(1)->setOpacity(kToolDone);
        f_.panel.setAside(1, false);
    });
}

// Cream, fruits and sticks come down from above onto the cup.
void IceCreamView2::topping(int item, eng::Sprite* food, Vec2 rest, bool ease) {
    eng::Action* move = eng::MoveBy::create(0.5, Vec2(0, -1000));
    if (ease) move = eng::EaseBackInOut(move);
    food->runAction(eng::Sequence::create(eng::DelayTime::create(0.2),
                                          eng::Spawn::create(move, CCSoundAction::create("object entry.mp3", 0.5f, 0))));
    after(this, 0.5f, [this, item, rest] { toppingDone(item, rest); });
}

void IceCreamView2::toppingDone(int item, Vec2 rest) {
    // The burst where the food comes to rest (it is still on its way down).
    PlayParticleToolComplete(this, S(rest.x, rest.y));
    busy = false;
    Star_Particle(this, kStarDelay, kitchen::windowCentre(), f_.panel.tool(item)->position(), f_.panel.mark(item), 250);
    f_.gate.lock(kStepLock);
    if (item == 4) {
        theEnd();
        return;
    }
    after(this, kStepHold, [this, item] {
        stepState = item + 1;
        if (item == 2) ShowHint(kHintItem);
        if (item == 3) {
            // The sticks are on the second page: the arrow waits for it to show.
            ViewCompletAfterHint();
            ScaleInOutEffect(f_.panel.nextButton());
        }
        f_.panel.tool(item)->setTag(kitchen::kTagDoneTool);
        f_.panel.setNext(item + 1);
    });
}

// The dessert is presented, the stars burst and the board opens (5.7 s after the sticks landed).
void IceCreamView2::theEnd() {
    after(this, kStepHold, [this] {
        f_.panel.tool(4)->setTag(kitchen::kTagDoneTool);
        for (eng::Sprite* s : {lid_, boxFront_, glassBox_, spoon_}) CommonPanelExit(s, 1);
        for (eng::Sprite* s : {cup_, cupFront_, cream_, sticks_, fruits_, scoops_[0], scoops_[1], scoops_[2]})
            s->runAction(presented(1.2f, 200));
        after(this, 1.0f, [this] {
            ViewCompletParticl(this, 10000, true);
            after(this, 1.5f, [this] {
                AddScoreBord(this);
                CommonPanelExit(f_.panel.layer(), 1);
                for (eng::Sprite* s : {cup_, cupFront_, cream_, sticks_, fruits_}) s->runAction(presented(0.8f, 400));
                for (eng::Sprite* s : scoops_) s->runAction(presented(1, 400));
            });
        });
    });
}
