/*
 * Runs the frying of the patty as a chain of steps that share f_.stepState, where 0 to 4 stands
 * for a panel tool and a higher number for something done on the table. While a tool is in use a
 * touch goes to stepInPlay; a press on the panel goes to toolEntry. Drags complete in
 * onTouchesMoved as soon as the piece reaches its target, and a release before that sends it back.
 * Tools 0 to 3 end through stepEnd, whose callbacks lead to what follows. Patty and spatula each
 * exist twice, on the layer and in the pan, and the steps swap which one shows.
 */
#include "dishes/burger/burger_view2.h"

#include "dishes/burger/burger_screens.h"
#include "engine/action.h"
#include "engine/audio.h"
#include "frame/globals.h"
#include "frame/kit/hint_animation.h"
#include "frame/kit/kit_effects.h"
#include "frame/kit/kit_particles.h"
#include "frame/kit/kit_slide.h"
#include "frame/kit/setting_panel.h"

using eng::Vec2;
using kitchen::after;
using kitchen::hits;
using kitchen::prop;
using kitchen::S;
using namespace kitchen::names;

namespace {

// The paging buttons once neither answers (the flip and the plating keep the last page).
constexpr uint8_t kNextButtonOff = 151;
// One below full opacity: the button looks unchanged, yet no longer stands at 255.
constexpr uint8_t kPrevButtonOff = 254;

// Step ids beyond the panel items (0..4: stove, pan, oil, patty, spatula).
enum : int {
    // These start above the panel indexes because f_.stepState holds either kind of number; a
    // value within 0..4 would be taken for a tool.
    kKnob = 7,
    kPatty = 8,
    kSpatula = 9,
    kFlip = 10,
    kCarry = 11,
};

// The first number of a row is the argument of ShowHint, not a value of f_.stepState: the patty
// step is 8, but its hints are 2 on the plate and 3 in hand.
const kitchen::HintTable kHints = {
    {1, 451, 330, 0},  // the knob
    {2, 730, 487, 0},  // the raw patty on the plate
    {3, 424, 546, 0},  // the pan, the patty in hand
    {4, 714, 590, 2},  // the spatula
    {5, 424, 546, 0},  // the pan, the spatula in hand
    {6, 463, 600, 2},  // the spatula in the pan
    {7, 802, 463, 2},  // the plate, the spatula with the patty in hand
};

// Neither paging button answers from here on.
void pagingOff(kitchen::ToolPanel& panel) {
    panel.nextButton()->setOpacity(kNextButtonOff);
    panel.prevButton()->setOpacity(kPrevButtonOff);
}

// Where the patty lies on the plate and the spatula rests.
const Vec2 kPattyOnPlate(783, 415);
// Kept as plain design numbers; x and y go through S() at each use.
const Vec2 kSpatulaRest(698, 497);

// A jump into the pan's middle that turns the patty over once.
eng::Action* flipInPan() {
    // The landing point is absolute and in the pan's coordinates, so the jump ends in the middle
    // both from the spot where the patty was dropped and from the middle itself.
    return eng::Spawn::create(eng::JumpTo::create(1.0, S(115, 54), 270, 1), eng::RotateBy::create(1.0, -360));
}

}  // namespace

eng::Scene* BurgerView2::createScene() { return eng::Scene::with<BurgerView2>(); }

BurgerView2* BurgerView2::create() { return eng::create<BurgerView2>(); }

bool BurgerView2::init() {
    if (!eng::Layer::init()) return false;
    burger::begin(f_, this, "BurgerView2", true, kitchen::Click::Button);
    f_.hints = kHints;
    // Paging answers during a step until the spatula is taken (then neither button is at 255).
    f_.pageStyle.whileToolInUse = true;

    stove_.build(this);
    const kitchen::FryingPan pan = kitchen::fryingPan(this);
    pan_ = pan.pan;
    panOil_ = pan.oil;
    bubbles_ = pan.bubbles;
    // The pan's own spatula and patty are built here but scaled to 0; spatulaInPan and pattyInPan
    // show them by setting the scale to 1, and flip() hides them again.
    panSpatula_ = prop(pan_, "BurgerView2BigSoopn.png", S(72, 96));
    panSpatula_->setRotation(30);
    panSpatula_->setScale(0);
    panPatty_ = prop(pan_, "BurgerView2PanPeti.png", S(115, 54));
    panPatty_->setScale(0);
    prop(pan_, "BurgerView2PanUpPart.png", S(191, 71));
    plate_ = prop(this, "BurgerViewPlat.png", S(789, 407));
    // The plate and its patty come back with CommonPanelEntry when tool 3 is pressed, the spatula
    // below with tool 4.
    CommonPanelExit(plate_, 1);
    platePatty_ = prop(this, "BurgerView2PlatPeti.png", S(kPattyOnPlate.x, kPattyOnPlate.y));
    CommonPanelExit(platePatty_, 1);

    // Bar and marker without the wide shift, the arrow at z 3.
    kitchen::TimingMeter::Config meter = kitchen::TimingMeter::Config::lockedStart();
    meter.wideArrow = false;
    meter.wideBar = false;
    meter.barZ = meter.markerZ = 0;
    meter.arrowZ = 3;
    f_.meter.build(this, &f_.gate, meter);
    f_.panel.build(this, burger::panel("BurgerView2PanelImg%d.png", 5));
    f_.makeCarrier(this, "BurgerViewMainSpoonMix.png");
    f_.moveImages = {"", "", "BurgerViewMainOilBottle.png", "", ""};
    spatula_ = prop(this, "BurgerView2BigSoopn.png", S(kSpatulaRest.x, kSpatulaRest.y));
    CommonPanelExit(spatula_, 1);

    f_.finish(burger::finish(), this);
    return true;
}

// On the finished path onPlate's advance has already stopped the loop, so stopLoop has to bear a
// second call.
void BurgerView2::onExit() {
    // The burner falls silent with the screen, whichever way it is left.
    stove_.stopLoop();
    kitchen::KitchenLayer::onExit();
}

void BurgerView2::ViewCompletAfterHint() {
    // While a step is in play the step keeps its id (the re-hint only points the arrow).
    f_.reHintStyle.adoptStep = !f_.toolInUse;
    f_.reHint();
}

// ---- touches ----------------------------------------------------------------------------------

bool BurgerView2::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    const Vec2 p = f_.touchAt(touch);
    if (f_.gate.busy()) return true;
    f_.reHintStyle.adoptStep = !f_.toolInUse;
    f_.tapPaging(p);
    // The step in play sees the touch before the panel does, so a press that opens a tool is not
    // also taken as that tool's first tap.
    if (f_.toolInUse) stepInPlay(p);
    f_.tapTools(p, [this](int k) { toolEntry(k); });
    return true;
}

void BurgerView2::stepInPlay(Vec2 p) {
    // Takes a single piece in hand. A return jump still running is stopped first, since it would
    // pull the piece away from the finger.
    auto grab = [&](eng::Sprite* n, int hint) {
        f_.items.stop(n);
        n->setPosition(p);
        f_.objectDrag = true;
        setSettingVisible(false);
        ShowHint(hint);
    };
    switch (f_.stepState) {
        // lightStove also sets the step to 2, before the bottle is out; toolInUse is false then,
        // so onTouchesBegan does not come here.
        case 2:
            if (hits(this, f_.carrier, p)) pourOil();
            break;
        case kKnob:
            if (stove_.knobHit(p)) lightStove();
            break;
        case kPatty:
            // objectDrag shuts out a second touch while the patty is held, which would make it
            // leap to the new point.
            if (!f_.objectDrag && f_.items.answers(platePatty_, p)) grab(platePatty_, 3);
            break;
        case kSpatula:
            if (!f_.objectDrag && f_.items.answers(spatula_, p)) grab(spatula_, 5);
            break;
        case kFlip:
            if (hits(this, panSpatula_, p)) flip();
            break;
        case kCarry:
            if (!f_.objectDrag && f_.items.answers(spatula_, p)) {
                // Taken again on its way back, the rest stays the one it had.
                const bool onItsWay = f_.items.stop(spatula_);
                f_.items.stop(platePatty_);
                if (!onItsWay) {
                    spatulaHome_ = spatula_->position();
                    pattyHome_ = platePatty_->position();
                }
                // With the finger at (700, 500) the spatula sits at (760, 500) and the patty at
                // (860, 485). onTouchesMoved repeats these offsets; if the two differed, the pair
                // would jump at the first move.
                spatula_->setPosition(p + Vec2(60, 0));
                platePatty_->setPosition(p + Vec2(160, -15));
                ShowHint(7);
                f_.objectDrag = true;
                setSettingVisible(false);
            }
            break;
        default: break;
    }
}

void BurgerView2::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    const Vec2 p = f_.touchAt(touch);
    if (f_.gate.busy() || !f_.objectDrag) return;
    const eng::Size drop(20, 20);
    switch (f_.stepState) {
        case kPatty:
            platePatty_->setPosition(p);
            // The drop is tested after each move, not at the release. pattyInPan clears
            // objectDrag, so the moves that follow no longer reach this switch.
            if (kitchen::dropHit(platePatty_, Vec2(502, 500), drop)) pattyInPan(p);
            break;
        case kSpatula:
            spatula_->setPosition(p);
            if (kitchen::dropHit(spatula_, Vec2(502, 470), drop)) spatulaInPan(p);
            break;
        case kCarry:
            spatula_->setPosition(p + Vec2(60, 0));
            platePatty_->setPosition(p + Vec2(160, -15));
            // The spatula alone decides the drop; the patty just keeps its distance of (100, -15)
            // from it.
            if (kitchen::dropHit(spatula_, Vec2(675, 470), drop)) onPlate();
            break;
        default: break;
    }
}

void BurgerView2::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    f_.touchAt(touch);
    setSettingVisible(true);
    if (f_.gate.busy()) return;
    ToolTouchEnd();
}

void BurgerView2::ToolTouchEnd() {
    setSettingVisible(true);
    // After a completed drop objectDrag is already false, so lifting the finger sends nothing
    // back. Otherwise f_.stepState stays as it was, which lets the piece be picked up again.
    if (!f_.objectDrag) return;
    f_.hideHint();
    f_.objectDrag = false;
    const kitchen::WayBack jump = kitchen::WayBack::jump();
    switch (f_.stepState) {
        case kPatty: f_.items.goBack(platePatty_, S(kPattyOnPlate.x, kPattyOnPlate.y), jump, [this] { ShowHint(2); }); break;
        case kSpatula: f_.items.goBack(spatula_, S(kSpatulaRest.x, kSpatulaRest.y), jump, [this] { ShowHint(4); }); break;
        case kCarry:
            f_.items.goBack(spatula_, spatulaHome_, jump, [this] { ShowHint(6); });
            // No callback here: the spatula's return already brings the hint back for the pair.
            f_.items.goBack(platePatty_, pattyHome_, jump);
            break;
        default: break;
    }
}

// ---- the tools --------------------------------------------------------------------------------

void BurgerView2::toolEntry(int k) {
    // The bottle starts 500 above its working place and case 2 brings it down by the same 500, so
    // it ends at S(604, 595).
    f_.carrier->setPosition(k == 2 ? S(604, 595) + Vec2(0, 500) : Vec2(0, 500));
    switch (k) {
        case 0:
            CommonPanelEntry(stove_.stove(), 1);
            after(this, 0.5f, [this] { f_.stepDone(stepEnd(0)); });
            break;
        case 1:
            CommonPanelEntry(pan_, 1);
            after(this, 0.5f, [this] { f_.stepDone(stepEnd(1)); });
            break;
        case 2:
            f_.caption("Tap on the right time", true, false);
            ComeProgessBar(0);
            f_.meter.stopBy(f_.carrier);
            f_.carrier->runAction(kitchen::enterBy(Vec2(0, -500)));
            break;
        case 3:
            CommonPanelEntry(plate_, 1);
            CommonPanelEntry(platePatty_, 1);
            f_.stepState = kPatty;
            f_.gate.lock(0.5f);
            after(this, 0.5f, [this] { ShowHint(2); });
            break;
        case 4:
            CommonPanelEntry(spatula_, 1);
            pagingOff(f_.panel);
            f_.stepState = kSpatula;
            after(this, 0.5f, [this] { ShowHint(4); });
            break;
        default: break;
    }
}

void BurgerView2::lightStove() {
    f_.hideHint();
    stove_.lightUp();
    // With toolInUse cleared, a second tap on the knob does nothing during the half second before
    // the oil is offered.
    f_.toolInUse = false;
    after(this, 0.5f, [this] {
        f_.panel.setNext(2);
        stove_.startSteam();
        f_.stepState = 2;
        ShowHint(0);
    });
}

void BurgerView2::pourOil() {
    // Cleared before anything else, so that another tap on the bottle cannot pour and rate a
    // second time.
    f_.toolInUse = false;
    kitchen::showRating(this, StopProgressBar());
    f_.carrier->setTexture("BurgerViewMainOilBottleFallDown.png");
    kitchen::pourStream(this, S(526, 602), S(526, 489), [this] {
        oilSound_ = eng::Audio::getInstance()->playEffect("oil ideal in pan.mp3");
        for (eng::ParticleSystem* b : bubbles_) b->resetSystem();
        PlayParticleToolComplete(this, S(502, 549));
        panOil_->runAction(eng::FadeIn::create(0.5));
    });
    // The bottle hangs for 0.6 s, then rises for 0.5 s, so the oil step ends 1.1 s after the tap.
    f_.carrier->runAction(eng::Sequence::create(eng::DelayTime::create(0.6),
                                                eng::EaseBackInOut(eng::MoveBy::create(0.5, Vec2(0, 500))),
                                                eng::CallFunc::create([this] { f_.stepDone(stepEnd(2)); })));
}

void BurgerView2::pattyInPan(Vec2 p) {
    f_.objectDrag = false;
    setSettingVisible(false);
    f_.hideHint();
    panPatty_->setScale(1);
    // p is in the layer's coordinates while panPatty_ is a child of the pan, so the point is taken
    // through world space.
    panPatty_->setPosition(pan_->convertToNodeSpace(convertToWorldSpace(p)));
    platePatty_->setScale(0);
    f_.toolInUse = false;
    CommonPanelExit(plate_, 1);
    panPatty_->runAction(eng::Sequence::create(flipInPan(), eng::CallFunc::create([] {
        eng::Audio::getInstance()->playEffect("patty put in pan.mp3");
    })));
    f_.stepDone(stepEnd(3));
}

void BurgerView2::spatulaInPan(Vec2 p) {
    f_.hideHint();
    f_.objectDrag = false;
    setSettingVisible(false);
    panSpatula_->setScale(1);
    panSpatula_->setPosition(pan_->convertToNodeSpace(convertToWorldSpace(p)));
    panSpatula_->runAction(eng::MoveTo::create(0.1, S(72, 108)));
    spatula_->setScale(0);
    // toolInUse stays true through the drop, so touches on the pan's spatula still arrive at
    // stepInPlay, now as flips.
    f_.stepState = kFlip;
    after(this, 0.5f, [this] {
        pagingOff(f_.panel);
        ShowHint(6);
    });
}

// Runs for each tap on the pan's spatula. The first flip brings the hint back after 1.0 s, when
// the patty has landed; the second goes on to lift the patty out.
void BurgerView2::flip() {
    panPatty_->runAction(flipInPan());
    for (eng::ParticleSystem* b : bubbles_) b->setPosition(kParked);
    panOil_->runAction(eng::FadeOut::create(1.0));
    panSpatula_->runAction(eng::Sequence::create(eng::RotateTo::create(0.2, -20), eng::RotateTo::create(0.2, 20)));
    f_.hideHint();
    ++flips_;
    f_.gate.lock(0.5f);
    if (flips_ != 2) {
        after(this, 1.0f, [this] { ShowHint(6); });
        return;
    }
    eng::Audio::getInstance()->playEffect("patty put in pan.mp3");
    // The patty onto the spatula, lifted out of the pan.
    after(this, 1.2f, [this] {
        // The 1.2 s wait outlasts the 1.0 s jump, so the position read from panPatty_ below is its
        // landing point.
        panSpatula_->setScale(0);
        spatula_->setScale(1);
        // The reverse of the conversion made at the drop: from the pan's coordinates to the
        // layer's, then 20 left and 50 up.
        spatula_->setPosition(convertToNodeSpace(pan_->convertToWorldSpace(panSpatula_->position())) + Vec2(-20, 50));
        // pattyInPan sent the plate away, so it has to enter again; platePatty_ was merely scaled
        // to 0 there.
        CommonPanelEntry(plate_, 1);
        panPatty_->setScale(0);
        platePatty_->setScale(1);
        platePatty_->setPosition(convertToNodeSpace(pan_->convertToWorldSpace(panPatty_->position())) + Vec2(0, 80));
        platePatty_->setLocalZOrder(spatula_->localZ());
        f_.stepState = kCarry;
        ShowHint(6);
    });
}

void BurgerView2::onPlate() {
    spatula_->runAction(eng::RotateTo::create(0.5, 30));
    f_.hideHint();
    platePatty_->runAction(eng::MoveTo::create(0.5, S(kPattyOnPlate.x, kPattyOnPlate.y)));
    f_.objectDrag = false;
    setSettingVisible(false);
    PlayParticleToolComplete(this, S(kPattyOnPlate.x, kPattyOnPlate.y));
    // Runs beside the rotation above and waits just as long, so the spatula leaves once it has
    // turned.
    spatula_->runAction(eng::Sequence::create(eng::DelayTime::create(0.5),
                                              eng::CallFunc::create([this] { CommonPanelExit(spatula_, 1); })));
    kitchen::KitchenFrame::Done d = kitchen::KitchenFrame::Done::keptTag(4);
    d.first = [this] { f_.panel.tool(4)->setOpacity(kToolDone); };
    // The burst was already played above, at the patty's place on the plate.
    d.burst = false;
    d.lock = 10;
    d.advanceAfter = kAdvanceAfter;
    d.advance = [this] {
        // The burner is not heard on the next screen.
        stove_.stopLoop();
        f_.replaceWith(makeBurgerView3Scene());
    };
    f_.stepDone(d);
}

// Builds the end of a step from the tool's index: first closes the tool and opens the one after
// it, and advance sets up the next hint. With k = 1 no tool is opened, because the knob must be
// lit first; lightStove then opens tool 2.
kitchen::KitchenFrame::Done BurgerView2::stepEnd(int k) {
    kitchen::KitchenFrame::Done d = kitchen::KitchenFrame::Done::keptTag(k);
    d.first = [this, k] {
        f_.panel.tool(k)->setOpacity(kToolDone);
        // pourOil and pattyInPan clear toolInUse themselves. The pan keeps it set, or the tap on
        // the knob would not reach stepInPlay.
        if (k == 0) f_.toolInUse = false;
        if (k == 1) f_.stepState = kKnob;  // the knob first; the step stays armed
        if (k != 1) f_.panel.setNext(k + 1);
    };
    // The oil is left out because pourOil plays its own burst when the stream lands.
    d.burst = k == 0 || k == 1 || k == 3;
    d.burstAt = k == 3 ? Vec2(502, 549) : Vec2(486, 416);
    d.meter = k == 2;
    d.lock = kStepLock;
    d.advanceAfter = kStepHold;
    d.advance = [this, k] {
        switch (k) {
            case 0:
                f_.stepState = 1;
                ShowHint(0);
                break;
            case 1: ShowHint(1); break;
            case 2:
                f_.stepState = 3;
                ShowHint(0);
                break;
            default:
                // The spatula waits on the next page: its button pulses until pressed.
                ViewCompletAfterHint();
                ScaleInOutEffect(f_.panel.nextButton());
                break;
        }
    };
    return d;
}
